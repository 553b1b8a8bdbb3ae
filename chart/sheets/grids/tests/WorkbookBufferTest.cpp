// The whole workbook in and out as bytes and as base64 text.

#include "GridEventRecorder.h"
#include "SheetsFixture.h"

#include "common/Base64.h"

namespace {

class WorkbookBufferTest : public SheetsFixture {
protected:
    void SetUp() override
    {
        SheetsFixture::SetUp();
        MakeGrids();
    }

    CComBSTR PlainBuffer()
    {
        CComBSTR bytes;
        EXPECT_EQ(grids->get_PlainGridBuffer(&bytes), S_OK);
        return bytes;
    }
};

TEST_F(WorkbookBufferTest, BytesAndTextGiveBackTheSamePagesWithNewSheetIds)
{
    CComPtr<IGrid> alpha = AddSheet(L"Alpha"), beta = AddSheet(L"Beta");
    alpha->SetText(2, 3, CComVariant(L"kept"));
    Spread().SetWorkingSheet(2);
    CComBSTR bytes = PlainBuffer();
    EXPECT_EQ(Spread().WorkingSheet(), 2);
    CComBSTR text;
    ASSERT_EQ(grids->get_GridBuffer(&text), S_OK);
    std::wstring encoded(text.m_str, text.Length());
    EXPECT_EQ(encoded.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::wstring::npos);

    for (int round = 0; round < 2; ++round) {
        grids->ChartGrid()->RecreateGrid();
        ASSERT_EQ(UserPageNames().size(), 0u);
        owner->events.clear();
        ASSERT_EQ(round == 0 ? grids->put_PlainGridBuffer(bytes) : grids->put_GridBuffer(text), S_OK);
        EXPECT_EQ(UserPageNames(), (std::vector<std::wstring>{L"Alpha", L"Beta"}));
        EXPECT_EQ(CellText(3, 2, 3), L"kept");
        CComPtr<IGrid> loaded;
        ASSERT_EQ(grids->Item(4, &loaded), S_OK);
        CComBSTR name;
        loaded->get_SheetName(&name);
        EXPECT_EQ(std::wstring(name.m_str), L"Beta");
        EXPECT_GT(IdOf(loaded), 2);
        EXPECT_EQ(owner->Events("RefreshLists").size(), 1u);
        EXPECT_TRUE(grids->EventsConnected());
    }
}

TEST_F(WorkbookBufferTest, AWorkbookOfTheBuiltInPagesOnlyLeavesNoUserSheets)
{
    CComBSTR bytes = PlainBuffer();
    AddSheet(L"Extra");
    ASSERT_EQ(grids->put_PlainGridBuffer(bytes), S_OK);
    LONG count = 0;
    grids->get_Count(&count);
    EXPECT_EQ(count, 2);
}

TEST_F(WorkbookBufferTest, LoadingRaisesNoSheetEvents)
{
    CComPtr<IGrid> alpha = AddSheet(L"Alpha");
    CComBSTR bytes = PlainBuffer();
    grids->SetSheet(3);
    std::vector<std::string> log;
    GridEventRecorder client(alpha, log);
    owner->events.clear();
    ASSERT_EQ(grids->put_PlainGridBuffer(bytes), S_OK);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(owner->Events("SelectView").empty());
}

TEST_F(WorkbookBufferTest, DamagedBuffersAreRefusedAndTheOpenWorkbookStays)
{
    CComPtr<IGrid> alpha = AddSheet(L"Alpha");
    alpha->SetText(1, 1, CComVariant(L"before"));
    CComBSTR good = PlainBuffer();
    const std::string bytes(reinterpret_cast<const char*>(good.m_str), good.ByteLength());
    std::string damaged = bytes;
    damaged[damaged.size() / 2] ^= 0x5A;
    const std::string cases[] = {damaged, bytes.substr(0, bytes.size() / 2), std::string("not a workbook at all")};
    for (const std::string& buffer : cases) {
        CComBSTR refused;
        refused.Attach(SysAllocStringByteLen(buffer.data(), static_cast<UINT>(buffer.size())));
        EXPECT_TRUE(FAILED(grids->put_PlainGridBuffer(refused)));
        EXPECT_EQ(UserPageNames(), std::vector<std::wstring>{L"Alpha"});
        EXPECT_EQ(CellText(3, 1, 1), L"before");
        CComPtr<IGrid> same;
        ASSERT_EQ(grids->Item(3, &same), S_OK);
        EXPECT_EQ(same, alpha);
    }
    EXPECT_EQ(grids->put_GridBuffer(CComBSTR(L"@@@@")), E_INVALIDARG);
    EXPECT_EQ(grids->put_PlainGridBuffer(nullptr), E_INVALIDARG);
    EXPECT_EQ(UserPageNames(), std::vector<std::wstring>{L"Alpha"});
}

} // namespace
