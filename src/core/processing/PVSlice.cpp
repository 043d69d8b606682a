/*
 * Copies the marked samples of chosen channels from one recording into a new file of the same
 * type. The constructor picks the document's record that supplies the format code; WriteSlices
 * then does the whole job in one call. It checks the channels and the marker file before an output
 * is created, goes through the marks once to count them, writes a header that states this count,
 * and goes through them again to copy the samples. Both passes work in blocks of at most 65536
 * samples, so memory use does not grow with the length of the recording.
 */
#include "core/processing/PVSlice.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/ProcessingCommand.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// Samples held per channel in one buffer: as doubles 65536 * 8 bytes, or 512 KB a channel.
constexpr std::uint64_t kBlock = 65536;
constexpr std::uint32_t kGrey = 0xC8C8C8;  // RGB 200, 200, 200

// unique_ptr calls this only for a non-null handle, so a failed fopen needs no special treatment.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Seeks to an absolute offset each time, so the second pass needs no rewind after the first. A
// short read counts as a failure just like a failed seek.
bool readAt(std::FILE* f, std::uint64_t offset, unsigned char* out, std::size_t count) {
  return ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0 &&
         std::fread(out, 1, count, f) == count;
}

// The paths are copied first and the files deleted only after Close. The error_code overloads keep
// a failed deletion from throwing; the data path is deleted separately only when it names a second
// file.
void removeOutput(CInputfile& out) {
  const CFilename main = out.GetMainPath(), data = out.GetDataPath();
  out.FreeBuffers();
  out.Close();
  std::error_code ec;
  std::filesystem::remove(main.ToPath(), ec);
  if (!data.empty() && data != main) std::filesystem::remove(data.ToPath(), ec);
}

}  // namespace

// Opens nothing. An index outside the list leaves m_inputPath empty and m_record as constructed.
// Folder and name are joined as they stand, so m_folder has to end with its separator.
CPVSlice::CPVSlice(const CKolvarDoc& doc, CAbort* progress, int fileIndex) : m_progress(progress) {
  if (fileIndex >= 0 && static_cast<std::size_t>(fileIndex) < doc.m_files.size()) {
    m_record = doc.m_files[static_cast<std::size_t>(fileIndex)];
    m_inputPath = CFilename(doc.m_folder + m_record.FileName);
  }
}

CPVSlice::~CPVSlice() = default;

