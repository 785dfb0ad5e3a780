/*
 * Tests FXXmlDoc, an XML parser and writer. fromText parses a NUL-terminated buffer in place and
 * keeps pointers into it, toText and nodeToText write the tree back, and addChild and addAttribute
 * build a tree by hand. The XmlDocTest fixture sends the log to a file in a temporary folder, so
 * tests can check which parse errors were logged. It also keeps the parsed text alive in a vector
 * as long as the document. Parameterised suites pin the result and log line of odd inputs, and
 * check that written text reads back unchanged.
 */
#include "support/FXXmlDoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/TempDir.h"
#include "support/Log.h"

using namespace FX;

namespace {

// A document over a private copy of its text, with the log in a fresh folder.
class XmlDocTest : public ::testing::Test {
protected:
  // Each test logs to its own file, so log() sees only that test's entries. TearDown gives
  // setLogPath an empty path again.
  void SetUp() override { setLogPath(dir.file("log.txt").c_str()); }
  void TearDown() override { setLogPath(""); }

  // fromText decodes entities inside the buffer and leaves node texts pointing into it. The source
  // is therefore copied into a writable, NUL-terminated vector that lives as long as doc.
  bool parse(const std::string& source) {
    text.assign(source.begin(), source.end());
    text.push_back('\0');
    return doc.fromText(text.data());
  }
  std::string written(bool indent) const {
    // out starts non-empty. Because the expected strings hold only the document, toText must
    // replace what the string held rather than append to it.
    FXString out("stale");
    EXPECT_TRUE(doc.toText(out, indent));
    // The string is built from text() and length() rather than from a C string, so the whole
    // output is compared.
    return std::string(out.text(), out.length());
  }
  std::string log() const { return readFile(dir.file("log.txt")); }

  TempDir dir;
  std::vector<char> text;
  FXXmlDoc doc;
};

// Covers each node kind the writer handles: declaration, doctype, comments, empty and
// attribute-only elements, entities in text and in attributes, CDATA and nesting.
const char* const sampleDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE config>\n"
    "<!-- réglages -->\n"
    "<config>\n"
    "  <server host=\"127.0.0.1\" port=\"21\"/>\n"
    "  <note lang=\"fr\">1 &lt; 2 &amp; 3</note>\n"
    "  <empty></empty>\n"
    "  <script><![CDATA[if (a < b) x = \"&y\";]]></script>\n"
    "  <!-- inner -->\n"
    "  <list>\n"
    "    <item id=\"1\">un</item>\n"
    "    <item id=\"2\" label=\"&quot;deux&quot; &apos;2&apos;\">deux</item>\n"
    "  </list>\n"
    "</config>\n";

// Indented output uses one blank per level and writes <empty></empty> as <empty/>. A CDATA child
// goes on its own line inside its element.
TEST_F(XmlDocTest, RoundTripIndented) {
  ASSERT_TRUE(parse(sampleDocument));
  EXPECT_EQ(written(true),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE config>\n"
            "<!-- réglages -->\n"
            "<config>\n"
            " <server host=\"127.0.0.1\" port=\"21\"/>\n"
            " <note lang=\"fr\">1 &lt; 2 &amp; 3</note>\n"
            " <empty/>\n"
            " <script>\n"
            "  <![CDATA[if (a < b) x = \"&y\";]]>\n"
            " </script>\n"
            " <!-- inner -->\n"
            " <list>\n"
            "  <item id=\"1\">un</item>\n"
            "  <item id=\"2\" label=\"&quot;deux&quot; &apos;2&apos;\">deux</item>\n"
            " </list>\n"
            "</config>\n");
}

// Flat output drops every line break and indentation blank between nodes, and the CDATA section
// stays inline.
TEST_F(XmlDocTest, RoundTripOnOneLine) {
  ASSERT_TRUE(parse(sampleDocument));
  std::string flat = written(false);
  EXPECT_EQ(flat,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE config><!-- réglages --><config>"
            "<server host=\"127.0.0.1\" port=\"21\"/><note lang=\"fr\">1 &lt; 2 &amp; 3</note><empty/>"
            "<script><![CDATA[if (a < b) x = \"&y\";]]></script><!-- inner --><list><item id=\"1\">un</item>"
            "<item id=\"2\" label=\"&quot;deux&quot; &apos;2&apos;\">deux</item></list></config>");

  // What was written reads back to the same tree.
  FXXmlDoc second;
  // Copied into a buffer of its own because second keeps pointers into the text it parses.
  std::vector<char> again(flat.begin(), flat.end());
  again.push_back('\0');
  ASSERT_TRUE(second.fromText(again.data()));
  FXString out;
  second.toText(out, false);
  EXPECT_EQ(std::string(out.text()), flat);
}

TEST_F(XmlDocTest, TreeHoldsDecodedTextsInPlace) {
  ASSERT_TRUE(parse(sampleDocument));
  // With a null parent, findChild searches the document's top level. A null name matches the first
  // child whatever its name, here the declaration.
  FXXmlNode* declaration = doc.findChild(nullptr, nullptr);
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(declaration->type, FXXmlNode::DECLARATION);
  EXPECT_STREQ(declaration->name, "xml");
  EXPECT_STREQ(doc.findAttribute(declaration, "encoding")->value, "UTF-8");

  FXXmlNode* config = doc.findChild(nullptr, "config");
  ASSERT_NE(config, nullptr);
  // Top-level nodes hang under root(), not under a null parent.
  EXPECT_EQ(config->parent, doc.root());
  FXXmlNode* note = doc.findChild(config, "note");
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(note->value, "1 < 2 & 3");
  // Names and values point into the parsed text.
  EXPECT_GE(note->value, text.data());
  EXPECT_LT(note->value, text.data() + text.size());

  // The second item is found by searching forward from the first one. Searching forward again from
  // the second finds nothing.
  FXXmlNode* item = doc.findChild(doc.findChild(config, "list"), "item");
  FXXmlNode* second = doc.findSibling(item, "item");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->prev, item);
  EXPECT_STREQ(doc.findAttribute(second, "label")->value, "\"deux\" '2'");
  // Attribute and element lookups compare names case-sensitively.
  EXPECT_EQ(doc.findAttribute(second, "Label"), nullptr);
  EXPECT_EQ(doc.findSibling(second, "item"), nullptr);
  EXPECT_EQ(doc.findChild(config, "Note"), nullptr);

