// RTF written from a document reads back into the same document: each kept
// feature in a table of cases, the empty note, foreign RTF as other editors
// write it, and a second reader's text of our RTF.

#include "platform/richedit/rtf/RtfReader.h"
#include "platform/richedit/rtf/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using rux::richedit::ReadRtf;
using rux::richedit::WriteRtf;

namespace {

// Builds a character format inside one expression, so that a table row can pass it straight to
// insertText. The callback gets a default format and sets just the properties its case is about;
// the others stay unset, which Describe tells apart from set ones.
QTextCharFormat Format(std::function<void(QTextCharFormat&)> set)
{
    QTextCharFormat format;
    set(format);
    return format;
}

// What a document shows, block by block: text, alignment, list style, and each run's format.
std::string Describe(const QTextDocument& document)
{
    // The description is one flat string, so two documents compare with a single equality and a
    // test can search for a piece of it, such as "[4]" or "{b b".
    std::string out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The mask drops the vertical alignment bits. What is left is Qt's flag value: 1 left, 2
        // right, 4 centred, 8 justified.
        out += "[" + std::to_string(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        // Qt numbers its list styles downwards from -1, so a disc list at indent 1 prints as
        // "list-1/1" and a decimal list as "list-4/1".
        if (block.textList())
            out += " list" + std::to_string(int(block.textList()->format().style())) + "/" +
                   std::to_string(block.textList()->format().indent());
        // A cursor made from a block stands at the block's start, and currentTable is null unless
        // that place lies inside a table.
        if (QTextCursor(block).currentTable())
            out += " cell";
        out += "]";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // The text of a run comes first and its marks follow in a fixed order, so a bold run
            // "b" reads "{b b". Expected strings elsewhere depend on this order.
            const QTextCharFormat f = it.fragment().charFormat();
            out += "{" + it.fragment().text().toStdString();
            // Weights above Medium all print as "b", so two different bold weights are not told
            // apart here.
            out += f.fontWeight() > QFont::Medium ? " b" : "";
            out += f.fontItalic() ? " i" : "";
            out += f.fontUnderline() ? " u" : "";
            // An unset brush has the style NoBrush. Without this check a run that has no colour
            // would be described as if it were explicitly black.
            if (f.foreground().style() != Qt::NoBrush)
                out += " fg" + f.foreground().color().name().toStdString();
            if (f.background().style() != Qt::NoBrush)
                out += " bg" + f.background().color().name().toStdString();
            if (!f.fontFamilies().toStringList().isEmpty())
                out += " " + f.fontFamilies().toStringList().front().toStdString();
            // Sizes print in half points, the unit RTF stores: 14 pt gives 28 and 8.5 pt gives 17.
            // An unset size is 0 and prints nothing.
            if (f.fontPointSize() > 0)
                out += " " + std::to_string(int(f.fontPointSize() * 2));
            if (f.isAnchor())
                out += " href=" + f.anchorHref().toStdString();
            if (f.isImageFormat())
                out += " img" + std::to_string(int(f.toImageFormat().width())) + "x" +
                       std::to_string(int(f.toImageFormat().height()));
            // The key must stay the one the page fields case sets, or the fields vanish from the
            // description without a failure in the comparison of two descriptions.
            if (f.hasProperty(QTextFormat::UserProperty + 0x120))
                out += " field" + std::to_string(f.intProperty(QTextFormat::UserProperty + 0x120));
            out += "}";
        }
    }
    return out;
}

// One row of the feature table. The build function may meet an empty document or one that earlier
// rows have filled, since the round trip runs it alone and the details test runs the rows one
// after another; it must not rely on positions in the document.
struct KeptFeature {
    const char* name;
    std::function<void(QTextCursor&)> build;
};

// One flat colour lets a test check a single pixel. The 6x4 size differs from the 12x8 at which
// the picture case shows it, so mixing up stored and shown size is noticed.
QImage Picture()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    return image;
}

