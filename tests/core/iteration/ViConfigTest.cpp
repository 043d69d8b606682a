/*
 * Drives saving, loading and checking of a virtual-iteration configuration with real files in a
 * temporary folder, then compares the bytes on disk, the fields in memory and the texts reported
 * to the user. Most tests start from one filled configuration, or from a small XML text wrapped
 * around a test body, and pass it through SaveViConfiguration or LoadViConfiguration. A save
 * produces an XML file plus two channel-definition files, .dde for drives and .rde for responses;
 * the channel lists live in those two, so a load needs all three side by side. Saves also change
 * the configuration passed in, which is why many expectations look at the same object before and
 * after. Report, profile and clock come from a shared fixture, so answers to questions must be
 * queued before the call that asks them.
 */
#include "core/iteration/ViConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../general/PythonCheck.h"
#include "support/TempDir.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

// A configuration as the pages leave it after a user filled them.
ViConfig filledConfig(const fs::path& folder) {
  ViConfig c;
  // Solver 3 is a remote one. No files.model is set here, because a save with this solver is
  // expected to build the model name from the last part of remoteModelPath and the local folder.
  // Tests that need their own model name kept switch solverIndex first.
  c.solverIndex = 3;
  c.solver.call = "spckgui -s";
  c.solver.init = "source setup";
  c.solver.database = "Car.data_base";
  c.solver.host = "solverhost";
  c.solver.user = "engineer";
  c.solver.shell = 1;
  c.solver.remoteModelPath = "/home/engineer/models/Car.sys";
  c.useInputFile = true;
  c.sampleRate = "256";
  c.fftSize = "1024";
  c.floating = true;
  c.useDriveFile = true;
  c.numberBlocks = "12";
  c.repeat = "1";
  c.kindOfDrive = 1;
  c.files.driveFile = (folder / "Drive_Road.drv").string();
  // The id is kept twice, as text and as number. For the response they differ: "7 REQ" is the text
  // and 7 the number, and both must survive the channel-definition file.
  c.drives = {{"Force FL", "N", 5000, 1, 0, "101", 101}, {"Force FR", "N", 4000, 1, 0, "102", 102}};
  c.responses = {{"Acc Z", "m/s2", 50, 1, 0, "7 REQ", 7}};
  // One shape per drive channel. The second stays at its defaults, so it must come out as a scale
  // factor of 1 with no frequency range.
  c.shapes.resize(2);
  c.shapes[0].scaleFactor = 2.5;
  c.shapes[0].bands[0] = {0, 40, "1/f^2", 3};
  c.shapes[0].bands[1] = {40, 10, "-", 1};  // "to" below "from": not written
  c.shapes[0].bands[2] = {10, 80, "A", 0.5};
  c.frf.dynamicDomain = "60";
  c.frf.windowType = "Hanning";
  c.frf.dcUsed = "0";
  // One entry per channel: drive 1 is used with a range from 0 to 0.5, drive 2 is unused without
  // ranges, and the response is used without ranges. That covers the three forms the FRF section
  // writes.
  c.frf.drive = {{true, {{0, 0.5}}}, {false, {}}};
  c.frf.response = {{true, {}}};
  c.iter.startIteration = 1;
  c.iter.numberIteration = "5";
  c.iter.driveGains = {0.5, 0.75};
  c.iter.responseGains = {1.0};
  return c;
}

// The lines of a document below its header, one blank of indentation per level.
std::string lines(std::initializer_list<std::pair<int, const char*>> rows) {
  // Puts the line break before each row, so the result begins with CRLF and has none at its end;
  // {2, "<Config>"} becomes CRLF, two blanks and the tag. The texts are copied here, which matters
  // because callers pass c_str() of temporaries that die at the end of the calling statement.
  std::string s;
  for (const auto& [depth, text] : rows) s += "\r\n" + std::string(static_cast<std::size_t>(depth), ' ') + text;
  return s;
}

// Cuts off the XML declaration and the application line, which carry the program name and version.
// The cut keeps the CRLF before the root tag so that it lines up with lines(). Without a root the
// result is empty, and the comparison with the expected text fails.
std::string fromRoot(const std::string& xml) {
  const std::size_t at = xml.find("\r\n<KOLVAR-Lab>");
  return at == std::string::npos ? std::string() : xml.substr(at);
}

// Installs a hand-moved clock for the whole process, so one Fixture may live at a time. The
// destructor body takes the clock out again before the member is destroyed, leaving no dangling
// pointer. dir is declared first because profile builds its path from it, and it is therefore
// destroyed last.
struct Fixture {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ManualClock clock{1700000000, 0};
  Fixture() { kv::setClock(&clock); }
  ~Fixture() { kv::setClock(nullptr); }
};

}  // namespace

