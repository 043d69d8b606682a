// The SIMPACK and ADAMS adapters run end to end against stand-in solvers: drive into the model
// inputs, start, polls, results. The stand-ins apply a known linear system, so the responses
// the run brings back must be that system applied to the drive.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <filesystem>

#include "AdapterRunSupport.h"
#include "SshdFixture.h"
#include "core/iteration/Adams.h"
#include "core/iteration/AdapterSupport.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/RemoteHost.h"
#include "support/TempDir.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

// 48 samples at 64 per second last 0.75 s, which is the end time the SIMPACK test looks for in the
// template as 7.5000000000E-001. 48 is also the 3 blocks of 16 that the SIMPACK configuration asks
// for, so a change here has to be carried through to both places.
constexpr double kRate = 64.0;
constexpr std::size_t kSamples = 48;

// Phase and amplitude both depend on the channel, so swapped or doubled channels give wrong
// responses instead of passing by chance. At k = 0 channel 0 is 0 and channel 1 is sin(1) * 2.5,
// about 2.10.
std::vector<std::vector<double>> driveValues(int channels) {
  std::vector<std::vector<double>> v(static_cast<std::size_t>(channels), std::vector<double>(kSamples));
  for (int c = 0; c < channels; ++c)
    for (std::size_t k = 0; k < kSamples; ++k)
      v[static_cast<std::size_t>(c)][k] = std::sin(0.3 * static_cast<double>(k) + c) * (c + 1.5);
  return v;
}

// The stand-ins' system: response j = sum_i (1 + j + 2 i) drive i.
double response(const std::vector<std::vector<double>>& drive, int j, std::size_t k,
                int onlyChannel = 0) {
  // onlyChannel counts from 1, and 0 means that every drive acts together. With two drives d0 and
  // d1, response 0 is 1 d0 + 3 d1 and response 1 is 2 d0 + 4 d1; with onlyChannel = 2, response 1
  // is 4 d1 alone. The four weights differ, so a mixed-up channel or run shows in the result.
  double y = 0;
  for (std::size_t i = 0; i < drive.size(); ++i)
    if (onlyChannel == 0 || onlyChannel == static_cast<int>(i) + 1)
      y += (1.0 + j + 2.0 * static_cast<double>(i)) * drive[i][k];
  return y;
}

// The sites' folder is called "my model", so an unquoted path would fall apart into two arguments.
// The path goes in as it is, without escaping, and must not hold a double quote itself.
std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// ---- SIMPACK ----------------------------------------------------------------------------------

struct SimpackSite {
  // Declared first and therefore destroyed last, after the context whose run settings point into
  // this folder.
  kvtest::TempDir dir;
  fs::path folder;  // the model's folder, with a blank in its name
  fs::path db;
  fs::path config;
  kvtest::RunContext context;
  // The same values that go into noise.wdr, kept so that a test can work out the expected
  // responses from them.
  std::vector<std::vector<double>> drive = driveValues(2);

  explicit SimpackSite(int version, const std::string& remoteModel = "") {
    folder = dir / "my model";
    db = folder / "db";
    fs::create_directories(db / "mbs_db_ip");
    fs::create_directories(db / "input_functions");
    kvtest::writeBytes(folder / "car.sys", "model\r\n");
    // The exported path is an old one from elsewhere, so the run has to put its own output name in
    // its place; the remote test looks for that name afterwards.
    kvtest::writeBytes(folder / "car.qs",
                       "var r = 1;\r\nAsciiExporter.exportToFile(\"C:/old/out.csv\", r);\r\n");
    // The values are placeholders that differ from what the run needs, such as an end time of 1.0
    // against 0.75. The text after each value and the first line are there to show that rewriting
    // leaves comments alone.
    kvtest::writeBytes(db / "mbs_db_ip" / "Datei_Input.sys",
                       "! substitution variables\r\nsubvar.str ( $_NoP ) = '1' ! samples\r\n"
                       "subvar.str ( $_t_end ) = '1.0' ! simulation end\r\n"
                       "subvar.str ( $_Input_Function ) = 'x.if2' ! drive\r\n");
    kvtest::WriteDrive(folder / "noise.wdr", kRate, {"Force_FL", "Force_FR"}, {"101", "102"}, drive);
    // Two response channels with zeros for data: the non-zero responses the tests compare cannot
    // come from this file.
    kvtest::WriteDrive(folder / "noise.rde", kRate, {"Resp_1", "Resp_2"}, {"0/1", "0/2"},
                       {{0.0, 0.0}, {0.0, 0.0}});
    config = folder / "noise.xml";
    // The model path has a blank at either end and the database folder is given relative to the
    // model's folder, so each run also shows that the adapter copes with both.
    std::vector<std::pair<std::string, std::string>> values = {
        {"Filenames\\ModelFile", " " + (folder / "car.sys").string() + " "},
        {"Settings\\DatabaseDirectory", "db"},
        {"Settings\\SolverBatchFile",
         "/usr/bin/python3 " + quoted(KOLVAR_FAKE_SIMPACK) + " --db " + quoted(db) +
             " --version " + std::to_string(version)},
        {"General\\DataFormat", "2"},
        {"General\\FFTSize", "16"},
        {"General\\NumberBlocks", "3"},
        {"General\\Repeat", "0"},
        {"General\\ChannelsRSP", "2"}};
    if (!remoteModel.empty()) {
      values.push_back({"Settings\\RemoteCall\\ModelPathOnRemoteSystem", remoteModel});
      values.push_back({"Settings\\RemoteCall\\Hostname", "rig"});
    }
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor. If writing fails, the test is marked as failed but still goes on.
    EXPECT_TRUE(kvtest::WriteConfig(config, values));
    context.run.m_ConfigFile = CFilename(config.string());
    context.run.m_WorkDir = CFilename(folder.string() + "/");
  }
};

