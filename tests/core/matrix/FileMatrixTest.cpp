// The section reader and the matrix file: what the reader finds and misses, the layout the
// writer produces, numbers that keep every digit, whole-line names, sizes the file cannot hold,
// and an update in place that keeps what the table does not show.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/general/PythonCheck.h"
#include "core/matrix/FileMatrix.h"
#include "core/matrix/Matrix.h"
#include "support/TempDir.h"

namespace {

std::string put(const kvtest::TempDir& dir, const std::string& name, const std::string& text) {
  const std::filesystem::path p = dir.path() / name;
  kvtest::writeBytes(p, text);
  return p.string();
}

const char* kV12 =
    "ZDL-MFF V1.2\r\n[TRANSFORM]\r\nRows=2\r\nCols=3\r\n0.5\t1\t-0.25\r\n2\t0\t3.125\r\n"
    "[WEIGHT]\r\nRows=2\r\nCols=2\r\n1.00\t0.30\r\n0.30\t2.00\r\n[CHANNUMS]\r\nRows=2\r\nCols=1\r\n3\r\n0\r\n"
    "[CHANDESC]\r\nRows=3\r\nCols=1\r\nkN\r\nkN m\r\nN\r\n[FORCES]\r\nRows=3\r\nCols=1\r\nFx vorn\r\nMy\r\nFz\r\n"
    "[EXTRA]\r\nRows=1\r\nCols=2\r\n7\t8\r\n[END]\r\n";

}  // namespace

TEST(FileAscii, SectionsKeysAndLines) {
  kvtest::TempDir dir;
  const std::string path = put(dir, "a.ini",
                               "[A]\nRows = 12 \n Cols=3\nWord=abc\nEmpty=\n1\t2  3\n   [WEIGHT]\n"
                               "[B]\nx=1\n\n[C]\ny=2\n");
  CFileASCII f(path);
  ASSERT_EQ(f.GetError(), 0);
  int v = -7;
  EXPECT_EQ(f.ReadInt("A", "Rows", v), 0);
  EXPECT_EQ(v, 12);
  v = -7;
  EXPECT_EQ(f.ReadInt("A", "Cols", v), -1);  // a blank at the start belongs to the key
  EXPECT_EQ(f.ReadInt("A", "Word", v), 0);
  EXPECT_EQ(v, 0);
  v = -7;
  EXPECT_EQ(f.ReadInt("A", "Empty", v), -1);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(f.ReadString("A", "Word"), "abc");
  std::string line;
  EXPECT_EQ(f.FindSection("WEIGHT"), -1);  // indented header: not at the start of a line
  EXPECT_EQ(f.FindSection("B"), 0);
  EXPECT_EQ(f.ReadString("B", "x"), "1");
  EXPECT_EQ(f.FindSection("C"), -1);  // behind the empty line, which ends the file
  EXPECT_EQ(f.FirstSection(), "A");
  EXPECT_EQ(f.NextSection(), "WEIGHT");  // NextSection trims
  EXPECT_EQ(f.NextSection(), "B");
  EXPECT_EQ(f.GetError(), 0);
  EXPECT_EQ(f.NextSection(), "");
  EXPECT_EQ(f.GetError(), 1);
  f.SetPosition(0);
  for (int i = 0; i < 6; ++i) f.ReadLine(line);
  EXPECT_EQ(line, "1 2  3");  // tabs read as blanks
}