  FXXmlNode* script = doc.findChild(config, "script");
  // A CDATA section becomes a child node of type CDATA. Its markup is stripped and its characters
  // are left undecoded.
  ASSERT_NE(script->first, nullptr);
  EXPECT_EQ(script->first->type, FXXmlNode::CDATA);
  EXPECT_STREQ(script->first->value, "if (a < b) x = \"&y\";");
}

// One input with the result fromText must return and the log line it must leave.
struct ParseCase {
  const char* name;
  const char* text;
  bool result;
  const char* logged;  // expected log entry, or null for none
};

// Lets gtest show a failing case by its name field.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
  return out << c.name;
}

class XmlDocParse : public XmlDocTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(XmlDocParse, ResultAndLogText) {
  const ParseCase& c = GetParam();
  // Reasons go to the log, never to the console.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse(c.text), c.result);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // A log entry must appear as a whole line indented by two blanks. With no expected entry, the
  // log file must stay empty.
  if (c.logged)
    EXPECT_NE(log().find(std::string("\n  ") + c.logged + "\n"), std::string::npos) << log();
  else
    EXPECT_EQ(log(), "");
}

// The last four cases still return true: an unclosed element, a closing name that differs, a child
// with a bad attribute, and an unclosed closing tag one level down. closing_tag_open, where the
// same cut happens at the top level, returns false.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlDocParse,
    ::testing::Values(
        ParseCase{"white_space_only", " \t\r\n ", false, "FXXmlDoc::fromText XML vide"},
        ParseCase{"empty", "", false, "FXXmlDoc::fromText XML vide"},
        ParseCase{"text_first", "x<a/>", false, "FXXmlDoc::fromText mauvais format XML"},
        ParseCase{"text_after_node", "<?xml?><a/>junk", false, "FXXmlDoc::fromText mauvais format XML"},
        ParseCase{"lone_lt", "<", false, "FXXmlDoc::parseXmlDeclaration name not found"},
        ParseCase{"declaration_cut", "<?xml", false, "FXXmlDoc::parseXmlDeclaration name not found"},
        ParseCase{"declaration_space_end", "<?xml ", false, "FXXmlDoc::parseXmlDeclaration name not found"},
        ParseCase{"cdata_open", "<?xml?><![CDATA[abc]]", false, "FXXmlDoc::parseCDATA unexpected end of data"},
        ParseCase{"comment_open", "<?xml?><!-- abc --", false, "FXXmlDoc::parseComment unexpected end of data"},
        ParseCase{"bang_open", "<?xml?><!ELEMENT a", false, "FXXmlDoc::parseNode missing end of tag"},
        ParseCase{"doctype_open", "<?xml?><!DOCTYPE a", false, "FXXmlDoc::parseNode missing end of tag"},
        ParseCase{"name_open", "<?xml?><abc", false, "FXXmlDoc::parseNode name not found"},
        ParseCase{"slash_without_gt", "<?xml?><a/b>", false, "FXXmlDoc::parseNode expected >"},
        ParseCase{"question_in_element", "<?xml?><a x=\"1\"?>", false, "FXXmlDoc::parseNode unexpected"},
        ParseCase{"element_cut_after_space", "<?xml?><a ", false, "FXXmlDoc::parseNode unexpected"},
        ParseCase{"attribute_name_open", "<?xml?><a x", false, "FXXmlDoc::parseNodeAttr name not found"},
        ParseCase{"attribute_without_equal", "<?xml?><a x />", false, "FXXmlDoc::parseNodeAttr expected '='"},
        ParseCase{"single_quotes", "<?xml?><a x='1'/>", false, "FXXmlDoc::parseNodeAttr expected \""},
        ParseCase{"attribute_value_open", "<?xml?><a x=\"1/>", false, "FXXmlDoc::parseNodeAttr expected \""},
        ParseCase{"closing_tag_open", "<?xml?><a>text</a", false, "FXXmlDoc::parseContent unexpected 1"},
        ParseCase{"open_element_at_end", "<?xml?><a><b>x", true, nullptr},
        ParseCase{"closing_name_differs", "<?xml?><a><b>x</c></d>", true, nullptr},
        // A failing child does not stop its parent's content.
        ParseCase{"child_fails_inside", "<?xml?><a><b x='1'/></a>", true, "FXXmlDoc::parseNodeAttr expected \""},
        ParseCase{"nested_content_open", "<?xml?><a><b>x</b", true, "FXXmlDoc::parseContent unexpected 1"}));

