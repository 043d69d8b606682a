#include "core/services/HeaderInformation.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"

namespace {

constexpr unsigned kExclusive = CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

struct Closing {
  std::unique_ptr<CInputfile> file;
  ~Closing() {
    if (file && file->IsOpen()) file->Close();
  }
};

bool openBoth(const CFilename& path, Closing& c) {
  c.file.reset(CreateInputFile(path, 0));
  return c.file && c.file->Open(kExclusive, false) && c.file->ReadHeader(0);
}

}  // namespace

int CopyHeaderInformation(const CFilename& target, const CFilename& source) {
  Closing t, s;
  if (!openBoth(target, t) || !openBoth(source, s)) return 0;
  return CopyHeaderInformation(*t.file, *s.file);
}

int CopyHeaderInformation(CInputfile& target, CInputfile& source) {
  if (target.GetFileType() != source.GetFileType()) return 0;
  if (target.GetFileType() != FT_RPC) return 1;
  // Whether the source has SIM_IDs to give decides, not the record counts: two files of the
  // same channel count often state the same count, and the IDs were then never taken.
  const int n = std::min(target.GetChannelCount(), source.GetChannelCount());
  bool differs = false;
  for (int c = 1; c <= n && !differs; ++c) {
    const std::string id = source.GetChannelSimId(c);
    differs = !id.empty() && id != target.GetChannelSimId(c);
  }
  if (!differs) return 1;

  // Pad the target's header with parent records to the source's record count (the SIM_ID
  // records to come are counted in when the target has none yet).
  int d = source.GetNumParams() - target.GetNumParams();
  if (!target.GetChannelSimId(1).empty()) d -= source.GetChannelCount();
  for (int k = 0; k < d; ++k) target.AddParentFile("dummy");
  for (int c = 1; c <= n; ++c) target.SetChannelSimId(c, source.GetChannelSimId(c));
  target.WriteHeader(0, 0);
  return 1;
}
