#pragma once
// An add-in's page of the parameters sheet: a caption, the add-in's window
// shown in the page, its place in the collection, and the page hosting it
// while a sheet is open. The add-in hears the sheet's OK, Cancel and Apply
// through _IParameterPaneEvents.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>

namespace rux::dialogs {
class PropertyPage;
}

namespace rux::shell {

class ParameterPane final : public ComObject<DispatchImpl<IParameterPane>, ConnectionPointContainerImpl> {
public:
    ParameterPane(LONG window, BSTR caption);

    LONG Window() const { return window_; }
    std::wstring Caption() const;
    LONG Index() const { return index_; }
    void SetIndex(LONG index) { index_ = index; }
    dialogs::PropertyPage* HostPage() const { return hostPage_; }
    void SetHostPage(dialogs::PropertyPage* page) { hostPage_ = page; }

    HRESULT FireClickedOK();
    HRESULT FireClickedCancel();
    HRESULT FireClickedApply(LONG index);

    HRESULT get_Caption(BSTR* caption) override;
    HRESULT put_Caption(BSTR caption) override;
    HRESULT get_hWnd(LONG* window) override;
    HRESULT put_hWnd(LONG window) override;
    HRESULT get_Index(LONG* index) override;
    HRESULT StateModified() override;

private:
    CComBSTR caption_;
    LONG window_;
    LONG index_ = -1;
    dialogs::PropertyPage* hostPage_ = nullptr;
    ConnectionPoint& events_;
};

} // namespace rux::shell
