// The RTF parser: tokens read straight from the bytes, group state on a
// bounded stack, text gathered into runs, paragraphs, cells and rows.

#include "platform/richedit/rtf/RtfParser.h"

#include "platform/richedit/rtf/RtfFieldInstruction.h"
#include "platform/richedit/rtf/RtfPicture.h"
#include "platform/richedit/rtf/RtfWords.h"

#include <QFont>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

namespace rux::richedit {

namespace {

// Windows-1252 from 0x80 to 0x9F; the other bytes are Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Gives -1 for anything but a hexadecimal digit; callers test for that before they combine two
// digits.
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

// Maps the number given by \levelnfc or \levelnfcn. Formats outside 0 to 4 are shown as a disc.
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
    // Qt's list styles are negative themselves: ListDisc is -1 and gives -101, ListDecimal is -4
    // and gives -104. Numbers from \ls are held at 0 or above, so the two kinds cannot meet.
    return -100 + int(style);
}

} // namespace

RtfParser::RtfParser(std::string_view bytes, const RtfLimits& limits) : bytes_(bytes), limits_(limits) {}

// Returns false so that a caller can report and leave in one statement. The first reason is kept;
// later ones do not replace it.
bool RtfParser::Fail(const std::wstring& why)
{
    if (error_.empty())
        error_ = why;
    return false;
}

