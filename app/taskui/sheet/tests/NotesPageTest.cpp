// The Notes page: there only for a document type that stores notes, written
// only when it was shown, and never with several tasks selected.

#include "app/taskui/sheet/tests/TaskSheetFixture.h"

#include "app/taskui/pane/TaskPanesController.h"
#include "app/taskui/pane/tests/FakeNotePane.h"

#include "platform/dialogs/PropertySheet.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QLabel>
#include <QLineEdit>

#include <set>

namespace rux::taskui::testing {

namespace {

constexpr int kNotesPage = 3;
constexpr DISPID kText = 28;

// The page's control as the user leaves it: its whole text replaced.
void TypeNote(TaskNotesPage& page, const std::wstring& text)
{
    CComPtr<IDispatch> control;
    IUnknown* hosted = host::HostedControlOfWidget(page.Item(TaskNotesPage::kControlId));
    ASSERT_NE(hosted, nullptr) << "the rich-text control is not registered";
    hosted->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control));
    CComVariant value(text.c_str());
    ASSERT_EQ(DispatchCall(control, kText, DISPATCH_PROPERTYPUT, &value, 1, nullptr), S_OK);
}

std::wstring ControlText(TaskNotesPage& page)
{
    CComPtr<IDispatch> control;
    IUnknown* hosted = host::HostedControlOfWidget(page.Item(TaskNotesPage::kControlId));
    if (!hosted || FAILED(hosted->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control))))
        return L"-";
    CComVariant value;
    DispatchCall(control, kText, DISPATCH_PROPERTYGET, nullptr, 0, &value);
    return value.vt == VT_BSTR && value.bstrVal ? std::wstring(value.bstrVal) : std::wstring();
}

} // namespace

class NotesPageTest : public TaskSheetTest {
protected:
    std::wstring Notes(const std::wstring& name)
    {
        CComBSTR notes;
        Task(name)->get_Notes(&notes);
        return notes ? std::wstring(notes) : std::wstring();
    }
};

TEST_F(NotesPageTest, ThePageIsThereOnlyWhenTheDocumentTypeStoresNotes)
{
    Add(L"A");
    Select({L"A"});
    for (bool notes : {false, true}) {
        int pages = 0;
        RunSheet([&](TaskPropertiesSheet& sheet) { pages = sheet.Sheet().PageCount(); }, false, notes);
        EXPECT_EQ(pages, notes ? 4 : 3);
    }
}

TEST_F(NotesPageTest, ANoteIsWrittenOnlyFromAPageThatWasShown)
{
    const std::wstring note = L"{\\rtf1\\ansi first note}";
    Add(L"A")->put_Notes(CComBSTR(note.c_str()));
    Select({L"A"});
    // Not shown: the notes stay.
    RunSheet([](TaskPropertiesSheet&) {}, true, true);
    EXPECT_EQ(Notes(L"A"), note);
    // Shown: the control held the task's note, and what it holds at OK is written.
    std::wstring shown;
    RunSheet(
        [&](TaskPropertiesSheet& sheet) {
            ASSERT_TRUE(ShowPage(sheet, kNotesPage));
            shown = ControlText(sheet.NotesPage());
            TypeNote(sheet.NotesPage(), L"{\\rtf1\\ansi second note}");
        },
        true, true);
    EXPECT_EQ(shown, note);
    EXPECT_NE(Notes(L"A").find(L"second note"), std::wstring::npos);
    // Cancelled: nothing.
    RunSheet(
        [&](TaskPropertiesSheet& sheet) {
            ASSERT_TRUE(ShowPage(sheet, kNotesPage));
            TypeNote(sheet.NotesPage(), L"{\\rtf1\\ansi third note}");
        },
        false, true);
    EXPECT_EQ(Notes(L"A").find(L"third note"), std::wstring::npos);
}

// A note longer than a document holds is refused at OK with the limit named,
// the sheet stays open and the task keeps its note; one at the limit is written.
TEST_F(NotesPageTest, ANoteLongerThanADocumentHoldsIsRefusedAtOk)
{
    Add(L"A")->put_Notes(CComBSTR(L"note of A"));
    Select({L"A"});
    // Most of it in a group the control passes over, so that the test spends no time laying it out.
    const std::wstring head = L"{\\rtf1\\ansi a note{\\*\\kept ";
    const std::wstring atLimit = head + std::wstring((std::size_t(1) << 20) - head.size() - 2, L'w') + L"}}";
    const struct {
        std::wstring note;
        int result;
        const std::wstring* kept; // null: the note of A stays
    } rows[] = {
        {atLimit + L" ", IDCANCEL, nullptr},
        {atLimit, IDOK, &atLimit},
    };
    for (const auto& row : rows) {
        dialogs.messages.clear();
        const int result = RunSheet(
            [&](TaskPropertiesSheet& sheet) {
                ASSERT_TRUE(ShowPage(sheet, kNotesPage));
                TypeNote(sheet.NotesPage(), row.note);
            },
            true, true);
        EXPECT_EQ(result, row.result) << row.note.size();
        EXPECT_TRUE(Notes(L"A") == (row.kept ? *row.kept : std::wstring(L"note of A"))) << row.note.size();
        if (row.kept) {
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.messages[0].find(L"longer than 1048576 characters"), std::wstring::npos);
        }
    }
}

