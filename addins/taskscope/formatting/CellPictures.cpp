/*
 * Loads the module's own bitmaps through the sheet into lists where an entry's position is its
 * meaning, and turns a picture object back into that position. The lookups compare object
 * identity, so they know only the pointers held in these lists, and no longer find a picture once
 * its entry is released.
 */
#include "addins/taskscope/formatting/CellPictures.h"

#include "platform/base/ModuleInstance.h"
#include "platform/base/WinHandles.h"
#include "platform/oleaut/text/ComBstr.h"

#include <initializer_list>
#include <string>

namespace rux::taskscope {

namespace {

constexpr int kBlank = 244;

HRESULT LoadList(IGrid* sheet, std::initializer_list<int> ids, std::vector<CComPtr<IDispatch>>& list)
{
    const LONG instance = HandleToLong(ModuleInstance(kTaskscopeArt));
    for (int id : ids) {
        CComPtr<IDispatch> picture;
        // The leading # marks a numeric resource id: 205 is asked for as "#205".
        const std::wstring name = L"#" + std::to_wstring(id);
        const HRESULT hr =
            sheet->LoadResPicture(instance, CComBSTR(name.c_str()), CComBSTR(L"#2"), PictureTypeBMP, &picture);
        if (FAILED(hr))
            return hr;
        list.push_back(picture);
    }
    return S_OK;
}

LONG IndexOf(const std::vector<CComPtr<IDispatch>>& list, IDispatch* picture, size_t first, size_t last)
{
    // Both ends are included; the size check covers a list cut short by a failed load. Released
    // entries are null, so a null picture must not match them.
    for (size_t i = first; i <= last && i < list.size(); ++i)
        if (picture != nullptr && list[i].p == picture)
            return static_cast<LONG>(i);
    return -1;
}

} // namespace

HRESULT LoadCellPictures(IGrid* sheet, CellPictures& pictures)
{
    if (sheet == nullptr)
        return E_POINTER;
    HRESULT hr = LoadList(sheet, {205, 206, 207, 208, 209, 210, 211, 212, 213}, pictures.percent);
    if (SUCCEEDED(hr))
        hr = LoadList(sheet, {kBlank, 201, 204, 202, 214, 215, 216, 218, 219, 220}, pictures.priority);
    if (SUCCEEDED(hr))
        hr = LoadList(sheet, {kBlank, 245}, pictures.note);
    if (SUCCEEDED(hr))
        hr = LoadList(sheet, {kBlank, 246}, pictures.attachment);
    return hr;
}

void ReleasePercentAndPriorityPictures(CellPictures& pictures)
{
    for (auto& picture : pictures.percent)
        picture.Release();
    for (auto& picture : pictures.priority)
        picture.Release();
}

LONG PercentPictureToChoice(const CellPictures& pictures, IDispatch* picture)
{
    return IndexOf(pictures.percent, picture, 0, 8);
}

LONG PriorityPictureToValue(const CellPictures& pictures, IDispatch* picture)
{
    // The search starts past the blank at entry 0, which thus gives 0 like any unknown picture.
    // Picture 202 sits at entry 3 and gives 3.
    const LONG index = IndexOf(pictures.priority, picture, 1, 9);
    return index < 0 ? 0 : index;
}

} // namespace rux::taskscope
