/*
 * Turns the name of an RTF control word into an RtfWord value, so that code handling words can
 * compare enumerators and not strings. WordOf looks the name up in a constant hash table, which
 * Words builds at its first call and keeps until the program ends. A name the table lacks gives
 * RtfWord::Unknown. The match is exact, so the name has to come bare, without its backslash or its
 * number. A new word needs both an enumerator and an entry in the table.
 */
#include "platform/richedit/rtf/RtfWords.h"

#include <unordered_map>

namespace rux::richedit {

namespace {

// Hands out one shared table by reference. The language guards the building of a function-local
// static against two threads arriving at once, and afterwards the table is only read.
const std::unordered_map<std::string_view, RtfWord>& Words()
{
    // The keys are views of string literals, which last as long as the program; a key viewing a
    // temporary string would dangle. Each enumerator is spelled as its word except operatorName,
    // because operator is a C++ keyword. Were a name entered twice, the first entry would count.
    static const std::unordered_map<std::string_view, RtfWord> words{
        {"annotation", RtfWord::annotation}, {"atnauthor", RtfWord::atnauthor}, {"atnid", RtfWord::atnid},
        {"author", RtfWord::author}, {"b", RtfWord::b}, {"bin", RtfWord::bin}, {"bkmkend", RtfWord::bkmkend},
        {"bkmkstart", RtfWord::bkmkstart}, {"blue", RtfWord::blue}, {"bullet", RtfWord::bullet}, {"cb", RtfWord::cb},
        {"cell", RtfWord::cell}, {"cellx", RtfWord::cellx}, {"cf", RtfWord::cf}, {"chcbpat", RtfWord::chcbpat},
        {"colorschememapping", RtfWord::colorschememapping}, {"colortbl", RtfWord::colortbl},
        {"comment", RtfWord::comment}, {"datastore", RtfWord::datastore}, {"deff", RtfWord::deff},
        {"dibitmap", RtfWord::dibitmap}, {"emdash", RtfWord::emdash}, {"emfblip", RtfWord::emfblip},
        {"endash", RtfWord::endash}, {"f", RtfWord::f}, {"field", RtfWord::field}, {"filetbl", RtfWord::filetbl},
        {"fldinst", RtfWord::fldinst}, {"fldrslt", RtfWord::fldrslt}, {"fonttbl", RtfWord::fonttbl},
        {"footer", RtfWord::footer}, {"footerf", RtfWord::footerf}, {"footerl", RtfWord::footerl},
        {"footerr", RtfWord::footerr}, {"footnote", RtfWord::footnote}, {"fs", RtfWord::fs},
        {"generator", RtfWord::generator}, {"green", RtfWord::green}, {"header", RtfWord::header},
        {"headerf", RtfWord::headerf}, {"headerl", RtfWord::headerl}, {"headerr", RtfWord::headerr},
        {"highlight", RtfWord::highlight}, {"i", RtfWord::i}, {"ilvl", RtfWord::ilvl}, {"info", RtfWord::info},
        {"intbl", RtfWord::intbl}, {"itap", RtfWord::itap}, {"jpegblip", RtfWord::jpegblip},
        {"latentstyles", RtfWord::latentstyles}, {"ldblquote", RtfWord::ldblquote}, {"levelnfc", RtfWord::levelnfc},
        {"levelnfcn", RtfWord::levelnfcn}, {"li", RtfWord::li}, {"line", RtfWord::line}, {"list", RtfWord::list},
        {"listid", RtfWord::listid}, {"listlevel", RtfWord::listlevel},
        {"listoverridetable", RtfWord::listoverridetable}, {"listtable", RtfWord::listtable},
        {"listtext", RtfWord::listtext}, {"lquote", RtfWord::lquote}, {"ls", RtfWord::ls},
        {"macpict", RtfWord::macpict}, {"nestcell", RtfWord::nestcell}, {"nestrow", RtfWord::nestrow},
        {"nonshppict", RtfWord::nonshppict}, {"objdata", RtfWord::objdata},
        {
            "operator",
            RtfWord::operatorName},
            {"page", RtfWord::page},
            {"par", RtfWord::par},
            {"pard", RtfWord::pard},
            {"pgdsctbl", RtfWord::pgdsctbl},
            {"pich", RtfWord::pich},
            {"pichgoal", RtfWord::pichgoal},
            {"picscalex", RtfWord::picscalex},
            {"picscaley", RtfWord::picscaley},
            {"pict", RtfWord::pict},
            {"picw", RtfWord::picw},
            {"picwgoal", RtfWord::picwgoal},
            {"plain", RtfWord::plain},
            {"pmmetafile", RtfWord::pmmetafile},
            {"pn", RtfWord::pn},
            {"pndec", RtfWord::pndec},
            {"pngblip", RtfWord::pngblip},
            {"pnlcltr", RtfWord::pnlcltr},
            {"pnlcrm", RtfWord::pnlcrm},
            {"pnlvlblt", RtfWord::pnlvlblt},
            {"pnlvlbody", RtfWord::pnlvlbody},
            {"pntext", RtfWord::pntext},
            {"pnucltr", RtfWord::pnucltr},
            {"pnucrm", RtfWord::pnucrm},
            {"qc", RtfWord::qc},
            {"qj", RtfWord::qj},
            {"ql", RtfWord::ql},
            {"qr", RtfWord::qr},
            {"rdblquote", RtfWord::rdblquote},
            {"red", RtfWord::red},
            {"revtbl", RtfWord::revtbl},
            {"row", RtfWord::row},
            {"rquote", RtfWord::rquote},
            {"rsidtbl", RtfWord::rsidtbl},
            {"sect", RtfWord::sect},
            {"shppict", RtfWord::shppict},
            {"stylesheet", RtfWord::stylesheet},
            {"tab", RtfWord::tab},
            {"themedata", RtfWord::themedata},
            {"title", RtfWord::title},
            {"trowd", RtfWord::trowd},
            {"u", RtfWord::u},
            {"uc", RtfWord::uc},
            {"ul", RtfWord::ul},
            {"ulnone", RtfWord::ulnone},
            {"wbitmap", RtfWord::wbitmap},
            {"wmetafile", RtfWord::wmetafile},
            {"xmlnstbl", RtfWord::xmlnstbl},
        };
    return words;
}

} // namespace

// Case matters and no prefix is tried: "fs" gives RtfWord::fs, while "FS", "fs24" and an empty
// name give Unknown.
RtfWord WordOf(std::string_view text)
{
    // The table is keyed by string_view, so the lookup needs no std::string made from the text.
    const auto found = Words().find(text);
    return found != Words().end() ? found->second : RtfWord::Unknown;
}

} // namespace rux::richedit
