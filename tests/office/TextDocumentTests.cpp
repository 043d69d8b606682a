// Text documents: templates written by python-docx, keys found, replaced and taken out by us,
// and the result read back by python-docx.
#include <gtest/gtest.h>

#include "office/PythonReader.h"
#include "office/TextDocument.h"
#include "support/TempDir.h"

namespace {

using kv::office::TextDocument;

// A template with keys split over runs of different formatting, a key in a table cell, a key
// with a picture size and a repeated key.
void writeTemplate(const std::filesystem::path& file) {
  // The raw string passes both backslashes on to Python, whose own literal turns them into one, so
  // the saved key reads #+Bild\80x60+#. The table is added before that paragraph, which puts the
  // Date key ahead of the picture key in the document.
  const char* script = R"(
import sys, docx
d = docx.Document()
p = d.add_paragraph("Projekt: ")
p.add_run("#+pro")
r = p.add_run("ject+#")
r.bold = True
p.add_run(" Ende")
d.add_paragraph("Datei #+filename+# und #+project+# nochmal")
t = d.add_table(rows=1, cols=2)
t.cell(0, 1).text = "Datum: #+Date+#"
d.add_paragraph("Bild: #+Bild\\80x60+#")
d.save(sys.argv[1])
)";
  // A failed ASSERT leaves just the function it stands in, which is why this helper returns void.
  // The calling test goes on and stops at its own check that the template could be opened.
  ASSERT_TRUE(kvtest::runPython(script, {file.string()}));
}

// The expected list follows the order of the body: the split key of the first paragraph, the two
// of the second, the table cell, then the last paragraph. The repeated key is listed twice because
// keys are taken per occurrence, not per name.
TEST(TextDocument, TakesKeysInOrderOfAppearanceAcrossRunsAndTables) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  kvtest::TempDir dir;
  writeTemplate(dir / "t.docx");
  auto doc = TextDocument::open(dir / "t.docx");
  ASSERT_TRUE(doc);
  std::vector<std::string> keys;
  std::vector<std::pair<int, int>> sizes;
  kv::office::KeyPictureSize size;
  // The loop ends because takeNextKey removes the key it returns and gives an empty string once
  // none is found. A key left in place would be returned again without end.
  for (std::string k; !(k = doc->takeNextKey(&size)).empty();) {
    keys.push_back(k);
    sizes.emplace_back(size.width, size.height);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"#+project+#", "#+filename+#", "#+project+#",
                                            "#+Date+#", "#+Bild\\80x60+#"}));
  // The numbers after the backslash are scaled by 2.5: 80 becomes 200 and 60 becomes 150. A key
  // without such numbers gives 0 x 0.
  EXPECT_EQ(sizes.back(), std::make_pair(200, 150));
  EXPECT_EQ(sizes.front(), std::make_pair(0, 0));
  auto paras = doc->paragraphs();
  // Both blanks around the key stay, one from the run before it and one from the run after it,
  // hence two in a row.
  EXPECT_EQ(paras.front(), "Projekt:  Ende");
}

TEST(TextDocument, ReplacedKeysShowInPythonDocxWithTheirFormatting) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  kvtest::TempDir dir;
  writeTemplate(dir / "t.docx");
  auto doc = TextDocument::open(dir / "t.docx");
  ASSERT_TRUE(doc);
  // The result is the number of occurrences replaced: one split over two runs in the first
  // paragraph and one inside the second. A key that is not in the document gives 0 and is no
  // error.
  EXPECT_EQ(doc->replaceKey("#+project+#", "Achse vorn"), 2);
  EXPECT_EQ(doc->replaceKey("#+Date+#", "16.12.2026"), 1);
  EXPECT_EQ(doc->replaceKey("#+missing+#", "x"), 0);
  doc->addParagraph("Neu\tmit Tab");
  ASSERT_TRUE(doc->save(dir / "out.docx"));
  // In python-docx d.paragraphs leaves out text inside tables, so the cell is printed on its own,
  // after the body. Printing with repr makes blanks and the tab visible in the comparison.
  const char* script = R"(
import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    print(repr(p.text))
print(repr(d.tables[0].cell(0, 1).text))
print([r.text for r in d.paragraphs[0].runs if r.bold])
)";
  auto out = kvtest::runPython(script, {(dir / "out.docx").string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out,
            "'Projekt: Achse vorn Ende'\n"
            "'Datei #+filename+# und Achse vorn nochmal'\n"
            "'Bild: #+Bild\\\\80x60+#'\n"
            "'Neu\\tmit Tab'\n"
            "'Datum: 16.12.2026'\n"
            "['']\n");  // the bold run that held the key's end is left empty
  // The template itself is untouched.
  auto again = TextDocument::open(dir / "t.docx");
  // Reopened from disk, the first paragraph shows the key in one piece, since paragraphs() joins
  // the text of the runs.
  ASSERT_TRUE(again);
  EXPECT_EQ(again->paragraphs()[0], "Projekt: #+project+# Ende");
}

