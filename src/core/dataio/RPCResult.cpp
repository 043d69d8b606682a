// RPC III counting results (rainflow from-to matrices of 32-bit counts, time-at-level matrices
// of 64-bit counts) and matrix files (ROWS x COLUMNS cells of LINES complex values).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/dataio/RPCFile.h"
#include "core/general/Globals.h"
#include "core/general/MainClassInfo.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

// A sum of stored counts: the cells are outside input, so the sum saturates instead of
// overflowing.
std::int64_t addCount(std::int64_t total, std::int64_t v) {
  // Two 64-bit values always fit a 128-bit sum, so the limits can be tested before narrowing. The
  // largest 64-bit value plus 5 returns the largest value.
  const __int128 sum = static_cast<__int128>(total) + v;
  if (sum > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (sum < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(sum);
}

// An exponent of 0 gives 1. The product is not checked for overflow, so the base must stay small
// enough for the power.
std::uint64_t ipow(std::uint64_t base, int k) {
  std::uint64_t r = 1;
  for (int i = 0; i < k; ++i) r *= base;
  return r;
}

// Bytes of one "RAINFLOW VERSION 2.0" matrix slot: n * (n + 1) 32-bit cells in whole blocks.
std::uint64_t alignedSlot(std::uint64_t n) { return (n * (n + 1) * 4 + 511) / 512 * 512; }

}  // namespace

// The whole type text must match. Version 2.0 and the older types share the result 0, so callers
// that must tell them apart look at the text again.
int CRPCFile::GetRainflowLayout() const {
  if (m_header.fileTypeText == "RAINFLOW VERSION 2.1") return 210;
  if (m_header.fileTypeText == "RAINFLOW VERSION 2.2") return 220;
  return 0;
}

bool CRPCFile::RainflowCellsInValueOrder() const {
  if (m_matrixType != 400 || GetRainflowLayout() == 0) return false;
  const std::uint64_t e = static_cast<std::uint64_t>(std::max(0, m_header.classCount)) + 1;
  // The straight copy in UnpackRainflowMatrix reads by this square, so it must not be larger than
  // the number of stored cells.
  return CellCount() >= e * e;
}

// Types 400 and 501 count as one axis. WriteResultHeader uses the result as the number of channel
// lists to interleave.
int CRPCFile::GetMatrixDimension() const {
  if (m_matrixType == 502) return 2;
  if (m_matrixType == 503) return 3;
  return 1;
}

std::uint64_t CRPCFile::CellCount() const {
  // The edge is one more than the class count. With 10 classes, type 501 has 11 cells, 502 has
  // 121, 503 has 1331 and the rainflow type 121. A negative class count is treated as 0, which
  // leaves one cell.
  const std::uint64_t e = static_cast<std::uint64_t>(std::max(0, m_header.classCount)) + 1;
  if (m_matrixType > 500 && m_matrixType < 504) return ipow(e, m_matrixType - 500);
  return e * e;
}

// Byte position of matrix c, counted from 1; smaller numbers give the first matrix. Writer and
// reader both seek with it, so a changed stride changes both.
std::uint64_t CRPCFile::MatrixPosition(int c) const {
  const std::uint64_t j = static_cast<std::uint64_t>(std::max(1, c)) - 1;
  const std::uint64_t n = static_cast<std::uint64_t>(std::max(0, m_header.classCount));
  if (m_matrixType == 400) {
    const int layout = GetRainflowLayout();
    // These layouts are packed without padding: with 10 classes, matrix 3 starts 2 * 121 * 4 = 968
    // bytes after the header.
    if (layout == 210 || layout == 220) return headerEnd() + j * (n + 1) * (n + 1) * 4;
    // Here each matrix starts on a multiple of 512 bytes: 10 classes need 440 bytes and take 512,
    // 64 classes need 16640 and take 16896.
    if (m_header.fileTypeText == "RAINFLOW VERSION 2.0") return headerEnd() + j * alignedSlot(n);
    // Older types keep two matrices in one slot, so matrices 1 and 2 share a position and 3 starts
    // the next slot. UnpackRainflowMatrix separates the pair by the parity of its start argument.
    return headerEnd() + (j / 2) * alignedSlot(n);
  }
  return headerEnd() + j * CellCount() * 8;
}

void CRPCFile::AddTimeAtLevelInfo(int index, double mean, double rms) {
  if (index < 0) return;
  if (m_infos.empty()) m_infos.resize(1);
  // The list grows to the highest index given, and the entries skipped on the way keep their
  // default values. WriteResultHeader looks entries up by channel number.
  if (m_infos.size() <= static_cast<std::size_t>(index)) m_infos.resize(static_cast<std::size_t>(index) + 1);
  m_infos[static_cast<std::size_t>(index)].m_first = mean;
  m_infos[static_cast<std::size_t>(index)].m_second = rms;
}

// The pointer leads into m_infos and becomes invalid when AddTimeAtLevelInfo makes the list grow.
const CVerweilInfo* CRPCFile::TimeAtLevelInfo(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_infos.size()) return nullptr;
  return &m_infos[static_cast<std::size_t>(index)];
}

