/*
 * Checks the XML document class from parsing to saving: messages for malformed input, the tree
 * that results, access by backslash-separated paths, the written layout, and the reading and
 * writing of number lists. Most tests go through real files, with parseText and saved as the two
 * ends. Many cases hinge on ClearEntities: a document starts with default tables for entities and
 * for elements without end tag, and clearing them switches to the raw form of the program's own
 * files. A file must be read with the same choice it was written with.
 */
#include "core/general/XXMLFile.h"

#include <gtest/gtest.h>

#include "PythonCheck.h"
#include "support/TempDir.h"

namespace {

// Holds a copy of the messages next to the result, since a successful parse can also leave
// warnings.
struct Parsed {
  bool ok;
  std::vector<std::string> messages;
};

// Writes the bytes to in.xml and parses that file. The name is the same on each call, so a second
// call with the same directory replaces the earlier input.
Parsed parseText(CXXMLFile& doc, const kvtest::TempDir& dir, const std::string& bytes) {
  auto file = dir / "in.xml";
  kvtest::writeBytes(file, bytes);
  doc.SetFileName(file.string());
  bool ok = doc.Parse();
  return {ok, doc.messages};
}

// Saves under out.xml and returns the raw bytes, line ends included. The document keeps out.xml as
// its file name afterwards, while the in.xml it may have come from stays untouched.
std::string saved(CXXMLFile& doc, const kvtest::TempDir& dir) {
  auto file = dir / "out.xml";
  doc.SetFileName(file.string());
  EXPECT_TRUE(doc.Save());
  return kvtest::readBytes(file);
}

// Files the parser refuses or accepts with a warning: the result and the last message.
TEST(XXMLFileParse, MalformedInputGivesTheKnownMessages) {
  struct Case {
    const char* input;
    bool ok;
    const char* lastMessage;  // empty: no messages
  } cases[] = {
      {"", true, ""},
      {"<a></A>", false, "Error at line 1: Closing tag differs from open tag."},
      {"<a></a>\n", true, "Warning at line 1: There's some text before EOF, ignoring."},
      {"<a>x<", false, "Error at line 1: Tag started buf EOF found."},
      {"<a><!-- open", false, "Error at line 1: Comment tag unclosed."},
      {"<a><?pi x", false, "Error at line 1: Tag <? unclosed."},
      {"<a></a", false, "Error at line 1: Tag unclosed."},
      {"<a v=\"1", false, "Error at line 1: Unspected EOF."},
      {"<a", false, "Error at line 1: Unspected EOF."},
      {"<a v='1'/>", false, "Error at line 1: Unspected value form."},
      {"</?root?></a>", false, "Error at line 1: Closing tag when no tag???."},
      {"</?root?>text<x/>", true, "Warning at line 1: No tag active but text found, must be at the start, ignoring."},
      {"<a>one\ntwo\n</b>", false, "Error at line 3: Closing tag differs from open tag."},
      {"<a\n  v=\"1\"\n>\n</b>", false, "Error at line 4: Closing tag differs from open tag."},
      {"<a>\r\n<!--\r\n\r\n-->\r\n</b>", false, "Error at line 5: Closing tag differs from open tag."},
  };
  kvtest::TempDir dir;
  for (const Case& c : cases) {
    CXXMLFile doc;
    Parsed p = parseText(doc, dir, c.input);
    EXPECT_EQ(p.ok, c.ok) << c.input;
    if (*c.lastMessage)
      EXPECT_EQ(p.messages.empty() ? "" : p.messages.back(), c.lastMessage) << c.input;
    else
      EXPECT_TRUE(p.messages.empty()) << c.input;
  }
}

TEST(XXMLFileParse, MissingFileIsReported) {
  kvtest::TempDir dir;
  CXXMLFile doc;
  doc.SetFileName((dir / "none.xml").string());
  EXPECT_FALSE(doc.Parse());
  ASSERT_EQ(doc.messages.size(), 1u);
  EXPECT_EQ(doc.messages[0], "Error: File not found.");
}

TEST(XXMLFileParse, TreeOfDeclarationElementsTextsAndComments) {
  kvtest::TempDir dir;
  CXXMLFile doc;
  Parsed p = parseText(doc, dir,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cfg a=\"x\\\"y\" b =\"2\">\r\n"
                       "  <k> word </k>\r\n  <!-- note &amp; -->\r\n  <e/><f  />\r\n</cfg>");
  ASSERT_TRUE(p.ok);
  CXXMLFile::PartList top;
  doc.GetChildren(doc.GetRoot(), top);
  // The declaration and cfg; the line break between them gives no node.
  ASSERT_EQ(top.size(), 2u);
  ASSERT_TRUE(CXXMLFile::IsProcInstr(top[0]));
  // The cast is valid only because the check above has established the kind of the node.
  auto* decl = static_cast<CXXMLFile::CProcInstr*>(top[0]);
  EXPECT_EQ(decl->name, "xml");
  EXPECT_EQ(decl->attributes, (CXXMLFile::AttributeMap{{"encoding", "UTF-8"}, {"version", "1.0"}}));
  CXXMLFile::CElement* cfg = doc.FindChild(doc.GetRoot(), "cfg", 0);
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->attributes.at("a"), "x\"y");  // backslash-quote stands for a quote
  EXPECT_EQ(cfg->attributes.at("b"), "2");
  // Blank runs between tags give no text nodes; the text keeps its own blanks.
  EXPECT_EQ(doc.CountChildren(cfg, ""), 4);
  // The four children counted above are k, the comment, e and f.
  EXPECT_EQ(doc.GetChildText(cfg, "k"), " word ");
  // Entities are decoded in comments too, and the blanks around the text belong to it.
  EXPECT_EQ(doc.FindPart(CXXMLFile::kComment, cfg, " note & ", 0) != nullptr, true);
  EXPECT_TRUE(doc.FindChild(cfg, "e", 0));
  EXPECT_TRUE(doc.FindChild(cfg, "f", 0));
}

