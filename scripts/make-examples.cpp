// Writes the examples of the program's other roads into a build tree's example folder, beside
// the copy of the example project (test-drive), with the program's own writers. Every file is
// computed, none drawn at random without a fixed seed, so every build makes the same bytes.
//
//   kolvar-make-examples EXAMPLE_FOLDER DEMO_SOLVER [SCALE]
//
// SCALE (default 1, the examples as the build ships them) makes every road's input that many
// times larger, for the tests that drive the roads at a user's size: the laps of test-drive
// and every other recording SCALE times as long, the chart's report of SCALE times as many
// iterations.
//
//   test-drive/FAHRT.MAC, FAHRT.FIL   a macro "Klassierung und FFT-Filter": the batch counting of
//                                     every recording, then the FFT filter of FAHRT.FIL
//   test-drive/FAHRT_Target.EFA       target damages of the load mixing: 1x lap 1, 2x lap 2 and
//                                     1x lap 3 of the counting the mixing makes itself
//   test-drive/Bericht.docx           a Word template with the keys of Auto-Plot and the time
//                                     plot's sheets
//   charts/Verlauf.sga, Verlauf.EFA   a chart document and the iteration report it shows
//   strain-gauges/                    three strain gauges (DMS.PRJ over DMS1.RMS, DMS2.RMS) and
//                                     the matrix file DMS.MFF of their two equivalent forces
//   rig/                              a rig monitor's procedure file, the reference files in
//                                     ref/ and the simulation copies ("_sim") of the rig files
//   iteration/                        a drive-iteration configuration over the demonstration
//                                     solver: model, configuration, desired response
// The results files of the load mixing (HDF5) are written by scripts/make-example-results.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DemoPlant.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/project/ProjektDoc.h"
#include "core/iteration/ViConfig.h"
#include "core/macro/Macro.h"
#include "core/matrix/FileMatrix.h"
#include "core/mixing/FileComparison.h"
#include "core/mixing/MixingFiles.h"
#include "core/processing/Filtersi.h"
#include "core/services/MeasurementFiles.h"
#include "office/TextDocument.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"

namespace fs = std::filesystem;
using Columns = std::vector<std::vector<double>>;

namespace {

bool fail(const std::string& what) {
  std::fprintf(stderr, "kolvar-make-examples: %s\n", what.c_str());
  return false;
}

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out) || fail("cannot write " + path.string());
}

// A time history of the program's formats (100 LURAN, 300 RPC III), physical values.
bool writeTimeHistory(const fs::path& path, int code, const std::vector<std::string>& names,
                      const std::vector<std::string>& units, const Columns& columns, double rate,
                      double range, int dataType = 2) {
  const int n = static_cast<int>(columns.size());
  const std::uint64_t len = columns.empty() ? 0 : columns[0].size();
  std::unique_ptr<CInputfile> f(CreateMeasurementFile(CFilename(path.string()), n, len, code, dataType));
  if (!f) return fail("cannot create " + path.string());
  f->SetSampleRate(rate, -1);
  if (code == 300) {
    int ppf = 1024;
    while (ppf > 1 && len % static_cast<std::uint64_t>(ppf) != 0) ppf /= 2;
    f->Header().pointsPerFrame = ppf;
    f->Header().pointsPerGroup = 2048;
  }
  for (int c = 1; c <= n; ++c) {
    f->SetChannelFullScale(c, -range, range);
    f->SetSampleCount(c, len);
    f->SetChannelName(c, names[static_cast<std::size_t>(c - 1)]);
    f->SetChannelUnit(c, units[static_cast<std::size_t>(c - 1)]);
  }
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<const double*> p;
  for (const auto& c : columns) p.push_back(c.data());
  f->WriteSteps(1, len, const_cast<double* const*>(p.data()), 0);
  f->FreeBuffers();
  f->Close();
  return true;
}

CInputfileinfo record(const std::string& name, int code, int channels, std::uint64_t samples, double rate) {
  CInputfileinfo r;
  r.FileName = name;
  r.FormatCode = code;
  r.ChannelCount = channels;
  r.EndSample = r.SampleCount = samples;
  r.SampleRate = rate;
  r.FileKind = 7;
  return r;
}