// ---- The result header -----------------------------------------------------------------------

int CRPCFile::WriteResultHeader(std::uint64_t first, std::uint64_t last, int classCount,
                                CInputfile* source,
                                const std::vector<std::vector<int>>* axisChannels,
                                const std::vector<CMainClassInfo>* classRanges,
                                std::string_view mode, int matrixType) {
  // Bad arguments are refused before the object or the file is changed.
  if (!source || !axisChannels || axisChannels->empty() || !classRanges) return 0;
  // The type must be set before GetMatrixDimension is asked on the next line.
  m_matrixType = matrixType;
  const int axes = std::min<int>(GetMatrixDimension(), static_cast<int>(axisChannels->size()));
  // The counted channels alternate over the axes: x1, y1, x2, y2, ...
  std::vector<int> list{0};
  // Entry 0 of each list is skipped. Lists {0,1,2} and {0,5,6} become 0, 1, 5, 2, 6.
  for (std::size_t w = 1; w < (*axisChannels)[0].size(); ++w)
    for (int k = 0; k < axes; ++k)
      if (w < (*axisChannels)[static_cast<std::size_t>(k)].size())
        list.push_back((*axisChannels)[static_cast<std::size_t>(k)][w]);
  int counted = 0;
  // Rainflow results count the interleaved list, which comes from the first axis alone.
  // Time-at-level results add up the lists of their axes, so two axes of two channels give 4.
  if (matrixType < 501) {
    counted = static_cast<int>(list.size()) - 1;
  } else {
    for (int k = 0; k < axes; ++k)
      counted += std::max<int>(0, static_cast<int>((*axisChannels)[static_cast<std::size_t>(k)].size()) - 1);
  }
  const bool fileMode = mode == "File";
  // Each channel gets eight records, and type 501 adds MEAN and RMS. This number must follow the
  // records written in the channel loop.
  const int perChannel = matrixType == 501 ? 10 : 8;
  const int parents = static_cast<int>(m_parents.size());
  // The 12 are the ten records before the channel loop plus DATE and OPERATION. A record added
  // below without being planned here could run past the header blocks.
  const int planned = perChannel * counted + parents + 12;
  m_headerBlocks = (planned * kRecordSize + kBlockSize - 1) / kBlockSize;
  const double rate = source->GetSampleRate(-1);

  SeekToBegin();
  WriteHeaderRecord("FORMAT", "BINARYM");
  WriteRecordInt("NUM_HEADER_BLOCKS", m_headerBlocks);
  WriteRecordInt("NUM_PARAMS", planned);
  WriteHeaderRecord("FILE_TYPE", matrixType == 400 ? "RAINFLOW VERSION 2.2" : "TIME AT LEVEL VERSION 2.5");
  WriteRecordInt("MATRIX_TYPE", matrixType);
  WriteRecordUnsigned("CLASSES", static_cast<unsigned>(classCount));
  WriteRecordInt("CHANNELS", counted);
  WriteRecordDouble("DELTA_T", 1.0 / rate);
  // Sample numbers count from 1 and the range includes its last sample: samples 1 to 1000 at 500
  // per second give BEGIN 0 and END 2.
  WriteHeaderRecord("BEGIN", kv::format("%f", (static_cast<double>(first) - 1.0) / rate));
  WriteHeaderRecord("END", kv::format("%f", static_cast<double>(last) / rate));
  for (int j = 1; j <= counted; ++j) {
    // In "File" mode the result channels are numbered straight through; otherwise j stands for the
    // j-th interleaved channel, or for itself past the list's end.
    const int m = fileMode || static_cast<std::size_t>(j) >= list.size() ? j : list[static_cast<std::size_t>(j)];
    const std::string s = kv::format("%d", j);
    double upper = 0.0, lower = 0.0;
    // Class ranges are stored from 0 while channels count from 1. A channel without a range keeps
    // both limits at 0.
    if (m >= 1 && static_cast<std::size_t>(m) <= classRanges->size()) {
      upper = (*classRanges)[static_cast<std::size_t>(m) - 1].Upper;
      lower = (*classRanges)[static_cast<std::size_t>(m) - 1].Lower;
    }
    WriteHeaderText("MAP.CHAN_", s, kv::format("%u", static_cast<unsigned>(m)));
    // The scale is the width of one class: limits of -100 and 100 with 50 classes give 4.
    WriteHeaderText("SCALE.CHAN_", s, kv::format("%f", classCount > 0 ? (upper - lower) / classCount : 0.0));
    WriteHeaderText("VORL.CHAN_", s, kv::format("%f", 0.0));
    WriteHeaderText("MIN.CHAN_", s, kv::format("%f", lower));
    WriteHeaderText("MAX.CHAN_", s, kv::format("%f", upper));
    WriteHeaderText("HYST.CHAN_", s, kv::format("%f", 100.0));
    WriteHeaderText("DESC.CHAN_", s, source->GetChannelName(m));
    WriteHeaderText("UNITS.CHAN_", s, source->GetChannelUnit(m));
    if (matrixType == 501) {
      const CVerweilInfo* info = TimeAtLevelInfo(m);
      WriteHeaderText("MEAN.CHAN_", s, kv::format("%f", info ? info->m_first : 0.0));
      WriteHeaderText("RMS.CHAN_", s, kv::format("%f", info ? info->m_second : 0.0));
    }
  }
  WriteHeaderRecord("DATE", kv::formatLocalTime(kv::clock().now(), "%d-%m-%y %H:%M"));
  WriteHeaderRecord("OPERATION", GetProgramTitle() + " Rainflow");
  for (int i = 0; i < parents; ++i) {
    // The parent's file name without its folder, whichever separator the folder uses.
    const std::string name = CFilename(m_parents[static_cast<std::size_t>(i)]).GetFileName();
    WriteHeaderText("PARENT_", kv::format("%d", i + 1), name.substr(0, kValueSize));
  }
  // Blank records fill the last header block. Without the test, records that end exactly on a
  // block edge would be followed by a whole block of padding.
  if ((planned * kRecordSize) % kBlockSize != 0)
    for (int k = 0; k < (kBlockSize - (planned * kRecordSize) % kBlockSize) / kRecordSize; ++k)
      WriteHeaderRecord("", "");
  // The file is only ever lengthened here, so matrices already behind the header are kept.
  if (GetLength() < headerEnd()) SetLength(headerEnd());
  m_channelOrder.clear();
  // The header just written is read back, so the object describes the file as it now is.
  const std::vector<CVerweilInfo> infos = m_infos;
  ReadHeader(0);
  // Mean and RMS values set beforehand are put back if reading the header left none.
  if (m_infos.empty()) m_infos = infos;
  return 1;
}

