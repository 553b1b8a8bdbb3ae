/*
 * Checks the lifetime and identity rules of the object base classes and of the smart pointers that
 * hold such objects. The tests follow reference counts step by step and use flags or counters set
 * in destructors to see the moment an object dies. Small classes defined here cover two harder
 * cases: an object that references itself while being destroyed, and an object embedded in an
 * owner whose lifetime it shares.
 */
#include "platform/com/tests/TestObjects.h"

#include <gtest/gtest.h>

namespace {

TEST(ComObject, LivesWhileReferencedAndHoldsTheModule)
{
    bool destroyed = false;
    // Lock counts are compared with this starting value because the module may already be locked.
    const LONG locksBefore = CurrentModule().LockCount();
    {
        CComPtr<AlphaBeta> object = MakeComObject<AlphaBeta>(7, [&] { destroyed = true; });
        ASSERT_TRUE(object);
        EXPECT_EQ(1u, ReferenceCount(static_cast<IAlpha*>(object)));
        EXPECT_EQ(locksBefore + 1, CurrentModule().LockCount());
        EXPECT_EQ(S_FALSE, CurrentModule().CanUnloadNow());

        CComPtr<IBeta> beta;
        ASSERT_EQ(S_OK, object.QueryInterface(&beta));
        // The reference held by beta is now the last one, so the object dies at the end of this
        // scope.
        object.Release();
        EXPECT_FALSE(destroyed) << "the interface obtained by QueryInterface keeps the object";
        LONG twice = 0;
        EXPECT_EQ(S_OK, beta->Twice(21, &twice));
        EXPECT_EQ(42, twice);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(locksBefore, CurrentModule().LockCount());
}

TEST(ComObject, QueryInterfaceAnswersFromItsTable)
{
    CComPtr<AlphaBeta> object = MakeComObject<AlphaBeta>();
    // The two interface bases lie at different addresses in the object, so the table below can
    // tell which one an answer came from.
    void* const alpha = static_cast<IAlpha*>(object);
    void* const beta = static_cast<IBeta*>(object);
    struct Case {
        const char* name;
        const IID& riid;
        HRESULT result;
        void* pointer;
    };
    // IDispatch is expected at the address of beta because IBeta derives from it. IUnknown could
    // be reached through either base, so the table fixes it to the first.
    const Case cases[] = {
        {"IUnknown is the first interface", IID_IUnknown, S_OK, alpha},
        {"IAlpha", IAlpha::iid, S_OK, alpha},
        {"IBeta", IBeta::iid, S_OK, beta},
        {"IDispatch through the dual interface", IID_IDispatch, S_OK, beta},
        {"unrelated", IID_Unrelated, E_NOINTERFACE, nullptr},
        {"IID_NULL", IID_NULL, E_NOINTERFACE, nullptr},
    };
    for (const Case& c : cases) {
        // A non-null start value shows that a refused request sets the pointer to null.
        void* answer = &answer;
        EXPECT_EQ(c.result, object->QueryInterface(c.riid, &answer)) << c.name;
        EXPECT_EQ(c.pointer, answer) << c.name;
        // A successful answer carries a reference. Without this release the count checked after
        // the loop would be above 1.
        if (answer != nullptr)
            static_cast<IUnknown*>(answer)->Release();
    }
    EXPECT_EQ(E_POINTER, object->QueryInterface(IID_IUnknown, nullptr));
    EXPECT_EQ(1u, ReferenceCount(static_cast<IAlpha*>(object))) << "every answer was released";

    // Identity: IUnknown is the same whichever interface is asked.
    CComPtr<IUnknown> fromAlpha, fromBeta;
    static_cast<IAlpha*>(object)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromAlpha));
    static_cast<IBeta*>(object)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromBeta));
    EXPECT_EQ(fromAlpha.p, fromBeta.p);
}

// An object whose destructor hands itself out and drops the reference again,
// as an object does when it disconnects from an event source at destruction.
class SelfReferencingAtDestruction : public ComObject<IAlpha> {
public:
    explicit SelfReferencingAtDestruction(int* destructions) : destructions_(destructions) {}
    ~SelfReferencingAtDestruction() override
    {
        // Takes the count up and, when self goes out of scope, down again. If that last release
        // started another deletion, the destructor would run twice and the counter would show 2.
        CComPtr<IAlpha> self(this);
        ++*destructions_;
    }
    HRESULT Value(LONG*) override { return E_NOTIMPL; }

private:
    int* destructions_;
};

TEST(ComObject, ReferencesTakenDuringDestructionDoNotDeleteTwice)
{
    int destructions = 0;
    // The returned pointer is a temporary that dies at the end of this statement, so destruction
    // is over before the check.
    MakeComObject<SelfReferencingAtDestruction>(&destructions);
    EXPECT_EQ(1, destructions);
}