// Takes a local run through its whole life: ReadRunSettings prepares it, SetOutputFiles starts it,
// polling brings it to its end, and then the files are compared with response(). Kind 0 drives all
// channels in one run; kind 1 makes one run per drive channel.
TEST(AdapterRunTest, SimpackLocalRunsBringBackTheSystemsResponses) {
  struct Case {
    int index;
    int kind;
  };
  // Index 2 is paired with version 8 and index 4 with version 9. Each case builds its own site, so
  // no file of one case can satisfy the checks of the next.
  for (const Case c : {Case{2, 0}, Case{4, 0}, Case{2, 1}}) {
    SCOPED_TRACE(testing::Message() << "solver " << c.index << " kind " << c.kind);
    SimpackSite site(c.index == 2 ? 8 : 9);
    site.context.run.m_nKindOfDrive = c.kind;
    auto a = CreateSolverAdapter(site.context, c.index);
    ASSERT_TRUE(a);
    // This must succeed before SetOutputFiles is called. ASSERT leaves the test here, so a run
    // that was not prepared is not started, and the collected messages say why.
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", c.kind))
        << testing::PrintToString(site.context.report.texts());
    a->SetOutputFiles(site.config.string());
    EXPECT_TRUE(site.context.run.m_bRunning) << testing::PrintToString(site.context.report.texts());
    kvtest::PollUntilEnded(*a, site.context);
    EXPECT_FALSE(site.context.run.m_bRunning);
    // Exactly one success notice: a run that reports its end again at a later poll would fail
    // here, as would one that ends without a notice.
    EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
    EXPECT_TRUE(site.context.report.texts().empty())
        << testing::PrintToString(site.context.report.texts());
    // The template keeps its comment lines and carries this run's values.
    const std::string sys = kvtest::readBytes(site.db / "mbs_db_ip" / "Datei_Input.sys");
    EXPECT_NE(sys.find("! substitution variables\r\n"), std::string::npos);
    EXPECT_NE(sys.find("subvar.str ( $_t_end ) =  '7.5000000000E-001'  ! simulation end\r\n"),
              std::string::npos) << sys;
    // Kind 1 gives one run for each of the two drive channels, numbered from 1 as in the file
    // names and in response()'s onlyChannel.
    const int runs = c.kind == 1 ? 2 : 1;
    for (int r = 1; r <= runs; ++r) {
      const fs::path rsp = c.kind == 1
                               ? site.folder / ("car_output_ch" + std::to_string(r) + ".rsp")
                               : site.folder / "noise.rsp";
      const auto got = kvtest::ReadChannels(rsp);
      // The sizes are asserted before the loop below indexes into the data; a missing channel or a
      // short file ends the test instead of reading past the end.
      ASSERT_EQ(got.size(), 2u) << rsp;
      ASSERT_EQ(got[0].size(), kSamples);
      for (int j = 0; j < 2; ++j)
        for (std::size_t k = 0; k < kSamples; k += 7)
          EXPECT_NEAR(got[static_cast<std::size_t>(j)][k],
                      response(site.drive, j, k, c.kind == 1 ? r : 0), 1e-4);
    }
    // The FRF page gets the white-noise response: the run's own, or the runs' joined.
    const auto noise = kvtest::ReadChannels(std::string(site.context.config.files.whiteNoiseResponse));
    // One run leaves 48 samples here. Two runs are joined end to end to 96, run 1 first.
    ASSERT_EQ(noise.size(), 2u) << std::string(site.context.config.files.whiteNoiseResponse);
    ASSERT_EQ(noise[0].size(), kSamples * static_cast<std::size_t>(runs));
    // Sample 5 of each run is checked at its place in the joined file: index 5 for run 1 and 48 +
    // 5 = 53 for run 2. For run 2 the value must be 4 times the second drive, which fails if the
    // runs were joined in the wrong order.
    for (int r = 1; r <= runs; ++r)
      EXPECT_NEAR(noise[1][static_cast<std::size_t>(r - 1) * kSamples + 5],
                  response(site.drive, 1, 5, c.kind == 1 ? r : 0), 1e-4);
  }
}