// ---- Count matrices --------------------------------------------------------------------------

void CRPCFile::WriteCountMatrix(int c, int column, const double* re, const double* im,
                                const std::uint64_t* cells) {
  if (m_matrixType == 0 && m_lines == 0) return;
  const std::uint64_t n = static_cast<std::uint64_t>(std::max(0, m_header.classCount));
  if (m_matrixType == 400) {
    // The caller's array must hold n * (n + 1) cells for version 2.0 and (n + 1) * (n + 1) for 2.1
    // and 2.2: 110 or 121 with 10 classes.
    if (!cells) return;
    const std::string& type = m_header.fileTypeText;
    const bool v20 = type == "RAINFLOW VERSION 2.0";
    const bool v2x = type == "RAINFLOW VERSION 2.1" || type == "RAINFLOW VERSION 2.2";
    // Older rainflow types can be read but are not written.
    if (!v20 && !v2x) return;
    std::vector<std::uint32_t> buffer((n + 1) * (n + 1), 0);
    const std::size_t count = v20 ? static_cast<std::size_t>(n * (n + 1)) : buffer.size();
    for (std::size_t i = 0; i < count; ++i) buffer[i] = static_cast<std::uint32_t>(cells[i]);
    // A matrix number below 1 appends at the end of the file. The time-at-level branch has no such
    // case, since MatrixPosition turns those numbers into 1.
    if (c >= 1) Seek(static_cast<std::int64_t>(MatrixPosition(c)), begin);
    else SeekToEnd();
    Write(buffer.data(), count * 4);
    if (v20 && (count * 4) % kBlockSize != 0)
      for (std::size_t k = 0; k < (kBlockSize - (count * 4) % kBlockSize) / kRecordSize; ++k)
        WriteHeaderRecord("", "");
    return;
  }
  if (m_matrixType > 500 && m_matrixType < 504) {
    if (!cells) return;
    Seek(static_cast<std::int64_t>(MatrixPosition(c)), begin);
    Write(cells, static_cast<std::size_t>(CellCount() * 8));
    return;
  }
  // Matrix files: one cell (row c, column `column`).
  if (c < 1 || column < 1 || m_lines <= 0) return;
  const std::size_t lines = static_cast<std::size_t>(m_lines);
  m_line.assign(2 * lines, 0.0f);
  for (std::size_t i = 0; i < lines; ++i) {
    // Each line is stored as a real and an imaginary float in turn, and an array that is not given
    // is written as zeros.
    m_line[2 * i] = re ? static_cast<float>(re[i]) : 0.0f;
    m_line[2 * i + 1] = im ? static_cast<float>(im[i]) : 0.0f;
  }
  // Cells run down the columns. With 3 rows, row 2 of column 3 has index 2 * 3 + 1 = 7, and with
  // 100 lines it starts 5600 bytes after the header.
  const std::uint64_t index = static_cast<std::uint64_t>(column - 1) * static_cast<std::uint64_t>(m_rows) +
                              static_cast<std::uint64_t>(c - 1);
  const std::uint64_t position = headerEnd() + index * lines * 8;
  // Cells written down a column follow each other in the file, so the seek is needed only when the
  // order is broken.
  if (GetPosition() != position) Seek(static_cast<std::int64_t>(position), begin);
  Write(m_line.data(), lines * 8);
}

