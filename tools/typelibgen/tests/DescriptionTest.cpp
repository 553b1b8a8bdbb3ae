// Generated descriptions: numbering, counts, lookups by name, the library's
// contents, and the type information built over them.

#include "tools/typelibgen/tests/TestShape.h"

#include "interfaces/TestImports/TestImports.h"
#include "interfaces/TestImports/TestImportsDispatch.h"
#include "platform/dispatch/TypeInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// Checks two tables against the generated descriptions: the dispid each name resolves to, and how
// many members each interface has. A change to the interface definitions that adds, removes or
// reorders members has to be followed here.
TEST(DescriptionTest, MembersAreNumberedAndCounted)
{
    struct Case {
        const DispatchInterfaceDescription& description;
        const OLECHAR* member;
        DISPID dispid;
    };
    // Members without an id of their own get one built from a base and their slot. The base is
    // 0x60020000 for interfaces on IDispatch and 0x60010000 for those directly on IUnknown. AutoA
    // sits at slot 0x1C = 28 and AutoB at 0x1E = 30, so AutoA takes two slots, 28 and 29. In
    // IRawBuffer the third of three members, Reset, gets slot 2.
    const Case cases[] = {
        {DispatchTraits<IShape>::Description(), L"Name", DISPID_VALUE},
        {DispatchTraits<IShape>::Description(), L"AutoA", 0x6002001C}, // the slot of its first accessor
        {DispatchTraits<IShape>::Description(), L"AutoB", 0x6002001E},
        {DispatchTraits<IShapes>::Description(), L"_NewEnum", DISPID_NEWENUM},
        {DispatchTraits<ILegacy>::Description(), L"Ping", 0x60020000},
        {DispatchTraits<ILegacy>::Description(), L"Level", 0x60020001},
        {DispatchTraits<IRawBuffer>::Description(), L"Read", 0x60010000},
        {DispatchTraits<IRawBuffer>::Description(), L"Reset", 0x60010002},
        {DispatchTraits<IShapeEx>::Description(), L"Rotate", 50},
        {DispatchTraits<IShapeEx>::Description(), L"Width", 1}, // inherited
        {DispatchTraits<_IShapeEvents>::Description(), L"Counter", 100},
        {DispatchTraits<_IShapeEvents>::Description(), L"BeforeDelete", 2},
    };
    for (const Case& c : cases) {
        // The trace puts the interface and member into a failure message, which would otherwise
        // show only two numbers.
        SCOPED_TRACE(std::wstring(c.description.name) + L"." + c.member);
        EXPECT_EQ(c.description.IdOfName(c.member), c.dispid);
    }
    EXPECT_EQ(DISPID__IShapeEvents_StatusAsked, 3);

    struct Count {
        const DispatchInterfaceDescription& description;
        InterfaceKind kind;
        UINT vtableMembers;
        UINT dispatchMembers;
    };
    // The first number counts the members an interface adds itself, the second those reachable
    // through dispatch, inherited ones included. They differ for IShapeEx alone: it adds 1 to the
    // 31 of IShape, which makes 32.
    const Count counts[] = {
        {DispatchTraits<IShape>::Description(), InterfaceKind::Dual, 31, 31},
        {DispatchTraits<IShapes>::Description(), InterfaceKind::Dual, 4, 4},
        {DispatchTraits<ILegacy>::Description(), InterfaceKind::OnDispatch, 2, 2},
        {DispatchTraits<IRawBuffer>::Description(), InterfaceKind::OnUnknown, 3, 3},
        {DispatchTraits<IShapeEx>::Description(), InterfaceKind::Dual, 1, 32},
        {DispatchTraits<_IShapeEvents>::Description(), InterfaceKind::Dispinterface, 6, 6},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(std::wstring(c.description.name));
        EXPECT_EQ(c.description.kind, c.kind);
        EXPECT_EQ(c.description.vtableMemberCount, c.vtableMembers);
        EXPECT_EQ(c.description.memberCount, c.dispatchMembers);
    }
    EXPECT_EQ(DispatchTraits<IShape>::Description().iid, IID_IShape);
}

// A property's get and put share one dispid, so a lookup needs the invoke kind as well to pick the
// right accessor.
TEST(DescriptionTest, MembersAreFoundByDispidAndInvokeKind)
{
    const DispatchInterfaceDescription& shape = DispatchTraits<IShape>::Description();
    const DispatchMemberDescription* put = shape.FindMember(6, DISPATCH_PROPERTYPUT);
    // A fatal check, since the lines after it dereference the pointer.
    ASSERT_NE(put, nullptr);
    // An indexed put takes the index first and the new value last, so params[1] is the value.
    EXPECT_EQ(put->paramCount, 2u);
    EXPECT_EQ(put->params[1].type, VT_I4);
    const DispatchMemberDescription* label = shape.FindMember(14, DISPATCH_METHOD);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->params[0].flags, PARAMFLAG_FIN | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT);
    EXPECT_EQ(label->params[3].flags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
    EXPECT_EQ(label->params[3].type, VT_BYREF | VT_BSTR);
    EXPECT_EQ(shape.FindMember(13)->returnType, VT_BOOL);
    // The kind has to match too: dispid 10 has no getter, and the answer is null, not some other
    // member with that id.
    EXPECT_EQ(shape.FindMember(10, DISPATCH_PROPERTYGET), nullptr);
}

