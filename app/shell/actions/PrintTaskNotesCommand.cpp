// File > Print Task Notes: the preview of every task's note, run modally over
// the open document with the fonts of the printed notes.

#include "app/shell/actions/FileActions.h"
#include "app/taskui/printnotes/LayerNoteReaders.h"
#include "app/taskui/printnotes/RuxPrintTaskNotesDlg.h"

#include "platform/com/activation/ComPtr.h"

using rux::printnotes::RuxPrintTaskNotesDlg;

namespace rux::shell {

HRESULT FileActions::OnFilePrintTaskNotes()
{
    RuxPrintTaskNotesDlg dialog(printnotes::LayerNoteReaders());
    CComQIPtr<IApplication> application(&owner_->Document());
    dialog.SetApplication(application);
    dialog.SetFonts(printnotes::ReadPrintNotesFonts(owner_->ChartControl()));
    // Whatever the preview ends with, the command is done.
    dialog.DoModal();
    return S_OK;
}

} // namespace rux::shell