void CRPCFile::ReadCountMatrix(int c, int column, double** re, double** im, std::uint64_t* cells) {
  if (c < 1) c = 1;
  // The outputs stay untouched for this type, so callers must preset them, as
  // ReadCountMatrixDouble does with zeros.
  if (m_header.fileTypeText == "VERWEILDAUER VERSION 2.2") return;
  const std::uint64_t n = static_cast<std::uint64_t>(std::max(0, m_header.classCount));
  if (m_matrixType == 400) {
    if (!cells) return;
    std::vector<std::uint32_t> buffer((n + 1) * (n + 1), 0);
    const int layout = GetRainflowLayout();
    const std::size_t count = layout == 210 || layout == 220 ? buffer.size() : static_cast<std::size_t>(n * (n + 1));
    Seek(static_cast<std::int64_t>(MatrixPosition(c)), begin);
    Read(buffer.data(), count * 4);  // a short file leaves the missing cells 0
    // The whole square is handed over even when the file stores only n * (n + 1) cells; the rest
    // is 0. The caller's array must therefore hold (n + 1) * (n + 1) values.
    for (std::size_t i = 0; i < buffer.size(); ++i) cells[i] = buffer[i];
    return;
  }
  if (m_matrixType > 500 && m_matrixType < 504) {
    if (!cells) return;
    const std::size_t count = static_cast<std::size_t>(CellCount());
    std::fill(cells, cells + count, 0);
    Seek(static_cast<std::int64_t>(MatrixPosition(c)), begin);
    Read(cells, count * 8);
    return;
  }
  if (m_matrixType >= 500 || m_lines <= 0) return;
  const std::size_t lines = static_cast<std::size_t>(m_lines);
  if (m_line.size() != 2 * lines) m_line.assign(2 * lines, 0.0f);
  m_re.assign(lines, 0.0);
  m_im.assign(lines, 0.0);
  const int b = column < 1 ? 1 : column;
  // Store 2 is the column order WriteCountMatrix uses. With any other store the column is ignored
  // and c alone selects the cell.
  const std::uint64_t index = m_matrixStore == 2
                                  ? static_cast<std::uint64_t>(b - 1) * static_cast<std::uint64_t>(m_rows) +
                                        static_cast<std::uint64_t>(c - 1)
                                  : static_cast<std::uint64_t>(c - 1);
  // The line buffer is reused between calls, so it is cleared first; otherwise a short read would
  // leave values of the previous cell in it.
  std::fill(m_line.begin(), m_line.end(), 0.0f);
  Seek(static_cast<std::int64_t>(headerEnd() + index * lines * 8), begin);
  Read(m_line.data(), lines * 8);
  for (std::size_t i = 0; i < lines; ++i) {
    m_re[i] = m_line[2 * i];
    m_im[i] = m_line[2 * i + 1];
  }
  // The caller gets pointers into the object's own arrays, which the next matrix-file read
  // overwrites.
  if (re) *re = m_re.data();
  if (im) *im = m_im.data();
}

