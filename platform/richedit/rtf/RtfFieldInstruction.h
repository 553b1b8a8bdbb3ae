#pragma once
// The instruction of an RTF field as the reader and writer use it: a hyperlink
// with its target, a page number, a page count, or something else whose
// result is kept as plain text.

#include <QString>

#include <string>

namespace rux::richedit {

struct RtfFieldInstruction {
    enum class Kind { Other, Hyperlink, PageNumber, PageCount };
    Kind kind = Kind::Other;
    QString target;
};

RtfFieldInstruction ParseFieldInstruction(const std::string& instruction);
// The instruction text written for a hyperlink to target.
std::string HyperlinkInstruction(const QString& target);

} // namespace rux::richedit