TEST(DescriptionTest, GetIDsOfNamesIgnoresCaseAndNamesParameters)
{
    TestShape* shape = new TestShape;
    struct Case {
        std::vector<const OLECHAR*> names;
        std::vector<DISPID> ids;
        HRESULT expected;
    };
    // The first name is a member and the rest are its parameters, whose ids are their positions
    // from 0: in Move, dx is 0 and vHow is 2. An unknown parameter spoils only its own id, while
    // an unknown member leaves its parameters unknown as well, as with Nowhere and dx. Width and
    // rotate together show that both inherited and added members are found.
    const Case cases[] = {
        {{L"wIdTh"}, {1}, S_OK},
        {{L"_newenum"}, {DISPID_UNKNOWN}, DISP_E_UNKNOWNNAME}, // a member of IShapes, not of IShape
        {{L"Move", L"VHOW", L"dx"}, {7, 2, 0}, S_OK},
        {{L"Move", L"speed"}, {7, DISPID_UNKNOWN}, DISP_E_UNKNOWNNAME},
        {{L"Nowhere", L"dx"}, {DISPID_UNKNOWN, DISPID_UNKNOWN}, DISP_E_UNKNOWNNAME},
        {{L"rotate"}, {50}, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.names[0]));
        std::vector<LPOLESTR> names;
        for (const OLECHAR* name : c.names)
            names.push_back(const_cast<LPOLESTR>(name));
        // The filler 12345 is no expected id, so an entry that the call failed to write shows up,
        // also in the failing cases.
        std::vector<DISPID> ids(names.size(), 12345);
        EXPECT_EQ(shape->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()), 0, ids.data()),
                  c.expected);
        EXPECT_EQ(ids, c.ids);
    }
    LPOLESTR width = const_cast<LPOLESTR>(L"Width");
    DISPID id = 0;
    // The interface id argument is reserved and must be IID_NULL; even the id of an interface the
    // object has is refused.
    EXPECT_EQ(shape->GetIDsOfNames(IID_IShape, &width, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
    shape->Release();
}

// Covers the library's identity, the order of its interfaces and the roles of the interfaces in
// its first coclass.
TEST(DescriptionTest, LibraryListsItsOwnInterfacesAndCoclasses)
{
    const TypeLibraryDescription& library = TestLibraryTypeLibrary();
    EXPECT_EQ(std::wstring(library.name), L"TestLibrary");
    EXPECT_EQ(library.libid, LIBID_TestLibrary);
    EXPECT_EQ(library.majorVersion, 1);
    EXPECT_EQ(library.minorVersion, 2);
    EXPECT_EQ(std::wstring(library.helpString), L"TestLibrary 1.2 Type Library");
    const std::wstring order[] = {L"IShape", L"IShapes", L"ILegacy", L"IRawBuffer", L"IShapeEx", L"_IShapeEvents"};
    // The counts are checked fatally before the arrays are indexed. The order matters further down
    // too, where index 3 means IRawBuffer and index 0 means IShape.
    ASSERT_EQ(library.interfaceCount, std::size(order));
    for (UINT i = 0; i < library.interfaceCount; ++i)
        EXPECT_EQ(std::wstring(library.interfaces[i]->name), order[i]);
    // Generated but outside the library block.
    EXPECT_EQ(library.FindInterface(IID_IShapePrintSettings), nullptr);
    EXPECT_EQ(DispatchTraits<IShapePrintSettings>::Description().vtableMemberCount, 2u);

    ASSERT_EQ(library.coclassCount, 2u);
    const CoclassDescription& shape = library.coclasses[0];
    EXPECT_EQ(shape.clsid, CLSID_Shape);
    ASSERT_EQ(shape.interfaceCount, 3u);
    // A coclass can have one default for incoming calls and another for events, so isDefault has
    // to be read together with isSource: entries 0 and 2 are both defaults here.
    EXPECT_TRUE(shape.interfaces[0].isDefault && !shape.interfaces[0].isSource);
    EXPECT_EQ(shape.interfaces[2].iid, IID__IShapeEvents);
    EXPECT_TRUE(shape.interfaces[2].isDefault && shape.interfaces[2].isSource);
    EXPECT_FALSE(library.interfaces[3]->oleAutomation);
    EXPECT_TRUE(library.interfaces[0]->oleAutomation);
}

TEST(DescriptionTest, ImportedLibraryTypesAreUsedNotRepeated)
{
    using Make = HRESULT (IShapeFactory::*)(ShapeKind, IShape**);
    // Checked when compiling: the factory must use the very ShapeKind and IShape of the imported
    // library. A second, generated copy of either type would change the method's type and stop the
    // build.
    static_assert(std::is_same_v<decltype(&IShapeFactory::Make), Make>);
    const TypeLibraryDescription& library = TestImportsTypeLibrary();
    // IShape appears in the factory's signature but is not listed again, so the count stays at 1.
    ASSERT_EQ(library.interfaceCount, 1u);
    EXPECT_EQ(library.interfaces[0]->iid, IID_IShapeFactory);
    EXPECT_EQ(bsThick, 0x11);
    EXPECT_EQ(bsBack, -2);
    EXPECT_EQ(skNext, 8);
}

// Holds the type information of a TestShape for the tests below. The shape is released at the end
// of SetUp, so the tests rely on the information staying usable after that.
class TypeInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestShape* shape = new TestShape;
        UINT count = 0;
        ASSERT_EQ(shape->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        ITypeInfo* other = nullptr;
        // With a count of 1 only index 0 is valid, so 1 is the first index out of range.
        EXPECT_EQ(shape->GetTypeInfo(1, 0, &other), DISP_E_BADINDEX);
        ASSERT_EQ(shape->GetTypeInfo(0, 0, &info), S_OK);
        shape->Release();
    }
    void TearDown() override
    {
        // TearDown runs even when a fatal check ends SetUp early, and info is still null then.
        if (info)
            info->Release();
    }
    // Returns the member's name followed by its parameter names. The array has room for 10, so max
    // must not exceed that. The strings belong to the caller, and each is freed once copied.
    std::vector<std::wstring> Names(MEMBERID memid, UINT max = 10)
    {
        BSTR names[10] = {};
        UINT count = 0;
        EXPECT_EQ(info->GetNames(memid, names, max, &count), S_OK);
        std::vector<std::wstring> result;
        for (UINT i = 0; i < count; ++i) {
            result.emplace_back(names[i]);
            SysFreeString(names[i]);
        }
        return result;
    }

    ITypeInfo* info = nullptr;
};

