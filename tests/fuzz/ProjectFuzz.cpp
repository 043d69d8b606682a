// Project files of every kind (time-data projects of every stored version, counting-result and
// frequency projects): the input is the file. It is opened as each project document opens it,
// once with its data files missing and once with each data file answered by the probe; a
// project that was read is written and read again.
#include "FuzzSupport.h"

#include <optional>

#include "core/project/ProFrqDoc.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjektDoc.h"
#include "platform/UserReport.h"

namespace {

ProbedFile someFile() {
  ProbedFile p;
  p.formatCode = 100;
  p.channelCount = 2;
  p.sampleCount = 1000;
  p.channelSampleCounts.assign(3, 1000);
  p.channelRates.assign(3, 100.0);
  p.channelNames = {"", "A", "B"};
  p.fullScale.assign(3, 10.0);
  p.storageType.assign(3, 1);
  p.physMax.assign(3, 10.0);
  p.physMin.assign(3, -10.0);
  p.classUpper.assign(3, 10.0);
  p.classLower.assign(3, -10.0);
  p.sampleRate = 100.0;
  return p;
}

std::optional<ProbedFile> missing(const CFilename&, int) { return std::nullopt; }
std::optional<ProbedFile> present(const CFilename&, int) { return someFile(); }

template <typename Doc>
void open(const std::filesystem::path& path, ProjectKind kind, bool filesThere) {
  Doc doc;
  doc.SetFileProbe(filesThere ? FileProbe(present) : FileProbe(missing));
  if (!doc.OnOpenDocument(CFilename(path.string()), kv::userReport())) return;
  const std::string bytes = WriteProjectBytes(
      doc, kind == ProjectKind::TimeData ? PROJECT_VERSION_PRJ : PROJECT_VERSION_RESULTS);
  Doc again;
  again.m_folder = doc.m_folder;
  ReadProjectBytes(again, bytes, CFilename(path.string()), kind, FileProbe(missing), kv::userReport());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool there : {false, true}) {
      open<CProjektDoc>(kvfuzz::put("F.PRJ", bytes), ProjectKind::TimeData, there);
      open<CProRaiDoc>(kvfuzz::put("F.PRC", bytes), ProjectKind::CountingResults, there);
      open<CProFrqDoc>(kvfuzz::put("F.PFR", bytes), ProjectKind::Frequency, there);
    }
  });
}
