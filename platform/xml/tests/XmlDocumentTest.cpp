#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlText.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace rux::xml;

namespace {

// Text handed to the parser: ASCII as it is, the rest as UTF-8, and code
// points no encoding carries as U+FFFD, wherever they stand.
TEST(XmlTextTest, WideTextBecomesUtf8WithUnencodableCodePointsReplaced)
{
    const struct {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"Name", "Name"},
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
        {L"\x7f", "\x7f"},
        {L"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {L"plain then \u00e9", "plain then \xc3\xa9"},
        {std::wstring(L"x") + wchar_t(0xD800), "x\xef\xbf\xbd"},
        {std::wstring(1, wchar_t(0x110000)) + L"y", "\xef\xbf\xbdy"},
        {std::wstring(1, wchar_t(-1)), "\xef\xbf\xbd"},
        {std::wstring(1, wchar_t(0x1F600)), "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rux::xml::XmlTextFromWide(c.wide), c.utf8) << c.utf8;
}

TEST(XmlDocumentTest, LoadDropsWhitespaceOnlyTextAndKeepsOrder)
{
    XmlDocument document;
    ASSERT_TRUE(document.LoadText(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Root>\n  <b x=\"1\" y=\"two\"/>\n"
                                  L"  <a>  text  </a>\n  <c/>\n</Root>"));
    const XmlNode root = document.DocumentElement();
    EXPECT_EQ(root.Name(), L"Root");
    const std::vector<XmlNode> children = root.Children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].Name(), L"b");
    EXPECT_EQ(children[1].Text(), L"  text  ");
    EXPECT_EQ(children[2].Name(), L"c");
    EXPECT_EQ(children[0].AttributeText(L"y"), L"two");
    EXPECT_EQ(children[0].AttributeText(L"missing"), L"");
    EXPECT_FALSE(children[0].Attribute(L"Y").has_value());
    EXPECT_EQ(children[0].Attributes().size(), 2u);
}

// A text arrives in pieces (references, character data sections); it is
// dropped only when the whole of it is blank.
TEST(XmlDocumentTest, TextOfOnlyBlanksIsDroppedHoweverItIsWritten)
{
    const struct {
        const wchar_t* text;
        std::size_t children;
        const wchar_t* content;
    } cases[] = {
        {L"<a>  &amp;  </a>", 1, L"  &  "},   {L"<a> &#32;&#10; </a>", 0, L""},
        {L"<a><![CDATA[  ]]>\n</a>", 0, L""}, {L"<a><![CDATA[ x ]]> </a>", 1, L" x  "},
        {L"<a> <!--c--> x</a>", 2, L" x"},    {L"<a>\n<b> </b>\n</a>", 1, L""},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        ASSERT_TRUE(document.LoadText(c.text));
        const XmlNode root = document.DocumentElement();
        EXPECT_EQ(root.Children().size(), c.children) << root.ToUtf8();
        EXPECT_EQ(root.Text(), c.content) << root.ToUtf8();
        if (const XmlNode b = root.FirstChild(); b.NameIs(L"b")) {
            EXPECT_FALSE(b.FirstChild()) << root.ToUtf8();
        }
    }
}

// Ten levels of ten references each: a billion characters from a few hundred bytes.
std::string NestedEntities(const std::string& body)
{
    std::string document = "<!DOCTYPE r [<!ENTITY e0 \"0123456789\">";
    for (int level = 1; level < 10; ++level) {
        document += "<!ENTITY e" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            document += "&e" + std::to_string(level - 1) + ";";
        document += "\">";
    }
    return document + "]>" + body;
}

TEST(XmlDocumentTest, DeclaredEntitiesAreRefusedAndOnlyPredefinedOnesRead)
{
    for (const char* body : {"<r>&e9;</r>", "<r a=\"&e9;\"/>"}) {
        SCOPED_TRACE(body);
        const std::string text = NestedEntities(body);
        XmlDocument document;
        EXPECT_FALSE(document.LoadBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
        EXPECT_NE(document.LastError().message.find(L"e9"), std::wstring::npos) << document.LastError().message;
        EXPECT_FALSE(document.DocumentElement());
    }

    XmlDocument plain;
    ASSERT_TRUE(plain.LoadText(L"<r a=\"&lt;&#x41;&quot;\">&amp;&#66;&apos;&gt;</r>"));
    EXPECT_EQ(plain.DocumentElement().AttributeText(L"a"), L"<A\"");
    EXPECT_EQ(plain.DocumentElement().Text(), L"&B'>");
}

// An attribute without a prefix, by its local name: one with a prefix and the
// same local name is another attribute; a value in pieces reads whole.
TEST(XmlDocumentTest, PlainAttributesAreThoseWithoutAPrefix)
{
    XmlDocument document;
    ASSERT_TRUE(document.LoadText(L"<r xmlns:p=\"urn:p\" p:id=\"prefixed\" id=\"plain\" v=\"a&amp;b&#x43;\" e=\"\">"
                                  L"<c p:id=\"only\"/></r>"));
    const XmlNode root = document.DocumentElement();
    EXPECT_EQ(root.PlainAttributeText("id"), L"plain");
    EXPECT_EQ(root.PlainAttributeText("v"), L"a&bC");
    EXPECT_EQ(root.PlainAttributeText("e"), L"");
    EXPECT_EQ(root.PlainAttributeText("missing"), L"");
    EXPECT_EQ(root.FirstChild().PlainAttributeText("id"), L"");
    EXPECT_EQ(XmlNode().PlainAttributeText("id"), L"");
}

// Names are compared as bytes while they are ASCII and converted only where the
// stored name is not; a name asked for in ASCII bytes gets the same answers.
TEST(XmlDocumentTest, ElementNamesCompareWithAndWithoutPrefixAndOutsideAscii)
{
    XmlDocument document;
    ASSERT_TRUE(document.LoadText(L"<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\"><p:Attribute/><Attribute/>"
                                  L"<p:Attributes/><\u00e9t\u00e9/><p:\u00e9/>text</p:r>"));
    const XmlNode root = document.DocumentElement();
    std::vector<XmlNode> nodes;
    for (XmlNode node = root.FirstChild(); node; node = node.NextSibling())
        nodes.push_back(node);
    ASSERT_EQ(nodes.size(), 6u);
    const XmlNode& prefixed = nodes[0];
    const XmlNode& plain = nodes[1];
    const XmlNode& longer = nodes[2];
    const XmlNode& accented = nodes[3];
    const XmlNode& accentedPrefixed = nodes[4];
    const XmlNode& text = nodes[5];
    struct Case {
        const XmlNode* node;
        std::wstring_view name;
        bool same;
    };
    const Case cases[] = {
        {&root, L"p:r", true},
        {&prefixed, L"p:Attribute", true},
        {&prefixed, L"Attribute", false},
        {&prefixed, L"p:Attributes", false},
        {&prefixed, L"p:Attribut", false},
        {&plain, L"Attribute", true},
        {&plain, L"p:Attribute", false},
        {&longer, L"p:Attribute", false},
        {&accented, L"\u00e9t\u00e9", true},
        {&accented, L"\u00e9t\u00e8", false},
        {&accented, L"ete", false},
        {&accentedPrefixed, L"p:\u00e9", true},
        {&accentedPrefixed, L"p:e", false},
        {&prefixed, L"p:Attribut\u00e9", false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.node->NameIs(each.name), each.same) << std::string(each.name.begin(), each.name.end());
        EXPECT_EQ(each.node->IsElementNamed(each.name), each.same);
    }
    EXPECT_TRUE(text.NameIs(L"#text"));
    EXPECT_FALSE(text.IsElementNamed(L"#text"));
    EXPECT_FALSE(XmlNode().IsElementNamed(L"r"));

    // The ASCII form: the same answers, bytes against bytes.
    const std::pair<const XmlNode*, std::string_view> asciiCases[] = {
        {&root, "p:r"},
        {&prefixed, "p:Attribute"},
        {&prefixed, "Attribute"},
        {&prefixed, "q:Attribute"},
        {&prefixed, "p:Attributes"},
        {&prefixed, "p:"},
        {&prefixed, "p"},
        {&plain, "Attribute"},
        {&plain, "p:Attribute"},
        {&accented, "ete"},
        {&text, "text"},
    };
    for (const auto& [node, name] : asciiCases)
        EXPECT_EQ(node->IsElementNamed(name), node->IsElementNamed(std::wstring(name.begin(), name.end())))
            << std::string(name);
    EXPECT_TRUE(prefixed.IsElementNamed(std::string_view("p:Attribute")));
    EXPECT_TRUE(plain.IsElementNamed(std::string_view("Attribute")));
    EXPECT_FALSE(XmlNode().IsElementNamed(std::string_view("r")));
}

TEST(XmlDocumentTest, NamespacesAreDeclaredOnceWhereTheyStart)
{
    XmlDocument params;
    XmlNode root = params.CreateRoot(L"Root", L"Parameters");
    XmlNode child = root.AppendElement(L"Font", L"Parameters");
    child.SetAttribute(L"name", L"Sans & \"Serif\"");
    child.SetAttribute(L"name", L"Replaced <value>");
    EXPECT_EQ(params.ToUtf8(), "<Root xmlns=\"Parameters\"><Font name=\"Replaced &lt;value&gt;\"/></Root>");

    XmlDocument calendar;
    XmlNode calendarRoot = calendar.CreateRoot(L"Root");
    calendarRoot.AppendElement(L"Calendar", L"Parameters").AppendElement(L"Day", L"Parameters");
    EXPECT_EQ(calendar.ToUtf8(), "<Root><Calendar xmlns=\"Parameters\"><Day/></Calendar></Root>");

    XmlDocument reread;
    ASSERT_TRUE(reread.LoadText(std::wstring(L"<p:Root xmlns:p=\"urn:x\"><p:Item/></p:Root>")));
    const XmlNode item = reread.DocumentElement().FirstChild();
    EXPECT_EQ(item.Name(), L"p:Item");
    EXPECT_EQ(item.LocalName(), L"Item");
    EXPECT_EQ(item.NamespaceUri(), L"urn:x");
}

// The text is written straight into the string in the writer's chunks; it must
// be what the library writes into a buffer of its own, for a document many
// chunks long with entities, other scripts and namespaces, and the head stands first.
TEST(XmlDocumentTest, TheTextIsWhatTheLibraryWritesWithTheHeadBeforeIt)
{
    std::string source = "<m:Map xmlns:m=\"urn:m\" xmlns:x=\"urn:x\">";
    for (int i = 0; i < 2000; ++i)
        source += "<m:Topic x:Id=\"" + std::to_string(i) +
                  "\" Text=\"a &amp; b &lt;\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80&quot;\">"
                  "<m:Note>line&#10;two &gt; one</m:Note></m:Topic>";
    source += "</m:Map>";
    rux::xml::XmlDocument document;
    ASSERT_TRUE(document.LoadBytes(std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size())));

    xmlDocPtr own = xmlReadMemory(source.data(), int(source.size()), nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_NE(own, nullptr);
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveDoc(save, own);
    xmlSaveClose(save);
    std::string expected(reinterpret_cast<const char*>(xmlBufferContent(buffer)), std::size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    xmlFreeDoc(own);
    while (!expected.empty() && expected.back() == '\n')
        expected.pop_back();

    ASSERT_GT(expected.size(), 200000u);
    EXPECT_TRUE(document.ToUtf8() == expected);
    EXPECT_TRUE(document.ToUtf8("<?head?>  ") == "<?head?>  " + expected);
    EXPECT_EQ(rux::xml::XmlDocument().ToUtf8("<?head?>"), "<?head?>") << "no document: the head alone";
}

// What an element's text has always been: a copy of it in a document of its
// own, its namespaces reconciled there, written out.
std::string CopiedText(xmlNodePtr node)
{
    xmlDocPtr alone = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr copy = xmlDocCopyNode(node, alone, 1);
    xmlDocSetRootElement(alone, copy);
    xmlReconciliateNs(alone, copy);
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, alone, copy, 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), std::size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    xmlFreeDoc(alone);
    return text;
}

// An element's text declares the namespaces it uses from above it and is what
// the library writes for a copy of it in a document of its own; written into a
// string that held a longer text before, it is that text alone.
TEST(XmlDocumentTest, AnElementsTextParsesAloneAndFillsAReusedStringExactly)
{
    std::string source = "<m:Map xmlns:m=\"urn:m\" xmlns:x=\"urn:x\"><m:Topic><m:Sub>";
    for (int i = 0; i < 2000; ++i)
        source += "<m:Topic x:Id=\"" + std::to_string(i) +
                  "\" Text=\"a &amp; b &lt;\xC3\xA9\xE6\x97\xA5&quot;\"><m:Note>\xC3\xA9 &gt; one</m:Note></m:Topic>";
    source += "</m:Sub></m:Topic><m:Topic x:Id=\"last\"/></m:Map>";
    rux::xml::XmlDocument document;
    ASSERT_TRUE(document.LoadBytes(std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size())));
    const XmlNode big = document.DocumentElement().FirstChild();
    const XmlNode small = big.NextSibling();

    const auto ownText = [&](int which) {
        xmlDocPtr own = xmlReadMemory(source.data(), int(source.size()), nullptr, nullptr, XML_PARSE_NONET);
        xmlNodePtr node = xmlDocGetRootElement(own)->children;
        if (which == 1)
            node = node->next;
        std::string text = CopiedText(node);
        xmlFreeDoc(own);
        return text;
    };

    std::string text;
    big.ToUtf8(text);
    ASSERT_GT(text.size(), 100000u);
    EXPECT_TRUE(text == ownText(0));
    EXPECT_EQ(text.rfind("<m:Topic xmlns:m=\"urn:m\" xmlns:x=\"urn:x\">", 0), 0u) << text.substr(0, 80);
    small.ToUtf8(text);
    EXPECT_EQ(text, "<m:Topic xmlns:m=\"urn:m\" xmlns:x=\"urn:x\" x:Id=\"last\"/>");
    EXPECT_EQ(text, ownText(1));
    EXPECT_EQ(small.ToUtf8(), text);
}

void ElementsBelow(const XmlNode& node, std::vector<XmlNode>& into)
{
    into.push_back(node);
    for (const XmlNode& child : node.Children())
        if (child.Raw()->type == XML_ELEMENT_NODE)
            ElementsBelow(child, into);
}

// Every element's text, at any depth, is byte for byte what its copy writes:
// the namespaces it takes from above declared after its own in the order of
// first use (default ones, ones from the root and from elements between),
// prefixes the copy would change, declarations inside the subtree, shadowed
// prefixes, xml:lang, entities and other scripts in attributes and text, with
// and without a declared encoding, in parsed and in built documents. The
// document itself is left as it was.
TEST(XmlDocumentTest, AnElementsTextIsItsCopysTextToTheByte)
{
    const std::string body =
        "<ap:Map xmlns:ap=\"urn:ap\" xmlns:cor=\"urn:cor\" xmlns=\"urn:plain\">"
        "<ap:OneTopic xmlns:mid=\"urn:mid\">"
        "<ap:Topic OId=\"a\" cor:Ref=\"x &amp; y &lt;\xC3\xA9\xE6\x97\xA5&quot; &#x1F600;\" xml:lang=\"fr\">"
        "<ap:SubTopics>"
        "<ap:Topic OId=\"b\" mid:Kind=\"k\"><ap:Text PlainText=\"\xC3\x9C &apos;&gt;\"/>"
        "<Plain cor:Note=\"n\">text &gt; \xC3\xA9\xE6\x97\xA5 &#x1F600;</Plain><mid:Last/></ap:Topic>"
        "<ap:Topic OId=\"c\" xmlns:ink=\"urn:ink\"><ap:Ink><ink:Strokes "
        "ink:Data=\"AAE=\">s</ink:Strokes></ap:Ink></ap:Topic>"
        "<ap:Topic OId=\"d\"><twin:Same xmlns:twin=\"urn:ap\" twin:a=\"1\"/></ap:Topic>"
        "<ap:Topic OId=\"e\"><ap:Here xmlns:ap=\"urn:other\" cor:x=\"1\"><ap:In/></ap:Here></ap:Topic>"
        "<ap:Topic/>"
        "</ap:SubTopics></ap:Topic>"
        "<ap:Topic OId=\"f\" xmlns=\"urn:inner\"><Plain/><ap:Text/></ap:Topic>"
        "</ap:OneTopic>"
        "<loose cor:y=\"2\"/><ap:Twice xmlns:ap2=\"urn:ap\"><ap2:Same/><ap:Other/></ap:Twice>"
        "</ap:Map>";
    const std::string sources[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body, body};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source.substr(0, 40));
        XmlDocument document;
        ASSERT_TRUE(document.LoadBytes(std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size())));
        const std::string before = document.ToUtf8();
        std::vector<XmlNode> elements;
        ElementsBelow(document.DocumentElement(), elements);
        std::string text = "left over";
        for (const XmlNode& element : elements) {
            element.ToUtf8(text);
            EXPECT_EQ(text, CopiedText(element.Raw()));
        }
        EXPECT_EQ(document.ToUtf8(), before);
    }

    XmlDocument built;
    XmlNode root = built.CreateRoot(L"Root");
    XmlNode day = root.AppendElement(L"Calendar", L"Parameters").AppendElement(L"Day", L"Parameters");
    day.SetAttribute(L"name", L"\u00e9 & \"x\"");
    day.AppendElement(L"Hour", L"Parameters");
    std::vector<XmlNode> elements;
    ElementsBelow(root, elements);
    for (const XmlNode& element : elements)
        EXPECT_EQ(element.ToUtf8(), CopiedText(element.Raw()));
    EXPECT_EQ(day.ToUtf8(), "<Day xmlns=\"Parameters\" name=\"&#xE9; &amp; &quot;x&quot;\"><Hour/></Day>");
}

