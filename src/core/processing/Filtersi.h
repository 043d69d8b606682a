#pragma once
// CFiltersi: the FFT band filter. Each selected channel has up to 15 bands to delete; the
// signal is cut into half-overlapping blocks of n samples, every block is transformed, the
// bands are attenuated with tapered edges, the block is transformed back, and its centre half
// is written. Optionally only the ranges of a range file (".DEL") are filtered and the rest is
// copied. Beside every output the settings are written as a filter file (".FIL") and, on
// request, as a diagonal frequency-response matrix (".FLT").
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/CutFile.h"
#include "core/processing/ProcessingCommand.h"

// The bands of one channel, edges in Hz. Band 1 from 0 to 0: the channel is not filtered.
class CFilterInfo {
 public:
  virtual ~CFilterInfo() = default;
  static constexpr int kBands = 15;
  std::array<double, kBands> lower{};
  std::array<double, kBands> upper{};
  void CopyFilterRecord(const CFilterInfo& other) { lower = other.lower, upper = other.upper; }
  bool Unfiltered() const { return lower[0] == 0.0 && upper[0] == 0.0; }
};

// Whether n is a block size the filter accepts (a power of two from 256 to 131072).
bool IsFilterBlockSize(std::uint64_t n);

// Weights the packed spectrum S (n values: r0, r1, i1, ..., r_{n/2}) for one band to delete
// from fL to fU at the Nyquist frequency fN. A band with equal edges changes nothing.
void ApplyFilterBand(double* s, unsigned n, double fL, double fU, double fN);

// A band as typed into the dialog's table, kept inside 0..fN for blocks of n: a negative lower
// edge is 0, one above fN is (n - 5) fN / n; a negative upper edge is 4 fN / n, one above fN is
// fN; equal edges are 0 to 0.
void ClampTypedBand(double& lower, double& upper, double fN, unsigned n);

// The side file of an output: its name with the file name's extension replaced (a dot in a
// folder name is not an extension).
std::string FilterSidePath(const std::string& path, const char* extension);

// The filter file: "BLOCKSIZE:<n>" and 15 band lines of "lower\tupper\t" per record 1..N.
std::string FilterFileText(const std::vector<CFilterInfo>& records, unsigned blockSize);
// Reads band lines into records 1..N (records[0] unused); a "BLOCKSIZE" line sets blockSize.
void ParseFilterFile(const std::vector<std::string>& lines, std::vector<CFilterInfo>& records,
                     unsigned& blockSize);

class CFiltersi : public CProcessingCommand {
 public:
  CFiltersi(CKolvarDoc& doc, kv::UserReport& report);

  // Records 0..N (0 unused), record k for the k-th entry of the document's channel list.
  std::vector<CFilterInfo> m_records;
  unsigned m_blockSize = 2048;
  std::string m_rangeFile;
  bool m_rangeFileLoaded = false;
  bool m_writeMatrix = false;
  bool m_preset = false;
  bool m_openResults = true;
  bool m_inputFailed = false;

  int ChannelCount() const { return static_cast<int>(m_list.size()) - 1; }
  int ChannelAt(int k) const { return m_list[static_cast<std::size_t>(k)]; }
  // Half the rate of the document's first file (what the dialog shows).
  double FirstNyquist() const;

  // The filter file of `path` (its extension replaced by ".FIL"): 1 read or written, 0 when
  // it could not be opened. Reading refuses a block size the filter does not accept.
  int ReadWriteFilterFile(const std::string& path, bool read);
  // The ".FLT" matrix beside `path` for the input's channels; 0 after a message.
  int WriteFilterMatrix(const std::string& path, CInputfile& in, double nyquist);

  // Checks of the settings before a run: a message and false for a block size outside
  // 256..131072 or a band whose upper edge is not above its lower one.
  bool CheckSettings();
  // 1 when every file was filtered; 0 when the folder is not writable, a file could not be
  // opened or created, or the run was cancelled.
  int RunFftFilter(CAbort& progress);

  // At most this many times the output ranges are widened for one file.
  static constexpr int kMaxWidenings = 3;

 private:
  int FilterFile(CAbort& progress, const CInputfileinfo& r, CFilename& output);

  std::vector<int> m_list{0};
};
