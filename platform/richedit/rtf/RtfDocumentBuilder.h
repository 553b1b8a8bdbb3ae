#pragma once
// Puts parsed RTF content into a document at a cursor: paragraphs with their
// lists, tables, pictures as document resources.

#include "platform/richedit/rtf/RtfContent.h"

#include <QTextCursor>

#include <map>

class QTextDocument;

class QTextList;

namespace rux::richedit {

// A resource name for an image that the document does not use yet.
QString UnusedPictureName(const QTextDocument& document);

class RtfDocumentBuilder {
public:
    explicit RtfDocumentBuilder(QTextCursor& cursor) : cursor_(cursor) {}

    // The first paragraph joins the cursor's block; the rest follow as blocks of their own.
    void Insert(const RtfContent& content);

private:
    void InsertParagraph(const RtfParagraph& paragraph, const RtfContent& content);
    void InsertRuns(const RtfParagraph& paragraph);
    void InsertTable(const std::vector<RtfTableRow>& rows, const RtfContent& content);
    void StartBlock(const QTextBlockFormat& format);
    void JoinList(const RtfParagraph& paragraph, const RtfContent& content);

    QTextCursor& cursor_;
    bool freshBlock_ = true;
    std::map<std::pair<int, int>, QTextList*> lists_;
    std::map<QString, QString> pictureNames_; // read name -> name in the document
};

} // namespace rux::richedit
