// Any note a document carries, shown as the note pane shows it: put into the
// rich-text control and laid out in its editor at the pane's width. Whatever
// the note holds, it is read or shown as its text and laid out in time that
// grows with its length, which the run's time-out watches (-timeout).

#include "platform/richedit/control/RichEditControl.h"
#include "platform/richedit/control/RichTextEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using rux::richedit::RichEditControl;
using rux::richedit::RichTextEditor;

// The font configuration library keeps its caches until the process ends.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

struct NotePane {
    CComPtr<RichEditControl> control = MakeComObject<RichEditControl>();
    RichTextEditor editor{*control, nullptr};
};

NotePane& Pane()
{
    static NotePane* pane = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "note_pane_fuzzer";
        static char* argv[] = {name, nullptr};
        // The picture decoders' complaints about damaged pictures would flood the output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        new QApplication(argc, argv);
        auto* made = new NotePane;
        made->editor.resize(400, 300);
        made->editor.show();
        return made;
    }();
    return *pane;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NotePane& pane = Pane();
    // A note is kept as text; RTF among it is read, anything else shown as it is.
    pane.control->SetNoteText(std::wstring(data, data + size));
    (void)pane.editor.document()->documentLayout()->documentSize();
    QApplication::processEvents();
    return 0;
}
