/*
 * Overlays the options stored in a document's parameter map on those the caller passes in, so
 * defaults survive wherever nothing usable is stored.
 */
#include "addins/taskscope/formatting/ViewOptions.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cmath>

namespace rux::taskscope {

namespace {

// A missing name answers S_FALSE and writes nothing: only S_OK carries a value.
bool ReadParameter(IParametersMap* map, const wchar_t* name, double& value)
{
    double read = 0;
    // An infinity or a NaN counts as missing, and value stays untouched.
    if (map->GetParameter(CComBSTR(name), &read) != S_OK || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

} // namespace

void ReadViewOptions(IDocumentData* document, ViewOptions& options)
{
    CComPtr<IParametersMap> map;
    if (document != nullptr && SUCCEEDED(document->get_ParametersMap(&map)))
        ReadViewOptions(map, options);
}

void ReadViewOptions(IParametersMap* map, ViewOptions& options)
{
    if (map == nullptr)
        return;
    double value = 0;
    if (ReadParameter(map, L"ShowPercentDoneAsImage", value))
        options.showPercentDoneAsImage = value != 0;
    if (ReadParameter(map, L"ShowPriorityAsImage", value))
        options.showPriorityAsImage = value != 0;
    // The bound keeps the cast within LONG; a number beyond it leaves the format as it was, while
    // 1.9 is cut to 1, the short form.
    if (ReadParameter(map, L"CurrentDurationFormat", value) && std::fabs(value) < 2147483648.0)
        options.durationFormat = static_cast<LONG>(std::trunc(value));
}

} // namespace rux::taskscope