// ---- a larger example project ----------------------------------------------------------------

// Every recording of the project `scale` times as long, its samples played again and again, and
// the project's records told so.
bool lengthenRecordings(const fs::path& project, int scale) {
  kv::StderrUserReport report;
  CProjektDoc doc;
  const CFilename prj((project / "FAHRT.PRJ").string());
  if (!doc.OnOpenDocument(prj, report)) return fail("cannot read the example project");
  for (CInputfileinfo& r : doc.m_files) {
    const fs::path path = project / std::string(r.FileName);
    Columns longer;
    std::vector<std::string> names, units;
    double rate = 0.0;
    {
      std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(path.string()), 0, report));
      if (!f) return fail("cannot read " + path.string());
      const int n = f->GetChannelCount();
      const std::uint64_t len = f->GetSampleCount(-1);
      Columns once(static_cast<std::size_t>(n), std::vector<double>(len));
      std::vector<double*> rows;
      for (auto& c : once) rows.push_back(c.data());
      f->AllocateBuffers(nullptr, 0, 0);
      if (len > 0 && f->ReadBlockPhysical(1, len, rows.data()) != len) return fail("cannot read " + path.string());
      for (int c = 1; c <= n; ++c) {
        names.push_back(f->GetChannelName(c));
        units.push_back(f->GetChannelUnit(c));
      }
      rate = f->GetSampleRate(1);
      f->FreeBuffers();
      f->Close();
      for (const auto& c : once) {
        std::vector<double>& l = longer.emplace_back();
        l.reserve(c.size() * static_cast<std::size_t>(scale));
        for (int k = 0; k < scale; ++k) l.insert(l.end(), c.begin(), c.end());
      }
    }
    // The laps' own layout: 16-bit samples over +-50 kN (make-example-project).
    if (!writeTimeHistory(path, r.FormatCode, names, units, longer, rate, 50.0, 1)) return false;
    r.SampleCount = r.EndSample = longer.empty() ? 0 : longer[0].size();
  }
  return doc.OnSaveDocument(prj) || fail("cannot write FAHRT.PRJ");
}

// ---- the macro and its filter file -----------------------------------------------------------

bool makeMacro(const fs::path& project) {
  // The example's recordings hold a 7 Hz ripple over their slow loads; the filter takes the
  // band from 5 Hz to the Nyquist frequency (50 Hz) out of every channel.
  std::vector<CFilterInfo> records(5);
  for (int c = 1; c <= 4; ++c) {
    records[static_cast<std::size_t>(c)].lower[0] = 5.0;
    records[static_cast<std::size_t>(c)].upper[0] = 50.0;
  }
  const fs::path fil = project / "FAHRT.FIL";
  if (!writeText(fil, FilterFileText(records, 512))) return false;
  CMacro macro;
  auto* sequence = static_cast<CMacroList*>(CreateMacroPart(macro.GetRoot(), kMacroSequence));
  sequence->Description = "Klassierung und FFT-Filter";
  CMacroPart* counting = CreateMacroPart(sequence, kMacroKlassierung);
  counting->Description = "Klassierung aller Dateien";
  counting->SetInitialized(true);
  auto* filter = static_cast<CMacroFilterFilename*>(CreateMacroPart(sequence, kMacroFilterFilename));
  filter->Description = "FFT-Filter 5-50 Hz";
  // Named without folder: the macro takes it in the project's folder, so a copy of the example
  // folder filters with its own copy.
  filter->FILFilename = fil.filename().string();
  filter->SetInitialized(true);
  kv::StderrUserReport report;
  return macro.SaveMacroFile((project / "FAHRT.MAC").string(), report) || fail("cannot write FAHRT.MAC");
}

// ---- the target damages of the load mixing ---------------------------------------------------

