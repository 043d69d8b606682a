/*
 * Copies a sample range of a time history into a new file, passing each value through
 * DamageCheckValue with its channel's extremes. The input is opened and the range settled before
 * the output is created, so a bad request leaves no new file behind. The extremes are gathered in
 * a first pass over the range, and a second pass transforms and writes the blocks.
 */
#include "core/processing/DamageCheckFile.h"

#include <cmath>
#include <exception>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/general/Globals.h"
#include "core/processing/ProcessingCommand.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreateFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

// Returns 0 so that a caller can report and leave in one statement; without a report object the
// failure is silent.
int failed(kv::UserReport* report, const std::string& path) {
  if (report)
    report->show(path + kv::LoadString(39407), kv::LoadString(35401), kv::MsgIcon::Error);
  return 0;
}

}  // namespace

// With a maximum of 10, the value 5 has share 0.5 and becomes 5 x 1.25 + 0.5 = 6.75, while 10
// becomes 10.5. With a minimum of -8, -4 becomes -5.5. Zero takes the upper branch and becomes
// 0.5.
double DamageCheckValue(double x, double maximum, double minimum) {
  if (x >= 0.0) {
    // The test avoids a division by zero; a share of 0 then gives the full factor 1.5.
    const double share = maximum != 0.0 ? std::fabs(x / maximum) : 0.0;
    return x * (1.5 - 0.5 * share) + 0.5;
  }
  const double share = minimum != 0.0 ? std::fabs(x / minimum) : 0.0;
  return x * (1.5 - 0.5 * share) - 0.5;
}

int WriteDamageCheckFile(const CFilename& path, std::uint64_t first, std::uint64_t last,
                         kv::UserReport* report) {
  std::unique_ptr<CInputfile> in(CreateInputFile(path, 0));
  if (!in || !in->Open(kReadFlags, true) || !in->ReadHeader(0)) return failed(report, path);
  const int code = in->GetFileType();
  const int n = in->GetChannelCount();
  const std::uint64_t samples = in->GetSampleCount();
  if (first == 0) first = 1;
  // In a file of 500 samples, 400 to 0 becomes 400 to 500. A first sample behind the end leaves
  // last below first and is refused next, before count could wrap around.
  if (last == 0 || last > samples) last = samples;
  if (n < 1 || last < first) return failed(report, path);
  CFilename name = MakeOutputFileName(path, code, code, path, "_schad", 0, 0);
  const CFilename folder = path.GetDirectory();
  std::unique_ptr<CInputfile> out(CreateOutputFile(folder, name, code));
  if (!out || !out->Open(kCreateFlags, true)) return failed(report, folder + name);
  const std::uint64_t count = last - first + 1;
  try {
    in->AllocateBuffers(nullptr, 0, 0);
    out->InitNewFile(0, HeaderTemplate(*in), n, count, code, code, in->Header().dataType);
    CopyChannel(*out, 0, *in, 1);
    CopyChannels(*out, *in);
    out->SetSampleRate(in->GetSampleRate(-1), -1);
    out->SetOperation(GetProgramTitle() + " Calculation");
    out->AddParentFile(in->GetMainPath());
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);
    // One entry more than there are channels, since they are indexed from 1.
    std::vector<double> maxima(static_cast<std::size_t>(n) + 1, 0.0), minima(maxima.size(), 0.0);
    // The extremes come from the chosen range, not the whole file; otherwise the range's own peaks
    // would be scaled up too.
    in->ReadMinMax(first, last, maxima.data(), minima.data(), nullptr);
    BlockBuffers x(n, std::min<std::uint64_t>(count, BlockBuffers::kBlock));
    OutputPass(
        *in, *out, first, count, x, [](int) { return true; },
        [&](int c, const double* v, double* o, std::uint64_t len, std::uint64_t) {
          const double hi = maxima[static_cast<std::size_t>(c)], lo = minima[static_cast<std::size_t>(c)];
          for (std::uint64_t k = 0; k < len; ++k) o[k] = DamageCheckValue(v[k], hi, lo);
        },
        [](std::uint64_t) { return 0; });
    CloseFiles(*in, *out);
  } catch (const std::exception&) {
    // An exception while copying gives up the output and becomes the return value 0, so it does
    // not reach the caller.
    out->Abort();
    return failed(report, folder + name);
  }
  return 1;
}
