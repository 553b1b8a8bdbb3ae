// The RTF parser: tokens read straight from the bytes, group state on a
// bounded stack, text gathered into runs, paragraphs, cells and rows.

#include "platform/richedit/rtf/RtfParser.h"

#include "platform/richedit/rtf/RtfFieldInstruction.h"
#include "platform/richedit/rtf/RtfPicture.h"

#include <QFont>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

namespace rux::richedit {

namespace {

// Windows-1252 from 0x80 to 0x9F; the other bytes are Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QTextListFormat::Style StyleOfNumberFormat(int format)
{
    switch (format) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    default: return QTextListFormat::ListDisc;
    }
}

// Legacy paragraph numbering gets list numbers of its own below zero, one per style.
int LegacyList(QTextListFormat::Style style)
{
    return -100 + int(style);
}

} // namespace

RtfParser::RtfParser(std::string_view bytes, const RtfLimits& limits) : bytes_(bytes), limits_(limits) {}

bool RtfParser::Fail(const std::wstring& why)
{
    if (error_.empty())
        error_ = why;
    return false;
}

bool RtfParser::Parse()
{
    if (bytes_.size() > limits_.maxTotalBytes)
        return Fail(L"the rich text is longer than " + std::to_wstring(limits_.maxTotalBytes) + L" bytes");
    groups_.push_back(Group{});
    bool started = false;
    while (at_ < bytes_.size()) {
        const char c = bytes_[at_++];
        if (c == '{') {
            if (!OpenGroup())
                return false;
            started = true;
        } else if (c == '}') {
            if (started && groups_.size() == 2)
                break; // the document's own group ends: what follows is not read
            if (!CloseGroup())
                return false;
        } else if (c == '\\') {
            if (at_ >= bytes_.size())
                break;
            const char next = bytes_[at_];
            if (std::isalpha(static_cast<unsigned char>(next))) {
                std::string word;
                while (at_ < bytes_.size() && std::isalpha(static_cast<unsigned char>(bytes_[at_])) &&
                       word.size() < 32)
                    word += bytes_[at_++];
                bool negative = false, hasParameter = false;
                long long value = 0;
                if (at_ < bytes_.size() && bytes_[at_] == '-' && at_ + 1 < bytes_.size() &&
                    std::isdigit(static_cast<unsigned char>(bytes_[at_ + 1]))) {
                    negative = true;
                    ++at_;
                }
                while (at_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[at_]))) {
                    hasParameter = true;
                    value = std::min<long long>(value * 10 + (bytes_[at_++] - '0'), INT_MAX);
                }
                if (at_ < bytes_.size() && bytes_[at_] == ' ')
                    ++at_;
                if (!ControlWord(word, hasParameter, int(negative ? -value : value)))
                    return false;
            } else {
                ++at_;
                if (next == '\'') {
                    if (!HexByte())
                        return false;
                } else if (next == '*') {
                    starNext_ = true;
                } else if (next == '\\' || next == '{' || next == '}') {
                    if (!TextByte(static_cast<unsigned char>(next)))
                        return false;
                } else if (next == '~') {
                    AppendCharacter(0x00A0);
                } else if (next == '_') {
                    AppendCharacter(0x2011);
                } else if (next == '\n' || next == '\r') {
                    if (!ControlWord("par", false, 0))
                        return false;
                }
            }
        } else if (c != '\r' && c != '\n') {
            if (!TextByte(static_cast<unsigned char>(c)))
                return false;
        }
    }
    Finish();
    return true;
}

bool RtfParser::OpenGroup()
{
    if (int(groups_.size()) > limits_.maxGroupDepth)
        return Fail(L"the rich text nests groups deeper than " + std::to_wstring(limits_.maxGroupDepth));
    Group group = groups_.back();
    groups_.push_back(group);
    pendingSkip_ = 0;
    return true;
}

bool RtfParser::CloseGroup()
{
    if (groups_.size() <= 1)
        return true; // an unmatched brace ends nothing
    const Group closing = groups_.back();
    if (closing.destination == Destination::Picture && groups_[groups_.size() - 2].destination != Destination::Picture)
        FinishPicture();
    if (closing.destination == Destination::FontName || closing.destination == Destination::FontTable) {
        if (!fontName_.isEmpty())
            fonts_[fontNumber_] = fontName_.trimmed();
        fontName_.clear();
    }
    groups_.pop_back();
    pendingSkip_ = 0;
    if (closing.destination == Destination::LegacyList && groups_.back().destination != Destination::LegacyList &&
        legacyStyle_ != 0) {
        const auto style = QTextListFormat::Style(legacyStyle_);
        groups_.back().paragraph.list = LegacyList(style);
        groups_.back().paragraph.level = 0;
        content_.lists[LegacyList(style)] = style;
    }
    return true;
}