// A section is found when "[name]" begins a line (tabs read as blanks), the first such line
// winning, and nothing behind the first empty line. The same answers whatever the order of the
// searches: the first few of a file go through every header, the later ones through an index.
TEST(FileAscii, SectionsFoundTheSameInAnyOrder) {
  kvtest::TempDir dir;
  const std::string path = put(dir, "tricky.ini",
                               "[S0]\r\nv=0\r\n[DUP]\nv=first\n[DUP]\nv=second\n[A]tail\nv=prefix\n"
                               "[T\tB]\nv=tab\n[X]Y]\nv=bracket\n[X]\nv=plain\n[X]Z]\nv=z\n  [IND]\nv=ind\n"
                               "[NOCLOSE\nv=nc\n[S1]\r\nv=1\r\n\r\n[AFTER]\nv=after\n");
  const struct {
    const char* name;
    const char* value;  // nullptr: not found
  } cases[] = {
      {"S0", "0"},        {"DUP", "first"},   {"A", "prefix"},   {"T B", "tab"},
      {"T\tB", nullptr},  {"X", "bracket"},   {"X]Y", "bracket"}, {"X]Z", "z"},
      {"X]", nullptr},    {"IND", nullptr},   {"NOCLOSE", nullptr}, {"S1", "1"},
      {"AFTER", nullptr}, {"", nullptr},      {"A]tail", nullptr}, {"Atail", nullptr},
  };
  const std::size_t n = std::size(cases);
  for (const bool reversed : {false, true}) {
    CFileASCII f(path);
    ASSERT_EQ(f.GetError(), 0);
    for (std::size_t i = 0; i < n; ++i) {
      const auto& c = cases[reversed ? n - 1 - i : i];
      const std::string what = std::string("[") + c.name + (reversed ? "] reversed" : "]");
      EXPECT_EQ(f.FindSection(c.name), c.value ? 0 : -1) << what;
      EXPECT_EQ(f.ReadString(c.name, "v"), c.value ? c.value : "") << what;
    }
  }
}

TEST(FileAscii, LongLinesStayWhole) {
  kvtest::TempDir dir;
  std::string row;
  for (int i = 0; i < 400; ++i) row += (i ? "\t" : "") + std::to_string(1000 + i) + ".5";
  const std::string path = put(dir, "long.mff", "ZDL-MFF V1.2\r\n[T]\r\nRows=1\r\nCols=400\r\n" + row + "\r\n[END]\r\n");
  ASSERT_GT(row.size(), 2048u);
  const CMatrix m("T", path);
  ASSERT_EQ(m.GetError(), 0);
  for (int c = 0; c < 400; ++c) ASSERT_EQ(m.At(0, c), 1000 + c + 0.5) << c;
}

TEST(FileMatrix, SignatureAndVersions) {
  kvtest::TempDir dir;
  struct Case {
    const char* first;
    bool ok;
  } cases[] = {{"ZDL-MFF V1.2", true}, {"ZDL-MFF V1.7", true}, {"ZDL-MFF V2.0", false},
               {"ZDL-MF V1.2", false}, {"ZDL-MFFV1.0", true}, {"", false}};
  for (const Case& c : cases) {
    const std::string path = put(dir, "s.mff", std::string(c.first) + "\r\n[T]\r\nRows=1\r\nCols=1\r\n4\r\n[END]\r\n");
    CFileMatrix f(path);
    EXPECT_EQ(f.GetError() == 0, c.ok) << c.first;
    const CMatrix m("T", path);
    EXPECT_EQ(m.GetError() == 0, c.ok) << c.first;
    if (!c.ok) EXPECT_EQ(m.Message(), "Konnte Martrix-Datei nicht öffnen!\n");
  }
  // V1.1: the unit lines sit between "Cols" and the values.
  const std::string v11 = put(dir, "v11.mff",
                              "ZDL-MFF V1.1\r\n[T]\r\nRows=2\r\nCols=2\r\nUnitSrc=um/m\r\nUnitDest=kN m\r\n"
                              "1 2\r\n3 4\r\n[END]\r\n");
  const CMatrix m("T", v11);
  ASSERT_EQ(m.GetError(), 0);
  EXPECT_EQ(m.Values(), (std::vector<double>{1, 2, 3, 4}));
  CFileMatrix f(v11);
  EXPECT_EQ(f.GetUnitDest("T"), "kN m");
  EXPECT_EQ(f.GetUnitSrc("T"), "um/m");
  CFileMatrix g(put(dir, "v12.mff", kV12));
  EXPECT_EQ(g.GetUnitDest("TRANSFORM"), "");
}

