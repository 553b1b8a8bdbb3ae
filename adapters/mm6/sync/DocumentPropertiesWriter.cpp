// The document's name, description and the two display settings written to
// the map: the central topic's text, the map's description and the central
// topic's attributes "AutocorrectDates" and "MatchColors".

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/lookup/TaskColors.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/object/AdapterSettings.h"
#include "adapters/mm6/sync/SyncSupport.h"

#include "common/text/LineBreaks.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>

using rux::common::FlattenLineBreaks;

namespace rux::mm6adapter {

namespace {

// 1 text, 2 fill, 3 line colours; a later switch that is on wins.
LONG MatchColorsMode(ITaskTree* tree)
{
    VARIANT_BOOL text = VARIANT_FALSE, brush = VARIANT_FALSE, line = VARIANT_FALSE;
    tree->get_TextColors(&text);
    tree->get_BrushColors(&brush);
    tree->get_LineColors(&line);
    LONG mode = 0;
    if (text != VARIANT_FALSE)
        mode = 1;
    if (brush != VARIANT_FALSE)
        mode = 2;
    if (line != VARIANT_FALSE)
        mode = 3;
    return mode;
}

} // namespace

HRESULT FilePropertiesUpdate(AdapterState& state)
{
    MapWriteScope mapWrite(state);
    // Without a map nothing is written: the next map taken gets these on its reading.
    if (!state.mmDocument || !state.documentData)
        return S_FALSE;
    CComPtr<IDocumentProperties> properties;
    CComPtr<ITaskTree> tree;
    CComPtr<IMindMapTopic> central;
    CComBSTR name, description;
    VARIANT_BOOL autocorrect = VARIANT_FALSE;
    if (HRESULT hr = state.documentData->get_Properties(&properties); FAILED(hr) || !properties)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = state.documentData->get_TaskTree(&tree); FAILED(hr) || !tree)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = state.mmDocument->get_CentralTopic(&central); FAILED(hr) || !central)
        return FAILED(hr) ? hr : E_FAIL;
    HRESULT hr = properties->get_Name(&name);
    if (SUCCEEDED(hr))
        hr = properties->get_Description(&description);
    if (SUCCEEDED(hr))
        hr = tree->get_AutocorrectTaskDates(&autocorrect);
    if (FAILED(hr))
        return hr;
    const LONG mode = MatchColorsMode(tree);
    if (HRESULT put = central->put_Text(name); FAILED(put))
        return put;
    if (HRESULT put = state.mmDocument->put_Description(FlattenLineBreaks(description)); FAILED(put))
        return put;
    if (HRESULT put = SetAttributeValue(state, central, L"AutocorrectDates", autocorrect ? L"1" : L"0"); FAILED(put))
        return put;
    state.autocorrectDates = autocorrect != VARIANT_FALSE;
    if (HRESULT put = SetAttributeValue(state, central, L"MatchColors", std::to_wstring(mode).c_str()); FAILED(put))
        return put;
    state.matchColorsMode = mode;
    CComPtr<ITasks> roots;
    if (mode > 0 && SUCCEEDED(tree->get_RootTasks(&roots)) && roots)
        UpdateGdTaskColors(state, roots);
    ReadMmSettings(state);
    state.PutModified(true);
    return S_OK;
}

} // namespace rux::mm6adapter
