// A macro over a copy of the example project, as a user runs it from the project's player: keep
// the names, FFT filter, counting, statistics, the time plot to Word, put the names back; the
// files it wrote are read back. Then the same macro with Cancel pressed and confirmed inside the
// counting: nothing after it runs.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <memory>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "core/dataio/InputFactory.h"
#include "core/general/ProcessRun.h"
#include "core/documents/KolvarDoc.h"
#include "core/macro/Macro.h"
#include "core/processing/Filtersi.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/macro/MacroPlay.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/MacroCommands.h"
#include "office/PythonReader.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "support/FakeOffice.h"

namespace {

namespace fs = std::filesystem;

// Asks to cancel once the run shows a file of the filtered names as its input (the counting of
// the filtered files; the filter itself shows them only as its output).
class CancelInCounting final : public kv::ProgressSink {
 public:
  bool armed = false;
  bool fired = false;
  void setFileLines(std::string_view input, std::string_view) override {
    if (input.find("FAHRT1F") != std::string_view::npos) armed = true;
  }
  bool processEvents() override {
    if (!armed || fired) return false;
    fired = true;
    return true;
  }
};

// The largest absolute value of channel 1 of a data file, read through the program's reader.
double PeakOfChannel1(const fs::path& file) {
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(file.string()), 0));
  if (!in) return -1.0;
  in->AllocateBuffers(nullptr, 0, 0);
  const std::uint64_t n = in->GetSampleCount(1);
  std::vector<double> v(n);
  std::vector<double*> reads(static_cast<std::size_t>(in->GetChannelCount()), nullptr);
  reads[0] = v.data();
  in->ReadBlockPhysical(1, static_cast<std::size_t>(n), reads.data());
  in->FreeBuffers();
  in->Close();
  double peak = 0.0;
  for (double x : v) peak = std::max(peak, std::abs(x));
  return peak;
}

class MacroRoadTest : public ExampleShellTest {
 protected:
  CKolvarDoc* OpenProject() {
    kvgui::Document* d = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
    auto* doc = dynamic_cast<CDataDocument*>(d);
    if (!doc) return nullptr;
    doc->data().m_projectPath = CFilename((data / "FAHRT.PRJ").string());
    return &doc->data();
  }
  // "Bericht": keep names, FFT filter (everything above 2 Hz taken out), counting, statistics,
  // the time plot of the first file to Word, restore names; saved as the project's macro file.
  void WriteMacro(CKolvarDoc& doc) {
    CMacro macro;
    auto* run = static_cast<CMacroList*>(CreateMacroPart(macro.GetRoot(), kMacroSequence));
    run->Description = "Bericht";
    CreateMacroPart(run, kMacroSaveFilenames);
    auto* filter = static_cast<CMacroFilterDialog*>(CreateMacroPart(run, kMacroFilterDialog));
    CFiltersi settings(doc, report);
    filter->BlockSize = 1024;
    for (std::size_t i = 1; i < settings.m_records.size(); ++i) {
      CFilterInfo band;
      band.lower[0] = 2.0;
      band.upper[0] = 1.0e6;  // kept inside the Nyquist frequency by the filter
      filter->FilterInfos.push_back(band);
    }
    CreateMacroPart(run, kMacroKlassierung);
    CreateMacroPart(run, kMacroStatistik);
    auto* plot = static_cast<CMacroTimePlotToWord*>(CreateMacroPart(run, kMacroTimePlotToWord));
    plot->WordVorlage = (data / "Bericht.docx").string();
    plot->FileNr = 0;
    plot->Begin = 0;
    plot->End = 10;
    plot->Channels.push_back(1);
    plot->Channels.push_back(2);
    CreateMacroPart(run, kMacroRestoreFilenames);
    run->SetInitialized(true);
    ASSERT_TRUE(macro.SaveMacroFile(kvgui::ProjectMacroFileName(doc), report));
  }
  void WriteTemplate() {
    ASSERT_TRUE(kvtest::runPython(R"(
import sys, docx
d = docx.Document()
d.add_paragraph("Messung: #+filename+#")
d.add_paragraph("#+plot+#")
d.save(sys.argv[1])
)", {(data / "Bericht.docx").string()}));
  }
  // The macro as the player runs it: the host of the program's windows, a progress sink.
  bool Run(CKolvarDoc& doc, kv::ProgressSink& sink) {
    kvgui::CGuiMacroHost host(&frame());
    PrepareMacroHost(host, &frame());
    host.SetProgress(&sink);
    CMacro macro;
    if (!macro.LoadMacroFile(kvgui::ProjectMacroFileName(doc), report)) return false;
    return macro.RunMacroByName(&doc, "Bericht", host);
  }
};

TEST_F(MacroRoadTest, TheWholeMacroWritesItsFilesAndACancelInTheCountingStopsIt) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  CKolvarDoc* doc = OpenProject();
  ASSERT_NE(doc, nullptr);
  WriteTemplate();
  WriteMacro(*doc);
  std::vector<std::string> names;
  for (const CInputfileinfo& f : doc->m_files) names.push_back(f.FileName);