void CRPCFile::WriteCountMatrixDouble(int c, int, int, int, const double* values) {
  if (!values) return;
  const std::size_t count = static_cast<std::size_t>(CellCount());
  std::vector<std::uint64_t> cells(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    // Adding 0.2 before truncation lifts counts that lie just below a whole number: 2.9 becomes 3,
    // while 2.7 becomes 2.
    const double v = std::trunc(values[i] + 0.2);
    // Converting a negative double straight to an unsigned type is undefined, so it goes through
    // the signed type and keeps its bit pattern.
    cells[i] = v > 0.0 ? static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
  }
  WriteCountMatrix(c, 0, nullptr, nullptr, cells.data());
}

int CRPCFile::ReadCountMatrixDouble(int c, int column, int, int, double* values, double* sum) {
  const std::size_t count = static_cast<std::size_t>(CellCount());
  std::vector<std::uint64_t> cells(count, 0);
  ReadCountMatrix(c, column, nullptr, nullptr, cells.data());
  int nonZero = 0;
  double total = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    // Time-at-level cells are 64-bit and may carry a sign: a stored -1 would otherwise read as
    // about 1.8e19. Rainflow cells were widened from 32 bits and cannot be negative.
    const double v = m_matrixType > 500 ? static_cast<double>(static_cast<std::int64_t>(cells[i]))
                                        : static_cast<double>(cells[i]);
    if (values) values[i] = v;
    if (v != 0.0) {
      ++nonZero;
      total += v;
    }
  }
  if (sum) *sum = total;
  return nonZero;
}