TEST(FileMatrix, SectionsReadAsWritten) {
  kvtest::TempDir dir;
  const std::string path = put(dir, "m.mff", kV12);
  const CMatrix T("TRANSFORM", path);
  ASSERT_EQ(T.GetError(), 0);
  EXPECT_EQ(T.Name(), "TRANSFORM");
  EXPECT_EQ(T.Values(), (std::vector<double>{0.5, 1, -0.25, 2, 0, 3.125}));
  CFileMatrix f(path);
  EXPECT_EQ(f.SectionNames(), (std::vector<std::string>{"TRANSFORM", "WEIGHT", "CHANNUMS", "CHANDESC", "FORCES", "EXTRA"}));
  // Names and units are their whole lines.
  EXPECT_EQ(f.ReadStringColumn("FORCES").value(), (std::vector<std::string>{"Fx vorn", "My", "Fz"}));
  EXPECT_EQ(f.ReadStringColumn("CHANDESC").value(), (std::vector<std::string>{"kN", "kN m", "N"}));
  EXPECT_EQ(f.GetRows("WEIGHT"), 2);
  EXPECT_EQ(f.GetCols("MISSING"), -1);
  // Missing value lines at the end of the file, and short rows, read as zeros.
  const std::string shortRows =
      put(dir, "short.mff", "ZDL-MFF V1.2\r\n[WEIGHT]\r\nRows=3\r\nCols=3\r\n1 2 3\r\n4\r\n");
  const CMatrix w("WEIGHT", shortRows);
  ASSERT_EQ(w.GetError(), 0);
  EXPECT_EQ(w.Values(), (std::vector<double>{1, 2, 3, 4, 0, 0, 0, 0, 0}));
}

TEST(FileMatrix, BadSizesAreRefusedWithTheirMessage) {
  kvtest::TempDir dir;
  struct Case {
    const char* body;
    const char* message;
    int rows;
  } cases[] = {
      {"[T]\r\nRows=2\r\n1 2\r\n", "Die Anzahl der Spalten ist nicht definiert!\n", 2},
      {"[T]\r\nCols=2\r\n1 2\r\n", "Die Anzahl der Reihen ist nicht definiert!\n", 0},
      {"[X]\r\nRows=1\r\nCols=1\r\n1\r\n", "Die Anzahl der Reihen ist nicht definiert!\n", 0},
      {"[T]\r\nRows=-2\r\nCols=2\r\n1 2\r\n", "Fehler beim Lesen der Matrixwerte!\n", -2},
      {"[T]\r\nRows=2000000000\r\nCols=2000000000\r\n1 2\r\n", "Fehler beim Lesen der Matrixwerte!\n", 2000000000},
      {"[T]\r\nRows=99999999999\r\nCols=1\r\n1\r\n", "Fehler beim Lesen der Matrixwerte!\n", 2147483647},
      {"[T]\r\nRows=50\r\nCols=2\r\n1 2\r\n", "Fehler beim Lesen der Matrixwerte!\n", 50},
  };
  for (const Case& c : cases) {
    const std::string path = put(dir, "bad.mff", std::string("ZDL-MFF V1.2\r\n") + c.body);
    const CMatrix m("T", path);
    EXPECT_EQ(m.GetError(), 1) << c.body;
    EXPECT_EQ(m.Message(), c.message) << c.body;
    EXPECT_EQ(m.Rows(), c.rows) << c.body;
    EXPECT_FALSE(m.HasItems() && m.Rows() * m.Columns() > 0) << c.body;
  }
}

TEST(FileMatrix, ValueTextsAgainstPython) {
  const double values[] = {1.5, 2.0, 0.0, -0.0, 0.5, -0.25, 3.125, 1e-7, 4.9e-7, -3.3e-9, 1234.5678901,
                           0.1, 1.0 / 3.0, 1e20, -123456.000001, 2.5e-6};
  std::vector<std::string> args;
  for (double v : values) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    args.push_back(s.str());
  }
  const kvtest::PythonResult r = kvtest::runPython(
      "import sys\nfor a in sys.argv[1:]:\n    v = float(a)\n    print(('%f' % v).rstrip('0').rstrip('.'), repr(v))\n", args);
  ASSERT_EQ(r.status, 0);
  std::istringstream in(r.out);
  for (double v : values) {
    std::string shortened, repr;
    in >> shortened >> repr;
    const std::string ours = MatrixValueText(v);
    // The short "%f" text whenever it keeps the value, else a text that does.
    if (std::strtod(shortened.c_str(), nullptr) == v)
      EXPECT_EQ(ours, shortened) << repr;
    else
      EXPECT_EQ(std::strtod(ours.c_str(), nullptr), v) << repr << " written as " << ours;
  }
  EXPECT_EQ(MatrixValueText(-0.0), "-0");
  EXPECT_EQ(MatrixWeightText(1.0), "1.00");
  EXPECT_EQ(MatrixWeightText(1.25), "1.25");
  EXPECT_EQ(MatrixWeightText(0.125), "0.125");
}