TEST(ViConfig, SavesEveryElementUnderItsPathInOrder) {
  Fixture fx;
  fs::create_directories(fx.dir / "Project");
  ViConfig c = filledConfig(fx.dir / "Project");
  // The name is given with .cfg on purpose: the save must replace the extension with .xml, write
  // there and store the new name in configFile.
  const std::string file = (fx.dir / "Project" / "Car_Run.cfg").string();
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "KOLVAR-Lab 9"));
  EXPECT_EQ(c.configFile, (fx.dir / "Project" / "Car_Run.xml").string());
  // Expected from remoteModelPath "/home/engineer/models/Car.sys": its last part, Car.sys, placed
  // in the local configuration folder.
  const std::string model = (fx.dir / "Project").string() + "/Car.sys";
  const std::string drive = (fx.dir / "Project" / "Drive_Road.drv").string();
  // The whole document is compared, so a moved, added or missing element fails the test. The
  // channel-definition files are written as bare names, while the drive file keeps its full path
  // although it lies in the same folder. The band from 40 to 10 is absent, and the band behind it
  // follows directly. The number formats differ by field: a scale factor of 1 is written "1", a
  // gain of 1 is written "1.00".
  const std::string expected = lines({
      {0, "<KOLVAR-Lab>"},
      {1, "<VirtuelleIteration>"},
      {2, "<Config>"},
      {3, "<Filenames>"},
      {4, "<ConfigDRVFile>Car_Run.dde</ConfigDRVFile>"},
      {4, "<ConfigRSPFile>Car_Run.rde</ConfigRSPFile>"},
      {4, "<WhiteNoiseDriveFile></WhiteNoiseDriveFile>"},
      {4, "<ShapeFile></ShapeFile>"},
      {4, "<SCLFile></SCLFile>"},
      {4, "<TRIFile></TRIFile>"},
      {4, "<DRVSpectrumFile></DRVSpectrumFile>"},
      {4, "<CrossSpectrumFile></CrossSpectrumFile>"},
      {4, "<TransferMatrixFile></TransferMatrixFile>"},
      {4, "<InverseTransferMatrixFile></InverseTransferMatrixFile>"},
      {4, "<ExpandedMatrixFileFRF></ExpandedMatrixFileFRF>"},
      {4, "<SolverInBatchFile></SolverInBatchFile>"},
      {4, "<SolverInCommandFiles></SolverInCommandFiles>"},
      {4, "<WhiteNoiseResponseFile></WhiteNoiseResponseFile>"},
      {4, "<SolverOutREQFiles></SolverOutREQFiles>"},
      {4, "<SolverOutMessageFiles></SolverOutMessageFiles>"},
      {4, ("<DriveFile>" + drive + "</DriveFile>").c_str()},
      {4, ("<ModelFile>" + model + "</ModelFile>").c_str()},
      {4, "<DesiredFile></DesiredFile>"},
      {4, "<ExpandedMatrixFileIT></ExpandedMatrixFileIT>"},
      {3, "</Filenames>"},
      {3, "<Settings>"},
      {4, "<UsedSolver>Simpack V8 (remote)</UsedSolver>"},
      {4, "<SolverCall>spckgui -s</SolverCall>"},
      {4, "<SolverInit>source setup</SolverInit>"},
      {4, "<SolverBatchFile></SolverBatchFile>"},
      {4, "<DatabaseDirectory>Car.data_base</DatabaseDirectory>"},
      {4, "<UseInputFile>1</UseInputFile>"},
      {4, "<RemoteCall>"},
      {5, "<Hostname>solverhost</Hostname>"},
      {5, "<Username>engineer</Username>"},
      {5, "<ModelPathOnRemoteSystem>/home/engineer/models/Car.sys</ModelPathOnRemoteSystem>"},
      {5, "<RemoteShell>1</RemoteShell>"},
      {4, "</RemoteCall>"},
      {3, "</Settings>"},
      {3, "<General>"},
      {4, "<ChannelsDRV>2</ChannelsDRV>"},
      {4, "<ChannelsRSP>1</ChannelsRSP>"},
      {4, "<SampRate>256</SampRate>"},
      {4, "<FFTSize>1024</FFTSize>"},
      {4, "<DataFormat>2</DataFormat>"},
      {4, "<UseRPCBinaryFile>1</UseRPCBinaryFile>"},
      {4, "<NumberBlocks>12</NumberBlocks>"},
      {4, "<Repeat>1</Repeat>"},
      {4, "<KindOfDrive>XDrives</KindOfDrive>"},
      {3, "</General>"},
      {3, "<Shape>"},
      {4, "<Channel nr=\"1\">"},
      {5, "<scalefactor>2.5</scalefactor>"},
      {5, "<FrequencyRange from=\"0\" to=\"40\">"},
      {6, "<kind>1/f^2</kind>"},
      {6, "<amplitude>3</amplitude>"},
      {5, "</FrequencyRange>"},
      {5, "<FrequencyRange from=\"10\" to=\"80\">"},
      {6, "<kind>A</kind>"},
      {6, "<amplitude>0.5</amplitude>"},
      {5, "</FrequencyRange>"},
      {4, "</Channel>"},
      {4, "<Channel nr=\"2\">"},
      {5, "<scalefactor>1</scalefactor>"},
      {4, "</Channel>"},
      {3, "</Shape>"},
      {3, "<FRF>"},
      {4, "<DynamicDomain>60</DynamicDomain>"},
      {4, "<WindowType>Hanning</WindowType>"},
      {4, "<DC-used>0</DC-used>"},
      {4, "<FrequencyToZero>"},
      {5, "<Drive>"},
      {6, "<Channel nr=\"1\">"},
      {7, "<ChannelUsed>used</ChannelUsed>"},
      {7, "<FrequencyRange from=\"0\" to=\"0.5\"/>"},
      {6, "</Channel>"},
      {6, "<Channel nr=\"2\">"},
      {7, "<ChannelUsed>unused</ChannelUsed>"},
      {6, "</Channel>"},
      {5, "</Drive>"},
      {5, "<Response>"},
      {6, "<Channel nr=\"1\">"},
      {7, "<ChannelUsed>used</ChannelUsed>"},
      {6, "</Channel>"},
      {5, "</Response>"},
      {4, "</FrequencyToZero>"},
      {3, "</FRF>"},
      {3, "<Iter>"},
      {4, "<start_iteration>1</start_iteration>"},
      {4, "<number_iteration>5</number_iteration>"},
      {4, "<Gain>"},
      {5, "<Drive>"},
      {6, "<Channel nr=\"1\">"},
      {7, "<Gain>0.5</Gain>"},
      {6, "</Channel>"},
      {6, "<Channel nr=\"2\">"},
      {7, "<Gain>0.75</Gain>"},
      {6, "</Channel>"},
      {5, "</Drive>"},
      {5, "<Response>"},
      {6, "<Channel nr=\"1\">"},
      {7, "<Gain>1.00</Gain>"},
      {6, "</Channel>"},
      {5, "</Response>"},
      {4, "</Gain>"},
      {3, "</Iter>"},
      {2, "</Config>"},
      {1, "</VirtuelleIteration>"},
      {0, "</KOLVAR-Lab>"},
  });
  const std::string xml = kvtest::readBytes(fx.dir / "Project" / "Car_Run.xml");
  EXPECT_EQ(fromRoot(xml), expected);
  // The first letter is left out so that both "Password" and "password" would be found.
  EXPECT_EQ(xml.find("assword"), std::string::npos);
  // Nothing but the three files is left in the folder (no temporaries).
  int files = 0;
  // The extension check alone would also pass with a file missing; the count of three closes that
  // gap.
  for (const auto& e : fs::directory_iterator(fx.dir / "Project")) {
    ++files;
    EXPECT_TRUE(e.path().extension() == ".xml" || e.path().extension() == ".dde" ||
                e.path().extension() == ".rde")
        << e.path();
  }
  EXPECT_EQ(files, 3);
}

