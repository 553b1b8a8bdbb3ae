#include "peers/mindmanager/app/RunningApplication.h"

#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::mindmap {

namespace {

// Hands out the one application instead of making new ones.
class RunningApplicationFactory final : public UnlockedComObject<IClassFactory> {
public:
    explicit RunningApplicationFactory(MindMapApplication* application) : application_(application) {}
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return application_->QueryInterface(riid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    CComPtr<MindMapApplication> application_;
};

} // namespace

RunningApplication::RunningApplication(MindMapApplication* application)
{
    CComPtr<IClassFactory> factory;
    factory.Attach(new RunningApplicationFactory(application));
    if (FAILED(CoRegisterClassObject(CLSID_MindMapApplication, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                     &cookie_)))
        cookie_ = 0;
}

RunningApplication::~RunningApplication()
{
    if (cookie_ != 0)
        CoRevokeClassObject(cookie_);
}

} // namespace rux::mindmap