TEST(XXMLFileParse, EntitiesAndTheEmptyElementTable) {
  kvtest::TempDir dir;
  {
    CXXMLFile doc;  // default tables
    // Decoding goes over the text once: "&amp;lt;" becomes "&lt;" and not "<". "&nbsp;" becomes a
    // plain blank, and an unknown name stays as written.
    ASSERT_TRUE(parseText(doc, dir, "<a>&lt;|&nbsp;|&amp;lt;|&unknown;</a>").ok);
    EXPECT_EQ(doc.GetChildText(doc.GetRoot(), "a"), "<| |&lt;|&unknown;");
  }
  {
    CXXMLFile doc;
    ASSERT_TRUE(parseText(doc, dir, "<a><br><c/></a>").ok);
    CXXMLFile::CElement* a = doc.FindElement("a", false);
    EXPECT_EQ(doc.CountChildren(a, ""), 2);  // br is empty, c is its sibling
  }
  {
    CXXMLFile doc;
    // This also empties the table of elements without end tag. br then stays open, and "</a>"
    // meets it instead of a.
    doc.ClearEntities();
    Parsed p = parseText(doc, dir, "<a><br><c/></a>");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.messages.back(), "Error at line 1: Closing tag differs from open tag.");
  }
  {
    // Files of older versions hold a raw "&" in texts: it stays as it is.
    CXXMLFile doc;
    doc.ClearEntities();
    ASSERT_TRUE(parseText(doc, dir, "<a>R&D 1 &amp 2</a>").ok);
    EXPECT_EQ(doc.GetChildText(doc.GetRoot(), "a"), "R&D 1 &amp 2");
  }
}

TEST(XXMLFileWrite, LayoutOfNestedValues) {
  kvtest::TempDir dir;
  CXXMLFile doc;
  doc.ClearEntities();
  // The result tells whether the element was newly created: true here, false for the second call,
  // which finds c and replaces its text. Missing elements along the path are created.
  EXPECT_TRUE(doc.SetValue("a\\b", "c", "12"));
  // Each level is indented by one blank, lines end with CR LF, and nothing follows the last tag.
  EXPECT_EQ(saved(doc, dir), "<a>\r\n <b>\r\n  <c>12</c>\r\n </b>\r\n</a>");
  // Blanks and backslashes around the path are ignored, so this names the same element as "a\b".
  EXPECT_FALSE(doc.SetValue(" \\a\\b\\ ", "c", "13"));
  EXPECT_EQ(saved(doc, dir), "<a>\r\n <b>\r\n  <c>13</c>\r\n </b>\r\n</a>");
}