TEST(XmlDocumentTest, SavesAtomicallyAndReportsDamagedFiles)
{
    const fs::path folder = fs::temp_directory_path() / ("xmldoc-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "Params.xml";

    XmlDocument document;
    document.CreateRoot(L"Root", L"Parameters")
        .AppendElement(L"Name", L"Parameters")
        .SetAttribute(L"v", L"\u00e9t\u00e9");
    std::string error;
    ASSERT_TRUE(document.SaveFile(file, &error)) << error;

    XmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFile(file, 1 << 20));
    EXPECT_EQ(loaded.FirstChild().Name(), L"Root");
    EXPECT_EQ(loaded.DocumentElement().FirstChild().AttributeText(L"v"), L"\u00e9t\u00e9");

    std::ofstream(folder / "broken.xml") << "<Root>\n<Open>\n</Root>";
    EXPECT_FALSE(loaded.LoadFile(folder / "broken.xml", 1 << 20));
    EXPECT_EQ(loaded.LastError().line, 3);
    EXPECT_FALSE(loaded.LastError().message.empty());
    EXPECT_FALSE(loaded.DocumentElement());
    EXPECT_FALSE(loaded.LoadFile(folder / "missing.xml", 1 << 20));
    // A file past the ceiling is refused, and the message names the bound.
    EXPECT_FALSE(loaded.LoadFile(file, 10));
    EXPECT_NE(loaded.LastError().message.find(L"10 bytes"), std::wstring::npos);

    // Bytes the declared encoding cannot convert: refused, with nothing printed.
    const std::string shiftJis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Root v=\"\x81\x20\"/>";
    testing::internal::CaptureStderr();
    const bool read = loaded.LoadBytes({reinterpret_cast<const std::uint8_t*>(shiftJis.data()), shiftJis.size()});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(read);
    EXPECT_FALSE(loaded.LastError().message.empty());
    fs::remove_all(folder);
}

} // namespace
