/*
 * Checks how class factories and the class object table make, share and release objects. Counted
 * keeps a static tally of its living instances, which the tests read to see when an object is made
 * or destroyed, and a static switch that makes its construction fail. The fixture resets both
 * before each test and expects the tally to be back at zero afterwards. The tests go from single
 * factories through module locking to the table, first asked directly and then registered for
 * creation by class id.
 */
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/com/tests/TestObjects.h"

#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"
#include "platform/com/objects/SingletonClassFactory.h"

#include <gtest/gtest.h>

namespace {

// Counts how many objects exist; FinalConstruct fails while `refuse` is set.
class Counted : public ComObject<IAlpha> {
public:
    // The tally changes in constructor and destructor, so an object whose FinalConstruct fails is
    // counted too and must be destroyed to bring the tally back.
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    HRESULT FinalConstruct() { return refuse ? E_ACCESSDENIED : S_OK; }
    HRESULT Value(LONG* value) override
    {
        *value = alive;
        return S_OK;
    }

    static inline int alive = 0;
    static inline bool refuse = false;
};

// The static members outlive a test, and one test ends with refuse still set, so SetUp must clear
// them. TearDown runs after the local pointers of the test body are gone, so a tally above zero
// there means a leaked reference.
class ClassFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Counted::alive = 0;
        Counted::refuse = false;
    }
    void TearDown() override { EXPECT_EQ(0, Counted::alive) << "every object was released"; }
};

template <class Factory>
CComPtr<IClassFactory> MakeFactory()
{
    CComPtr<IClassFactory> factory;
    // EXPECT is used because the fatal ASSERT macros need a function returning void. On failure
    // the caller gets an empty pointer.
    EXPECT_EQ(S_OK, CreateClassObject<Factory>(IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    return factory;
}

TEST_F(ClassFactoryTest, NormalFactoryMakesANewObjectEachTime)
{
    CComPtr<IClassFactory> factory = MakeFactory<ClassFactory<Counted>>();
    EXPECT_EQ(0, Counted::alive) << "the factory makes nothing before it is asked";
    CComPtr<IAlpha> first, second;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IAlpha::iid, reinterpret_cast<void**>(&first)));
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IAlpha::iid, reinterpret_cast<void**>(&second)));
    EXPECT_NE(first.p, second.p);
    EXPECT_EQ(2, Counted::alive);
}

TEST_F(ClassFactoryTest, SingletonFactoryMakesItsObjectWhenConstructed)
{
    CComPtr<IClassFactory> factory = MakeFactory<SingletonClassFactory<Counted>>();
    // The object exists before any CreateInstance call because the factory makes it in
    // FinalConstruct.
    EXPECT_EQ(1, Counted::alive);
    CComPtr<IAlpha> first, second;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IAlpha::iid, reinterpret_cast<void**>(&first)));
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IAlpha::iid, reinterpret_cast<void**>(&second)));
    EXPECT_EQ(first.p, second.p);
    // The factory drops its own reference here, and first and second still hold the object.
    factory.Release();
    EXPECT_EQ(1, Counted::alive) << "clients keep the object after the factory is gone";
}

// Each case runs a fresh factory into one kind of failure and checks the result code, the cleared
// output pointer and the tally. The singleton cases get past the making of the factory and fail in
// CreateInstance.
TEST_F(ClassFactoryTest, FailuresLeaveNoObjectBehind)
{
    struct Case {
        const char* name;
        bool singleton;
        bool aggregate;
        bool refuse;
        const IID& riid;
        HRESULT result;
    };
    const Case cases[] = {
        {"aggregation", false, true, false, IAlpha::iid, CLASS_E_NOAGGREGATION},
        {"aggregation, singleton", true, true, false, IAlpha::iid, CLASS_E_NOAGGREGATION},
        {"interface the class lacks", false, false, false, IGamma::iid, E_NOINTERFACE},
        {"interface the singleton lacks", true, false, false, IGamma::iid, E_NOINTERFACE},
        {"FinalConstruct fails", false, false, true, IAlpha::iid, E_ACCESSDENIED},
    };
    for (const Case& c : cases) {
        // Must be set before the factory is made, since a singleton factory already creates its
        // object at that point.
        Counted::refuse = c.refuse;
        CComPtr<IClassFactory> factory = c.singleton ? MakeFactory<SingletonClassFactory<Counted>>()
                                                     : MakeFactory<ClassFactory<Counted>>();
        // Only serves as a non-null outer object. The cast to IAlpha below chooses one of its
        // interface bases for the conversion to IUnknown.
        CComPtr<AlphaBeta> outer = MakeComObject<AlphaBeta>();
        // Starts as its own address, so a null value afterwards proves that the call cleared it.
        void* object = &object;
        EXPECT_EQ(c.result,
                  factory->CreateInstance(c.aggregate ? static_cast<IAlpha*>(outer) : nullptr, c.riid, &object))
            << c.name;
        EXPECT_EQ(nullptr, object) << c.name;
        // A singleton factory still holds its object after a failed CreateInstance, so the tally
        // reaches zero only once the factory is gone.
        factory.Release();
        EXPECT_EQ(0, Counted::alive) << c.name;
    }

    // A singleton that cannot be made fails the making of its class object.
    Counted::refuse = true;
    void* factory = &factory;
    EXPECT_EQ(E_ACCESSDENIED, CreateClassObject<SingletonClassFactory<Counted>>(IID_IClassFactory, &factory));
    EXPECT_EQ(nullptr, factory);
    ClassObjectTable table{
        {{IID_Unrelated, L"Refused singleton", nullptr, nullptr}, &CreateClassObject<SingletonClassFactory<Counted>>},
    };
    // The table must pass on the error from making the class object instead of replacing it with
    // one of its own.
    EXPECT_EQ(E_ACCESSDENIED, table.GetClassObject(IID_Unrelated, IID_IClassFactory, &factory));
}

