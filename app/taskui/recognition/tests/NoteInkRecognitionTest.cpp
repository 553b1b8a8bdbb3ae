// Recognising the ink of a task note from the ink tool bar of the program's
// own note pane: the results dialog shows the ink, and after the text is
// accepted the ink is still shown on the pane's ink tab and kept by the task.

#include "app/taskui/pane/tests/PaneFixture.h"

#include "app/shell/frame/GanttMainFrame.h"
#include "app/taskui/notes/InkControlSurface.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "app/taskui/recognition/HandwritingRecognizer.h"
#include "app/taskui/recognition/RecognitionResultDialog.h"

#include "controls/tabstrip/CSimpleTabControl.h"
#include "platform/ink/control/IInkControl.h"
#include "platform/ink/isf/InkText.h"
#include "platform/win/windows/WindowApi.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace rux::recognition {
namespace {

class ReadsBuyMilk : public HandwritingRecognizer {
public:
    std::optional<std::wstring> Recognize(const std::wstring&) override { return L"buy milk"; }
};

class NoteInkRecognition : public pane::testing::PaneTest {};

TEST_F(NoteInkRecognition, TheDialogShowsTheInkAndTheInkStaysAfterOk)
{
    const std::wstring ink = ink::EncodeInkText({ink::InkStroke{{{265, 265}, {2650, 265}}, 0x0000FF, 106, {}}});
    CComPtr<ITask> task = Add(L"Noted");
    task->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(ink.c_str()));
    notes::TaskNotePaneWidget* pane = Frame().NotePane();
    ASSERT_NE(pane, nullptr);
    auto* surface = dynamic_cast<notes::InkControlSurface*>(pane->Ink());
    if (!surface)
        GTEST_SKIP() << "no ink control on this machine";
    ink::IInkControl* control = surface->Control();
    ClickTask(task);
    QApplication::processEvents();
    ASSERT_EQ(pane->ActiveTab(), notes::NoteTab::Ink);

    ReadsBuyMilk recognizer;
    ScopedRecognizer scoped(&recognizer);
    QImage shown;
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* dialog = dynamic_cast<RecognitionResultDialog*>(dialogs::DialogOf(&window));
        ASSERT_NE(dialog, nullptr);
        if (auto* picture = dialog->Item(RecognitionResultDialog::kInkBoxId)->findChild<QLabel*>())
            shown = picture->pixmap().toImage();
        dialog->ClickItem(IDOK);
    });
    control->RunCommand(ink::kCmdTabletRecognize);
    QApplication::processEvents();

    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 0, 0));
    CComBSTR notes;
    task->get_Notes(&notes);
    EXPECT_EQ(std::wstring(notes), L"buy milk");
    // Back on the ink tab, the ink is there.
    pane->TabStrip()->SetActiveTab(static_cast<int>(notes::NoteTab::Ink));
    QApplication::processEvents();
    EXPECT_TRUE(IsWindowVisible(control->Window()));
    EXPECT_TRUE(pane->Ink()->Widget()->isVisibleTo(pane));
    EXPECT_EQ(control->GetInkText(), ink);
    CComPtr<IAttributes> attributes;
    CComBSTR kept;
    task->get_Attributes(&attributes);
    attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &kept);
    EXPECT_EQ(std::wstring(kept), ink);
}

} // namespace
} // namespace rux::recognition
