#pragma once
// The sheets over a real spreadsheet control and a real model, with the
// control played by SheetsOwnerDouble and the settings in a fresh registry.

#include "chart/sheets/grids/RuxGrids.h"
#include "chart/sheets/grids/tests/SheetsOwnerDouble.h"
#include "platform/registry/tests/RegistryTestSupport.h"
#include "platform/spread/control/SpreadControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux::sheets {

class SheetsFixture : public rux::registry::tests::RegistryTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The collection made and set up as the control does it (spreadsheet with its two pages first).
    void MakeGrids();

    // Late-bound calls on the spreadsheet, as the sheets make them.
    SpreadCalls Spread() const { return SpreadCalls(spread.p); }
    std::wstring PageName(LONG page) const;
    std::wstring CellText(LONG page, LONG col, LONG row) const;
    void SetCell(LONG page, LONG col, LONG row, const CComVariant& value) const;
    std::vector<std::wstring> UserPageNames() const;

    CComPtr<IGrid> AddSheet(const wchar_t* name);
    LONG IdOf(IGrid* grid) const;
    LONG IndexOf(IGrid* grid) const;

    CComPtr<rux::model::ResourceModelHost> host;
    std::unique_ptr<SheetsOwnerDouble> owner;
    CComPtr<rux::spread::SpreadControl> spread;
    CComPtr<RuxGrids> grids;
};

} // namespace rux::sheets