TEST(ViConfig, ChannelDefinitionFilesAreHeaderOnlyTimeHistories) {
  Fixture fx;
  ViConfig c = filledConfig(fx.dir.path());
  ASSERT_TRUE(SaveViConfiguration(c, (fx.dir / "run.xml").string(), fx.report, fx.profile,
                                  "KOLVAR-Lab 9"));
  // The same header checks run for both sides. What differs is the channel count, 2 against 1, and
  // the time type.
  const struct {
    const char* file;
    int channels;
    const char* timeType;
  } sides[] = {{"run.dde", 2, "DRIVE"}, {"run.rde", 1, "RESPONSE"}};
  for (const auto& side : sides) {
    std::unique_ptr<CInputfile> f(OpenInputFile((fx.dir / side.file).string(), 300, fx.report));
    ASSERT_TRUE(f) << side.file;
    // A borrowed view of the object that f owns. The cast fails if the file was recognised as some
    // other format, and the header values could not be read then.
    auto* rpc = dynamic_cast<CRPCFile*>(f.get());
    ASSERT_TRUE(rpc);
    EXPECT_EQ(f->GetChannelCount(), side.channels);
    EXPECT_EQ(rpc->GetHeaderValue("PTS_PER_FRAME"), "1024");
    // Expected as 2048 for both files, twice the 1024 points per frame, although one file has two
    // channels and the other one. The group size therefore must not follow the channel count here.
    EXPECT_EQ(rpc->GetHeaderValue("PTS_PER_GROUP"), "2048");
    EXPECT_EQ(rpc->GetHeaderValue("TIME_TYPE"), side.timeType);
    // The program name handed to the save, followed by " WDR".
    EXPECT_EQ(rpc->GetHeaderValue("OPERATION"), "KOLVAR-Lab 9 WDR");
    EXPECT_EQ(rpc->GetHeaderValue("REPEATS"), "1");
    EXPECT_DOUBLE_EQ(f->GetSampleRate(-1), 256.0);
    EXPECT_EQ(rpc->GetHeaderValue("FRAMES"), "1");  // one block of the FFT size, not stored
    EXPECT_EQ(rpc->GetHeaderValue("PARENT_1"), side.file);
  }
  std::unique_ptr<CInputfile> d(OpenInputFile((fx.dir / "run.dde").string(), 300, fx.report));
  ASSERT_TRUE(d);
  // Channels of an input file count from 1, so channel 2 is drives[1].
  EXPECT_EQ(d->GetChannelName(2), "Force FR");
  EXPECT_EQ(d->GetChannelUnit(2), "N");
  EXPECT_EQ(d->GetChannelSimId(2), "102");
  EXPECT_EQ(d->GetChannelMapNumber(2), 102);
  std::unique_ptr<CInputfile> r(OpenInputFile((fx.dir / "run.rde").string(), 300, fx.report));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetChannelSimId(1), "7 REQ");
  EXPECT_EQ(r->GetChannelMapNumber(1), 7);
}

TEST(ViConfig, LoadsWhatItSaved) {
  Fixture fx;
  ViConfig c = filledConfig(fx.dir.path());
  c.shapes[1].bands.resize(20);  // more than 15 bands come back as more bands
  // The bands run from 0 to 5 up to 95 to 100. Each upper end lies above its lower end, so none is
  // dropped as a reversed band and all 20 must come back.
  for (std::size_t i = 0; i < 20; ++i) c.shapes[1].bands[i] = {i * 5.0, i * 5.0 + 5, "|", 2};
  c.solverIndex = 0;  // a local solver keeps the model file as typed
  // The model must exist on disk. A load that finds no model reports it, and this test expects no
  // report at all.
  kvtest::writeBytes(fx.dir / "car.adm", "model");
  c.files.model = (fx.dir / "car.adm").string();
  const std::string file = (fx.dir / "run.xml").string();
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "KOLVAR-Lab 9"));
  ViConfig back;
  ASSERT_TRUE(LoadViConfiguration(back, file, fx.report, fx.profile));
  // The text after << is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(fx.report.texts().empty()) << fx.report.texts().front();
  // The save has already filled the names of the channel-definition files into c, so the
  // comparison covers these derived names as well as the typed ones.
  EXPECT_EQ(back.files, c.files);
  EXPECT_EQ(back.solver, c.solver);
  EXPECT_EQ(back.drives.size(), 2u);
  for (std::size_t i = 0; i < back.drives.size(); ++i) {
    EXPECT_EQ(back.drives[i].name, c.drives[i].name);
    EXPECT_EQ(back.drives[i].id, c.drives[i].id);
    EXPECT_EQ(back.drives[i].idNumber, c.drives[i].idNumber);
    // The range travels through the channel-definition file and not through the XML, so it may
    // come back slightly rounded. The tolerance is relative: for 5000 it is 0.005.
    EXPECT_NEAR(back.drives[i].halfRange, c.drives[i].halfRange, 1e-6 * c.drives[i].halfRange);
  }
  EXPECT_EQ(back.responses[0].unit, "m/s2");
  ASSERT_EQ(back.shapes.size(), 2u);
  EXPECT_EQ(back.shapes[1].bands.size(), 20u);
  EXPECT_EQ(back.shapes[1].bands[19], c.shapes[1].bands[19]);
  EXPECT_EQ(back.shapes[0].bands[1], c.shapes[0].bands[2]);  // the dropped band closes up
  EXPECT_EQ(back.frf, c.frf);
  EXPECT_EQ(back.iter, c.iter);
  EXPECT_EQ(back.sampleRate, "256");
  EXPECT_EQ(back.fftSize, "1024");
  EXPECT_TRUE(back.floating);
  EXPECT_EQ(back.kindOfDrive, 1);
  EXPECT_EQ(back.numberBlocks, "12");
  EXPECT_TRUE(back.useInputFile);
}

