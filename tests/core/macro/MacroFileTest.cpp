// The macro file: the bytes written, what another XML reader sees in them, what the reader
// accepts, and a bad file that must leave the macros in memory alone.
#include <gtest/gtest.h>

#include <cstdio>

#include "MacroTestHost.h"
#include "support/TempDir.h"
#include "core/general/PythonCheck.h"
#include "core/macro/Macro.h"

using kvtest::MacroTestHost;
using kvtest::readBytes;
using kvtest::TempDir;
using kvtest::writeBytes;

namespace {

// Builds a macro set with every kind of step.
void FillEveryKind(CMacro& macro) {
  CMacroSequence* root = macro.GetRoot();
  // CreateMacroPart hands back the base type, so each static_cast here is right only as long as it
  // matches the kind constant in the same call.
  auto* run = static_cast<CMacroList*>(CreateMacroPart(root, kMacroSequence));
  run->Description = "Lauf";
  CreateMacroPart(run, kMacroSaveFilenames);
  auto* fil = static_cast<CMacroFilterFilename*>(CreateMacroPart(run, kMacroFilterFilename));
  fil->FILFilename = "/data/a&b.FIL";
  // Set here but not for the filter dialog or the plot step, so both states of the flag appear in
  // the written file.
  fil->Initialized = true;
  auto* dlg = static_cast<CMacroFilterDialog*>(CreateMacroPart(run, kMacroFilterDialog));
  dlg->FilterInfos.resize(2);
  dlg->FilterInfos[0].lower[0] = 0.5;
  dlg->FilterInfos[0].upper[0] = 12.75;
  // One third needs 17 significant digits and 1e-300 an exponent to survive as text. Index 14 is
  // the last of the fifteen ranges, so a loop that stops early would lose both.
  dlg->FilterInfos[1].lower[14] = 1.0 / 3.0;
  dlg->FilterInfos[1].upper[14] = 1e-300;
  dlg->BlockSize = 4096;
  auto* loop = static_cast<CMacroList*>(CreateMacroPart(run, kMacroLoop));
  CreateMacroPart(loop, kMacroCounter)->Description = "3";
  CreateMacroPart(loop, kMacroKlassierung);
  auto* cond = static_cast<CMacroList*>(CreateMacroPart(run, kMacroCondition));
  // Left without a description on purpose: the written file then shows the counter's default, "1".
  CreateMacroPart(cond, kMacroCounter);
  CreateMacroPart(cond, kMacroStatistik)->Description = "Stat";
  auto* plot = static_cast<CMacroTimePlotToWord*>(CreateMacroPart(run, kMacroTimePlotToWord));
  plot->WordVorlage = "/t/report.docx";
  plot->FileNr = 2;
  plot->Appendix = "Anhang";
  plot->Object = "Achse";
  plot->Condition = "Sequence";  // a setting that reads like a step name
  plot->Begin = 0;
  plot->End = 10;
  // Neither sorted nor contiguous, so a reader or writer that orders the channels is noticed.
  plot->Channels.assign({3, 1, 7});
  CreateMacroPart(run, kMacroRestoreFilenames);
  // This loop has no description, so it becomes a child of the root without an entry among the
  // macro names.
  CreateMacroPart(root, kMacroLoop);
  // Comes last because the map is built from the descriptions set above; a macro named later would
  // not be found.
  macro.BuildNameMap();
}

// Gives the document as text without touching the disk, so two macro sets can be compared by
// comparing strings.
std::string Written(const CMacro& macro) {
  CXXMLFile xml;
  macro.WriteDocument(xml);
  std::string out;
  EXPECT_TRUE(xml.WriteToString(out));
  return out;
}

// Reads a document text as the file reader does.
bool LoadText(CMacro& macro, const std::string& text, kv::UserReport& report, const TempDir& dir,
              const char* name = "m.mac") {
  // Calls that give no name write over the same m.mac, so a test can load several texts one after
  // another.
  writeBytes(dir / name, text);
  return macro.LoadMacroFile((dir / name).string(), report);
}

TEST(MacroFile, AFileOfAnotherInstallationIsWrittenBackByteForByte) {
  // A raw "&" in file names and a macro name, "&amp;" in a text, in the layout the program
  // writes; then the same with elements no step knows.
  const std::string steps =
      "  <Sequence Description=\"Fahrt & Test\" Initialized=\"true\">\r\n"
      "   <FilterFilename Initialized=\"true\">\r\n    <FILFilename>/data/A&B.FIL</FILFilename>\r\n"
      "    <DELFilename></DELFilename>\r\n   </FilterFilename>\r\n"
      "   <TimePlotToWord Initialized=\"true\">\r\n    <WordVorlage>/t/Bericht&Co.docx</WordVorlage>\r\n"
      "    <FileNr>0</FileNr>\r\n    <Appendix>Achse &amp; Rad</Appendix>\r\n    <Object>A&B.RSP</Object>\r\n"
      "    <Condition>nass</Condition>\r\n    <Begin>0</Begin>\r\n    <End>10</End>\r\n"
      "    <Channels type=\"UIntArray\"/>\r\n   </TimePlotToWord>\r\n  </Sequence>\r\n";
  // The wrapped text ends at "</root>" with no line end after it. It is compared byte for byte, so
  // even a closing line break in the saved file would fail.
  auto wrap = [](const std::string& inner) {
    return "<!--KOLVAR-Lab Macro - v1.0-->\r\n<root>\r\n <Macro>\r\n" + inner + " </Macro>\r\n</root>";
  };
  TempDir dir;
  kv::ScriptedUserReport report;
  CMacro macro;
  ASSERT_TRUE(LoadText(macro, wrap(steps), report, dir));
  CMacroSequence* run = macro.FindMacroByName("Fahrt & Test");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(static_cast<CMacroFilterFilename*>(run->Children.at(0).get())->FILFilename, "/data/A&B.FIL");
  // The entity stays as written in memory and is not turned into "&". If reading decoded it, "A&B"
  // and "&amp;" would look alike afterwards, and saving could not give both back unchanged.
  EXPECT_EQ(static_cast<CMacroTimePlotToWord*>(run->Children.at(1).get())->Appendix, "Achse &amp; Rad");
  ASSERT_TRUE(macro.SaveMacroFile((dir / "back.mac").string(), report));
  EXPECT_EQ(readBytes(dir / "back.mac"), wrap(steps));

  // An element no step type knows is read as a sequence with its steps, a setting no step
  // knows is passed over; everything else keeps its bytes.
  const std::string unknown =
      "  <Zukunft Description=\"neu & alt\" Initialized=\"true\">\r\n"
      "   <Counter Description=\"2\" Initialized=\"true\"/>\r\n  </Zukunft>\r\n";
  std::string withSetting = steps;
  // Adds one setting in the middle of a known step. The expected text below is built from the
  // untouched steps, because the setting is dropped on loading.
  withSetting.insert(withSetting.find("    <DELFilename>"), "    <Neu>x&y</Neu>\r\n");
  ASSERT_TRUE(LoadText(macro, wrap(withSetting + unknown), report, dir));
  ASSERT_TRUE(macro.SaveMacroFile((dir / "back.mac").string(), report));
  std::string expected = unknown;
  // Replaces the start tag's name; the search from the end on the next line then finds the closing
  // tag, the only place left. The result is what saving must write, since the element comes back
  // under the sequence's own name.
  expected.replace(expected.find("Zukunft"), 7, "Sequence");
  expected.replace(expected.rfind("Zukunft"), 7, "Sequence");
  EXPECT_EQ(readBytes(dir / "back.mac"), wrap(steps + expected));
}

TEST(MacroFile, WritesTheLayoutOtherReadersSee) {
  CMacro macro;
  FillEveryKind(macro);
  TempDir dir;
  kv::ScriptedUserReport report;
  ASSERT_TRUE(macro.SaveMacroFile((dir / "a.mac").string(), report));
  const std::string bytes = readBytes(dir / "a.mac");
  EXPECT_NE(bytes.find("<!--KOLVAR-Lab Macro - v1.0-->"), std::string::npos) << bytes;
  // The comment line has to stand before the root element, not just somewhere in the file.
  EXPECT_LT(bytes.find("KOLVAR-Lab Macro"), bytes.find("<root"));
  // The file name stands as it is held, as other installations of the program write it.
  EXPECT_NE(bytes.find("<FILFilename>/data/a&b.FIL</FILFilename>"), std::string::npos) << bytes;
  // Python's strict reader takes the layout once the raw "&" is escaped for it.
  std::string strict = bytes;
  // After a replacement the position still points at the "&" of the new "&amp;". Searching on from
  // the next character keeps it from being escaped again without end.
  for (std::size_t at = strict.find('&'); at != std::string::npos; at = strict.find('&', at + 1))
    strict.replace(at, 1, "&amp;");
  writeBytes(dir / "strict.mac", strict);

  // Every element with its attributes, in document order, as Python's reader sees it.
  const auto r = kvtest::runPython(R"(
import sys, xml.etree.ElementTree as ET
def walk(e, d):
    a = ' '.join('%s=%s' % kv for kv in sorted(e.attrib.items()))
    t = (e.text or '').strip() if len(e) == 0 else ''
    print('%s%s[%s]%s' % (' ' * d, e.tag, a, ('=' + t) if t else ''))
    for c in e: walk(c, d + 1)
walk(ET.parse(sys.argv[1]).getroot(), 0)
)", {(dir / "strict.mac").string()});
  // A parse error ends Python with a status other than 0, so the comparison below runs only on XML
  // that the strict reader accepted.
  ASSERT_EQ(r.status, 0);
  // One blank of indent per level. The script sorts the attributes, so their order in the file is
  // not part of this check.
  std::string expected =
      "root[]\n"
      " Macro[]\n"
      "  Sequence[Description=Lauf Initialized=true]\n"
      "   SaveFilenames[Description=A Initialized=true]\n"
      "   FilterFilename[Initialized=true]\n"
      "    FILFilename[]=/data/a&b.FIL\n"
      "    DELFilename[]\n"
      "   FilterDialog[Initialized=false]\n"
      "    Channel[nr=0]\n"
      "     Filterfreq[from=0.5 to=12.75]\n";
  // All fifteen ranges are written, unused ones as 0: channel 0 has its values in the first and 14
  // zeros after it.
  for (int j = 1; j < 15; ++j) expected += "     Filterfreq[from=0 to=0]\n";
  expected += "    Channel[nr=1]\n";
  // Channel 1 is the other way round: 14 zeros, then the filled last range.
  for (int j = 0; j < 14; ++j) expected += "     Filterfreq[from=0 to=0]\n";
  expected +=
      "     Filterfreq[from=0.33333333333333331 to=1e-300]\n"
      "    BlockSize[]=4096\n"
      "   WhileLoop[Initialized=true]\n"
      "    Counter[Description=3 Initialized=true]\n"
      "    Klassierung[Initialized=false]\n"
      "   Condition[Initialized=true]\n"
      "    Counter[Description=1 Initialized=true]\n"
      "    Statistik[Description=Stat Initialized=false]\n"
      "   TimePlotToWord[Initialized=false]\n"
      "    WordVorlage[]=/t/report.docx\n"
      "    FileNr[]=2\n"
      "    Appendix[]=Anhang\n"
      "    Object[]=Achse\n"
      "    Condition[]=Sequence\n"
      "    Begin[]=0\n"
      "    End[]=10\n"
      "    Channels[type=UIntArray]\n"
      "     Data[]=3\n"
      "     Data[]=1\n"
      "     Data[]=7\n"
      "   RestoreFilenames[Description=A Initialized=true]\n"
      "  WhileLoop[Initialized=true]\n";
  EXPECT_EQ(r.out, expected);
}

TEST(MacroFile, ReadsBackTheSameTree) {
  CMacro macro;
  FillEveryKind(macro);
  const std::string first = Written(macro);
  TempDir dir;
  kv::ScriptedUserReport report;
  CMacro again;
  ASSERT_TRUE(LoadText(again, first, report, dir));
  // Compares text with text, so every setting that the writer puts out is covered, including those
  // the checks below do not name.
  EXPECT_EQ(Written(again), first);

  auto* run = again.FindMacroByName("Lauf");
  ASSERT_NE(run, nullptr);
  // The loop and the condition count as one child each, with their own steps inside. The indices 2
  // and 5 used below rely on the order in FillEveryKind.
  ASSERT_EQ(run->Children.size(), 7u);
  // The time-plot step keeps its "Condition" setting as text, not as a step.
  auto* plot = dynamic_cast<CMacroTimePlotToWord*>(run->Children[5].get());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->Condition, "Sequence");
  EXPECT_EQ(static_cast<const std::vector<std::uint32_t>&>(plot->Channels), (std::vector<std::uint32_t>{3, 1, 7}));
  EXPECT_EQ(plot->End, 10u);
  auto* dlg = dynamic_cast<CMacroFilterDialog*>(run->Children[2].get());
  ASSERT_NE(dlg, nullptr);
  // Exact equality is meant here: the written digits must give back the same double, not a close
  // one.
  EXPECT_EQ(dlg->FilterInfos[1].lower[14], 1.0 / 3.0);
  EXPECT_EQ(dlg->FilterInfos[1].upper[14], 1e-300);
  // The root has two children, but only the sequence "Lauf" has a name.
  EXPECT_EQ(again.NameMap.size(), 1u);
  EXPECT_EQ(again.Root->Children.size(), 2u);
  EXPECT_TRUE(report.requests().empty());
}

