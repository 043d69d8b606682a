#include "core/iteration/MotionSolve.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/general/ProcessRun.h"
#include "core/iteration/Responses.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "RunFiles.h"
#include "support/TempDir.h"

using namespace kv::vi;
namespace fs = std::filesystem;

namespace {

using MsRecordingContext = runfiles::RunContext;

// A model as the solver's tools write it: comments, odd spacing and elements the adapter never
// touches, which must come back byte for byte.
std::string msModel(const std::vector<std::pair<std::string, std::string>>& splines) {
  // The transient Simulate has spaces around the equals sign and single quotes, and the static one
  // must stay untouched; both test that the edit keeps what it does not own.
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- built by hand -->\r\n<MotionSolve>\r\n"
      "  <Simulate analysis_type = 'Transient' end_time=\"1.0\"   print_interval=\"0.01\" />\r\n"
      "  <Simulate analysis_type=\"Static\" end_time=\"9\"/>\r\n";
  for (const auto& [id, label] : splines)
    s += "  <Reference_Spline id=\"" + id + "\" label=\"" + label + "\" num_x=\"2\">\n 0 0\n 1 0\n</Reference_Spline>\r\n";
  // Two requests give twelve candidates of six components each. The escaped characters would
  // change if the model were parsed and written out anew.
  s += "  <Post_Request id=\"21\" comment=\"wheel_fz\"/>\r\n  <Post_Request id=\"22\" comment=\"body\" />\r\n"
       "  <Other a=\"&amp;&lt;\">text &gt; kept</Other>\r\n</MotionSolve>\r\n";
  return s;
}

// Repeatable pseudo-random samples in the range from -3 up to, but not including, 3. The generator
// runs on from channel to channel, so the columns differ, and its unsigned arithmetic wraps around
// by definition.
std::vector<std::vector<double>> noise(int channels, int samples) {
  std::vector<std::vector<double>> v(static_cast<std::size_t>(channels), std::vector<double>(static_cast<std::size_t>(samples)));
  unsigned x = 12345;
  for (auto& col : v)
    for (double& d : col) {
      x = x * 1103515245u + 12345u;
      // Sixteen bits, 0 to 65535, are mapped to -1 up to just below 1 and then scaled: 0 gives -3,
      // 32768 gives 0.
      d = (static_cast<double>((x >> 8) & 0xffff) / 32768.0 - 1.0) * 3.0;
    }
  return v;
}

// Finds the first name="..." at or after the given position and returns the text between the
// quotes. The search is not confined to one tag, so the caller passes the start of the right
// element; single quotes or spaces around the equals sign are not matched.
std::string attribute(const std::string& doc, std::size_t from, const std::string& name) {
  const std::size_t at = doc.find(name + "=\"", from);
  if (at == std::string::npos) return "<none>";
  const std::size_t start = at + name.size() + 2;
  return doc.substr(start, doc.find('"', start) - start);
}

// Everything one MotionSolve run needs in a folder: model, configuration, response layout,
// drive.
struct MsRun {
  // The folder comes first and is therefore destroyed last, after the adapter that works in it.
  // The clock precedes the poll and the context precedes the adapter, as each is handed to the
  // later one.
  kvtest::TempDir dir;
  MsRecordingContext context;
  kv::ManualClock clock{0, 0};
  SolverPoll poll{clock};
  std::unique_ptr<CMotionSolve> adapter;
  std::vector<std::vector<double>> drive;