  kv::NullProgressSink quiet;
  EXPECT_TRUE(Run(*doc, quiet));
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  QCoreApplication::processEvents();
  frame().resize(1200, 800);
  QCoreApplication::processEvents();
  kvtest::SaveScreen(&frame(), "macro-road-after-run");
  std::vector<std::string> after;
  for (const CInputfileinfo& f : doc->m_files) after.push_back(f.FileName);
  EXPECT_EQ(after, names);

  // The filter wrote every file, with the fast content taken out: lower peaks.
  for (int i = 1; i <= 3; ++i) {
    const std::string n = "FAHRT" + std::to_string(i);
    SCOPED_TRACE(n);
    ASSERT_TRUE(fs::exists(data / (n + "F.RMS")));
    const double raw = PeakOfChannel1(data / (n + ".RMS"));
    const double filtered = PeakOfChannel1(data / (n + "F.RMS"));
    EXPECT_GT(filtered, 0.0);
    EXPECT_LT(filtered, raw);
    // Counting and statistics ran on the filtered files.
    EXPECT_TRUE(fs::exists(data / (n + "F.STC")));
  }
  // The Word report of the first filtered file: its name in the key's place, the plot inside.
  fs::path word;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().rfind("Bericht_", 0) == 0 && e.path().extension() == ".docx") word = e.path();
  ASSERT_FALSE(word.empty());
  const auto text = kvtest::runPython(R"(
import sys, docx
d = docx.Document(sys.argv[1])
print("|".join(p.text for p in d.paragraphs), len(d.inline_shapes))
)", {word.string()});
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Messung: FAHRT1F.RMS| 1\n");
  // An office program opens it: LibreOffice turns it into a PDF holding the filled key.
  {
    kvtest::TempDir profile;
    const ProcessResult pdf = RunProgram("soffice", {"-env:UserInstallation=file://" + profile.path().string(),
                                                     "--headless", "--convert-to", "pdf", "--outdir",
                                                     (dir.path() / "pdf").string(), word.string()}, std::chrono::minutes(2));
    if (!pdf.started) {
      std::cerr << "LibreOffice (soffice) is not installed: the report's PDF check is skipped\n";
    } else {
      ASSERT_EQ(pdf.exitStatus, 0);
      fs::path converted = dir.path() / "pdf" / word.filename();
      converted.replace_extension(".pdf");
      const ProcessResult txt = RunProgram("pdftotext", {converted.string(), (dir.path() / "r.txt").string()}, std::chrono::minutes(2));
      ASSERT_TRUE(txt.started && txt.exitStatus == 0);
      EXPECT_NE(kvtest::readBytes(dir.path() / "r.txt").find("Messung: FAHRT1F.RMS"), std::string::npos);
    }
  }

  // Again, with Cancel pressed and confirmed inside the counting of the filtered files.
  for (int i = 1; i <= 3; ++i) fs::remove(data / ("FAHRT" + std::to_string(i) + "F.STC"));
  fs::remove(word);
  report.clear();
  report.queueAnswer(kv::MsgAnswer::Yes);  // "Abbruch der Verarbeitung ?"
  CancelInCounting cancel;
  EXPECT_FALSE(Run(*doc, cancel));
  EXPECT_TRUE(cancel.fired);
  QCoreApplication::processEvents();
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back(), kv::LoadString(64600));
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(fs::exists(data / ("FAHRT" + std::to_string(i) + "F.STC"))) << i;
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_NE(e.path().filename().string().rfind("Bericht_", 0), 0u) << e.path();
  after.clear();
  for (const CInputfileinfo& f : doc->m_files) after.push_back(f.FileName);
  EXPECT_EQ(after, names);
}