TEST_F(ClassFactoryTest, LockServerHoldsTheModule)
{
    // Other code may hold locks already, so the test compares with this count and not with zero.
    const LONG before = CurrentModule().LockCount();
    CComPtr<IClassFactory> factory = MakeFactory<ClassFactory<Counted>>();
    EXPECT_EQ(before, CurrentModule().LockCount()) << "a class object alone does not hold the module";
    factory->LockServer(TRUE);
    EXPECT_EQ(before + 1, CurrentModule().LockCount());
    factory->LockServer(FALSE);
    EXPECT_EQ(before, CurrentModule().LockCount());
}

constexpr CLSID CLSID_Counted = MakeGuid("E11EE277-CAAD-4B0A-AAEC-009EB61ADEDE");
constexpr CLSID CLSID_CountedSingleton = MakeGuid("9C4727F4-3C72-42D0-ACE7-F47777996159");

// A second class object for the same class would bring a second singleton, so the table has to
// hand out the one it made first. Asking for one class must not create the objects of the others
// either.
TEST_F(ClassFactoryTest, ClassObjectTableKeepsOneClassObjectPerClass)
{
    ClassObjectTable table{
        {{CLSID_Counted, L"Counted", nullptr, nullptr}, &CreateClassObject<ClassFactory<Counted>>},
        {{CLSID_CountedSingleton, L"Counted singleton", nullptr, nullptr},
         &CreateClassObject<SingletonClassFactory<Counted>>},
    };
    CComPtr<IClassFactory> first, second;
    ASSERT_EQ(S_OK, table.GetClassObject(CLSID_CountedSingleton, IID_IClassFactory, reinterpret_cast<void**>(&first)));
    ASSERT_EQ(S_OK, table.GetClassObject(CLSID_CountedSingleton, IID_IClassFactory, reinterpret_cast<void**>(&second)));
    EXPECT_EQ(first.p, second.p);
    EXPECT_EQ(1, Counted::alive) << "asking twice did not make a second singleton";

    void* object = &object;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, table.GetClassObject(IID_Unrelated, IID_IClassFactory, &object));
    EXPECT_EQ(nullptr, object);

    // The two local pointers and the table each hold the class object, which in turn holds the
    // singleton. All of them must let go before the tally can fall to zero.
    first.Release();
    second.Release();
    table.ReleaseClassObjects();
    EXPECT_EQ(0, Counted::alive) << "releasing the class objects lets the singleton go";
}

TEST_F(ClassFactoryTest, RegisteredClassObjectsServeCreationUntilRevoked)
{
    // An empty registry ensures that creation can succeed only through the class objects
    // registered below.
    TemporaryRegistry registry;
    ClassObjectTable table{
        {{CLSID_Counted, L"Counted", nullptr, nullptr}, &CreateClassObject<ClassFactory<Counted>>},
    };
    ASSERT_EQ(S_OK, table.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE));
    {
        // The inner scope releases the created object before the class objects are revoked.
        CComPtr<IAlpha> object;
        EXPECT_EQ(S_OK, object.CoCreateInstance(CLSID_Counted));
        EXPECT_TRUE(object);
        CComPtr<IAlpha> inprocOnly;
        EXPECT_EQ(REGDB_E_CLASSNOTREG, inprocOnly.CoCreateInstance(CLSID_Counted, nullptr, CLSCTX_INPROC_SERVER))
            << "a local-server class object does not serve in-process requests";
    }
    EXPECT_EQ(S_OK, table.RevokeClassObjects());
    CComPtr<IAlpha> object;
    // The same call succeeded above, so the failure comes from the revocation.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, object.CoCreateInstance(CLSID_Counted));
    // This cookie belongs to no registration, which must be reported as an error.
    EXPECT_EQ(CO_E_OBJNOTREG, CoRevokeClassObject(0xFFFF));
}

} // namespace