  MsRun(int channels, int samples, double rate, int frame, const std::string& call,
        int kind = 0) {
    // Spline ids count up from 11, so channel 1 drives spline 11 and channel 3 spline 13. The same
    // number goes into the model, the drive headers and the drive file, which is how a channel
    // finds its spline.
    std::vector<std::pair<std::string, std::string>> splines;
    std::vector<ViChannel> drives;
    std::vector<std::string> ids;
    for (int c = 0; c < channels; ++c) {
      splines.push_back({std::to_string(11 + c), "spline" + std::to_string(c + 1)});
      drives.push_back({"d" + std::to_string(c + 1), "N", 10, 1, 0, std::to_string(11 + c), 11 + c});
      ids.push_back(std::to_string(11 + c));
    }
    kvtest::writeBytes(dir / "model.xml", msModel(splines));
    // The two responses name request and component: "21/1" is component 1 of request 21 and "22/2"
    // component 2 of request 22, both present in the model.
    runfiles::SaveRunConfig(dir.path(), "cfg.xml", drives,
                            {{"fz", "N", 10, 1, 0, "21/1", 21}, {"acc", "m/s2", 10, 1, 0, "22/2", 22}},
                            kv::format("%g", rate), std::to_string(frame), "model.xml", call,
                            context.report);
    drive = noise(channels, samples);
    runfiles::WriteDrive(dir / "cfg.wdr", ids, drive, rate, frame);
    context.run.m_ConfigFile = (dir / "cfg.xml").string();
    context.run.m_nKindOfDrive = kind;
    // Messages from setting up the files are dropped, so a test that counts messages sees those of
    // the run alone.
    context.report.clear();
    adapter = std::make_unique<CMotionSolve>(context);
  }
  // Reads the settings and writes the drive into the model copies; no solver is started yet, so a
  // test can look at the copies first.
  bool prepare() { return adapter->ReadRunSettings((dir / "cfg.xml").string(), "cfg.wdr", context.run.m_nKindOfDrive); }
  void start() {
    adapter->SetOutputFiles((dir / "cfg.xml").string());
    // 6 is MotionSolve's solver index, for which the first poll comes after 20 s instead of 30.
    poll.Start(6);
  }
  // One second of the manual clock per round; the solver runs in real time beside it.
  int runUntilEnded(int maxRounds = 2000) {
    // Counts seconds of the manual clock, not real ones. A run that is not running on entry gives
    // 0, and a return of maxRounds means that it was given up.
    int seconds = 0;
    for (; seconds < maxRounds && context.run.m_bRunning; ++seconds) {
      clock.advance(1);
      PollRun(poll, adapter.get(), context);
      if (context.run.m_bRunning) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seconds;
  }
};

// The script path is quoted so that a folder with spaces stays one argument. The model's file name
// is appended to this command when the run is started.
std::string callOf(const std::string& mode) {
  return std::string("/usr/bin/python3 \"") + KOLVAR_FAKE_MOTIONSOLVE + "\" --mode " + mode;
}

}  // namespace

// The list does not follow the document: request 3 stands between two splines but comes after all
// of them.
TEST(MotionSolveModel, CandidatesListSplinesThenSixComponentsPerRequest) {
  const std::string doc =
      "<M><Reference_Spline id=\"12\" label=\"front\"/><Post_Request id=\"3\" comment=\"hub\"/>"
      "<Reference_Spline id=\"7\" label=\"rear left\"/><Reference_Spline label=\"noid\"/>"
      "<Reference_Spline id=\"-1\"/></M>";
  std::vector<std::string> list;
  ASSERT_TRUE(MsModelCandidates(doc, list));
  // A missing id reads as 0 and -1 wraps to 4294967295, the largest 32-bit unsigned number. A
  // missing label leaves an empty name, hence the two spaces before UNIT.
  const std::vector<std::string> want = {
      "Reference_Spline/12 front UNIT", "Reference_Spline/7 rear left UNIT",
      "Reference_Spline/0 noid UNIT",   "Reference_Spline/4294967295  UNIT",
      "Post_Request/3/1 hub UNIT",      "Post_Request/3/2 hub UNIT",
      "Post_Request/3/3 hub UNIT",      "Post_Request/3/4 hub UNIT",
      "Post_Request/3/5 hub UNIT",      "Post_Request/3/6 hub UNIT"};
  EXPECT_EQ(list, want);
  std::vector<std::string> none;
  // Text that is not well-formed XML is refused as a whole, even though no spline or request is
  // involved.
  EXPECT_FALSE(MsModelCandidates("<M><unclosed></M>", none));
}

// Both files hold the same model, so the different outcome comes from the file name's ending
// alone.
TEST(MotionSolveModel, ReadModelChannelsTakesXmlNamesInAnyCaseOnly) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "car.XML", msModel({{"11", "a"}}));
  kvtest::writeBytes(dir / "car.adm", msModel({{"11", "a"}}));
  MsRecordingContext context;
  CMotionSolve ms(context);
  std::vector<std::string> list = {"kept"};
  EXPECT_FALSE(ms.ReadModelChannels((dir / "car.adm").string(), &list));
  // A refused file must leave the caller's list as it was, so a failed read does not empty it.
  EXPECT_EQ(list, std::vector<std::string>{"kept"});
  ASSERT_TRUE(ms.ReadModelChannels((dir / "car.XML").string(), &list));
  // One spline plus two requests with six components each. The old entry "kept" is gone: a
  // successful read replaces the list instead of adding to it.
  EXPECT_EQ(list.size(), 1u + 12u);

  std::vector<std::string> driveIds, responseIds;
  std::vector<ViChannel> driveHeaders, responseHeaders;
  // The name ends at the first space, so a label of two words is split: "two" becomes the name and
  // "words UNIT" the unit. The line after it fits neither pattern and must add nothing.
  list.push_back("Reference_Spline/5 two words UNIT");
  list.push_back("something else");
  ASSERT_TRUE(ms.UpdateChannelLists(&driveIds, &responseIds, &driveHeaders, &responseHeaders, &list));
  EXPECT_EQ(driveIds, (std::vector<std::string>{"Reference_Spline/11", "Reference_Spline/5"}));
  // Each request appears once in the ids although six of its components are listed; the headers
  // keep all twelve.
  EXPECT_EQ(responseIds, (std::vector<std::string>{"Post_Request/21", "Post_Request/22"}));
  ASSERT_EQ(responseHeaders.size(), 12u);
  // Headers 0 to 5 belong to request 21 and 6 to 11 to request 22, so index 7 is component 2 of
  // request 22.
  EXPECT_EQ(responseHeaders[7].id, "22/2");
  EXPECT_EQ(responseHeaders[7].name, "body");
  EXPECT_EQ(driveHeaders[1].name, "two");
  EXPECT_EQ(driveHeaders[1].unit, "words UNIT");
  EXPECT_EQ(driveHeaders[1].id, "5");
}

