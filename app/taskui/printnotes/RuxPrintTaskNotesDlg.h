#pragma once
// The preview of the printed task notes: every task of the document with its
// note as one document, paged on the printer's paper, which the user pages
// through, zooms and prints. The caller gives the application object and
// runs the dialog modally; it closes after printing, or when the user
// cancels the print dialog.

#include "app/taskui/printnotes/NotesPages.h"
#include "app/taskui/printnotes/PrintNotesDocument.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/Dialog.h"

#include <memory>

class QComboBox;
class QPrinter;
class QToolBar;

namespace rux::printnotes {

class NotesPreviewView;

class RuxPrintTaskNotesDlg : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5098;
    static constexpr int kToolBarId = 5099;
    enum Command {
        kPrevPage = 40097,
        kNextPage = 40098,
        kFirstPage = 40099,
        kLastPage = 40100,
        kZoomBox = 40101,
        kPrint = 40102,
    };

    explicit RuxPrintTaskNotesDlg(NoteReaders readers);
    ~RuxPrintTaskNotesDlg() override;

    // The application object whose document is printed; not owned, held while the dialog lives.
    void SetApplication(IApplication* application);
    // The title and task fonts; Qt's default font until set.
    void SetFonts(PrintNotesFonts fonts) { fonts_ = std::move(fonts); }

    // Present while the dialog's window exists.
    NotesPages* Pages() const { return pages_.get(); }
    PrintNotesDocument* Document() const { return document_.get(); }
    NotesPreviewView* View() const { return view_; }
    QComboBox* ZoomBox() const { return zoom_; }

    // Runs a tool-bar command as its button does.
    void RunCommand(int id);
    // Lays the notes out on the printer's paper and prints the chosen pages.
    bool PrintTo(QPrinter& printer, PrintChoice choice, int fromPage, int toPage);

protected:
    bool OnInitDialog() override;
    void OnSize(int width, int height) override;

private:
    void BuildToolBar();
    void BuildDocument();
    void OnZoom(int entry);
    void OnPrint();

    NoteReaders readers_;
    CComPtr<IApplication> application_;
    PrintNotesFonts fonts_;
    std::unique_ptr<PrintNotesDocument> document_;
    std::unique_ptr<NotesPages> pages_;
    QToolBar* toolBar_ = nullptr;
    QComboBox* zoom_ = nullptr;
    NotesPreviewView* view_ = nullptr;
};

} // namespace rux::printnotes
