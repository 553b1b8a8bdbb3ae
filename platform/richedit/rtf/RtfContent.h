#pragma once
// What the RTF reader collects before it builds a document: paragraphs of
// formatted runs, tables of such paragraphs, the pictures the runs name and
// the list styles paragraphs refer to. Kept apart from QTextDocument so that a
// refused input leaves the document untouched.

#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

#include <map>
#include <vector>

namespace rux::richedit {

struct RtfRun {
    QString text;
    QTextCharFormat format;
};

struct RtfParagraph {
    QTextBlockFormat format;
    int list = 0;  // the list it belongs to, 0 for none
    int level = 0; // its level in that list, from 0
    std::vector<RtfRun> runs;
};

struct RtfTableRow {
    std::vector<int> cellRight; // right edges in twips
    std::vector<std::vector<RtfParagraph>> cells;
};

// A top-level piece: a paragraph or, when rows is not empty, a table.
struct RtfPiece {
    RtfParagraph paragraph;
    std::vector<RtfTableRow> rows;
};

struct RtfContent {
    std::vector<RtfPiece> pieces;
    std::map<QString, QImage> pictures;                                // by resource name
    std::map<int, QTextListFormat::Style> lists;                       // list -> style of its top level
    std::map<std::pair<int, int>, QTextListFormat::Style> levelStyles; // (list, level) -> style
};

// Character formats carry a field kind for page numbers and page counts.
namespace RtfField {
inline constexpr int Property = QTextFormat::UserProperty + 0x120;
inline constexpr int PageNumber = 1;
inline constexpr int PageCount = 2;
} // namespace RtfField

// Pictures read keep the bytes they came in, so that writing them needs no encoding
// and gives back the same picture data.
namespace RtfPictureData {
inline constexpr int Bytes = QTextFormat::UserProperty + 0x121;  // QByteArray
inline constexpr int Jpeg = QTextFormat::UserProperty + 0x122;   // bool: JPEG, else PNG
inline constexpr int Width = QTextFormat::UserProperty + 0x123;  // pixels
inline constexpr int Height = QTextFormat::UserProperty + 0x124; // pixels
} // namespace RtfPictureData

// Images the reader adds to the document are named with this prefix.
inline constexpr const char* RtfPictureScheme = "rtfpicture:";

} // namespace rux::richedit