// The result depends on the type: the total count for 400 and 502, the index of the slice found
// for 503. Likewise, start selects one of a pair in old rainflow files, but the first slice to
// search for 503. The values have the edge n + 1 for rainflow and n for the others.
std::int64_t CRPCFile::UnpackRainflowMatrix(int start, const std::uint64_t* cells, double* values,
                                            std::int64_t* nonZero) {
  if (!cells || !values) return 0;
  const std::int64_t n = std::max(0, m_header.classCount);
  const std::int64_t e = n + 1;
  const std::int64_t stored = static_cast<std::int64_t>(CellCount());
  // Indexes outside the stored cells read as 0, which the older layout below relies on.
  auto cell = [&](std::int64_t i) -> std::int64_t {
    return i >= 0 && i < stored ? static_cast<std::int64_t>(cells[i]) : 0;
  };
  std::int64_t count = 0;
  if (m_matrixType == 400) {
    std::int64_t total = 0;
    const std::string& type = m_header.fileTypeText;
    const bool v2 = type.find("RAINFLOW VERSION 2") != std::string::npos;
    const int layout = GetRainflowLayout();
    // The present layouts store the matrix in the values' own order: a straight copy, counted
    // at the end. A negative stored count makes the running, clamped total depend on the order,
    // so such a matrix takes the cell-by-cell way below.
    if (RainflowCellsInValueOrder()) {
      const std::int64_t last = e * e - 1;  // the corner cell is not part of the matrix
      // The sum is clamped once at the end. Without negative counts this equals the clamped
      // running total.
      __int128 sum = 0;
      bool negative = false;
      for (std::int64_t k = 0; k < last; ++k) {
        const std::int64_t v = static_cast<std::int64_t>(cells[k]);
        values[k] = static_cast<double>(v);
        count += v != 0;
        negative |= v < 0;
        sum += v;
      }
      values[last] = 0.0;
      if (!negative) {
        if (nonZero) *nonZero = count;
        return sum > std::numeric_limits<std::int64_t>::max()
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(sum);
      }
      // The slower way starts over, so the count begins again and the values are rewritten.
      count = 0;
    }
    std::fill(values, values + e * e, 0.0);
    // Row by row: the values are written in their own order, and the usual layouts are read in
    // theirs too; a composition unpacks every matrix of every file, and going down the columns
    // cost more than reading the file.
    for (std::int64_t r = 0; r <= n; ++r) {
      // Version 2 matrices are read in full except for the corner cell; older ones fill only the
      // columns from the diagonal on.
      const std::int64_t firstCol = v2 ? 0 : r;
      const std::int64_t lastCol = v2 && r == n ? n - 1 : n;
      for (std::int64_t col = firstCol; col <= lastCol; ++col) {
        std::int64_t v;
        // The row stride is n + 1 for versions 2.1 and 2.2 and n for 2.0. With 10 classes, row 2
        // and column 3 is cell 25 or cell 23.
        if (v2) v = cell(layout ? col + r * e : col + r * n);
        else v = start % 2 ? cell(col + r * n) : cell(n * (n - col + 1) - r - 1);
        values[r * e + col] = static_cast<double>(v);
        if (v != 0) ++count;
        total = addCount(total, v);
      }
    }
    if (nonZero) *nonZero = count;
    return total;
  }
  // Time-at-level matrices are stored with the edge n + 1; the last class (the overflow class
  // of the counting) is left out, so the values have the edge n.
  if (m_matrixType == 502) {
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < n; ++i)
      for (std::int64_t c = 0; c < n; ++c) {
        // The index uses the stored edge and the target the shorter one: with 10 classes, cell (2,
        // 3) moves from 25 to 23.
        const std::int64_t v = cell(i * e + c);
        values[i * n + c] = static_cast<double>(v);
        if (v != 0) ++count;
        total = addCount(total, v);
      }
    if (nonZero) *nonZero = count;
    return total;
  }
  if (m_matrixType == 503) {
    // Slices without counts are passed over, so a caller can walk through the filled ones by
    // starting again at the returned index plus 1.
    for (std::int64_t s = std::max(0, start); s < n; ++s) {
      bool any = false;
      for (std::int64_t j = 0; j < n; ++j)
        for (std::int64_t k = 0; k < n; ++k) {
          // The slice index runs fastest in the file: with 10 classes, s = 1, j = 2, k = 3 is cell
          // 1 + 11 * (2 + 33) = 386.
          const std::int64_t v = cell(s + e * (j + e * k));
          values[j * n + k] = static_cast<double>(v);
          if (v != 0) any = true;
        }
      if (any) {
        for (std::int64_t i = 0; i < n * n; ++i)
          if (values[i] != 0.0) ++count;
        if (nonZero) *nonZero = count;
        return s;
      }
    }
    if (nonZero) *nonZero = 0;
    return -1;  // no slice from `start` on holds a count
  }
  // Other types, 501 included, unpack nothing and leave the values and the non-zero count as they
  // were.
  return 0;
}

