// Writing RTF: the body is written first while the font, colour and list
// tables fill, then the header with those tables goes before it. Every run is
// a group of its own with its whole character format, so that any reader
// takes each run alone.

#include "platform/richedit/rtf/RtfWriter.h"

#include "platform/richedit/rtf/RtfContent.h"
#include "platform/richedit/rtf/RtfFieldInstruction.h"
#include "platform/richedit/rtf/RtfPicture.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <map>
#include <vector>

namespace rux::richedit {

namespace {

// Stands for an empty document, in place of a font table and one empty paragraph.
constexpr const char* kEmptyNote = "{\\rtf\\ansi}";

// The number that \levelnfc takes for a list style. Styles without a case, such as disc, circle
// and square, share 23, the bullet; ListTables tests for that number when it chooses the text of a
// level.
int ListNumberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

// Holds the state of one writing: the body so far and the tables its runs refer to by number.
// FontNumber, ColorNumber and ListNumber add an entry at its first use, so a number in the body
// matches its place in the table that Header writes.
class Writer {
public:
    // Both documents are held by reference and must outlive the Writer. They differ when a
    // selection is written: the text then comes from a temporary document, the pictures from the
    // one selected in.
    Writer(const QTextDocument& document, const QTextDocument& resources) : document_(document), resources_(resources)
    {
        // The default font takes number 0, which \deff0 in the header names.
        fonts_.push_back(document.defaultFont().family());
    }

    // Meant to be called once for each Writer, because body_ is only ever appended to. The closing
    // brace matches the one that opens in Header.
    std::string Write()
    {
        WriteFrame(*document_.rootFrame());
        return Header() + body_ + "}";
    }

private:
    // \par goes between items and not after the last one, so two paragraphs give one \par and no
    // empty third. Tables end their own rows and need none. A child frame that is not a table is
    // passed over with its contents.
    void WriteFrame(const QTextFrame& frame)
    {
        // The iterators are gathered first so that the loop can tell whether another item follows.
        std::vector<QTextFrame::iterator> items;
        for (auto it = frame.begin(); !it.atEnd(); ++it)
            items.push_back(it);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (auto* table = qobject_cast<QTextTable*>(items[i].currentFrame())) {
                WriteTable(*table);
            } else if (items[i].currentFrame() == nullptr) {
                WriteBlock(items[i].currentBlock(), false);
                if (i + 1 < items.size() && items[i + 1].currentFrame() == nullptr)
                    body_ += "\\par\n";
                else if (i + 1 < items.size())
                    body_ += "\\par\n"; // the paragraph before a table ends as any other
            }
        }
    }

