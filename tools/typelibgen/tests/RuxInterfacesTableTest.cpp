// The generated RuxInterfaces library against the object model's fixed
// identity: every interface in the library's order with its IID, kind and
// number of vtable members, the coclasses with their CLSIDs, and the values of
// every enumeration.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// One row of the interface table. Its place in the table matters as much as its contents, since
// rows are matched to the library by index.
struct ExpectedInterface {
    const wchar_t* name;
    IID iid;
    InterfaceKind kind;
    // Compared with vtableMemberCount, a different field from the memberCount that the action
    // handler test reads.
    UINT members;
};

// One row of the coclass table, matched by index like the interface rows.
struct ExpectedCoclass {
    const wchar_t* name;
    CLSID clsid;
};

// Turns a name into narrow text for test messages. Each wide character is converted to one char,
// which keeps ASCII names intact but would garble others. The text must not be null, because
// wcslen reads it at once.
std::string Narrow(const wchar_t* text)
{
    return std::string(text, text + std::wcslen(text));
}

TEST(RuxInterfacesTable, LibraryIdentity)
{
    const TypeLibraryDescription& library = RuxInterfacesTypeLibrary();
    // Wrapping the name in a wstring makes the comparison one of characters; two bare pointers
    // would be compared by address.
    EXPECT_EQ(std::wstring(library.name), L"RuxInterfaces");
    EXPECT_EQ(library.libid, MakeGuid("20BA55E8-45F5-4788-A517-4330B1C48A60"));
    // The version is stated twice, as these two numbers and inside the help string below, so a
    // change of version touches all three expectations.
    EXPECT_EQ(library.majorVersion, 1);
    EXPECT_EQ(library.minorVersion, 0);
    EXPECT_EQ(std::wstring(library.helpString), L"RuxInterfaces 1.0 Type Library");
}