TEST(FileMatrix, WrittenFileLayoutAndRoundTrip) {
  kvtest::TempDir dir;
  MatrixFileContents c;
  c.rows = 2;
  c.cols = 3;
  c.transform = {0.5, 1, -0.25, 2, 3.3e-9, 3.125};
  c.weights = {1, 0, 0, 0.5};
  c.channelNumbers = {4, 0};
  c.units = {"kN", "kN m", ""};
  c.forceNames = {"Fx vorn", "My", "Fz"};
  c.folder = dir.path().string() + "/";
  c.fileName = "out.mff";
  ASSERT_EQ(WriteMatrixFile(c), 1);
  const std::string bytes = kvtest::readBytes(dir.path() / "out.mff");
  // "%f" would have stored the second coefficient as 0.
  EXPECT_EQ(bytes.rfind("ZDL-MFF V1.2\r\n[TRANSFORM]\r\nRows=2\r\nCols=3\r\n0.5\t1\t-0.25\r\n2\t3.3e-09\t3.125\r\n", 0), 0u);
  EXPECT_NE(bytes.find("[WEIGHT]\r\nRows=2\r\nCols=2\r\n1.00\t0.00\r\n0.00\t0.50\r\n[CHANNUMS]\r\nRows=2\r\nCols=1\r\n4\r\n0\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.find("\r\n\r\n"), std::string::npos);  // no empty line
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "[END]\r\n");
  const std::string path = (dir.path() / "out.mff").string();
  const CMatrix T("TRANSFORM", path);
  EXPECT_EQ(T.Values(), c.transform);  // the tiny coefficient is kept
  CFileMatrix f(path);
  EXPECT_EQ(f.ReadStringColumn("FORCES").value(), c.forceNames);
  EXPECT_EQ(f.ReadStringColumn("CHANDESC").value(), c.units);
  // Contents that do not fit together are not written.
  c.weights.pop_back();
  std::string error;
  EXPECT_EQ(WriteMatrixFile(c, &error), 0);
  EXPECT_FALSE(error.empty());
  // A name that would read as a section header is refused, not written.
  c.weights.push_back(0.5);
  c.forceNames[1] = "[FORCES]";
  EXPECT_EQ(WriteMatrixFile(c, &error), 0);
  EXPECT_NE(error.find("section header"), std::string::npos);
  c.forceNames[1] = "My";
  c.weights.pop_back();
  // A folder that does not exist is an error, not a success.
  c.weights.push_back(0.5);
  c.folder = (dir.path() / "missing" / "").string();
  EXPECT_EQ(WriteMatrixFile(c, &error), 0);
}

TEST(FileMatrix, UpdateInPlaceKeepsWhatTheTableDoesNotShow) {
  kvtest::TempDir dir;
  const std::string path = put(dir, "m.mff", kV12);
  MatrixTableContents t;
  t.rows = 2;
  t.cols = 3;
  t.transform = {1, 2, 3, 4, 5, 6.000001};
  t.weightDiagonal = {0.5, 4};
  t.channelNumbers = {1, 2};
  t.units = {"N", "N", "N m"};
  t.forceNames = {"A b", "C", "D"};
  ASSERT_EQ(UpdateMatrixFile(path, "TRANSFORM", "WEIGHT", t), 1);
  EXPECT_EQ(CMatrix("TRANSFORM", path).Values(), t.transform);
  // The off-diagonal weights stay: the weighting is not made diagonal.
  EXPECT_EQ(CMatrix("WEIGHT", path).Values(), (std::vector<double>{0.5, 0.3, 0.3, 4}));
  EXPECT_EQ(CMatrix("CHANNUMS", path).Values(), (std::vector<double>{1, 2}));
  EXPECT_EQ(CMatrix("EXTRA", path).Values(), (std::vector<double>{7, 8}));  // not lost
  CFileMatrix f(path);
  EXPECT_EQ(f.GetVersion(), "V1.2");
  EXPECT_EQ(f.ReadStringColumn("FORCES").value(), t.forceNames);
  // A new size makes a new diagonal weighting.
  t.rows = 3;
  t.transform = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  t.weightDiagonal = {1, 2, 3};
  t.channelNumbers = {0, 1, 2};
  ASSERT_EQ(UpdateMatrixFile(path, "TRANSFORM", "WEIGHT", t), 1);
  EXPECT_EQ(CMatrix("WEIGHT", path).Values(), (std::vector<double>{1, 0, 0, 0, 2, 0, 0, 0, 3}));
  // Weights the table did not show (the file's weighting has another shape) stay as they are.
  kvtest::writeBytes(path, "ZDL-MFF V1.2\r\n[TRANSFORM]\r\nRows=3\r\nCols=3\r\n1\r\n[WEIGHT]\r\nRows=3\r\nCols=2\r\n1 2\r\n[END]\r\n");
  t.weightsShown = false;
  ASSERT_EQ(UpdateMatrixFile(path, "TRANSFORM", "WEIGHT", t), 1);
  EXPECT_EQ(CMatrix("WEIGHT", path).Columns(), 2);
  EXPECT_EQ(CMatrix("TRANSFORM", path).At(2, 2), 9.0);
  // Bytes that are no matrix file are not overwritten.
  const std::string other = put(dir, "other.txt", "not a matrix\n");
  EXPECT_EQ(UpdateMatrixFile(other, "TRANSFORM", "WEIGHT", t), 0);
  EXPECT_EQ(kvtest::readBytes(other), "not a matrix\n");
}

TEST(FileMatrix, V11UnitLinesSurviveASave) {
  kvtest::TempDir dir;
  const std::string path =
      put(dir, "v11.mff",
          "ZDL-MFF V1.1\r\n[TRANSFORM]\r\nRows=2\r\nCols=1\r\nUnitSrc=um/m\r\nUnitDest=kN\r\n0.5\r\n2\r\n"
          "[WEIGHT]\r\nRows=2\r\nCols=2\r\nUnitSrc=-\r\nUnitDest=-\r\n1 0.25\r\n0.25 1\r\n[END]\r\n");
  MatrixTableContents t;
  t.rows = 2;
  t.cols = 1;
  t.transform = {0.75, 2};
  t.weightDiagonal = {2, 3};
  t.channelNumbers = {4, 5};
  t.units = {"kN"};
  t.forceNames = {"Fx"};
  ASSERT_EQ(UpdateMatrixFile(path, "TRANSFORM", "WEIGHT", t), 1);
  const std::string bytes = kvtest::readBytes(path);
  // The file stays V1.1: the units in their place, and the sections it gained carry unit lines
  // too, so that a reader of V1.1 finds its values after them.
  EXPECT_EQ(bytes.rfind("ZDL-MFF V1.1\r\n[TRANSFORM]\r\nRows=2\r\nCols=1\r\nUnitSrc=um/m\r\nUnitDest=kN\r\n0.75\r\n2\r\n", 0), 0u)
      << bytes;
  EXPECT_NE(bytes.find("[WEIGHT]\r\nRows=2\r\nCols=2\r\nUnitSrc=-\r\nUnitDest=-\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("[CHANNUMS]\r\nRows=2\r\nCols=1\r\nUnitSrc=\r\nUnitDest=\r\n4\r\n5\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("[FORCES]\r\nRows=1\r\nCols=1\r\nFx\r\n"), std::string::npos);
  CFileMatrix f(path);
  EXPECT_EQ(f.GetVersion(), "V1.1");
  EXPECT_EQ(f.GetUnitSrc("TRANSFORM"), "um/m");
  EXPECT_EQ(f.GetUnitDest("WEIGHT"), "-");
  EXPECT_EQ(CMatrix("TRANSFORM", path).Values(), (std::vector<double>{0.75, 2}));
  EXPECT_EQ(CMatrix("WEIGHT", path).Values(), (std::vector<double>{2, 0.25, 0.25, 3}));
  EXPECT_EQ(CMatrix("CHANNUMS", path).Values(), (std::vector<double>{4, 5}));
  EXPECT_EQ(f.ReadStringColumn("FORCES").value(), t.forceNames);
  // A V1.2 file stays without unit lines.
  const std::string v12 = put(dir, "m.mff", kV12);
  ASSERT_EQ(UpdateMatrixFile(v12, "TRANSFORM", "WEIGHT", {2, 3, {1, 2, 3, 4, 5, 6}, {1, 1}, {0, 1}, {"a", "b", "c"}, {"d", "e", "f"}}), 1);
  EXPECT_EQ(kvtest::readBytes(v12).find("Unit"), std::string::npos);
}
