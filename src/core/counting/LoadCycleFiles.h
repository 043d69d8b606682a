#pragma once
// The files of the load cycle creation: the three spectrum inputs (a rainflow collective, the
// level-crossing dataset 227 and a time-at-level table, all text with fixed columns or tabs),
// and the result file: a header of 25 parameter lines and the synthesised load-time history,
// one sample per line, in Windows-1252 with CR LF line ends.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/counting/LoadCycleData.h"

namespace kv {
class UserReport;
}

// The lines of a text without their line ends (LF or CR LF); a line past the end reads as empty.
class LcrLines {
 public:
  explicit LcrLines(std::string_view bytes);
  std::string_view operator[](std::size_t i) const {
    return i < m_lines.size() ? m_lines[i] : std::string_view();
  }
  std::size_t size() const { return m_lines.size(); }

 private:
  std::vector<std::string_view> m_lines;
};

// Columns [from, to) of a line (to = npos: to its end); empty past the end.
std::string_view LcrColumns(std::string_view line, std::size_t from,
                            std::size_t to = std::string_view::npos);
// The usual decimal conversion from the start of a piece of text: leading blanks skipped, the
// number ends at the first character that cannot belong to it. Anything not finite reads as 0.
double LcrNumber(std::string_view text);
// The same for a whole number, clamped to the int range.
int LcrWhole(std::string_view text);

// The n-th (from 1, at most 255) separator-delimited field of a line as a number, after leading
// and trailing separators are removed; an empty field between two separators reads as 0;
// 999.999 when the line has fewer fields.
double GetSeparatedField(int n, std::string_view line, char separator);

// Reads a spectrum file's bytes into the record: the header, then the body of the kind its
// marker line names. Returns the total count read, 0 when the file is refused (the reason
// reported where there is one) or has no marker (input kind left empty).
int ReadLcrInputText(CLCRDaten& d, std::string_view bytes, kv::UserReport* report = nullptr);
// The same from a file; 0 when it cannot be read.
int ReadLcrInputFile(CLCRDaten& d, const std::filesystem::path& file,
                     kv::UserReport* report = nullptr);

// Writes the result file under `file`: header lines 1 to 25 and, with the write-samples flag,
// the samples synthesised from the record's turning-point sequence. Fills the crest factor and
// settles duration, sample rate and frequency band in the record. False (reported) when the
// file cannot be written.
bool WriteLccReport(CLCRDaten& d, const std::filesystem::path& file,
                    kv::UserReport* report = nullptr);

// The picture of the sequence in the record's plot rectangle: the zero line's y and the
// polyline through the turning points.
struct CLcrPlot {
  int zeroY = 0;
  std::vector<std::pair<int, int>> points;
};
CLcrPlot LcrPlotGeometry(const CLCRDaten& d);
