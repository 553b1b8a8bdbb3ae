#pragma once
// The add-ins' parameter panes in the order of their pages in the parameters
// sheet; zero-based, numbered again after every Delete.

#include "app/shell/addins/ParameterPane.h"

#include <vector>

namespace rux::shell {

class ParameterPanes final : public ComObject<DispatchImpl<IParameterPanes>> {
public:
    const std::vector<CComPtr<ParameterPane>>& Panes() const { return panes_; }

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, IParameterPane** pane) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT Add(LONG window, BSTR caption, IParameterPane** pane) override;
    HRESULT Delete(LONG index) override;

private:
    std::vector<CComPtr<ParameterPane>> panes_;
};

} // namespace rux::shell
