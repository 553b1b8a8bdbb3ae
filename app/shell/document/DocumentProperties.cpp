// The document's name and description, kept in the central object; a new
// name becomes the chart's title.

#include "app/shell/RuxGanttDisplayApplication.h"

namespace rux::shell {

DocumentProperties::DocumentProperties(RuxGanttDisplayApplication& owner)
    : ComEmbeddedObject(static_cast<IApplication*>(&owner)), owner_(owner)
{
}

HRESULT DocumentProperties::get_Name(BSTR* name)
{
    if (name == nullptr)
        return E_POINTER;
    return name_.CopyTo(name);
}

HRESULT DocumentProperties::put_Name(BSTR name)
{
    name_ = name;
    if (IGanttChartControl* chart = owner_.ChartControl())
        chart->put_Title(name_);
    return S_OK;
}

HRESULT DocumentProperties::get_Description(BSTR* description)
{
    if (description == nullptr)
        return E_POINTER;
    return description_.CopyTo(description);
}

HRESULT DocumentProperties::put_Description(BSTR description)
{
    description_ = description;
    return S_OK;
}

} // namespace rux::shell
