// Dispatch members that bring things in from outside the workbook or send them
// out: pictures from a module's own art, and blocks through the system
// clipboard as text, cells separated by tabs and rows by line ends, the form
// the sheet window's own copy and paste keys use.

#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"

#include "platform/base/ModuleInstance.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/gdi/pictures/OlePicture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cwctype>

namespace rux::spread {

namespace members {

namespace {

constexpr LONG kPictureTypeBmp = 1;
constexpr LONG kBitmapResourceType = 2;
constexpr LONG kErrorResourceNameNotFound = 1814;
constexpr HRESULT kClipboardCannotOpen = MakeHResult(0x800401D0);

// A resource number given as "#" and decimal digits, or as a number; 0 when it is neither.
LONG ResourceNumber(const SpreadCall& call, UINT position)
{
    const VARIANT* raw = call.Raw(position);
    if (raw == nullptr)
        return 0;
    if ((raw->vt & ~VT_BYREF) != VT_BSTR) {
        LONG number = 0;
        return SUCCEEDED(call.Long(position, &number)) && number > 0 && number <= 0xFFFF ? number : 0;
    }
    std::wstring text;
    if (FAILED(call.Text(position, &text)) || text.size() < 2 || text.size() > 6 || text[0] != L'#')
        return 0;
    LONG number = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!std::iswdigit(text[i]))
            return 0;
        number = number * 10 + (text[i] - L'0');
    }
    return number <= 0xFFFF ? number : 0;
}

// Checks a call without arguments and finds the system clipboard, which a
// process without a GUI application cannot reach.
HRESULT ClipboardFor(SpreadCall& call, QClipboard** clipboard)
{
    HRESULT hr = NoArguments(call);
    if (FAILED(hr))
        return hr;
    *clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                         : nullptr;
    return *clipboard != nullptr ? S_OK : SpreadError(kClipboardCannotOpen, L"The clipboard cannot be reached");
}

} // namespace

// LoadResPicture(module instance, resource name, resource type, picture type):
// a picture object of one of the module's bitmaps, named "#" and its number.
HRESULT LoadResourcePicture(SpreadControl&, SpreadCall& call, const SpreadMember&)
{
    LONG instance = 0;
    LONG pictureType = 0;
    HRESULT hr = call.Check(4, 4);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &instance);
    if (SUCCEEDED(hr))
        hr = call.Long(3, &pictureType);
    if (FAILED(hr))
        return hr;
    const LONG id = ResourceNumber(call, 1);
    if (id == 0)
        return SpreadError(E_INVALIDARG, L"Resource pictures are named \"#\" and their number");
    if (ResourceNumber(call, 2) != kBitmapResourceType || pictureType != kPictureTypeBmp)
        return SpreadError(E_INVALIDARG, L"Only bitmap resources load as pictures");
    const HINSTANCE module = HandleFromLong<HINSTANCE>(instance);
    if (ModuleNameOf(module).empty())
        return SpreadError(E_INVALIDARG, L"The module handle names no module");
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)));
    if (bitmap == nullptr)
        return SpreadError(HRESULT_FROM_WIN32(kErrorResourceNameNotFound),
                           L"The module has no bitmap #" + std::to_wstring(id));
    PICTDESC desc;
    desc.bmp.hbitmap = bitmap;
    CComPtr<IPictureDisp> picture;
    hr = OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(&picture.p));
    if (FAILED(hr)) {
        DeleteObject(bitmap);
        return hr;
    }
    call.ReturnVariant(CComVariant(static_cast<IDispatch*>(picture.p)));
    return S_OK;
}

// ClipboardCopy: the working sheet's selected block onto the system clipboard.
HRESULT CopyBlock(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    QClipboard* clipboard = nullptr;
    HRESULT hr = ClipboardFor(call, &clipboard);
    if (FAILED(hr))
        return hr;
    clipboard->setText(QString::fromStdWString(control.Interaction().CopySelection(control.State().workingSheet)));
    return S_OK;
}

// ClipboardPaste: the clipboard's text into the working sheet from its active cell.
HRESULT PasteBlock(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    QClipboard* clipboard = nullptr;
    HRESULT hr = ClipboardFor(call, &clipboard);
    if (FAILED(hr))
        return hr;
    std::wstring error;
    if (!control.Interaction().Paste(control.State().workingSheet, clipboard->text().toStdWString(), &error))
        return SpreadError(E_INVALIDARG, error);
    return S_OK;
}

} // namespace members

} // namespace rux::spread
