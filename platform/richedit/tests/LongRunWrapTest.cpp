// A note with a run of characters longer than any line wraps anywhere, so
// that laying it out takes time in proportion to its length; any other note
// wraps at word boundaries. The text read is the same either way.

#include "platform/richedit/rtf/LongRunWrap.h"
#include "platform/richedit/rtf/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using rux::richedit::kLongestWrappedRun;
using rux::richedit::ReadRtf;

namespace {

std::string RunOf(qsizetype length, char c = 'x')
{
    return std::string(std::size_t(length), c);
}

// An RTF picture whose hexadecimal data is far longer than the longest run.
std::string PictureRtf()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\rtf1\\ansi a short line {\\pict\\pngblip\\picw64\\pich64 " + png.toHex().toStdString() +
           "} and more words\\par}";
}

TEST(LongRunWrap, ANoteWithARunLongerThanAnyLineWrapsAnywhere)
{
    const struct {
        const char* what;
        std::string note;
        bool anywhere;
        std::string text; // what the document holds, when it is not the note itself
    } rows[] = {
        {"plain run past the bound", RunOf(kLongestWrappedRun + 1), true, ""},
        {"plain runs at the bound", RunOf(kLongestWrappedRun) + " " + RunOf(kLongestWrappedRun), false, ""},
        {"plain lines at the bound", RunOf(kLongestWrappedRun) + "\n" + RunOf(kLongestWrappedRun), false, ""},
        {"RTF run", "{\\rtf1\\ansi " + RunOf(3000) + "}", true, RunOf(3000)},
        {"RTF run across formats", "{\\rtf1\\ansi " + RunOf(1500) + "{\\b " + RunOf(1500, 'y') + "}}", true,
         RunOf(1500) + RunOf(1500, 'y')},
        {"RTF paragraphs at the bound", "{\\rtf1\\ansi " + RunOf(1500) + "\\par " + RunOf(1500) + "}", false,
         RunOf(1500) + "\n" + RunOf(1500)},
        {"RTF too deep, shown as text", "{\\rtf1" + RunOf(5000, '{'), true, ""},
        {"short words", "{\\rtf1\\ansi a few words}", false, "a few words"},
    };
    QTextDocument document;
    for (const auto& row : rows) {
        ReadRtf(row.note, document);
        EXPECT_EQ(document.defaultTextOption().wrapMode() == QTextOption::WrapAnywhere, row.anywhere) << row.what;
        EXPECT_EQ(document.toPlainText().toStdString(), row.text.empty() ? row.note : row.text) << row.what;
    }
    // A picture's data is no text: the words around it wrap at their boundaries.
    ReadRtf(PictureRtf(), document);
    EXPECT_EQ(document.defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    EXPECT_NE(document.toPlainText().indexOf(QChar::ObjectReplacementCharacter), -1) << "the picture was read";
}

// The long line is broken into lines of the width it is laid out at.
TEST(LongRunWrap, ALongLineIsLaidOutInLinesOfItsWidth)
{
    QTextDocument document;
    ReadRtf(RunOf(100000), document);
    document.setTextWidth(400);
    const QTextLayout* layout = document.firstBlock().layout();
    ASSERT_NE(layout, nullptr);
    (void)document.size();
    ASSERT_GT(layout->lineCount(), 10);
    EXPECT_LT(layout->lineAt(0).textLength(), 400);
}

} // namespace
