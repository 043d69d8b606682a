/*
 * Checks the text side of working with ADAMS: reading channels out of a model, writing new spline
 * data into it, redirecting file references, and building the command files, batch lines and
 * scripts that start the solver. Models are handled as lists of lines, without file access. The
 * entries from ReadAdamsModelEntries are the input of AdamsChannelLists, which sorts them into
 * drives (splines) and responses (requests).
 */
#include "core/iteration/AdamsFiles.h"

#include <gtest/gtest.h>

using namespace kv::vi;

namespace {

using Lines = std::vector<std::string>;

// A view name in a comment belongs to the statement that follows it. The request lists eight names
// and units, of which the first and fifth are left out: 'fx', 'fz', 'fy', 'mx', 'my', 'mz' remain,
// with four times 'force', then 'length' and 'time'. The UNITS statement turns these kinds into N,
// mm and sec.
const Lines kModel = {
    "ADAMS/View model name: model_1",
    "!",
    "UNITS/",
    ", FORCE = NEWTON, MASS = KILOGRAM",
    ", LENGTH = MILLIMETER, TIME = SECOND",
    "!",
    "!                      adams_view_name='.model_1.Front_Left'",
    "SPLINE/3",
    ", X = 0, 1",
    ", Y = 0, 0",
    ", UNITS = 'force'",
    "!",
    "!                      adams_view_name='wheel_force'",
    "REQUEST/12, F2=FX(1)\\, CUNITS = 'force', 'force', 'force', 'force', 'force', 'force', "
    "'length', 'time'",
    ", CNAMES = 'a', 'fx', 'fz', 'fy', 'b', 'mx', 'my', 'mz'",
    "!",
    "PART/2, MASS = 1",
    "spline/4",
    ", X = 0",
    "!",
};

TEST(AdamsFilesTest, ModelReaderEntries) {
  // An entry is identifier, name and unit, separated by single blanks. The name is the last part
  // of the view name in lower case; for requests the component comes first, joined with "@".
  const Lines entries = ReadAdamsModelEntries(kModel);
  const Lines expected = {
      "SPLINE/3 front_left N",
      "REQUEST/12/1 fx@wheel_force N",
      "REQUEST/12/2 fz@wheel_force N",
      "REQUEST/12/3 fy@wheel_force N",
      "REQUEST/12/4 mx@wheel_force N",
      "REQUEST/12/5 my@wheel_force mm",
      "REQUEST/12/6 mz@wheel_force sec",
      "PART/2  ",  // the comment was taken by the request: a blank view name
      "spline/4   UNIT",
  };
  EXPECT_EQ(entries, expected);

  std::vector<std::string> driveIds, responseIds;
  std::vector<ViChannel> drives, responses;
  AdamsChannelLists(entries, driveIds, responseIds, drives, responses);
  // Identifiers are put into upper case here, "spline/4" included. PART/2 is neither spline nor
  // request and appears in no list, and the six components of a request share one identifier.
  EXPECT_EQ(driveIds, (Lines{"SPLINE/3", "SPLINE/4"}));
  EXPECT_EQ(responseIds, (Lines{"REQUEST/12"}));
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].id, "3");
  EXPECT_EQ(drives[0].name, "front_left");
  EXPECT_EQ(drives[0].unit, "N");
  EXPECT_EQ(drives[1].name, "");
  // The blank view name leaves three blanks in "spline/4   UNIT". Splitting at single blanks gives
  // an empty name, and the surplus blank stays with the unit.
  EXPECT_EQ(drives[1].unit, " UNIT");
  ASSERT_EQ(responses.size(), 6u);
  EXPECT_EQ(responses[1].id, "12/2");
  EXPECT_EQ(responses[1].name, "fz@wheel_force");
  EXPECT_EQ(responses[1].unit, "N");
}