namespace {
// Wraps a body in the least a load accepts: the application line with the name KOLVAR-Lab, the
// root, the iteration section and Config. Elements that the body leaves out are simply missing,
// which lets a test show what the load makes of them.
std::string configXml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?application name=\"KOLVAR-Lab\" "
         "version=\"x\"?>\r\n<KOLVAR-Lab><VirtuelleIteration><Config>" +
         body + "</Config></VirtuelleIteration></KOLVAR-Lab>\r\n";
}
}  // namespace

TEST(ViConfig, NamesKeepTheirCaseAndResolveInTheConfigurationFolder) {
  Fixture fx;
  fs::create_directories(fx.dir / "Cfg");
  fs::create_directories(fx.dir / "Elsewhere");
  kvtest::writeBytes(fx.dir / "Cfg" / "Noise_Drive.DRV", "x");
  kvtest::writeBytes(fx.dir / "Cfg" / "Car.ADM", "model");
  // The same name in the process's current folder must not be taken.
  kvtest::writeBytes(fx.dir / "Elsewhere" / "noise_drive.drv", "x");
  // The process changes into the folder with the decoy for the time of the load. The old folder is
  // put back before ASSERT_TRUE, because a failed ASSERT leaves the test at once and later tests
  // would then run in a folder that the fixture has removed.
  const fs::path previous = fs::current_path();
  fs::current_path(fx.dir / "Elsewhere");
  // Covers a name in the wrong case, Windows paths whose folder means nothing here, a solver name
  // without its version, an empty drive kind, and a data format written as 2.0 instead of 2.
  // Noise_Drive.DRV and Car.ADM exist in the folder; the shape, TRI and batch files do not, so
  // their names can only come from the text.
  kvtest::writeBytes(fx.dir / "Cfg" / "Run.xml",
                     configXml("<Filenames><WhiteNoiseDriveFile>noise_drive.drv</WhiteNoiseDriveFile>"
                               "<ShapeFile>C:\\Old\\Place\\Shape_A.SHP</ShapeFile>"
                               "<TRIFile>Tri_File.TRI</TRIFile>"
                               "<ModelFile>car.adm</ModelFile>"
                               "<SolverInBatchFile>D:\\x\\Batch_1.BAT</SolverInBatchFile>"
                               "</Filenames><Settings><UsedSolver>Simpack (remote)</UsedSolver>"
                               "</Settings><General><KindOfDrive></KindOfDrive>"
                               "<DataFormat>2.0</DataFormat></General>"));
  ViConfig c;
  const bool loaded = LoadViConfiguration(c, (fx.dir / "Cfg" / "Run.xml").string(), fx.report, fx.profile);
  fs::current_path(previous);
  ASSERT_TRUE(loaded);
  const std::string cfg = (fx.dir / "Cfg").string() + "/";
  EXPECT_EQ(c.configFolder, cfg);
  EXPECT_EQ(c.files.whiteNoiseDrive, cfg + "Noise_Drive.DRV");  // found without regard to case
  EXPECT_EQ(c.files.shape, cfg + "Shape_A.SHP");                 // case kept, folder replaced
  EXPECT_EQ(c.files.tri, cfg + "Tri_File.TRI");
  EXPECT_EQ(c.files.model, cfg + "Car.ADM");
  EXPECT_EQ(c.files.solverInBatch, cfg + "Batch_1.BAT");  // in the model's folder
  // "Simpack (remote)" must lead to the same index that is written out as "Simpack V8 (remote)".
  EXPECT_EQ(c.solverIndex, 3);
  EXPECT_EQ(c.kindOfDrive, 0);
  EXPECT_TRUE(c.floating);
}

TEST(ViConfig, SavingUnderAnotherNameOrFolderClearsTheResults) {
  Fixture fx;
  fs::create_directories(fx.dir / "other");
  // Uses solver 0, so that the model name is kept as set and can be compared after the saves.
  const auto withResults = [&] {
    ViConfig c = filledConfig(fx.dir.path());
    c.solverIndex = 0;
    c.files.driveSpectrum = (fx.dir / "a_spec.rsp").string();
    c.files.solverOutReq = (fx.dir / "a.req").string();
    c.files.desiredFile = "a.des";
    c.files.model = (fx.dir / "car.adm").string();
    return c;
  };
  ViConfig c = withResults();
  ASSERT_TRUE(SaveViConfiguration(c, (fx.dir / "a.xml").string(), fx.report, fx.profile, "K"));
  // A first save has no name to keep the results of.
  EXPECT_TRUE(c.files.driveSpectrum.empty());
  // The first save emptied the results, so they are set again before the save under the same name
  // in other letters.
  c.files.driveSpectrum = (fx.dir / "a_spec.rsp").string();
  c.files.desiredFile = "a.des";
  ASSERT_TRUE(SaveViConfiguration(c, (fx.dir / "A.xml").string(), fx.report, fx.profile, "K"));
  EXPECT_EQ(c.files.driveSpectrum, (fx.dir / "a_spec.rsp").string()) << "same name, other case";
  EXPECT_EQ(c.files.desiredFile, "a.des");
  // Saves from a copy, because saving into the other folder clears the results. c keeps its own
  // for the last step, which changes the name but stays in the folder.
  ViConfig same = c;
  ASSERT_TRUE(SaveViConfiguration(same, (fx.dir / "other" / "a.xml").string(), fx.report, fx.profile, "K"));
  EXPECT_TRUE(same.files.driveSpectrum.empty());
  EXPECT_TRUE(same.files.desiredFile.empty());
  EXPECT_EQ(same.files.model, c.files.model);  // the model and the drive file stay
  EXPECT_EQ(same.files.driveFile, c.files.driveFile);
  EXPECT_EQ(same.files.driveDefinition, (fx.dir / "other" / "a.dde").string());
  ASSERT_TRUE(SaveViConfiguration(c, (fx.dir / "b.xml").string(), fx.report, fx.profile, "K"));
  EXPECT_TRUE(c.files.driveSpectrum.empty());
  EXPECT_TRUE(fs::exists(fx.dir / "b.dde"));
  EXPECT_TRUE(fs::exists(fx.dir / "b.rde"));
}