TEST(XXMLFileWrite, EmptyElementsTextsCommentsAndInstructions) {
  kvtest::TempDir dir;
  CXXMLFile doc;  // default tables: br is written without end tag
  auto* root = doc.GetRoot();
  auto* pi = doc.AddProcInstr(root, "pi");
  (*doc.GetAttributes(pi))["k"] = "v";
  auto* top = doc.AddElement(root, "top");
  // An empty text still counts as content: this element is written with start and end tag, while
  // "none", which has no children, becomes a single closed tag.
  doc.AddText(doc.AddElement(top, "empty"), "");
  doc.AddElement(top, "none");
  doc.AddElement(top, "br");
  doc.AddComment(top, "c");
  EXPECT_EQ(saved(doc, dir),
            "<?pi k=\"v\"?>\r\n<top>\r\n <empty></empty>\r\n <none/>\r\n <br>\r\n <!--c-->\r\n</top>");
}

TEST(XXMLFilePaths, FindGetCountAndRemove) {
  CXXMLFile doc;
  EXPECT_EQ(doc.GetValue("x\\y", "z"), "");
  EXPECT_EQ(doc.GetDouble("x\\y", "z"), 0.0);
  // Reading a missing path gives an empty text or 0 and must leave the tree as it was.
  EXPECT_EQ(doc.CountChildren(doc.GetRoot(), ""), 0);  // nothing was created
  auto* e = doc.FindElement("a\\b", true);
  EXPECT_EQ(doc.FindElement("  \\a\\b\\  ", false), e);
  doc.AddText(e, "t1");
  doc.AddText(e, "t2");
  doc.AddTextElement(e, "a", "0x1F");
  // An empty name counts all children, here two texts and one element; a name counts only the
  // elements called so.
  EXPECT_EQ(doc.CountChildren(e, ""), 3);
  EXPECT_EQ(doc.CountChildren(e, "a"), 1);
  EXPECT_EQ(doc.CountElements("a\\b", "a"), 1);
  // -1 tells a missing path from an existing element that has no such children, which would give
  // 0.
  EXPECT_EQ(doc.CountElements("a\\missing", "a"), -1);
  // The last argument is the number base; the 0x prefix is accepted with 16, and 1F gives 31.
  EXPECT_EQ(doc.GetInt("a\\b", "a", 16), 31);
  doc.SetValue("a\\b", "big", "99999999999");
  // Values beyond the int range are held at its limit and do not wrap.
  EXPECT_EQ(doc.GetInt("a\\b", "big", 10), 2147483647);
  doc.SetChildFormatted(e, "d", 2.5, "%.3f");
  EXPECT_EQ(doc.GetChildText(e, "d"), "2.500");
  EXPECT_DOUBLE_EQ(doc.GetDouble("a\\b", "d"), 2.5);
  EXPECT_TRUE(doc.RemoveTexts(e));
  EXPECT_EQ(doc.CountChildren(e, ""), 3);  // the elements a, big, d
  // The texts are gone, so there is nothing left to find, and removing nothing reports false.
  EXPECT_FALSE(doc.RemoveElement(doc.FindText(e, 0)));
  // Removing the root empties the document but leaves it usable: GetRoot still works on the next
  // line.
  EXPECT_TRUE(doc.RemoveElement(doc.GetRoot()));
  EXPECT_EQ(doc.CountChildren(doc.GetRoot(), ""), 0);
  // The entity tables went with it: "&lt;" is no longer special to the table.
  std::string s = "<";
  doc.EncodeEntities(s);
  EXPECT_EQ(s, "<");
}