TEST(TextDocument, KeysAreFoundWithoutRegardToCaseAlsoAcrossDifferentlyFormattedRuns) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  kvtest::TempDir dir;
  const char* script = R"(
import sys, docx
d = docx.Document()
p = d.add_paragraph("A: ")
p.add_run("#+PRO")
r = p.add_run("Ject+#")
r.italic = True
d.add_paragraph("B: #+project+# C: #+Project+#")
d.add_paragraph("Gr\u00f6\u00dfe: #+GR\u00d6\u00dfE+#")
d.add_paragraph("Bild: #+PLOT+#")
d.save(sys.argv[1])
)";
  ASSERT_TRUE(kvtest::runPython(script, {(dir / "t.docx").string()}));
  auto doc = TextDocument::open(dir / "t.docx");
  ASSERT_TRUE(doc);
  // One occurrence is split over two runs in paragraph A, and two more stand in paragraph B, each
  // in different case.
  EXPECT_EQ(doc->countText("#+project+#"), 3);
  EXPECT_EQ(doc->countText("#+Größe+#"), 1);
  // The last argument caps the number of replacements. With a cap of 1 the split key in paragraph
  // A becomes "Achse", and the call without a cap finds the remaining two and turns them into
  // "Rad".
  EXPECT_EQ(doc->replaceKey("#+Project+#", "Achse", 1), 1);  // the split one comes first
  EXPECT_EQ(doc->replaceKey("#+PROJECT+#", "Rad"), 2);
  EXPECT_EQ(doc->replaceKey("#+größe+#", "12 mm"), 1);
  // A hex escape takes every hex digit after it, so a letter that is one ("c", "B") begins a
  // literal of its own; otherwise the bytes come out shorter than the 69 given.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde"
                        "\0\0\0\x0cIDATx\x9c" "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\x0d\xef\x46\xb8"
                        "\0\0\0\0IEND\xae" "B`\x82", 69);
  // Guards the literal above: 8 bytes of signature, 25 of the IHDR chunk, 24 of the IDAT chunk and
  // the 4 length bytes of the last chunk put its name at offset 61. An escape that swallowed a
  // letter would shift it.
  ASSERT_EQ(png.find("IEND"), 61u);
  EXPECT_TRUE(doc->insertPictureAtKey("#+plot+#", png, 20.0, 10.0));
  ASSERT_TRUE(doc->save(dir / "out.docx"));
  const char* read = R"(
import sys, docx
d = docx.Document(sys.argv[1])
for p in d.paragraphs:
    print(p.text)
print(len(d.inline_shapes))
)";
  auto out = kvtest::runPython(read, {(dir / "out.docx").string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "A: Achse\nB: Rad C: Rad\nGröße: 12 mm\nBild: \n1\n");
}

// The limit counts the delimiters: 2 + 31 + 2 = 35 characters is too long, 2 + 30 + 2 = 34 is
// still taken. A key that is too long ends the whole search, so the valid #+later+# behind it is
// not returned.
TEST(TextDocument, AKeyOfMaximumLengthOrMoreEndsTheSearch) {
  TextDocument doc;
  doc.addParagraph("#+" + std::string(31, 'a') + "+#");  // 35 characters
  doc.addParagraph("#+later+#");
  EXPECT_EQ(doc.takeNextKey(), "");
  // The long key stays in the text untouched. Index 1 is the first added paragraph, as a new
  // document already holds an empty one.
  EXPECT_EQ(doc.paragraphs()[1], "#+" + std::string(31, 'a') + "+#");

  TextDocument shorter;
  shorter.addParagraph("x #+" + std::string(30, 'b') + "+# y");  // 34 characters
  EXPECT_EQ(shorter.takeNextKey(), "#+" + std::string(30, 'b') + "+#");
  EXPECT_EQ(shorter.paragraphs()[1], "x  y");
}

// Without a closing mark, takeNextKey returns and removes just the two opening characters and
// leaves the text after them. Removing them matters to callers that loop until the result is
// empty: the second call here finds nothing more.
TEST(TextDocument, UnclosedKeyIsTakenAloneAndNoKeyGivesEmpty) {
  TextDocument doc;
  doc.addParagraph("a #+ b");
  EXPECT_EQ(doc.takeNextKey(), "#+");
  EXPECT_EQ(doc.paragraphs()[1], "a  b");
  EXPECT_EQ(doc.takeNextKey(), "");
}