TEST(ViConfig, KeepingOutdatedNoiseAbandonsTheSaveAndKeepsTheEdits) {
  Fixture fx;
  ViConfig c = filledConfig(fx.dir.path());
  const std::string file = (fx.dir / "a.xml").string();
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "K"));
  kvtest::writeBytes(fx.dir / "a_noise.drv", "noise");
  c.files.whiteNoiseDrive = (fx.dir / "a_noise.drv").string();
  // Records the noise file in the XML, so the bytes taken next are the state that an abandoned
  // save must leave behind.
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "K"));
  const std::string before = kvtest::readBytes(file);

  c.sampleRate = "512";  // the user's edit
  c.sampleRateChanged = true;
  fx.report.clear();
  // The answer is queued before the save, which asks its question while it runs. Clearing the
  // report first makes the count of one text mean this save alone.
  fx.report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(SaveViConfiguration(c, file, fx.report, fx.profile, "K"));
  ASSERT_EQ(fx.report.texts().size(), 1u);
  EXPECT_EQ(fx.report.texts()[0],
            "Frequenz wurde geändert\nDatei " + (fx.dir / "a_noise.drv").string() + " löschen?");
  EXPECT_EQ(c.sampleRate, "512");
  EXPECT_TRUE(c.sampleRateChanged);
  EXPECT_EQ(kvtest::readBytes(file), before);
  EXPECT_TRUE(fs::exists(fx.dir / "a_noise.drv"));

  // The refused save left the changed flag set, so the second attempt asks again. With Yes the
  // noise file is deleted, its name is cleared, the flag is reset and the new rate reaches the
  // file.
  fx.report.queueAnswer(kv::MsgAnswer::Yes);
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "K"));
  EXPECT_FALSE(fs::exists(fx.dir / "a_noise.drv"));
  EXPECT_TRUE(c.files.whiteNoiseDrive.empty());
  EXPECT_FALSE(c.sampleRateChanged);
  EXPECT_NE(kvtest::readBytes(file).find("<SampRate>512</SampRate>"), std::string::npos);
}

TEST(ViConfig, AFailedSaveLeavesNoHalfSave) {
  Fixture fx;
  ViConfig c = filledConfig(fx.dir.path());
  const std::string file = (fx.dir / "a.xml").string();
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "K"));
  const std::string xml = kvtest::readBytes(file);
  const std::string dde = kvtest::readBytes(fx.dir / "a.dde");
  // The response layout cannot be written: its temporary place is taken by a folder.
  fs::create_directories(fx.dir / ("a.rde." + std::to_string(::getpid()) + ".part") / "x");
  // The new rate would change the XML and the third drive would change a.dde. Unchanged bytes
  // therefore prove that neither file was replaced before the failure on a.rde showed up.
  c.sampleRate = "512";
  c.drives.push_back({"Force RL", "N", 1, 1, 0, "103", 103});
  fx.report.clear();
  EXPECT_FALSE(SaveViConfiguration(c, file, fx.report, fx.profile, "K"));
  EXPECT_FALSE(fx.report.texts().empty());
  EXPECT_EQ(kvtest::readBytes(file), xml);
  EXPECT_EQ(kvtest::readBytes(fx.dir / "a.dde"), dde);
  // Temporary files are named after the target, the process id and .part. Those made before the
  // failure must be gone too.
  EXPECT_FALSE(fs::exists(fx.dir / ("a.xml." + std::to_string(::getpid()) + ".part")));
  EXPECT_FALSE(fs::exists(fx.dir / ("a.dde." + std::to_string(::getpid()) + ".part")));
}

TEST(ViConfig, PasswordsOfOlderFilesAreDroppedAndNeverWritten) {
  Fixture fx;
  kvtest::writeBytes(fx.dir / "old.xml",
                     configXml("<Settings><UsedSolver>Adams (remote)</UsedSolver><RemoteCall>"
                               "<Hostname>h</Hostname><Password>hunter2</Password>"
                               "</RemoteCall></Settings>"));
  // A second source beside the XML: an entry in the profile, whose value and key must both have
  // disappeared from profile.ini afterwards.
  fx.profile.writeString("Virtual_Iteration", "AdamsRemotePassword", "hunter3");
  ViConfig c;
  ASSERT_TRUE(LoadViConfiguration(c, (fx.dir / "old.xml").string(), fx.report, fx.profile));
  EXPECT_EQ(c.solver.host, "h");
  // The file holds no layout; the save needs one.
  c.sampleRate = "256";
  c.fftSize = "1024";
  // Gives each side one channel with default values, so that both definition files have something
  // to describe.
  SetChannelCount(c, true, 1);
  SetChannelCount(c, false, 1);
  ASSERT_TRUE(SaveViConfiguration(c, (fx.dir / "old.xml").string(), fx.report, fx.profile, "K"));
  // "hunter" matches the value from the XML as well as the one from the profile, and "Password"
  // catches a leftover element or key with an empty value.
  for (const char* f : {"old.xml", "old.dde", "old.rde", "profile.ini"}) {
    const std::string bytes = kvtest::readBytes(fx.dir / f);
    EXPECT_EQ(bytes.find("hunter"), std::string::npos) << f;
    EXPECT_EQ(bytes.find("Password"), std::string::npos) << f;
  }
}