bool RtfParser::ControlWord(const std::string& word, bool hasParameter, int parameter)
{
    const bool starred = starNext_;
    starNext_ = false;
    Group& group = groups_.back();
    if (Destinations(word, starred))
        return true;
    switch (group.destination) {
    case Destination::Skip: return true;
    case Destination::FontTable:
    case Destination::FontName:
        if (word == "f") {
            fontNumber_ = parameter;
            fontName_.clear();
        }
        return true;
    case Destination::ColorTable:
        if (word == "red" || word == "green" || word == "blue") {
            (word == "red" ? red_ : word == "green" ? green_ : blue_) = std::clamp(parameter, 0, 255);
            colorSeen_ = true;
        }
        return true;
    case Destination::Picture:
        if (word == "bin")
            return Binary(hasParameter ? parameter : 0);
        if (word == "pngblip" || word == "jpegblip")
            picture_.kind = word;
        else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "dibitmap" ||
                 word == "wbitmap" || word == "pmmetafile")
            picture_.kind = "other";
        else if (word == "picwgoal")
            picture_.goalWidth = parameter;
        else if (word == "pichgoal")
            picture_.goalHeight = parameter;
        else if (word == "picw")
            picture_.width = parameter;
        else if (word == "pich")
            picture_.height = parameter;
        else if (word == "picscalex")
            picture_.scaleX = parameter;
        else if (word == "picscaley")
            picture_.scaleY = parameter;
        return true;
    case Destination::ListTable:
        if (word == "list")
            listDefinitions_.push_back({});
        else if (word == "listlevel" && !listDefinitions_.empty())
            listDefinitions_.back().levelFormats.push_back(0);
        else if ((word == "levelnfc" || word == "levelnfcn") && !listDefinitions_.empty() &&
                 !listDefinitions_.back().levelFormats.empty())
            listDefinitions_.back().levelFormats.back() = parameter;
        else if (word == "listid" && !listDefinitions_.empty())
            listDefinitions_.back().id = parameter;
        return true;
    case Destination::ListOverrides:
        if (word == "listid")
            overrideList_ = parameter;
        else if (word == "ls")
            overrides_[parameter] = overrideList_;
        return true;
    case Destination::LegacyList:
        if (word == "pnlvlblt")
            legacyStyle_ = QTextListFormat::ListDisc;
        else if (word == "pnlvlbody" && legacyStyle_ == 0)
            legacyStyle_ = QTextListFormat::ListDecimal;
        else if (word == "pndec")
            legacyStyle_ = QTextListFormat::ListDecimal;
        else if (word == "pnlcltr")
            legacyStyle_ = QTextListFormat::ListLowerAlpha;
        else if (word == "pnucltr")
            legacyStyle_ = QTextListFormat::ListUpperAlpha;
        else if (word == "pnlcrm")
            legacyStyle_ = QTextListFormat::ListLowerRoman;
        else if (word == "pnucrm")
            legacyStyle_ = QTextListFormat::ListUpperRoman;
        return true;
    case Destination::FieldInstruction:
        if (word == "bin")
            return Binary(hasParameter ? parameter : 0);
        return true;
    case Destination::Body: break;
    }
    if (word == "bin")
        return Binary(hasParameter ? parameter : 0);
    if (word == "deff") {
        defaultFont_ = parameter;
        return true;
    }
    if (word == "u") {
        AppendCharacter(char16_t(parameter < 0 ? parameter + 65536 : parameter));
        pendingSkip_ = group.unicodeSkip;
        return true;
    }
    if (word == "uc") {
        group.unicodeSkip = std::clamp(parameter, 0, 10);
        return true;
    }
    if (CharacterWord(word, hasParameter, parameter) || ParagraphWord(word, hasParameter, parameter))
        return true;
    TableWords(word, hasParameter, parameter);
    return true;
}

