#pragma once
// Small time histories written by the tests through the output factory, the documents that
// list them, and reading an output back through format detection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/general/CutFile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "platform/Clock.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace proctest {

constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

using Value = std::function<double(std::uint64_t s, int c)>;

struct SignalSpec {
  int code = FT_LURAN;
  int channels = 1;
  std::uint64_t samples = 10;
  double rate = 100.0;
  int dataType = 2;  // 1: 16-bit integers, 2: floats
  double range = 100.0;
};

// Writes `name` into `folder` with the samples value(s, c), s counted from 1.
inline void writeSignal(const std::filesystem::path& folder, const std::string& name,
                        const SignalSpec& spec, const Value& value) {
  CFilename file(name);
  std::unique_ptr<CInputfile> f(
      CreateOutputFile(CFilename(folder.string() + "/"), file, spec.code));
  ASSERT_TRUE(f && f->Open(kCreate, true)) << name;
  f->InitNewFile(0, nullptr, spec.channels, spec.samples, 0, 0, spec.dataType);
  DS_Typ none;
  f->InitChannel(0, &none);
  for (int c = 1; c <= spec.channels; ++c) {
    f->InitChannel(c, f->Channel(0));
    f->SetChannelName(c, "Ch" + std::to_string(c));
    f->SetChannelUnit(c, "kN");
    f->SetChannelDataType(c, spec.dataType);
    f->SetChannelFullScale(c, -spec.range, spec.range);
    f->SetSampleCount(c, spec.samples);
  }
  f->SetSampleRate(spec.rate, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(static_cast<std::size_t>(spec.channels) + 1);
  for (std::uint64_t s = 1; s <= spec.samples; ++s) {
    for (int c = 1; c <= spec.channels; ++c) step[static_cast<std::size_t>(c)] = value(s, c);
    f->WriteStepPhysical(s, step.data());
  }
  f->FreeBuffers();
  f->Close();
}

inline std::unique_ptr<CInputfile> openOutput(const std::filesystem::path& path) {
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(path.string()), 0));
  if (f) f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

// Channel c of a written file, all samples.
inline std::vector<double> channel(const std::filesystem::path& path, int c) {
  auto f = openOutput(path);
  std::vector<double> v(f ? f->GetSampleCount() : 0);
  if (f && !v.empty()) f->ReadChannelPhysical(c, 1, v.size(), v.data());
  return v;
}

inline CInputfileinfo record(const std::string& name, int code, std::uint64_t first = 1,
                             std::uint64_t last = 0) {
  CInputfileinfo r;
  r.FileName = name;
  r.FormatCode = static_cast<std::int16_t>(code);
  r.StartSample = first;
  r.EndSample = last;
  return r;
}

// A document over files of one folder; logging on unless told otherwise.
inline CKolvarDoc document(const std::filesystem::path& folder,
                           std::vector<CInputfileinfo> files, bool logging = true) {
  CKolvarDoc doc;
  doc.m_folder = CFilename(folder.string() + "/");
  doc.m_title = files.size() == 1 ? std::string(files.front().FileName) : "TEST.PRJ";
  doc.m_files = std::move(files);
  doc.m_reportFlags = logging ? 1 : 0;
  return doc;
}

// The common surroundings of a run: a silent report, a recording progress window, known times.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    kv::setClock(&clock);
  }
  void TearDown() override { kv::setClock(nullptr); }
  kv::ManualClock clock{1797413400};  // 16.12.26 - 09:30:00 UTC
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  kv::ScriptedProgressSink sink;
  CAbort progress{sink, report};
};

inline bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

// The bytes of a file (empty when it does not exist).
inline std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A range list from (start, end) pairs.
inline CutList cutRanges(std::initializer_list<std::pair<std::uint64_t, std::uint64_t>> list) {
  CutList out;
  for (auto [s, e] : list) {
    CCutInfo r;
    r.start = s, r.end = e;
    out.push_back(r);
  }
  return out;
}

}  // namespace proctest