// A failed top-level content is logged twice, once by parseContent and once by parseTree, and
// fromText returns false.
TEST_F(XmlDocTest, FailedContentIsReportedInTheLog) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(parse("<?xml?><a>text</a"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NE(log().find("\n  FXXmlDoc::parseContent unexpected 1\n"), std::string::npos) << log();
  EXPECT_NE(log().find("\n  FXXmlDoc::parseTree node content false\n"), std::string::npos) << log();
  // The nodes read up to the failure stay.
  FXXmlNode* a = doc.findChild(nullptr, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->value, "text");
}

// Pins the reading of a document whose first tag is an element with no declaration before it. The
// node is typed DOCTYPE, its name comes out as "oot", and the attribute text becomes its value.
TEST_F(XmlDocTest, FirstElementWithoutDeclarationIsReadAsOne) {
  ASSERT_TRUE(parse("<root version=\"2\">"));
  FXXmlNode* first = doc.findChild(nullptr, nullptr);
  EXPECT_EQ(first->type, FXXmlNode::DOCTYPE);
  EXPECT_STREQ(first->name, "oot");
  EXPECT_STREQ(first->value, "version=\"2\"");
  EXPECT_EQ(first->next, nullptr);
}

// Attributes decode &lt;, &gt; and &amp; once, so &amp;amp; becomes &amp;. An unknown entity loses
// only its '&', and a bare '&' in text is dropped too.
TEST_F(XmlDocTest, EntitiesAndTextRuns) {
  ASSERT_TRUE(parse("<?xml ?><a x=\"&lt;&gt;&amp;amp;&unknown;\">one<b/> 1 &lt; 2 &amp; 3 &foo</a>"));
  FXXmlNode* a = doc.findChild(nullptr, "a");
  EXPECT_STREQ(doc.findAttribute(a, "x")->value, "<>&amp;unknown;");
  // Of several text runs the last one stays, trailing characters included.
  EXPECT_STREQ(a->value, "1 < 2 & 3 foo");
  // a has a child, so its text value is not written, and the decoded attribute is re-encoded on
  // output.
  EXPECT_EQ(written(false),
            "<?xml?><a x=\"&lt;&gt;&amp;amp;unknown;\"><b/></a>");
}

// An element with no value and no children, or holding only blanks, is written as a short tag with
// its attributes kept.
TEST_F(XmlDocTest, EmptyElementsAreWrittenShort) {
  ASSERT_TRUE(parse("<?xml ?><r><a/><b></b><c x=\"1\"></c><d>\n  </d></r>"));
  EXPECT_EQ(written(false), "<?xml?><r><a/><b/><c x=\"1\"/><d/></r>");
}

// A processing instruction after the declaration becomes a PROCESSING node whose value keeps the
// blank before '?>'.
TEST_F(XmlDocTest, OtherMarkupAfterTheFirstTag) {
  ASSERT_TRUE(parse("<?xml ?><?php echo 1; ?><a><![INCLUDE[x]]><!ELEMENT e></a>"));
  FXXmlNode* pi = doc.findSibling(doc.findChild(nullptr, nullptr), nullptr);
  EXPECT_EQ(pi->type, FXXmlNode::PROCESSING);
  EXPECT_STREQ(pi->name, "php");
  EXPECT_STREQ(pi->value, "echo 1; ");
  // "<![" that opens no CDATA section ends its node at once: the rest is text.
  FXXmlNode* a = doc.findChild(nullptr, "a");
  ASSERT_NE(a->first, nullptr);
  EXPECT_EQ(a->first->name, nullptr);
  EXPECT_STREQ(a->value, "![INCLUDE[x]]>");
  // <!ELEMENT e> inside content likewise becomes an ELEMENT with no name.
  EXPECT_EQ(a->last->type, FXXmlNode::ELEMENT);
  EXPECT_EQ(a->last->name, nullptr);
  // Nameless elements keep both tags: "</>" would read back as a closing tag.
  EXPECT_EQ(written(false), "<?xml?><?php echo 1; ?><a><></><></></a>");
}

// Gives the input and the exact flat text expected from it. The test also parses that flat text,
// so each expected form must read back to the same output.
struct RewriteCase {
  const char* name;
  const char* text;
  const char* flat;  // written on one line, and again after reading that back
};

std::ostream& operator<<(std::ostream& out, const RewriteCase& c) {
  return out << c.name;
}

class XmlDocRewrite : public XmlDocTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(XmlDocRewrite, WrittenTextReadsBackTheSame) {
  ASSERT_TRUE(parse(GetParam().text));
  std::string first = written(false);
  EXPECT_EQ(first, GetParam().flat);
  // Parsing again replaces the fixture's text, so doc now points into the first output.
  ASSERT_TRUE(parse(first));
  EXPECT_EQ(written(false), first);
}

// Includes a declaration whose name takes in a '?', an '&' dropped before a blank, a cut '<' that
// turns into a nameless element, and a leading element written back as a DOCTYPE.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlDocRewrite,
    ::testing::Values(
        RewriteCase{"declaration_without_attributes", "<?xml?><a/>", "<?xml?><a/>"},
        RewriteCase{"question_mark_inside_the_name", "<?x?y><a/>", "<?x?y?><a/>"},
        RewriteCase{"value_emptied_by_a_dropped_entity", "<?xml?><a>&</a>", "<?xml?><a/>"},
        RewriteCase{"blank_after_a_dropped_entity", "<?xml?><a>& x</a>", "<?xml?><a>x</a>"},
        RewriteCase{"nameless_element", "<?xml?><a><!ELEMENT e></a>", "<?xml?><a><></></a>"},
        RewriteCase{"cut_tag_in_content", "<?xml?><a>x<", "<?xml?><a><></></a>"},
        RewriteCase{"doctype_first", "<root v=\"2\"><a/>", "<!DOCTYPE v=\"2\"><a/>"}));