// Row i is compared with the library's interface i. An interface added or removed in the middle
// therefore shifts every later row, and a new row has to go in at the same position as in the
// library.
TEST(RuxInterfacesTable, InterfacesInOrderWithKindsAndMemberCounts)
{
    // The kind tells how an interface is reached. The event interfaces whose names begin with an
    // underscore are pure dispinterfaces, the two maps derive from IDispatch without being dual,
    // and IActionHandler at the end derives from IUnknown alone. The last number in a row is the
    // member count, for example 197 for IActionHandler; adding or removing a member of an
    // interface means changing its row too.
    const ExpectedInterface expected[] = {
        {L"IDocumentData", MakeGuid("54B5EA42-D6A2-48C6-9BCE-687332D70BD7"), InterfaceKind::Dual, 51},
        {L"ITaskTree", MakeGuid("85B5939B-1026-4B3F-8E8D-D89A6AC8EF51"), InterfaceKind::Dual, 35},
        {L"ITasks", MakeGuid("18097EA3-9245-4AE5-AC73-DBEF3D60D351"), InterfaceKind::Dual, 5},
        {L"ITask", MakeGuid("941888C7-6F4D-48F1-A28E-755A90412407"), InterfaceKind::Dual, 63},
        {L"ITaskDependencies", MakeGuid("03599B51-731A-45E2-AFC3-92FAE59A5F5C"), InterfaceKind::Dual, 5},
        {L"ITaskDependency", MakeGuid("BCB9D61A-0F41-4AF8-A913-CBBD14F4D5EB"), InterfaceKind::Dual, 3},
        {L"ITaskResources", MakeGuid("8E9ACB25-1BA2-4E83-A56D-90FDFD0D187F"), InterfaceKind::Dual, 8},
        {L"ITaskResource", MakeGuid("848C8809-F5E5-422F-B39E-6B0FF46B2FF7"), InterfaceKind::Dual, 4},
        {L"IResource", MakeGuid("CEBD5A8A-B4AB-43E4-B82D-9C62696ACE8A"), InterfaceKind::Dual, 22},
        {L"IResources", MakeGuid("D255D41D-DF70-4435-BADA-9752C77B98AF"), InterfaceKind::Dual, 13},
        {L"IAttributes", MakeGuid("9BE8D372-37AD-464E-9F95-70190D27D912"), InterfaceKind::Dual, 5},
        {L"IEmployments", MakeGuid("9A2A7262-3140-4D27-88D9-B6FF91771523"), InterfaceKind::Dual, 10},
        {L"IEmployment", MakeGuid("763D3332-EAFA-4894-93B5-1573E8074626"), InterfaceKind::Dual, 22},
        {L"ICalendar", MakeGuid("621BB476-630F-428B-AC25-DBEC46479AE9"), InterfaceKind::Dual, 28},
        {L"ITaskAppearance", MakeGuid("A8A11562-3032-4D0D-839C-60F312FDFBA1"), InterfaceKind::Dual, 2},
        {L"IAttachments", MakeGuid("D59ACD80-620E-4449-BB58-0E40915D8A95"), InterfaceKind::Dual, 7},
        {L"IAttachment", MakeGuid("14E1F131-4754-456A-ADD3-F8CD416E52BE"), InterfaceKind::Dual, 12},
        {L"IEnumTasks", MakeGuid("C58E5E11-E7A2-44FB-AE0D-49EE032D1699"), InterfaceKind::Dual, 5},
        {L"IDocumentProperties", MakeGuid("E336CF83-C785-4E61-92CC-D23B16CA9392"), InterfaceKind::Dual, 4},
        {L"ICustomNamesMap", MakeGuid("1BF632D0-C35B-4075-8B6E-278AA51DFC62"), InterfaceKind::OnDispatch, 5},
        {L"IGrids", MakeGuid("5059E164-E09F-447F-8F75-EE1480F34201"), InterfaceKind::Dual, 15},
        {L"IGrid", MakeGuid("3FD0BC50-6828-43E7-ACCB-3F0CB7D901A3"), InterfaceKind::Dual, 173},
        {L"IFields", MakeGuid("A1556FAF-CB41-406E-87FC-4793D5E9D7EF"), InterfaceKind::Dual, 6},
        {L"IField", MakeGuid("AD0833DA-8379-4849-984D-065137227874"), InterfaceKind::Dual, 8},
        {L"ICalendars", MakeGuid("310EC3F7-6CDC-4AF2-9CBD-CA5283D30EBA"), InterfaceKind::Dual, 11},
        {L"IParametersMap", MakeGuid("857B95A1-F3C2-4B71-955E-735A7809467E"), InterfaceKind::OnDispatch, 5},
        {L"_IDocumentEvents", MakeGuid("FC020049-53FD-40F1-BF3F-54C7197F2378"), InterfaceKind::Dispinterface, 21},
        {L"_IGridEvents", MakeGuid("453AC767-E8DB-487C-98E9-AA04E759F5B7"), InterfaceKind::Dispinterface, 23},
        {L"ICommand", MakeGuid("803B109A-2CD9-4748-B59E-1EC26986A1C7"), InterfaceKind::Dual, 7},
        {L"_ICommandEvents", MakeGuid("104CCA27-BDA2-4818-99A5-70FD860B00AF"), InterfaceKind::Dispinterface, 2},
        {L"IMenu", MakeGuid("7B74BCBA-EC7A-4A9D-BC78-9B67D02950F7"), InterfaceKind::Dual, 5},
        {L"IMenuItem", MakeGuid("178A7881-3D9D-4148-8EAD-BFDA1537E3C3"), InterfaceKind::Dual, 9},
        {L"_IMenuEvents", MakeGuid("FF2EB137-7D92-46D3-B9EE-CD8398115BF8"), InterfaceKind::Dispinterface, 2},
        {L"IPane", MakeGuid("E211585A-FFB9-461A-8C9B-D6FB482227AF"), InterfaceKind::Dual, 10},
        {L"IPanes", MakeGuid("31973228-6D37-46E7-8368-A49608F67601"), InterfaceKind::Dual, 5},
        {L"IParameterPane", MakeGuid("51A13F0B-8BEF-449D-9ACE-8C4DF18A546E"), InterfaceKind::Dual, 6},
        {L"IParameterPanes", MakeGuid("CF5BF366-7BEF-463D-BC1F-2E1766E4C565"), InterfaceKind::Dual, 5},
        {L"IApplication", MakeGuid("3D4859E9-3F40-471F-B37E-90C1BF87D1A4"), InterfaceKind::Dual, 15},
        {L"IExternalDocEvents", MakeGuid("59B60261-F399-4C63-AA9F-BED2323E64DA"), InterfaceKind::Dual, 2},
        {L"IAdapterDocTypes", MakeGuid("CBC854EC-E64C-4408-B179-FBEFB5FB02A2"), InterfaceKind::Dual, 4},
        {L"IHostAppSupport", MakeGuid("091845CF-48AC-4B5D-8E26-FAB5BC44DD57"), InterfaceKind::Dual, 3},
        {L"IGanttAdapter", MakeGuid("EAE76371-D688-4B13-A149-665ECAA044FA"), InterfaceKind::Dual, 50},
        {L"_IParameterPaneEvents", MakeGuid("C4818453-AF0A-481B-AA7F-E6CCD57C63FE"), InterfaceKind::Dispinterface, 3},
        {L"IActionHandler", MakeGuid("F7874273-B9A4-4C0D-B505-6163286123EF"), InterfaceKind::OnUnknown, 197},
    };
    const TypeLibraryDescription& library = RuxInterfacesTypeLibrary();
    // This has to stop the test on a mismatch, because the loop runs to the library's count and
    // would read past the end of a shorter table.
    ASSERT_EQ(library.interfaceCount, std::size(expected));
    for (UINT i = 0; i < library.interfaceCount; ++i) {
        // The library lists its interfaces by pointer, while the coclasses in the next test are
        // stored by value.
        const DispatchInterfaceDescription& actual = *library.interfaces[i];
        // Adds the expected name to each failure message in this round, since a bare index would
        // not tell which row differs.
        SCOPED_TRACE(Narrow(expected[i].name));
        // The name is checked first: when rows have shifted, the message shows which interface was
        // found in place of the expected one. The checks below still run, so a single pass reports
        // every difference in the row.
        EXPECT_EQ(std::wstring(actual.name), expected[i].name);
        EXPECT_EQ(actual.iid, expected[i].iid);
        EXPECT_EQ(actual.kind, expected[i].kind);
        // Compiled clients call through fixed vtable slots, so a changed count points to a changed
        // binary layout. The count alone does not show whether members have traded places.
        EXPECT_EQ(actual.vtableMemberCount, expected[i].members);
    }
}

