// The document's sheets, column layouts, custom names and view settings, kept
// as attributes of the map's central topic, and the document properties read
// from the map.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/map/GridsInfo.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/SheetAttributes.h"

#include "common/settings/LogScope.h"
#include "common/text/TextValues.h"

#include <string>

using rux::common::LogScope;
using rux::common::ParseBool;
using rux::common::ParseDouble;
using rux::common::ParseInteger;

namespace rux::mm6adapter {

namespace {

// The version of a map written before "gridsinfo" existed, and of the first version.
constexpr double kGridsInfoVersion = 2.0;

// A null BSTR stands for the empty text, but a std::wstring must not be built from a null pointer.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

// An attribute of the central topic as text; a failed read gives the empty text.
std::wstring ReadText(AdapterState& state, IMindMapTopic* central, const wchar_t* name)
{
    std::wstring value;
    GetAttributeValue(state, central, name, value);
    return value;
}

HRESULT WriteText(AdapterState& state, IMindMapTopic* central, const std::wstring& name, const std::wstring& value)
{
    return SetAttributeValue(state, central, name.c_str(), value.c_str());
}

// The leading number of a stored version, 0 for none.
double VersionOf(const std::wstring& text)
{
    // A text without a number leaves 0, so such a map takes the path of the oldest version in
    // RestoreAttributes.
    double version = 0;
    ParseDouble(text.c_str(), version);
    return version;
}

// Stores the names as a count and numbered pairs: two names give CountOfCustomNames 2, ParamName0
// and ParamValue0, ParamName1 and ParamValue1. Pairs left from an earlier, longer save are not
// removed; the count hides them from RestoreCustomNames.
HRESULT SaveCustomNames(AdapterState& state, IMindMapTopic* central)
{
    CComPtr<ICustomNamesMap> names;
    HRESULT hr = state.documentData->GetCustomNamesMap(&names);
    if (FAILED(hr))
        return hr;
    LONG count = 0;
    if (FAILED(hr = names->get_CustomNamesCount(&count)))
        return hr;
    WriteText(state, central, L"CountOfCustomNames", std::to_wstring(count));
    for (LONG index = 0; index < count; ++index) {
        CComBSTR name, value;
        if (FAILED(hr = names->GetParameterByIndex(index, &name, &value)))
            return hr;
        WriteText(state, central, L"ParamName" + std::to_wstring(index), Text(name));
        WriteText(state, central, L"ParamValue" + std::to_wstring(index), Text(value));
    }
    return S_OK;
}

// The custom names back from the map. The stored count is not trusted: the
// names end at the first index without a name.
HRESULT RestoreCustomNames(AdapterState& state, IMindMapTopic* central)
{
    CComPtr<ICustomNamesMap> names;
    HRESULT hr = state.documentData->GetCustomNamesMap(&names);
    if (FAILED(hr))
        return hr;
    // Clearing comes first, so names that the map does not hold disappear from the document.
    names->ClearCustomNamesMap();
    LONG count = 0;
    ParseInteger(ReadText(state, central, L"CountOfCustomNames").c_str(), count);
    // With a stored count of 5 but names only at 0 and 1, the loop ends at index 2 and two names
    // are restored.
    for (LONG index = 0; index < count; ++index) {
        const std::wstring name = ReadText(state, central, (L"ParamName" + std::to_wstring(index)).c_str());
        if (name.empty())
            break;
        const std::wstring value = ReadText(state, central, (L"ParamValue" + std::to_wstring(index)).c_str());
        names->SetParameter(CComBSTR(name), CComBSTR(value));
    }
    return S_OK;
}

// The fixed sheet tags of the first version's documents.
HRESULT SetFirstVersionTags(AdapterState& state)
{
    CComPtr<ITaskTree> tree;
    HRESULT hr = state.documentData->get_TaskTree(&tree);
    CComPtr<IAttributes> attributes;
    if (SUCCEEDED(hr))
        hr = tree->get_Attributes(&attributes);
    if (FAILED(hr))
        return hr;
    attributes->SetAttribute(CComBSTR(L"Userlists"), CComBSTR(L"5,6,7,8,9,10,11,12,13,14"));
    attributes->SetAttribute(CComBSTR(L"Tallyup"), CComBSTR(L"4"));
    attributes->SetAttribute(CComBSTR(L"FieldNames"), CComBSTR(L"3"));
    return S_OK;
}

// Success means that both the map and the document exist, so callers use them without a check of
// their own.
HRESULT CentralTopic(AdapterState& state, CComPtr<IMindMapTopic>& central)
{
    if (!state.mmDocument || !state.documentData)
        return E_FAIL;
    return state.mmDocument->get_CentralTopic(&central);
}

HRESULT SaveGridsInfo(AdapterState& state, IMindMapTopic* central)
{
    if (!state.mmDocument)
        return S_OK;
    std::vector<GridsInfoSheet> sheets;
    // The attributes are collected before anything is written; if that fails, the stored gridsinfo
    // stays as it was.
    if (const HRESULT hr = ReadSheetAttributes(state.documentData, sheets); FAILED(hr))
        return hr;
    return SetAttributeValue(state, central, L"gridsinfo", WriteGridsInfo(sheets).c_str());
}

} // namespace

// Writes the document's layout to the central topic in the form that RestoreAttributes reads back.
// Without a map there is nothing to do and the call succeeds; a map without a document is an
// error.
HRESULT SaveAttributes(AdapterState& state)
{
    LogScope scope(L"RuxMm5Adapter::SaveAttributes");
    if (!state.mmDocument)
        return S_OK;
    if (!state.documentData)
        return E_FAIL;
    IDocumentData* document = state.documentData;
    document->SaveDocumentState();
    CComBSTR resourceColumns, gridBuffer;
    CComPtr<IGrids> grids;
    CComPtr<IMindMapTopic> central;
    HRESULT hr = document->get_PointerToCellVector(1, &resourceColumns);
    if (SUCCEEDED(hr))
        hr = document->get_Grids(&grids);
    if (SUCCEEDED(hr))
        hr = grids->get_GridBuffer(&gridBuffer);
    if (SUCCEEDED(hr))
        hr = state.mmDocument->get_CentralTopic(&central);
    // The writes to the central topic start only after this check, so a failure among the calls
    // above leaves its attributes unchanged.
    if (FAILED(hr))
        return hr;
    WriteText(state, central, L"GridBuffer", Text(gridBuffer));
    WriteText(state, central, L"TaskColsVariables", L"");
    WriteText(state, central, L"ResourcesColsVariables", Text(resourceColumns));

    CComBSTR version;
    if (FAILED(hr = document->get_DocumentVersion(&version)))
        return hr;
    // The fallback 2.20 lies above kGridsInfoVersion, so RestoreAttributes will take the sheet
    // attributes from gridsinfo.
    WriteText(state, central, L"GanttVersion", version.Length() ? Text(version) : L"2.20");
    if (FAILED(hr = SaveCustomNames(state, central)))
        return hr;
    SaveGridsInfo(state, central);
    // The older list of sheet attributes is emptied, since gridsinfo now carries them.
    WriteText(state, central, L"NamesOfAttributes", L"");
    return S_OK;
}

// Applies the stored layout to the document, with the steps chosen by the stored version. Provided
// the grid buffer and column texts are not empty, version 1.0 gets the fixed tags and
// NamesOfAttributes but no resource columns, 2.0 gets the resource columns and NamesOfAttributes,
// and 2.20 the resource columns and gridsinfo.
HRESULT RestoreAttributes(AdapterState& state)
{
    LogScope scope(L"RuxMm5Adapter::RestoreAttributes");
    CComPtr<IMindMapTopic> central;
    HRESULT hr = CentralTopic(state, central);
    if (FAILED(hr))
        return hr;
    const std::wstring gridBuffer = ReadText(state, central, L"GridBuffer");
    ReadText(state, central, L"TaskColsVariables"); // read, not applied
    const std::wstring resourceColumns = ReadText(state, central, L"ResourcesColsVariables");
    const double version = VersionOf(ReadText(state, central, L"GanttVersion"));

    // An empty buffer leaves the document's grids alone, and the first version's tags are then not
    // set either.
    if (!gridBuffer.empty()) {
        CComPtr<IGrids> grids;
        hr = state.documentData->get_Grids(&grids);
        if (SUCCEEDED(hr))
            hr = grids->put_GridBuffer(CComBSTR(gridBuffer));
        if (SUCCEEDED(hr) && version < kGridsInfoVersion)
            hr = SetFirstVersionTags(state);
        if (FAILED(hr))
            return hr;
    }
    if (!resourceColumns.empty() && version >= kGridsInfoVersion)
        state.documentData->put_PointerToCellVector(1, CComBSTR(resourceColumns));
    if (FAILED(hr = RestoreCustomNames(state, central)))
        return hr;
    if (version <= kGridsInfoVersion)
        RestoreNamesOfAttributes(state.documentData, ReadText(state, central, L"NamesOfAttributes"),
                                 [&](const std::wstring& name) { return ReadText(state, central, name.c_str()); });
    else
        RestoreGridsInfo(state, ReadText(state, central, L"gridsinfo"));
    // Comes last, once the grid buffer, columns, names and sheet attributes have been handed to
    // the document.
    state.documentData->InitGridPages();
    return S_OK;
}

HRESULT RestoreGridsInfo(AdapterState& state, std::wstring_view text)
{
    const std::optional<std::vector<SheetAttributeList>> sheets = ReadGridsInfo(text);
    // A text that does not parse is no error: the sheets keep the attributes they have.
    if (!sheets || !state.documentData)
        return S_OK;
    return ApplySheetAttributes(state.documentData, *sheets);
}

HRESULT DocumentViewUpdate(AdapterState& state)
{
    LogScope scope(L"RuxMm5Adapter::DocumentViewUpdate");
    CComPtr<IMindMapTopic> central;
    HRESULT hr = CentralTopic(state, central);
    CComBSTR settings;
    if (SUCCEEDED(hr))
        hr = state.documentData->get_CurrentViewSettings(&settings);
    if (FAILED(hr))
        return hr;
    // A null settings text is stored as the empty text by SetAttributeValue.
    return SetAttributeValue(state, central, L"ViewSettings", settings);
}

// settings is replaced only after a successful read, so the caller's value survives a failure.
HRESULT ReadViewSettings(AdapterState& state, IMindMapTopic* central, CComBSTR& settings)
{
    std::wstring value;
    const HRESULT hr = GetAttributeValue(state, central, L"ViewSettings", value);
    if (SUCCEEDED(hr))
        settings = CComBSTR(value);
    return hr;
}

// Carries properties from the map to the document and the state: the central topic's text becomes
// the name, the map's description the description, and two attributes give the date correction and
// the colour mode.
HRESULT UpdateDocumentProperties(AdapterState& state)
{
    LogScope scope(L"RuxMm5Adapter::UpdateDocumentProperties");
    // Held until the function returns, so the document is changed while mapWriteDepth is above 0,
    // and early returns lower it again.
    MapWriteScope writing(state);
    CComPtr<IMindMapTopic> central;
    CComBSTR description, name;
    CComPtr<IDocumentProperties> properties;
    CComPtr<ITaskTree> tree;
    HRESULT hr = CentralTopic(state, central);
    if (SUCCEEDED(hr))
        hr = state.mmDocument->get_Description(&description);
    if (SUCCEEDED(hr))
        hr = state.documentData->get_Properties(&properties);
    if (SUCCEEDED(hr))
        hr = state.documentData->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = central->get_Text(&name);
    if (FAILED(hr))
        return hr;

    // Correction is on unless the map says otherwise: a missing attribute reads as empty and
    // leaves this default.
    VARIANT_BOOL autocorrect = VARIANT_TRUE;
    if (const std::wstring text = ReadText(state, central, L"AutocorrectDates"); !text.empty())
        ParseBool(text.c_str(), autocorrect);
    const std::wstring colors = ReadText(state, central, L"MatchColors");
    // Only the exact texts 1, 2 and 3 count; 02 or 4 gives mode 0.
    const long mode = colors == L"3" ? 3 : colors == L"2" ? 2 : colors == L"1" ? 1 : 0;

    properties->put_Name(name);
    properties->put_Description(description);
    tree->put_AutocorrectTaskDates(autocorrect);
    state.autocorrectDates = autocorrect != VARIANT_FALSE;
    switch (mode) {
    case 0: tree->put_TextColors(VARIANT_FALSE); break;
    case 1: tree->put_TextColors(VARIANT_TRUE); break;
    case 2: tree->put_BrushColors(VARIANT_TRUE); break;
    default: tree->put_LineColors(VARIANT_TRUE); break;
    }
    // UpdateGdTaskColors reads this mode and does nothing for 0.
    state.matchColorsMode = mode;
    return S_OK;
}

} // namespace rux::mm6adapter