bool makeMixingTargets(const fs::path& project) {
  // The mixing's own counting of the laps, in a scratch copy so that its comparison file does
  // not lie in the example.
  const fs::path scratch = project.parent_path() / ".mixing-scratch";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const auto& e : fs::directory_iterator(project))
    if (e.is_regular_file()) fs::copy_file(e.path(), scratch / e.path().filename());
  kv::StderrUserReport report;
  CProjektDoc doc;
  if (!doc.OnOpenDocument(CFilename((scratch / "FAHRT.PRJ").string()), report))
    return fail("cannot read the example project");
  kv::mixing::CFileComparison comparison(doc.m_files, static_cast<int>(doc.m_channels.size()) - 1);
  const bool counted = comparison.LoadComparisonValues(doc, nullptr);
  fs::remove_all(scratch);
  if (!counted) return fail("the mixing's counting of the example failed");
  const kv::mixing::Table& d = comparison.Damage();
  const double factors[3] = {1.0, 2.0, 1.0};
  std::vector<double> targets(d.empty() ? 0 : d[0].size(), 0.0);
  for (std::size_t f = 0; f < d.size() && f < 3; ++f)
    for (std::size_t c = 0; c < targets.size(); ++c) targets[c] += factors[f] * d[f][c];
  return kv::mixing::WriteTextFile((project / "FAHRT_Target.EFA").string(), kv::mixing::TargetDamageText(targets)) ||
         fail("cannot write FAHRT_Target.EFA");
}

// ---- the Word template ------------------------------------------------------------------------

bool makeWordTemplate(const fs::path& project) {
  kv::office::TextDocument doc;
  for (const char* line :
       {"Messbericht KOLVAR-Lab", "Datei: #+filename+#",
        "Kanal: #+channelname+# in #+channelunit+#", "#+Bild\\160x90+#"})
    doc.addParagraph(line);
  return doc.save(project / "Bericht.docx") || fail("cannot write Bericht.docx");
}

// ---- the chart document -----------------------------------------------------------------------

bool makeChart(const fs::path& folder, int scale) {
  fs::create_directories(folder);
  // An iteration report: the RMS error of three channels, the reference row first and then
  // each iteration's, falling as a drive iteration converges.
  std::string text = "Iterationsbericht Beispiel\r\nSchritt\tDatum\tRadkraft vorn\tRadkraft hinten\tLaengskraft\t\r\n";
  const double reference[3] = {2.0, 4.0, 1.0};
  for (int step = 0; step <= 5 * scale; ++step) {
    char line[200];
    const double fall = std::pow(0.5, step);
    std::snprintf(line, sizeof line, "%s\t0%d.03.\t%.3f\t%.3f\t%.3f\t\r\n",
                  step == 0 ? "Referenz" : ("Iteration " + std::to_string(step)).c_str(), step + 1,
                  reference[0] * fall, reference[1] * std::pow(0.6, step), reference[2] * (0.2 + 0.8 * fall));
    text += line;
  }
  text += "Ende\r\n";
  return writeText(folder / "Verlauf.EFA", text) && writeText(folder / "Verlauf.sga", "Verlauf.EFA\r\n");
}

// ---- the strain gauges and their matrix file ----------------------------------------------------

bool makeStrainGauges(const fs::path& folder, int scale) {
  fs::create_directories(folder);
  // Two forces (vertical and longitudinal) strain three gauges: strain = T x force, in µm/m
  // per kN. The recordings are T applied to known forces, so the equivalent forces give them
  // back.
  const double T[3][2] = {{12.0, 2.0}, {-3.0, 9.0}, {6.0, 6.0}};
  const double rate = 100.0;
  const std::size_t n = 2000 * static_cast<std::size_t>(scale);
  std::vector<CInputfileinfo> files;
  for (int run = 1; run <= 2; ++run) {
    Columns strain(3, std::vector<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / rate;
      const double fz = (8.0 + 2.0 * run) * std::sin(2 * M_PI * 0.7 * t) + 2.0 * std::sin(2 * M_PI * 3.1 * t);
      const double fx = (3.0 + run) * std::sin(2 * M_PI * 0.4 * t + 1.0);
      for (int g = 0; g < 3; ++g) strain[static_cast<std::size_t>(g)][k] = T[g][0] * fz + T[g][1] * fx;
    }
    const std::string name = "DMS" + std::to_string(run) + ".RMS";
    if (!writeTimeHistory(folder / name, 100, {"DMS_Laengslenker", "DMS_Querlenker", "DMS_Achsschenkel"},
                          {"um/m", "um/m", "um/m"}, strain, rate, 500.0))
      return false;
    files.push_back(record(name, 100, 3, n, rate));
    files.back().Description = "Fahrt " + std::to_string(run);
  }
  CProjektDoc doc;
  doc.OnNewDocument();
  doc.m_objectText = "Radtraeger, Dehnungsmessstreifen";
  doc.m_folder = CFilename(fs::absolute(folder).string() + "/");
  if (!doc.TakeFileList(files)) return fail("strain-gauge project");
  if (!doc.OnSaveDocument(CFilename((folder / "DMS.PRJ").string()))) return fail("cannot write DMS.PRJ");
  MatrixFileContents m;
  m.rows = 3;
  m.cols = 2;
  for (const auto& row : T) m.transform.insert(m.transform.end(), {row[0], row[1]});
  m.weights = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  m.channelNumbers = {0, 1, 2};
  m.units = {"kN", "kN"};
  m.forceNames = {"Fz", "Fx"};
  m.folder = fs::absolute(folder).string() + "/";
  m.fileName = "DMS.MFF";
  std::string error;
  return WriteMatrixFile(m, &error) == 1 || fail("DMS.MFF: " + error);
}