// Works like the interface test: position, name and CLSID have to agree for every row. Clients
// create objects by CLSID, so a changed value would cut off those built against the old one.
TEST(RuxInterfacesTable, CoclassesWithTheirClsids)
{
    const ExpectedCoclass expected[] = {
        {L"RuxGanttDisplayApplication", MakeGuid("BBF9DFCA-B48B-4A77-BF43-AC9527D5C25C")},
        {L"Command", MakeGuid("847E2840-C5F1-465C-AC2C-0967C8C285D0")},
        {L"Menu", MakeGuid("59D5A8BC-273F-4A77-97C1-F812EB4D5DB3")},
        {L"Grid", MakeGuid("F42C1FB3-82F4-4894-9A6B-7833A69ADE25")},
        {L"DocumentData", MakeGuid("577C140F-2968-4834-9175-1F8C2505602B")},
        {L"Task", MakeGuid("5D79FD55-5A20-447B-97A2-3F06848DCA2F")},
        {L"Tasks", MakeGuid("CB8123E5-7F20-4714-A015-A9532B9003C1")},
        {L"TaskTree", MakeGuid("6577EE7C-5705-43C5-86B6-6B7163A5D9CC")},
        {L"Attributes", MakeGuid("C0B46DAF-2A5B-4BB4-96C1-73D343E754E3")},
        {L"Resource", MakeGuid("D65D068C-53C0-4DC2-87DC-70A4A1C333F5")},
        {L"Resources", MakeGuid("49E1F343-5E79-436D-AE2E-AD71DF09D697")},
        {L"TaskResource", MakeGuid("918F8156-E3D5-423D-B613-B6CF69332487")},
        {L"TaskResources", MakeGuid("5EF4DA7F-A7F5-4956-B8E1-1CF6038FE4DC")},
        {L"Calendar", MakeGuid("0869AD4E-4448-4DA5-AFB6-0907EA1FE2B2")},
        {L"Calendars", MakeGuid("BC45087E-6057-458D-B34E-0379EDD894D7")},
        {L"Employments", MakeGuid("D398A9F5-F06D-4DFF-A3C6-AA611A3BB11A")},
        {L"Employment", MakeGuid("B605209D-617B-4593-ACD9-6F09CABA25FF")},
        {L"EnumTasks", MakeGuid("FF2F1799-0219-4C00-8182-533D11F19147")},
        {L"Grids", MakeGuid("9A168039-646F-4AC0-9CB7-AF55164B9FF9")},
        {L"Pane", MakeGuid("928D7A4A-646A-4ECF-911F-C5408BBF7F56")},
        {L"Panes", MakeGuid("6F287D4D-939E-4D8C-B524-BC999B353DDE")},
    };
    const TypeLibraryDescription& library = RuxInterfacesTypeLibrary();
    // Guards the loop below in the same way, since the expected table is indexed with the
    // library's count.
    ASSERT_EQ(library.coclassCount, std::size(expected));
    for (UINT i = 0; i < library.coclassCount; ++i) {
        SCOPED_TRACE(Narrow(expected[i].name));
        EXPECT_EQ(std::wstring(library.coclasses[i].name), expected[i].name);
        EXPECT_EQ(library.coclasses[i].clsid, expected[i].clsid);
    }
}