// An iteration run's response lines up sample for sample with its drive, over the drive's whole
// length, in the drive's name with the case it has (the FFT size of the configuration plays no
// part).
TEST(AdapterRunTest, SimpackIterationResponseLinesUpWithTheDrive) {
  SimpackSite site(9);
  // The capitals in the extension matter: the response is expected as Track_2.RSP, which on a
  // case-sensitive file system is a different file from Track_2.rsp.
  fs::copy_file(site.folder / "noise.wdr", site.folder / "Track_2.DRV");
  site.context.run.m_bIterationRun = true;
  auto a = CreateSolverAdapter(site.context, 4);
  ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "Track_2.DRV", 0))
      << testing::PrintToString(site.context.report.texts());
  a->SetOutputFiles(site.config.string());
  kvtest::PollUntilEnded(*a, site.context);
  EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
  const auto got = kvtest::ReadChannels(site.folder / "Track_2.RSP");
  ASSERT_EQ(got.size(), 2u);
  // The response may be longer than the drive, but not shorter. The loop below reads the first 48
  // samples of it, so this has to hold first.
  ASSERT_GE(got[0].size(), kSamples);
  // Every sample is compared, since a shift by one sample is what this test has to catch. ASSERT
  // stops at the first mismatch and prints its channel and sample.
  for (int j = 0; j < 2; ++j)
    for (std::size_t k = 0; k < kSamples; ++k)
      ASSERT_NEAR(got[static_cast<std::size_t>(j)][k], response(site.drive, j, k), 1e-4) << j << " " << k;
}

// Three ways for a run to fail, at different points: the solver dies after its start, the solver
// does not start, and the template cannot be read before the start. In each, the run must be over
// and the user must get exactly one message.
TEST(AdapterRunTest, SimpackFaultsEndTheRunWithAMessage) {
  {
    // A solver that dies leaves its marker: the run ends instead of polling for ever.
    SimpackSite site(8);
    // Replaces the batch file entry of the finished configuration, so this has to come before
    // ReadRunSettings reads it. The rest of the site stays that of a working run, which leaves
    // --crash as the sole cause of the failure.
    kvtest::EditConfig(site.config, {
                                     {kCfgSettings, "SolverBatchFile",
                                      "/usr/bin/python3 " + quoted(KOLVAR_FAKE_SIMPACK) + " --db " +
                                          quoted(site.db) + " --version 8 --crash"}});
    auto a = CreateSolverAdapter(site.context, 2);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0));
    a->SetOutputFiles(site.config.string());
    kvtest::PollUntilEnded(*a, site.context);
    EXPECT_FALSE(site.context.run.m_bRunning);
    EXPECT_EQ(site.context.trayFailed, 1);
    // One message for the whole run, not one for each poll that finds the marker.
    EXPECT_EQ(site.context.report.texts().size(), 1u);
  }
  for (const char* batch : {"", "/nonexistent/simpack -s"}) {
    // No program to start, or one that cannot start: the run ends at once, with the message.
    SimpackSite site(8);
    // The empty text and the missing program take the same checks. There is no polling in this
    // part: the run has to be over by the time SetOutputFiles returns.
    kvtest::EditConfig(site.config, {{kCfgSettings, "SolverBatchFile", batch}});
    auto a = CreateSolverAdapter(site.context, 2);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0));
    a->SetOutputFiles(site.config.string());
    EXPECT_FALSE(site.context.run.m_bRunning) << batch;
    EXPECT_EQ(site.context.trayFailed, 1) << batch;
    EXPECT_EQ(site.context.report.texts().size(), 1u) << batch;
  }
  {
    // An unreadable template is never rewritten, and nothing starts.
    SimpackSite site(9);
    // A folder takes the template's place, which makes reading fail for any user, whereas taking
    // away read permission would not stop root.
    const fs::path sys = site.db / "mbs_db_ip" / "Datei_Input.sys";
    fs::remove(sys);
    fs::create_directory(sys);  // reading a folder fails
    auto a = CreateSolverAdapter(site.context, 4);
    // Still succeeds, because the template is first needed in SetOutputFiles.
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0));
    a->SetOutputFiles(site.config.string());
    EXPECT_FALSE(site.context.run.m_bRunning);
    // The folder is still there, so the adapter did not put a new template in its place after
    // failing to read the old one.
    EXPECT_TRUE(fs::is_directory(sys));
    EXPECT_EQ(site.context.report.texts().size(), 1u);
  }
}

// ---- ADAMS ------------------------------------------------------------------------------------

struct AdamsSite {
  kvtest::TempDir dir;
  fs::path folder;
  fs::path config;
  kvtest::RunContext context;
  std::vector<std::vector<double>> drive = driveValues(2);
  // Filled by the function that the constructor installs, one entry for each response the run
  // hands over, in the order of the calls.
  std::vector<std::pair<std::string, fs::path>> collected;  // request file, response file

