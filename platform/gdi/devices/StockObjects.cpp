/*
 * Builds the stock objects and the placeholder bitmap together at first use and serves them by
 * index, either as shared objects or as handles. One table holds both forms, filled in step so
 * that an index means the same object in each. The handles sit among the ordinary ones, which is
 * why deletion has to ask here first.
 */
#include "platform/gdi/devices/StockObjects.h"

#include "platform/base/TypedHandles.h"
#include "platform/gdi/devices/DeviceContext.h"
#include "platform/gdi/objects/Gdi.h"

#include <array>
#include <cwchar>

namespace rux::gdi {

namespace {

LOGFONTW StockFontDescription(int height, LONG weight, const wchar_t* face)
{
    LOGFONTW font;
    font.lfHeight = height;
    font.lfWeight = weight;
    std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

class StockTable {
public:
    static StockTable& Instance()
    {
        // The function-local static is built once, even if several threads ask at the same time,
        // and its shared pointers keep the objects until the process ends.
        static StockTable table;
        return table;
    }

    std::array<std::shared_ptr<win::HandleObject>, DEFAULT_GUI_FONT + 1> objects;
    // Indices that the constructor does not fill stay null here and in objects, and lookups of
    // them return null.
    std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> handles{};
    Selection<HBITMAP, GdiBitmap> placeholder;

private:
    StockTable()
    {
        Add(WHITE_BRUSH, std::make_shared<GdiBrush>(RGB(255, 255, 255)));
        Add(LTGRAY_BRUSH, std::make_shared<GdiBrush>(RGB(192, 192, 192)));
        Add(GRAY_BRUSH, std::make_shared<GdiBrush>(RGB(128, 128, 128)));
        Add(DKGRAY_BRUSH, std::make_shared<GdiBrush>(RGB(64, 64, 64)));
        Add(BLACK_BRUSH, std::make_shared<GdiBrush>(RGB(0, 0, 0)));
        Add(NULL_BRUSH, std::make_shared<GdiBrush>(std::nullopt));
        Add(WHITE_PEN, std::make_shared<GdiPen>(PS_SOLID, 1, RGB(255, 255, 255)));
        Add(BLACK_PEN, std::make_shared<GdiPen>(PS_SOLID, 1, RGB(0, 0, 0)));
        Add(NULL_PEN, std::make_shared<GdiPen>(PS_NULL, 1, RGB(0, 0, 0)));
        Add(SYSTEM_FONT, std::make_shared<GdiFont>(StockFontDescription(16, FW_BOLD, L"System")));
        Add(DEFAULT_GUI_FONT, std::make_shared<GdiFont>(StockFontDescription(-11, FW_NORMAL, L"MS Shell Dlg")));
        QImage pixel(1, 1, kBitmapFormat);
        pixel.fill(Qt::black);
        auto bitmap = std::make_shared<GdiBitmap>(std::move(pixel), GdiBitmap::Use::Placeholder);
        // The placeholder is kept outside the arrays, so GetStockObject cannot return it, though
        // IsStockObject still protects it.
        placeholder = {win::AddHandle<HBITMAP>(bitmap), bitmap};
    }

    void Add(int index, std::shared_ptr<win::HandleObject> object)
    {
        // The handle must be made before the move below, which leaves object empty.
        handles[static_cast<std::size_t>(index)] = HandleFromNumber<HGDIOBJ>(win::HandleTable::Instance().Add(object));
        objects[static_cast<std::size_t>(index)] = std::move(object);
    }
};

template <class Object>
std::shared_ptr<Object> StockAs(int index)
{
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    // The dynamic cast gives null for an index of another kind, so StockPen(WHITE_BRUSH) is null,
    // as is an unfilled index.
    return std::dynamic_pointer_cast<Object>(StockTable::Instance().objects[static_cast<std::size_t>(index)]);
}

} // namespace

std::shared_ptr<GdiPen> StockPen(int index)
{
    return StockAs<GdiPen>(index);
}

std::shared_ptr<GdiBrush> StockBrush(int index)
{
    return StockAs<GdiBrush>(index);
}

std::shared_ptr<GdiFont> StockFont(int index)
{
    return StockAs<GdiFont>(index);
}

Selection<HBITMAP, GdiBitmap> PlaceholderBitmap()
{
    return StockTable::Instance().placeholder;
}

bool IsStockObject(HGDIOBJ object)
{
    // Unfilled indices hold null handles, so without this test a null object would match one and
    // count as stock.
    if (object == nullptr)
        return false;
    const StockTable& table = StockTable::Instance();
    for (HGDIOBJ handle : table.handles) {
        if (handle == object)
            return true;
    }
    return object == table.placeholder.handle;
}

} // namespace rux::gdi

HGDIOBJ GetStockObject(int index)
{
    using rux::gdi::StockTable;
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    return StockTable::Instance().handles[static_cast<std::size_t>(index)];
}