// ---- the rig monitor ----------------------------------------------------------------------------

bool makeRig(const fs::path& folder, int scale) {
  fs::create_directories(folder / "ref");
  // The procedure file as a rig's control writes it: the response files of the test, with the
  // rig's own folder, and the channel count.
  if (!writeText(folder / "Pruefablauf.txt",
                 "Pruefablauf Achsschenkel\r\nD:\\Pruefstand\\Daten\\STRECKE1.RSP\r\n"
                 "D:\\Pruefstand\\Daten\\STRECKE2.RSP\r\nNumber of Channels          2\r\n"))
    return false;
  const double rate = 256.0;
  const std::size_t n = 4096 * static_cast<std::size_t>(scale);
  for (int s = 1; s <= 2; ++s) {
    Columns v(2, std::vector<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / rate;
      v[0][k] = (20.0 + 5.0 * s) * std::sin(2 * M_PI * 1.5 * t) + 4.0 * std::sin(2 * M_PI * 11.0 * t);
      v[1][k] = (12.0 + 3.0 * s) * std::sin(2 * M_PI * 0.8 * t + s) + 3.0 * std::sin(2 * M_PI * 7.0 * t);
    }
    const std::string name = "STRECKE" + std::to_string(s);
    // The reference (the load the rig is meant to play) and the simulation copy, which the
    // monitor's simulation plays into the monitored file block by block.
    for (const fs::path& p : {folder / "ref" / (name + ".RSP"), folder / (name + "_sim.RSP")})
      if (!writeTimeHistory(p, 300, {"Kraft_Z", "Kraft_X"}, {"kN", "kN"}, v, rate, 50.0, 1)) return false;
  }
  // The rig's statistics trend: a line per pass played so far (the first pass is done); the
  // simulation adds one per pass.
  return writeText(folder / "Trend.DAT", "STATISTISCHE DATEN\r\n-\r\n-\r\n1\r\n");
}

// ---- the drive iteration ------------------------------------------------------------------------

