/*
 * Shows a modal table of recovery entries and turns the combo box in each row into one bool, in
 * entry order. Ask builds the widgets, blocks until OK, then reads the boxes while the dialog
 * still exists. A process-wide function object, when set, gives the answer before any widget is
 * made.
 */
#include "app/shell/autosave/AutoSaveDialog.h"

#include "common/settings/Translator.h"
#include "platform/win/windows/Window.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using rux::common::Translator;

namespace rux::shell {

namespace {

// A function-local static returned by reference, so that SetAnswerForTesting writes the same
// object that Ask reads.
AutoSaveDialog::Answer& TestAnswer()
{
    static AutoSaveDialog::Answer answer;
    return answer;
}

QString T(std::wstring_view key)
{
    return QString::fromStdWString(Translator::Translate(key));
}

// Null when the handle has no window object or frame; the dialog then has no parent.
QWidget* OwnerWidget(HWND owner)
{
    auto window = win::FindWindowObject(owner);
    return window && window->frame ? window->frame->window() : nullptr;
}

// Esc and the close box leave the choice open: only OK ends it.
class OkOnlyDialog : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override {}
};

// Has to match the position of the open text in the addItems call in Ask.
constexpr int kOpenChoice = 0;

} // namespace

std::vector<bool> AutoSaveDialog::Ask(HWND owner, const std::vector<RecoveryEntry>& entries)
{
    if (TestAnswer())
        return TestAnswer()(entries);
    // Owns, through its layout, the widgets made with new below, so the raw pointers in choices
    // stay valid until Ask returns.
    OkOnlyDialog dialog(OwnerWidget(owner));
    dialog.setWindowTitle(T(L"diAutoSaveCaption"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* description = new QLabel(T(L"sAutoSaveDescription"));
    description->setWordWrap(true);
    layout->addWidget(description);

    auto* list = new QTableWidget(int(entries.size()), 2);
    list->setHorizontalHeaderLabels({T(L"sAutoSaveTitle"), T(L"sAutoSaveAction")});
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    std::vector<QComboBox*> choices;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        list->setItem(int(row), 0, new QTableWidgetItem(QString::fromStdWString(entries[row].documentName)));
        auto* choice = new QComboBox;
        choice->addItems({T(L"sOpenRecoveredDocument"), T(L"sDoNothing")});
        choice->setCurrentIndex(kOpenChoice);
        list->setCellWidget(int(row), 1, choice);
        choices.push_back(choice);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.resize(560, 380);
    dialog.exec();

    // Compared by index, so the language of the texts does not matter: two rows left at open and
    // do nothing give {true, false}.
    std::vector<bool> open;
    for (QComboBox* choice : choices)
        open.push_back(choice->currentIndex() == kOpenChoice);
    return open;
}

void AutoSaveDialog::SetAnswerForTesting(Answer answer)
{
    TestAnswer() = std::move(answer);
}

} // namespace rux::shell