// ---- Matrix files ----------------------------------------------------------------------------

int CRPCFile::WriteMatrixHeader() {
  const HEADER& h = m_header;
  const int n = h.channelCount;
  // Only channels with an id get a SIM_ID record, so these are counted one by one.
  int simIds = 0;
  for (int i = 1; i <= n; ++i)
    if (const DS_Typ* d = Channel(i); d && !d->simId.empty()) ++simIds;
  const int parents = static_cast<int>(m_parents.size());
  const int planned = parents + 1 + 4 * n + 20 + simIds;
  m_headerBlocks = (planned * kRecordSize + kBlockSize - 1) / kBlockSize;
  // ReadCountMatrix picks its cell index by this value, so it must match the column order in which
  // WriteCountMatrix stores cells.
  m_matrixStore = 2;
  SeekToBegin();
  WriteHeaderRecord("FORMAT", "BINARY_IEEE_LITTLE_END");
  WriteRecordInt("NUM_HEADER_BLOCKS", m_headerBlocks);
  WriteRecordInt("NUM_PARAMS", planned);
  WriteHeaderRecord("FILE_TYPE", "MATRIX");
  WriteRecordInt("MATRIX_TYPE", m_matrixType);
  WriteRecordInt("MATRIX_STORE", 2);
  WriteHeaderRecord("DATA_TYPE", "FLOATING_POINT");
  WriteHeaderRecord("INT_FULL_SCALE", "32752");
  // The line spacing is half the sample rate divided by the lines: 1000 per second with 500 lines
  // gives 1. Without lines it is 0.
  WriteHeaderRecord("DELTA_F", kv::format("%f", m_lines > 0 ? GetSampleRate(-1) / (2.0 * m_lines) : 0.0));
  WriteRecordInt("LINES", m_lines);
  WriteRecordInt("ROWS", m_rows);
  WriteRecordInt("COLUMNS", m_columns);
  WriteRecordInt("PARTITIONS", 1);
  WriteRecordInt("MATRIX_STORE", 2);
  WriteRecordInt("PART.ROW_1", 1);
  WriteRecordInt("PART.COL_1", 1);
  WriteRecordInt("PART.NROW_1", m_rows);
  WriteRecordInt("PART.NCOL_1", m_columns);
  WriteRecordInt("NUM_BLOCKS", m_numBlocks);
  WriteHeaderRecord("WINDOWTYPE", m_windowType);
  // The record's number and the channel are passed separately because columns are numbered from 1
  // again.
  auto texts = [&](const char* kind, const char* simKey, int number, int channel) {
    const std::string s = kv::format("%d", number);
    WriteHeaderText(std::string("desc.") + kind, s, GetChannelName(channel));
    WriteHeaderText(std::string("units.") + kind, s, GetChannelUnit(channel));
    const std::string sim = GetChannelSimId(channel);
    if (!sim.empty() && channel <= n) WriteHeaderText(simKey, s, sim);
  };
  for (int r = 1; r <= m_rows; ++r) texts("row_", "SIM_ID.ROW_", r, r);
  // Column channels follow the row channels: with 3 rows, column 1 takes its texts from channel 4.
  for (int c = 1; c <= m_columns; ++c) texts("col_", "SIM_ID.COL_", c, m_rows + c);
  WriteHeaderRecord("DATE", kv::formatLocalTime(kv::clock().now(), "%d-%m-%y %H:%M"));
  WriteHeaderRecord("OPERATION", m_operation);
  for (int i = 0; i < parents; ++i)
    WriteHeaderText("PARENT_", kv::format("%d", i + 1), m_parents[static_cast<std::size_t>(i)]);
  if ((planned * kRecordSize) % kBlockSize != 0)
    for (int k = 0; k < (kBlockSize - (planned * kRecordSize) % kBlockSize) / kRecordSize; ++k)
      WriteHeaderRecord("", "");
  // Records planned but not written stay zero records inside the header blocks, so the file
  // is a whole header even before its first cell is written.
  if (GetLength() < headerEnd()) SetLength(headerEnd());
  return 1;
}
