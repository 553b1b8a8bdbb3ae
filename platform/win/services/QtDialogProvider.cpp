/*
 * Answers message box and file dialog requests with modal Qt dialogs. Both calls first check that
 * widgets can be used, then translate the request's Windows flags into Qt settings, run the dialog
 * in a nested event loop and translate the user's choice back into a button ID or a path with a
 * filter number. Nothing is kept between calls.
 */
#include "platform/win/services/QtDialogProvider.h"

#include "platform/win/windows/Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace rux::win {

namespace {

QWidget* OwnerWidget(HWND owner)
{
    // An owner that is not found, or one without a frame, gives a null parent: the dialog then
    // opens without an owner.
    auto window = FindWindowObject(owner);
    return window && window->frame ? window->frame->window() : nullptr;
}

// The buttons of each MB_ type with the IDs they report, in their order on the box.
std::vector<std::pair<QMessageBox::StandardButton, int>> Buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    // MB_OK and types not listed above share this answer, so the list is never empty;
    // ShowMessageBox relies on that when it computes buttons.size() - 1.
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

bool HasWidgets()
{
    // Qt widgets need a QApplication. With a plain QCoreApplication, or with no application object
    // at all, the cast gives null.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// "description (patterns)", as the Qt dialog reads its patterns; a description
// that already ends with them in brackets ("XML document (*.xml)") is shown as it is.
QString NameFilter(const FileFilter& filter)
{
    QString patterns = QString::fromStdWString(filter.patterns);
    // Qt separates patterns by spaces: "*.rux2;*.ruxg" becomes "*.rux2 *.ruxg".
    patterns.replace(';', ' ');
    const QString description = QString::fromStdWString(filter.description);
    const QString bracketed = "(" + patterns + ")";
    if (QString(description).replace(';', ' ').trimmed().endsWith(bracketed))
        return description;
    return description + " " + bracketed;
}

} // namespace

int QtDialogProvider::ShowMessageBox(const MessageBoxRequest& request)
{
    // Zero is none of the button IDs, so the caller can tell that no box was shown.
    if (!HasWidgets())
        return 0;
    QMessageBox box(IconOf(request.type), QString::fromStdWString(request.caption),
                    QString::fromStdWString(request.text), QMessageBox::NoButton, OwnerWidget(request.owner));
    const auto buttons = Buttons(request.type);
    for (const auto& [button, id] : buttons)
        box.addButton(button);
    // The default button is stored as a number from bit 8 on: MB_DEFBUTTON2 is 0x100 and gives
    // index 1. The limit keeps a number beyond the last button, such as the third of a Yes/No box,
    // on the last one.
    const std::size_t defaultIndex = std::min<std::size_t>((request.type & MB_DEFMASK) >> 8, buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex].first);
    box.exec();
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (const auto& [button, id] : buttons) {
        if (button == chosen)
            return id;
    }
    // Closed without a button: the box's cancel answer, else its only answer.
    return buttons.size() == 1 ? buttons.front().second : IDCANCEL;
}

FileDialogAnswer QtDialogProvider::ShowFileDialog(const FileDialogRequest& request)
{
    if (!HasWidgets())
        return {};
    QFileDialog dialog(OwnerWidget(request.owner), QString::fromStdWString(request.title),
                       QString::fromStdWString(request.initialFolder));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open request with OFN_FILEMUSTEXIST is limited to existing files; a save must be
    // able to name a new one.
    dialog.setFileMode(request.save || !(request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::AnyFile
                                                                            : QFileDialog::ExistingFile);
    // Qt asks before overwriting unless told otherwise, so a missing flag has to switch the
    // question off.
    if (!(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << NameFilter(filter);
    dialog.setNameFilters(filters);
    // The index counts from 1. Zero or a number past the list selects nothing here and leaves Qt's
    // own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdWString(request.fileName));
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.accepted = true;
    answer.path = dialog.selectedFiles().front().toStdWString();
    // indexOf gives -1 for a filter that is not in the list, so the answer is 0 then, and 1 for
    // the first filter.
    answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return answer;
}

} // namespace rux::win