TEST(TextDocument, NewDocumentOpensInPythonDocx) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  kvtest::TempDir dir;
  TextDocument doc;
  doc.addParagraph("Prüfbericht");
  doc.addParagraph("  zwei Blanks vorn");
  ASSERT_TRUE(doc.save(dir / "n.docx"));
  // The list is printed with Python's repr of its strings, so the empty first paragraph and the
  // leading blanks can be told apart in the output.
  auto out = kvtest::runPython(
      "import sys, docx\nprint([p.text for p in docx.Document(sys.argv[1]).paragraphs])",
      {(dir / "n.docx").string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "['', 'Prüfbericht', '  zwei Blanks vorn']\n");
}

TEST(TextDocument, RejectsFilesThatAreNoDocuments) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "x.docx", "not a zip");
  std::string err;
  // The error text is optional: this call asks for it and must get one, while the call for the
  // missing file passes no string.
  EXPECT_FALSE(TextDocument::open(dir / "x.docx", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(TextDocument::open(dir / "missing.docx"));
}

TEST(KeyPictureSize, ParsedFromTheTextAfterTheBackslash) {
  // Sizes are multiplied by 2.5 and cut to whole numbers: 21 gives 52.5 and so 52. The x may be a
  // capital, a single number counts as the height (40 gives 0 x 100), and text without the opening
  // #+ gives no size even if it has a backslash.
  struct Case {
    const char* key;
    int w, h;
  } cases[] = {{"#+Bild\\80x60+#", 200, 150}, {"#+a\\10x20+#", 25, 50}, {"#+a\\10X21+#", 25, 52},
               {"#+plain+#", 0, 0},          {"\\10x20", 0, 0},        {"#+a\\40+#", 0, 100},
               {"", 0, 0}};
  for (const Case& c : cases) {
    auto s = kv::office::parseKeyPictureSize(c.key);
    EXPECT_EQ(s.width, c.w) << c.key;
    EXPECT_EQ(s.height, c.h) << c.key;
  }
}

// Pictures: each takes the first key left, in a template repeated for three pages; the package
// read back by Python's zipfile and ElementTree finds every picture's part through its
// relationship, the content type of its kind and the size asked for.
TEST(TextDocument, PicturesTakeTheirKeysInARepeatedTemplate) {
  // zipfile and ElementTree belong to Python's standard library, so this test runs without
  // python-docx.
  if (!kvtest::havePython("zipfile")) GTEST_SKIP() << "no python3";
  kvtest::TempDir dir;
  TextDocument d;
  d.addParagraph("Seite #+plot+# Ende");
  d.addParagraph("Datei #+filename+#");
  // The argument is the total number of copies, not the number added: three paragraphs become
  // nine, with three plot keys and three filename keys.
  d.replicateBody(3);
  // Behind the PNG signature stands plain text, which no decoder could read. That is enough here,
  // since kind and size are passed in and the bytes are compared as they are.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "picture bytes";
  // One call uses up one key, so three succeed and the fourth, below, returns false. The kind is
  // given in capitals here, yet the package must declare the extension in lower case.
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(d.replaceKeyByPicture("#+plot+#", png, "PNG", 604, 377)) << k;
  EXPECT_FALSE(d.replaceKeyByPicture("#+plot+#", png, "png", 604, 377));   // no key left
  EXPECT_FALSE(d.replaceKeyByPicture("#+filename+#", png, "svg", 10, 10)); // no such kind
  // The count of 3 also shows that the refused "svg" call left its key in place.
  EXPECT_EQ(d.replaceKey("#+filename+#", "run1.rsp"), 3);
  ASSERT_TRUE(d.save(dir / "out.docx"));

  // Follows the path a word processor takes: the blip's embed id leads through the relationships
  // to a target, and the part stored there must equal pic.png byte for byte. The extent is in EMU,
  // 9525 to a pixel at 96 dpi: 604 gives 5753100 and 377 gives 3590925.
  const char* script = R"(
import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
doc = ET.fromstring(z.read("word/document.xml"))
rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(z.read("word/_rels/document.xml.rels"))}
types = ET.fromstring(z.read("[Content_Types].xml"))
print("png", any(t.get("Extension") == "png" and t.get("ContentType") == "image/png" for t in types))
for p in doc.iter(W + "p"):
    text = "".join(t.text or "" for t in p.iter(W + "t"))
    blips = [b.get(R + "embed") for b in p.iter(A + "blip")]
    ext = [(e.get("cx"), e.get("cy")) for e in p.iter(WP + "extent")]
    parts = [z.read("word/" + rels[b]) == open(sys.argv[2], "rb").read() for b in blips]
    print(repr(text), len(set(blips)), ext, parts)
)";
  kvtest::writeBytes(dir / "pic.png", png);
  const auto out = kvtest::runPython(script, {(dir / "out.docx").string(), (dir / "pic.png").string()});
  ASSERT_TRUE(out);
  // A new document begins with an empty paragraph, which is repeated too.
  const std::string page = "'' 0 [] []\n'Seite  Ende' 1 [('5753100', '3590925')] [True]\n'Datei run1.rsp' 0 [] []\n";
  EXPECT_EQ(*out, "png True\n" + page + page + page);
  auto again = TextDocument::open(dir / "out.docx");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->paragraphs().size(), 9u);
}

}  // namespace

