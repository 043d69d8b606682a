#include "core/services/PassTrendFiles.h"

#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/FileUtilities.h"
#include "core/services/MeasurementFiles.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace {

constexpr double kNoReference = 9.99e99;
constexpr double kUnbounded = 9.99e9;

// The fields after the first four of the header line, its leading blanks removed.
std::vector<std::string> headerChannels(const std::string& header) {
  std::vector<std::string> fields = kv::split(kv::trimLeft(header), '\t');
  if (fields.size() <= 4) return {};
  return std::vector<std::string>(fields.begin() + 4, fields.end());
}

}  // namespace

CFilename WriteRmsPassFiles(const CFilename& trendFile, const std::vector<std::string>* channelNames,
                            int mode) {
  std::vector<std::string> lines;
  if (!kv::readTextLines(trendFile.ToPath(), lines)) return {};
  const bool relative = mode == 1;
  std::vector<std::string> names =
      channelNames ? *channelNames : headerChannels(lines.empty() ? std::string() : lines[0]);
  const int n = static_cast<int>(names.size());
  const CFilename output = trendFile.RemoveExtension() + (relative ? "_rel.RMS" : "_abs.RMS");

  std::unique_ptr<CInputfile> out;
  if (GetFileLength(output) != 0) {
    out.reset(CreateInputFile(output, 100));
    if (out && (!out->Open(CFile::modeReadWrite | CFile::typeBinary, true) || !out->ReadHeader(0) ||
                out->GetChannelCount() != n)) {
      if (out->IsOpen()) out->Close();
      out.reset();
    }
  }
  if (!out) {
    out.reset(CreateMeasurementFile(output, n, 0, 100, 2));
    if (!out) return {};
    for (int c = 1; c <= n; ++c) {
      out->SetChannelName(c, names[static_cast<std::size_t>(c - 1)]);
      out->SetTimeUnit(c, "Passes");
    }
  }
  out->AllocateBuffers(nullptr, 0, 0);

  std::vector<double> refMin(static_cast<std::size_t>(n) + 1, kNoReference);
  std::vector<double> refMax(static_cast<std::size_t>(n) + 1, -kNoReference);
  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
  bool seenReference = false;
  std::uint64_t last = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = kv::split(lines[i], '\t');
    std::string pass = fields.size() > 2 ? kv::toUpper(kv::trim(fields[2])) : std::string();
    const bool reference = i == 1 || pass.find("REF") != std::string::npos;
    // A reference record counts as pass 1; a pass of 0 (or no number) as well.
    long long p = reference ? 1 : kv::parseInt(pass);
    if (p <= 0) p = 1;
    for (int c = 1; c <= n; ++c) {
      const std::size_t k = static_cast<std::size_t>(c) + 3;
      const double v = k < fields.size() ? kv::parseDouble(fields[k]) : 0.0;
      step[c] = v;
      if (reference) {
        if (!seenReference) {
          refMin[c] = refMax[c] = v;
        } else {
          refMin[c] = std::min(refMin[c], v);
          refMax[c] = std::max(refMax[c], v);
        }
      }
    }
    if (reference) seenReference = true;
    if (relative) {
      for (int c = 1; c <= n; ++c) {
        const double v = step[c], m = refMin[c], M = refMax[c];
        if (reference || (m < v && v < M))
          step[c] = 1.0;
        else if (v <= m)
          step[c] = m == 0.0 ? kUnbounded : v / m;
        else
          step[c] = M == 0.0 ? kUnbounded : v / M;
      }
    }
    const std::uint64_t up = static_cast<std::uint64_t>(p);
    if (up == last && !reference) {
      std::vector<double> values = step;
      out->WriteStepPhysical(up, values.data());
    } else if (up > last && (!reference || up == 1)) {
      for (std::uint64_t s = last + 1; s <= up; ++s) {
        std::vector<double> values = step;
        out->WriteStepPhysical(s, values.data());
      }
      last = up;
    }
  }

  // The rate first: setting it turns the time unit back into seconds. The unit goes on after the
  // layout, which gives every channel the file record's unit.
  out->SetSampleRate(out->GetSampleRate(-1), -1);
  for (int c = 1; c <= n; ++c) out->SetSampleCount(c, last);
  out->PrepareLayout();
  out->SetTimeUnit(-1, "Passes");
  out->WriteHeader(0, 0);
  out->FreeBuffers();
  out->Close();
  return output;
}
