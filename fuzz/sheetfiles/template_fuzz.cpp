// Project templates: the bytes of "Document.xml" inserted into a model.
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/sheets/files/TemplateLoader.h"
#include "chart/sheets/files/tests/FilesControlDouble.h"

using rux::model::RuxUndoManager;
using rux::sheets::FilesControlDouble;
using rux::sheets::TemplateLoader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        CComPtr<FilesControlDouble> control(new FilesControlDouble);
        TemplateLoader loader(control);
        loader.SetStartDate(39190);
        // The input's length picks the insertion mode, so both are reached without spending a byte
        // of the document: 4 bytes give true, 5 give false.
        loader.SetBelowSelectedTask(size % 2 == 0);
        loader.LoadDocument(std::span<const std::uint8_t>(data, size));
    }
    // The undo manager outlives each input; clearing it here, after the control is released, keeps
    // one run's entries from the next.
    RuxUndoManager::Instance().Clear();
    return 0;
}