TEST_F(NotesPageTest, SeveralTasksShowNoNoteAndKeepTheirs)
{
    Add(L"A")->put_Notes(CComBSTR(L"note of A"));
    Add(L"B")->put_Notes(CComBSTR(L"note of B"));
    Select({L"A", L"B"});
    RunSheet(
        [&](TaskPropertiesSheet& sheet) {
            ASSERT_TRUE(ShowPage(sheet, kNotesPage));
            TypeNote(sheet.NotesPage(), L"typed over both");
        },
        true, true);
    EXPECT_EQ(Notes(L"A"), L"note of A");
    EXPECT_EQ(Notes(L"B"), L"note of B");
}

// Task > Properties with a note typed in the note pane and not yet saved:
// the sheet starts from the typed note, and an edit in the sheet loses nothing.
TEST_F(NotesPageTest, TaskPropertiesStartsFromTheNoteTypedInThePane)
{
    const std::wstring typed = L"{\\rtf1\\ansi typed in the pane}";
    Add(L"A")->put_Notes(CComBSTR(L"{\\rtf1\\ansi old note}"));
    pane::TaskPanesController& panes = pane::TaskPanesController::Instance();
    pane::testing::FakeNotePane notePane;
    panes.SetNotePane(&notePane);
    Select({L"A"});
    panes.FlushRefresh();
    ASSERT_EQ(notePane.text, L"{\\rtf1\\ansi old note}");
    notePane.text = typed;
    panes.MarkTaskNoteModified();

    std::wstring shown;
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        dialogs::PropertySheet* sheet = dialogs::PropertySheetOf(&window);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(kNotesPage));
        shown = ControlText(*dynamic_cast<TaskNotesPage*>(sheet->Page(kNotesPage)));
        dynamic_cast<TaskGeneralPage*>(sheet->Page(0))->ItemAs<QLineEdit>(TaskSheetPage::kNameId)->setText("Renamed");
        sheet->PressOK();
    });
    EXPECT_EQ(Central().OnTaskProperties(), S_OK);
    panes.FlushRefresh();
    panes.SetNotePane(nullptr);
    EXPECT_EQ(shown, typed);
    EXPECT_EQ(Notes(L"Renamed"), typed);
    EXPECT_EQ(notePane.text, typed);
    EXPECT_FALSE(panes.NoteModified());
}

// Without a selected task the command ends before any sheet is shown.
TEST_F(NotesPageTest, TaskPropertiesWithoutASelectedTaskShowsNoSheet)
{
    Add(L"A");
    ClickTaskTree(400); // below the rows: nothing selected
    CComPtr<ITask> selected;
    ASSERT_EQ(Chart()->get_SelectedTask(&selected), S_FALSE);
    bool shown = false;
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        shown = true;
        if (dialogs::PropertySheet* sheet = dialogs::PropertySheetOf(&window))
            sheet->PressCancel();
    });
    EXPECT_EQ(Central().OnTaskProperties(), S_FALSE);
    EXPECT_FALSE(shown);
}

// Every page of the sheet, the Notes page among them, shows its labels in the
// user's language: no label shows the key it was made from.
TEST_F(NotesPageTest, EveryPageShowsItsLabelsTranslated)
{
    Add(L"A");
    Select({L"A"});
    RunSheet(
        [&](TaskPropertiesSheet& sheet) {
            for (int index = 0; index < sheet.Sheet().PageCount(); ++index) {
                ASSERT_TRUE(ShowPage(sheet, index));
                const dialogs::PropertyPage& page = *sheet.Sheet().Page(index);
                std::set<std::wstring> keys;
                for (const dialogs::ControlTemplate& control : page.Template().controls)
                    if (control.kind != dialogs::ControlKind::Hosted && !control.text.empty())
                        keys.insert(control.text);
                ASSERT_FALSE(keys.empty()) << index;
                for (const QLabel* label : page.Window()->findChildren<QLabel*>())
                    EXPECT_EQ(keys.count(label->text().toStdWString()), 0u)
                        << "page " << index << " shows the key " << label->text().toStdString();
            }
        },
        false, true);
}

} // namespace rux::taskui::testing