TEST(ViConfig, BadInputIsRefusedAndLeavesTheConfigurationAlone) {
  Fixture fx;
  std::string manyChannels, manyBands;
  // Both lists are well-formed and differ from good input in their number alone, so it must be the
  // count that gets them refused. The bands run from 1 to 2, so they are not dropped as reversed
  // ones either.
  for (int i = 0; i < 10000; ++i) manyChannels += "<Channel nr=\"1\"><scalefactor>1</scalefactor></Channel>";
  for (int i = 0; i < 10000; ++i) manyBands += "<FrequencyRange from=\"1\" to=\"2\"/>";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not XML", "\x01\x02 this is no configuration"},
      {"foreign root",
       "<?xml version=\"1.0\"?>\r\n<?application name=\"KOLVAR-Lab\"?>\r\n<Other><VirtuelleIteration/></Other>"},
      {"foreign application",
       "<?xml version=\"1.0\"?>\r\n<?application name=\"Else\"?>\r\n<KOLVAR-Lab/>"},
      {"no iteration section",
       "<?xml version=\"1.0\"?>\r\n<?application name=\"KOLVAR-Lab\"?>\r\n<KOLVAR-Lab><Other/></KOLVAR-Lab>"},
      {"no Config", "<?xml version=\"1.0\"?>\r\n<?application name=\"KOLVAR-Lab\"?>\r\n"
                    "<KOLVAR-Lab><VirtuelleIteration/></KOLVAR-Lab>"},
      {"10000 shape channels", configXml("<Shape>" + manyChannels + "</Shape>")},
      {"10000 shape points", configXml("<Shape><Channel>" + manyBands + "</Channel></Shape>")},
  };
  for (const auto& c : cases) {
    kvtest::writeBytes(fx.dir / "bad.xml", c.bytes);
    // Each case starts from a filled configuration with a marked file name. Comparing the whole
    // object afterwards shows that a refused load changed no field, not even those read before the
    // fault was met.
    ViConfig config = filledConfig(fx.dir.path());
    config.configFile = "/keep/me.xml";
    const ViConfig before = config;
    fx.report.clear();
    EXPECT_FALSE(LoadViConfiguration(config, (fx.dir / "bad.xml").string(), fx.report, fx.profile))
        << c.what;
    EXPECT_FALSE(fx.report.texts().empty()) << c.what;
    EXPECT_TRUE(config == before) << c.what;
  }
}

TEST(ViConfig, UnreadableChannelDefinitionsAreReportedAndLoadingGoesOn) {
  Fixture fx;
  kvtest::writeBytes(fx.dir / "c.dde", "this is not an RPC III file at all");
  kvtest::writeBytes(fx.dir / "c.xml",
                     configXml("<Filenames><ConfigDRVFile>c.dde</ConfigDRVFile><ConfigRSPFile>c.rde"
                               "</ConfigRSPFile></Filenames><General><SampRate>100</SampRate>"
                               "<NumberBlocks>1</NumberBlocks></General>"));
  // Starts from filled channel lists. They must end up empty, so a definition file that is damaged
  // (c.dde) or absent (c.rde) does not leave the previous configuration's channels in place.
  ViConfig c = filledConfig(fx.dir.path());
  ASSERT_TRUE(LoadViConfiguration(c, (fx.dir / "c.xml").string(), fx.report, fx.profile));
  const auto texts = fx.report.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "kein oder falscher Dateiname bei Konfigurationsdatei angegeben"),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Modell-Datei existiert nicht!\n\n"), texts.end());
  EXPECT_TRUE(c.drives.empty());
  EXPECT_TRUE(c.responses.empty());
  EXPECT_EQ(c.sampleRate, "100");
  EXPECT_EQ(c.numberBlocks, "2");  // at least two blocks
}

TEST(ViConfig, HeaderTexts) {
  // The resolution is the sample rate divided by the block size, 256 / 1024 = 0.25, shown with
  // four decimals. A block size of zero or one that is no number gives dashes instead of a
  // division.
  EXPECT_EQ(FrequencyResolutionText("256", "1024"), "0.2500 Hz");
  EXPECT_EQ(FrequencyResolutionText("256", "0"), "---");
  EXPECT_EQ(FrequencyResolutionText("256", "abc"), "---");
  ViConfig c;
  // A name without an extension is refused and leaves configFile empty. A name with one is
  // trimmed, and its extension becomes .xml.
  EXPECT_FALSE(SetConfigFile(c, "  noextension "));
  EXPECT_TRUE(c.configFile.empty());
  EXPECT_TRUE(SetConfigFile(c, " /data/Runs/Run.cfg "));
  EXPECT_EQ(c.configFile, "/data/Runs/Run.xml");
  EXPECT_EQ(c.configFolder, "/data/Runs/");
  EXPECT_EQ(ConfigNameText(c.configFile), "Run");
  EXPECT_EQ(ConfigFolderText(c.configFile), "/data/Runs/");
}

TEST(ViConfig, ChannelCountsAndTheirChecks) {
  ViConfig c;
  c.sampleRate = "256";
  c.fftSize = "1024";
  // The second argument selects the side: true for drives, false for responses. Shapes follow the
  // drive count, and a new channel gets its number counted from 1, so drives[3] has UNIT_4.
  EXPECT_TRUE(SetChannelCount(c, true, 4));
  EXPECT_TRUE(c.driveCountChanged);
  EXPECT_EQ(c.shapes.size(), 4u);
  EXPECT_EQ(c.drives[3].unit, "UNIT_4");
  EXPECT_EQ(c.drives[3].id, "0");
  c.drives[0].name = "first";
  c.driveCountChanged = false;
  // Shrinking cuts off the end of the list and keeps what was entered in the channels that remain.
  EXPECT_TRUE(SetChannelCount(c, true, 2));
  EXPECT_EQ(c.drives.size(), 2u);
  EXPECT_EQ(c.drives[0].name, "first");
  EXPECT_EQ(c.shapes.size(), 2u);
  c.driveCountChanged = false;
  EXPECT_FALSE(SetChannelCount(c, true, 2));  // the same count again changes nothing
  EXPECT_FALSE(c.driveCountChanged);
  // A count of 0 is raised to 1. A new response gets the id "0/1", where a new drive gets "0".
  EXPECT_TRUE(SetChannelCount(c, false, 0));
  EXPECT_EQ(c.responses.size(), 1u);
  EXPECT_EQ(c.responses[0].id, "0/1");

  c.drives[1].id = "-3";
  // Rows in the messages count from 1, so drives[1] is "Zeile 2".
  EXPECT_EQ(ValidateSettings(c), "SPLINE_ID in Zeile 2 ist kleiner als Null\n");
  c.drives[1].id = "0";
  // An id of 0 counts as no id, so the channel now has neither name nor id. The faults are joined
  // in a fixed order, sample rate, block size, channels, each ending in a line break.
  c.drives[1].name.clear();
  c.sampleRate = "0";
  c.fftSize = "10x";
  EXPECT_EQ(ValidateSettings(c),
            "Abtastrate ist keine possitive Zahl\nFFT-Blockgröße ist keine possitive ganze Zahl\n"
            "Es gibt weder Kanalbezeichnung noch SPLINE_ID in Zeile 2\n");
  c.drives[1].name = "named";
  // A decimal comma is accepted in the sample rate, and a name alone is enough for a channel whose
  // id is 0.
  c.sampleRate = "204,8";
  c.fftSize = "512";
  EXPECT_EQ(ValidateSettings(c), "");
}

