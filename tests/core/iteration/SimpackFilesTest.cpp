/*
 * Compares the text made for SIMPACK runs with literal expectations: input function files,
 * substitution lines, post script lines, remote scripts, run lists and the check for a finished
 * log. The tests hand over plain values and touch no disk or solver. The editing functions change
 * the given lines in place, so their tests look at the vector after the call. Blanks and line ends
 * count, CR LF in input function files and LF in remote scripts.
 */
#include "core/iteration/SimpackFiles.h"

#include <gtest/gtest.h>

using namespace kv::vi;

namespace {

const char* const kHeader =
    "$SIMPACK_Input_Function_Set$ \r\n"
    "  1.1                                ! Release \r\n"
    "  0                                  ! 0=ascii \r\n"
    "\r\n";

std::string block(int c, const std::string& name, const std::vector<std::string>& samples) {
  std::string b = "$I_K" + std::to_string(c) + "\r\n 1 \r\n 1  0.0000000000000000E+00 \r\n" +
                  "   1.00000000000000E+00  1.00000000000000E+00 \r\n  Time                    " +
                  name + "\r\n";
  const char* times[] = {"0.0000000000E+000", "1.0000000000E-002", "2.0000000000E-002"};
  for (std::size_t k = 0; k < samples.size(); ++k)
    b += std::string("  ") + times[k] + "  " + samples[k] + "\r\n";
  return b;
}

TEST(SimpackFilesTest, InputFunctionFileToTheByte) {
  DriveSignal d;
  d.rate = 100.0;
  // Trailing blanks of a name are dropped, and an empty name becomes "Kanal" with the channel's
  // number.
  d.names = {"Force_FL  ", ""};
  d.values = {{1.5, -2.25e-7, 1234.5}, {0.0, 1e100, -0.125}};
  const std::vector<std::string> ch1 = {"1.5000000000E+000", "-2.2500000000E-007",
                                        "1.2345000000E+003"};
  const std::vector<std::string> ch2 = {"0.0000000000E+000", "1.0000000000E+100",
                                        "-1.2500000000E-001"};
  // A channel left out by `only` keeps its section and times but carries zeros, in a shorter form
  // than a true zero sample such as the first of ch2.
  const std::vector<std::string> zeros(3, "0.00000E+000");
  struct Case {
    int only;
    std::string expected;
  };
  for (const Case& c : {Case{0, kHeader + block(1, "Force_FL", ch1) + block(2, "Kanal 2", ch2)},
                        Case{2, kHeader + block(1, "Force_FL", zeros) + block(2, "Kanal 2", ch2)},
                        Case{1, kHeader + block(1, "Force_FL", ch1) + block(2, "Kanal 2", zeros)}})
    EXPECT_EQ(If2Text(d, c.only), c.expected) << "only channel " << c.only;
}

TEST(SimpackFilesTest, TimeIsSummedNotMultiplied) {
  // 1/3 summed 3000 times drifts from 3000/3 in the last digits; the files carry the sum.
  DriveSignal d;
  d.rate = 3.0;
  d.values = {std::vector<double>(3001, 0.0)};
  double t = 0.0;
  // 3001 samples span 3000 steps, so t is the time of the last sample, near 1000 s.
  for (int k = 0; k < 3000; ++k) t += 1.0 / 3.0;
  const std::string text = If2Text(d, 0);
  EXPECT_NE(text.find("  " + SimpackNumber(t) + "  0.0000000000E+000\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(SimpackFilesTest, SubstitutionVariables) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"subvar.str ( $_t_end ) = '1.0' ! simulation end",
       "subvar.str ( $_t_end ) =  '8.0000000000E+000'  ! simulation end"},
      {"   subvar.str ( $_NoP ) = '12' ! samples", "   subvar.str ( $_NoP ) =  '2048'  ! samples"},
      {"subvar.str ( $_Input_Function ) = 'old.if2' ! drive",
       "subvar.str ( $_Input_Function ) =  '\"car_input.if2\"'   ! drive"},
      // No "=" after the name: value and comment alone.
      {"subvar.str ( $_NoP ) '1' !c", "  '2048'  !c"},
      // A "!" inside the old value starts the comment there.
      {"subvar.str ( $_NoP ) = 'a!b' ! x", "subvar.str ( $_NoP ) =  '2048'  !b' ! x"},
      // Without "subvar.str" the line is kept.
      {"$_NoP = 3", "$_NoP = 3"},
      {"! subvar.str nothing", "! subvar.str nothing"},
  };
  const SubstitutionValues v{2048, 8.0, "car_input.if2"};
  for (const Case& c : cases) {
    std::vector<std::string> lines = {c.line};
    // The result is not looked at, since one line cannot set all three variables; the line is
    // edited even so.
    EditSubstitutionLines(lines, v);
    EXPECT_EQ(lines[0], c.expected) << c.line;
  }
  std::vector<std::string> file = {"x", "subvar.str ( $_NoP ) = '1'",
                                   "subvar.str ( $_t_end ) = '1'"};
  EXPECT_FALSE(EditSubstitutionLines(file, v));  // $_Input_Function missing
  file.push_back("subvar.str ( $_Input_Function ) = ''");
  // Lines that were edited before can be edited again: $_t_end now takes 0.5 s and, having no
  // comment, ends in two blanks.
  EXPECT_TRUE(EditSubstitutionLines(file, {1, 0.5, "a.if2"}));
  EXPECT_EQ(file[2], "subvar.str ( $_t_end ) =  '5.0000000000E-001'  ");
}

TEST(SimpackFilesTest, PostScriptExportTarget) {
  std::vector<std::string> lines = {
      "var a = 1;",
      "asciiexporter.exportToFile(\"C:/old/out.csv\", res);",
      "AsciiExporter.exportToFile(",
      "   \"D:/x.csv\",",
      "   res);",
      "AsciiExporter.exportToFile(\"a.csv\", \"b\");",
  };
  // The call is found in either case, and if its own line holds no quoted name, the name on the
  // next line is replaced.
  EditPostScriptLines(lines, "car_output_linux.csv");
  EXPECT_EQ(lines[0], "var a = 1;");
  EXPECT_EQ(lines[1], "asciiexporter.exportToFile(\"./car_output_linux.csv\", res);");
  EXPECT_EQ(lines[2], "AsciiExporter.exportToFile(");
  EXPECT_EQ(lines[3], "   \"./car_output_linux.csv\",");
  EXPECT_EQ(lines[4], "   res);");
  // From the first quote to the last of the line.
  EXPECT_EQ(lines[5], "AsciiExporter.exportToFile(\"./car_output_linux.csv\");");
}

TEST(SimpackFilesTest, RemoteScriptsQuotePaths) {
  SimpackScript s;
  s.shell = "tcsh";
  s.init = "source $HOME/SIMPACK.8716/simpack_setup";
  // The blank in this folder needs the single quotes in the script, while the init line stays
  // unquoted so that the shell expands its $HOME.
  s.remoteFolder = "/data/my car/";
  s.simpackFolder = "/opt/simpack/8900";
  s.solverCall = "spckgui -s";
  s.scriptName = "car.qs";
  EXPECT_EQ(SimpackRemoteScriptText(s),
            "#!/bin/tcsh\n# KOLVAR-Lab remote script-file for simulating\n"
            "source $HOME/SIMPACK.8716/simpack_setup\ncd '/data/my car/'\n"
            "setenv SIMPPATH '/opt/simpack/8900'\necho Simulate...\n"
            "spckgui -s 'car.qs' 1>'runsimulation_out.log'\n");
  // The v9 call joins solverCall, here a folder with its final slash, and batchText. No SIMPPATH
  // line is expected, although simpackFolder is still set.
  s.v9 = true;
  s.shell = "sh";
  s.solverCall = "/opt/solver/";
  s.batchText = "run -s";
  EXPECT_EQ(SimpackRemoteScriptText(s),
            "#!/bin/sh\n# KOLVAR-Lab remote script-file for Simpack\n"
            "source $HOME/SIMPACK.8716/simpack_setup\ncd '/data/my car/'\necho Simulate...\n"
            "/opt/solver/run -s 'car.qs' 1>'runsimulation_out.log'\n");
}

TEST(SimpackFilesTest, RunListsAndEndText) {
  const SimpackRuns r =
      SimpackRunLists("car_INPUT.if2 * car_input_ch2.if2 * c", "/m/x_input/");
  EXPECT_EQ(r.inputs, (std::vector<std::string>{"/m/x_input/car_INPUT.if2",
                                                "/m/x_input/car_input_ch2.if2", "/m/x_input/c"}));
  // Case matters for the result paths: car_input_ch2 becomes car_output_ch2, but car_INPUT keeps
  // its name. SimpackResultNames below turns car_INPUT into car_output too.
  EXPECT_EQ(r.results, (std::vector<std::string>{"/m/x_output/car_INPUT.csv",
                                                 "/m/x_output/car_output_ch2.csv",
                                                 "/m/x_output/c.csv"}));
  EXPECT_EQ(SimpackResultNames("car_INPUT.if2 * car_input_ch2.if2"),
            "car_output.csv * car_output_ch2.csv");
  EXPECT_TRUE(SimpackV9LogFinished("a\r\nxx Compressing SBR ... successfully finished yy\r\n"));
  // The end text must stand unbroken in one line.
  EXPECT_FALSE(SimpackV9LogFinished("Compressing SBR ... successfully\nfinished\n"));
  EXPECT_FALSE(SimpackV9LogFinished(""));
}

}  // namespace