const KeptFeature kKeptFeatures[] = {
    {"plain text with escapes", [](QTextCursor& c) { c.insertText("a \\ b { c } d\ttab"); }},
    {"non-ASCII text", [](QTextCursor& c) { c.insertText(QString::fromUtf8("Grüße – €5 ✓ 日本")); }},
    {"fonts and sizes",
     [](QTextCursor& c) {
         c.insertText("serif", Format([](auto& f) {
                          f.setFontFamilies({"Serif"});
                          f.setFontPointSize(14);
                      }));
         // Half a point is the finest step RTF can hold, so 8.5 checks that sizes are not rounded
         // to whole points.
         c.insertText("mono", Format([](auto& f) {
                          f.setFontFamilies({"Monospace"});
                          f.setFontPointSize(8.5);
                      }));
     }},
    {"bold italic underline",
     [](QTextCursor& c) {
         c.insertText("b", Format([](auto& f) { f.setFontWeight(QFont::Bold); }));
         c.insertText("i", Format([](auto& f) { f.setFontItalic(true); }));
         c.insertText("u", Format([](auto& f) { f.setFontUnderline(true); }));
     }},
    {"colours",
     [](QTextCursor& c) {
         c.insertText("red on yellow", Format([](auto& f) {
                          f.setForeground(QColor(255, 0, 0));
                          f.setBackground(QColor(255, 255, 0));
                      }));
     }},
    {"alignment",
     [](QTextCursor& c) {
         // Each pass opens a new block, so the block the cursor started in stays empty in front of
         // the four aligned ones.
         for (Qt::Alignment a : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify}) {
             QTextBlockFormat f;
             f.setAlignment(a);
             c.insertBlock(f);
             c.insertText("x");
         }
     }},
    {"bullets and numbering",
     [](QTextCursor& c) {
         c.insertText("a");
         // Turns the block holding "a" into the first item. The insertBlock calls that follow
         // carry the block format over, so new blocks join the same list without further calls.
         c.createList(QTextListFormat::ListDisc);
         c.insertBlock();
         c.insertText("b");
         c.insertBlock();
         c.insertText("one");
         QTextListFormat numbered;
         numbered.setStyle(QTextListFormat::ListDecimal);
         // The block with "one" was still a bullet item through the inherited format; this moves
         // it into a new decimal list, which "two" then continues. Two lists thus stand directly
         // next to each other.
         c.createList(numbered);
         c.insertBlock();
         c.insertText("two");
     }},
    {"table 2x2",
     [](QTextCursor& c) {
         c.insertText("before");
         QTextTable* table = c.insertTable(2, 2);
         table->cellAt(0, 0).firstCursorPosition().insertText("a1");
         table->cellAt(0, 1).firstCursorPosition().insertText("b1",
                                                              Format([](auto& f) { f.setFontWeight(QFont::Bold); }));
         table->cellAt(1, 0).firstCursorPosition().insertText("a2");
         table->cellAt(1, 1).firstCursorPosition().insertText("b2");
         // insertTable leaves the cursor in the first cell, so without this move "after" would be
         // written into the table instead of behind it.
         c.movePosition(QTextCursor::End);
         c.insertText("after");
     }},
    {"picture",
     [](QTextCursor& c) {
         // The image format refers to the picture by name, so the resource must be stored under
         // the same URL that setName gets below.
         c.document()->addResource(QTextDocument::ImageResource, QUrl("rtfpicture:1"), Picture());
         c.insertText("see ");
         QTextImageFormat image;
         image.setName("rtfpicture:1");
         image.setWidth(12);
         image.setHeight(8);
         c.insertImage(image);
     }},
    {"hyperlink",
     [](QTextCursor& c) {
         c.insertText("go ");
         c.insertText("there", Format([](auto& f) {
                          f.setAnchor(true);
                          // The address contains quotes, the character that also encloses the
                          // target in a HYPERLINK instruction, so they have to be escaped on
                          // writing and restored on reading.
                          f.setAnchorHref("https://example.org/a?b=\"c\"");
                      }));
         // The explicit empty format ends the link. Text inserted without a format takes over the
         // one before the cursor, so " now" would become part of the anchor.
         c.insertText(" now", QTextCharFormat());
     }},
    {"page fields",
     [](QTextCursor& c) {
         c.insertText("page ");
         // The field is ordinary text carrying an integer property. The values 1 and 2 come out of
         // Describe as "field1" and "field2".
         c.insertText("1", Format([](auto& f) { f.setProperty(QTextFormat::UserProperty + 0x120, 1); }));
         c.insertText(" of ", QTextCharFormat());
         c.insertText("3", Format([](auto& f) { f.setProperty(QTextFormat::UserProperty + 0x120, 2); }));
     }},
    {"line break and empty paragraphs",
     [](QTextCursor& c) {
         // U+2028 breaks the line within a paragraph, while insertBlock starts a new one. The two
         // calls in a row below leave an empty paragraph before "c".
         c.insertText(QString("a") + QChar(0x2028) + "b");
         c.insertBlock();
         c.insertBlock();
         c.insertText("c");
     }},
};

