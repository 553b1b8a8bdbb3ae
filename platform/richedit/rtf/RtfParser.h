#pragma once
// Parses RTF bytes into RtfContent. One pass over the input, groups kept on an
// explicit stack whose depth is bounded, binary and picture data bounded, so
// that a hostile input ends in a refusal naming the cause.

#include "platform/richedit/rtf/RtfContent.h"
#include "platform/richedit/rtf/RtfReader.h"
#include "platform/richedit/rtf/RtfWords.h"

#include <QColor>

#include <string>
#include <string_view>
#include <vector>

namespace rux::richedit {

class RtfParser {
public:
    RtfParser(std::string_view bytes, const RtfLimits& limits);

    // False with the cause in Error() when the input is refused.
    bool Parse();
    RtfContent& Content() { return content_; }
    const std::wstring& Error() const { return error_; }

private:
    enum class Destination {
        Body,
        FontTable,
        FontName,
        ColorTable,
        Picture,
        FieldInstruction,
        ListTable,
        ListOverrides,
        LegacyList,
        Skip
    };
    struct Character {
        int font = -1;
        int halfPoints = 24;
        int foreground = 0;
        int background = 0;
        bool bold = false, italic = false, underline = false;
        QString href;
        int field = 0;
    };
    struct Paragraph {
        Qt::Alignment alignment = Qt::AlignLeft;
        int leftIndent = 0; // twips
        bool inTable = false;
        int list = 0, level = 0;
    };
    struct Group {
        Character character;
        Paragraph paragraph;
        Destination destination = Destination::Body;
        int unicodeSkip = 1;
        int field = -1; // the field whose group this is
    };
    struct Field {
        std::string instruction;
    };
    struct Picture {
        std::string data;
        std::string kind;
        int goalWidth = 0, goalHeight = 0, width = 0, height = 0, scaleX = 100, scaleY = 100;
        int nibble = -1; // the first half of a hexadecimal byte
    };
    struct ListDefinition {
        int id = 0;
        std::vector<int> levelFormats;
    };

    bool Fail(const std::wstring& why);
    bool OpenGroup();
    bool CloseGroup();
    bool ControlWord(RtfWord word, bool hasParameter, int parameter);
    bool Destinations(RtfWord word, bool starred);
    bool CharacterWord(RtfWord word, bool hasParameter, int parameter);
    bool ParagraphWord(RtfWord word, bool hasParameter, int parameter);
    void TableWords(RtfWord word, bool hasParameter, int parameter);
    bool Binary(int length);
    bool HexByte();
    bool TextByte(unsigned char byte);
    void AppendText(const QString& text);
    void AppendInstruction(unsigned char byte);
    void AppendCharacter(char16_t unit);
    QTextCharFormat CurrentFormat() const;
    void EndParagraph();
    void EndCell();
    void EndRow();
    void FinishPicture();
    void StartFieldResult();
    void Finish();
    QString DecodeByte(unsigned char byte) const;

    std::string_view bytes_;
    RtfLimits limits_;
    std::size_t at_ = 0;
    std::vector<Group> groups_;
    int pendingSkip_ = 0;
    bool starNext_ = false;
    std::wstring error_;

    RtfContent content_;
    RtfParagraph paragraph_;
    std::vector<std::vector<RtfParagraph>> rowCells_;
    std::vector<RtfParagraph> cellParagraphs_;
    std::vector<int> cellRight_;
    std::map<int, QString> fonts_;
    int fontNumber_ = 0;
    QString fontName_;
    int defaultFont_ = 0;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSeen_ = false;
    std::vector<Field> fields_;
    Picture picture_;
    std::vector<ListDefinition> listDefinitions_;
    std::map<int, int> overrides_; // \ls number -> list id
    int overrideList_ = 0;
    int legacyStyle_ = 0;
};

} // namespace rux::richedit
