#pragma once
// CPVSlice: writes a reduced copy of one time-history file of a document that keeps only the
// samples marked in a peak-valley marker file (one byte per sample, offset k for sample k,
// value 1 = keep; the last four bytes hold the number of marked samples, little-endian), as
// the multiaxial counting leaves it for the load-cycle reduction.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CAbort;
class CKolvarDoc;

class CPVSlice {
 public:
  enum Result { kFailed = 0, kWritten = 1, kCancelled = -1 };

  // The file with index `fileIndex` of the document's list; `progress` may be null.
  CPVSlice(const CKolvarDoc& doc, CAbort* progress, int fileIndex);
  virtual ~CPVSlice();
  CPVSlice(const CPVSlice&) = delete;
  CPVSlice& operator=(const CPVSlice&) = delete;

  // Copies channels list[1..n-1] (in that order; entry 0 unused) of the samples 1..endIndex
  // marked with 1. kWritten when the reduced file is complete; kFailed when a file cannot be
  // opened, the marker file does not cover the range, or a write fails (nothing is left then);
  // kCancelled when the person cancelled (the partial output is deleted). The marker file is
  // left to the caller. The output's header states the samples actually written.
  int WriteSlices(const CFilename& inputPath, const std::vector<unsigned>& channelList,
                  std::uint64_t endIndex, const CFilename& outputPath,
                  const CFilename& markerPath);

  const CFilename& InputPath() const { return m_inputPath; }
  const std::string& LastError() const { return m_error; }

 private:
  CAbort* m_progress;
  CInputfileinfo m_record;
  CFilename m_inputPath;
  std::string m_error;
};