class RtfRoundTrip : public ::testing::TestWithParam<KeptFeature> {};

// Runs once for each row of the table, through three documents: the original, the one read from
// its RTF, and a second one read from the RTF of that.
TEST_P(RtfRoundTrip, ReadsBackWhatItWrote)
{
    QTextDocument original;
    QTextCursor cursor(&original);
    GetParam().build(cursor);
    const std::string rtf = WriteRtf(original);

    QTextDocument read;
    const auto result = ReadRtf(rtf, read);
    ASSERT_TRUE(result.ok) << QString::fromStdWString(result.error).toStdString();
    // Formats the document did not set come back set from the RTF's defaults, so the
    // comparison is of the second generation with the first.
    const std::string again = WriteRtf(read);
    QTextDocument second;
    ASSERT_TRUE(ReadRtf(again, second).ok);
    // Text has no defaults to fill in, so it must already match the original after the first
    // reading.
    EXPECT_EQ(read.toPlainText(), original.toPlainText()) << rtf;
    EXPECT_EQ(Describe(second), Describe(read)) << rtf;
    // This compares the RTF itself, so the reader has to restore whatever the writer turns into
    // output, including details that Describe leaves out.
    EXPECT_EQ(again, rtf) << "the written RTF is stable";
}

// GoogleTest accepts only letters, digits and underscores in these names, so "table 2x2" becomes
// "table_2x2". Two rows whose names differ only in other characters would collide, and names must
// be unique. The cast is needed because isalnum is undefined for negative char values, which
// non-ASCII bytes can be.
INSTANTIATE_TEST_SUITE_P(Features, RtfRoundTrip, ::testing::ValuesIn(kKeptFeatures), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Complements the round trip, which compares formats only between generations: a format dropped on
// the first writing would be missing from both and still compare equal. Here the formats are
// looked for by value.
TEST(RtfRoundTripDetails, KeptFeaturesShowInTheDocumentRead)
{
    QTextDocument original;
    QTextCursor cursor(&original);
    for (const auto& feature : kKeptFeatures) {
        feature.build(cursor);
        cursor.movePosition(QTextCursor::End);
        // Default formats keep one feature from leaking into the next; a plain insertBlock would
        // go on with the list, alignment or character format that the previous row ended with.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    QTextDocument read;
    ASSERT_TRUE(ReadRtf(WriteRtf(original), read).ok);
    const std::string shown = Describe(read);
    // These are pieces of Describe's output: "Serif 28" is 14 pt in half points, "[4]", "[2]" and
    // "[8]" are centred, right and justified, and " cell]{b1 b" requires the bold run to sit
    // inside a table cell.
    for (const char* expected :
         {"{b b", "{i i", "{u u", "fg#ff0000 bg#ffff00", "Serif 28", "Monospace 17", "list-1/1", "list-4/1", "[4]",
          "[2]", "[8]", "href=https://example.org/a?b=\"c\"", "img12x8", "field1", "field2", " cell]{b1 b"})
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << " in " << shown;
    // The colour must match exactly, so the picture's data has to survive and be filed under the
    // same resource name, not just its shown size.
    EXPECT_EQ(read.resource(QTextDocument::ImageResource, QUrl("rtfpicture:1")).value<QImage>().pixelColor(1, 1),
              QColor(10, 200, 30));
}

// Pins the exact bytes written for a document without content, and checks that reading them leaves
// the document empty enough to write the same bytes again.
TEST(RtfEmptyNote, EmptyDocumentWritesTheEmptyNoteAndReadsItBack)
{
    QTextDocument empty;
    EXPECT_EQ(WriteRtf(empty), "{\\rtf\\ansi}");
    QTextDocument read;
    ASSERT_TRUE(ReadRtf("{\\rtf\\ansi}", read).ok);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(WriteRtf(read), "{\\rtf\\ansi}");
}

TEST(RtfForeignInput, ReadsWhatOtherEditorsWrite)
{
    struct Case {
        const char* rtf;
        const char* text;
        // A piece that must occur in Describe's output, for what the text alone does not show,
        // such as a list style or a link target.
        const char* shows;
    };
    const Case cases[] = {
        // Legacy paragraph numbering with its visible bullet text, which is not kept as text.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\*\\generator x;}\\pard{\\pntext\\f0 "
         "1.\\tab}{\\*\\pn\\pnlvlbody"
         "\\pndec{\\pntxta.}}\\fi-360\\li720 first\\par second\\par}",
         "first\nsecond\n", "list-4"},
        // Unicode with its fallback, code page bytes, \'hh and the special characters.
        {"{\\rtf1\\ansi\\ansicpg1252\\uc1 caf\\u233?e \\'80 \\ldblquote q\\rdblquote\\~x}",
         "caf\u00e9e \u20ac \u201cq\u201d\u00a0x", ""},
        // A field whose instruction is split over groups, and a local link.
        {"{\\rtf1{\\field{\\*\\fldinst {\\rtlch HYPER}{LINK \\\\l \"top\"}}{\\fldrslt {here}}}}", "here", "href=#top"},
        // Unknown starred destinations and stylesheets are skipped.
        {"{\\rtf1{\\stylesheet{\\s1 heading;}}{\\*\\unknown junk}{\\info{\\title t}}body}", "body", ""},
        // Text that is not RTF is taken as it is.
        {"just plain text", "just plain text", ""},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        ASSERT_TRUE(ReadRtf(c.rtf, document).ok) << c.rtf;
        // The raw text keeps no-break spaces, which the plain text turns into spaces.
        const QString text = document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
        EXPECT_EQ(text.toStdString(), QString::fromUtf8(c.text).toStdString()) << c.rtf;
        EXPECT_NE(Describe(document).find(c.shows), std::string::npos) << Describe(document);
    }
}

// unrtf, an independent reader, finds the same text in our RTF as the document holds.
TEST(RtfSecondReader, UnrtfReadsTheSameText)
{
    const char* unrtf = "/usr/bin/unrtf";
    if (!std::filesystem::exists(unrtf))
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf); the second reader's check did not run";
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("Plain ");
    // The text inserted next has no format of its own and so stays bold; that does not matter
    // here, as only text is compared.
    cursor.insertText("bold", Format([](auto& f) { f.setFontWeight(QFont::Bold); }));
    cursor.insertText(QString::fromUtf8(" and Grüße {braces} \\ back"));
    cursor.insertBlock();
    cursor.insertText("item one");
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertBlock();
    cursor.insertText("item two");
    cursor.insertBlock();
    cursor.insertText("link", Format([](auto& f) {
                          f.setAnchor(true);
                          f.setAnchorHref("https://example.org");
                      }));

    // The process id keeps test processes running at the same time from sharing a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("rux-unrtf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "note.rtf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before unrtf opens it. Binary mode keeps the bytes exactly as written.
    std::ofstream(file, std::ios::binary) << WriteRtf(document);
    const std::string command = std::string(unrtf) + " --text --nopict " + file.string() + " 2>/dev/null";
    std::string output;
    // If the command cannot be started the output stays empty, and the comparison at the end
    // fails.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    std::filesystem::remove_all(folder);
    // unrtf starts its text output with a comment header of its own.
    // Its text output is in the code page of the RTF: Latin-1 for the characters of this note.
    QStringList lines;
    for (const QString& line : QString::fromLatin1(output).split(u'\n'))
        if (!line.startsWith("###") && !line.startsWith("-----"))
            lines << line;
    // unrtf shows a hyperlink field by its quoted target in place of the link's text.
    const QString expected = document.toPlainText().trimmed().replace("link", "\"https://example.org\"");
    // Trimming both sides keeps blank lines around the text, such as those next to the header, out
    // of the comparison. Line breaks between paragraphs still count.
    EXPECT_EQ(lines.join(u'\n').trimmed().toStdString(), expected.toStdString());
}

} // namespace
