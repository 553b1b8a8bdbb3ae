/*
 * Asks the adapters in turn for their document types and stops at the first extension that
 * matches.
 */
#include "app/shell/opening/DocTypeLookup.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::shell {

IGanttAdapter* FindAdapterOf(const std::vector<CComPtr<IGanttAdapter>>& adapters, std::wstring_view extension,
                             LONG& typeIndex)
{
    for (IGanttAdapter* adapter : adapters) {
        CComPtr<IAdapterDocTypes> types;
        LONG count = 0;
        // An adapter that cannot give its types or their count is passed over, and the search goes
        // on.
        if (!adapter || FAILED(adapter->GetDocTypes(&types)) || !types || FAILED(types->get_Count(&count)))
            continue;
        for (LONG index = 0; index < count; ++index) {
            CComBSTR text;
            if (SUCCEEDED(types->get_Extensions(index, &text)) && text && extension == text.m_str) {
                // Written only on a match; otherwise the caller's value stays.
                typeIndex = index;
                return adapter;
            }
        }
    }
    return nullptr;
}

} // namespace rux::shell
