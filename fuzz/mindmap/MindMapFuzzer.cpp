// Bytes opened as a mind map: either a whole package, or the map text inside
// a package of its own. Whatever the bytes, the open ends with a result; an
// opened map is walked through every reader of the model and saved again,
// and the saved map opens again.

#include "peers/mindmanager/map/MapDocument.h"
#include "platform/zip/ZipWriter.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rux::mindmap;

namespace {

const fs::path& Folder()
{
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("mindmap-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

void Walk(MapDocument& map)
{
    for (rux::xml::XmlNode topic : map.AllTopics(true)) {
        map.Guid(topic);
        map.Text(topic);
        map.Task(topic);
        map.Notes(topic);
        map.Link(topic);
        map.Color(topic, TopicColor::Fill);
        map.AttributeValue(topic, L"urn:x", L"a");
        map.ParentTopic(topic);
        map.NextSibling(topic);
        map.SubTopics(topic, false);
        map.Attachments(topic);
        map.TopicRelationships(topic);
        if (!map.IsCentral(topic))
            map.SetText(topic, L"x");
    }
    for (rux::xml::XmlNode relationship : map.Relationships()) {
        map.Ends(relationship);
        for (rux::xml::XmlNode label : map.LabelTopics(relationship))
            map.Text(label);
    }
    // A relationship's ends as the file names them leave the topic index sound when it goes.
    if (const std::vector<rux::xml::XmlNode> all = map.Relationships(); !all.empty()) {
        map.DeleteRelationship(all.front());
        for (rux::xml::XmlNode topic : map.AllTopics(true))
            map.TopicRelationships(topic);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const fs::path input = Folder() / "input.mmap";
    if (data[0] == 0) {
        std::ofstream(input, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    } else {
        rux::zip::ZipWriter writer;
        if (!writer.Create(input) || !writer.AddEntry("Document.xml", {data + 1, size - 1}) || !writer.Commit())
            std::abort();
    }
    MapDocument map;
    std::wstring error;
    if (!map.Open(input, &error)) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    Walk(map);
    const fs::path saved = Folder() / "saved.mmap";
    if (!map.SaveAs(saved, &error))
        return 0; // an entry over the bounds cannot be copied; that is said too
    MapDocument again;
    if (!again.Open(saved, &error))
        std::abort(); // what we wrote we read
    return 0;
}
