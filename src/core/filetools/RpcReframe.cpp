#include "core/filetools/RpcReframe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/dataio/RPCFile.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kOpenRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
// About this many bytes of new groups are assembled before each write.
constexpr std::uint64_t kWindowBytes = 4u << 20;

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Puts `value` into the value field of the header record whose key is `key` (upper case, as
// the reader compares keys); false when the header has no such record.
bool setRecordValue(std::vector<char>& header, std::string_view key, const std::string& value) {
  constexpr std::size_t R = CRPCFile::kRecordSize, K = CRPCFile::kKeySize;
  for (std::size_t at = 0; at + R <= header.size(); at += R) {
    const char* k = header.data() + at;
    const std::size_t len = static_cast<std::size_t>(std::find(k, k + K, '\0') - k);
    if (kv::toUpper(std::string(k, len)) != key) continue;
    std::memset(header.data() + at + K, 0, R - K);
    std::memcpy(header.data() + at + K, value.data(), std::min(value.size(), R - K));
    return true;
  }
  return false;
}

// What the re-framing needs of the old file, as its reader sees it.
struct OldLayout {
  int channels = 0;
  std::uint64_t valueSize = 2;
  std::uint64_t pointsPerGroup = 0;
  std::uint64_t groupBytes = 0;  // the reader's block: max(frame, group) points per channel
  std::uint64_t headerBytes = 0;
  std::uint64_t samples = 0;
  int halfFrames = 0;
};

class Reframer {
 public:
  Reframer(const CRPCFile& in, const OldLayout& old, CRpcFraming to, kv::AtomicFileWriter& out)
      : m_in(in), m_old(old), m_out(out), m_ppg(static_cast<std::uint64_t>(to.pointsPerGroup)),
        m_lastFramed(ceilDiv(old.samples, static_cast<std::uint64_t>(to.pointsPerFrame)) *
                     static_cast<std::uint64_t>(to.pointsPerFrame)) {}

  // Writes every new group; false on a read or write failure.
  bool run() {
    const std::uint64_t n = static_cast<std::uint64_t>(m_old.channels);
    const std::uint64_t vs = m_old.valueSize;
    const std::uint64_t newGroupBytes = m_ppg * n * vs;
    const std::uint64_t groups = ceilDiv(m_old.samples, m_ppg);
    const std::uint64_t window = std::max<std::uint64_t>(1, kWindowBytes / newGroupBytes);
    // The old groups that the samples of one window lie in.
    const std::uint64_t oldSpan = ceilDiv(window * m_ppg, m_old.pointsPerGroup) + 1;
    m_held.resize(static_cast<std::size_t>(oldSpan * m_old.groupBytes));
    m_built.resize(static_cast<std::size_t>(window * newGroupBytes));
    for (std::uint64_t g0 = 0; g0 < groups; g0 += window) {
      const std::uint64_t count = std::min(window, groups - g0);
      const std::uint64_t first = g0 * m_ppg;
      const std::uint64_t end = std::min((g0 + count) * m_ppg, m_old.samples);
      if (!hold(first, end)) return false;
      for (std::uint64_t k = 0; k < count; ++k)
        buildGroup((g0 + k) * m_ppg, m_built.data() + k * newGroupBytes);
      if (!m_out.write(m_built.data(), static_cast<std::size_t>(count * newGroupBytes))) return false;
    }
    return true;
  }

 private:
  // Reads the old groups holding samples first..end-1 (from 0) in one piece; a file that ends
  // inside them reads as zeros there, as the file's reader has it.
  bool hold(std::uint64_t first, std::uint64_t end) {
    m_heldFirst = first / m_old.pointsPerGroup;
    const std::uint64_t last = (end - 1) / m_old.pointsPerGroup;
    const std::size_t bytes = static_cast<std::size_t>((last - m_heldFirst + 1) * m_old.groupBytes);
    std::size_t got = 0;
    try {
      got = m_in.ReadAt(m_held.data(), bytes, m_old.headerBytes + m_heldFirst * m_old.groupBytes);
    } catch (const CFileException&) {
      return false;
    }
    if (got < bytes) std::memset(m_held.data() + got, 0, bytes - got);
    return true;
  }

  // New group from sample `first` (from 0): each channel's points one after the other; past
  // the old samples the last value is repeated to the end of its frame, then zeros follow (the
  // program's writer completes a last group so).
  void buildGroup(std::uint64_t first, char* out) const {
    const std::uint64_t vs = m_old.valueSize;
    const std::uint64_t oldPpg = m_old.pointsPerGroup;
    const std::uint64_t stop = std::min(first + m_ppg, m_old.samples);
    for (int c = 0; c < m_old.channels; ++c) {
      char* dst = out + static_cast<std::uint64_t>(c) * m_ppg * vs;
      for (std::uint64_t s = first; s < stop;) {
        const std::uint64_t og = s / oldPpg, offset = s % oldPpg;
        const std::uint64_t take = std::min(oldPpg - offset, stop - s);
        const char* src = m_held.data() + (og - m_heldFirst) * m_old.groupBytes +
                          (static_cast<std::uint64_t>(c) * oldPpg + offset) * vs;
        std::memcpy(dst + (s - first) * vs, src, static_cast<std::size_t>(take * vs));
        s += take;
      }
      if (stop == first + m_ppg) continue;
      const char* lastValue = dst + (stop - 1 - first) * vs;
      std::uint64_t s = stop;
      for (; s < std::min(first + m_ppg, m_lastFramed); ++s)
        std::memcpy(dst + (s - first) * vs, lastValue, static_cast<std::size_t>(vs));
      std::memset(dst + (s - first) * vs, 0, static_cast<std::size_t>((first + m_ppg - s) * vs));
    }
  }

  const CRPCFile& m_in;
  const OldLayout& m_old;
  kv::AtomicFileWriter& m_out;
  const std::uint64_t m_ppg;
  const std::uint64_t m_lastFramed;
  std::vector<char> m_held, m_built;
  std::uint64_t m_heldFirst = 0;
};

std::string firstText(const kv::ScriptedUserReport& messages, const std::string& fallback) {
  const auto texts = messages.texts();
  return texts.empty() ? std::string(fallback) : texts.front();
}

}  // namespace

