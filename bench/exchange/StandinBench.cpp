// The mind-map stand-in on an exported map: opening it, saving it, and
// finding topics by Guid through the object model. Also a generator of maps
// in the export's shape, for runs without the exporter.

#include "bench/support/BenchTiming.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/zip/ZipWriter.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace rux::mindmap;

namespace {

// Makes an OId of fixed length from a number: twenty digits padded with zeros, then AA==. Digits
// are base64 characters, so the 24 characters decode to 16 bytes, the size of a Guid, and
// different numbers give different bytes. Id(7) is 00000000000000000007AA==. With the closing null
// it takes 25 of the buffer's 32 characters.
std::string Id(long n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%020ldAA==", n);
    return text;
}

// Writes one complete leaf topic. All its content follows from the id, so the same n gives the
// same topics on every run, and the relationships can refer to it later through the same Id(id).
void AppendTopic(std::string& xml, long id)
{
    xml += "<ap:Topic OId=\"" + Id(id) + "\" >";
    xml += "<ap:Text PlainText=\"Task " + std::to_string(id) + "\"><ap:Font /></ap:Text>";
    xml += "<ap:Task  TaskPercentage=\"0\" DurationUnit=\"urn:mindjet:Hour\" DurationHours=\"24\" "
           "StartDate=\"2026-01-05T14:03:31\" DeadlineDate=\"2026-01-06T14:03:31\"  Resources=\"Crew " +
           std::to_string(id % 50) + "\" />";
    if (id % 100 == 1)
        xml += "<ap:InkGroup> <ap:InkData><cor:Base64 xsi:nil=\"false\">AAUcA4CABA==</cor:Base64></ap:InkData>"
               "</ap:InkGroup>";
    // The Uri has to name an entry of the archive. WriteStandinBenchMap adds bin/a0.bin to
    // bin/a9.bin, so raising this bound means raising that loop's too. Topic 2, for instance,
    // points to bin/a2.bin.
    if (id < 10)
        xml += "<ap:AttachmentGroup><ap:AttachmentData Index=\"0\" Dirty=\"0000000000000001\" FileName=\"a" +
               std::to_string(id) +
               ".txt\" FileSize=\"5.\" FileCreated=\"2026-01-01T00:00:00\" "
               "FileModified=\"2026-01-01T00:00:00\"><cor:Uri xsi:nil=\"false\">mmarch://bin/a" +
               std::to_string(id) + ".bin</cor:Uri></ap:AttachmentData></ap:AttachmentGroup>";
    xml += "</ap:Topic>";
}

} // namespace