// A block size of 0 once went into both channel-definition files as 0 points per frame, and the
// next load of the configuration lost every channel.
TEST(ViConfig, AWrongFftSizeIsRefusedAndNeverCostsTheChannels) {
  Fixture fx;
  const std::string file = (fx.dir / "run.xml").string();
  {
    ViConfig good = filledConfig(fx.dir.path());
    ASSERT_TRUE(SaveViConfiguration(good, file, fx.report, fx.profile, "K"));
  }
  const std::string xml = kvtest::readBytes(file);
  const std::string dde = kvtest::readBytes(fx.dir / "run.dde");
  const std::string rde = kvtest::readBytes(fx.dir / "run.rde");
  const std::string notWhole = "FFT-Blockgröße ist keine possitive ganze Zahl\n";
  // Exponents, signs, fractions and a leading zero all count as not a whole number. 1000000000000
  // does not fit into 32 bits but must still be reported as too large, not as unreadable; the
  // largest allowed size is 1048576.
  const struct {
    const char* typed;
    std::string fault;
  } cases[] = {
      {"0", notWhole},       {"abc", notWhole},  {"-1024", notWhole},
      {"1e12", notWhole},    {"01024", notWhole}, {"1024.5", notWhole},
      {"1000000000000", "FFT-Blockgröße 1000000000000 ist größer als 1048576\n"},
      {"2097152", "FFT-Blockgröße 2097152 ist größer als 1048576\n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.typed);
    // Where it is typed.
    EXPECT_EQ(FftSizeFault(t.typed), t.fault);
    ViConfig typed = filledConfig(fx.dir.path());
    typed.fftSize = t.typed;
    // The text must equal the one fault exactly, which also shows that the other filled settings
    // raise none.
    EXPECT_EQ(ValidateSettings(typed), t.fault);
    // Saved: refused with the field's message, and nothing on disk changes.
    fx.report.clear();
    EXPECT_FALSE(SaveViConfiguration(typed, file, fx.report, fx.profile, "K"));
    ASSERT_EQ(fx.report.texts().size(), 1u);
    EXPECT_NE(fx.report.texts()[0].find(t.fault), std::string::npos) << fx.report.texts()[0];
    EXPECT_EQ(kvtest::readBytes(file), xml);
    EXPECT_EQ(kvtest::readBytes(fx.dir / "run.dde"), dde);
    EXPECT_EQ(kvtest::readBytes(fx.dir / "run.rde"), rde);
    // Read from a file: told with the field, kept as read for the page to mark, and the
    // channel lists come from their files as ever.
    std::string edited = xml;
    const std::size_t at = edited.find("<FFTSize>1024</FFTSize>");
    ASSERT_NE(at, std::string::npos);
    // 23 is the length of "<FFTSize>1024</FFTSize>", so the whole element is exchanged.
    edited.replace(at, 23, std::string("<FFTSize>") + t.typed + "</FFTSize>");
    const std::string other = (fx.dir / "other.xml").string();
    kvtest::writeBytes(other, edited);
    // other.xml gets definition files of its own, and the two replacements below point it at them.
    // Overwriting is needed because the copies of the previous case are still there.
    for (const char* ext : {"dde", "rde"}) fs::copy_file(fx.dir / (std::string("run.") + ext),
                                                        fx.dir / (std::string("other.") + ext),
                                                        fs::copy_options::overwrite_existing);
    kvtest::writeBytes(other, kv::replaceAll(edited, "run.dde", "other.dde"));
    kvtest::writeBytes(other, kv::replaceAll(kvtest::readBytes(other), "run.rde", "other.rde"));
    ViConfig back;
    fx.report.clear();
    ASSERT_TRUE(LoadViConfiguration(back, other, fx.report, fx.profile));
    const auto texts = fx.report.texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [&](const std::string& x) { return x.find(t.fault) != std::string::npos; }),
              texts.end());
    // The wrong value stays in the field although it was reported, and both channel lists are
    // still complete.
    EXPECT_EQ(back.fftSize, t.typed);
    ASSERT_EQ(back.drives.size(), 2u);
    EXPECT_EQ(back.drives[1].name, "Force FR");
    ASSERT_EQ(back.responses.size(), 1u);
    EXPECT_EQ(back.responses[0].id, "7 REQ");
  }
  // An empty block size is no number either: the save refuses it too.
  ViConfig empty = filledConfig(fx.dir.path());
  empty.fftSize.clear();
  fx.report.clear();
  EXPECT_FALSE(SaveViConfiguration(empty, file, fx.report, fx.profile, "K"));
  EXPECT_EQ(kvtest::readBytes(fx.dir / "run.dde"), dde);
}

TEST(ViConfig, DatabaseFolderMustLieInTheModelsFolder) {
  // The folder of the model file is compared without regard to case, but the relative part keeps
  // the letters of the chosen path and loses a trailing slash: "/DATA/models/CAR/Db/" gives "Db".
  // The model's folder itself is accepted with an empty result. "carx" begins with the same
  // letters as "car" but is another folder, so the match must end at a separator.
  const struct {
    const char* chosen;
    bool ok;
    const char* relative;
  } cases[] = {{"/data/Models/car/db/run1", true, "db/run1"},
               {"/DATA/models/CAR/Db/", true, "Db"},
               {"/data/Models/car", true, ""},
               {"/data/Models/carx/db", false, ""},
               {"/data/other", false, ""},
               {"", false, ""}};
  for (const auto& c : cases) {
    // The start value shows that a refused folder leaves the output untouched.
    std::string relative = "unchanged";
    EXPECT_EQ(DatabaseFolderBelowModel("/data/Models/car/car.sys", c.chosen, relative), c.ok) << c.chosen;
    if (c.ok) EXPECT_EQ(relative, c.relative) << c.chosen;
    else EXPECT_EQ(relative, "unchanged") << c.chosen;
  }
}