    void WriteTable(const QTextTable& table)
    {
        // May hold fewer entries than the table has columns, or none, hence the bounds check
        // below.
        const QVector<QTextLength> widths = table.format().columnWidthConstraints();
        for (int row = 0; row < table.rows(); ++row) {
            body_ += "\\trowd\\trgaph108";
            int right = 0;
            for (int column = 0; column < table.columns(); ++column) {
                const bool fixed = column < widths.size() && widths[column].type() == QTextLength::FixedLength;
                // \cellx takes the right edge of a cell, not its width, so the widths add up. A
                // fixed width is in pixels, at 15 twips each (1440 to the inch over 96). Other
                // columns share 9000 twips: four of them end at 2250, 4500, 6750 and 9000.
                right += fixed ? int(std::lround(widths[column].rawValue() * 15)) : 9000 / table.columns();
                body_ += "\\cellx" + std::to_string(right);
            }
            body_ += "\n";
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                // For a position covered by a merged cell, cellAt returns the merged cell, whose
                // own row and column are its top left corner. An empty cell is written there, so
                // that the row has as many \cell as \cellx and the text appears once.
                if (cell.row() != row || cell.column() != column) {
                    body_ += "\\pard\\intbl\\cell\n";
                    continue;
                }
                // Paragraphs of a cell are parted by \par, and \cell ends the last one.
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (it.currentFrame() != nullptr)
                        continue; // a table inside a cell is not kept
                    if (!first)
                        body_ += "\\par\n";
                    WriteBlock(it.currentBlock(), true);
                    first = false;
                }
                body_ += "\\cell\n";
            }
            body_ += "\\row\n";
        }
    }

    // Writes one paragraph without its end mark; the caller adds \par or \cell, whichever fits.
    void WriteBlock(const QTextBlock& block, bool inTable)
    {
        // Paragraph settings carry over from one paragraph to the next in RTF, so each starts from
        // a reset and states its own.
        body_ += "\\pard";
        if (inTable)
            body_ += "\\intbl";
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        body_ += alignment == Qt::AlignHCenter   ? "\\qc"
                 : alignment == Qt::AlignRight   ? "\\qr"
                 : alignment == Qt::AlignJustify ? "\\qj"
                                                 : "\\ql";
        if (QTextList* list = block.textList()) {
            // Indents count from 1 and levels from 0, up to the nine that ListTables defines.
            // Indent 3 gives level 2 and a left indent of 2160 twips; indent 12 is held at level
            // 8.
            const int level = std::clamp(list->format().indent() - 1, 0, 8);
            body_ += "\\ls" + std::to_string(ListNumber(list)) + "\\ilvl" + std::to_string(level) + "\\fi-360\\li" +
                     std::to_string(720 * (level + 1));
        } else if (block.blockFormat().leftMargin() > 0) {
            body_ += "\\li" + std::to_string(std::lround(block.blockFormat().leftMargin() * 15));
        }
        body_ += " ";
        QString openLink;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            // A link spans neighbouring fragments with the same address, so a link with one bold
            // word stays one field. The old field is closed before a new one opens.
            if (href != openLink) {
                if (!openLink.isEmpty())
                    body_ += "}}}";
                if (!href.isEmpty())
                    body_ += "{\\field{\\*\\fldinst{" + Escape(QString::fromStdString(HyperlinkInstruction(href))) +
                             "}}{\\fldrslt{";
                openLink = href;
            }
            WriteFragment(fragment);
        }
        // The three braces close the inner group, \fldrslt and \field. A link running into the
        // next paragraph is opened again there, so no group crosses a paragraph mark.
        if (!openLink.isEmpty())
            body_ += "}}}";
    }

    void WriteFragment(const QTextFragment& fragment)
    {
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            // Equal pictures side by side can share one fragment, with one character for each
            // picture.
            for (int i = 0; i < fragment.length(); ++i)
                WritePicture(format.toImageFormat());
            return;
        }
        // Zero when the property is not set, which leaves the run as plain text. For a page field
        // the run itself becomes the \fldrslt, the text shown until a reader works the field out.
        const int field = format.intProperty(RtfField::Property);
        if (field == RtfField::PageNumber || field == RtfField::PageCount)
            body_ += std::string("{\\field{\\*\\fldinst{") + (field == RtfField::PageNumber ? "PAGE" : "NUMPAGES") +
                     "}}{\\fldrslt";
        // Appended piece by piece: a temporary built from "{" trips a false overlap warning of the optimiser.
        body_ += '{';
        body_ += CharacterFormat(format);
        body_ += ' ';
        body_ += Escape(fragment.text());
        body_ += '}';
        if (field == RtfField::PageNumber || field == RtfField::PageCount)
            body_ += "}}";
    }

    void WritePicture(const QTextImageFormat& format)
    {
        // A picture read from RTF goes back in the bytes it came in; others are written as PNG.
        std::string bytes = format.property(RtfPictureData::Bytes).toByteArray().toStdString();
        bool jpeg = format.boolProperty(RtfPictureData::Jpeg);
        int pixelWidth = format.intProperty(RtfPictureData::Width);
        int pixelHeight = format.intProperty(RtfPictureData::Height);
        if (bytes.empty()) {
            // The document may hold the picture as a QImage or a QPixmap, so both are tried.
            const QVariant resource = resources_.resource(QTextDocument::ImageResource, QUrl(format.name()));
            QImage image = resource.value<QImage>();
            if (image.isNull())
                image = resource.value<QPixmap>().toImage();
            if (image.isNull())
                return; // a picture the document cannot show is not written
            bytes = EncodePng(image);
            jpeg = false;
            pixelWidth = image.width();
            pixelHeight = image.height();
        }
        // A format without a size of its own shows the picture at its pixel size. The goal sizes
        // are in twips: a width of 200 pixels gives 3000.
        const double width = format.width() > 0 ? format.width() : pixelWidth;
        const double height = format.height() > 0 ? format.height() : pixelHeight;
        body_ += std::string("{\\pict") + (jpeg ? "\\jpegblip" : "\\pngblip") + "\\picw" + std::to_string(pixelWidth) +
                 "\\pich" + std::to_string(pixelHeight) + "\\picwgoal" + std::to_string(std::lround(width * 15)) +
                 "\\pichgoal" + std::to_string(std::lround(height * 15)) + "\n";
        static const char kHex[] = "0123456789abcdef";
        const std::size_t start = body_.size();
        // Sized in one step: two digits a byte and a line break after each full 64 bytes. 130
        // bytes need 260 + 2 = 262 characters, just what the loop writes.
        body_.resize(start + bytes.size() * 2 + bytes.size() / 64);
        char* out = body_.data() + start;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            *out++ = kHex[byte >> 4];
            *out++ = kHex[byte & 15];
            if (i % 64 == 63)
                *out++ = '\n';
        }
        body_.resize(std::size_t(out - body_.data()));
        body_ += "}";
    }

    // Gives the whole format of a run as control words. Fonts and colours not met before are added
    // to their tables on the way, so this has to run before Header.
    std::string CharacterFormat(const QTextCharFormat& format)
    {
        const QStringList families = format.fontFamilies().toStringList();
        const QString family = !families.isEmpty() ? families.front() : document_.defaultFont().family();
        double points = format.fontPointSize();
        // A run without a point size takes that of the default font; pointSizeF is -1 when that
        // font is sized in pixels, and then 12 is used.
        if (points <= 0)
            points = document_.defaultFont().pointSizeF() > 0 ? document_.defaultFont().pointSizeF() : 12;
        // \fs counts half points, so 10.5 points is written as 21.
        std::string text =
            "\\f" + std::to_string(FontNumber(family)) + "\\fs" + std::to_string(std::lround(points * 2));
        // RTF has bold or not bold, so weights above Medium, DemiBold among them, become bold.
        if (format.fontWeight() > QFont::Medium)
            text += "\\b";
        if (format.fontItalic())
            text += "\\i";
        if (format.fontUnderline())
            text += "\\ul";
        if (format.foreground().style() != Qt::NoBrush)
            text += "\\cf" + std::to_string(ColorNumber(format.foreground().color()));
        // The background goes out under two words, for readers that know just one of them. The
        // second ColorNumber call finds the entry the first one made.
        if (format.background().style() != Qt::NoBrush)
            text += "\\chcbpat" + std::to_string(ColorNumber(format.background().color())) + "\\cb" +
                    std::to_string(ColorNumber(format.background().color()));
        return text;
    }

    // Makes text fit for an RTF group using ASCII characters only. The order of the tests matters:
    // tab is below 0x20 and has to be caught before control characters are dropped.
    static std::string Escape(const QString& text)
    {
        std::string out;
        out.reserve(std::size_t(text.size()));
        for (QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit == u'\\' || unit == u'{' || unit == u'}') {
                out += '\\';
                out += char(unit);
            } else if (unit == u'\t') {
                out += "\\tab ";
            } else if (unit == 0x2028 || unit == 0x2029) {
                out += "\\line ";
            } else if (unit == 0x00A0) {
                out += "\\~";
            } else if (unit == QChar::ObjectReplacementCharacter || unit < 0x20) {
                // The object replacement character marks the place of an object and is no text of
                // its own.
                continue;
            } else if (unit < 0x80) {
                out += char(unit);
            } else if (unit >= 0xA0 && unit <= 0xFF) {
                // Latin-1 coincides with the code page here; readers without \\u take these.
                static const char kHex[] = "0123456789abcdef";
                out += "\\'";
                out += kHex[unit >> 4];
                out += kHex[unit & 15];
            } else {
                out += "\\u" + std::to_string(int(std::int16_t(unit))) + "?";
            }
        }
        return out;
    }

    int FontNumber(const QString& family)
    {
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == family)
                return int(i);
        fonts_.push_back(family);
        return int(fonts_.size()) - 1;
    }

    // Numbers start at 1, because 0 is the empty first entry of the colour table, the automatic
    // colour. rgb() leaves out transparency, so colours differing only in alpha share an entry.
    int ColorNumber(const QColor& color)
    {
        const QRgb rgb = color.rgb();
        for (std::size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == rgb)
                return int(i) + 1;
        colors_.push_back(rgb);
        return int(colors_.size());
    }

    // Keyed by the list object and not by its style, so two lists of the same look stay apart and
    // each counts for itself. List number n has its style at listStyles_[n - 1].
    int ListNumber(QTextList* list)
    {
        const auto found = lists_.find(list);
        if (found != lists_.end())
            return found->second;
        const int number = int(lists_.size()) + 1;
        lists_[list] = number;
        listStyles_.push_back(list->format().style());
        return number;
    }

    // Leaves its group open, for Write to add the body and close it.
    std::string Header() const
    {
        std::string header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            header += "{\\f" + std::to_string(i) + "\\fnil " + Escape(fonts_[i]) + ";}";
        header += "}\n";
        if (!colors_.empty()) {
            header += "{\\colortbl ;";
            for (QRgb rgb : colors_)
                header += "\\red" + std::to_string(qRed(rgb)) + "\\green" + std::to_string(qGreen(rgb)) + "\\blue" +
                          std::to_string(qBlue(rgb)) + ";";
            header += "}\n";
        }
        if (!listStyles_.empty())
            header += ListTables();
        return header;
    }

    // A paragraph's \ls names an override, and the override names a list by \listid. Each list has
    // one override, and both carry the same number, from 1 up.
    std::string ListTables() const
    {
        std::string table = "{\\*\\listtable";
        for (std::size_t i = 0; i < listStyles_.size(); ++i) {
            const int format = ListNumberFormat(listStyles_[i]);
            table += "{\\list\\listtemplateid" + std::to_string(i + 1);
            // All nine levels get the style of the list, so a paragraph finds a definition at
            // whatever level WriteBlock gives it.
            for (int level = 0; level < 9; ++level) {
                table += "{\\listlevel\\levelnfc" + std::to_string(format) + "\\levelnfcn" + std::to_string(format) +
                         "\\leveljc0\\levelstartat1";
                // The first byte of the text is its length: one character for the bullet, two for
                // a number and its full stop. Levels stay below 9, so "0" and the level make one
                // two-digit hexadecimal byte.
                table += format == 23 ? "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
                                      : "{\\leveltext\\'02\\'0" + std::to_string(level) + ".;}{\\levelnumbers\\'01;}";
                table += "\\fi-360\\li" + std::to_string(720 * (level + 1)) + "}";
            }
            table += "\\listid" + std::to_string(i + 1) + "}";
        }
        table += "}\n{\\*\\listoverridetable";
        for (std::size_t i = 0; i < listStyles_.size(); ++i)
            table += "{\\listoverride\\listid" + std::to_string(i + 1) + "\\listoverridecount0\\ls" +
                     std::to_string(i + 1) + "}";
        return table + "}\n";
    }

    const QTextDocument& document_;
    const QTextDocument& resources_;
    std::string body_;
    std::vector<QString> fonts_;
    std::vector<QRgb> colors_;
    std::map<QTextList*, int> lists_;
    std::vector<QTextListFormat::Style> listStyles_;
};

// Only the closing paragraph mark: no text, picture, table or second paragraph.
bool IsEmpty(const QTextDocument& document)
{
    // An empty document still counts one character. One that holds an empty list item is not
    // empty, or its bullet would be lost.
    return document.characterCount() <= 1 && !document.firstBlock().textList();
}

} // namespace

std::string WriteRtf(const QTextDocument& document)
{
    if (IsEmpty(document))
        return kEmptyNote;
    return Writer(document, document).Write();
}

// The cursor must belong to a document. An empty selection still gives a header and one empty
// paragraph, since the IsEmpty test is not made here.
std::string WriteRtfSelection(const QTextCursor& cursor)
{
    QTextDocument part;
    // Runs that name no font or size fall back on the default font, so the copy needs the one of
    // the source.
    part.setDefaultFont(cursor.document()->defaultFont());
    QTextCursor(&part).insertFragment(cursor.selection());
    return Writer(part, *cursor.document()).Write();
}

} // namespace rux::richedit
