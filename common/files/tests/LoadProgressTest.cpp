// The count of tasks that decides whether an open shows its progress: one
// pass over the bytes, in each encoding a document file may have.

#include "common/files/LoadProgress.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace rux::common {

namespace {

std::vector<std::uint8_t> Utf8(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> Utf16(const std::string& text, bool bigEndian, bool mark)
{
    std::vector<std::uint8_t> bytes;
    if (mark)
        bytes = bigEndian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
    for (char c : text) {
        bytes.push_back(bigEndian ? 0 : std::uint8_t(c));
        bytes.push_back(bigEndian ? std::uint8_t(c) : 0);
    }
    return bytes;
}

} // namespace

TEST(LoadProgressTest, CountsTaskStartTagsInEveryEncoding)
{
    const std::string document = "<project><tasks>\n<task id=\"1\"/><task\tid=\"2\"><task id=\"3\">"
                                 "<notes>&lt;task x</notes></task></task>\n<task>\n</task></tasks>"
                                 "<taskcolsvector/><attachments/></project>";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"UTF-8", Utf8(document)},
        {"UTF-16 low byte first, marked", Utf16(document, false, true)},
        {"UTF-16 high byte first, marked", Utf16(document, true, true)},
        {"UTF-16 low byte first, unmarked", Utf16(document, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadProgress::CountTaskElements(c.bytes), 4);
    }
    // Tags cut at the end and empty input count nothing.
    EXPECT_EQ(LoadProgress::CountTaskElements(Utf8("<project><task")), 0);
    EXPECT_EQ(LoadProgress::CountTaskElements({}), 0);
    // UTF-16 whose bytes spell the tag across code units (U+3C61 U+7400 U+6100 ...) holds no tag.
    std::vector<std::uint8_t> across = Utf16("<project>", false, true);
    for (const std::uint8_t byte : {0x61, 0x3C, 0x00, 0x74, 0x00, 0x61, 0x00, 0x73, 0x00, 0x6B, 0x00, 0x20, 0x00, 0x20})
        across.push_back(byte);
    EXPECT_EQ(LoadProgress::CountTaskElements(across), 0);
    const std::vector<std::uint8_t> tail = Utf16("<task ", false, true);
    across.insert(across.end(), tail.begin() + 2, tail.end());
    EXPECT_EQ(LoadProgress::CountTaskElements(across), 1);
}

// A document read a part at a time shows progress for the tasks its head
// promises: counted when the head is the whole, estimated from the head's
// tasks past its prelude otherwise.
TEST(LoadProgressTest, EstimatesTheTasksOfADocumentFromItsHead)
{
    const std::string prelude = "<project><grids>" + std::string(5000, 'g') + "</grids><tasks>";
    std::string tasks;
    for (int id = 1; id <= 1000; ++id)
        tasks += "<task id=\"" + std::to_string(10000 + id) + "\"/>";
    const std::vector<std::uint8_t> whole = Utf8(prelude + tasks + tasks + tasks + tasks + "</tasks></project>");
    const std::span<const std::uint8_t> head(whole.data(), prelude.size() + tasks.size());
    EXPECT_EQ(LoadProgress::EstimateTaskElements(whole, whole.size()), 4000);
    const long estimate = LoadProgress::EstimateTaskElements(head, whole.size());
    EXPECT_GE(estimate, 3950);
    EXPECT_LE(estimate, 4050);
    // A head without tasks promises none; nor does an empty one.
    EXPECT_EQ(LoadProgress::EstimateTaskElements(std::span(whole.data(), prelude.size() - 10), whole.size()), 0);
    EXPECT_EQ(LoadProgress::EstimateTaskElements({}, 1000), 0);
}

} // namespace rux::common
