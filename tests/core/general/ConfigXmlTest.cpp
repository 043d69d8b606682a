/*
 * Checks how a configuration document gets its header, is saved and loaded, and is tested for
 * validity, and how axis scales are stored in it. The full path writes a header into a document,
 * saves it to a file in a temporary folder, loads that file into a fresh document and lets the
 * header check return the element from which further reading starts. Messages go to scripted
 * reports, so a test can count them and compare their text without a box being shown. The fixture
 * fixes the time zone because the header contains a formatted time.
 */
#include "core/general/ConfigXml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "PythonCheck.h"
#include "core/general/Globals.h"
#include "core/general/ScaleXml.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Pins the process to UTC for one test and puts the former setting back afterwards. The
// environment belongs to the whole process, so without the restore later tests would run in UTC as
// well. gtest builds a new fixture object for each test, which also gives each one its own folder.
class ConfigXml : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The text is copied before setenv runs, since changing the variable may invalidate the
    // pointer that getenv returned.
    if (tz) m_tz = tz;
    // An unset TZ and an empty one are different settings. The flag keeps them apart, so TearDown
    // can remove the variable instead of leaving it empty.
    m_hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again; a changed variable alone need not reach every time
    // function.
    tzset();
  }
  void TearDown() override {
    if (m_hadTz)
      setenv("TZ", m_tz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  kvtest::TempDir dir;

 private:
  std::string m_tz;
  bool m_hadTz = false;
};

// 1767225600 is the start of 2026 in UTC; 59 days add 5097600 and 9 h 5 min add 32700.
constexpr long long k1March2026_0905 = 1772355900;  // 01.03.2026 09:05:00 UTC

TEST_F(ConfigXml, HeaderIsWrittenByteForByte) {
  CXXMLFile doc;
  CXXMLFile::CElement* root = WriteConfigXmlHeader(&doc, k1March2026_0905);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name, "KOLVAR-Lab");
  auto file = dir / "cfg.xml";
  kv::ScriptedUserReport report;
  ASSERT_TRUE(SaveConfigXml(&doc, file.string(), &report));
  // The comparison covers the CRLF line ends, the padding inside the comment box (40 characters
  // between the comment marks on each line) and the absence of a line break after the root
  // element.
  EXPECT_EQ(kvtest::readBytes(file),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!--****************************************-->\r\n"
            "<!--* KOLVAR-Lab Configuration File - v3.0 *-->\r\n"
            "<!--* erstellt:        01.03.2026 09:05:00 *-->\r\n"
            "<!--****************************************-->\r\n"
            "<?application name=\"KOLVAR-Lab\" version=\"Kolvar  LAB 3.10\"?>\r\n"
            "<KOLVAR-Lab/>");
  EXPECT_TRUE(report.requests().empty());

  // Another reader takes it as well-formed XML with the declaration Python knows.
  auto py = kvtest::runPython("import sys, xml.etree.ElementTree as ET\nprint(ET.parse(sys.argv[1]).getroot().tag)",
                              {file.string()});
  EXPECT_EQ(py.status, 0);
  EXPECT_EQ(py.out, "KOLVAR-Lab\n");

  // Read back without module: the root element with no children.
  CXXMLFile back;
  ASSERT_TRUE(LoadConfigXml(&back, file.string(), &report));
  // An empty module name asks for the root itself; a module name asks for that child of the root.
  CXXMLFile::CElement* e = CheckConfigXmlHeader(&back, "", &report);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name, "KOLVAR-Lab");
  EXPECT_EQ(back.CountChildren(e, ""), 0);
}

TEST_F(ConfigXml, TitleSetByTheApplicationIsWritten) {
  const std::string before = GetProgramTitle();
  SetProgramTitle("KOLVAR-Lab 3.10 \"test\"");
  CXXMLFile doc;
  WriteConfigXmlHeader(&doc, 0);
  // The title is shared by the whole process. It is put back before the first assertion, so a
  // failing ASSERT cannot leave it changed for the header test, which expects the default title.
  SetProgramTitle(before);
  auto* app = doc.FindProcInstr(doc.GetRoot(), "application", 0);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->attributes.at("version"), "KOLVAR-Lab 3.10 \"test\"");
}