TEST(AdamsFilesTest, ModelReaderEdgeCases) {
  struct Case {
    Lines model;
    Lines expected;
  };
  // A number of 0 or one that cannot be read gives no entry at all.
  const Case cases[] = {
      {{}, {}},
      {{"SPLINE/0", "!", "SPLINE/x", "!"}, {}},
      // No UNITS statement: the kind is the unit; two UNITS lines: the last counts.
      {{"SPLINE/5", ", UNITS = 'force'", ", UNITS = 'length'", "!"}, {"SPLINE/5   length"}},
      // A request without CUNITS: six empty components.
      {{"!  adams_view_name='r'", "REQUEST/7, F2=1", "!"},
       {"REQUEST/7/1 @r ", "REQUEST/7/2 @r ", "REQUEST/7/3 @r ", "REQUEST/7/4 @r ",
        "REQUEST/7/5 @r ", "REQUEST/7/6 @r "}},
      // A statement following a spline without a comment line belongs to the spline's scan.
      {{"SPLINE/1", ", X = 1", "SPLINE/2", "!"}, {"SPLINE/1   UNIT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAdamsModelEntries(c.model), c.expected);
}

TEST(AdamsFilesTest, SplineLinesBreakAtTheirWidths) {
  const double values[] = {12.345, -1.0, 0.0, 2.5e-7, 1e10, 3.0, 4.0};
  // Times are sample index times step, so the seven run from 0 to 0.006. Options after the first
  // comma of the head are dropped.
  const Lines lines = AdamsSplineLines("SPLINE/3, LINEAR_EXTRAPOLATE", 7, 0.001, values);
  const Lines expected = {
      "SPLINE/3",
      ", X = 0.0000000000E+000, 1.0000000000E-003, 2.0000000000E-003",
      ", 3.0000000000E-003, 4.0000000000E-003, 5.0000000000E-003, 6.0000000000E-003",
      ", Y = 1.23450E+001, -1.00000E+000, 0.00000E+000, 2.50000E-007, 1.00000E+010",
      ", 3.00000E+000, 4.00000E+000",
  };
  EXPECT_EQ(lines, expected);
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i].size(), 80u);
  // Without values the channel carries zeros.
  EXPECT_EQ(AdamsSplineLines("SPLINE/9", 1, 0.5, nullptr),
            (Lines{"SPLINE/9", ", X = 0.0000000000E+000", ", Y = 0.00000E+000"}));
}

TEST(AdamsFilesTest, SplinesWrittenIntoTheModel) {
  // The splines stand in the order 7, 5, 3, while the channels are passed as 3, 7: data is
  // assigned by number and not by position. Spline 5 has no channel and keeps its lines, the
  // option after the values of spline 3 is kept, and nothing after END is written.
  const Lines model = {"ADAMS", "!--- DATA STRUCTURES ---", "SPLINE/7, LINEAR_EXTRAPOLATE",
                       ", X = 9", ", Y = 9", "!", "SPLINE/5", ", X = 1", ", Y = 1", "!",
                       "SPLINE/3", ", X = 8", ", Y = 8", ", LINEAR_EXTRAPOLATE", "END", "tail"};
  const double a[] = {1.0, 2.0}, b[] = {3.0, 4.0};
  const auto out = WriteAdamsSplines(model, {{3, a}, {7, b}}, 2, 0.5);
  // The result is empty when the model is refused, so it must be checked before it is read.
  ASSERT_TRUE(out);
  const Lines expected = {"ADAMS",
                          "!--- DATA STRUCTURES ---",
                          "SPLINE/7",
                          ", X = 0.0000000000E+000, 5.0000000000E-001",
                          ", Y = 3.00000E+000, 4.00000E+000",
                          "!",
                          "SPLINE/5",
                          ", X = 1",
                          ", Y = 1",
                          "!",
                          "SPLINE/3",
                          ", X = 0.0000000000E+000, 5.0000000000E-001",
                          ", Y = 1.00000E+000, 2.00000E+000",
                          ", LINEAR_EXTRAPOLATE",
                          "END"};
  EXPECT_EQ(*out, expected);
  // A channel whose spline the model lacks, or an empty line before it: refused.
  EXPECT_FALSE(WriteAdamsSplines(model, {{3, a}, {4, b}}, 2, 0.5));
  EXPECT_FALSE(WriteAdamsSplines({"DATA STRUCTURES", "", "SPLINE/3", "!"}, {{3, a}}, 2, 0.5));
  EXPECT_EQ(AdamsMatrixFileName({"x", "MATRIX/1, FILE = car.mtx, NAME = K"}), "car.mtx");
  EXPECT_EQ(AdamsMatrixFileName({"x"}), "");
}

TEST(AdamsFilesTest, FileReferencesKeepTheModel) {
  Lines model = {"Spline/3", ", File = drive.rsp, Channel = 2", ", FILE = other.rsp",
                 "! comment with drive.rsp", "Request/1, FILE = DRIVE.RSP"};
  EXPECT_EQ(EditAdamsFileArgument(model, "drive.rsp", "/home/sim/run 1/DRIVE.RSP"), 2);
  // Every line in upper case; FILE values keep their case, the drive's takes the copy's path.
  Lines upper = {"SPLINE/3", ", FILE = drive.rsp, CHANNEL = 2", "comment: keep Me"};
  EXPECT_EQ(EditAdamsFileArgument(upper, "DRIVE.rsp", "/h/x/Drive.rsp"), 1);
  EXPECT_EQ(upper, (Lines{"SPLINE/3", ", FILE = /h/x/Drive.rsp, CHANNEL = 2", "COMMENT: KEEP ME"}));
  EXPECT_EQ(model[0], "SPLINE/3");
  EXPECT_EQ(model[1], ", FILE = /home/sim/run 1/DRIVE.RSP, CHANNEL = 2");
  EXPECT_EQ(model[2], ", FILE = other.rsp");
  EXPECT_EQ(model[3], "! COMMENT WITH DRIVE.RSP");
  EXPECT_EQ(model[4], "REQUEST/1, FILE = /home/sim/run 1/DRIVE.RSP");

  Lines text = {", FILE = adams_input.txt", "adams_input.txt adams_input.txt", "ADAMS_INPUT.TXT"};
  // This search does respect case, so the last line stays. The second line holds the name twice
  // and is replaced as a whole, which counts as one change.
  EXPECT_EQ(RedirectAdamsInputLines(text, "adams_input.txt", "adams_input_ch2.txt", "/m/"), 2);
  EXPECT_EQ(text, (Lines{", FILE =/m/adams_input_ch2.txt", "/m/adams_input_ch2.txt",
                         "ADAMS_INPUT.TXT"}));
}

TEST(AdamsFilesTest, CommandFilesBatchLinesAndScripts) {
  // The end time has six decimals, and a step count of 0 leaves the place after "STEPS=" blank.
  EXPECT_EQ(AdamsAcfText("car", 16.0, 4096),
            "car\n\nSIM/STA\nSIMULATE/DYN, END= 16.000000, STEPS= 4096 \nSTOP");
  EXPECT_EQ(AdamsAcfText("car.adm", 0.0, 0),
            "car.adm\n\nSIM/STA\nSIMULATE/DYN, END= 0.000000, STEPS=  \nSTOP");
  EXPECT_EQ(AdamsChannelAcfText("car", 2, 1.5, 3),
            "car_noise_ch2\n\nSIM/STA\nSIMULATE/DYN, END= 1.500000, STEPS= 3\nSTOP\n");
  // The path is quoted only when it contains a blank.
  EXPECT_EQ(AdamsBatchLine("adams05r2 ru-standard i", "/m/car_xdrive_1.acf"),
            "call adams05r2 ru-standard i /m/car_xdrive_1.acf\n");
  EXPECT_EQ(AdamsBatchLine("adams", "/my m/car.acf"), "call adams \"/my m/car.acf\"\n");
  // The last argument selects the wording per channel, numbered from 1 in the order of the jobs;
  // without it a single run is announced and no exit line follows. Paths stand in single quotes,
  // so the blank in "/data/my car" does not split them.
  EXPECT_EQ(AdamsRemoteScriptText("sh", "source x", "/data/my car", "adams -c ru-s i",
                                  {{"car_xdrive_1.acf", "runsimulation_out_ch1.log"},
                                   {"car_xdrive_2.acf", "runsimulation_out_ch2.log"}},
                                  true),
            "#!/bin/sh\n# KOLVAR-Lab remote script-file for simulating\nsource x\n"
            "cd '/data/my car'\necho Simulating Channel #1\n"
            "adams -c ru-s i 'car_xdrive_1.acf' 1>'runsimulation_out_ch1.log' exit\n"
            "echo Simulating Channel #2\n"
            "adams -c ru-s i 'car_xdrive_2.acf' 1>'runsimulation_out_ch2.log' exit\n"
            "echo Exit ADAMS.");
  EXPECT_EQ(AdamsRemoteScriptText("ksh", "", "/d", "adams", {{"car.acf", "runsimulation_out.log"}},
                                  false),
            "#!/bin/ksh\n# KOLVAR-Lab remote script-file for simulating\n\ncd '/d'\n"
            "echo Simulate...\nadams 'car.acf' 1>'runsimulation_out.log' exit\n");
  struct Case {
    const char* call;
    std::vector<std::string> argv;
  };
  // A quoted program path becomes one argument without its quotes. If the closing quote is
  // missing, the call is not split and goes through whole, quote included.
  for (const Case& c : {Case{"\"/opt/adams 2/bin/adams\" ru-s i", {"/opt/adams 2/bin/adams", "ru-s", "i", "/m/car.acf"}},
                        Case{"adams05r2 ru-standard i", {"adams05r2", "ru-standard", "i", "/m/car.acf"}},
                        Case{"adams", {"adams", "/m/car.acf"}},
                        Case{"\"adams ru", {"\"adams ru", "/m/car.acf"}}})
    EXPECT_EQ(AdamsSolverArgv(c.call, "/m/car.acf"), c.argv) << c.call;
  // Existing CR LF pairs are kept and get no second CR.
  EXPECT_EQ(ToCrLf("a\nb\r\n\n"), "a\r\nb\r\n\r\n");
}

}  // namespace