bool RtfParser::Destinations(const std::string& word, bool starred)
{
    Group& group = groups_.back();
    auto become = [&](Destination destination) {
        group.destination = destination;
        return true;
    };
    if (group.destination == Destination::Skip)
        return true;
    if (word == "fonttbl")
        return become(Destination::FontTable);
    if (word == "colortbl")
        return become(Destination::ColorTable);
    if (word == "pict") {
        picture_ = Picture{};
        return become(Destination::Picture);
    }
    if (word == "listtable")
        return become(Destination::ListTable);
    if (word == "listoverridetable")
        return become(Destination::ListOverrides);
    if (word == "pn") {
        legacyStyle_ = 0;
        return become(Destination::LegacyList);
    }
    if (word == "shppict")
        return true; // its picture is read as any other
    if (word == "field") {
        fields_.push_back({});
        group.field = int(fields_.size()) - 1;
        return true;
    }
    if (word == "fldinst")
        return become(Destination::FieldInstruction);
    if (word == "fldrslt") {
        StartFieldResult();
        return become(Destination::Body);
    }
    static const char* const kSkipped[] = {
        "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
        "footerf", "footnote", "pntext", "listtext", "nonshppict", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "rsidtbl", "generator", "datastore", "objdata", "filetbl", "revtbl", "annotation",
        "atnid", "atnauthor", "pgdsctbl", "bkmkstart", "bkmkend", "title", "author", "operator", "comment"};
    for (const char* skipped : kSkipped)
        if (word == skipped)
            return become(Destination::Skip);
    if (starred)
        return become(Destination::Skip); // a destination this reader does not know
    return false;
}

bool RtfParser::CharacterWord(const std::string& word, bool hasParameter, int parameter)
{
    Character& character = groups_.back().character;
    const bool on = !hasParameter || parameter != 0;
    if (word == "plain") {
        const Character kept = character;
        character = Character{};
        character.href = kept.href;
        character.field = kept.field;
    } else if (word == "b")
        character.bold = on;
    else if (word == "i")
        character.italic = on;
    else if (word == "ul")
        character.underline = on;
    else if (word == "ulnone")
        character.underline = false;
    else if (word == "f")
        character.font = parameter;
    else if (word == "fs")
        character.halfPoints = std::clamp(hasParameter ? parameter : 24, 2, 3276);
    else if (word == "cf")
        character.foreground = parameter;
    else if (word == "cb" || word == "highlight" || word == "chcbpat")
        character.background = parameter;
    else if (word == "tab")
        AppendCharacter(u'\t');
    else if (word == "line")
        AppendCharacter(char16_t(0x2028));
    else if (word == "emdash")
        AppendCharacter(char16_t(0x2014));
    else if (word == "endash")
        AppendCharacter(char16_t(0x2013));
    else if (word == "bullet")
        AppendCharacter(char16_t(0x2022));
    else if (word == "lquote")
        AppendCharacter(char16_t(0x2018));
    else if (word == "rquote")
        AppendCharacter(char16_t(0x2019));
    else if (word == "ldblquote")
        AppendCharacter(char16_t(0x201C));
    else if (word == "rdblquote")
        AppendCharacter(char16_t(0x201D));
    else
        return false;
    return true;
}

bool RtfParser::ParagraphWord(const std::string& word, bool hasParameter, int parameter)
{
    (void)hasParameter;
    Paragraph& paragraph = groups_.back().paragraph;
    if (word == "par" || word == "sect" || word == "page")
        EndParagraph();
    else if (word == "pard")
        paragraph = Paragraph{};
    else if (word == "ql")
        paragraph.alignment = Qt::AlignLeft;
    else if (word == "qc")
        paragraph.alignment = Qt::AlignHCenter;
    else if (word == "qr")
        paragraph.alignment = Qt::AlignRight;
    else if (word == "qj")
        paragraph.alignment = Qt::AlignJustify;
    else if (word == "li")
        paragraph.leftIndent = std::clamp(parameter, 0, 31680);
    else if (word == "ls")
        paragraph.list = std::max(parameter, 0);
    else if (word == "ilvl")
        paragraph.level = std::clamp(parameter, 0, 8);
    else
        return false;
    return true;
}

void RtfParser::TableWords(const std::string& word, bool hasParameter, int parameter)
{
    (void)hasParameter;
    Paragraph& paragraph = groups_.back().paragraph;
    if (word == "intbl")
        paragraph.inTable = true;
    else if (word == "itap")
        paragraph.inTable = parameter > 0;
    else if (word == "trowd")
        cellRight_.clear();
    else if (word == "cellx")
        cellRight_.push_back(std::clamp(parameter, 0, 31680 * 4));
    else if (word == "cell" || word == "nestcell")
        EndCell();
    else if (word == "row" || word == "nestrow")
        EndRow();
}