// Each refused text holds one fault and must give exactly that fault's message. The accepted ones
// show that the application name is compared without regard to case and that its version may be
// absent.
TEST_F(ConfigXml, HeaderChecksStopAtTheFirstFault) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string app = "<?application name=\"KOLVAR-Lab\" version=\"x\"?>";
  struct Case {
    std::string text;
    const char* module;
    const char* message;  // empty: passes
  } cases[] = {
      {decl + app + "<KOLVAR-Lab><Reporting/></KOLVAR-Lab>", "Reporting", ""},
      {"<?xml version=\"1.1\"?>" + app + "<KOLVAR-Lab/>", "", "in XML: <?xml ...?> wrong xml-Version"},
      {"<?xml encoding=\"UTF-8\"?>" + app + "<KOLVAR-Lab/>", "", "in XML: <?xml ...?> wrong xml-Version"},
      {app + "<KOLVAR-Lab/>", "", "in XML: <?xml ...?> missing"},
      {decl + "<KOLVAR-Lab/>", "", "in XML: <?application ...?> missing"},
      {decl + "<?application name=\"kolvar-LAB\"?><KOLVAR-Lab/>", "", ""},
      {decl + "<?application name=\"Other\"?><KOLVAR-Lab/>", "", "in XML: <?app ...?> wrong application"},
      {decl + app + "<Other/>", "", "in XML: Root <KOLVAR-Lab> missing"},
      {decl + app + "<KOLVAR-Lab/>", "Reporting", "in XML: Modul \"Reporting\" missing"},
  };
  for (const Case& c : cases) {
    auto file = dir / "c.xml";
    kvtest::writeBytes(file, c.text);
    CXXMLFile doc;
    kv::ScriptedUserReport report;
    // Loading succeeds for the faulty texts too: they are well-formed enough to parse, and only
    // the header check refuses them.
    ASSERT_TRUE(LoadConfigXml(&doc, file.string(), &report)) << c.text;
    CXXMLFile::CElement* e = CheckConfigXmlHeader(&doc, c.module, &report);
    if (*c.message) {
      EXPECT_EQ(e, nullptr) << c.text;
      // Exactly one message means that the check returned at the fault and did not go on to
      // complain about later parts.
      ASSERT_EQ(report.requests().size(), 1u) << c.text;
      EXPECT_EQ(report.requests()[0].text, c.message);
      EXPECT_EQ(report.requests()[0].caption, "KOLVAR-Lab");
      // Without a window nothing is shown.
      kv::ScriptedUserReport global;
      // While scope lives, messages sent to the global report land in this object, so a box raised
      // despite the null window would be counted.
      kv::ScopedUserReport scope(global);
      EXPECT_EQ(CheckConfigXmlHeader(&doc, c.module, nullptr), nullptr);
      EXPECT_TRUE(global.requests().empty());
    } else {
      ASSERT_NE(e, nullptr) << c.text;
      // The caller gets the module element if it named one, otherwise the root, and can read on
      // from there.
      EXPECT_EQ(e->name, *c.module ? c.module : "KOLVAR-Lab");
      EXPECT_TRUE(report.requests().empty());
    }
  }
}

TEST_F(ConfigXml, LoadAndSaveFailuresShowTheDocumentsMessages) {
  kv::ScriptedUserReport global;
  kv::ScopedUserReport scope(global);
  CXXMLFile doc;
  // A failing load shows its box even without a window.
  EXPECT_FALSE(LoadConfigXml(&doc, (dir / "missing.xml").string(), nullptr));
  // ASSERT instead of EXPECT, because the next lines index the first request and must not run on
  // an empty list.
  ASSERT_EQ(global.requests().size(), 1u);
  EXPECT_EQ(global.requests()[0].text,
            "Fehler beim Lesen der Konfigurationsdatei: " + (dir / "missing.xml").string() + "\n\nError: File not found.\n");
  EXPECT_EQ(global.requests()[0].caption, "Konfigurationsdatei-Fehler");
  EXPECT_EQ(global.requests()[0].icon, kv::MsgIcon::Error);

  // A save below a plain file cannot succeed: shown only with a window.
  CXXMLFile out;
  WriteConfigXmlHeader(&out, 0);
  // A regular file named "plain" stands where the path needs a folder, so opening the target fails
  // whatever rights the user has.
  kvtest::writeBytes(dir / "plain", "x");
  std::string bad = (dir / "plain" / "x.xml").string();
  EXPECT_FALSE(SaveConfigXml(&out, bad, nullptr));
  // Still the one message from the failed load; the save without a window added none.
  EXPECT_EQ(global.requests().size(), 1u);
  kv::ScriptedUserReport window;
  EXPECT_FALSE(SaveConfigXml(&out, bad, &window));
  ASSERT_EQ(window.requests().size(), 1u);
  EXPECT_EQ(window.requests()[0].text,
            "Fehler beim Schreiben der KonfigurationsdateiError: cannot open '" + bad + "' for writing.\n");
}