  // Prepares model, drive and configuration and then installs the response collection. That
  // collection is shared state outside the site, so two sites must not be alive at once: the later
  // one would take over the calls, and its destructor would remove them for both.
  AdamsSite(const std::string& solverCall, const std::string& remoteFolder = "") {
    folder = dir / "my model";
    fs::create_directories(folder);
    kvtest::writeBytes(folder / "car.adm",
                       "ADAMS/View model name: car\r\n!--- DATA STRUCTURES ---\r\n"
                       "!  adams_view_name='.car.front_left'\r\nSPLINE/3, LINEAR_EXTRAPOLATE\r\n"
                       ", X = 0, 1\r\n, Y = 0, 0\r\n!\r\n"
                       "!  adams_view_name='.car.front_right'\r\nSPLINE/7\r\n, X = 0, 1\r\n"
                       ", Y = 0, 0\r\n!\r\nARRAY/1\r\n, FILE = adams_input.txt\r\n!\r\nEND\r\n");
    // The identifiers 3 and 7 are the numbers of the two SPLINE statements in the model above;
    // they tie each drive channel to the spline that has to carry it.
    kvtest::WriteDrive(folder / "noise.wdr", kRate, {"FL", "FR"}, {"3", "7"}, drive);
    config = folder / "noise.xml";
    std::vector<std::pair<std::string, std::string>> values = {
        {"Filenames\\ModelFile", (folder / "car.adm").string()},
        {"Settings\\SolverCall", solverCall}};
    // A remote run has the same local model and drive, and in addition the folder on the solver
    // host, the host's name and a shell line that sets an environment variable.
    if (!remoteFolder.empty()) {
      values.push_back({"Settings\\RemoteCall\\ModelPathOnRemoteSystem", remoteFolder});
      values.push_back({"Settings\\RemoteCall\\Hostname", "rig"});
      values.push_back({"Settings\\SolverInit", "export KOLVAR_REMOTE=1"});
    }
    EXPECT_TRUE(kvtest::WriteConfig(config, values));
    context.run.m_ConfigFile = CFilename(config.string());
    context.run.m_WorkDir = CFilename(folder.string() + "/");
    // The functions record the file names and report success, but write no response file. That is
    // why the ADAMS tests read the request files. The capture of this ties the functions to the
    // site's address, so a site must not be copied or moved once it is built.
    SetResponseCollection(
        [this](ViContext&, const std::string& req, const std::string& rsp, const std::string&,
               int, int) {
          collected.emplace_back(req, rsp);
          return true;
        },
        [](ViContext&) { return true; });
  }
  // Takes the functions back before the site goes away; otherwise a later run would call into a
  // destroyed object.
  ~AdamsSite() { SetResponseCollection(nullptr, nullptr); }

  // The request file as the stand-in wrote it: time, then the two responses.
  void expectResponses(const fs::path& req, int onlyChannel) const {
    // Reading stops at the end or at the first text that is not a number. The count after the loop
    // then tells a full file from an empty, cut or malformed one, which would otherwise pass with
    // few comparisons or none.
    std::istringstream in(kvtest::readBytes(req));
    std::size_t k = 0;
    double t, y0, y1;
    while (in >> t >> y0 >> y1) {
      // Row k must carry the time k / 64, for example 0.078125 for row 5, so a wrong sampling rate
      // fails even where the responses fit.
      EXPECT_NEAR(t, static_cast<double>(k) / kRate, 1e-9);
      EXPECT_NEAR(y0, response(drive, 0, k, onlyChannel), 1e-4);
      EXPECT_NEAR(y1, response(drive, 1, k, onlyChannel), 1e-4);
      ++k;
    }
    EXPECT_EQ(k, kSamples) << req;
  }
};

// The site's solver host is the test's sshd.
void OverSshd(kvtest::RunContext& context, const fs::path& config, const kvtest::Sshd& sshd) {
  // Has to be called before ReadRunSettings, as it changes both the profile and the configuration
  // file. The server must stay up for as long as the run uses it.
  context.profile[kRemoteClientConfigKey] = sshd.clientConfig.string();
  kvtest::EditConfig(config, {{kCfgRemote, "Username", sshd.user}});
}

// Returns the site through a pointer because the installed functions hold its address. The remote
// folder has a blank in its name as well, and the script path is quoted for a shell, since the
// call is run by the remote one.
std::unique_ptr<AdamsSite> RemoteAdamsSite(const kvtest::Sshd& sshd) {
  const fs::path remote = sshd.dir / "remote adams";
  fs::create_directories(remote);
  auto site = std::make_unique<AdamsSite>(
      "/usr/bin/python3 " + ShellQuote(KOLVAR_FAKE_ADAMS) + " ru-standard i", remote.string());
  OverSshd(site->context, site->config, sshd);
  return site;
}

// The ADAMS counterpart of the local SIMPACK test, with solver index 0. Kind 0 makes one run named
// car_drive; kind 1 makes one run per channel, named car_noise_ch1 and car_noise_ch2.
TEST(AdapterRunTest, AdamsLocalRunsBringBackTheSystemsResponses) {
  for (const int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    AdamsSite site("/usr/bin/python3 " + quoted(KOLVAR_FAKE_ADAMS) + " ru-standard i");
    site.context.run.m_nKindOfDrive = kind;
    auto a = CreateSolverAdapter(site.context, 0);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", kind))
        << testing::PrintToString(site.context.report.texts());
    a->SetOutputFiles(site.config.string());
    kvtest::PollUntilEnded(*a, site.context);
    EXPECT_FALSE(site.context.run.m_bRunning);
    EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
    if (kind == 0) {
      ASSERT_EQ(site.collected.size(), 1u);
      // The names are compared as well as the contents: the request file is named after the model
      // and the response file after the drive.
      EXPECT_EQ(site.collected[0].first, (site.folder / "car_drive.req").string());
      EXPECT_EQ(site.collected[0].second, (site.folder / "noise.rsp").string());
      site.expectResponses(site.folder / "car_drive.req", 0);
      // The run's copy carries the drive, nothing else of the model changed, and the configured
      // model stays as the user made it.
      EXPECT_NE(kvtest::readBytes(site.folder / "car.adm").find("LINEAR_EXTRAPOLATE"), std::string::npos);
      const std::string model = kvtest::readBytes(site.folder / "car_drive.adm");
      EXPECT_EQ(model.find("LINEAR_EXTRAPOLATE"), std::string::npos);
      // The drive's points follow the bare SPLINE/3 line directly. Had the old option or the old
      // points stayed behind, this text would not be found.
      EXPECT_NE(model.find("!  adams_view_name='.car.front_left'\r\nSPLINE/3\r\n, X = "),
                std::string::npos);
    } else {
      // For each channel the request file must hold the response to that drive alone, so a run
      // that was given both drives, or the wrong one, fails.
      ASSERT_EQ(site.collected.size(), 2u);
      for (int r = 1; r <= 2; ++r)
        site.expectResponses(site.folder / ("car_noise_ch" + std::to_string(r) + ".req"), r);
      // Runs in sequence share one batch file with a call line for each, in channel order. On
      // Windows, call is what lets a batch file go on to its next line after running another batch
      // file.
      EXPECT_EQ(kvtest::readBytes(site.folder / "extern.bat"),
                "call /usr/bin/python3 " + quoted(KOLVAR_FAKE_ADAMS) + " ru-standard i " +
                    quoted(site.folder / "car_xdrive_1.acf") + "\ncall /usr/bin/python3 " +
                    quoted(KOLVAR_FAKE_ADAMS) + " ru-standard i " +
                    quoted(site.folder / "car_xdrive_2.acf") + "\n");
    }
  }
}

