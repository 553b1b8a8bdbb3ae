#include "tools/shellshots/FileShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/QtDialogProvider.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStringDecoder>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using namespace rux::shell;

// A file dialog of the program's own, filled in as a user would: the type
// whose filter holds the pattern chosen, a name typed, pictured over the main
// window, then accepted (or cancelled, when no name is given). Message boxes
// are not expected here: they are named and answered No.
class PicturedFileDialog : public rux::win::IDialogProvider {
public:
    PicturedFileDialog(QWidget& window, QDir folder, const char* shotName, QString pattern, QString name)
        : window_(window), folder_(std::move(folder)), shotName_(shotName), pattern_(std::move(pattern)),
          name_(std::move(name))
    {
    }
    bool pictured = false;

    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        std::fprintf(stderr, "unexpected message in the file dialog's step: %ls\n", request.text.c_str());
        return IDNO;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest& request) override
    {
        QTimer::singleShot(0, [this] { FillIn(20); });
        return rux::win::QtDialogProvider().ShowFileDialog(request);
    }

private:
    // Waits for the dialog to be shown, tries is how often it still looks for it.
    void FillIn(int tries)
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (tries > 0)
                QTimer::singleShot(50, [this, tries] { FillIn(tries - 1); });
            return;
        }
        for (const QString& filter : dialog->nameFilters())
            if (filter.contains(pattern_))
                dialog->selectNameFilter(filter);
        if (!name_.isEmpty())
            dialog->selectFile(name_);
        Settle();
        dialog->move(window_.geometry().center() - dialog->rect().center());
        pictured = Save(Shot(window_, {dialog}), folder_, shotName_);
        // Accepted as its Save button does, the name checked by the dialog itself.
        if (name_.isEmpty())
            static_cast<QDialog*>(dialog)->reject();
        else
            static_cast<QDialog*>(dialog)->accept();
    }

    QWidget& window_;
    QDir folder_;
    const char* shotName_;
    QString pattern_;
    QString name_;
};

// The modal dialog a command opens, pictured over the main window as it is shown, then cancelled.
bool PictureCommandDialog(GanttApplication& application, int command, const QDir& folder, const char* name)
{
    QWidget& window = application.MainFrame()->Window();
    bool pictured = false;
    // The looks still waiting when the command is over are dropped with it.
    QObject looking;
    std::function<void(int)> picture = [&](int tries) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (tries > 0)
                QTimer::singleShot(50, &looking, [&picture, tries] { picture(tries - 1); });
            return;
        }
        Settle();
        dialog->move(window.geometry().center() - dialog->rect().center());
        pictured = Save(Shot(window, {dialog}), folder, name);
        dialog->reject();
    };
    QTimer::singleShot(0, &looking, [&picture] { picture(20); });
    application.MainFrame()->SendCommand(command);
    return pictured;
}

// True when the file is an XML text in any of its encodings, not a package.
bool IsPlainXml(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(256);
    QStringDecoder decoder(QStringConverter::encodingForData(head).value_or(QStringConverter::Utf8));
    const QString text = decoder(head);
    return text.startsWith(QStringLiteral("<?xml"));
}

void AddTeam(IGanttChartControl& chart)
{
    CComPtr<IResources> resources;
    if (FAILED(chart.get_Resources(&resources)) || !resources)
        return;
    const struct {
        const wchar_t* name;
        double cost;
    } team[] = {{L"Alice", 42}, {L"Bob", 35}, {L"Carol", 28.5}};
    for (const auto& member : team) {
        CComPtr<IResource> resource;
        if (SUCCEEDED(resources->Add(CComBSTR(member.name), &resource)))
            resource->put_Cost(member.cost);
    }
}

} // namespace

bool SaveFileShots(GanttApplication& application, const QDir& folder)
{
    RuxGanttDisplayApplication& central = *application.Central();
    QWidget& window = application.MainFrame()->Window();
    if (IGanttChartControl* chart = central.ChartControl())
        AddTeam(*chart);

    folder.mkpath(QStringLiteral("saved"));
    const QDir saved(folder.filePath(QStringLiteral("saved")));
    QFile::remove(saved.filePath(QStringLiteral("Office move.xml")));
    PicturedFileDialog dialogs(window, folder, "saveas-xml-dialog.png", QStringLiteral("*.xml"),
                               saved.filePath(QStringLiteral("Office move")));
    {
        rux::win::ScopedDialogProvider scoped(dialogs);
        application.MainFrame()->SendCommand(kFileSaveAs);
    }
    const QString written = saved.filePath(QStringLiteral("Office move.xml"));
    bool ok = dialogs.pictured && IsPlainXml(written);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote plain XML" : "no plain XML written as",
                 qPrintable(written));

    // File > New offers the types, the program's own project chosen first; cancelled.
    ok = PictureCommandDialog(application, kFileNew, folder, "new-document.png") && ok;
    // The export of the shown sheet to a workbook names the type it writes; cancelled.
    PicturedFileDialog excel(window, folder, "export-excel-dialog.png", QStringLiteral("*.xlsx"), QString());
    {
        rux::win::ScopedDialogProvider scoped(excel);
        application.MainFrame()->SendCommand(kFileExportToExcel);
    }
    ok = excel.pictured && ok;

    // Opened again as a user would after closing it: the sheets show what the file holds.
    if (FAILED(central.Close()) || FAILED(central.OpenFile(written.toStdWString())))
        return false;
    IGanttChartControl* chart = central.ChartControl();
    if (chart == nullptr || FAILED(chart->put_CurrentView(gcResourcesView)))
        return false;
    ok = Save(Shot(window), folder, "reopened-resources.png") && ok;
    chart->put_CurrentView(gcTasksView);
    return ok;
}