// The axis scale records in a configuration file.
TEST_F(ConfigXml, ScaleRecordsRoundTripAndFindTypesIgnoringCase) {
  CScaleInfoNeu info;
  info.xAxis.autoScale = 0;
  info.xAxis.scale.min = -1.25;
  info.xAxis.scale.max = 3.1234567;  // six decimals survive
  info.yAxis.logScale.min = 0.001;
  info.yAxis.logScale.max = 1000;
  info.y2Axis.full.min = -7;
  info.y2Axis.full.max = 7;
  CXXMLFile doc;
  CXXMLFile::CElement* root = WriteConfigXmlHeader(&doc, 0);
  ASSERT_TRUE(info.WriteXml(doc, root, "Scales"));
  // Without a parent element there is nowhere to put the record, and the call reports that by its
  // result.
  EXPECT_FALSE(info.WriteXml(doc, nullptr, "Scales"));
  // 3.1234567 is written with six decimals as 3.123457. The seventh is lost, so the value read
  // back below is compared with the rounded number.
  EXPECT_EQ(doc.GetValue("KOLVAR-Lab\\Scales\\X-Achse\\Scale", "max"), "3.123457");
  EXPECT_EQ(doc.GetValue("KOLVAR-Lab\\Scales\\X-Achse", "AutoScale"), "0");
  auto file = dir / "s.xml";
  ASSERT_TRUE(SaveConfigXml(&doc, file.string(), nullptr));

  CXXMLFile back;
  ASSERT_TRUE(LoadConfigXml(&back, file.string(), nullptr));
  CScaleInfoNeu r;
  ASSERT_TRUE(r.ReadXml(back, CheckConfigXmlHeader(&back, "", nullptr), "Scales"));
  EXPECT_EQ(r.xAxis.autoScale, 0);
  // The y axis was left at its default of 1, while the x axis was switched to 0, so a reader that
  // mixed up the axes would fail here.
  EXPECT_EQ(r.yAxis.autoScale, 1);
  EXPECT_DOUBLE_EQ(r.xAxis.scale.min, -1.25);
  EXPECT_DOUBLE_EQ(r.xAxis.scale.max, 3.123457);
  EXPECT_DOUBLE_EQ(r.yAxis.logScale.min, 0.001);
  EXPECT_DOUBLE_EQ(r.yAxis.logScale.max, 1000);
  EXPECT_DOUBLE_EQ(r.y2Axis.full.min, -7);
  EXPECT_DOUBLE_EQ(r.y2Axis.full.max, 7);

  // Type words in other letter case are found; a missing LogScale stops after Scale.
  auto* axis = back.FindElement("KOLVAR-Lab\\Scales\\Y-Achse", false);
  ASSERT_TRUE(axis);
  (*back.GetAttributes(back.FindChild(axis, "Scale", 0)))["type"] = "doubleINTERVAL";
  back.SetValue("KOLVAR-Lab\\Scales\\Y-Achse\\Scale", "max", "42");
  back.RemoveElement(back.FindChild(axis, "LogScale", 0));
  CScaleAxis a;
  // A marker value: the full range comes after LogScale in the reading order, so 99 must survive
  // when the read stops at the missing element.
  a.full.max = 99;
  EXPECT_FALSE(a.ReadXml(back, back.FindElement("KOLVAR-Lab\\Scales", false), "Y-Achse"));
  // Scale had already been taken over when the read failed, so a false result can leave the axis
  // partly changed.
  EXPECT_DOUBLE_EQ(a.scale.max, 42);
  EXPECT_DOUBLE_EQ(a.logScale.max, 0);
  EXPECT_DOUBLE_EQ(a.full.max, 99);
}

// A file read and written again (as the solver adapters put their names into a configuration)
// keeps a declaration other readers take: its version first, then the encoding and standalone,
// whatever order the file had them in.
TEST_F(ConfigXml, AFileReadAndWrittenAgainKeepsItsDeclarationReadable) {
  // The third case has its attributes swapped on input and must come out with the version first.
  // The last one has no encoding, and none may be added.
  const struct {
    const char* declaration;
    const char* written;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"},
      {"<?xml encoding=\"UTF-8\" version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?>"},
  };
  for (const auto& c : cases) {
    // The same path is read and then overwritten, as when an existing configuration is updated in
    // place.
    const auto file = dir / "again.xml";
    kvtest::writeBytes(file, std::string(c.declaration) +
                                 "\r\n<?application name=\"KOLVAR-Lab\" version=\"x\"?>\r\n"
                                 "<KOLVAR-Lab><Filenames><ModelFile>Modell.xml</ModelFile></Filenames></KOLVAR-Lab>");
    kv::ScriptedUserReport report;
    CXXMLFile doc;
    ASSERT_TRUE(LoadConfigXml(&doc, file.string(), &report)) << c.declaration;
    ASSERT_TRUE(CheckConfigXmlHeader(&doc, "Filenames", &report)) << c.declaration;
    // The input has no DRVSpectrumFile element, so SetValue has to create it beside ModelFile.
    doc.SetValue("KOLVAR-Lab\\Filenames", "DRVSpectrumFile", "Demo.sdd");
    ASSERT_TRUE(SaveConfigXml(&doc, file.string(), &report)) << c.declaration;
    const std::string bytes = kvtest::readBytes(file);
    // Takes the first line without its CRLF. If there were no CRLF, find would give npos, substr
    // the whole text, and the comparison would fail.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), c.written) << c.declaration;
    const auto py = kvtest::runPython(
        "import sys, xml.etree.ElementTree as E\nprint(E.parse(sys.argv[1]).find('Filenames/DRVSpectrumFile').text)",
        {file.string()});
    EXPECT_EQ(py.status, 0) << c.declaration;
    EXPECT_EQ(py.out, "Demo.sdd\n") << c.declaration;
  }
}

}  // namespace