// Reads byte by byte and hands each token to the group on top of the stack, whose destination
// decides what the token means. Every helper that returns false has set error_ through Fail, and
// parsing stops there. Input that merely ends early is not an error: Finish completes what was
// read.
bool RtfParser::Parse()
{
    if (bytes_.size() > limits_.maxTotalBytes)
        return Fail(L"the rich text is longer than " + std::to_wstring(limits_.maxTotalBytes) + L" bytes");
    // A base group lies under the document's own, so groups_.back() is valid even for text outside
    // any brace.
    groups_.push_back(Group{});
    bool started = false;
    while (at_ < bytes_.size()) {
        const char c = bytes_[at_++];
        if (c == '{') {
            if (!OpenGroup())
                return false;
            started = true;
        } else if (c == '}') {
            // Two groups are the base and the document's. The document's group is left open here
            // because Finish still needs its paragraph state.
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
                while (at_ < bytes_.size() && std::isalpha(static_cast<unsigned char>(bytes_[at_])) && word.size() < 32)
                    word += bytes_[at_++];
                bool negative = false, hasParameter = false;
                long long value = 0;
                // A minus sign belongs to the parameter when a digit follows, as in \li-720;
                // otherwise it is left to be read as text.
                if (at_ < bytes_.size() && bytes_[at_] == '-' && at_ + 1 < bytes_.size() &&
                    std::isdigit(static_cast<unsigned char>(bytes_[at_ + 1]))) {
                    negative = true;
                    ++at_;
                }
                while (at_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[at_]))) {
                    hasParameter = true;
                    // Capping after each digit keeps a long row of digits from overflowing, and
                    // the negated value still fits an int.
                    value = std::min<long long>(value * 10 + (bytes_[at_++] - '0'), INT_MAX);
                }
                // One space ends the control word and is not text; a second space is.
                if (at_ < bytes_.size() && bytes_[at_] == ' ')
                    ++at_;
                if (!ControlWord(WordOf(word), hasParameter, int(negative ? -value : value)))
                    return false;
            } else {
                // Control symbols are one character long and take no delimiter, so a space after
                // them is text. Symbols not listed below are passed over.
                ++at_;
                if (next == '\'') {
                    if (!HexByte())
                        return false;
                } else if (next == '*') {
                    // The star applies to the next control word, where ControlWord takes it and
                    // clears it.
                    starNext_ = true;
                } else if (next == '\\' || next == '{' || next == '}') {
                    if (!TextByte(static_cast<unsigned char>(next)))
                        return false;
                } else if (next == '~') {
                    AppendCharacter(0x00A0);
                } else if (next == '_') {
                    // U+2011 is the hyphen at which no line breaks.
                    AppendCharacter(0x2011);
                } else if (next == '\n' || next == '\r') {
                    // A backslash before a line break means \par. With CR LF the LF that remains
                    // is dropped as a plain line break.
                    if (!ControlWord(RtfWord::par, false, 0))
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

// The new group starts as a copy of its parent, so formatting, destination and field carry
// inwards, and closing it restores the parent's state. The stack includes the base group: with a
// limit of 3, three nested groups open and the fourth is refused.
bool RtfParser::OpenGroup()
{
    if (int(groups_.size()) > limits_.maxGroupDepth)
        return Fail(L"the rich text nests groups deeper than " + std::to_wstring(limits_.maxGroupDepth));
    Group group = groups_.back();
    groups_.push_back(group);
    pendingSkip_ = 0;
    return true;
}

// Ends whatever the group was collecting. Work that needs the group's own state comes before the
// pop, work for its parent after it.
bool RtfParser::CloseGroup()
{
    if (groups_.size() <= 1)
        return true; // an unmatched brace ends nothing
    const Group closing = groups_.back();
    // Groups inside picture data inherit the Picture destination, so the picture is complete when
    // its outermost group closes. FinishPicture runs before the pop because it takes its character
    // format from the top group.
    if (closing.destination == Destination::Picture && groups_[groups_.size() - 2].destination != Destination::Picture)
        FinishPicture();
    if (closing.destination == Destination::FontName || closing.destination == Destination::FontTable) {
        // Stores a font name that no semicolon ended. After a semicolon fontName_ is already empty
        // and the entry stays as it was.
        if (!fontName_.isEmpty())
            fonts_[fontNumber_] = fontName_.trimmed();
        fontName_.clear();
    }
    groups_.pop_back();
    pendingSkip_ = 0;
    // The numbering described in a \pn group belongs to the paragraph around it, so it is set on
    // the parent once the inner group is gone. A style of 0 means the group named none.
    if (closing.destination == Destination::LegacyList && groups_.back().destination != Destination::LegacyList &&
        legacyStyle_ != 0) {
        const auto style = QTextListFormat::Style(legacyStyle_);
        groups_.back().paragraph.list = LegacyList(style);
        groups_.back().paragraph.level = 0;
        content_.lists[LegacyList(style)] = style;
    }
    return true;
}

// Destination words are tried first, as they can change what the group collects. After that each
// destination picks out the words it knows and ignores the others; only Body goes on to
// formatting, paragraphs and tables.
bool RtfParser::ControlWord(RtfWord word, bool hasParameter, int parameter)
{
    // The star is taken off before anything else, so it cannot mark a later word.
    const bool starred = starNext_;
    starNext_ = false;
    Group& group = groups_.back();
    if (Destinations(word, starred))
        return true;
    switch (group.destination) {
    case Destination::Skip: return true;
    case Destination::FontTable:
    case Destination::FontName:
        // In the font table \f chooses the entry that the following name fills; in body text the
        // same word selects a font.
        if (word == RtfWord::f) {
            fontNumber_ = parameter;
            fontName_.clear();
        }
        return true;
    case Destination::ColorTable:
        if (word == RtfWord::red || word == RtfWord::green || word == RtfWord::blue) {
            (word == RtfWord::red ? red_ : word == RtfWord::green ? green_ : blue_) = std::clamp(parameter, 0, 255);
            // Tells an entry that names a colour, black included, from an empty one.
            colorSeen_ = true;
        }
        return true;
    case Destination::Picture:
        if (word == RtfWord::bin)
            return Binary(hasParameter ? parameter : 0);
        if (word == RtfWord::pngblip || word == RtfWord::jpegblip)
            picture_.kind = word == RtfWord::pngblip ? "pngblip" : "jpegblip";
        else if (word == RtfWord::emfblip || word == RtfWord::wmetafile || word == RtfWord::macpict ||
                 word == RtfWord::dibitmap || word == RtfWord::wbitmap || word == RtfWord::pmmetafile)
            picture_.kind = "other";
        else if (word == RtfWord::picwgoal)
            picture_.goalWidth = parameter;
        else if (word == RtfWord::pichgoal)
            picture_.goalHeight = parameter;
        else if (word == RtfWord::picw)
            picture_.width = parameter;
        else if (word == RtfWord::pich)
            picture_.height = parameter;
        else if (word == RtfWord::picscalex)
            picture_.scaleX = parameter;
        else if (word == RtfWord::picscaley)
            picture_.scaleY = parameter;
        return true;
    // Words fill the newest list and its newest level, hence the checks for empty vectors when a
    // word comes before its \list or \listlevel. A level counts as format 0, decimal, until
    // \levelnfc or \levelnfcn says otherwise.
    case Destination::ListTable:
        if (word == RtfWord::list)
            listDefinitions_.push_back({});
        else if (word == RtfWord::listlevel && !listDefinitions_.empty())
            listDefinitions_.back().levelFormats.push_back(0);
        else if ((word == RtfWord::levelnfc || word == RtfWord::levelnfcn) && !listDefinitions_.empty() &&
                 !listDefinitions_.back().levelFormats.empty())
            listDefinitions_.back().levelFormats.back() = parameter;
        else if (word == RtfWord::listid && !listDefinitions_.empty())
            listDefinitions_.back().id = parameter;
        return true;
    // An override names its list first and its own number after it: \listid7 and then \ls1 records
    // overrides_[1] = 7. Finish joins these to the list definitions.
    case Destination::ListOverrides:
        if (word == RtfWord::listid)
            overrideList_ = parameter;
        else if (word == RtfWord::ls)
            overrides_[parameter] = overrideList_;
        return true;
    // Later words replace earlier ones, except that \pnlvlbody sets decimal only while no style is
    // known. \pnlvlbody\pnucrm therefore ends as upper Roman.
    case Destination::LegacyList:
        if (word == RtfWord::pnlvlblt)
            legacyStyle_ = QTextListFormat::ListDisc;
        else if (word == RtfWord::pnlvlbody && legacyStyle_ == 0)
            legacyStyle_ = QTextListFormat::ListDecimal;
        else if (word == RtfWord::pndec)
            legacyStyle_ = QTextListFormat::ListDecimal;
        else if (word == RtfWord::pnlcltr)
            legacyStyle_ = QTextListFormat::ListLowerAlpha;
        else if (word == RtfWord::pnucltr)
            legacyStyle_ = QTextListFormat::ListUpperAlpha;
        else if (word == RtfWord::pnlcrm)
            legacyStyle_ = QTextListFormat::ListLowerRoman;
        else if (word == RtfWord::pnucrm)
            legacyStyle_ = QTextListFormat::ListUpperRoman;
        return true;
    case Destination::FieldInstruction:
        if (word == RtfWord::bin)
            return Binary(hasParameter ? parameter : 0);
        return true;
    case Destination::Body: break;
    }
    if (word == RtfWord::bin)
        return Binary(hasParameter ? parameter : 0);
    if (word == RtfWord::deff) {
        defaultFont_ = parameter;
        return true;
    }
    if (word == RtfWord::u) {
        AppendCharacter(char16_t(parameter < 0 ? parameter + 65536 : parameter));
        pendingSkip_ = group.unicodeSkip;
        return true;
    }
    if (word == RtfWord::uc) {
        // The count is kept in the group, so it returns to the former value when the group closes.
        group.unicodeSkip = std::clamp(parameter, 0, 10);
        return true;
    }
    if (CharacterWord(word, hasParameter, parameter) || ParagraphWord(word, hasParameter, parameter))
        return true;
    TableWords(word, hasParameter, parameter);
    return true;
}

// Returns true when the word has been dealt with. A destination is set on the current group and so
// lasts until that group closes, with the groups inside inheriting it.
bool RtfParser::Destinations(RtfWord word, bool starred)
{
    Group& group = groups_.back();
    auto become = [&](Destination destination) {
        group.destination = destination;
        return true;
    };
    // Nothing inside a skipped group can bring it back to life, not even a picture or a field.
    if (group.destination == Destination::Skip)
        return true;
    if (word == RtfWord::fonttbl)
        return become(Destination::FontTable);
    if (word == RtfWord::colortbl)
        return become(Destination::ColorTable);
    if (word == RtfWord::pict) {
        // Each \pict starts from an empty picture, so no data or sizes of the one before remain.
        picture_ = Picture{};
        return become(Destination::Picture);
    }
    if (word == RtfWord::listtable)
        return become(Destination::ListTable);
    if (word == RtfWord::listoverridetable)
        return become(Destination::ListOverrides);
    if (word == RtfWord::pn) {
        legacyStyle_ = 0;
        return become(Destination::LegacyList);
    }
    if (word == RtfWord::shppict)
        return true; // its picture is read as any other
    if (word == RtfWord::field) {
        // The group keeps an index, which stays valid while fields_ grows. The groups of \fldinst
        // and \fldrslt inherit it, and through it the result finds its instruction.
        fields_.push_back({});
        group.field = int(fields_.size()) - 1;
        return true;
    }
    if (word == RtfWord::fldinst)
        return become(Destination::FieldInstruction);
    if (word == RtfWord::fldrslt) {
        // The instruction is read here, so it has to come before the result. Its effect lands on
        // this group's character state and ends with the group.
        StartFieldResult();
        return become(Destination::Body);
    }
    // Text of these groups must not reach the body. \pntext and \listtext hold list markers that
    // the document's lists draw themselves, and \nonshppict holds a second form of a picture
    // already given in \shppict.
    static const RtfWord kSkipped[] = {
        RtfWord::stylesheet,
        RtfWord::info,
        RtfWord::header,
        RtfWord::headerl,
        RtfWord::headerr,
        RtfWord::headerf,
        RtfWord::footer,
        RtfWord::footerl,
        RtfWord::footerr,
        RtfWord::footerf,
        RtfWord::footnote,
        RtfWord::pntext,
        RtfWord::listtext,
        RtfWord::nonshppict,
        RtfWord::xmlnstbl,
        RtfWord::themedata,
        RtfWord::colorschememapping,
        RtfWord::latentstyles,
        RtfWord::rsidtbl,
        RtfWord::generator,
        RtfWord::datastore,
        RtfWord::objdata,
        RtfWord::filetbl,
        RtfWord::revtbl,
        RtfWord::annotation,
        RtfWord::atnid,
        RtfWord::atnauthor,
        RtfWord::pgdsctbl,
        RtfWord::bkmkstart,
        RtfWord::bkmkend,
        RtfWord::title,
        RtfWord::author,
        RtfWord::operatorName,
        RtfWord::comment,
    };
    for (RtfWord skipped : kSkipped)
        if (word == skipped)
            return become(Destination::Skip);
    // This comes after the known words, so \*\fldinst, \*\pn and \*\shppict are still read
    // although they carry a star.
    if (starred)
        return become(Destination::Skip); // a destination this reader does not know
    return false;
}

// Changes the state of the top group, or appends the character a word stands for. False means that
// the word is not a character word and ControlWord should try the next kind. Font sizes are in
// half points, held between 2 and 3276; \fs alone means 24, which is 12 points.
bool RtfParser::CharacterWord(RtfWord word, bool hasParameter, int parameter)
{
    Character& character = groups_.back().character;
    // A switch alone turns on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParameter || parameter != 0;
    if (word == RtfWord::plain) {
        // The link and the page field come from the surrounding field and not from formatting, so
        // \plain must not end them.
        const Character kept = character;
        character = Character{};
        character.href = kept.href;
        character.field = kept.field;
    } else if (word == RtfWord::b)
        character.bold = on;
    else if (word == RtfWord::i)
        character.italic = on;
    else if (word == RtfWord::ul)
        character.underline = on;
    else if (word == RtfWord::ulnone)
        character.underline = false;
    else if (word == RtfWord::f)
        character.font = parameter;
    else if (word == RtfWord::fs)
        character.halfPoints = std::clamp(hasParameter ? parameter : 24, 2, 3276);
    else if (word == RtfWord::cf)
        character.foreground = parameter;
    else if (word == RtfWord::cb || word == RtfWord::highlight || word == RtfWord::chcbpat)
        character.background = parameter;
    else if (word == RtfWord::tab)
        AppendCharacter(u'\t');
    else if (word == RtfWord::line)
        AppendCharacter(char16_t(0x2028));
    else if (word == RtfWord::emdash)
        AppendCharacter(char16_t(0x2014));
    else if (word == RtfWord::endash)
        AppendCharacter(char16_t(0x2013));
    else if (word == RtfWord::bullet)
        AppendCharacter(char16_t(0x2022));
    else if (word == RtfWord::lquote)
        AppendCharacter(char16_t(0x2018));
    else if (word == RtfWord::rquote)
        AppendCharacter(char16_t(0x2019));
    else if (word == RtfWord::ldblquote)
        AppendCharacter(char16_t(0x201C));
    else if (word == RtfWord::rdblquote)
        AppendCharacter(char16_t(0x201D));
    else
        return false;
    return true;
}

// These words change the group's state, which EndParagraph reads when the paragraph ends. \pard
// puts all of it back to defaults, list and table membership included, so \intbl has to follow it
// again. Section and page breaks end a paragraph like \par.
bool RtfParser::ParagraphWord(RtfWord word, bool hasParameter, int parameter)
{
    (void)hasParameter;
    Paragraph& paragraph = groups_.back().paragraph;
    if (word == RtfWord::par || word == RtfWord::sect || word == RtfWord::page)
        EndParagraph();
    else if (word == RtfWord::pard)
        paragraph = Paragraph{};
    else if (word == RtfWord::ql)
        paragraph.alignment = Qt::AlignLeft;
    else if (word == RtfWord::qc)
        paragraph.alignment = Qt::AlignHCenter;
    else if (word == RtfWord::qr)
        paragraph.alignment = Qt::AlignRight;
    else if (word == RtfWord::qj)
        paragraph.alignment = Qt::AlignJustify;
    else if (word == RtfWord::li)
        paragraph.leftIndent = std::clamp(parameter, 0, 31680);
    else if (word == RtfWord::ls)
        paragraph.list = std::max(parameter, 0);
    else if (word == RtfWord::ilvl)
        paragraph.level = std::clamp(parameter, 0, 8);
    else
        return false;
    return true;
}

// \trowd starts a new set of cell edges and each \cellx adds one; the set stays for later rows
// until the next \trowd. Nested cells and rows go through the same calls as outer ones. Unknown
// words end here without effect.
void RtfParser::TableWords(RtfWord word, bool hasParameter, int parameter)
{
    (void)hasParameter;
    Paragraph& paragraph = groups_.back().paragraph;
    if (word == RtfWord::intbl)
        paragraph.inTable = true;
    else if (word == RtfWord::itap)
        paragraph.inTable = parameter > 0;
    else if (word == RtfWord::trowd)
        cellRight_.clear();
    else if (word == RtfWord::cellx)
        cellRight_.push_back(std::clamp(parameter, 0, 31680 * 4));
    else if (word == RtfWord::cell || word == RtfWord::nestcell)
        EndCell();
    else if (word == RtfWord::row || word == RtfWord::nestrow)
        EndRow();
}

// Jumps over raw bytes, which may hold braces and backslashes that must not be read as RTF. On
// entry at_ is at the first data byte, since Parse has already taken the delimiting space. Data is
// kept for a picture and passed over elsewhere.
bool RtfParser::Binary(int length)
{
    if (length < 0 || std::size_t(length) > limits_.maxBinaryBytes)
        return Fail(L"a binary run of the rich text is longer than " + std::to_wstring(limits_.maxBinaryBytes) +
                    L" bytes");
    // Compared with what is left, as at_ plus the length is not needed and at_ is at most the
    // size.
    if (std::size_t(length) > bytes_.size() - at_)
        return Fail(L"a binary run of the rich text goes past its end");
    if (groups_.back().destination == Destination::Picture) {
        // The limit holds for the whole picture, which may come in several binary runs or mix them
        // with hexadecimal digits.
        if (picture_.data.size() + std::size_t(length) > limits_.maxBinaryBytes)
            return Fail(L"a picture of the rich text is larger than " + std::to_wstring(limits_.maxBinaryBytes) +
                        L" bytes");
        picture_.data.append(bytes_.substr(at_, std::size_t(length)));
    }
    at_ += std::size_t(length);
    return true;
}

// Reads the two digits after \': e9 gives 14 * 16 + 9 = 233. They are checked before the
// destination is looked at, so a malformed escape refuses the input even in a skipped group.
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
        AppendInstruction(byte);
    return true;
}

// Takes one plain byte, or an escaped brace or backslash, to where the group collects. Body text
// is the case left after the switch.
bool RtfParser::TextByte(unsigned char byte)
{
    Group& group = groups_.back();
    switch (group.destination) {
    case Destination::Skip:
    case Destination::ListTable:
    case Destination::ListOverrides:
    case Destination::LegacyList: return true;
    case Destination::Picture: {
        // Picture data may be broken up by blanks; line breaks do not get this far.
        if (std::isspace(byte))
            return true;
        const int value = HexValue(char(byte));
        // Parse has already moved past the byte, so its position is at_ - 1.
        if (value < 0)
            return Fail(L"the picture data of the rich text holds a character that is not hexadecimal at byte " +
                        std::to_wstring(at_ - 1));
        if (picture_.data.size() >= limits_.maxBinaryBytes)
            return Fail(L"a picture of the rich text is larger than " + std::to_wstring(limits_.maxBinaryBytes) +
                        L" bytes");
        // The first digit of a pair waits in nibble, where -1 means none is waiting. For 4f the 4
        // is held, then 4 * 16 + 15 = 79 is stored.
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
            // An entry without components becomes an invalid colour but still takes its place, so
            // that indices match. In {\colortbl;\red255\green0\blue0;} entry 0 is invalid and \cf1
            // means red.
            colors_.push_back(colorSeen_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorSeen_ = false;
        }
        return true;
    case Destination::FieldInstruction: AppendInstruction(byte); return true;
    case Destination::Body: break;
    }
    if (pendingSkip_ > 0) {
        --pendingSkip_;
        return true;
    }
    AppendText(DecodeByte(byte));
    return true;
}

void RtfParser::AppendInstruction(unsigned char byte)
{
    // An instruction outside a field has nowhere to go; an overlong one is cut.
    const int field = groups_.back().field;
    if (field >= 0 && std::size_t(field) < fields_.size() && fields_[field].instruction.size() < 4096)
        fields_[field].instruction += char(byte);
}

QString RtfParser::DecodeByte(unsigned char byte) const
{
    if (byte >= 0x80 && byte < 0xA0)
        return QString(QChar(kCp1252High[byte - 0x80]));
    return QString(QChar(char16_t(byte)));
}

// The destination is checked here because Parse calls this directly for \~ and \_, which can also
// stand in groups that are not body text.
void RtfParser::AppendCharacter(char16_t unit)
{
    if (groups_.back().destination == Destination::Body)
        AppendText(QString(QChar(unit)));
}

// Text comes in mostly a character at a time, so it is added to the last run while the format
// stays equal. An image run is never extended, as its text stands for the picture.
void RtfParser::AppendText(const QString& text)
{
    const QTextCharFormat format = CurrentFormat();
    if (!paragraph_.runs.empty() && paragraph_.runs.back().format == format &&
        !paragraph_.runs.back().format.isImageFormat())
        paragraph_.runs.back().text += text;
    else
        paragraph_.runs.push_back({text, format});
}

// Sets just the properties the state asks for. What is left out falls to the document's defaults,
// and equal states give equal formats, on which AppendText relies to join runs.
QTextCharFormat RtfParser::CurrentFormat() const
{
    const Character& character = groups_.back().character;
    QTextCharFormat format;
    // A negative font means none was chosen, so the \deff font applies. A number missing from the
    // font table sets no family.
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
    // Index 0 leaves the colour unset, as do indices past the table and entries without a colour.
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

// Turns the collected instruction into a link or page field on the result's group, from where
// CurrentFormat puts it on each run. Of any other field the result remains as plain text. A result
// outside a field changes nothing.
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

// Decodes the collected data and adds the picture as a run of its own in the current paragraph.
void RtfParser::FinishPicture()
{
    if (picture_.kind != "pngblip" && picture_.kind != "jpegblip")
        return; // formats the editor cannot show are dropped
    QImage image = DecodeRtfPicture(picture_.data, picture_.kind == "pngblip" ? "PNG" : "JPG");
    if (image.isNull())
        return;
    // One picture is stored for each name made, so the map's size plus one is a number not used
    // yet.
    const QString name = QString::fromLatin1(RtfPictureScheme) + QString::number(content_.pictures.size() + 1);
    QTextImageFormat format;
    // The picture takes on the text's format, so one inside a hyperlink is still a link.
    format.merge(CurrentFormat());
    format.setName(name);
    format.setProperty(RtfPictureData::Bytes, QByteArray::fromStdString(picture_.data));
    format.setProperty(RtfPictureData::Jpeg, picture_.kind == "jpegblip");
    format.setProperty(RtfPictureData::Width, image.width());
    format.setProperty(RtfPictureData::Height, image.height());
    const double scaleX = std::clamp(picture_.scaleX, 1, 1000) / 100.0;
    const double scaleY = std::clamp(picture_.scaleY, 1, 1000) / 100.0;
    // Goal sizes are in twips: 1440 at 50 percent gives 1440 * 0.5 / 15 = 48 pixels. Unless both
    // are given, no size is set on the format.
    if (picture_.goalWidth > 0 && picture_.goalHeight > 0) {
        format.setWidth(std::min(picture_.goalWidth * scaleX / 15.0, 20000.0));
        format.setHeight(std::min(picture_.goalHeight * scaleY / 15.0, 20000.0));
    }
    // The image is moved away here, so its width and height had to be read above.
    content_.pictures[name] = std::move(image);
    paragraph_.runs.push_back({QString(QChar::ObjectReplacementCharacter), format});
}

// The format comes from the state at the end of the paragraph and holds for all of it, whatever
// was set while its text came in. The state is not reset: the next paragraph goes on with it until
// \pard.
void RtfParser::EndParagraph()
{
    const Paragraph& state = groups_.back().paragraph;
    paragraph_.format = QTextBlockFormat();
    paragraph_.format.setAlignment(state.alignment);
    // 720 twips make a margin of 48 pixels. Paragraphs in a list get none, since JoinList indents
    // them by level.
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
    // A cell mark proves that the paragraph is in a table, even without \intbl. Otherwise
    // EndParagraph would put it among the top-level pieces and leave the cell without it.
    groups_.back().paragraph.inTable = true;
    EndParagraph();
    rowCells_.push_back(std::move(cellParagraphs_));
    // A moved-from vector has no promised content, so it is cleared before the next cell uses it.
    cellParagraphs_.clear();
}

// Rows that follow one another gather in one table; a paragraph piece between them starts a new
// one. A row mark without cells adds nothing.
void RtfParser::EndRow()
{
    if (rowCells_.empty())
        return;
    // The edges are copied, not moved, because the next row may rely on the same definition.
    RtfTableRow row{cellRight_, std::move(rowCells_)};
    rowCells_.clear();
    cellParagraphs_.clear();
    if (content_.pieces.empty() || content_.pieces.back().rows.empty())
        content_.pieces.push_back({});
    content_.pieces.back().rows.push_back(std::move(row));
}

// Completes an open cell and row, then the last paragraph, and resolves the list numbers at the
// end, when both list tables have been read in whatever order they came. A last paragraph is added
// even when it is empty, so the content has at least one piece.
void RtfParser::Finish()
{
    if (!cellParagraphs_.empty()) {
        rowCells_.push_back(std::move(cellParagraphs_));
        cellParagraphs_.clear();
    }
    EndRow();
    // The last paragraph takes the state it ends in, even when its groups were left open.
    groups_.back().paragraph.inTable = false;
    // This comes before the groups are closed, as the paragraph's state lives in the top one.
    EndParagraph();
    while (groups_.size() > 1)
        CloseGroup();
    for (const auto& [number, listId] : overrides_) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const int id = listId;
        const auto definition = std::find_if(listDefinitions_.begin(), listDefinitions_.end(),
                                             [id](const ListDefinition& list) { return list.id == id; });
        // A number without a definition gets no style here, and the builder falls back to a disc.
        if (definition == listDefinitions_.end())
            continue;
        // Nine levels match the range 0 to 8 that \ilvl is held to. If \ls1 refers to a list with
        // formats 0 and 4, level 0 of list 1 becomes decimal and level 1 lower alpha; deeper
        // levels fall back to the list's first style, set below.
        for (std::size_t level = 0; level < definition->levelFormats.size() && level < 9; ++level)
            content_.levelStyles[{number, int(level)}] = StyleOfNumberFormat(definition->levelFormats[level]);
        if (!definition->levelFormats.empty())
            content_.lists[number] = StyleOfNumberFormat(definition->levelFormats.front());
    }
}

} // namespace rux::richedit