int CPVSlice::WriteSlices(const CFilename& inputPath, const std::vector<unsigned>& channelList,
                          std::uint64_t endIndex, const CFilename& outputPath,
                          const CFilename& markerPath) {
  // Some failures below return without a message, so a text from an earlier call must not remain.
  m_error.clear();
  // The format comes from the record picked in the constructor but the path from the caller, so
  // the two have to belong together.
  std::unique_ptr<CInputfile> in(CreateInputFile(inputPath, m_record.FormatCode));
  if (!in || !in->Open(CFile::modeRead | CFile::typeBinary | CFile::shareExclusive, true) ||
      !in->ReadHeader(0))
    return kFailed;
  const int channels = in->GetChannelCount();
  std::vector<int> list;
  for (std::size_t j = 1; j < channelList.size(); ++j) {
    const unsigned c = channelList[j];
    // One number out of range ends the call before an output is made. The comparison is unsigned,
    // so a huge value cannot turn negative and slip past it.
    if (c < 1 || c > static_cast<unsigned>(channels)) {
      m_error = kv::format(kv::LoadString(39806).c_str(), inputPath.c_str(), c);
      kv::userReport().show(m_error, kv::LoadString(35401), kv::MsgIcon::Error);
      return kFailed;
    }
    list.push_back(static_cast<int>(c));
  }
  if (list.empty()) return kFailed;

  FilePtr marker(std::fopen(markerPath.ToPath().c_str(), "rb"));
  if (!marker) {
    m_error = markerPath + kv::LoadString(35402);
    kv::userReport().show(m_error, kv::LoadString(35401), kv::MsgIcon::Error);
    return kFailed;
  }
  ::fseeko(marker.get(), 0, SEEK_END);
  const off_t length = ::ftello(marker.get());
  // Offsets 1..endIndex belong to the samples, the last four bytes to the count: a shorter
  // file would have its count read as markers.
  if (length < 0 || static_cast<std::uint64_t>(length) < endIndex + 5) {
    m_error = markerPath + ": Markierungsdatei zu kurz";
    kv::userReport().show(m_error, kv::LoadString(35401), kv::MsgIcon::Error);
    return kFailed;
  }
  // The count the header states is that of the marks actually copied; the stored count may
  // include a mark beyond the range.
  std::vector<unsigned char> marks(static_cast<std::size_t>(std::min(endIndex, kBlock)));
  std::uint64_t kept = 0;
  for (std::uint64_t i = 1; i <= endIndex;) {
    const std::size_t len = static_cast<std::size_t>(std::min(kBlock, endIndex - i + 1));
    if (!readAt(marker.get(), i, marks.data(), len)) return kFailed;
    // Only the value 1 counts. This test has to match the one in the copying loop, or the header's
    // count would differ from the samples written.
    kept += static_cast<std::uint64_t>(std::count(marks.begin(), marks.begin() + len, 1));
    i += len;
  }

  // The slices may not replace the recording or the marker file they are read from.
  for (const CFilename& source : {inputPath, markerPath})
    if (WouldReplaceInput(outputPath.ToPath(), source.ToPath())) {
      m_error = ReplacesInputText(outputPath, source);
      kv::userReport().show(m_error, kv::LoadString(35401), kv::MsgIcon::Error);
      return kFailed;
    }
  CFilename outName(outputPath.GetFileName());
  const CFilename outFolder(outputPath.GetDirectory());
  std::unique_ptr<CInputfile> out(CreateOutputFile(outFolder, outName, in->GetFileType()));
  if (!out || !out->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary |
                             CFile::shareExclusive,
                         true))
    return kFailed;
  const int n = static_cast<int>(list.size());
  out->InitNewFile(0, HeaderTemplate(*in), n, kept, in->GetFileType(), in->GetFileType(),
                   in->Header().dataType);
  // Channel 0 of the output is set from input channel 1, whether or not the list contains that
  // channel.
  CopyChannel(*out, 0, *in, 1);
  for (int j = 1; j <= n; ++j) {
    CopyChannel(*out, j, *in, list[static_cast<std::size_t>(j - 1)]);
    out->SetSampleCount(j, kept);
  }
  out->SetSampleCount(-1, kept);
  out->SetSampleRate(in->GetSampleRate(-1), -1);
  // Counts and rate have to be set by now: the header is written here, ahead of the samples, which
  // is why the marks were counted first.
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);
  in->AllocateBuffers(nullptr, 0, 0);

  if (m_progress) {
    m_progress->Restart(35510, kGrey);
    m_progress->ShowFilePair(inputPath, outputPath);
    m_progress->SetInfoText(35536);
  }
  // Only the channels copied are read, block by block; the kept samples are gathered per
  // output channel and written a block at a time.
  BlockBuffers source(channels, kBlock);
  std::vector<double*> reads(static_cast<std::size_t>(channels), nullptr);
  // For the list 4, 2 and an input of five channels, reads becomes null, source[2], null,
  // source[4], null. A channel listed twice is read once and gathered twice.
  for (int c : list) reads[static_cast<std::size_t>(c - 1)] = source[c];
  BlockBuffers gathered(n, kBlock);
  std::vector<const double*> writes(static_cast<std::size_t>(n));
  for (int j = 1; j <= n; ++j) writes[static_cast<std::size_t>(j - 1)] = gathered[j];
  StepWriter writer(*out, kBlock);
  std::uint64_t written = 0, pending = 0;
  int cancelled = 0;
  marks.resize(static_cast<std::size_t>(std::min(endIndex, kBlock)));
  for (std::uint64_t i = 1; i <= endIndex && !cancelled;) {
    const std::size_t len = static_cast<std::size_t>(std::min(kBlock, endIndex - i + 1));
    if (!readAt(marker.get(), i, marks.data(), len)) {
      cancelled = 2;
      break;
    }
    // A block without a single mark costs no read of the recording.
    if (std::find(marks.begin(), marks.begin() + len, 1) != marks.begin() + len) {
      const std::uint64_t got = in->ReadBlockPhysical(i, len, reads.data());
      for (std::size_t k = 0; k < len; ++k) {
        if (marks[k] != 1) continue;
        // A sample past the input's end repeats its last one.
        const std::size_t at = got == 0 ? 0 : std::min<std::size_t>(k, got - 1);
        for (int j = 0; j < n; ++j)
          gathered[j + 1][pending] = source[list[static_cast<std::size_t>(j)]][at];
        // With 70000 marks this writes 65536 samples from index 1; the remaining 4464 follow after
        // the loop from index 65537.
        if (++pending == kBlock) {
          writer.Write(written + 1, pending, writes.data());
          written += pending;
          pending = 0;
        }
      }
    }
    i += len;
    // i already stands at the next block, so i - 1 is the number of samples dealt with.
    if (m_progress) cancelled = m_progress->SetProgress(i - 1, endIndex);
  }
  if (!cancelled && pending) {
    writer.Write(written + 1, pending, writes.data());
    written += pending;
  }
  in->FreeBuffers();
  in->Close();
  if (cancelled) {
    removeOutput(*out);
    return cancelled == 2 ? kFailed : kCancelled;
  }
  out->FreeBuffers();
  out->Close();
  return kWritten;
}