TEST(ViConfig, ChannelsOfAChosenDriveFile) {
  Fixture fx;
  ViConfig c = filledConfig(fx.dir.path());
  ASSERT_TRUE(SaveViConfiguration(c, (fx.dir / "d.xml").string(), fx.report, fx.profile, "K"));
  // Five entries to begin with, so that the count of 2 proves the list is replaced and not added
  // to.
  std::vector<ViChannel> list(5);
  ASSERT_TRUE(ReadDriveFileChannels((fx.dir / "d.dde").string(), true, list, fx.report));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name, "Force FR");
  // The file stores the id "102" for this channel. The list is expected to carry a newly given id
  // instead, while name and range come from the file.
  EXPECT_EQ(list[1].id, "1");
  EXPECT_NEAR(list[0].halfRange, 5000, 1e-6);
  ASSERT_TRUE(ReadDriveFileChannels((fx.dir / "d.rde").string(), false, list, fx.report));
  EXPECT_EQ(list[0].id, "0/1");
  kvtest::writeBytes(fx.dir / "bad.drv", "no data file");
  EXPECT_FALSE(ReadDriveFileChannels((fx.dir / "bad.drv").string(), true, list, fx.report));
  // The failed read leaves the list as the response file filled it, with one channel.
  EXPECT_EQ(list.size(), 1u);
}

// A configuration that names its model relative to itself keeps the name as given: saved again
// as a run saves it (nothing changed, another day) the file keeps its bytes; with a new result
// name only that name changes, the model stays relative. Every version is XML that Python's
// parser reads; a copy of the folder finds the copy's model.
TEST(ViConfig, ARelativeModelStaysRelativeAndAnUnchangedSaveKeepsTheBytes) {
  Fixture fx;
  const fs::path folder = fx.dir / "Demo";
  fs::create_directories(folder);
  kvtest::writeBytes(folder / "Modell.xml", "<MotionSolve/>");
  ViConfig made = filledConfig(folder);
  // With solver 3 the model name would be built from remoteModelPath. Solver 6 keeps the relative
  // name that is set on the next line.
  made.solverIndex = 6;
  made.files.model = CFilename("Modell.xml");
  const std::string file = (folder / "Demo.xml").string();
  ASSERT_TRUE(SaveViConfiguration(made, file, fx.report, fx.profile, "KOLVAR-Lab 9"));
  const std::string written = kvtest::readBytes(file);
  const std::string dde = kvtest::readBytes(folder / "Demo.dde"), rde = kvtest::readBytes(folder / "Demo.rde");
  ASSERT_NE(written.find("<ModelFile>Modell.xml</ModelFile>"), std::string::npos);
  // Python gets the path as its argument and prints the text of ModelFile. print adds a line
  // break, hence the "\n" in the expected outputs.
  const auto parses = [](const std::string& path) {
    return kvtest::runPython("import sys, xml.etree.ElementTree as E\n"
                             "print(E.parse(sys.argv[1]).find('VirtuelleIteration/Config/Filenames/ModelFile').text)",
                             {path});
  };
  EXPECT_EQ(parses(file).out, "Modell.xml\n");

  ViConfig c;
  ASSERT_TRUE(LoadViConfiguration(c, file, fx.report, fx.profile));
  // In memory the name is resolved to a full path, so the save has to recognise it as the model it
  // read and write the relative form again.
  EXPECT_EQ(c.files.model, (folder / "Modell.xml").string());
  // Moves the clock on by one day. If the unchanged save rewrote a definition file with the
  // current date, its bytes would differ.
  fx.clock.advance(86400);
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "KOLVAR-Lab 9"));
  EXPECT_EQ(kvtest::readBytes(file), written);
  EXPECT_EQ(kvtest::readBytes(folder / "Demo.dde"), dde);
  EXPECT_EQ(kvtest::readBytes(folder / "Demo.rde"), rde);
  // A changed channel layout is written, with the day of this save.
  c.drives[0].unit = "kN";
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "KOLVAR-Lab 9"));
  EXPECT_NE(kvtest::readBytes(folder / "Demo.dde"), dde);
  EXPECT_EQ(kvtest::readBytes(folder / "Demo.rde"), rde);
  EXPECT_EQ(kvtest::readBytes(file), written);

  // Set as a full path inside the configuration folder, and expected in the XML as the bare name
  // Demo.sdd. The file name is the same as before, so the save does not clear this result.
  c.files.driveSpectrum = (folder / "Demo.sdd").string();
  ASSERT_TRUE(SaveViConfiguration(c, file, fx.report, fx.profile, "KOLVAR-Lab 9"));
  const std::string changed = kvtest::readBytes(file);
  EXPECT_NE(changed.find("<DRVSpectrumFile>Demo.sdd</DRVSpectrumFile>"), std::string::npos);
  EXPECT_EQ(parses(file).out, "Modell.xml\n");

  // A model typed anew is written as typed; the copy of the folder reads its own model.
  const fs::path copy = fx.dir / "Copy";
  fs::copy(folder, copy, fs::copy_options::recursive);
  ViConfig moved;
  ASSERT_TRUE(LoadViConfiguration(moved, (copy / "Demo.xml").string(), fx.report, fx.profile));
  EXPECT_EQ(moved.files.model, (copy / "Modell.xml").string());
  // Points the copy at the model of the original folder. This path differs from the one that was
  // loaded, so it must be written in full and not shortened to Modell.xml.
  moved.files.model = (folder / "Modell.xml").string();
  ASSERT_TRUE(SaveViConfiguration(moved, (copy / "Demo.xml").string(), fx.report, fx.profile, "KOLVAR-Lab 9"));
  EXPECT_EQ(parses((copy / "Demo.xml").string()).out, (folder / "Modell.xml").string() + "\n");
  // The report was not cleared during the test, so this covers all saves and loads above.
  EXPECT_TRUE(fx.report.texts().empty()) << fx.report.texts().front();
}