struct ReadCase {
  const char* name;
  const char* macroContent;  // inside <root><Macro>...</Macro></root>
  const char* expected;      // the tree as Describe prints it
};

// %g keeps the expected texts short, 2 instead of 2.000000, and its output fits well within 32
// bytes.
std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Prints a step as its type number, "+" or "-" for the initialised flag, and its description;
// settings follow in braces and children in round brackets, with a blank after each child. So
// "1+Macros(4+4 )" is the initialised root holding one initialised counter described as "4". It
// calls itself for the children, so the nesting shows as well.
std::string Describe(const CMacroPart& p) {
  std::string s = std::to_string(p.Type) + (p.Initialized ? "+" : "-") + p.Description;
  if (const auto* d = dynamic_cast<const CMacroFilterDialog*>(&p)) {
    s += "{";
    for (const auto& r : d->FilterInfos) {
      // Only ranges with a value other than 0 are printed, each with its index, so the expected
      // text shows in which place a range landed.
      for (int j = 0; j < 15; ++j)
        if (r.lower[j] != 0 || r.upper[j] != 0) s += std::to_string(j) + ":" + Num(r.lower[j]) + "-" + Num(r.upper[j]) + " ";
      s += ";";
    }
    s += "bs" + std::to_string(d->BlockSize) + "}";
  }
  if (const auto* t = dynamic_cast<const CMacroTimePlotToWord*>(&p))
    s += "{" + t->WordVorlage + "," + std::to_string(t->FileNr) + "," + t->Condition + "," +
         std::to_string(t->Channels.size()) + "}";
  if (const auto* l = dynamic_cast<const CMacroList*>(&p)) {
    s += "(";
    for (const auto& c : l->Children) s += Describe(*c) + " ";
    s += ")";
  }
  return s;
}

class MacroFileReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MacroFileReading, TakesWhatTheFileHolds) {
  const ReadCase& c = GetParam();
  TempDir dir;
  kv::ScriptedUserReport report;
  CMacro macro;
  // The content is put inside a complete document, so each case holds only the part below the
  // Macro element.
  ASSERT_TRUE(LoadText(macro, std::string("<?xml version=\"1.0\"?>\n<root><Macro>") + c.macroContent + "</Macro></root>\n",
                       report, dir));
  EXPECT_EQ(Describe(*macro.Root), c.expected);
}

// In ShortChannelAndLowerCaseRange the lower-case element is skipped and takes no place, so the
// third range lands at index 1; its "x" reads as 0 and 2048.9 is cut to 2048. The channel's nr="5"
// creates no further records. MoreThanFifteenRanges has sixteen: one, thirteen empty ones, then 15
// at index 14, while 16 is dropped. A sequence without steps counts as initialised even when the
// file says "false", but Klassierung and Statistik need "true", in any case of letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroFileReading,
    ::testing::Values(
        ReadCase{"Empty", "", "1+Macros()"},
        ReadCase{"NoDescription", "<Sequence Initialized=\"false\"/>", "1+Macros(1+() )"},
        ReadCase{"NamesWithoutCase", "<sequence Description=\"x\"/><WHILELOOP/><condition/>",
                 "1+Macros(1+x() 3+() 2+() )"},
        ReadCase{"UnknownAndViewToWordAreSequences",
                 "<Gibtsnicht><Counter/><Statistik Initialized=\"TRUE\"/></Gibtsnicht>"
                 "<ViewToWord><WordVorlage>x</WordVorlage></ViewToWord>",
                 "1+Macros(1+(4+ 10+ ) 1+(1+() ) )"},
        ReadCase{"CounterAlwaysInitialized", "<Counter Description=\"4\" Initialized=\"false\"/>",
                 "1+Macros(4+4 )"},
        ReadCase{"InitializedOtherThanTrue", "<Klassierung Initialized=\"yes\"/><Statistik/>",
                 "1+Macros(9- 10- )"},
        ReadCase{"ShortChannelAndLowerCaseRange",
                 "<FilterDialog Initialized=\"true\"><Channel nr=\"5\"><Filterfreq from=\"1\" to=\"2\"/>"
                 "<filterfreq from=\"7\" to=\"8\"/><Filterfreq from=\"x\" to=\"3.5\"/></Channel>"
                 "<BlockSize>2048.9</BlockSize></FilterDialog>",
                 "1+Macros(8+{0:1-2 1:0-3.5 ;bs2048} )"},
        ReadCase{"MoreThanFifteenRanges",
                 "<FilterDialog><Channel>"
                 "<Filterfreq from=\"1\" to=\"1\"/><Filterfreq/><Filterfreq/><Filterfreq/><Filterfreq/>"
                 "<Filterfreq/><Filterfreq/><Filterfreq/><Filterfreq/><Filterfreq/><Filterfreq/><Filterfreq/>"
                 "<Filterfreq/><Filterfreq/><Filterfreq from=\"15\" to=\"15\"/><Filterfreq from=\"16\" to=\"16\"/>"
                 "</Channel></FilterDialog>",
                 "1+Macros(8-{0:1-1 14:15-15 ;bs0} )"},
        ReadCase{"LeafStepSettingsAreNoSteps",
                 "<TimePlotToWord><Condition>wenn</Condition><Sequence/><FileNr>x</FileNr></TimePlotToWord>",
                 "1+Macros(11-{,0,wenn,0} )"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacroFile, WithoutMacroElementLoadsEmpty) {
  TempDir dir;
  kv::ScriptedUserReport report;
  CMacro macro;
  // Well-formed XML with a step outside any Macro element: loading succeeds, and the stray step is
  // not picked up.
  ASSERT_TRUE(LoadText(macro, "<?xml version=\"1.0\"?>\n<other><Sequence/></other>\n", report, dir));
  ASSERT_TRUE(macro.HasRoot());
  EXPECT_TRUE(macro.Root->Children.empty());
}

TEST(MacroFile, ABadFileChangesNothingAndTheNextSaveGoesToTheGoodFile) {
  TempDir dir;
  kv::ScriptedUserReport report;
  CMacro macro;
  FillEveryKind(macro);
  ASSERT_TRUE(macro.SaveMacroFile((dir / "good.mac").string(), report));
  const std::string good = readBytes(dir / "good.mac");
  // The Sequence element is not closed before Macro ends, so this is no well-formed XML.
  const std::string bad = "<root><Macro><Sequence Description=\"x\"></Macro>";
  writeBytes(dir / "bad.mac", bad);

  EXPECT_FALSE(macro.LoadMacroFile((dir / "bad.mac").string(), report));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "Konfigurationsdatei-Fehler");
  // The failed load must not take over the new name, because later saves go to the name held here.
  EXPECT_EQ(macro.FileName, (dir / "good.mac").string());
  EXPECT_NE(macro.FindMacroByName("Lauf"), nullptr);

  // A configuration saves into the current file: the good one, never the unreadable one.
  MacroTestHost host;
  // The last child of the root is the loop without steps, so configuring it changes no setting.
  // The save that follows must therefore reproduce the good file exactly.
  EXPECT_TRUE(macro.ConfigureMacroPart(nullptr, macro.GetRoot()->Children.back().get(), host));
  EXPECT_EQ(readBytes(dir / "bad.mac"), bad);
  EXPECT_EQ(readBytes(dir / "good.mac"), good);
}

TEST(MacroFile, NestingTooDeepIsRefused) {
  std::string text = "<root><Macro>";
  // As many elements are closed as opened, so the text is well-formed and its depth is the only
  // ground for refusing it.
  for (int i = 0; i < CMacro::kMaxDepth + 5; ++i) text += "<Sequence>";
  for (int i = 0; i < CMacro::kMaxDepth + 5; ++i) text += "</Sequence>";
  text += "</Macro></root>";
  TempDir dir;
  kv::ScriptedUserReport report;
  CMacro macro;
  // Filled beforehand so that the check for "Lauf" shows the old macros surviving the refusal.
  FillEveryKind(macro);
  EXPECT_FALSE(LoadText(macro, text, report, dir));
  EXPECT_EQ(report.requests().size(), 1u);
  EXPECT_NE(macro.FindMacroByName("Lauf"), nullptr);
}

TEST(MacroFile, SaveWithoutAnyNameWritesNothing) {
  CMacro macro;
  kv::ScriptedUserReport report;
  // This macro set was neither loaded nor saved, so it holds no current file name to fall back on;
  // the result is false without a message to the user.
  EXPECT_FALSE(macro.SaveMacroFile("", report));
  EXPECT_TRUE(report.requests().empty());
}

}  // namespace