// Pairs the constants of one enumeration with the numbers they must have. The name serves only for
// the failure message and is not checked against the library.
struct ExpectedEnumeration {
    const char* name;
    // Because the constants are used by name, one that is renamed or removed breaks the build. One
    // that is newly added goes unnoticed until it is listed here.
    std::vector<LONG> generated; // the generated constants, in declaration order
    // Written as plain numbers, independent of the generated header, in the same order and of the
    // same length as the list above.
    std::vector<LONG> fixed;
};

// These numbers are part of the interface contract: callers may have them compiled in or stored,
// so renumbering a constant would change its meaning for them without any error.
TEST(RuxInterfacesTable, EnumerationsHoldTheirFixedValues)
{
    // Not every list is a plain count from 0. The property lists are bit masks whose All value
    // reaches beyond the single bits listed: tpAll is 1048575, bits 0 to 19, while the last single
    // bit is 262144, bit 18. SelectBlockOptionsAll is exactly 1 + 2 + 4 + 8 = 15, but
    // CellBorderIndexOutline is a bit of its own, 16. The border styles jump from 6 to 11, the
    // default date format is 99, and SpreadHeader is negative, which needs a signed type.
    const ExpectedEnumeration expected[] = {
        {"RuxPriority", {prNone, pr1, pr2, pr3, pr4, pr5, pr6, pr7, pr8, pr9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"RuxDurationUnit", {duHour, duDay, duWeek, duMonth, duYear}, {0, 1, 2, 3, 4}},
        {"RuxDependencyType", {dtStartToStart, dtStartToFinish, dtFinishToStart, dtFinishToFinish}, {0, 1, 2, 3}},
        {"RuxCheckState", {csUnchecked, csChecked, csIndeterminate}, {0, 1, 2}},
        {"RuxWorkingDay", {wdDefault, wdNotDefault, wdNotWorking}, {0, 1, 2}},
        {"RuxGUIPlace", {gpFileMenu, gpTaskMenu, gpHelpMenu, gpToolBar, gpImportExportMenu}, {1, 2, 3, 4, 5}},
        {"RuxTaskProperty",
         {tpName,          tpPriority, tpStartDate,    tpEndDate,      tpDuration,     tpPercentComplete,
          tpBitmappedTask, tpNotes,    tpUserProperty, tpAppearance,   tpFiltered,     tpTabletData,
          tpAttributes,    tpLink,     tpResources,    tpDurationUnit, tpDependencies, tpCollapsed,
          tpAttachments,   tpAll},
         {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 1048575}},
        {"RuxResourceProperty",
         {rpName, rpCost, rpLoad, rpUnit, rpMail, rpGroup, rpCode, rpUserField, rpCalendar, rpAll},
         {1, 2, 4, 8, 16, 32, 64, 128, 256, 65535}},
        {"RuxGanttChartView",
         {gcTasksView, gcResourcesView, gcFieldNamesView, gcAddedView, gcTaskscope},
         {0, 1, 2, 3, 4}},
        {"CoordConstants", {SpreadHeader}, {-1000}},
        {"ActiveCellHighlightStyleConstants", {ActiveCellHighlightStyleOff, ActiveCellHighlightStyleNormal}, {0, 1}},
        {"CellTypeConstants",
         {CellTypeDate, CellTypeEdit, CellTypeFloat, CellTypeInteger, CellTypePic, CellTypeStaticText, CellTypeTime,
          CellTypeButton, CellTypeComboBox, CellTypePicture, CellTypeCheckBox, CellTypeOwnerDrawn, CellTypeCurrency,
          CellTypeNumber, CellTypePercent, CellTypeScientific},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"CellBorderIndexConstants",
         {CellBorderIndexLeft, CellBorderIndexRight, CellBorderIndexTop, CellBorderIndexBottom, CellBorderIndexOutline},
         {1, 2, 4, 8, 16}},
        {"CellBorderStyleConstants",
         {CellBorderStyleDefault, CellBorderStyleSolid, CellBorderStyleDash, CellBorderStyleDot, CellBorderStyleDashDot,
          CellBorderStyleDashDotDot, CellBorderStyleBlank, CellBorderStyleFineSolid, CellBorderStyleFineDash,
          CellBorderStyleFineDot, CellBorderStyleFineDashDot, CellBorderStyleFineDashDotDot},
         {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15}},
        {"TypeHAlignConstants", {TypeHAlignLeft, TypeHAlignRight, TypeHAlignCenter}, {0, 1, 2}},
        {"ValueStatusConstants", {ValueStatusOK, ValueStatusError, ValueStatusEmpty}, {0, 1, 2}},
        {"EditEnterActionConstants",
         {EditEnterActionNone, EditEnterActionUp, EditEnterActionDown, EditEnterActionLeft, EditEnterActionRight,
          EditEnterActionNext, EditEnterActionPrevious, EditEnterActionSame, EditEnterActionNextRow},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"TypeDateFormatConstants",
         {TypeDateFormatDDMONYY, TypeDateFormatDDMMYY, TypeDateFormatMMDDYY, TypeDateFormatYYMMDD,
          TypeDateFormatDefault},
         {0, 1, 2, 3, 99}},
        {"BeforeEditModeActionConstants", {BeforeEditModeKeyboard, BeforeEditModeMouse, BeforeEditModeCode}, {0, 1, 2}},
        {"RuxPaneType", {ptCustom, ptTaskInfo, ptHelp, ptGanttParts, ptTaskNote, ptTabletPC}, {1, 2, 3, 4, 5, 6}},
        {"RuxFieldType",
         {ftDate, ftString, ftNumeric, ftStatic, ftCurrency, ftPercent, ftStringNotChanged, ftPriority},
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"PictureTypeConstants",
         {PictureTypeUnknown, PictureTypeBMP, PictureTypeGIF, PictureTypeJPEG, PictureTypePNG, PictureTypeICO,
          PictureTypeTIFF, PictureTypeTGA, PictureTypePCX, PictureTypeWBMP, PictureTypeWMF, PictureTypeJP2,
          PictureTypeJPC, PictureTypePGX, PictureTypePNM, PictureTypeRAS},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"HeaderDisplayConstants", {DispBlank, DispNumbers, DispLetters}, {0, 1, 2}},
        {"SelectBlockOptionsConstants",
         {SelectBlockOptionsNone, SelectBlockOptionsColumns, SelectBlockOptionsRows, SelectBlockOptionsBlocks,
          SelectBlockOptionsSheet, SelectBlockOptionsAll},
         {0, 1, 2, 4, 8, 15}},
        {"RuxEnterActionConstants", {MoveAlwaysDown, MoveAlwaysRight}, {0, 1}},
        {"RuxFormatBarControlType",
         {FontNameCtrl, FontSizeCtrl, FontBoldCtrl, FontItalicCtrl, FontUnderlineCtrl, HALeftCtrl, HACenterCtrl,
          HARightCtrl, BackColorCtrl, ForeColorCtrl},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"RuxMenuItemState", {MenuItemString, MenuItemSeparator, MenuItemPopup}, {0, 1, 2}},
    };
    // Comparing whole vectors checks length and order together, so a constant missing from either
    // list fails as well. The loop goes on after a mismatch, and the name tells which enumeration
    // it was.
    for (const ExpectedEnumeration& enumeration : expected)
        EXPECT_EQ(enumeration.generated, enumeration.fixed) << enumeration.name;
}

// Members without a DISPID of their own are numbered by position within the interface. The upper
// half of the number includes the inheritance level, which is 1 for an interface directly on
// IUnknown, and the lower half is the member's index. Inserting or moving a member therefore
// renumbers all that follow it.
TEST(RuxInterfacesTable, ActionHandlerMembersAreNumberedFromItsLevel)
{
    // The description comes from the interface's traits here, not from the library's table of
    // interfaces.
    const DispatchInterfaceDescription& handler = DispatchTraits<IActionHandler>::Description();
    // Agrees with the 197 vtable members in the interface table; both numbers have to change
    // together when a member is added.
    ASSERT_EQ(handler.memberCount, 197u);
    // The numbers run without a gap from 0x60010000 for the first member to 0x600100C4 for the
    // last, index 196. The sum is unsigned because i is, and the cast brings it back to the signed
    // DISPID for the comparison.
    for (UINT i = 0; i < handler.memberCount; ++i)
        EXPECT_EQ(handler.members[i].dispid, static_cast<DISPID>(0x60010000 + i)) << Narrow(handler.members[i].name);
}

} // namespace
