/*
 * Takes CMyWord through whole report cycles against real .docx files: open a template, work on its
 * #+...+# keys, insert pictures, save, then let python-docx read the result independently. The
 * fixture builds a fresh template in a temporary folder for each test and catches user messages in
 * a scripted report, so a test can check both the saved text and what the person was told. Old
 * .doc templates first go through a LibreOffice conversion, which is tested with a fake program as
 * well as the real one. Two tests need no files at all: they check the report name and the picture
 * size on their own.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/general/ProcessRun.h"
#include "core/services/MyWord.h"
#include "core/services/OfficeShow.h"
#include "office/PythonReader.h"
#include "office/TextDocument.h"
#include "platform/UserReport.h"
#include "support/FakeOffice.h"
#include "support/TempDir.h"

namespace {

// A template whose keys python-docx splits over runs of different formatting, with a picture
// key carrying its size, a key too long to be one, and a closing text.
const char* kMakeTemplate = R"(
import sys, docx
d = docx.Document()
p = d.add_paragraph("Datei: ")
p.add_run("#+").bold = True
p.add_run("filename")
p.add_run("+#").italic = True
d.add_paragraph("Kanal #+channel+# und #+plot\\80x60+# und #+plot2+#")
d.add_paragraph("Ende")
d.save(sys.argv[1])
)";

// Paragraph texts, page breaks and pictures of a saved report, as python-docx reads them.
const char* kReadReport = R"(
import sys, docx
d = docx.Document(sys.argv[1])
body = d.element.body.xml
print(body.count('w:type="page"'), len(d.inline_shapes))
print("|".join(p.text.replace("\n", "^") for p in d.paragraphs))
)";

// The order of the members matters: scoped is built from report, so report has to be constructed
// before it and destroyed after it. A skip or a failed assertion in SetUp keeps the test body from
// running, so the bodies can rely on templ being an existing file.
struct WordTest : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  std::string templ;
  void SetUp() override {
    if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
    templ = (dir / "Vorlage.docx").string();
    ASSERT_TRUE(kvtest::runPython(kMakeTemplate, {templ}));
  }
  // Gives the script's output: a first line with the page breaks and the pictures, then the
  // paragraphs joined by "|", with "^" for a line break inside one. When python-docx cannot read
  // the file the marker text comes back instead, so a comparison fails visibly.
  std::string read(const std::string& path) {
    auto text = kvtest::runPython(kReadReport, {path});
    return text ? *text : std::string("(unreadable)");
  }
};

// Only a dot in the last path part counts, so "/a.b/rep" keeps its folder and becomes
// "/a.b/rep_1.docx". An index of -1 adds no number, while 0 is a real index and gives "_0". With
// -1 a .dotx name stays as it is, but with an index it ends in .docx.
TEST(WordReportName, NameUpToTheLastDotThenIndexAndDocx) {
  struct Case {
    const char* name;
    int index;
    const char* saved;
  };
  for (const Case& c : {Case{"C:\\r\\report.doc", 2, "C:\\r\\report_2.docx"}, Case{"abc", 2, "abc_2.docx"},
                        Case{"report.doc", -1, "report.docx"}, Case{"/r/a.dot", -1, "/r/a.docx"}, Case{"/r/a.dotx", -1, "/r/a.dotx"}, Case{"/a.b/rep", 1, "/a.b/rep_1.docx"},
                        Case{"/r/x.v.dotx", 0, "/r/x.v_0.docx"}})
    EXPECT_EQ(CMyWord::ReportName(c.name, c.index), c.saved) << c.name;
}

TEST_F(WordTest, KeysAreFoundAcrossRunsTakenOutInOrderAndCarryTheirPictureSize) {
  CMyWord word;
  ASSERT_TRUE(word.StartWord(templ, 0, ""));
  // The closing +# of the key asked for is not matched literally: neither key in the template
  // contains "#+plot+#", yet both count because they begin with "#+plot". Replication below relies
  // on this count.
  EXPECT_EQ(word.CountKey("#+plot+#"), 2);  // #+plot\80x60+# and #+plot2+#
  EXPECT_EQ(word.CountKey("#+none+#"), 0);
  std::vector<std::string> keys;
  std::vector<std::pair<int, int>> sizes;
  // Each call removes the key it returns, which is why the loop ends. The picture size belongs to
  // the key just returned, so it is read before the next call.
  for (std::string k; !(k = word.FindNextKey()).empty();) {
    keys.push_back(k);
    sizes.emplace_back(word.PictureWidth, word.PictureHeight);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"#+filename+#", "#+channel+#", "#+plot\\80x60+#", "#+plot2+#"}));
  // The size in the key is scaled by 2.5 here: 80 becomes 200 and 60 becomes 150. A key without a
  // size gives 0 and 0.
  EXPECT_EQ(sizes[2], (std::pair<int, int>{200, 150}));
  EXPECT_EQ(sizes[0], (std::pair<int, int>{0, 0}));
  // The template on disk is untouched: the keys went out of the copy in memory.
  CMyWord again;
  ASSERT_TRUE(again.StartWord(templ, 0, ""));
  // The bare opening marks match every key, so this counts filename, channel and the two plot
  // keys.
  EXPECT_EQ(again.CountKey("#+"), 4);
}

TEST_F(WordTest, AKeyOfThirtyFiveCharactersEndsTheEnumerationAndStays) {
  kv::office::TextDocument d;
  // Two opening marks, 31 letters and two closing marks make 35.
  const std::string longKey = "#+" + std::string(31, 'k') + "+#";  // 35 characters
  d.addParagraph(longKey + " #+later+#");
  ASSERT_TRUE(d.save(dir / "long.docx"));
  CMyWord word;
  ASSERT_TRUE(word.StartWord((dir / "long.docx").string(), 0, ""));
  // An overlong key stops the search instead of being skipped, so the valid key behind it is not
  // reached either. An empty result therefore does not prove that the document has no keys left;
  // the two counts below show that both are still there.
  EXPECT_EQ(word.FindNextKey(), "");
  EXPECT_EQ(word.CountKey(longKey), 1);
  EXPECT_EQ(word.CountKey("#+later+#"), 1);
}

TEST_F(WordTest, ReplicationMakesEnoughCopiesEachAfterAPageBreak) {
  struct Case {
    int items;
    int copies;  // page breaks
    int plotKeys;
  };
  // The template holds #+plot twice.
  for (const Case& c : {Case{5, 2, 6}, Case{4, 1, 4}, Case{2, 0, 2}, Case{1, 0, 2}, Case{0, 0, 2}}) {
    SCOPED_TRACE(c.items);
    CMyWord word;
    ASSERT_TRUE(word.StartWord(templ, 0, ""));
    word.ReplicateTemplate(c.items, "#+plot+#");
    EXPECT_EQ(word.CountKey("#+plot+#"), c.plotKeys);
    const std::string saved = word.SaveDocument((dir / "r.docx").string(), -1);
    ASSERT_FALSE(saved.empty());
    const std::string text = read(saved);
    // The first number of the reader's output, up to the space, is the count of page breaks.
    EXPECT_EQ(text.substr(0, text.find(' ')), std::to_string(c.copies));
  }
  // A key that does not occur counts as one: three items, two copies.
  CMyWord word;
  ASSERT_TRUE(word.StartWord(templ, 0, ""));
  word.ReplicateTemplate(3, "#+missing+#");
  // The filename key stands once on each page, so three of them mean the original and two copies.
  EXPECT_EQ(word.CountKey("#+filename+#"), 3);
}

TEST_F(WordTest, AFilledReportKeepsNoKeyAndHoldsItsPictures) {
  const auto png = dir / "p.png";
  const char* makePng = R"(
import sys, struct, zlib
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
raw = b"\x00" + b"\xff\x00\x00" * 2
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 2, 0, 0, 0))
    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
)";
  ASSERT_TRUE(kvtest::runPython(makePng, {png.string()}));
  CMyWord word;
  ASSERT_TRUE(word.StartWord(templ, 1, ""));
  // The filename key occurs once in the template, so two items give two pages.
  word.ReplicateTemplate(2, "#+filename+#");
  // A replacement takes the first occurrence still left, not all of them. That is why page 1 gets
  // run1.rsp and page 2 run2.rsp, and why the pages must be filled in document order.
  for (int page = 1; page <= 2; ++page) {
    word.ReplaceKey("#+filename+#", "run" + std::to_string(page) + ".rsp");
    word.ReplaceKey("#+channel+#", "Kraft");
    ASSERT_TRUE(word.InsertPicture("#+plot\\80x60+#", png.string()));
    word.ReplaceKey("#+plot2+#", "");
  }
  // A third picture has no key left: it goes to the start of the document.
  ASSERT_TRUE(word.InsertPicture("#+plot\\80x60+#", png.string()));
  std::vector<std::string> shown;
  // The viewer's lambda refers to the local vector, so it is taken out again right after the save,
  // before that vector goes out of scope.
  SetOfficeViewer([&](const std::string& p) { shown.push_back(p); });
  // Index 1 turns the template's own name into Vorlage_1.docx, so the report does not overwrite
  // the template.
  const std::string saved = word.SaveDocument(templ, 1);
  SetOfficeViewer(nullptr);
  EXPECT_EQ(saved, (dir / "Vorlage_1.docx").string());
  EXPECT_EQ(shown, std::vector<std::string>{saved});
  // One page break and three pictures. The text starts with "|" because the third picture sits in
  // a paragraph of its own without text at the start; the "^" between the pages is the paragraph
  // that holds the page break.
  EXPECT_EQ(read(saved),
            "1 3\n"
            "|Datei: run1.rsp|Kanal Kraft und  und |Ende|^|Datei: run2.rsp|Kanal Kraft und  und |Ende\n");
  word.CloseAndQuit();
  EXPECT_FALSE(word.IsOpen());
  EXPECT_TRUE(report.requests().empty());
}

TEST_F(WordTest, SavingReplacesOldReportsAndSkipsShortNames) {
  CMyWord word;
  ASSERT_TRUE(word.StartWord(templ, 0, ""));
  // A name of three characters is refused with an empty result. The path is relative, so the next
  // check looks in the working directory.
  EXPECT_EQ(word.SaveDocument("abc", -1), "");
  EXPECT_FALSE(std::filesystem::exists("abc"));
  const auto out = dir / "Bericht.docx";
  // The older file is not a Word document, so a readable result proves that its content was
  // replaced as a whole.
  kvtest::writeBytes(out, "an older report");
  EXPECT_EQ(word.SaveDocument(out.string(), -1), out.string());
  EXPECT_NE(read(out.string()), "(unreadable)");
  // A folder of the name cannot be replaced: told, and nothing claimed saved.
  std::filesystem::create_directory(dir / "Ordner_1.docx");
  EXPECT_EQ(word.SaveDocument((dir / "Ordner").string(), 1), "");
  // Just one message for the whole test: the name that was too short was refused silently, while
  // the failed write is told.
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Could not save Word-File \n" + (dir / "Ordner_1.docx").string());
  EXPECT_EQ(report.requests()[0].caption, "Error");
}

TEST_F(WordTest, StartingSavesUnderANewNameOnlyWhenItIsLongEnough) {
  CMyWord word;
  ASSERT_TRUE(word.StartWord(templ, 0, (dir / "kopie.docx").string()));
  EXPECT_TRUE(std::filesystem::exists(dir / "kopie.docx"));
  // The same object can start again while a document is open. A save name that is too short does
  // not fail the start; only the copy is left out.
  ASSERT_TRUE(word.StartWord(templ, 0, "a.doc"));
  EXPECT_FALSE(std::filesystem::exists("a.doc"));
  EXPECT_EQ(word.WordVersion, 16);
}

TEST_F(WordTest, UnreadableTemplatesAndAMissingConverterAreRefused) {
  kvtest::writeBytes(dir / "alt.doc", "\xD0\xCF\x11\xE0 binary");
  kvtest::writeBytes(dir / "kaputt.docx", "no zip");
  CMyWord word;
  {
    // No LibreOffice on the search path: one message that names the template.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir / "leer").c_str(), 1);
    // The search path is a folder that was not created, so soffice cannot be found there. The old
    // path is put back right afterwards because later tests in the process need it.
    EXPECT_FALSE(word.StartWord((dir / "alt.doc").string(), 0, ""));
    ::setenv("PATH", path.c_str(), 1);
  }
  EXPECT_FALSE(word.StartWord((dir / "kaputt.docx").string(), 0, ""));
  EXPECT_FALSE(word.StartWord("", 0, ""));
  // Each of the three refused starts gives one message, the empty template name included.
  ASSERT_EQ(report.requests().size(), 3u);
  EXPECT_EQ(report.requests()[0].text, "Die Vorlage " + (dir / "alt.doc").string() +
                                           " im alten Word-Format konnte nicht in .docx umgewandelt werden: "
                                           "LibreOffice (soffice) ist nicht installiert.");
  // A search that may match only at position 0 is a test for the beginning; the message may go on
  // with details that are not fixed here.
  EXPECT_EQ(report.requests()[1].text.rfind("Could not start Winword\n" + (dir / "kaputt.docx").string(), 0), 0u)
      << report.requests()[1].text;
  EXPECT_EQ(report.requests()[1].caption, "Error");
  // After failed starts the object stays usable but holds no document: looking for a key and
  // saving both give empty results.
  EXPECT_FALSE(word.IsOpen());
  EXPECT_EQ(word.FindNextKey(), "");
  EXPECT_EQ(word.SaveDocument((dir / "x.docx").string(), -1), "");
}

// A run (a macro's loop, a plot series) converts each old template once, whatever the name of
// its copy; outside a run every start converts.
TEST_F(WordTest, AnOldTemplateIsConvertedOncePerRun) {
  // The fake program answers each conversion with the .docx template, so the old files may hold
  // any bytes and the channel key is still found.
  kvtest::FakeOffice office(templ);
  kvtest::writeBytes(dir / "alt.doc", "\xD0\xCF\x11\xE0 old template");
  // Same bytes as alt.doc under another name, whereas anders.doc differs. Four starts on the first
  // two cost one conversion, and anders.doc costs the second.
  kvtest::writeBytes(dir / "alt_2.doc", "\xD0\xCF\x11\xE0 old template");
  kvtest::writeBytes(dir / "anders.doc", "\xD0\xCF\x11\xE0 another template");
  {
    // The run lasts as long as this object. At the closing brace its conversions are forgotten,
    // which is why the start on alt.doc after it raises the count from 2 to 3.
    OldWordTemplateRun run;
    for (const char* name : {"alt.doc", "alt.doc", "alt_2.doc", "alt.doc"}) {
      CMyWord word;
      ASSERT_TRUE(word.StartWord((dir / name).string(), 0, "")) << name;
      EXPECT_EQ(word.ReplaceKey("#+channel+#", name), 1);  // each start has a fresh document
    }
    EXPECT_EQ(office.starts(), 1);
    CMyWord other;
    EXPECT_TRUE(other.StartWord((dir / "anders.doc").string(), 0, ""));
    EXPECT_EQ(office.starts(), 2);
  }
  CMyWord word;
  EXPECT_TRUE(word.StartWord((dir / "alt.doc").string(), 0, ""));
  EXPECT_EQ(office.starts(), 3);
  EXPECT_TRUE(report.requests().empty());
}

// A LibreOffice that stalls is ended at the limit with everything it started, and says so once:
// the run's later starts on that template fail without asking it or the person again.
TEST_F(WordTest, AStalledConversionEndsAtItsLimitAndIsToldOnce) {
  kvtest::FakeOffice office(templ);
  office.hang();
  kvtest::writeBytes(dir / "alt.doc", "\xD0\xCF\x11\xE0 old template");
  // The setter returns the former limit. It applies beyond this test, so the small guard below
  // puts it back even when an assertion leaves the test early.
  const auto limit = SetOldWordConversionLimit(std::chrono::milliseconds(300));
  struct Restore {
    std::chrono::milliseconds limit;
    ~Restore() { SetOldWordConversionLimit(limit); }
  } restore{limit};
  OldWordTemplateRun run;
  const auto start = std::chrono::steady_clock::now();
  CMyWord word;
  EXPECT_FALSE(word.StartWord((dir / "alt.doc").string(), 0, ""));
  // Far more than the 300 ms limit, to leave slow machines time to end the processes, yet short
  // enough to notice a start that waits for the stalled program.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(kvtest::processesLeftIn(office.bin.path()), std::vector<int>{});
  CMyWord again;
  EXPECT_FALSE(again.StartWord((dir / "alt.doc").string(), 0, ""));
  // The failure is remembered for the run just as a success is: the second object fails without
  // starting the program again.
  EXPECT_EQ(office.starts(), 1);
  ASSERT_EQ(report.requests().size(), 1u);
  // The limit of 300 ms appears as "1 s", so the message rounds up to whole seconds and does not
  // show 0.
  EXPECT_EQ(report.requests()[0].text, "Die Vorlage " + (dir / "alt.doc").string() +
                                           " im alten Word-Format konnte nicht in .docx umgewandelt werden: "
                                           "LibreOffice (soffice) hat in 1 s nicht geendet und wurde beendet.");
}

TEST_F(WordTest, AnOldDocTemplateIsConvertedFilledAndSavedAsDocx) {
  // The .doc is made by LibreOffice from the .docx template.
  kvtest::TempDir profile;
  // The profile in a temporary folder keeps this LibreOffice apart from one the person may have
  // open and from that one's settings.
  const ProcessResult made =
      RunProgram("soffice", {"-env:UserInstallation=file://" + profile.path().string(), "--headless",
                             "--convert-to", "doc", "--outdir", dir.path().string(), templ}, std::chrono::minutes(2));
  if (!made.started) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the conversion is not tried";
  ASSERT_EQ(made.exitStatus, 0);
  ASSERT_TRUE(std::filesystem::exists(dir / "Vorlage.doc"));
  CMyWord word;
  ASSERT_TRUE(word.StartWord((dir / "Vorlage.doc").string(), 0, "")) << report.texts().front();
  // The template spells the key "#+filename+#", so keys are matched without regard to case.
  EXPECT_EQ(word.ReplaceKey("#+FileName+#", "FAHRT1.RMS"), 1);
  EXPECT_EQ(word.ReplaceKey("#+channel+#", "Kraft vorn"), 1);
  const std::string saved = word.SaveDocument((dir / "Vorlage.doc").string(), 1);
  EXPECT_EQ(saved, (dir / "Vorlage_1.docx").string());
  const std::string text = read(saved);
  EXPECT_NE(text.find("Datei: FAHRT1.RMS|Kanal Kraft vorn und"), std::string::npos) << text;
  EXPECT_TRUE(report.requests().empty());
}

// Millimetres become pixels at 96 per inch: 80 x 96 / 25.4 gives 302 and 60 gives 227. A single
// number is the height, so 50 gives 189 and the width follows as 189 x 1000 / 500 = 378. Without a
// size the page width is the limit: 152.4 mm are 576 pixels, and 907 x 576 / 1119 gives 467.
TEST(WordReportPictureSize, TheKeysSizeElseNoWiderThanThePage) {
  struct Case {
    const char* key;
    int w, h;
    double page;
    std::pair<int, int> size;
  };
  const Case cases[] = {
      {"#+plot\\80x60+#", 1119, 907, 160.0, {302, 227}},  // 80 x 60 mm
      {"#+plot\\50+#", 1000, 500, 160.0, {378, 189}},     // 50 mm high, proportions kept
      {"#+plot+#", 1119, 907, 152.4, {576, 467}},          // 29.6 cm wide brought to 152.4 mm
      {"#+plot+#", 400, 300, 160.0, {400, 300}},           // small pictures keep their size
  };
  for (const Case& c : cases) EXPECT_EQ(ReportPictureSize(c.key, c.w, c.h, c.page), c.size) << c.key;
}

TEST_F(WordTest, ALargePictureIsNoWiderThanThePrintablePage) {
  if (!kvtest::havePython("PIL")) GTEST_SKIP() << "python3-pil not available";
  ASSERT_TRUE(kvtest::runPython("import sys\nfrom PIL import Image\nImage.new('RGB', (1119, 907), 'white').save(sys.argv[1])\n",
                                {(dir / "plot.png").string()}));
  CMyWord word;
  ASSERT_TRUE(word.StartWord(templ, 0, ""));
  // This key carries no size, so the limit of the page width applies.
  ASSERT_TRUE(word.InsertPicture("#+plot2+#", (dir / "plot.png").string()));
  const std::string saved = word.SaveDocument((dir / "r.docx").string(), -1);
  // python-docx's default page: Letter, 1.25 inch margins, so 6 inches between them.
  const auto text = kvtest::runPython(R"(
import sys, docx
d = docx.Document(sys.argv[1])
s = d.inline_shapes[0]
print(round(s.width.mm, 1), round(s.height.mm, 1))
)", {saved});
  ASSERT_TRUE(text);
  // The height shows that whole pixels are stored: 467 pixels are 123.6 mm, while the unrounded
  // proportion would give 123.5.
  EXPECT_EQ(*text, "152.4 123.6\n");
}

TEST_F(WordTest, ATemplateSavedAsADocumentOpensAsOne) {
  const auto dotx = dir / "Vorlage.dotx";
  // Changes the content type of the main part from document to template, the mark that tells a
  // .dotx from a .docx. The name alone would not be enough for this test.
  const char* script = R"(
import sys, docx
d = docx.Document()
d.add_paragraph("#+a+#")
d.save(sys.argv[1])
import zipfile, shutil
src = zipfile.ZipFile(sys.argv[1])
out = zipfile.ZipFile(sys.argv[2], "w")
for item in src.infolist():
    data = src.read(item.filename)
    if item.filename == "[Content_Types].xml":
        data = data.replace(b"document.main+xml", b"template.main+xml")
    out.writestr(item, data)
out.close()
)";
  ASSERT_TRUE(kvtest::runPython(script, {(dir / "plain.docx").string(), dotx.string()}));
  CMyWord word;
  ASSERT_TRUE(word.StartWord(dotx.string(), 0, ""));
  word.ReplaceKey("#+a+#", "gefüllt");
  const std::string saved = word.SaveDocument(dotx.string(), 1);
  // python-docx refuses a file whose main part is typed as a template, so readable text proves
  // that saving changed the type back to a document.
  EXPECT_EQ(read(saved), "0 0\ngefüllt\n");
}

}  // namespace