// Expects the dispatch side of a dual interface: the kind is TKIND_DISPATCH, the dual flag is set,
// and the 32 functions include the 31 inherited from IShape.
TEST_F(TypeInfoTest, DescribesTheInterface)
{
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, IID_IShapeEx);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    EXPECT_EQ(attributes->cFuncs, 32);
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
    // The attributes belong to the type information and go back through ReleaseTypeAttr, while the
    // strings fetched below are freed by the caller.
    info->ReleaseTypeAttr(attributes);

    BSTR name = nullptr;
    BSTR help = nullptr;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::wstring(name), L"IShapeEx");
    SysFreeString(name);
    // DISPID_VALUE is the id of a real member, Name, whereas MEMBERID_NIL above asks about the
    // interface itself.
    ASSERT_EQ(info->GetDocumentation(DISPID_VALUE, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::wstring(name), L"Name");
    EXPECT_EQ(std::wstring(help), L"Name of the shape");
    SysFreeString(name);
    SysFreeString(help);
    EXPECT_EQ(info->GetDocumentation(4242, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeInfoTest, NamesMembersAndTheirParameters)
{
    using Names_ = std::vector<std::wstring>;
    EXPECT_EQ(Names(14), (Names_{L"Label", L"bsText", L"Kind", L"fRatio"})); // not the retval
    EXPECT_EQ(Names(6), (Names_{L"Point", L"nIndex"}));                      // not the put's value
    // Room for 2 cuts the four names down to the first two, and the call still succeeds.
    EXPECT_EQ(Names(14, 2), (Names_{L"Label", L"bsText"}));
    BSTR names[2] = {};
    // Starting at 5 shows that a failed call sets the count to 0 and does not merely leave it
    // alone.
    UINT count = 5;
    EXPECT_EQ(info->GetNames(4242, names, 2, &count), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(count, 0u);

    // Case is ignored here as well. fRatio comes after bsText (0) and Kind (1), so its id is 2.
    LPOLESTR query[2] = {const_cast<LPOLESTR>(L"LABEL"), const_cast<LPOLESTR>(L"fratio")};
    MEMBERID ids[2] = {};
    EXPECT_EQ(info->GetIDsOfNames(query, 2, ids), S_OK);
    EXPECT_EQ(ids[0], 14);
    EXPECT_EQ(ids[1], 2);
}

// The 6 members counted for this interface in its description split here into 5 functions and 1
// variable, because a dispinterface lists its properties as variables and not as accessor
// functions.
TEST(TypeInfoOfEvents, DispinterfaceCountsItsPropertiesApart)
{
    ITypeInfo* info = nullptr;
    ASSERT_EQ(CreateTypeInfo(DispatchTraits<_IShapeEvents>::Description(), &info), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    EXPECT_EQ(attributes->cFuncs, 5);
    EXPECT_EQ(attributes->cVars, 1);
    info->ReleaseTypeAttr(attributes);
    info->Release();
}

} // namespace