TEST(XXMLFileEntities, EncodeWithTheDefaultTable) {
  CXXMLFile doc;
  std::string s = "a <b> & \"c\" 'd'";
  doc.EncodeEntities(s);
  // Blanks are encoded as well, and the "&" of a new entity is not encoded again: "<" becomes
  // "&lt;" and not "&amp;lt;". Decoding must therefore restore the exact text.
  EXPECT_EQ(s, "a&nbsp;&lt;b&gt;&nbsp;&amp;&nbsp;&quot;c&quot;&nbsp;&apos;d&apos;");
  doc.DecodeEntities(s);
  EXPECT_EQ(s, "a <b> & \"c\" 'd'");
}

// Settings holding markup characters must survive a save and reread, and the file must be
// well-formed for other XML readers.
TEST(XXMLFileRoundTrip, MarkupCharactersReadBackUnchanged) {
  const std::vector<std::string> values = {
      "plain", "quote \" inside", "a < b > c", "R&D &amp; x", "ends with -", "C:\\Data\\",
      "tab\tnew\nline", "Kanal \xC3\xA4 \xE2\x82\xAC", " leading and trailing ", "--> closes?", "back\\\"slash"};
  // With the default tables the file is also one other XML readers take; with the tables
  // cleared (the program's own files) it is the raw form other installations write.
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "entities cleared" : "default tables");
    kvtest::TempDir dir;
    CXXMLFile doc;
    if (cleared) doc.ClearEntities();
    auto* root = doc.AddElement(doc.GetRoot(), "root");
    std::string expect;
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::string name = "v" + std::to_string(i);
      // Each value is stored in three places with different rules for special characters: as
      // element text, as attribute and, below, as comment. The values with "--" and a final "-"
      // matter for the comment, where XML does not allow them as they are.
      auto* e = doc.AddTextElement(root, name, values[i]);
      e->attributes["value"] = values[i];
      // Hex keeps the tab and line break in one of the values from splitting the expected output
      // lines.
      expect += name + " " + kvtest::hex(values[i]) + " " + kvtest::hex(values[i]) + "\n";
      doc.AddComment(root, values[i]);
    }
    auto file = dir / "out.xml";
    doc.SetFileName(file.string());
    ASSERT_TRUE(doc.Save());

    if (!cleared) {
      // Python's reader: same texts and attribute values; the file parses at all.
      auto py = kvtest::runPython(
          "import sys, xml.etree.ElementTree as ET\n"
          "r = ET.parse(sys.argv[1]).getroot()\n"
          "for e in r:\n"
          "  print(e.tag, (e.text or '').encode().hex(), e.get('value').encode().hex())\n",
          {file.string()});
      // A status other than 0 means that the script failed, for instance because the file is not
      // well-formed.
      ASSERT_EQ(py.status, 0);
      // Python turns the CR LF of texts into LF as every XML reader does; our values hold none.
      EXPECT_EQ(py.out, expect);
    } else {
      const std::string bytes = kvtest::readBytes(file);
      // In the raw form "&" is left alone everywhere, "<" is encoded in texts but not in
      // attributes, and a quote in an attribute gets a backslash.
      EXPECT_NE(bytes.find("<v3 value=\"R&D &amp; x\">R&D &amp; x</v3>"), std::string::npos);
      EXPECT_NE(bytes.find("<v2 value=\"a < b > c\">a &lt; b > c</v2>"), std::string::npos);
      EXPECT_NE(bytes.find("<v1 value=\"quote \\\" inside\">quote \" inside</v1>"), std::string::npos);
    }

    CXXMLFile back;
    // Must match the writing side: default tables would decode the raw "&amp;" in the values and
    // change them.
    if (cleared) back.ClearEntities();
    back.SetFileName(file.string());
    ASSERT_TRUE(back.Parse()) << (back.messages.empty() ? "" : back.messages.back());
    auto* r = back.FindChild(back.GetRoot(), "root", 0);
    ASSERT_TRUE(r);
    CXXMLFile::PartList comments;
    back.GetComments(r, comments);
    // The comments are compared by position below, so their number has to be right before they are
    // indexed.
    ASSERT_EQ(comments.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::string name = "v" + std::to_string(i);
      EXPECT_EQ(back.GetChildText(r, name), values[i]);
      EXPECT_EQ(back.FindChild(r, name, 0)->attributes.at("value"), values[i]);
      EXPECT_EQ(comments[i]->name, values[i]);
    }
  }
}