bool RtfParser::Binary(int length)
{
    if (length < 0 || std::size_t(length) > limits_.maxBinaryBytes)
        return Fail(L"a binary run of the rich text is longer than " + std::to_wstring(limits_.maxBinaryBytes) +
                    L" bytes");
    if (std::size_t(length) > bytes_.size() - at_)
        return Fail(L"a binary run of the rich text goes past its end");
    if (groups_.back().destination == Destination::Picture) {
        if (picture_.data.size() + std::size_t(length) > limits_.maxBinaryBytes)
            return Fail(L"a picture of the rich text is larger than " + std::to_wstring(limits_.maxBinaryBytes) +
                        L" bytes");
        picture_.data.append(bytes_.substr(at_, std::size_t(length)));
    }
    at_ += std::size_t(length);
    return true;
}

bool RtfParser::HexByte()
{
    if (bytes_.size() - at_ < 2 || HexValue(bytes_[at_]) < 0 || HexValue(bytes_[at_ + 1]) < 0)
        return Fail(L"the rich text has a bad hexadecimal character escape at byte " + std::to_wstring(at_));
    const auto byte = static_cast<unsigned char>(HexValue(bytes_[at_]) * 16 + HexValue(bytes_[at_ + 1]));
    at_ += 2;
    const Destination destination = groups_.back().destination;
    if (destination == Destination::Picture)
        return Fail(L"the rich text has a character escape inside picture data");
    if (pendingSkip_ > 0) {
        --pendingSkip_;
        return true;
    }
    if (destination == Destination::Body)
        AppendText(DecodeByte(byte));
    else if (destination == Destination::FontTable || destination == Destination::FontName)
        fontName_ += DecodeByte(byte);
    else if (destination == Destination::FieldInstruction)
        fields_.back().instruction += char(byte);
    return true;
}

