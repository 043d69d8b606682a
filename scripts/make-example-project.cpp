// Writes the example project: three synthetic LURAN recordings of a test drive (four channels,
// 100 Hz) and the project file FAHRT.PRJ over them, with statistics, counting and time at
// level selected.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/dataio/Luran.h"
#include "core/project/ProjektDoc.h"
#include "core/general/DS_Typ.h"

static bool WriteLuran(const std::filesystem::path& path, int channels, std::uint64_t samples,
                       double rate, int seed) {
  auto f = std::make_unique<CLuran>(CFilename(path), 100);
  if (!f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) return false;
  f->InitNewFile(0, nullptr, channels, samples, 0, 0, 1);
  DS_Typ templ;
  f->InitChannel(0, &templ);
  const char* names[] = {"Radkraft vorn", "Radkraft hinten", "Laengskraft", "Querkraft"};
  for (int k = 1; k <= channels; ++k) {
    f->InitChannel(k, f->Channel(0));
    f->SetChannelName(k, names[(k - 1) % 4]);
    f->SetChannelUnit(k, "kN");
    f->SetChannelDataType(k, 1);
    f->SetChannelFullScale(k, -50.0, 50.0);
  }
  f->SetSampleRate(rate, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<std::vector<double>> v(static_cast<std::size_t>(channels),
                                     std::vector<double>(samples + 2));
  std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed);
  for (int c = 1; c <= channels; ++c)
    for (std::uint64_t k = 0; k < samples; ++k) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const double noise = static_cast<double>(state % 2001) / 1000.0 - 1.0;
      const double t = static_cast<double>(k) / rate;
      v[c - 1][k + 2] = (10.0 + 4.0 * seed) * std::sin(2 * M_PI * (0.5 + 0.3 * c) * t) +
                        3.0 * std::sin(2 * M_PI * 7.0 * t) + 2.0 * noise;
    }
  std::vector<const double*> in;
  for (auto& ch : v) in.push_back(ch.data());
  f->WriteSteps(1, samples, in.data(), 2);
  f->FreeBuffers();
  f->Close();
  return true;
}

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "examples/test-drive";
  std::filesystem::create_directories(dir);
  std::vector<CInputfileinfo> files;
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "FAHRT" + std::to_string(i) + ".RMS";
    if (!WriteLuran(dir / name, 4, 3000, 100.0, i)) return 1;
    CInputfileinfo r;
    r.FileName = name;
    r.Description = "Runde " + std::to_string(i);
    r.FormatCode = 100;
    r.ChannelCount = 4;
    r.EndSample = r.SampleCount = 3000;
    r.SampleRate = 100.0;
    r.FileKind = 7;
    files.push_back(r);
  }
  CProjektDoc doc;
  doc.OnNewDocument();
  doc.m_objectText = "Versuchsfahrzeug, Vorderachse";
  doc.m_folder = CFilename(std::filesystem::absolute(dir).string() + "/");
  if (!doc.TakeFileList(files)) return 1;
  doc.m_switches[1] = 1 | 2;
  doc.m_switches[2] = 1 | 4;
  doc.m_switches[3] = 0x01 | 0x20;
  doc.m_valueLists[0] = {0, 1, 2};
  doc.m_reportFlags = 1;
  // Fixed classes over the full scale, so the example gives the same results on every run.
  doc.m_classCount = 32;
  for (auto& c : doc.m_classInfos) {
    c.AutoRange = 0;
    c.Upper = 50.0;
    c.Lower = -50.0;
    c.ClassCount = 32;
    c.ClassWidth = 100.0 / 32;
  }
  // An S-N curve that fits loads of about +-20 kN: endurance limit 6 kN at 10^7 cycles, slope 5.
  // The damages of the three laps then lie between about 1e-4 and 1e-2, where a newcomer can
  // see that damage works (the default limit of 1000 gives some 1e-14).
  for (auto& p : doc.m_damageParams) {
    p.ELim = 6.0;
    p.LC = 1e7;
    p.k = 5.0;
    p.ks = 5.0;
  }
  const CFilename prj((dir / "FAHRT.PRJ").string());
  if (!doc.OnSaveDocument(prj)) return 1;
  std::printf("%s\n", prj.c_str());
  return 0;
}