TEST(XXMLFileRoundTrip, AFileOfTheRawFormIsReadAndWrittenBackByteForByte) {
  // As other installations write the program's files: "&" raw, "&amp;" as a text of its own.
  const std::string file =
      "<?xml version=\"1.0\"?>\r\n<cfg>\r\n <!--A&B &amp; C-->\r\n <Name Description=\"A&B &amp; C\">A&B.RSP</Name>\r\n"
      " <T>x &amp; y &quot;z&quot;</T>\r\n <Unknown a=\"1\">\r\n  <Deeper>&nbsp;</Deeper>\r\n </Unknown>\r\n</cfg>";
  kvtest::TempDir dir;
  CXXMLFile doc;
  // With the default tables, "&quot;" and "&nbsp;" would be decoded on reading, and the text
  // checks below would fail.
  doc.ClearEntities();
  ASSERT_TRUE(parseText(doc, dir, file).ok);
  CXXMLFile::CElement* cfg = doc.FindElement("cfg", false);
  EXPECT_EQ(doc.GetChildText(cfg, "Name"), "A&B.RSP");
  EXPECT_EQ(doc.GetChildText(cfg, "T"), "x &amp; y &quot;z&quot;");
  EXPECT_EQ(doc.FindElement("cfg\\Name", false)->attributes.at("Description"), "A&B &amp; C");
  EXPECT_EQ(saved(doc, dir), file);
}

TEST(XXMLFileRoundTrip, ParsedFileIsWrittenReindentedWithoutBlankLines) {
  kvtest::TempDir dir;
  CXXMLFile doc;
  doc.ClearEntities();
  ASSERT_TRUE(parseText(doc, dir, "<?xml version=\"1.0\"?>\n\n<a z=\"1\" b=\"2\">\n\n<!--c-->\n   <k>v</k></a>").ok);
  // Attributes come out sorted by name, so b precedes z whatever the input order, and the blank
  // lines are dropped.
  EXPECT_EQ(saved(doc, dir), "<?xml version=\"1.0\"?>\r\n<a b=\"2\" z=\"1\">\r\n <!--c-->\r\n <k>v</k>\r\n</a>");
}

TEST(XUIntArray, SaveAndLoad) {
  kvtest::TempDir dir;
  CXXMLFile doc;
  doc.ClearEntities();
  auto* parent = doc.AddElement(doc.GetRoot(), "p");
  CXUIntArray a;
  // The last two values exceed the signed 32-bit range and would turn negative if handled as int.
  a.assign({1u, 3u, 3000000000u, 4294967295u});
  ASSERT_TRUE(a.SaveXml(doc, parent, "chans"));
  EXPECT_EQ(saved(doc, dir),
            "<p>\r\n <chans type=\"UIntArray\">\r\n  <Data>1</Data>\r\n  <Data>3</Data>\r\n"
            "  <Data>3000000000</Data>\r\n  <Data>4294967295</Data>\r\n </chans>\r\n</p>");
  EXPECT_FALSE(a.SaveXml(doc, nullptr, "x"));

  CXXMLFile in;
  in.ClearEntities();
  ASSERT_TRUE(parseText(in, dir,
                        "<p><chans type=\"uintARRAY\"><data>7</data><other>9</other><Data>4294967295</Data>"
                        "<Data>99999999999</Data></chans><bad type=\"Other\"><Data>1</Data></bad></p>")
                  .ok);
  CXUIntArray b;
  auto* p = in.FindChild(in.GetRoot(), "p", 0);
  ASSERT_TRUE(b.LoadXml(in, p, "chans"));
  // The type and the Data tags match without case, the element "other" is skipped, and 99999999999
  // is held at the greatest 32-bit value.
  EXPECT_EQ(b, (std::vector<std::uint32_t>{7u, 4294967295u, 4294967295u}));
  // The list is touched only after the type attribute has been accepted, so a refused element
  // leaves the three loaded values in place.
  EXPECT_FALSE(b.LoadXml(in, p, "bad"));
  EXPECT_EQ(b.size(), 3u);  // unchanged
}

}  // namespace