namespace {

// A 1 x 1 PNG picture.
const std::string kOnePixelPng = std::string(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde\0\0\0\x0cIDATx\x9c" "c\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef\0\0\0\0IEND\xae\x42\x60\x82",
    69);

// The two refused calls come first on purpose: empty picture bytes must not use up the key, or the
// valid call for the same key after them would fail.
TEST(TextDocument, PictureAtAKeyShowsInPythonDocxAtItsSize) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  kvtest::TempDir dir;
  writeTemplate(dir / "t.docx");
  auto doc = TextDocument::open(dir / "t.docx");
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->insertPictureAtKey("#+missing+#", kOnePixelPng, 80, 60));
  EXPECT_FALSE(doc->insertPictureAtKey("#+Bild\\80x60+#", "", 80, 60));
  ASSERT_TRUE(doc->insertPictureAtKey("#+Bild\\80x60+#", kOnePixelPng, 80, 60));
  // A second picture at the next occurrence of a repeated key.
  ASSERT_TRUE(doc->insertPictureAtKey("#+project+#", kOnePixelPng, 10, 20));
  ASSERT_TRUE(doc->save(dir / "out.docx"));
  // Shapes are listed in document order, so the 10 x 20 picture in the first paragraph comes
  // before the 80 x 60 one inserted earlier. The slice [1:4] skips the first PNG byte, which is
  // not valid UTF-8 on its own.
  const char* script = R"(
import sys, docx
d = docx.Document(sys.argv[1])
for s in d.inline_shapes:
    print(round(s.width.mm), round(s.height.mm))
blips = d.element.body.xpath('.//a:blip/@r:embed')
print(len(blips), len(set(blips)))
print(d.part.related_parts[blips[0]].blob[1:4].decode())
for p in d.paragraphs:
    print(repr(p.text))
)";
  auto out = kvtest::runPython(script, {(dir / "out.docx").string()});
  ASSERT_TRUE(out);
  // Sizes are in millimetres. Two different ids are expected although both pictures have the same
  // bytes, and the second #+project+# is still there because one call fills one occurrence.
  EXPECT_EQ(*out,
            "10 20\n"
            "80 60\n"
            "2 2\n"
            "PNG\n"
            "'Projekt:  Ende'\n"
            "'Datei #+filename+# und #+project+# nochmal'\n"
            "'Bild: '\n");
}

}  // namespace

namespace {

// Starts from an empty document instead of a template, so saving has to supply what links the
// picture to the text. Loading the result again checks this without Python.
TEST(TextDocument, PictureInANewDocumentGetsItsRelationshipsPart) {
  kvtest::TempDir dir;
  TextDocument doc;
  doc.addParagraph("#+Bild+#");
  ASSERT_TRUE(doc.insertPictureAtKey("#+Bild+#", kOnePixelPng, 50, 40));
  ASSERT_TRUE(doc.save(dir / "new.docx"));
  auto back = TextDocument::open(dir / "new.docx");
  ASSERT_TRUE(back);
  // The key's paragraph keeps no text, and the next picture finds no key.
  EXPECT_EQ(back->paragraphs().back(), "");
  EXPECT_FALSE(back->insertPictureAtKey("#+Bild+#", kOnePixelPng, 50, 40));
  // A plain return, not a skip: the checks above have already run and count without Python.
  if (!kvtest::havePython("docx")) return;
  auto out = kvtest::runPython("import sys, docx\nd = docx.Document(sys.argv[1])\nprint(len(d.inline_shapes))",
                               {(dir / "new.docx").string()});
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "1\n");
}

}  // namespace