// A map of n tasks in the export's shape: a tree of three levels (a root task
// per hundred, ten groups of ten below it), a chain of finish-to-start
// relationships, a resource each, ink on every hundredth, ten attachments.
fs::path WriteStandinBenchMap(const fs::path& folder, long n)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>  <ap:Map "
                      "xmlns:ap=\"http://schemas.mindjet.com/MindManager/Application/2003\" "
                      "xmlns:cor=\"http://schemas.mindjet.com/MindManager/Core/2003\" "
                      "xmlns:pri=\"http://schemas.mindjet.com/MindManager/Primitive/2003\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><ap:OneTopic><ap:Topic><ap:SubTopics>";
    // Each number from 0 to n - 1 becomes exactly one topic: multiples of 100 are roots, numbers
    // ending in 1 are groups and the rest are leaves. With n = 250, root 200 gets the groups 201
    // to 241, and the last of them ends at leaf 249.
    for (long root = 0; root < n; root += 100) {
        xml += "<ap:Topic OId=\"" + Id(root) + "\" ><ap:SubTopics>";
        for (long group = root + 1; group < root + 100 && group < n; group += 10) {
            xml += "<ap:Topic OId=\"" + Id(group) + "\" ><ap:SubTopics>";
            // Group 91 would otherwise run on to 100, the number of the next root, so it stops at
            // 99 and has eight leaves where a full group before it has nine.
            for (long leaf = group + 1; leaf < group + 10 && leaf < root + 100 && leaf < n; ++leaf)
                AppendTopic(xml, leaf);
            xml += "</ap:SubTopics><ap:Text PlainText=\"Group\"><ap:Font /></ap:Text></ap:Topic>";
        }
        xml += "</ap:SubTopics><ap:Text PlainText=\"Phase\"><ap:Font /></ap:Text></ap:Topic>";
    }
    xml += "</ap:SubTopics><ap:Text PlainText=\"Plan\"><ap:Font /></ap:Text></ap:Topic></ap:OneTopic>"
           "<ap:Relationships>";
    for (long id = 1; id + 1 < n; ++id) {
        if (id % 10 == 0 || (id + 1) % 10 == 0)
            continue; // chains run between leaves
        // The R replaces the leading digit, which is zero for every id a long can hold here, so
        // the OId keeps its 24 characters and cannot equal a topic's.
        xml += "<ap:Relationship OId=\"R" + Id(id).substr(1) +
               "\"><ap:ConnectionGroup Index=\"0\"><ap:Connection Dirty=\"0000000000000001\" CX=\"25.\" "
               "CY=\"3.\"><ap:ObjectReference OIdRef=\"" +
               Id(id) +
               "\"/></ap:Connection></ap:ConnectionGroup><ap:ConnectionGroup Index=\"1\"><ap:Connection "
               "Dirty=\"0000000000000001\" CX=\"25.\" CY=\"-3.\"><ap:ObjectReference OIdRef=\"" +
               Id(id + 1) + "\" /></ap:Connection></ap:ConnectionGroup></ap:Relationship>";
    }
    xml += "</ap:Relationships></ap:Map>";
    const fs::path file = folder / ("generated-" + std::to_string(n) + ".mmap");
    rux::zip::ZipWriter writer;
    writer.Create(file);
    for (int i = 0; i < 10; ++i) {
        // Five bytes, to agree with the FileSize that AppendTopic writes.
        const std::string bytes = "bytes";
        writer.AddEntry("bin/a" + std::to_string(i) + ".bin",
                        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    writer.AddEntry("Document.xml", std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    writer.Commit();
    return file;
}

// The steps share one open document, so a map that does not open ends them here, after its error
// is printed.
void RunStandinSteps(const fs::path& exportedMap, int n)
{
    CComPtr<MindMapApplication> application = MakeComObject<MindMapApplication>();
    std::wstring error;
    CComPtr<DocumentObject> document;
    TimeStep("standin_open", n, 1, [&] { document = application->Session()->Open(exportedMap, &error); });
    if (!document) {
        std::fprintf(stderr, "standin_open: %ls\n", error.c_str());
        return;
    }
    // Saved beside the source under another name, so the opened file is not overwritten.
    const fs::path saved = exportedMap.parent_path() / ("standin-saved-" + std::to_string(n) + ".mmap");
    TimeStep("standin_save", n, 1, [&] { document->Map().SaveAs(saved, &error); });

    // 10,000 lookups of topics spread over the map, through the object model.
    std::vector<std::wstring> guids;
    for (rux::xml::XmlNode topic : document->Map().AllTopics(true))
        guids.push_back(document->Map().Guid(topic));
    // The fixed seed picks the same positions on every run, which keeps times comparable. The
    // modulo needs at least one topic in the list. Maps with fewer than 10,000 topics get some
    // Guids more than once.
    std::mt19937 random(7);
    std::vector<CComVariant> wanted;
    for (int i = 0; i < 10000; ++i)
        wanted.emplace_back(guids[random() % guids.size()].c_str());
    // The range is fetched once and the variants are built beforehand, so the timed loop holds
    // little besides the lookups.
    CComPtr<IMindMapRange> range;
    document->get_Range(1, VARIANT_TRUE, &range);
    long found = 0;
    TimeStep("standin_find", n, 2, [&] {
        for (CComVariant& guid : wanted) {
            CComPtr<IMindMapTopic> topic;
            found += SUCCEEDED(range->get_Item(guid, &topic)) ? 1 : 0;
        }
    });
    // Failed lookups are timed like the others; this message shows when the time includes them.
    if (found != 10000)
        std::fprintf(stderr, "standin_find: %ld of 10000 found\n", found);
    fs::remove(saved);
}