// With useInputFile set, each run's model copy must name a text drive of its own instead of
// adams_input.txt. The files are looked at before SetOutputFiles, so they have to be there once
// ReadRunSettings returns.
TEST(AdapterRunTest, AdamsTextDrivesAreNamedWhereTheModelsLook) {
  AdamsSite site("/usr/bin/python3 " + quoted(KOLVAR_FAKE_ADAMS));
  site.context.run.m_nKindOfDrive = 1;
  site.context.config.useInputFile = true;
  auto a = CreateSolverAdapter(site.context, 0);
  ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 1))
      << testing::PrintToString(site.context.report.texts());
  for (int r = 1; r <= 2; ++r) {
    const std::string c = std::to_string(r);
    // One name in one folder: the text drive the copy names is the one written.
    EXPECT_GT(kvtest::readBytes(site.folder / ("adams_input_ch" + c + ".txt")).size(), 0u);
    const std::string copy = kvtest::readBytes(site.folder / ("car_noise_ch" + c + ".adm"));
    // The copy names the text drive by its full path, so finding it does not depend on the folder
    // the solver is started in.
    EXPECT_NE(copy.find("\r\n, FILE =" + site.folder.string() + "/adams_input_ch" + c + ".txt\r\n"),
              std::string::npos) << copy;
    // The splines are still filled with the drive, in addition to the text file.
    EXPECT_NE(copy.find("SPLINE/3\r\n, X = "), std::string::npos);
  }
  // The run is carried through as well, and the second channel's response below shows that its
  // copy was solved with its own drive.
  a->SetOutputFiles(site.config.string());
  kvtest::PollUntilEnded(*a, site.context);
  EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
  site.expectResponses(site.folder / "car_noise_ch2.req", 2);
}

// Covers the preparation alone: SetOutputFiles is not called, so the solver call "adams" is not
// started and need not exist.
TEST(AdapterRunTest, AdamsRpcDriveIsCopiedAndNamedByItsFileArgument) {
  AdamsSite site("adams");
  // Replaces the site's model. Its first FILE argument matches the configured Drive_Copy.rsp apart
  // from the case, while other.rsp does not match and must come through unchanged.
  kvtest::writeBytes(site.folder / "car.adm",
                     "Spline/3\r\n, File = drive_copy.rsp, Channel = 1\r\n, FILE = other.rsp\r\n"
                     "END\r\n");
  // 40 samples in frames of 16: the drive ends in a half frame.
  std::vector<std::vector<double>> values = {std::vector<double>(40), std::vector<double>(40)};
  // A ramp from 0 to 9.75, so a sample that is lost, repeated or moved changes the values that
  // follow.
  for (std::size_t k = 0; k < 40; ++k) values[0][k] = values[1][k] = 0.25 * static_cast<double>(k);
  kvtest::WriteDrive(site.folder / "half.wdr", kRate, {"FL", "FR"}, {"3", "7"}, values, true);
  kv::ScriptedUserReport quiet;
  {
    // The caller owns the opened file, hence the unique_ptr. Messages go to a report of their own,
    // so they do not mix with those of the run.
    std::unique_ptr<CInputfile> source(OpenInputFile(CFilename((site.folder / "half.wdr").string()), 0, quiet));
    ASSERT_TRUE(source);
    // Confirms that the source does end in a half frame: 2 * 16 + 8 = 40. Without this, the check
    // for no half frame in the copy would prove nothing.
    ASSERT_EQ(source->GetHalfFrameCount(), 1);
    source->Close();
  }
  site.context.config.useDriveFile = true;
  site.context.config.files.driveFile = CFilename("Drive_Copy.rsp");
  auto a = CreateSolverAdapter(site.context, 0);
  ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "half.wdr", 1))
      << testing::PrintToString(site.context.report.texts());
  const fs::path copy = site.folder / "Drive_Copy.rsp";
  EXPECT_EQ(kvtest::readBytes(site.folder / "car.adm"),
            "Spline/3\r\n, File = drive_copy.rsp, Channel = 1\r\n, FILE = other.rsp\r\nEND\r\n");
  // Only the matching argument is rewritten: it gets the copy's full path, in the configured
  // spelling, and keeps its channel number.
  EXPECT_EQ(kvtest::readBytes(site.folder / "car_drive.adm"),
            "SPLINE/3\r\n, FILE = " + copy.string() + ", CHANNEL = 1\r\n, FILE = other.rsp\r\nEND\r\n");
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(copy.string()), 0, quiet));
  ASSERT_TRUE(f);
  // The copy must end on a full frame. It may therefore be longer than the 40 samples of the
  // source, and below the first 40 are required to be unchanged.
  EXPECT_EQ(f->GetHalfFrameCount(), 0);
  f->Close();
  const auto got = kvtest::ReadChannels(copy);
  ASSERT_EQ(got.size(), 2u);
  ASSERT_GE(got[1].size(), 40u);
  for (std::size_t k = 0; k < 40; ++k) EXPECT_NEAR(got[1][k], values[1][k], 1e-9);
  // With the RPC drive the run is a single one, whatever the kind.
  EXPECT_TRUE(fs::exists(site.folder / "car.acf"));
  // Kind 1 was asked for, and in the local test above that gives a batch file with a line per
  // channel; its absence shows that the kind was overruled.
  EXPECT_FALSE(fs::exists(site.folder / "extern.bat"));
}

