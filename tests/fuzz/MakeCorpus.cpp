// Makes the seed corpora of the fuzz harnesses: small valid files written by the program's own
// writers (LURAN, RPC III time histories and results, matrix files, DIAdem-style, nCode DAC,
// the ASCII export, XML and configuration files, the profile, projects, cut and scale files),
// and files laid out by hand where the program has no writer (raw recordings, information and
// protocol files, the older project versions). Multi-file inputs are packed in the framing of
// FuzzSupport.h.
//
//     kolvar_make_fuzz_corpus tests/fuzz/corpus
//
// writes <corpus>/<reader>/seed-*; inputs that once failed are kept beside them by hand.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "core/project/ProjectBytes.h"
#include "core/dataio/ASCIIFile.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjektDoc.h"
#include "core/general/ConfigXml.h"
#include "core/general/CutFile.h"
#include "core/general/MainClassInfo.h"
#include "core/general/ScaleSettings.h"
#include "core/general/ScaleXml.h"
#include "core/general/XXMLFile.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;

namespace {

// Shared by each output file opened here with Open. The binary flag keeps line endings
// untranslated, so the bytes read back for a seed are the bytes the writer put down.
constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

// main sets both folders before it calls a seed function; save builds its paths from g_corpus and
// fresh from g_work.
fs::path g_corpus;
fs::path g_work;

// A file that cannot be opened gives an empty string rather than an error, so a wrong name in a
// caller shows up as a seed with missing content, not as a failed run.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Running the tool again overwrites seeds of the same name and leaves the rest of the reader's
// folder alone, which is how the inputs kept by hand survive. The byte count printed is the
// quickest check that a seed has content.
void save(const std::string& reader, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_corpus / reader);
  std::ofstream out(g_corpus / reader / ("seed-" + name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::printf("%s/seed-%s: %zu bytes\n", reader.c_str(), name.c_str(), bytes.size());
}

// A fresh work folder for one seed.
fs::path fresh(const std::string& name) {
  // Emptying the folder matters because packFolder takes whatever lies there: a leftover file
  // would become part of the seed.
  const fs::path p = g_work / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The files of a folder, the named one first, packed.
std::string packFolder(const fs::path& folder, const std::string& first) {
  // The main file goes first because the framing is read by position: the nCode harness, for one,
  // names the first file F.DAC itself and lets the others keep their names.
  std::vector<kvfuzz::FuzzFile> files{{first, readAll(folder / first)}};
  std::vector<fs::path> others;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() != first) others.push_back(e.path());
  // Directory iteration has no defined order; sorting makes the packed bytes the same on each run
  // and machine.
  std::sort(others.begin(), others.end());
  for (const auto& p : others) files.push_back({p.filename().string(), readAll(p)});
  return kvfuzz::packFiles(files);
}

double signal(int c, std::uint64_t s) {
  // Gives repeatable values without a random source. Channel 1 at step 1: (37 + 1) % 23 = 15, and
  // 0.7 * 15 - 7 = 3.5. The remainder runs from 0 to 22, so channel 1 stays between -7 and 8.4,
  // higher channels swing further, and the pattern repeats after 23 steps.
  return static_cast<double>(c) * 0.7 * static_cast<double>((s * 37 + static_cast<std::uint64_t>(c)) % 23) - 7.0;
}

// A time history of `code` written through the output factory, channel by channel set up as
// the conversions do, every step written as physical values.
void writeTimeHistory(const fs::path& folder, const std::string& name, int code, int channels,
                      std::uint64_t samples, int dataType, const CInputfile::HEADER* templ = nullptr,
                      int templCode = 0) {
  CFilename file(name);
  std::unique_ptr<CInputfile> f(CreateOutputFile(CFilename(folder.string() + "/"), file, code));
  // False only for nCode, where each channel is a file of its own beside the one opened here.
  const bool alsoData = code != FT_NCODE;
  // The exception ends the whole run through the handler in main, so no later seeds are made after
  // a writer fails.
  if (!f || !f->Open(kCreate, alsoData)) throw std::runtime_error("cannot create " + name);
  f->InitNewFile(0, templ, channels, samples, templCode, 0, dataType);
  DS_Typ none;
  // Channel 0 is filled from a default descriptor first because the loop below hands it to each
  // real channel as the pattern to start from.
  f->InitChannel(0, &none);
  for (int c = 1; c <= channels; ++c) {
    f->InitChannel(c, f->Channel(0));
    f->SetChannelName(c, "Kanal" + std::to_string(c));
    f->SetChannelUnit(c, "kN");
    f->SetChannelDataType(c, dataType);
    f->SetChannelFullScale(c, -20.0, 20.0);
  }
  // The order counts from here: rate and channel settings must be in place before the layout is
  // prepared and the header written, and the buffers must exist before the first step.
  f->SetSampleRate(200.0, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  // Channels are numbered from 1, so the array has one slot more than there are channels and slot
  // 0 stays unused. Steps are numbered from 1 as well.
  std::vector<double> step(static_cast<std::size_t>(channels) + 1);
  for (std::uint64_t s = 1; s <= samples; ++s) {
    for (int c = 1; c <= channels; ++c) step[static_cast<std::size_t>(c)] = signal(c, s);
    f->WriteStepPhysical(s, step.data());
  }
  // Statistics can only be taken once every step is written, so for these two formats the header
  // is written a second time after them.
  if (code == FT_DIADEM || code == FT_NCODE) {
    f->CalcStatistics(nullptr, nullptr, nullptr);
    f->WriteHeader(0, 0);
  }
  f->FreeBuffers();
  f->Close();
}

void luranSeeds() {
  // Type 1 gives the 16-bit seed with three channels, type 2 the float seed with two. The same
  // packed bytes also serve the detection harness.
  for (int type : {1, 2}) {
    const fs::path d = fresh("luran" + std::to_string(type));
    writeTimeHistory(d, "F.RMS", FT_LURAN, type == 1 ? 3 : 2, 40, type);
    const std::string packed = packFolder(d, "F.RMS");
    save("luran", type == 1 ? "int16" : "float", packed);
    save("detection", type == 1 ? "luran-int16" : "luran-float", packed);
  }
}

void rpcSeeds() {
  {
    const fs::path d = fresh("rpc1");
    writeTimeHistory(d, "F.RSP", FT_RPC, 2, 100, 1);
    save("rpc", "int16", readAll(d / "F.RSP"));
    // The rpc harness takes the bare file, while detection needs the packed framing because the
    // file name travels with the content.
    save("detection", "rpc-int16", kvfuzz::packFiles({{"F.RSP", readAll(d / "F.RSP")}}));
  }
  {
    // The writer's half-frame form: 1.5 frames of 256 points, one of them a half frame.
    const fs::path d = fresh("rpc2");
    CInputfile::HEADER templ;
    templ.halfFrames = 1;
    templ.fileTypeText = "TIME_HISTORY";
    templ.timeTypeText = "RESPONSE";
    templ.pointsPerFrame = 256;
    templ.pointsPerGroup = 256;
    // Slot 0 plus the single channel, which is slot 1. Its storage code 2 matches the data type 2
    // passed to the writer, and 384 samples are the 1.5 frames of 256.
    templ.channels.resize(2);
    templ.channels[1].storageCode = 2;
    writeTimeHistory(d, "F.RSP", FT_RPC, 1, 384, 2, &templ, FT_RPC);
    save("rpc", "float-half-frames", readAll(d / "F.RSP"));
  }
}

void resultSeeds() {
  const fs::path d = fresh("results");
  writeTimeHistory(d, "SRC.RMS", FT_LURAN, 2, 20, 1);
  // The history just written is opened again for reading, since the result headers below are made
  // from an open source file. It stays open until all four results are done.
  std::unique_ptr<CInputfile> source(OpenInputFile(CFilename((d / "SRC.RMS").string()), FT_LURAN));
  if (!source) throw std::runtime_error("cannot read the result source");
  std::vector<CMainClassInfo> ranges(2);
  ranges[0].Upper = 10.0;
  ranges[0].Lower = -10.0;
  ranges[1].Upper = 5.0;
  ranges[1].Lower = -5.0;
  for (int type : {400, 501, 502, 503}) {
    const std::string name = "R" + std::to_string(type) + ".RAI";
    CRPCFile result(CFilename((d / name).string()));
    if (!result.Open(kCreate, false)) throw std::runtime_error("cannot create " + name);
    // Classes multiply with each axis: over three axes, 3 classes make 27 combinations where 6
    // would make 216.
    const int classes = type == 503 ? 3 : 6;
    std::vector<std::vector<int>> axes;
    if (type == 502) axes = {{0, 1}, {0, 2}};
    else if (type == 503) axes = {{0, 1}, {0, 2}, {0, 1}};
    else axes = {{0, 1, 2}};
    // Only type 501 carries these level entries. They and the parent file are added before
    // WriteResultHeader, which puts the header out.
    if (type == 501) {
      result.AddTimeAtLevelInfo(1, 0.5, 2.5);
      result.AddTimeAtLevelInfo(2, -0.25, 1.5);
    }
    result.AddParentFile("SRC.RMS");
    result.WriteResultHeader(1, 20, classes, source.get(), &axes, &ranges, "File", type);
    // The cell count is asked for after the header call, which sets the classes and axes; the one
    // buffer is then refilled for each channel.
    std::vector<std::uint64_t> cells(static_cast<std::size_t>(result.CellCount()));
    for (int c = 1; c <= result.GetChannelCount(); ++c) {
      // Small counts with zeros among them, shifted by channel: for channel 1 the cells start 1,
      // 3, 0, 2, 4 and then repeat.
      for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = (i * 7 + static_cast<std::size_t>(c)) % 5;
      // Counting results pass only the counts and leave both value arrays null; the matrix file
      // below does the reverse.
      result.WriteCountMatrix(c, 0, nullptr, nullptr, cells.data());
    }
    result.Close();
    // Read only after Close, so that nothing is still held in the writer.
    save("results", "matrix-type-" + std::to_string(type), readAll(d / name));
  }
  source->Close();
  {
    CRPCFile matrix(CFilename((d / "M.FRF").string()));
    if (!matrix.Open(kCreate, false)) throw std::runtime_error("cannot create M.FRF");
    // Three channels for one row and two columns, named to match below. Lines, rows and columns
    // must be set before WriteMatrixHeader.
    matrix.InitNewFile(0, nullptr, 3, 0, 0, 0, 2);
    DS_Typ none;
    for (int c = 0; c <= 3; ++c) matrix.InitChannel(c, &none);
    matrix.SetChannelName(1, "Row");
    matrix.SetChannelName(2, "Col1");
    matrix.SetChannelName(3, "Col2");
    matrix.SetSampleRate(512.0, -1);
    matrix.SetMatrixType(1);
    matrix.SetLines(4);
    matrix.SetRows(1);
    matrix.SetColumns(2);
    matrix.WriteMatrixHeader();
    // One real and one imaginary value for each of the four lines; both columns get the same
    // arrays.
    const double re[4] = {1, 2, 3, 4}, im[4] = {0.5, -0.5, 0.25, 0};
    for (int col = 1; col <= 2; ++col) matrix.WriteCountMatrix(1, col, re, im, nullptr);
    matrix.Close();
    save("results", "matrix-file", readAll(d / "M.FRF"));
  }
}

void diademSeeds() {
  for (int type : {1, 2}) {
    const fs::path d = fresh("diadem" + std::to_string(type));
    writeTimeHistory(d, "F.DAT", FT_DIADEM, 2, 30, type);
    const std::string packed = packFolder(d, "F.DAT");
    save("diadem", type == 1 ? "int16" : "float", packed);
    if (type == 2) save("detection", "diadem", packed);
  }
}

void ncodeSeeds() {
  const fs::path d = fresh("ncode");
  CInputfile::HEADER src;
  src.channelCount = 2;
  // Slot 0 stays blank, so two channels need three slots.
  src.channels.resize(3);
  src.channels[1].name = "Force";
  src.channels[2].name = "Moment";
  writeTimeHistory(d, "F.DAC", FT_NCODE, 2, 30, 2, &src, FT_LURAN);
  const std::string packed = packFolder(d, "F.DAC");
  save("ncode", "two-channels", packed);
  save("detection", "ncode", packed);
}

void asciiSeeds() {
  const fs::path d = fresh("ascii");
  CASCIIFile f(CFilename((d / "F.TXT").string()));
  if (!f.Open(kCreate, true)) throw std::runtime_error("cannot create F.TXT");
  f.InitNewFile(0, nullptr, 2, 5, 0, 0, 8);
  for (int c = 1; c <= 2; ++c) f.InitChannel(c, nullptr);
  f.SetNumberFormat("%10.4f");
  f.SetSeparator(";");
  f.SetWriteTimeColumn(true);
  f.SetSampleRate(100.0, -1);
  f.WriteHeader(0, 0);
  double step[3];
  for (std::uint64_t s = 1; s <= 5; ++s) {
    step[1] = signal(1, s);
    step[2] = signal(2, s);
    f.WriteStep(s, step);
  }
  f.Close();
  // The export is a pair of files; the text file leads and F.THE follows from the same folder.
  save("ascii", "export", kvfuzz::packFiles({{"F.TXT", readAll(d / "F.TXT")}, {"F.THE", readAll(d / "F.THE")}}));
}

// A raw recording laid out by hand: a 3072-byte header with the layout mark, the sample count,
// the time exponent and the channel descriptors, then the 16-bit time steps.
std::string rawRecording(int channels, int steps) {
  std::string b(3072, '\0');
  // Stores the low byte first: 0x0400 becomes 00 04.
  auto put16 = [&](std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put16(2, 0x0400);
  // Counts values over all channels, not time steps: 4 channels of 25 steps give 100, stored as 64
  // 00 00 00.
  const std::uint32_t total = static_cast<std::uint32_t>(channels * steps);
  for (int i = 0; i < 4; ++i) b[1040 + static_cast<std::size_t>(i)] = static_cast<char>((total >> (8 * i)) & 0xFF);
  put16(2016, 2);
  // Descriptors lie four bytes apart and only their second half is set, so the first channel's
  // mark is at 2050 and the fourth's at 2062. The rest of the header stays zero.
  for (int c = 0; c < channels; ++c) put16(2048 + 4 * static_cast<std::size_t>(c) + 2, 0x8001);
  for (int s = 0; s < steps; ++s)
    for (int c = 0; c < channels; ++c) {
      std::string v(2, '\0');
      // Values are interleaved, all channels of a step before the next step. Step 3, channel 2
      // gives 300 + 14 - 500 = -186, stored as 46 FF. With 25 steps and four channels the range is
      // -500 to 1921, well inside 16 bits.
      const int value = (s * 100 + c * 7) - 500;
      v[0] = static_cast<char>(value & 0xFF);
      v[1] = static_cast<char>((value >> 8) & 0xFF);
      b += v;
    }
  return b;
}

void rawSeeds() {
  save("raw", "four-channels", kvfuzz::packFiles({{"REC1.DAT", rawRecording(4, 25)}}));
  save("detection", "raw", kvfuzz::packFiles({{"REC1.DAT", rawRecording(4, 25)}}));
  // With the cache header of its series: a LURAN header of as many channels.
  const fs::path d = fresh("raw");
  // A single sample is enough, as only the header counts. The file is written as CACHE.RMS and
  // gets the recording's stem, REC1.PK, only in the packing.
  writeTimeHistory(d, "CACHE.RMS", FT_LURAN, 4, 1, 1);
  save("raw", "with-cache", kvfuzz::packFiles({{"REC1.DAT", rawRecording(4, 10)},
                                               {"REC1.PK", readAll(d / "CACHE.RMS")}}));
}

void xmlSeeds() {
  const fs::path d = fresh("xml");
  CXXMLFile doc;
  CXXMLFile::CElement* top = doc.AddElement(doc.GetRoot(), "Settings");
  doc.AddComment(top, "a comment");
  CXXMLFile::CElement* grid = doc.AddTypedElement(top, "Grid", "table");
  // The ampersand and angle brackets are characters that XML text has to escape, so the seed
  // covers that path too.
  doc.AddTextElement(grid, "Row", "1;2;3 & <4>");
  doc.SetValue("Settings\\Grid", "Columns", "3");
  doc.SetFormatted("Settings\\Values", "Scale", 1.25, "%.3f");
  doc.SetFileName((d / "F.xml").string());
  doc.Save();
  save("xml", "settings", readAll(d / "F.xml"));

  CXXMLFile config;
  CXXMLFile::CElement* head = WriteConfigXmlHeader(&config, 1700000000);
  CXXMLFile::CElement* module = config.AddElement(head, "Scale");
  CScaleInfoNeu scale;
  scale.xAxis.scale.min = -1.0;
  scale.xAxis.scale.max = 2.0;
  scale.WriteXml(config, module, "Scale");
  SaveConfigXml(&config, CFilename((d / "C.cfg").string()), nullptr);
  save("config", "scale", readAll(d / "C.cfg"));
  // A configuration file is also plain XML, so one file seeds both harnesses.
  save("xml", "config", readAll(d / "C.cfg"));
}

void profileSeeds() {
  const fs::path d = fresh("profile");
  kv::Profile p(d / "profile.ini");
  p.writeString("Last_used", "Path", "/data/Fahrt 1");
  p.writeInt("Standard", "Standard_Class_num", 64);
  p.writeBinary("Colors", "Table", {0, 1, 2, 255, 128});
  p.writeString("Settings", "Keep_Params", "YES");
  // There is no save call and p is still alive here, so this relies on each write reaching the
  // disk at once.
  save("profile", "sections", readAll(d / "profile.ini"));
}

void projectSeeds() {
  CProjektDoc doc;
  doc.m_objectText = "Objekt";
  doc.m_appendixText = "Anhang";
  doc.m_channelCount = 2;
  doc.m_channels = {0, 1, 2};
  doc.m_switches = {0, 7, 273, 1, 0};
  doc.m_classCount = 32;
  doc.m_classInfos.resize(2);
  doc.m_damageParams.resize(2);
  for (const char* name : {"A.RMS", "B.RSP"}) {
    CInputfileinfo f;
    f.FileName = CFilename(name);
    // The first letter picks the code, so the project lists one file of each of two formats.
    f.FormatCode = name[0] == 'A' ? 100 : 300;
    f.ChannelCount = 2;
    f.SampleRate = 100.0;
    f.StartSample = 1;
    f.EndSample = f.SampleCount = 1000;
    f.Description = "Abschnitt";
    doc.m_files.push_back(f);
  }
  doc.m_valueLists[0] = {0, 1, 2};
  // One document written in three versions, so the seeds differ only in what each version stores.
  save("project", "prj-a6", WriteProjectBytes(doc, PROJECT_VERSION_PRJ));
  save("project", "prj-a5", WriteProjectBytes(doc, 0xA5));
  save("project", "prc-c1", WriteProjectBytes(doc, PROJECT_VERSION_RESULTS));

  // The versions no writer makes any more, laid out by hand.
  save("project", "prj-a3", projecttest::ProjectA3());
  save("project", "prj-a1", projecttest::ProjectA1());
  for (unsigned version : {0x7Fu, 0x8Fu, 0x9Fu}) {
    char name[16];
    // The name comes from the version byte in hex, such as prj-7f.
    std::snprintf(name, sizeof name, "prj-%02x", version);
    save("project", name, projecttest::ProjectOldest(version));
  }
}

void sideFileSeeds() {
  const fs::path d = fresh("side");
  CutList ranges(2);
  ranges[0].start = 10;
  ranges[0].end = 20;
  ranges[1].start = 100;
  // Above the signed 32-bit limit of 2147483647, so the seed holds a sample number that needs a
  // wider or unsigned type.
  ranges[1].end = 4000000000ull;
  // Given the measurement's name, not the cut file's; the result is picked up below as F.DEL.
  UpdateCutFile((d / "F.RMS").string(), ranges, false);
  const double a[3] = {1.5, -2.25, 1e6}, b[3] = {0.5, 3.0, -1e-3};
  WriteScaleSettings(d / "class.scale", a, b, 3);
  const std::string info = "Versuchsfahrzeug 7\r\nRundkurs, Beladung voll\r\n";
  const std::string protocol =
      "Messung Ende: 12.03.2021 14:22:05\r\n\r\n[Kommentar]\r\nVersuchsfahrzeug 7\r\nRundkurs\r\n";
  save("sidefiles", "all",
       kvfuzz::packFiles({{"F.DEL", readAll(d / "F.DEL")}, {"class.scale", readAll(d / "class.scale")},
                          {"F.INF", info}, {"F.SSF", info}, {"F.PRO", protocol}}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
    return 2;
  }
  g_corpus = argv[1];
  // The process number keeps two runs at the same time out of each other's work folder.
  g_work = fs::temp_directory_path() / ("kolvar-corpus-" + std::to_string(::getpid()));
  fs::create_directories(g_work);
  kvfuzz::beginInput();
  // Seeds saved before a failure stay in the corpus. The work folder is removed on both ways out,
  // and the exit code is 1 for a failure against 2 for wrong usage.
  try {
    luranSeeds();
    rpcSeeds();
    resultSeeds();
    diademSeeds();
    ncodeSeeds();
    asciiSeeds();
    rawSeeds();
    xmlSeeds();
    profileSeeds();
    projectSeeds();
    sideFileSeeds();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fs::remove_all(g_work);
    return 1;
  }
  fs::remove_all(g_work);
  return 0;
}