// Two reports of one macro run on the same old Word template: LibreOffice converts it once for
// the run, and each report is written from the converted copy.
TEST_F(MacroRoadTest, TheReportsOfOneRunConvertAnOldTemplateOnce) {
  if (!kvtest::havePython("docx")) GTEST_SKIP() << "python-docx not available";
  CKolvarDoc* doc = OpenProject();
  ASSERT_NE(doc, nullptr);
  WriteTemplate();
  kvtest::FakeOffice office(data / "Bericht.docx");
  kvtest::writeBytes(data / "Bericht.doc", "\xD0\xCF\x11\xE0 old template");
  CMacro macro;
  auto* run = static_cast<CMacroList*>(CreateMacroPart(macro.GetRoot(), kMacroSequence));
  run->Description = "Bericht";
  for (unsigned channel : {1u, 2u}) {
    auto* plot = static_cast<CMacroTimePlotToWord*>(CreateMacroPart(run, kMacroTimePlotToWord));
    plot->WordVorlage = (data / "Bericht.doc").string();
    plot->FileNr = 0;
    plot->End = 10;
    plot->Channels.push_back(channel);
  }
  run->SetInitialized(true);
  ASSERT_TRUE(macro.SaveMacroFile(kvgui::ProjectMacroFileName(*doc), report));
  kv::NullProgressSink quiet;
  EXPECT_TRUE(Run(*doc, quiet));
  for (const std::string& t : report.texts()) ADD_FAILURE() << "message: " << t;
  EXPECT_EQ(office.starts(), 1);
  int reports = 0;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().rfind("Bericht_", 0) == 0 && e.path().extension() == ".docx") ++reports;
  EXPECT_EQ(reports, 2);
}

// A macro from another installation names its filter file with a drive letter: the filter
// looks for that file, not for one of that name in the project's folder, and its message names
// the file as the macro gave it. The macro goes on to its next step.
TEST_F(MacroRoadTest, AFilterFileNamedWithADriveLetterIsLookedForAsWritten) {
  CKolvarDoc* doc = OpenProject();
  ASSERT_NE(doc, nullptr);
  CMacro macro;
  auto* run = static_cast<CMacroList*>(CreateMacroPart(macro.GetRoot(), kMacroSequence));
  run->Description = "Bericht";
  auto* filter = static_cast<CMacroFilterFilename*>(CreateMacroPart(run, kMacroFilterFilename));
  filter->FILFilename = "C:\\Filter\\tp50.FIL";
  run->SetInitialized(true);
  ASSERT_TRUE(macro.SaveMacroFile(kvgui::ProjectMacroFileName(*doc), report));
  // The filter's window stays open for another choice once it has said so: closed as a user
  // closes it.
  QTimer close;
  QObject::connect(&close, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  close.start(20);
  kv::NullProgressSink quiet;
  Run(*doc, quiet);
  close.stop();
  ASSERT_EQ(report.texts().size(), 1u) << testing::PrintToString(report.texts());
  EXPECT_EQ(report.texts()[0], "C:\\Filter\\tp50.FIL" + kv::LoadString(35402));
}

}  // namespace