// Kind 1 with parallel runs: instead of one batch file that works through the channels, the second
// run gets a file of its own, which is started later than the first run.
TEST(AdapterRunTest, AdamsParallelStartsComeAPauseApart) {
  AdamsSite site("/usr/bin/python3 " + quoted(KOLVAR_FAKE_ADAMS) + " ru-standard i");
  site.context.run.m_nKindOfDrive = 1;
  site.context.run.m_bParallelRuns = true;
  auto a = CreateSolverAdapter(site.context, 0);
  ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 1));
  EXPECT_FALSE(fs::exists(site.folder / "extern.bat"));
  EXPECT_EQ(kvtest::readBytes(site.folder / "extern2.bat"),
            "call /usr/bin/python3 " + quoted(KOLVAR_FAKE_ADAMS) + " ru-standard i " +
                quoted(site.folder / "car_xdrive_2.acf") + "\n");
  // Taken before the start, so that the time measured at the end covers the whole pause. The
  // steady clock does not jump when the system time is set.
  const auto start = std::chrono::steady_clock::now();
  a->SetOutputFiles(site.config.string());
  // The start itself does not wait: the second batch file starts at a later poll, for which
  // the page is asked back after the pause (not its 30 s first poll).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // In milliseconds, with room for the time already spent. The number is written out here while
  // the check below uses kParallelStartPause, so a new pause means changing this line too.
  EXPECT_NEAR(a->TakeRetryRequest(), 5000, 500);
  kvtest::PollUntilEnded(*a, site.context);
  EXPECT_GE(std::chrono::steady_clock::now() - start, CAdams1::kParallelStartPause);
  EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
  for (int r = 1; r <= 2; ++r)
    site.expectResponses(site.folder / ("car_noise_ch" + std::to_string(r) + ".req"), r);
}

// One call cannot be started and the other starts and dies. Both are polled to their end and must
// leave the same result: a failure notice, one message and no response handed over.
TEST(AdapterRunTest, AdamsSolverThatCannotStartOrDiesEndsTheRun) {
  for (const std::string& call : {std::string("/nonexistent/adams"),
                                 "/usr/bin/python3 " + quoted(KOLVAR_FAKE_ADAMS) + " --crash"}) {
    SCOPED_TRACE(call);
    AdamsSite site(call);
    auto a = CreateSolverAdapter(site.context, 0);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0));
    a->SetOutputFiles(site.config.string());
    kvtest::PollUntilEnded(*a, site.context, 200);
    EXPECT_FALSE(site.context.run.m_bRunning);
    EXPECT_EQ(site.context.trayFailed, 1);
    EXPECT_EQ(site.context.report.texts().size(), 1u);
    EXPECT_TRUE(site.collected.empty());
  }
}

// ---- Remote, against an sshd of the test's own -----------------------------------------------

