#pragma once
// One _IGridEvents connection per sheet: the sheets an add-in listens to, each
// with the sink advised on it and its cookie, kept until it is unadvised.

#include "addins/skeleton/EventSink.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <memory>
#include <vector>

namespace rux::sheets {

class SheetConnections {
public:
    // S_FALSE when the sheet is connected already; otherwise the handler's sink
    // is advised on it and, on success, kept under the sheet.
    HRESULT Advise(IGrid* sheet, _IGridEventsHandler& handler);
    // E_FAIL when the sheet is not connected; otherwise unadvised with its
    // cookie and forgotten, the sheet's refusal returned.
    HRESULT Unadvise(IGrid* sheet);
    // Unadvises every connection; the first failure is returned.
    HRESULT UnadviseAll();

    bool IsConnected(IGrid* sheet) const;
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        CComPtr<IGrid> sheet;
        std::unique_ptr<rux::addin::EventSink<_IGridEvents>> sink;
    };
    std::vector<Entry>::iterator Find(IGrid* sheet);

    std::vector<Entry> entries_;
};

} // namespace rux::sheets
