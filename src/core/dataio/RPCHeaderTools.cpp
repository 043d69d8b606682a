// RPC III header copy for the header editor and the transfer of header value texts from a
// source time history into one written from it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/dataio/RPCFile.h"
#include "platform/Format.h"

// Prepares RPC header data for editing and carries header texts between files. The first function
// copies the whole header blocks of an RPC input into Header.tmp, reads them back through a new
// file object and hands that object, placed at the start of its data area, to the caller, who owns
// it. The second replaces header values in a finished target with the source's texts where both
// files agree on the number behind them. The two functions share no state.
CRPCFile* CopyRpcHeaderToTemp(CInputfile* input, const std::filesystem::path& folder) {
  if (!input || input->GetFileType() != FT_RPC) return nullptr;
  auto* copy = new CRPCFile(CFilename((folder / "Header.tmp").string()));
  if (!copy->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary,
                  false)) {
    delete copy;
    return nullptr;
  }
  auto fail = [&]() -> CRPCFile* {
    copy->Abort();
    delete copy;
    return nullptr;
  };
  if (!input->ReadHeader(0)) return fail();
  // A missing or non-numeric value gives 0 here, so nothing is copied and reading the copy's
  // header decides the outcome.
  const int blocks = std::atoi(input->GetHeaderValue("NUM_HEADER_BLOCKS").c_str());
  if (blocks > 0) {
    input->SeekToBegin();
    std::vector<char> block(CRPCFile::kBlockSize);
    for (int b = 0; b < blocks; ++b) {
      const std::size_t got = input->Read(block.data(), block.size());
      if (got < block.size()) return fail();
      copy->Write(block.data(), block.size());
    }
  }
  const std::uint64_t samples = input->GetSampleCount(-1);
  if (!copy->ReadHeader(0)) return fail();
  // This sets the file-wide count, the frame count and channel 1's own count, but not those of the
  // other channels.
  copy->SetSampleCount(1, samples);
  copy->Seek(static_cast<std::int64_t>(copy->GetHeaderBlockCount()) * CRPCFile::kBlockSize, CFile::begin);
  return copy;
}

void WriteRpcHeaderKeywords(CInputfile* source, CInputfile* target, const std::vector<unsigned>* map,
                            bool withMap) {
  if (!source || !target || source->GetFileType() != FT_RPC || target->GetFileType() != FT_RPC) return;
  auto take = [&](const std::string& to, const std::string& from) {
    target->ReplaceHeaderValue(to, source->GetHeaderValue(from));
  };
  if (source->Header().fileTypeText == "TIME_HISTORY") take("TIME_TYPE", "TIME_TYPE");
  take("REPEATS", "REPEATS");
  const double a = source->GetSampleRate(-1), b = target->GetSampleRate(-1);
  // The larger rate is divided by the smaller, so the order does not matter. Rates of 1000 and
  // 1000.05 give 100005, and DELTA_T stays as the target has it.
  const auto ratio = static_cast<long long>(std::max(a, b) / std::min(a, b) * 100000.0);
  if (ratio == 100000 || ratio == 100001) take("DELTA_T", "DELTA_T");
  if (source->GetSampleCount(-1) == target->GetSampleCount(-1)) {
    take("FRAMES", "FRAMES");
    take("HALF_FRAMES", "HALF_FRAMES");
  }
  auto channel = [&](int i, int m, bool mapToo) {
    const std::string si = kv::format("%d", i), sm = kv::format("%d", m);
    if (mapToo) take("MAP.CHAN_" + si, "MAP.CHAN_" + sm);
    const double x = m >= 1 && m <= source->GetChannelCount() ? source->GetChannelScale(m, true) : 1.0;
    const double y = i >= 1 && i <= target->GetChannelCount() ? target->GetChannelScale(i, true) : 1.0;
    // Scales of opposite sign never agree (their ratio is negative).
    const double q = std::max(x, y) / std::min(x, y) * 1000000.0;
    const auto k = static_cast<long long>(q);
    if (q > 0.0 && (k == 1000000 || k == 1000001)) take("SCALE.CHAN_" + si, "SCALE.CHAN_" + sm);
  };
  if (map) {
    // The map counts from 1: entry i names the source channel of target channel i, and entry 0 is
    // skipped.
    for (std::size_t i = 1; i < map->size(); ++i) channel(static_cast<int>(i), static_cast<int>((*map)[i]), withMap);
  } else if (source->GetChannelCount() == target->GetChannelCount()) {
    for (int i = 1; i <= target->GetChannelCount(); ++i) channel(i, i, withMap);
  }
}
