#pragma once
// Edits the document's named cell references in a two-column sheet: a name and
// the reference it stands for, one per row. The selection's reference is
// offered under a new name unless a name holds it already; clearing a name
// deletes its row; OK writes the rows back in order, Cancel leaves the map.

#include "app/options/sheethost/HostedSpreadsheet.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::projectgrid {

class NamedReferencesDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 256;
    static constexpr int kSpreadsheetId = 1039;
    // The sheet's rows at least; a map with more names gets a longer sheet.
    static constexpr LONG kRows = 50;

    NamedReferencesDialog(ICustomNamesMap* names, std::wstring selection);
    ~NamedReferencesDialog() override;

    const sheethost::SpreadsheetCalls& Sheet() const { return sheet_.Calls(); }
    LONG NameRows() const { return count_; }
    // What a change of a cell does (column, row).
    void CellChanged(LONG col, LONG row);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void MakeEditCell(LONG col, LONG row);
    void FillSheet();

    CComPtr<ICustomNamesMap> names_;
    std::wstring selection_;
    sheethost::HostedSpreadsheet sheet_;
    LONG count_ = 0;
};

} // namespace rux::projectgrid