TEST(AdapterRunTest, RemoteIdentificationsOverOwnSshd) {
  // Has to come before the server object is made, so that a machine without sshd skips the test
  // instead of failing it.
  if (!kvtest::SshdAvailable()) GTEST_SKIP() << "/usr/sbin/sshd is missing (openssh-server)";
  kvtest::Sshd sshd;
  ASSERT_TRUE(sshd.running());
  {
    SCOPED_TRACE("Simpack V9 (remote)");
    const fs::path remote = sshd.dir / "remote car";
    fs::create_directories(remote / "db" / "mbs_db_ip");
    fs::create_directories(remote / "db" / "input_functions");
    SimpackSite site(9, (remote / "car.sys").string());
    site.context.profile[kRemoteClientConfigKey] = sshd.clientConfig.string();
    // The remote call is split in two: SolverCall below gives the interpreter, and this entry
    // gives the script with its arguments. The database it names is the one on the remote side,
    // not the site's local one.
    site.context.profile["SimpackRemoteSolverbatchfile"] =
        " " + ShellQuote(KOLVAR_FAKE_SIMPACK) + " --db " + ShellQuote((remote / "db").string()) +
        " --version 9";
    kvtest::EditConfig(site.config, {
                                     {kCfgSettings, "SolverCall", "/usr/bin/python3"},
                                     {kCfgRemote, "Username", sshd.user},
                                     // An old configuration's password is never used anywhere.
                                     {kCfgRemote, "Password", "s3cret"}});
    // The run edits the template and the script on the remote side, so both have to exist there
    // before it starts.
    fs::copy_file(site.db / "mbs_db_ip" / "Datei_Input.sys", remote / "db" / "mbs_db_ip" / "Datei_Input.sys");
    fs::copy_file(site.folder / "car.qs", remote / "car.qs");
    auto a = CreateSolverAdapter(site.context, 5);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0))
        << testing::PrintToString(site.context.report.texts());
    a->SetOutputFiles(site.config.string());
    kvtest::PollUntilEnded(*a, site.context);
    EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
    // Read from the local folder: the results must have been brought back and converted, not
    // merely written on the remote side.
    const auto got = kvtest::ReadChannels(site.folder / "noise.rsp");
    ASSERT_EQ(got.size(), 2u);
    for (std::size_t k = 0; k < kSamples; k += 5) EXPECT_NEAR(got[1][k], response(site.drive, 1, k), 1e-4);
    // The remote template was edited through its copy and sent back.
    EXPECT_NE(kvtest::readBytes(remote / "db" / "mbs_db_ip" / "Datei_Input.sys")
                  .find("$_Input_Function ) =  '\"car_input.if2\"'"),
              std::string::npos);
    EXPECT_NE(kvtest::readBytes(remote / "car.qs").find("\"./car_output_linux.csv\""), std::string::npos);
    // Set when the ssh command turns up in the log. Without it the checks inside the loop would
    // pass on a log that has no such line.
    bool executed = false;
    EXPECT_EQ(kvtest::readBytes(site.folder / "runsimulation_pc.sh").find("s3cret"), std::string::npos);
    for (const std::string& l : site.context.log) {
      EXPECT_EQ(l.find("-pw"), std::string::npos);
      EXPECT_EQ(l.find("s3cret"), std::string::npos);
      // The prefix has to match the log text letter for letter, its spelling included.
      // BatchMode=yes makes ssh fail rather than wait for a password to be typed.
      if (l.rfind("Remote excute    :ssh -o BatchMode=yes", 0) == 0) {
        executed = true;
        // The remote shell first writes its process group id to a file, with $$ standing for its
        // own process, and then runs the script. The single quotes are needed for the blank in
        // "remote car".
        EXPECT_NE(l.find("rig \"ps -o pgid= -p $$ > '" + (remote / "runsimulation.sh.pgid").string() + "'; sh '" +
                         (remote / "runsimulation.sh").string() + "';"),
                  std::string::npos) << l;
      }
    }
    EXPECT_TRUE(executed);
  }
  {
    SCOPED_TRACE("Adams (remote), one run per channel");
    const fs::path remote = sshd.dir / "remote adams";
    auto owned = RemoteAdamsSite(sshd);
    AdamsSite& site = *owned;
    site.context.run.m_nKindOfDrive = 1;
    auto a = CreateSolverAdapter(site.context, 1);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 1))
        << testing::PrintToString(site.context.report.texts());
    a->SetOutputFiles(site.config.string());
    kvtest::PollUntilEnded(*a, site.context);
    EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
    // Index 1 with kind 1: both channels' request files must be back in the local folder, one pair
    // handed over for each run.
    ASSERT_EQ(site.collected.size(), 2u);
    for (int r = 1; r <= 2; ++r)
      site.expectResponses(site.folder / ("car_noise_ch" + std::to_string(r) + ".req"), r);
    // The message files came back with CR LF.
    EXPECT_NE(kvtest::readBytes(site.folder / "car_noise_ch1.msg").find("\r\n Finished -----\r\n"),
              std::string::npos);
  }
}