// A task-like owner with a list embedded in it.
class Owner : public ComObject<IAlpha> {
public:
    class Subtasks : public ComEmbeddedObject<IGamma> {
    public:
        explicit Subtasks(IUnknown* owner) : ComEmbeddedObject(owner) {}
        HRESULT Name(const wchar_t** name) override
        {
            *name = L"list";
            return S_OK;
        }
    };

    // The bases of Owner are constructed before its members, so the pointer can already be
    // converted to IUnknown here.
    explicit Owner(bool* destroyed) : subtasks_(this), destroyed_(destroyed) {}
    ~Owner() override { *destroyed_ = true; }
    HRESULT Value(LONG*) override { return E_NOTIMPL; }
    // Returns a plain pointer without adding a reference; the caller takes one if it keeps the
    // list.
    IGamma* SubtaskList() { return &subtasks_; }

private:
    Subtasks subtasks_;
    bool* destroyed_;
};

TEST(ComEmbeddedObject, ForwardsReferencesToItsOwner)
{
    bool destroyed = false;
    // Declared outside the inner scope so that it outlives the owner pointer.
    CComPtr<IGamma> list;
    {
        CComPtr<Owner> owner = MakeComObject<Owner>(&destroyed);
        list = owner->SubtaskList();
        // One reference comes from owner and one from list, which is forwarded.
        EXPECT_EQ(2u, ReferenceCount(static_cast<IAlpha*>(owner))) << "the list's reference is the owner's";
    }
    EXPECT_FALSE(destroyed) << "a reference to the embedded list keeps the owner alive";

    // The list has an identity of its own and does not answer its owner's interfaces.
    CComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, list->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    EXPECT_EQ(static_cast<IUnknown*>(list.p), identity.p);
    CComPtr<IAlpha> alpha;
    EXPECT_EQ(E_NOINTERFACE, list.QueryInterface(&alpha));
    // This pointer also keeps the owner alive through the list, so it must go before the final
    // release can destroy the owner.
    identity.Release();

    list.Release();
    EXPECT_TRUE(destroyed);
}

// Follows one object through the ways a pointer can gain, pass on or lose a reference. The count
// starts at 1 for object, and raw adds nothing.
TEST(CComPtr, OwnsExactlyOneReference)
{
    CComPtr<AlphaBeta> object = MakeComObject<AlphaBeta>(3);
    IAlpha* raw = object;

    CComPtr<IAlpha> copy(raw);
    EXPECT_EQ(2u, ReferenceCount(raw));
    CComPtr<IAlpha> moved(std::move(copy));
    // Moving empties the source, which is why the count stays at 2.
    EXPECT_FALSE(copy);
    EXPECT_EQ(2u, ReferenceCount(raw));

    IAlpha* detached = moved.Detach();
    EXPECT_EQ(2u, ReferenceCount(raw)) << "Detach hands the reference over";
    CComPtr<IAlpha> attached;
    attached.Attach(detached);
    EXPECT_EQ(2u, ReferenceCount(raw)) << "Attach takes it back without adding one";

    IAlpha* copied = nullptr;
    // CopyTo gives the caller a reference of its own, which the plain pointer has to release by
    // hand.
    EXPECT_EQ(S_OK, attached.CopyTo(&copied));
    EXPECT_EQ(3u, ReferenceCount(raw));
    copied->Release();

    attached = raw;
    EXPECT_EQ(2u, ReferenceCount(raw)) << "assigning the same pointer changes nothing";
    attached = nullptr;
    EXPECT_EQ(1u, ReferenceCount(raw));
    EXPECT_TRUE(attached == nullptr);
}

TEST(CComQIPtr, AsksTheObjectForItsInterface)
{
    CComPtr<AlphaBeta> object = MakeComObject<AlphaBeta>(5);
    CComPtr<IAlpha> alpha(object);

    // Construction from a different interface type goes through QueryInterface. An interface the
    // object lacks leaves the pointer empty, as gamma shows.
    CComQIPtr<IBeta> beta(alpha);
    ASSERT_TRUE(beta);
    EXPECT_EQ(static_cast<IBeta*>(object), beta.p);

    CComQIPtr<IGamma> gamma(alpha);
    EXPECT_FALSE(gamma);

    CComQIPtr<IUnknown> identityFromBeta(beta.p);
    CComQIPtr<IUnknown> identityFromAlpha(alpha.p);
    EXPECT_EQ(identityFromAlpha.p, identityFromBeta.p);
    // The two pointers have different addresses, so equality has to be decided by comparing the
    // IUnknown of each.
    EXPECT_TRUE(beta.IsEqualObject(alpha));

    beta = static_cast<IUnknown*>(nullptr);
    EXPECT_FALSE(beta);
    // The four references are object, alpha and the two identity pointers; beta was cleared and
    // gamma never held one.
    EXPECT_EQ(4u, ReferenceCount(static_cast<IAlpha*>(object)));
}

} // namespace
