// Bytes read as the Document.xml of a package through the SAX reader: the
// attachment elements in them are restored from a fixed archive that holds
// one attachment entry. Links and tasks the model refuses are left out and told.

#include "fuzz/adapter/FuzzDocument.h"

#include "adapters/xml/DocumentReader.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    static rux::zip::ZipReader package;
    if (!package.IsOpen()) {
        const std::filesystem::path file = setting.folder / "attachments.rux3";
        rux::zip::ZipWriter writer;
        const std::string content = "attached file";
        writer.Create(file);
        writer.AddEntry("rux_attachments/{1}", {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
        writer.Commit();
        package.Open(file);
    }
    rux::xmladapter::DocumentReader reader(setting.Document(), setting.attachments, &package);
    // What was left out is told after a read that succeeded.
    if (SUCCEEDED(reader.Parse({data, size})))
        static_cast<void>(reader.Notice());
    setting.Clear();
    return 0;
}