// Each part breaks one step of a remote run, with a server of its own. What they share is that
// files left over from earlier runs must not be sent or taken for results.
TEST(AdapterRunTest, RemoteFaultsNeverPassForFinishedRuns) {
  if (!kvtest::SshdAvailable()) GTEST_SKIP() << "/usr/sbin/sshd is missing (openssh-server)";
  {
    SCOPED_TRACE("a template that cannot be fetched is not replaced by a stale copy");
    kvtest::Sshd sshd;
    const fs::path remote = sshd.dir / "remote car";
    // mbs_db_ip is left out on purpose, so the template cannot be fetched.
    fs::create_directories(remote / "db" / "input_functions");
    SimpackSite site(9, (remote / "car.sys").string());
    OverSshd(site.context, site.config, sshd);
    // A copy as an earlier run would have left it. If the failed fetch went unnoticed, this text
    // would be edited and sent as the template.
    kvtest::writeBytes(site.folder / "Datei_Input_pc.sys", "stale\r\n");
    auto a = CreateSolverAdapter(site.context, 5);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0));
    a->SetOutputFiles(site.config.string());
    EXPECT_FALSE(site.context.run.m_bRunning);
    EXPECT_EQ(site.context.trayFailed, 1);
    // Neither side was touched: nothing was sent to the host, and the old local copy still has its
    // old text.
    EXPECT_FALSE(fs::exists(remote / "db" / "mbs_db_ip" / "Datei_Input.sys"));
    EXPECT_EQ(kvtest::readBytes(site.folder / "Datei_Input_pc.sys"), "stale\r\n");
    ASSERT_EQ(site.context.report.texts().size(), 1u);
    // The message must name the remote file, so that the user learns which one is missing.
    EXPECT_NE(site.context.report.texts()[0].find("mbs_db_ip/Datei_Input.sys"), std::string::npos);
  }
  {
    SCOPED_TRACE("a local copy of the drive that fails sends nothing, least of all the last run's");
    kvtest::Sshd sshd;
    const fs::path remote = sshd.dir / "remote car";
    fs::create_directories(remote / "db" / "mbs_db_ip");
    fs::create_directories(remote / "db" / "input_functions");
    SimpackSite site(9, (remote / "car.sys").string());
    OverSshd(site.context, site.config, sshd);
    // The copy the previous iteration sent; its partial file cannot be made now.
    kvtest::writeBytes(site.folder / "car_input_pc.if2", "previous iteration\r\n");
    // A folder with the partial file's name keeps that file from being created.
    fs::create_directory(site.folder / "car_input_pc.if2.part");
    auto a = CreateSolverAdapter(site.context, 5);
    // Fails here already, because the drive is written out and sent while the settings are read.
    // SetOutputFiles is therefore not called.
    EXPECT_FALSE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0));
    EXPECT_FALSE(site.context.run.m_bRunning);
    EXPECT_FALSE(fs::exists(remote / "db" / "input_functions" / "car_input.if2"));
    ASSERT_EQ(site.context.report.texts().size(), 1u);
    EXPECT_NE(site.context.report.texts()[0].find((site.folder / "car_input_pc.if2").string()), std::string::npos)
        << site.context.report.texts()[0];
  }
  {
    SCOPED_TRACE("a V8 flag that cannot be fetched is no finished run");
    kvtest::Sshd sshd;
    const fs::path remote = sshd.dir / "remote car";
    fs::create_directories(remote / "db" / "mbs_db_ip");
    fs::create_directories(remote / "db" / "input_functions");
    SimpackSite site(8, (remote / "car.sys").string());
    site.context.profile[kRemoteClientConfigKey] = sshd.clientConfig.string();
    site.context.profile["SimpackRemoteSolverbatchfile"] = "";
    // The command true ends with success and writes nothing, so neither a result nor a finished
    // flag can come from the solver.
    kvtest::EditConfig(site.config, {
                                     {kCfgRemote, "Username", sshd.user},
                                     {kCfgSettings, "SolverCall", "true"}});
    fs::copy_file(site.db / "mbs_db_ip" / "Datei_Input.sys", remote / "db" / "mbs_db_ip" / "Datei_Input.sys");
    fs::copy_file(site.folder / "car.qs", remote / "car.qs");
    // Stands in for the flag of a run still under way, as the command above does not write one.
    kvtest::writeBytes(remote / "car.flag", "KOLVAR-Lab VI running");
    auto a = CreateSolverAdapter(site.context, 3);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 0));
    a->SetOutputFiles(site.config.string());
    // The run must be under way before the server is stopped; otherwise the failure checked below
    // could come from the start instead of from fetching the flag.
    ASSERT_TRUE(site.context.run.m_bRunning) << testing::PrintToString(site.context.report.texts());
    // From here on no file can be fetched. The polls have to end the run as failed, and must not
    // read a missing flag as the end of the solver's work.
    sshd.stop();
    kvtest::PollUntilEnded(*a, site.context);
    EXPECT_FALSE(site.context.run.m_bRunning);
    EXPECT_EQ(site.context.trayOk, 0);
    EXPECT_EQ(site.context.trayFailed, 1);
    EXPECT_FALSE(fs::exists(site.folder / "noise.rsp"));
  }
  {
    SCOPED_TRACE("parallel ADAMS runs have a script and a log each");
    kvtest::Sshd sshd;
    const fs::path remote = sshd.dir / "remote adams";
    auto owned = RemoteAdamsSite(sshd);
    AdamsSite& site = *owned;
    site.context.run.m_nKindOfDrive = 1;
    // Parallel runs are under way at the same time in one remote folder, so a shared script or log
    // would be overwritten by the other run.
    site.context.run.m_bParallelRuns = true;
    auto a = CreateSolverAdapter(site.context, 1);
    ASSERT_TRUE(a->ReadRunSettings(site.config.string(), "noise.wdr", 1));
    a->SetOutputFiles(site.config.string());
    kvtest::PollUntilEnded(*a, site.context);
    EXPECT_EQ(site.context.trayOk, 1) << testing::PrintToString(site.context.report.texts());
    for (int r = 1; r <= 2; ++r) {
      const std::string c = std::to_string(r);
      // Channel 1's script, for example, has to run car_xdrive_1.acf and send its output to
      // runsimulation_out_ch1.log.
      EXPECT_NE(kvtest::readBytes(remote / ("runsimulation_ch" + c + ".sh"))
                    .find("'car_xdrive_" + c + ".acf' 1>'runsimulation_out_ch" + c + ".log' exit\n"),
                std::string::npos);
      EXPECT_TRUE(fs::exists(remote / ("runsimulation_out_ch" + c + ".log")));
      site.expectResponses(site.folder / ("car_noise_ch" + c + ".req"), r);
    }
    // The common script name must not appear next to the numbered ones.
    EXPECT_FALSE(fs::exists(remote / "runsimulation.sh"));
  }
}

}  // namespace