bool IsValidRpcFraming(CRpcFraming f) {
  return f.pointsPerFrame >= 1 && f.pointsPerGroup >= f.pointsPerFrame &&
         f.pointsPerGroup % f.pointsPerFrame == 0;
}

ReframeResult ReframeRpcFile(const std::filesystem::path& path, CRpcFraming to, std::string& why) {
  why.clear();
  if (!IsValidRpcFraming(to)) {
    why = kv::format(kv::LoadString(39833).c_str(), to.pointsPerFrame, to.pointsPerGroup);
    return ReframeResult::Failed;
  }
  // The file layer's messages become the reason given for this file.
  kv::ScriptedUserReport messages;
  kv::ThreadUserReport quiet(messages);
  std::error_code ec;
  // A link keeps pointing at the re-framed file: the file it names is the one replaced.
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  if (ec) {
    why = ec.message();
    return ReframeResult::Failed;
  }
  // The replacement would pass over a write protection that the folder does not have.
  if (::access(target.c_str(), W_OK) != 0) {
    why = std::strerror(errno);
    return ReframeResult::Failed;
  }
  CRPCFile in{CFilename(target.string())};
  if (!in.Open(kOpenRead, true) || !in.ReadHeader(0)) {
    why = firstText(messages, kv::LoadString(39834));
    return ReframeResult::Failed;
  }
  if (in.GetFileType() != FT_RPC) return ReframeResult::Unchanged;
  const CInputfile::HEADER& h = in.Header();
  if (h.pointsPerFrame == to.pointsPerFrame && h.pointsPerGroup == to.pointsPerGroup)
    return ReframeResult::Unchanged;

  OldLayout old;
  old.channels = in.GetChannelCount();
  old.valueSize = h.dataType == 2 ? 4 : 2;
  old.pointsPerGroup = static_cast<std::uint64_t>(h.pointsPerGroup);
  old.groupBytes = static_cast<std::uint64_t>(std::max(h.pointsPerFrame, h.pointsPerGroup)) *
                   static_cast<std::uint64_t>(old.channels) * old.valueSize;
  old.headerBytes = static_cast<std::uint64_t>(in.GetHeaderBlockCount()) * CRPCFile::kBlockSize;
  old.samples = in.GetSampleCount(-1);
  old.halfFrames = h.halfFrames;

  std::vector<char> header(static_cast<std::size_t>(old.headerBytes));
  try {
    if (in.ReadAt(header.data(), header.size(), 0) != header.size()) {
      why = kv::LoadString(39835);
      return ReframeResult::Failed;
    }
  } catch (const CFileException& e) {
    why = e.what();
    return ReframeResult::Failed;
  }
  const std::uint64_t frames =
      ceilDiv(old.samples, static_cast<std::uint64_t>(to.pointsPerFrame)) - (old.samples ? old.halfFrames : 0);
  for (const auto& [key, value] : {std::pair<const char*, std::string>{"PTS_PER_FRAME", kv::format("%d", to.pointsPerFrame)},
                                   {"PTS_PER_GROUP", kv::format("%d", to.pointsPerGroup)},
                                   {"FRAMES", kv::format("%llu", static_cast<unsigned long long>(frames))}}) {
    if (!setRecordValue(header, key, value)) {
      why = kv::format(kv::LoadString(39836).c_str(), key);
      return ReframeResult::Failed;
    }
  }

  struct stat st {};
  const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  kv::AtomicFileWriter out(target, mode);
  Reframer reframer(in, old, to, out);
  if (!out.write(header.data(), header.size()) || !reframer.run()) {
    why = out.error().empty() ? kv::LoadString(39837) : out.error();
    return ReframeResult::Failed;
  }
  // The new file is read back before it replaces the old one: its header must give the same
  // channels and at least every old sample.
  {
    CRPCFile check{CFilename(out.temporary().string())};
    const bool readable = check.Open(kOpenRead, true) && check.ReadHeader(0);
    if (!readable || check.GetChannelCount() != old.channels ||
        check.GetSampleCount(-1) < old.samples || check.Header().pointsPerGroup != to.pointsPerGroup) {
      why = firstText(messages, kv::LoadString(39838));
      return ReframeResult::Failed;
    }
  }
  in.Close();
  if (!out.commit()) {
    why = out.error();
    return ReframeResult::Failed;
  }
  return ReframeResult::Reframed;
}