bool makeIteration(const fs::path& folder, const std::string& solver, int scale) {
  fs::create_directories(folder);
  if (!writeText(folder / "Modell.xml",
                 "<MotionSolve>\n"
                 " <!-- A demonstration model: two drive splines, two result requests. -->\n"
                 " <Simulate analysis_type=\"Transient\" end_time=\"1\" print_interval=\"0.01\"/>\n"
                 " <Reference_Spline id=\"11\" label=\"Antrieb_vorn\" num_x=\"2\">\n 0 0\n 1 0\n</Reference_Spline>\n"
                 " <Reference_Spline id=\"12\" label=\"Antrieb_hinten\" num_x=\"2\">\n 0 0\n 1 0\n</Reference_Spline>\n"
                 " <Post_Request id=\"21\" comment=\"Radkraft\"/>\n <Post_Request id=\"22\" comment=\"Aufbau\"/>\n"
                 "</MotionSolve>\n"))
    return false;
  const double rate = 512.0;
  const int block = 128;
  ViConfig c;
  c.sampleRate = "512";
  c.fftSize = std::to_string(block);
  c.floating = true;
  c.drives = {{"Antrieb_vorn", "N", 10, 1, 0, "11", 11}, {"Antrieb_hinten", "N", 10, 1, 0, "12", 12}};
  c.responses = {{"Radkraft", "N", 10, 1, 0, "21/1", 21}, {"Aufbau", "N", 10, 1, 0, "22/2", 22}};
  c.solverIndex = 6;
  c.solver.call = solver;
  c.files.model = CFilename("Modell.xml");
  c.repeat = "1";  // the noise page takes 0 or 1 repeats
  c.numberBlocks = std::to_string(8 * scale);
  c.shapes.resize(c.drives.size());
  for (auto& shape : c.shapes) {
    shape.bands[0] = {0.0, 256.0, "-", 1.0};
    shape.scaleFactor = 2.0;
  }
  // The desired response: the plant's answer to a smooth drive of the same length as the
  // white noise, as the program collects it (one sample later than the solver's step).
  const std::size_t total = 8 * static_cast<std::size_t>(block) * static_cast<std::size_t>(scale);
  Columns drive(2, std::vector<double>(total));
  for (std::size_t k = 0; k < total; ++k) {
    const double t = static_cast<double>(k) / rate;
    drive[0][k] = 0.8 * std::sin(2 * M_PI * 3.0 * t) + 0.3 * std::sin(2 * M_PI * 17.0 * t);
    drive[1][k] = 0.6 * std::sin(2 * M_PI * 5.0 * t + 0.5) + 0.2 * std::sin(2 * M_PI * 23.0 * t);
  }
  const Columns y = demoplant::Respond(drive, 2);
  Columns desired(2, std::vector<double>(total, 0.0));
  for (std::size_t k = 1; k < total; ++k) {
    desired[0][k] = static_cast<float>(y[0][k - 1]);
    desired[1][k] = static_cast<float>(-y[1][k - 1]);  // request 22 answers in component 2 with -y
  }
  if (!writeTimeHistory(folder / "Strecke.DES", 300, {"Radkraft", "Aufbau"}, {"N", "N"}, desired, rate, 10.0))
    return false;
  kv::StderrUserReport report;
  kv::Profile profile{folder / ".profile.ini"};
  // The first save of a new configuration clears its result files; the desired response is
  // one, so it is named in a second save, as a person names it on the iteration page.
  const CFilename config((folder / "Demo.xml").string());
  bool saved = kv::vi::SaveViConfiguration(c, config, report, profile, "KOLVAR-Lab");
  c.files.desiredFile = CFilename("Strecke.DES");
  saved = saved && kv::vi::SaveViConfiguration(c, config, report, profile, "KOLVAR-Lab");
  fs::remove(folder / ".profile.ini");
  return saved || fail("cannot write the iteration configuration");
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 4 ? std::atoi(argv[3]) : 1;
  if ((argc != 3 && argc != 4) || scale < 1) {
    std::fprintf(stderr, "usage: kolvar-make-examples EXAMPLE_FOLDER DEMO_SOLVER [SCALE]\n");
    return 2;
  }
  // Every time the writers put into headers and documents is this one, so that each build
  // writes the same bytes (1 March 2024, 12:00 UTC).
  static const kv::ManualClock fixed{1709294400, 0};
  kv::setClock(&fixed);
  const fs::path root = fs::absolute(argv[1]);
  const fs::path project = root / "test-drive";
  if (!fs::exists(project / "FAHRT.PRJ")) return fail("no example project in " + project.string()), 1;
  for (const char* folder : {"charts", "strain-gauges", "rig", "iteration"}) fs::remove_all(root / folder);
  const bool ok = (scale == 1 || lengthenRecordings(project, scale)) && makeMacro(project) &&
                  makeMixingTargets(project) && makeWordTemplate(project) && makeChart(root / "charts", scale) &&
                  makeStrainGauges(root / "strain-gauges", scale) && makeRig(root / "rig", scale) &&
                  makeIteration(root / "iteration", argv[2], scale);
  return ok ? 0 : 1;
}