// A spline line is the solver's "%17.7E %16.7E" with three-digit exponents whose leading zero
// is dropped: two-digit exponents stand in 16 and 15 columns, three-digit ones a column wider.
TEST(MotionSolveModel, SplineLinesKeepTheColumnsOfThreeDigitExponents) {
  // A worked case: 1.5 is first 1.5000000E+000, 14 characters padded to 16, and loses a zero to
  // fill 15. 1.5e-120 has no leading zero to lose and keeps all 16, which makes the line one
  // character longer.
  const struct {
    double time, value;
    const char* line;
  } cases[] = {
      {0.0, 1.5, "   0.0000000E+00   1.5000000E+00\n"},
      {0.0, -1.5, "   0.0000000E+00  -1.5000000E+00\n"},
      {3.998046875, 1e-5, "   3.9980469E+00   1.0000000E-05\n"},
      {12345.678, 0.1, "   1.2345678E+04   1.0000000E-01\n"},
      {0.0, 1.5e-120, "   0.0000000E+00   1.5000000E-120\n"},
      {0.0, -1.5e-120, "   0.0000000E+00  -1.5000000E-120\n"},
      {0.0, 2.5e100, "   0.0000000E+00   2.5000000E+100\n"},
      {0.0, -9.99999999e99, "   0.0000000E+00  -1.0000000E+100\n"},  // rounds up into three digits
      {0.0, 9.9e99, "   0.0000000E+00   9.9000000E+99\n"},
      {1e-120, 0.0, "   1.0000000E-120   0.0000000E+00\n"},
      {-1e100, -1e-300, "  -1.0000000E+100  -1.0000000E-300\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(MsSplineLine(c.time, c.value), c.line) << c.time << " " << c.value;
}

// The same against the rule as written, done by Python: three-digit exponents first, the
// leading zero dropped after, over values across the whole range.
TEST(MotionSolveModel, SplineLinesMatchTheThreeDigitFormatDoneByPython) {
  if (!std::ifstream("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  std::vector<std::pair<double, double>> points;
  // Exponents run from -310 to 306 in steps of 7, from subnormal values to just below the largest
  // double, with the sign changing from point to point. The times grow more slowly because e / 4
  // is a power of two.
  for (int e = -310; e <= 308; e += 7)
    points.push_back({std::ldexp(1.0, e / 4) * 0.37, (e % 2 ? -1.0 : 1.0) * 7.3 * std::pow(10.0, e)});
  kvtest::TempDir dir;
  // The Python side builds the exponent with three digits, pads to the column width and removes
  // the zero last. Padding after the removal would keep the width at 17 and 16 and hide the shift
  // that is tested here.
  std::string script =
      "import sys\n"
      "def col(v, w):\n"
      "    m, e = ('%.7E' % v).split('E')\n"
      "    t = ('%sE%s%03d' % (m, e[0], abs(int(e)))).rjust(w)\n"
      "    return t.replace('E+0', 'E+').replace('E-0', 'E-')\n"
      "out = open(sys.argv[1], 'w')\n";
  std::string ours;
  for (const auto& [t, v] : points) {
    // Seventeen significant digits carry a double through text unchanged, so both sides format the
    // same number.
    script += kv::format("out.write(col(%.17g, 17) + ' ' + col(%.17g, 16) + '\\n')\n", t, v);
    ours += MsSplineLine(t, v);
  }
  kvtest::writeBytes(dir / "lines.py", script);
  const ProcessResult r = RunProgram("/usr/bin/python3", {(dir / "lines.py").string(), (dir / "lines.txt").string()}, std::chrono::minutes(2));
  ASSERT_EQ(r.exitStatus, 0);
  EXPECT_EQ(ours, kvtest::readBytes(dir / "lines.txt"));
}

// Checks the edited copy piece by piece: the text before the first Simulate, the two times, the
// static run, the spline bodies and the text after the last spline. End time is samples / rate and
// the step 1 / rate, so 2048 samples at 512 Hz give 4 and 0.001953125.
TEST(MotionSolveModel, DriveGoesIntoTheSplinesAndTheRestStaysByteForByte) {
  const struct {
    int channels, samples;
    double rate;
    int frame;
    const char* endTime;
    const char* printInterval;
  } cases[] = {
      {3, 2048, 512, 1024, "4", "0.001953125"},
      // 3.33 s: a whole-second end time (3) or a step of seven decimals (0.0033333) would end the
      // response short. The drive file keeps its time step as 3.333333E-03.
      {1, 1000, 300, 1000, "3.333333", "0.003333333"},
  };
  for (const auto& c : cases) {
    // The call "ms" is a mere placeholder here, because the test stops after prepare() and starts
    // no solver.
    MsRun fx(c.channels, c.samples, c.rate, c.frame, "ms");
    const std::string before = kvtest::readBytes(fx.dir / "model.xml");
    ASSERT_TRUE(fx.prepare()) << (fx.context.report.texts().empty() ? "" : fx.context.report.texts()[0]);
    // The drive goes into the run's copy; the user's model stays as it was.
    const std::string after = kvtest::readBytes(fx.dir / "model_drive.xml");
    EXPECT_EQ(kvtest::readBytes(fx.dir / "model.xml"), before);
    const std::size_t sim = after.find("<Simulate");
    EXPECT_EQ(after.substr(0, sim), before.substr(0, sim));
    EXPECT_EQ(attribute(after, sim, "end_time"), c.endTime);
    EXPECT_EQ(attribute(after, sim, "print_interval"), c.printInterval);
    const std::size_t statik = after.find("<Simulate analysis_type=\"Static\"");
    EXPECT_EQ(attribute(after, statik, "end_time"), "9") << "only transient runs change";
    // The last spline's end tag together with the request after it marks where the edited part
    // stops; from there on both files must agree to the end.
    const std::string tail = "</Reference_Spline>\r\n  <Post_Request";
    EXPECT_EQ(after.substr(after.rfind(tail)), before.substr(before.rfind(tail)));
    for (int ch = 0; ch < c.channels; ++ch) {
      const std::size_t at = after.find("<Reference_Spline id=\"" + std::to_string(11 + ch) + "\"");
      EXPECT_EQ(attribute(after, at, "num_x"), std::to_string(c.samples));
      const std::size_t body = after.find('>', at) + 1;
      const std::string text = after.substr(body, after.find("</", body) - body);
      // The body opens with a line break after the tag and then has one line per sample, which
      // makes samples + 1 breaks.
      ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), c.samples + 1);
      // With two-digit exponents a line has 16 + 1 + 15 characters and its line break, 33 in all;
      // position 1 skips the opening break.
      const std::string first = text.substr(1, 33);
      // This compares just the 16 columns of the time, as the rest is taken from the line itself.
      // The value is checked with a tolerance below, since it went through a file of its own.
      EXPECT_EQ(first, MsSplineLine(0.0, static_cast<float>(fx.drive[ch][0])).substr(0, 16) +
                           first.substr(16));
      EXPECT_NEAR(kv::parseDouble(first.substr(17)), fx.drive[ch][0], 1e-6);
      // The last 33 characters are the last line, and its leading number is the time of sample N -
      // 1: 2047 / 512 = 3.998046875 in the first case.
      const std::string last = text.substr(text.size() - 33);
      EXPECT_NEAR(kv::parseDouble(last), (c.samples - 1) / c.rate, 1e-6);
    }
    EXPECT_TRUE(fx.context.report.texts().empty());
  }
}

TEST(MotionSolveModel, ASequentialDriveWritesOneModelCopyPerChannel) {
  // Kind 1 is the sequential drive: the channels are excited one after the other, each in a model
  // copy of its own.
  MsRun fx(3, 64, 100, 64, "ms", 1);
  ASSERT_TRUE(fx.prepare());
  std::string xml = kvtest::readBytes(fx.dir / "cfg.xml");
  EXPECT_NE(xml.find("<SolverInModelFiles>model_noise_ch1.xml * model_noise_ch2.xml * "
                     "model_noise_ch3.xml</SolverInModelFiles>"),
            std::string::npos);
  const std::string copy = kvtest::readBytes(fx.dir / "model_noise_ch2.xml");
  for (int ch = 0; ch < 3; ++ch) {
    const std::size_t at = copy.find("<Reference_Spline id=\"" + std::to_string(11 + ch) + "\"");
    const std::size_t body = copy.find('>', at) + 1;
    // Skips the opening line break and the 33 characters of the first sample. In the copy for
    // channel 2 the second sample must be non-zero in spline 12 and zero in splines 11 and 13.
    const std::string second = copy.substr(body + 1 + 33, 33);
    EXPECT_EQ(kv::parseDouble(second.substr(17)) != 0.0, ch == 1) << "channel " << ch + 1;
  }
  fx.start();
  // One call per copy in channel order, with CRLF line ends.
  EXPECT_EQ(kvtest::readBytes(fx.dir / "extern.bat"),
            "call ms model_noise_ch1.xml\r\ncall ms model_noise_ch2.xml\r\ncall ms model_noise_ch3.xml\r\n");
  // The run is not polled to its end here, so whatever was started is stopped before the folder is
  // removed.
  fx.adapter->StopSolver();
}

TEST(MotionSolveModel, ASplineTheModelLacksStopsTheRun) {
  MsRun fx(2, 64, 100, 64, "ms");
  // Overwrites the fixture's model after the configuration and drive were made: the drive still
  // has a channel for spline 12, which the model no longer offers.
  kvtest::writeBytes(fx.dir / "model.xml", msModel({{"11", "a"}}));
  EXPECT_FALSE(fx.prepare());
  ASSERT_FALSE(fx.context.report.texts().empty());
  // rfind with position 0 matches at the very start or not at all, so the last message has to
  // begin with this text.
  EXPECT_EQ(fx.context.report.texts().back().rfind("Fehler beim Lesen/Schreiben der Model-Datei", 0), 0u);
}

// A spline's values end at its own end tag, not at the same bytes inside a CDATA section,
// comment or processing instruction of its content: the whole content is replaced and the model
// keeps its other elements.
namespace {

// The two values 0 and 1 written into spline 5.
const double kTwoValues[] = {0.0, 1.0};
// Spline 5 gets two points, at 0 and 0.01 s. Both tests below share this edit, one where it must
// succeed and one where it must be refused.
MsModelEdit twoValuesIntoSpline5() {
  MsModelEdit edit;
  edit.points = 2;
  edit.endTime = 0.01;
  edit.printInterval = 0.01;
  edit.splines.push_back({5, MsSplineText(kTwoValues, 2, 0.01)});
  return edit;
}

}  // namespace

TEST(MotionSolveModel, ASplineEndsAtItsOwnEndTag) {
  const MsModelEdit edit = twoValuesIntoSpline5();
  const double* values = kTwoValues;
  const std::string after = "<Post_Request id=\"9\" comment=\"f\"/></M>";
  // The start tag in the model has no num_x, so the edit must add it as well as replace the
  // content. The request after the spline has to survive.
  const std::string expected = "<M><Reference_Spline id=\"5\" num_x=\"2\">" + MsSplineText(values, 2, 0.01) +
                               "</Reference_Spline>" + after;
  // Each content hides an end tag where XML does not count it as one. A plain text search would
  // stop there and leave the remainder of the old content behind in the model.
  for (const char* content : {"<![CDATA[</Reference_Spline><Reference_Spline id=\"5\">]]>",
                              "1 2<!-- </Reference_Spline> --> 3", "<?pi </Reference_Spline>?>4"}) {
    std::string model = std::string("<M><Reference_Spline id=\"5\">") + content + "</Reference_Spline>" + after;
    std::vector<std::string> before;
    ASSERT_TRUE(MsModelCandidates(model, before)) << content;
    ASSERT_TRUE(MsApplyModelEdit(model, edit)) << content;
    EXPECT_EQ(model, expected) << content;
    std::vector<std::string> again;
    ASSERT_TRUE(MsModelCandidates(model, again));
    // The same candidates before and after show that no element was lost or gained through the
    // edit.
    EXPECT_EQ(again, before) << content;
  }
}

// A spline whose content holds elements (here a request) is not written: its values would
// replace them and the model would lose them.
TEST(MotionSolveModel, ASplineHoldingElementsLeavesTheModelAlone) {
  std::string model =
      "<M><Reference_Spline id=\"5\" label=\"x\">1 2<Post_Request id=\"9\" comment=\"f\"/></Reference_Spline>"
      "<Simulate analysis_type=\"Transient\" end_time=\"1\" print_interval=\"0.1\"/></M>";
  // The edit works in place, so a copy is needed to show that a refusal changes nothing, not even
  // the Simulate times that could have been written.
  const std::string before = model;
  EXPECT_FALSE(MsApplyModelEdit(model, twoValuesIntoSpline5()));
  EXPECT_EQ(model, before);
}

TEST(MotionSolveRun, ResponsesFollowTheFakesLinearSystem) {
  if (!std::ifstream("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  // A simultaneous run gives as many rows as the drive has samples. A sequential one puts the
  // responses of both channels one after the other, 2 * 64 = 128 rows.
  const struct {
    int kind;
    const char* response;  // the file the FRF page receives
    int rows;
  } cases[] = {{0, "cfg.rsp", 64}, {1, "cfg.rsp", 2 * 64}};
  for (const auto& c : cases) {
    MsRun fx(2, 64, 100, 64, callOf("finish"), c.kind);
    ASSERT_TRUE(fx.prepare());
    fx.start();
    ASSERT_TRUE(fx.context.run.m_bRunning);
    fx.runUntilEnded();
    ASSERT_FALSE(fx.context.run.m_bRunning);
    ASSERT_TRUE(fx.context.report.texts().empty()) << fx.context.report.texts()[0];
    EXPECT_EQ(fx.context.trayOk, 1);
    EXPECT_EQ(fx.context.saves, 1);
    // On success the context receives the full path of the response file, which the next page
    // works from.
    EXPECT_EQ(fx.context.noiseResponse, (fx.dir / c.response).string());
    const runfiles::ReadBack out = runfiles::ReadTimeHistory(fx.dir / c.response);
    ASSERT_TRUE(out.file) << c.kind;
    ASSERT_EQ(out.file->GetChannelCount(), 2);
    ASSERT_EQ(out.file->GetSampleCount(-1), static_cast<std::uint64_t>(c.rows));
    std::string driveText, responseText;
    // Drive and response are passed as text with 17 digits, so the comparison sees the same
    // doubles as this test.
    for (int k = 0; k < 64; ++k) driveText += kv::format("%.17g %.17g\n", fx.drive[0][k], fx.drive[1][k]);
    for (int k = 0; k < c.rows; ++k)
      responseText += kv::format("%.17g %.17g\n", out.samples[0][k], out.samples[1][k]);
    kvtest::writeBytes(fx.dir / "drive.txt", driveText);
    kvtest::writeBytes(fx.dir / "response.txt", responseText);
    const fs::path reference = fs::path(KOLVAR_FAKE_MOTIONSOLVE).parent_path() / "motionsolve_reference.py";
    std::vector<std::string> args = {reference.string(), KOLVAR_FAKE_MOTIONSOLVE, (fx.dir / "drive.txt").string(),
                                     (fx.dir / "response.txt").string(), std::to_string(c.kind)};
    const fs::path result = fx.dir / "reference.out";
    // The wrapper writes the reference's standard output to a file that can be read back here. The
    // exit status checked below is the wrapper's own, so a failing reference shows up in its
    // missing output instead.
    std::string script = "import subprocess, sys\nopen(sys.argv[1], 'w').write(subprocess.run([sys.executable] + sys.argv[2:], capture_output=True, text=True).stdout)\n";
    kvtest::writeBytes(fx.dir / "wrap.py", script);
    // The two inserts at the front end up in reverse: wrap.py, then the result file, then the
    // reference script with its arguments.
    args.insert(args.begin(), result.string());
    args.insert(args.begin(), (fx.dir / "wrap.py").string());
    ASSERT_EQ(RunProgram("/usr/bin/python3", args, std::chrono::minutes(2)).exitStatus, 0);
    std::istringstream in(kvtest::readBytes(result));
    // Starts at 1 so that an empty result file, which leaves the variable unchanged, fails the
    // 1e-4 limit below.
    double error = 1;
    int got = 0, want = 0;
    in >> error >> got >> want;
    EXPECT_EQ(got, want) << c.kind;
    EXPECT_LT(error, 1e-4) << "kind " << c.kind << ": the response differs from the system";
  }
}

TEST(MotionSolveRun, FailedStartsAndDeadSolversEndTheRunWithAMessage) {
  const struct {
    const char* what;
    std::string call;
    const char* text;
  } cases[] = {
      {"no such program", "/nonexistent/motionsolve", "Der Solver konnte nicht gestartet werden"},
      {"no program at all", "", "Der Solver konnte nicht gestartet werden"},
      {"dies without its end text", callOf("die"), "Exit-Status 3"},
      {"no result file", callOf("noplt"), "Fehler beim Lesen der Messagedatei"},
  };
  for (const auto& c : cases) {
    MsRun fx(1, 64, 100, 64, c.call);
    // The settings are accepted even with an empty solver call; the failure has to come from the
    // start, not from here.
    ASSERT_TRUE(fx.prepare()) << c.what;
    fx.start();
    const int seconds = fx.runUntilEnded();
    EXPECT_FALSE(fx.context.run.m_bRunning) << c.what << ": the run would poll for ever";
    // Reaching 2000 would mean that the loop gave up, not that the run ended by itself.
    EXPECT_LT(seconds, 2000) << c.what;
    EXPECT_EQ(fx.context.trayOk, 0) << c.what;
    EXPECT_EQ(fx.context.trayFailed, 1) << c.what;
    EXPECT_TRUE(fx.context.noiseResponse.empty()) << c.what;
    // Exactly one message: the cause must not be followed by a second one from the end of the run.
    ASSERT_EQ(fx.context.report.texts().size(), 1u) << c.what;
    EXPECT_NE(fx.context.report.texts()[0].find(c.text), std::string::npos) << fx.context.report.texts()[0];
    if (std::string(c.what) == "no result file") {
      // The ended solver is polled at once, then a try every second up to the last retry.
      EXPECT_GE(seconds, CMotionSolve::kResultRetries) << "the waits were cut short";
      // The test's clock runs on while the stand-in's interpreter starts, which takes longer on a
      // loaded machine: the rounds such a start takes (at 5 ms or more a round) are allowed on top.
      const auto t0 = std::chrono::steady_clock::now();
      ASSERT_EQ(std::system("/usr/bin/python3 -c pass"), 0);
      const auto startMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - t0).count();
      // Three interpreter starts' worth of rounds: a start of 100 ms allows 3 * 100 / 5 = 60 more.
      const int startRounds = static_cast<int>(3 * startMs / 5);
      // The 20 is the wait before MotionSolve's first poll, to which the retries at one per second
      // are added.
      EXPECT_LT(seconds, 20 + CMotionSolve::kResultRetries + startRounds)
          << "the wait did not follow the solver's end";
    }
  }
}

// The run is over when the solver is: a log the last run left (with its end text) is not taken
// for the new run's before the new solver has written its own, and a solver that stays a while
// after its end text has ended when the run does, so that the iteration's next run can start.
TEST(MotionSolveRun, TheRunEndsWithItsOwnSolver) {
  if (!std::ifstream("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  for (const char* mode : {"slowstart", "linger"}) {
    MsRun fx(1, 64, 100, 64, callOf(mode));
    // The leftover log already holds the end text, so a check that looked at the log alone would
    // end the run at the first poll.
    kvtest::writeBytes(fx.dir / "model_drive.log", " MotionSolve stand-in\r\n\r\n TRANSIENT SIMULATION COMPLETED\r\n");
    ASSERT_TRUE(fx.prepare()) << mode;
    fx.start();
    fx.runUntilEnded();
    EXPECT_FALSE(fx.context.run.m_bRunning) << mode;
    EXPECT_TRUE(fx.context.report.texts().empty()) << mode << ": " << fx.context.report.texts()[0];
    EXPECT_EQ(fx.context.trayOk, 1) << mode;
    EXPECT_FALSE(fx.adapter->SolverProcessRunning()) << mode << ": the next run would refuse to start";
    const runfiles::ReadBack out = runfiles::ReadTimeHistory(fx.dir / "cfg.rsp");
    ASSERT_TRUE(out.file) << mode;
    // The full 64 samples show that the response was read after the new solver had finished
    // writing.
    EXPECT_EQ(out.file->GetSampleCount(-1), 64u) << mode;
  }
}

TEST(MotionSolveRun, ABadResultFileIsReportedAndTheResponseStillWritten) {
  MsRun fx(1, 64, 100, 64, callOf("badplt"));
  ASSERT_TRUE(fx.prepare());
  fx.start();
  fx.runUntilEnded();
  EXPECT_FALSE(fx.context.run.m_bRunning);
  // The faulty result gives a message with the caption for solver errors, yet the run goes through
  // to the response file.
  ASSERT_EQ(fx.context.report.requests().size(), 1u);
  EXPECT_EQ(fx.context.report.requests()[0].caption, "Solver-Fehler");
  EXPECT_TRUE(fs::exists(fx.dir / "cfg.rsp"));
}

TEST(MotionSolveRun, StopSolverEndsTheRunningSolverBeforeTheNextStart) {
  MsRun fx(1, 64, 100, 64, callOf("hang"));
  ASSERT_TRUE(fx.prepare());
  fx.start();
  ASSERT_TRUE(fx.context.run.m_bRunning);
  const int pid = runfiles::SolverPidFromLog(fx.dir / "model_drive.log");
  // Asserted before kill(), because 0 or a negative number would address a whole process group
  // instead of the solver.
  ASSERT_GT(pid, 0);
  // Signal 0 delivers nothing and merely tests whether the process exists, which proves that the
  // solver ran before the stop.
  ASSERT_EQ(::kill(pid, 0), 0);
  fx.adapter->StopSolver();  // "Abbrechen"
  // A process that has ended but has not been waited for still answers signal 0, so StopSolver
  // must have collected it before returning.
  EXPECT_EQ(::kill(pid, 0), -1) << "the aborted solver still runs and would write into the next run";
  // ESRCH means no such process; a refusal for lack of rights would also give -1, but with another
  // code.
  EXPECT_EQ(errno, ESRCH);
}