// The second fromText discards the first tree. Afterwards the root holds only the new declaration
// and c, which first->next being last confirms.
TEST_F(XmlDocTest, ParsingAgainReplacesTheTree) {
  ASSERT_TRUE(parse("<?xml?><a/><b/>"));
  std::vector<char> other{'<', '?', 'x', '?', '>', '<', 'c', '/', '>', '\0'};
  ASSERT_TRUE(doc.fromText(other.data()));
  EXPECT_EQ(doc.findChild(nullptr, "a"), nullptr);
  EXPECT_NE(doc.findChild(nullptr, "c"), nullptr);
  EXPECT_EQ(doc.root()->first->next, doc.root()->last);
}

// The two trailing flags of addChild and addAttribute choose whether the name and the value are
// copied into the document. A string that is not copied must outlive the document, as the later
// changes to name and value show.
TEST_F(XmlDocTest, BuildingCopiesOrKeepsStrings) {
  char name[] = "shop";
  char value[] = "Boutique";
  FXXmlNode* decl = doc.addChild(nullptr, "xml", nullptr, false, false);
  decl->type = FXXmlNode::DECLARATION;
  doc.addAttribute(decl, "version", "1.0", false, false);
  FXXmlNode* shop = doc.addChild(nullptr, name, value, true, false);
  FXXmlAttribute* city = doc.addAttribute(shop, "city", "Nîmes & co", false, true);
  name[0] = 'S';
  // value is stored as given, so changing its first letter turns the written text into "boutique".
  value[0] = 'b';
  EXPECT_STREQ(shop->name, "shop");      // copied into the pool
  EXPECT_EQ(shop->value, value);         // stored as given
  EXPECT_EQ(city->node, shop);
  EXPECT_EQ(doc.findAttribute(shop, "city"), city);
  // An attribute with no node to hang on is refused with a null result.
  EXPECT_EQ(doc.addAttribute(nullptr, "x", "y", true, true), nullptr);
  EXPECT_EQ(written(true),
            "<?xml version=\"1.0\"?>\n"
            "<shop city=\"Nîmes &amp; co\">boutique</shop>\n");

  // A BLANK node writes no text of its own. Inside padded nothing appears between the tags, and
  // gap in list leaves only its indentation and line end.
  FXXmlNode* blank = doc.addChild(doc.addChild(shop, "padded", nullptr, true, true), nullptr, " ", false, false);
  blank->type = FXXmlNode::BLANK;
  FXXmlNode* pi = doc.addChild(shop, "target", "data", false, false);
  pi->type = FXXmlNode::PROCESSING;
  FXXmlNode* list = doc.addChild(shop, "list", nullptr, false, false);
  doc.addChild(list, "item", "<1>", false, false);
  doc.addChild(list, "gap", nullptr, false, false)->type = FXXmlNode::BLANK;
  // The nameless attribute on list does not appear in the output.
  doc.addAttribute(list, nullptr, "no name", false, false);

  // With children the element's own value is not written.
  EXPECT_EQ(written(true),
            "<?xml version=\"1.0\"?>\n"
            "<shop city=\"Nîmes &amp; co\">\n"
            " <padded></padded>\n"
            " <?target data?>\n"
            " <list>\n"
            "  <item>&lt;1&gt;</item>\n"
            "  \n"
            " </list>\n"
            "</shop>\n");

  // nodeToText appends to the string it is given. With -1 as the level, the node is written on one
  // line.
  FXString one("kept:");
  doc.nodeToText(list, one, -1);
  EXPECT_STREQ(one.text(), "kept:<list><item>&lt;1&gt;</item></list>");
}