bool RtfParser::TextByte(unsigned char byte)
{
    Group& group = groups_.back();
    switch (group.destination) {
    case Destination::Skip:
    case Destination::ListTable:
    case Destination::ListOverrides:
    case Destination::LegacyList: return true;
    case Destination::Picture: {
        if (std::isspace(byte))
            return true;
        const int value = HexValue(char(byte));
        if (value < 0)
            return Fail(L"the picture data of the rich text holds a character that is not hexadecimal at byte " +
                        std::to_wstring(at_ - 1));
        if (picture_.data.size() >= limits_.maxBinaryBytes)
            return Fail(L"a picture of the rich text is larger than " + std::to_wstring(limits_.maxBinaryBytes) +
                        L" bytes");
        if (picture_.nibble < 0) {
            picture_.nibble = value;
        } else {
            picture_.data += char(picture_.nibble * 16 + value);
            picture_.nibble = -1;
        }
        return true;
    }
    case Destination::FontTable:
    case Destination::FontName:
        if (byte == ';') {
            fonts_[fontNumber_] = fontName_.trimmed();
            fontName_.clear();
        } else {
            fontName_ += DecodeByte(byte);
        }
        return true;
    case Destination::ColorTable:
        if (byte == ';') {
            colors_.push_back(colorSeen_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorSeen_ = false;
        }
        return true;
    case Destination::FieldInstruction:
        if (!fields_.empty() && fields_.back().instruction.size() < 4096)
            fields_.back().instruction += char(byte);
        return true;
    case Destination::Body: break;
    }
    if (pendingSkip_ > 0) {
        --pendingSkip_;
        return true;
    }
    AppendText(DecodeByte(byte));
    return true;
}

QString RtfParser::DecodeByte(unsigned char byte) const
{
    if (byte >= 0x80 && byte < 0xA0)
        return QString(QChar(kCp1252High[byte - 0x80]));
    return QString(QChar(char16_t(byte)));
}

void RtfParser::AppendCharacter(char16_t unit)
{
    if (groups_.back().destination == Destination::Body)
        AppendText(QString(QChar(unit)));
}

void RtfParser::AppendText(const QString& text)
{
    const QTextCharFormat format = CurrentFormat();
    if (!paragraph_.runs.empty() && paragraph_.runs.back().format == format &&
        !paragraph_.runs.back().format.isImageFormat())
        paragraph_.runs.back().text += text;
    else
        paragraph_.runs.push_back({text, format});
}

QTextCharFormat RtfParser::CurrentFormat() const
{
    const Character& character = groups_.back().character;
    QTextCharFormat format;
    const auto font = fonts_.find(character.font >= 0 ? character.font : defaultFont_);
    if (font != fonts_.end() && !font->second.isEmpty())
        format.setFontFamilies({font->second});
    format.setFontPointSize(character.halfPoints / 2.0);
    if (character.bold)
        format.setFontWeight(QFont::Bold);
    if (character.italic)
        format.setFontItalic(true);
    if (character.underline)
        format.setFontUnderline(true);
    if (character.foreground > 0 && std::size_t(character.foreground) < colors_.size() &&
        colors_[character.foreground].isValid())
        format.setForeground(colors_[character.foreground]);
    if (character.background > 0 && std::size_t(character.background) < colors_.size() &&
        colors_[character.background].isValid())
        format.setBackground(colors_[character.background]);
    if (!character.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(character.href);
    }
    if (character.field != 0)
        format.setProperty(RtfField::Property, character.field);
    return format;
}

void RtfParser::StartFieldResult()
{
    Group& group = groups_.back();
    if (group.field < 0 || std::size_t(group.field) >= fields_.size())
        return;
    const RtfFieldInstruction instruction = ParseFieldInstruction(fields_[group.field].instruction);
    if (instruction.kind == RtfFieldInstruction::Kind::Hyperlink)
        group.character.href = instruction.target;
    else if (instruction.kind == RtfFieldInstruction::Kind::PageNumber)
        group.character.field = RtfField::PageNumber;
    else if (instruction.kind == RtfFieldInstruction::Kind::PageCount)
        group.character.field = RtfField::PageCount;
}

void RtfParser::FinishPicture()
{
    if (picture_.kind != "pngblip" && picture_.kind != "jpegblip")
        return; // formats the editor cannot show are dropped
    QImage image = DecodeRtfPicture(picture_.data, picture_.kind == "pngblip" ? "PNG" : "JPG");
    if (image.isNull())
        return;
    const QString name = QString::fromLatin1(RtfPictureScheme) + QString::number(content_.pictures.size() + 1);
    QTextImageFormat format;
    format.merge(CurrentFormat());
    format.setName(name);
    const double scaleX = std::clamp(picture_.scaleX, 1, 1000) / 100.0;
    const double scaleY = std::clamp(picture_.scaleY, 1, 1000) / 100.0;
    if (picture_.goalWidth > 0 && picture_.goalHeight > 0) {
        format.setWidth(std::min(picture_.goalWidth * scaleX / 15.0, 20000.0));
        format.setHeight(std::min(picture_.goalHeight * scaleY / 15.0, 20000.0));
    }
    content_.pictures[name] = std::move(image);
    paragraph_.runs.push_back({QString(QChar::ObjectReplacementCharacter), format});
}

void RtfParser::EndParagraph()
{
    const Paragraph& state = groups_.back().paragraph;
    paragraph_.format = QTextBlockFormat();
    paragraph_.format.setAlignment(state.alignment);
    if (state.leftIndent > 0 && state.list == 0)
        paragraph_.format.setLeftMargin(state.leftIndent / 15.0);
    paragraph_.list = state.list;
    paragraph_.level = state.level;
    if (state.inTable)
        cellParagraphs_.push_back(std::move(paragraph_));
    else
        content_.pieces.push_back({std::move(paragraph_), {}});
    paragraph_ = RtfParagraph{};
}

void RtfParser::EndCell()
{
    groups_.back().paragraph.inTable = true;
    EndParagraph();
    rowCells_.push_back(std::move(cellParagraphs_));
    cellParagraphs_.clear();
}

void RtfParser::EndRow()
{
    if (rowCells_.empty())
        return;
    RtfTableRow row{cellRight_, std::move(rowCells_)};
    rowCells_.clear();
    cellParagraphs_.clear();
    if (content_.pieces.empty() || content_.pieces.back().rows.empty())
        content_.pieces.push_back({});
    content_.pieces.back().rows.push_back(std::move(row));
}

void RtfParser::Finish()
{
    if (!cellParagraphs_.empty()) {
        rowCells_.push_back(std::move(cellParagraphs_));
        cellParagraphs_.clear();
    }
    EndRow();
    // The last paragraph takes the state it ends in, even when its groups were left open.
    groups_.back().paragraph.inTable = false;
    EndParagraph();
    while (groups_.size() > 1)
        CloseGroup();
    for (const auto& [number, listId] : overrides_) {
        const auto definition = std::find_if(listDefinitions_.begin(), listDefinitions_.end(),
                                             [&](const ListDefinition& list) { return list.id == listId; });
        if (definition == listDefinitions_.end())
            continue;
        for (std::size_t level = 0; level < definition->levelFormats.size() && level < 9; ++level)
            content_.levelStyles[{number, int(level)}] = StyleOfNumberFormat(definition->levelFormats[level]);
        if (!definition->levelFormats.empty())
            content_.lists[number] = StyleOfNumberFormat(definition->levelFormats.front());
    }
}

} // namespace rux::richedit
