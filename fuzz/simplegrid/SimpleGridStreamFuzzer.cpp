// Loads outside bytes as the simple grid's stored properties. Whatever loads
// must save again and load back to the same properties.

#include "controls/simplegrid/RuxSimpleGridControl.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace {

using rux::simplegrid::RuxSimpleGridControl;

// The properties compared across a save and reload; SIZE has no equality operator of its own, so
// its two members are compared one by one.
struct Stored {
    LONG columns = 0;
    VARIANT_BOOL border = 0;
    VARIANT_BOOL editable = 0;
    SIZE extent{};
    bool operator==(const Stored& other) const
    {
        return columns == other.columns && border == other.border && editable == other.editable &&
               extent.cx == other.extent.cx && extent.cy == other.extent.cy;
    }
};

Stored Read(RuxSimpleGridControl& grid)
{
    Stored stored;
    grid.get_ColCount(&stored.columns);
    grid.get_Border(&stored.border);
    grid.get_Editable(&stored.editable);
    stored.extent = grid.Extent();
    return stored;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must be set before the application is constructed, because Qt chooses its platform plugin
    // then.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A writable array, since mkdtemp replaces the X characters in place with the name it created.
    static char registry[] = "/tmp/simplegrid_fuzz_registry_XXXXXX";
    if (mkdtemp(registry) != nullptr)
        setenv("RUX_REGISTRY_DIR", registry, 1);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CComPtr<RuxSimpleGridControl> grid = MakeComObject<RuxSimpleGridControl>();
    CComPtr<IStream> stream = CreateMemoryStream(std::vector<std::uint8_t>(data, data + size));
    // Refusing the bytes is a valid outcome; only a grid that loaded has to survive the round
    // trip.
    if (FAILED(grid->Load(stream)))
        return 0;
    const Stored loaded = Read(*grid);
    CComPtr<IStream> saved = CreateMemoryStream();
    if (grid->Save(saved, TRUE) != S_OK)
        std::abort();
    // A fresh grid, so that no property can match merely because it was left over from the first
    // load.
    CComPtr<RuxSimpleGridControl> again = MakeComObject<RuxSimpleGridControl>();
    LARGE_INTEGER start{};
    // Saving leaves the stream positioned after the written bytes, so it is rewound before
    // reading.
    saved->Seek(start, STREAM_SEEK_SET, nullptr);
    if (again->Load(saved) != S_OK || !(Read(*again) == loaded))
        std::abort();
    return 0;
}
