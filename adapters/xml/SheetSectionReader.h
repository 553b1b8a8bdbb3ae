#pragma once
// Reads what the document holds for its sheets: the sheets' buffer, the
// attributes of each grid, numbered in the order of the grid elements, and the
// sheet attributes older documents kept on the project element.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/xml/SaxHandlers.h"

#include <string>

namespace rux::xmladapter {

class SheetSectionReader {
public:
    explicit SheetSectionReader(IDocumentData* document);

    // The collected text of the gridbuffer element.
    HRESULT ReadGridBuffer(const std::wstring& text);
    // The grids element starts: its grid elements are numbered from 1.
    void StartGrids() { gridNumber_ = 0; }
    // A grid element starts.
    void StartGrid() { ++gridNumber_; }
    // An attributes element of the grid that is open.
    void ReadGridAttribute(const rux::xml::SaxAttributes& attributes);
    // An attributes element of the project: the numbers of the sheets it names,
    // as a list of formula cells or as the sheets that take its name as their ProgID.
    void ReadLegacySheetAttribute(const rux::xml::SaxAttributes& attributes);

private:
    IDocumentData* document_;
    long gridNumber_ = 0;
};

} // namespace rux::xmladapter