// A node type outside the known kinds writes nothing but its line end in indented mode. It is
// logged as unknown.
TEST_F(XmlDocTest, UnknownKindWritesOnlyItsLineEnd) {
  doc.addChild(nullptr, "a", "b", false, false)->type = 42;
  EXPECT_EQ(written(true), "\n");
  EXPECT_EQ(written(false), "");
  EXPECT_NE(log().find("\n  FXXmlDoc::nodeToText node inconnu\n"), std::string::npos);
}

// print writes a debug view to stdout with entities decoded and two blanks per level. Comments
// show as NodeNull, and the BLANK child of p shows as p's text.
TEST_F(XmlDocTest, PrintShowsTheTree) {
  ASSERT_TRUE(parse("<?xml v=\"1\"?><a x=\"&lt;\"><b>t</b><c/><!-- n --></a>"));
  FXXmlNode* blank = doc.addChild(doc.addChild(nullptr, "p", nullptr, false, false), nullptr, "pad", false, false);
  blank->type = FXXmlNode::BLANK;
  testing::internal::CaptureStdout();
  doc.print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "<xml v=\"1\"/>\n"
            "<a x=\"<\">\n"
            "  <b>t</b>\n"
            "  <c/>\n"
            "  <NodeNull> n </NodeNull>\n"
            "</a>\n"
            "<p>pad</p>\n");
}

// 200000 levels would exhaust a thread's stack if parsing, writing or clearing recursed once per
// level. All three must work at this depth, and clear leaves the root with no children.
TEST_F(XmlDocTest, DeepNestingNeedsNoStack) {
  const int depth = 200000;
  std::string body;
  for (int i = 0; i < depth; ++i) body += "<e>";
  body += "x";
  for (int i = 0; i < depth; ++i) body += "</e>";
  ASSERT_TRUE(parse("<?xml ?>" + body));
  EXPECT_TRUE(written(false) == "<?xml?>" + body);
  doc.clear();
  EXPECT_EQ(doc.root()->first, nullptr);
}

}  // namespace
