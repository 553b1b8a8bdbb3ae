// Field instructions: HYPERLINK "target" (with \l for a place in the document), PAGE and NUMPAGES.

#include "platform/richedit/rtf/RtfFieldInstruction.h"

#include <QStringList>

namespace rux::richedit {

namespace {

// The first quoted text after from, backslash escapes taken literally; the
// first bare word when nothing is quoted.
QString Argument(const QString& text)
{
    // An opening quote without a closing one takes the rest of the text.
    const qsizetype open = text.indexOf(u'"');
    if (open < 0)
        return text.simplified().section(u' ', 0, 0);
    QString value;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            value += text[++i];
        } else if (text[i] == u'"') {
            break;
        } else {
            value += text[i];
        }
    }
    return value;
}

} // namespace

RtfFieldInstruction ParseFieldInstruction(const std::string& instruction)
{
    const QString text = QString::fromLatin1(instruction).trimmed();
    const QString keyword = text.section(u' ', 0, 0, QString::SectionSkipEmpty).toUpper();
    RtfFieldInstruction result;
    if (keyword == u"PAGE") {
        result.kind = RtfFieldInstruction::Kind::PageNumber;
    } else if (keyword == u"NUMPAGES") {
        result.kind = RtfFieldInstruction::Kind::PageCount;
    } else if (keyword == u"HYPERLINK") {
        // The text is trimmed, so the keyword found here is the one at its start.
        QString rest = text.mid(text.indexOf(keyword, 0, Qt::CaseInsensitive) + keyword.size()).trimmed();
        const bool local = rest.startsWith(u"\\l");
        if (local)
            rest = rest.mid(2);
        // A place in the document becomes a fragment: HYPERLINK \l "intro" gives #intro. With no
        // name after it the field stays Other.
        result.target = (local ? QStringLiteral("#") : QString()) + Argument(rest);
        if (!result.target.isEmpty() && result.target != u"#")
            result.kind = RtfFieldInstruction::Kind::Hyperlink;
    }
    return result;
}

// Quotes and backslashes are escaped in the way Argument undoes: a"b is written as a\"b and read
// back as a"b.
std::string HyperlinkInstruction(const QString& target)
{
    QString escaped;
    for (QChar c : target) {
        if (c == u'"' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return "HYPERLINK \"" + escaped.toStdString() + "\"";
}

} // namespace rux::richedit
