// Hostile RTF ends in a bounded refusal naming the cause, with the bytes shown
// as plain text; nothing crashes and nothing large is allocated.

#include "platform/richedit/rtf/RtfReader.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using rux::richedit::ReadRtf;
using rux::richedit::RtfLimits;

namespace {

TEST(RtfHostileInput, RefusalsNameTheCauseAndShowTheBytesAsText)
{
    struct Case {
        const char* name;
        std::string rtf;
        const char* cause;
    };
    const std::string deep = "{\\rtf1" + std::string(5000, '{') + "x" + std::string(5000, '}') + "}";
    const Case cases[] = {
        {"deep nesting", deep, "deeper than"},
        {"huge \\bin", "{\\rtf1 {\\pict\\pngblip\\bin2000000000 ab}}", "binary run"},
        {"\\bin past the end", "{\\rtf1 \\bin50 abc}", "past its end"},
        {"negative \\bin", "{\\rtf1 \\bin-5 abc}", "binary run"},
        {"bad hex in a picture", "{\\rtf1 {\\pict\\pngblip 89504e47zz}}", "not hexadecimal"},
        {"bad character escape", "{\\rtf1 a\\'zq b}", "hexadecimal character escape"},
        {"escape cut short", "{\\rtf1 a\\'4", "hexadecimal character escape"},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        const auto result = ReadRtf(c.rtf, document);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(QString::fromStdWString(result.error).toStdString().find(c.cause), std::string::npos)
            << c.name << ": " << QString::fromStdWString(result.error).toStdString();
        EXPECT_EQ(document.toPlainText().toStdString(), c.rtf) << c.name;
    }
}

TEST(RtfHostileInput, PictureDataIsBoundedBeforeItIsKept)
{
    RtfLimits limits;
    limits.maxBinaryBytes = 1000;
    std::string rtf = "{\\rtf1 {\\pict\\pngblip ";
    rtf += std::string(2400, 'a');
    rtf += "}}";
    QTextDocument document;
    const auto result = ReadRtf(rtf, document, limits);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(QString::fromStdWString(result.error).toStdString().find("larger than 1000"), std::string::npos);
}

TEST(RtfHostileInput, LooseStructureIsReadNotRefused)
{
    // Unbalanced braces, unknown words, pictures that are not pictures and a header claiming
    // a huge picture are read as far as they go; a picture that cannot be shown is dropped.
    const char* cases[] = {
        "{\\rtf1 text}}}} more",
        "{\\rtf1 {{{ open",
        "{\\rtf1 \\unknownword12345678901234 x}",
        "{\\rtf1 {\\pict\\pngblip\\picw99999999\\pich99999999 89504e470d0a1a0a} x}",
        "{\\rtf1 {\\pict\\wmetafile8 0102} x}",
        "{\\rtf1 \\fs-2147483648 \\li2147483647 \\cellx-5 \\ls999999 x}",
        // A field instruction, with an escaped byte, outside any field.
        "{\\rtf1 {\\*\\fldinst \\'41 HYPERLINK \"x\"}{\\fldrslt y}}",
    };
    for (const char* rtf : cases) {
        QTextDocument document;
        EXPECT_TRUE(ReadRtf(rtf, document).ok) << rtf;
    }
}

} // namespace
