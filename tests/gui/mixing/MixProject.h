#pragma once
// The project the load-mixing window tests work on: three LURAN recordings of two channels.
#include <cmath>

#include "../../core/services/LuranFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/MainDamageParams.h"
#include "support/TempDir.h"

namespace {

// A project of three LURAN files of two channels at 100 Hz, each 60 s long.
struct MixProject {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  explicit MixProject(int listedChannels = 2) {
    const double amp[3][2] = {{100, 20}, {40, 80}, {60, 50}};
    const char* names[] = {"north.rms", "south.rms", "hill.rms"};
    for (int f = 0; f < 3; ++f) {
      svctest::writeLuran(dir / names[f], 2, 6000, [&](std::uint64_t s, int c) {
        return amp[f][c - 1] * std::sin(0.05 * static_cast<double>(s) * (f + 1)) + f;
      }, 2, [](int) { return 500.0; });
      CInputfileinfo r;
      r.FileName = names[f];
      r.FormatCode = 100;
      r.SampleCount = r.EndSample = 6000;
      r.SampleRate = 100;
      doc.m_files.push_back(r);
    }
    doc.m_folder = dir.path().string() + "/";
    doc.m_projectPath = (dir / "Tracks.PRJ").string();
    doc.m_channels = {0};
    for (int c = 1; c <= listedChannels; ++c) doc.m_channels.push_back(static_cast<unsigned>(c));
    doc.m_damageParams.assign(2, CMainDamageParams());
    doc.m_classInfos.resize(2);
  }
};

}  // namespace
