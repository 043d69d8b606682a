/*
 * Turns cycle counts into damage sums per channel and lays out the text report and the tables of
 * damages. The two list functions handle one channel per call: they take the channel the file's
 * counter points at, move the counter on and hand a sum to the CSchadFile.
 * WriteChannelDamageReport works on the damages the CSchadFile holds per file and calls the report
 * head, the S/N table and the sum table itself. Texts are UTF-8, so column widths are measured in
 * characters through the helpers at the top.
 */
#include "core/counting/DamageReport.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/counting/DamCalc.h"
#include "core/counting/FestFile.h"
#include "core/counting/ResultTextFile.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/Inputfile.h"
#include "core/services/OfficeConversions.h"
#include "core/general/Damage.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/NumberText.h"
#include "core/general/ReportFile.h"
#include "office/Workbook.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/OutputSet.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

namespace damage_report {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "ü" with its two bytes
// counts as one character.
std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts just before the first byte of character n + 1, so a multi-byte character is never split. A
// shorter text comes back whole and is not padded; callers that need a full column append blanks
// first or use Fit.
std::string Left(std::string_view s, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) return std::string(s.substr(0, i));
      ++chars;
    }
  }
  return std::string(s);
}

std::string Fit(std::string_view s, std::size_t w) {
  std::string t = Left(s, w);
  const std::size_t c = CharCount(t);
  if (c < w) t.append(w - c, ' ');
  return t;
}

// Strips blanks at both ends and indents by half of what is left of the width. Line feeds are not
// stripped and count as characters: "AB\n" in a width of 80 gets (80 - 3) / 2 = 38 blanks. A text
// as wide as the width or wider is not indented.
std::string Center(std::string_view text, int width) {
  const std::size_t b = text.find_first_not_of(' ');
  std::string t;
  if (b != std::string_view::npos)
    t = std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
  const int n = (width - static_cast<int>(CharCount(t))) / 2;
  if (n > 0) t.insert(0, static_cast<std::size_t>(n), ' ');
  return t;
}

std::string DamageText(double value, const char* format) {
  // The negated comparison also catches NaN, which would pass a plain "value < 1e-100". Negative
  // values end up as "0.0" as well.
  if (!(value >= 1e-100)) return "0.0";
  return FormatExponent(kv::format(format, value));
}

}  // namespace damage_report

using namespace damage_report;

namespace {

const std::string kPad = "   ";

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const CMainDamageParams& paramsOf(std::span<const CMainDamageParams> params, int channel,
                                  const char* where) {
  // Channel numbers count from 1 and the parameter records from 0. Checking here turns a bad
  // channel number into an exception that names the calling function, before the span is indexed.
  if (channel < 1 || static_cast<std::size_t>(channel) > params.size())
    throw std::invalid_argument(std::string(where) + ": channel " + std::to_string(channel) +
                                " has no damage parameters");
  return params[static_cast<std::size_t>(channel) - 1];
}

// A file's damage scaled to the time base; false when the file has no duration to scale by.
bool scaled(double damage, double duration, const CDamCalc& s, double& out) {
  // Without a time base the damage passes unchanged, even for a file of duration 0; only scaling
  // needs the duration.
  if (!(s.Flags & DAMCALC_TIME_BASE)) {
    out = damage;
    return true;
  }
  if (duration == 0.0) return false;
  // Damage is taken as proportional to time: 0.02 in a file of 50 s becomes 0.02 * 1000 / 50 = 0.4
  // for a time base of 1000 s.
  out = damage * s.TimeBase / duration;
  return true;
}

}  // namespace

// ---- Damage list ------------------------------------------------------------------------------

namespace {

// The damage list of one channel from a matrix of `matrixCells` cells: its occupied cells
// (ascending; all of them are searched for when none are given) with their counts taken from
// `matrix`, or with `fromCells` from `givenCounts` (one per occupied cell, none searched for)
// where the caller has no matrix.
// The result file's header is read again unless the caller has just read it.
int damageList(CSchadFile& file, std::size_t matrixCells, std::span<const std::uint64_t> matrix,
               bool fromCells, const std::uint64_t* givenCounts, int channel, CInputfile* resultFile,
               std::span<const std::size_t> occupiedCells, bool headerRead) {
  const std::span<const CMainDamageParams> params = file.GetDamageParams();
  // The `channel` argument is only checked here. The curve used for the damage is looked up
  // further down by the channel number in the class range.
  paramsOf(params, channel, "WriteDamageList");
  const std::vector<CClassRange>& ranges = file.GetClassRanges();
  const int counter = file.GetChannelCounter();
  if (counter < 0 || static_cast<std::size_t>(counter) >= ranges.size())
    throw std::invalid_argument("WriteDamageList: channel counter outside the channel list");
  const CClassRange& range = ranges[static_cast<std::size_t>(counter)];
  // The counter moves on before the return for time data, so successive calls stay in step with
  // the channel list even when nothing is listed. A counter outside the list throws before it is
  // moved.
  file.AdvanceChannelCounter();
  const int p = counter + 1;
  const CDamCalc& settings = file.GetSettings();
  if (settings.Flags & DAMCALC_TIME_DATA) return 1;

  CReportFile* log = file.GetLog();
  if (log) log->WriteText("\n");
  if (resultFile && !headerRead) resultFile->ReadHeader(0);
  const std::vector<unsigned>& takingPart = file.GetTakingPart();
  const int fileNo = file.GetFileCounter();
  // The file counter runs from 1 over the files taking part, and takingPart translates it into an
  // index of the file records. With takingPart = {0, 2}, file number 2 means record 2, not record
  // 1.
  if (fileNo < 1 || static_cast<std::size_t>(fileNo) > takingPart.size() ||
      takingPart[static_cast<std::size_t>(fileNo) - 1] >= file.GetFileRecords().size())
    throw std::invalid_argument("WriteDamageList: file counter outside the files taking part");
  const double multiplier =
      file.GetFileRecords()[takingPart[static_cast<std::size_t>(fileNo) - 1]].Factor;

  const int n = file.GetClassCount();
  // Each direction has one class more than the class count, and the cell of row i and column j is
  // stored at j * side + i.
  const std::size_t side = static_cast<std::size_t>(n) + 1;
  const double width = n > 0 ? (range.Upper - range.Lower) / n : 0.0;
  auto valueOf = [&](double x) {
    // Classes are passed as fractional class numbers, so k + 0.5 is a class centre. Without a
    // result file a range of 0 to 100 in 10 classes gives 3.5 * 10 = 35 for class 3, and 105 for
    // the extra class 10.
    if (resultFile) return resultFile->RawToPhysical(p, x, 2);
    return x <= 0.0 ? range.Lower : range.Lower + x * width;
  };
  // Only rainflow counts are multiplied by the file's factor below; for other kinds the sum takes
  // the counts as they are.
  const bool rainflow = file.GetKindText() == "Rainflow";
  const CMainDamageParams& record = paramsOf(params, range.Channel, "WriteDamageList");
  ValidateDamageParams(record, range.Channel);
  double sum = 0.0;
  bool headWritten = false;
  // A matrix with too few cells is passed over without an error: nothing is listed and the channel
  // still gets its entry, with a damage of 0.
  if (matrixCells >= side * side) {
    // The value of every class centre once, not twice per occupied cell.
    std::vector<double> classValue(side);
    for (std::size_t k = 0; k < side; ++k) classValue[k] = valueOf(static_cast<double>(k) + 0.5);
    // The cells are summed and listed row i by row, but stored column j by column: one walk in
    // the stored order picks out the occupied cells, which are then sorted into rows (j stays
    // ascending in each). The sum keeps its order without striding through a large matrix for
    // every row. The walk has no branch: most cells of a fine matrix are empty.
    thread_local std::vector<std::size_t> walked;
    std::span<const std::size_t> occupied = occupiedCells;
    // With `fromCells` there is no matrix to search, so an empty cell list means that no cell is
    // occupied.
    if (occupied.empty() && !fromCells) {
      // The buffer belongs to the thread and is reused by later calls. Entries beyond `found` are
      // left over from the walk and must not be read, which is why the span below ends there.
      walked.resize(side * side);
      std::size_t found = 0;
      for (std::size_t k = 0; k < side * side; ++k) {
        // Every index is written, but the place is kept only when the count is not zero; otherwise
        // the next index overwrites it. Counts 0, 5, 0, 2 leave the indices 1 and 3.
        walked[found] = k;
        found += matrix[k] != 0;
      }
      occupied = std::span<const std::size_t>(walked.data(), found);
    }
    const std::size_t found = occupied.size();
    // Row and column of each occupied cell, without a division: the indices ascend, so the
    // column only ever moves on. The counts are taken along in the stored order as well.
    thread_local std::vector<std::uint32_t> rowOf, columnOf;
    rowOf.resize(found);
    columnOf.resize(found);
    std::vector<std::size_t> rowStart(side + 1, 0);
    {
      // `base` is the index of the first cell in the current column. With a side of 11, cell 25
      // moves base to 22 and column to 2, which leaves row 3. Cells handed in by a caller must
      // ascend too: an index below base would wrap in the unsigned subtraction.
      std::size_t base = 0;
      std::uint32_t column = 0;
      for (std::size_t f = 0; f < found; ++f) {
        while (occupied[f] - base >= side) base += side, ++column;
        rowOf[f] = static_cast<std::uint32_t>(occupied[f] - base);
        columnOf[f] = column;
        // The count of row i goes one place further on, so that the running sum below turns it
        // into start positions. Rows with 2, 0 and 3 cells give 0, 2, 2, 5, and row i occupies
        // rowStart[i] up to but not including rowStart[i + 1].
        ++rowStart[rowOf[f] + 1];
      }
    }
    for (std::size_t i = 0; i < side; ++i) rowStart[i + 1] += rowStart[i];
    std::vector<std::uint32_t> columns(found);
    std::vector<std::uint64_t> counts(found);
    {
      // Holds the next free place of each row. It is a copy because rowStart itself is still
      // needed as the row limits in the listing loop.
      std::vector<std::size_t> next(rowStart.begin(), rowStart.end() - 1);
      for (std::size_t f = 0; f < found; ++f) {
        const std::size_t to = next[rowOf[f]]++;
        columns[to] = columnOf[f];
        // Given counts are numbered like the occupied cells, matrix counts by cell index; hence f
        // in one case and occupied[f] in the other.
        counts[to] = fromCells ? givenCounts[f] : matrix[occupied[f]];
      }
    }
    for (std::size_t i = 0; i < side; ++i) {
      for (std::size_t at = rowStart[i]; at < rowStart[i + 1]; ++at) {
        const std::size_t j = columns[at];
        // The cell in the last row and last column is left out of both the sum and the list,
        // whatever its count.
        if (i == side - 1 && j == side - 1) continue;
        const std::uint64_t c = counts[at];
        const double a = classValue[j];
        const double b = classValue[i];
        const double d = CalcCycleDamage(a, b, settings.Flags, record);
        const double cell = d * static_cast<double>(c);
        // With 1e-6 per cycle, 200 cycles and a factor of 3 the cell is 2e-4 and the sum grows by
        // 6e-4. The log's damage column shows the cell without the factor, its summary column the
        // sum with it.
        sum += rainflow ? cell * multiplier : cell;
        if (log) {
          if (!headWritten) log->WriteText("Class from\tto\tCycles\tDamage val.\tSummary\n");
          headWritten = true;
          log->WriteText(kv::format("%3d \t %3d \t", static_cast<int>(i), static_cast<int>(j)) +
                         std::to_string(c) + " \t " + kv::format("%20.10e", cell) + " \t " +
                         kv::format("%20.10e", sum) + " \n");
        }
      }
    }
  }
  // Reached with a sum of 0 too, so a channel without occupied cells still has its place in the
  // file's list of channel damages.
  file.AddChannelDamage(sum);
  return 1;
}

}  // namespace

int WriteDamageList(CSchadFile& file, std::span<const std::uint64_t> matrix, int channel,
                    CInputfile* resultFile, std::span<const std::size_t> occupiedCells) {
  return damageList(file, matrix.size(), matrix, false, nullptr, channel, resultFile, occupiedCells, false);
}

int WriteDamageListOfCells(CSchadFile& file, std::size_t matrixCells,
                           std::span<const std::size_t> cells, std::span<const std::uint64_t> counts,
                           int channel, CInputfile* resultFile) {
  // Checked up front because the counts go on as a bare pointer that carries no length.
  if (counts.size() != cells.size())
    throw std::invalid_argument("WriteDamageListOfCells: one count per cell");
  // The matrix is empty and only its cell count is passed, for the size test. The last argument
  // says that the result file's header has been read, so a caller passing a result file must have
  // done that before.
  return damageList(file, matrixCells, {}, true, counts.data(), channel, resultFile, cells, true);
}

// ---- Report head ------------------------------------------------------------------------------

int WriteMinerReport(CSchadFile& file, int withReference, int overrolling, const double* times) {
  const std::vector<CInputfileinfo>& records = file.GetFileRecords();
  const CDamCalc& s = file.GetSettings();
  if (records.empty()) throw std::invalid_argument("WriteMinerReport: no file records");
  const bool relative = s.Relative != 0;
  // The reference index is tested only when the reference line will be written; for absolute
  // damages it may hold anything.
  if (relative && withReference &&
      (s.ReferenceFile < 0 || static_cast<std::size_t>(s.ReferenceFile) >= records.size()))
    throw std::invalid_argument("WriteMinerReport: reference file outside the file records");

  // All parts of date and time come from this one reading of the clock, so they agree even when
  // the report is written across midnight.
  const std::int64_t now = kv::clock().now();
  const int day = std::atoi(kv::formatLocalTime(now, "%d").c_str());
  const int month = std::atoi(kv::formatLocalTime(now, "%m").c_str());
  const int year = std::atoi(kv::formatLocalTime(now, "%Y").c_str());
  std::string date;
  if (month < 1 || month > 12)
    date = kv::format("%02d-%s-%02d", 0, "   ", 0);
  else
    date = kv::format("%02d-%s-%02d", day, GetMonthAbbrev(month).c_str(), year % 100);

  file.Write("\n\n" + kPad + date + std::string(44, ' ') + file.GetEvaluationName() + "\n");
  file.Write(kPad + kv::formatLocalTime(now, "%H:%M:%S\n"));
  file.Write("\n");
  const std::string title = kv::LoadString(overrolling ? 4062 : 4061);
  file.Write(Center(title + "\n"));
  file.Write(Center(std::string(CharCount(title), '=') + "\n\n"));
  switch (s.Flags & 7) {
    case 1: file.Write(Center("M I N E R  O R I G I N A L\n")); break;
    case 2: file.Write(Center("M I N E R  E L E M E N T A R\n")); break;
    default: file.Write(Center("M I N E R   M O D I F I I E D\n")); break;
  }
  if (s.Flags & DAMCALC_TIME_DATA) file.Write(Center(kv::LoadString(4063) + "\n"));
  file.Write(Center(kv::LoadString(relative ? 4064 : 4065) + "\n"));
  if (s.Flags & DAMCALC_TIME_BASE)
    file.Write(Center(kv::LoadString(4066) + " " + kv::format("%.3f", s.TimeBase) + " [s]\n"));
  file.Write(Center("Program:  " + GetProgramTitle() + " (FATIGUE)\n\n"));
  file.Write(kPad + kv::LoadString(35539) + file.GetObjectText() + "\n");
  file.Write(kPad + "Computer: " + kv::computerName() + "\n");
  file.Write(kPad + kv::LoadString(35809) + file.GetPath().GetDirectory(false) + "\n");

  std::vector<std::string> labels(records.size());
  // The name column is at least 38 characters wide and grows to the longest label plus one, so
  // that a blank remains before the factor.
  std::size_t W = 38;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!TakesPartInDamage(records[i])) continue;
    // The number is the record's position in the full list, not a count of the files shown; a
    // skipped record therefore leaves a gap in the numbering.
    labels[i] = kv::format("%02d ", static_cast<int>(i + 1)) +
                std::string(records[i].GetFilename().GetFileName());
    W = std::max(W, CharCount(labels[i]) + 1);
  }
  // Blanks go into the heading one by one until it is W + 19 characters long, which moves the
  // headings behind the name along with their columns: for W = 45 that is a length of 64.
  std::string H = kv::LoadString(times ? 4068 : 4067);
  while (W > CharCount(H) - 19) H.insert(10, " ");
  file.Write(kPad + H + " \n");
  file.Write(kPad + std::string(CharCount(H), '-') + "\n");
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!TakesPartInDamage(records[i])) continue;
    std::string r = labels[i] + std::string(62, ' ');
    if (!times) {
      // Each column is made by appending blanks and cutting at the next column's start. Here the
      // factor starts at W and the description at W + 7; with times the time takes W + 7 and the
      // description moves to W + 14.
      r = Left(r, W) + kv::format("%.5g", records[i].Factor) + std::string(24, ' ');
      r = Left(r, W + 7) + records[i].Description;
    } else {
      r = Left(r, W) + kv::format("%.5g ", records[i].Factor) + std::string(24, ' ');
      // `times` is indexed by record number from 1, skipped records included, so the array needs
      // one entry more than there are records.
      r = Left(r, W + 7) + kv::format("%7.2f", times[i + 1]) + std::string(24, ' ');
      r = Left(r, W + 14) + records[i].Description;
    }
    file.Write(kPad + r + "\n");
  }
  if (relative && withReference)
    file.Write(kPad + "Ref. file : " +
               std::string(records[static_cast<std::size_t>(s.ReferenceFile)].GetPath()) + "\n");
  return 1;
}

// ---- S-N table and damage sum table -----------------------------------------------------------

void WriteSnCurveTable(CSchadFile& file, const std::vector<CClassRange>& channels,
                       std::span<const CMainDamageParams> params, unsigned n) {
  if (channels.size() < n) throw std::invalid_argument("WriteSnCurveTable: too few channels");
  std::vector<const CMainDamageParams*> rec(n);
  // All records are looked up before the first line is written, so a channel without parameters
  // throws without leaving half a table in the report.
  for (unsigned i = 0; i < n; ++i) rec[i] = &paramsOf(params, channels[i].Channel, "WriteSnCurveTable");
  file.Write(Center("S/N-curve definition\n\n"));
  file.Write(kPad + "Chnl   Endur.str. at cycles  k      k'     tg-ten. tg-comp.\n");
  file.Write(kPad + std::string(76, '-') + "\n");
  bool allEqual = true;
  for (unsigned i = 1; i < n; ++i) {
    const CMainDamageParams& a = *rec[0];
    const CMainDamageParams& b = *rec[i];
    if (a.ELim != b.ELim || a.LC != b.LC || a.k != b.k || a.ks != b.ks ||
        a.TanaTen != b.TanaTen || a.TanaComp != b.TanaComp)
      allEqual = false;
  }
  // When the compared values match exactly on all channels, one row marked "all" stands for them;
  // a single channel is shown that way too.
  const unsigned rows = n == 0 ? 0 : (allEqual ? 1 : n);
  for (unsigned i = 0; i < rows; ++i) {
    const CMainDamageParams& r = *rec[i];
    std::string m = allEqual ? Left("all      ", 7)
                             : Left(kv::format("%3d      ", channels[i].Channel), 7);
    m += Left(kv::format("%.2f           ", r.ELim), 11);
    m += Left(kv::format("%.7g      ", r.LC), 11);
    m += Left(kv::format("%.2f      ", r.k), 7);
    // A second exponent above 100 is shown as "INV" instead of its value.
    m += r.ks > 100.0 ? Left("INV                ", 7) : Left(kv::format("%.2f      ", r.ks), 7);
    // Without a mean stress setting both tangent columns show 0.00, whatever the record holds.
    if (r.MeanStress != 0) {
      m += Left(kv::format("%.2f      ", r.TanaTen), 8);
      m += Left(kv::format("%.2f", r.TanaComp), 7);
    } else {
      m += Left(kv::format("%.2f        ", 0.0), 8);
      m += Left(kv::format("%.2f        ", 0.0), 7);
    }
    file.Write(kPad + m + "\n");
  }
  file.Write("\n");
}

void WriteDamageSumTable(CSchadFile& file, CResultTextFile& out,
                         const std::vector<std::string>* fileTexts,
                         const std::vector<CClassRange>& channels, const double* channelSums,
                         int n) {
  const CDamCalc& s = file.GetSettings();
  const auto& damages = file.GetFileDamages();
  const auto& durations = file.GetFileDurations();
  const auto& labels = file.GetFileLabels();
  const std::size_t F = damages.size();
  out.Write(file.GetPath() + "\n");
  std::string head = "File\tTime\t";
  for (int j = 0; j < n; ++j) head += channels.at(static_cast<std::size_t>(j)).Name + "\t";
  out.Write(head + "\n");
  double total = 0.0;
  std::string name;
  for (std::size_t k = 0; k < F; ++k) {
    if (!fileTexts) {
      name = k < labels.size() ? labels[k] : std::string();
    } else {
      std::size_t seen = 0;
      for (std::size_t i = 0; i < fileTexts->size(); ++i) {
        // The k-th damage entry belongs to the k-th text with a positive number, and `seen`
        // advances only on such texts. For "1", "0", "2" and k = 1 the search stops at i = 2, so
        // the label is taken by list position rather than by k.
        if (kv::parseDouble((*fileTexts)[i]) > 0.0 && seen++ == k) {
          name = i < labels.size() ? labels[i] : std::string();
          break;
        }
      }
    }
    const double duration = k < durations.size() ? durations[k] : 0.0;
    // With a time base each row shows that time instead of the file's own, and the SUM row adds it
    // once per file: three files at 1000 s give 3000.
    const double t = (s.Flags & DAMCALC_TIME_BASE) ? s.TimeBase : duration;
    total += t;
    std::string row = name + "\t" + kv::format("%.5G", t) + "\t";
    const std::vector<CSchadKanal>& d = damages[k];
    // A file without any damages keeps its row with name and time only; one with some but too few
    // is treated as an error.
    if (!d.empty()) {
      if (d.size() < static_cast<std::size_t>(n))
        throw std::invalid_argument("WriteDamageSumTable: a file holds fewer damages than channels");
      for (int j = 0; j < n; ++j) {
        double v = 0.0;
        row += scaled(d[static_cast<std::size_t>(j)].Damage, duration, s, v)
                   ? DamageText(v, "%.8G")
                   : std::string("-");
        row += "\t";
      }
    }
    out.Write(row + "\n");
  }
  // A single file needs no SUM row. The channel sums are not formed here: the caller must pass n
  // finished values.
  if (F > 1) {
    std::string row = "SUM  \t" + kv::format("%.8G", total) + "\t";
    for (int j = 0; j < n; ++j) row += DamageText(channelSums[j], "%.9G") + "\t";
    out.Write(row + "\n");
  }
}

// ---- Per-channel report -----------------------------------------------------------------------

int WriteChannelDamageReport(CSchadFile& file, const std::vector<std::string>* fileTexts,
                             std::string sumText, int) {
  const auto& damages = file.GetFileDamages();
  const auto& ranges = file.GetClassRanges();
  const std::size_t F = damages.size();
  const std::size_t n = ranges.size();
  if (F == 0 || n == 0) return 0;
  const CDamCalc& s = file.GetSettings();
  const auto& durations = file.GetFileDurations();
  const auto& labels = file.GetFileLabels();
  const bool relative = s.Relative != 0;
  const bool timeBase = (s.Flags & DAMCALC_TIME_BASE) != 0;
  // These checks come before any output is opened or written, and the loops below index durations,
  // labels, damages and the reference file without testing again.
  if (durations.size() < F || labels.size() < F)
    throw std::invalid_argument("WriteChannelDamageReport: a file without duration or label");
  if (relative && (s.ReferenceFile < 0 || static_cast<std::size_t>(s.ReferenceFile) >= F))
    throw std::invalid_argument("WriteChannelDamageReport: reference file outside the files");
  for (const auto& d : damages)
    if (d.size() < n)
      throw std::invalid_argument("WriteChannelDamageReport: a file without a channel's damage");

  // Filled while the damage blocks are printed and read by the sum table afterwards, so that table
  // has to come after the blocks.
  std::vector<double> sums(n, 0.0);

  const CFilename efaPath = CFilename(file.GetPath()).WithExtension("EFA");
  // The table and its workbook together, or neither.
  kv::OutputSet tables;
  tables.add(efaPath.ToPath());
  tables.add(TextWorkbookName(efaPath).ToPath());
  CResultTextFile efa;
  bool efaOpen = false;
  // Asks again until the file opens or the user gives up. Giving up does not end the report: the
  // text part is still written and the function returns -1.
  for (;;) {
    if (efa.Open(efaPath.ToPath()) == 0) {
      efaOpen = true;
      break;
    }
    if (kv::userReport().show(efaPath + kv::LoadString(35402), kv::LoadString(35401),
                              kv::MsgIcon::Error, kv::MsgButtons::RetryCancel) !=
        kv::MsgAnswer::Retry)
      break;
  }

  WriteMinerReport(file, 1, 0, nullptr);
  file.Write("\n");
  file.Write(Center(kv::LoadString(4081) + "\n\n"));
  auto entry = [&](std::size_t i) {
    const CClassRange& r = ranges[i];
    return Fit(trimRight(kv::format("%3d ", r.Channel) + r.Name) + " [" + trimRight(r.Unit) + "]",
               38);
  };
  // The channels run down two columns. With n = 5, h is 3 and the rows are 1 and 4, 2 and 5, then
  // 3 alone, which is the case of an odd n tested in the loop.
  const std::size_t h = (n + 1) / 2;
  for (std::size_t i = 0; i < h; ++i) {
    std::string row = kPad + entry(i);
    if (n % 2 == 1 && i == h - 1)
      row += "\n";
    else
      row += kPad + entry(i + h) + "\n";
    file.Write(row);
  }
  WriteSnCurveTable(file, ranges, file.GetDamageParams(), static_cast<unsigned>(n));

  const std::string mode = relative ? "relative" : "absolute";
  const std::size_t ref = static_cast<std::size_t>(s.ReferenceFile);
  // Six channels fit on a line, so 8 channels give a block of 6 and one of 2, each listing all
  // files again.
  for (std::size_t j = 0; j < n; j += 6) {
    const std::size_t m = std::min<std::size_t>(6, n - j);
    file.Write(kPad + std::string(27, ' ') + mode + " damage value for channel\n");
    std::string line = kPad + "File           Time     ";
    for (std::size_t k = j; k < j + m; ++k) line += Fit(kv::format("%d", ranges[k].Channel), 10);
    file.Write(line + "\n");
    file.Write(kPad + std::string(79, '-') + "\n");
    // Starts anew in every block because each block runs through all files; the channel sums need
    // no reset, as a channel belongs to one block only.
    double totalDuration = 0.0;
    for (std::size_t f = 0; f < F; ++f) {
      std::string label = labels[f];
      // A label too long for its column is replaced as a whole by "File 01" and so on, not cut.
      if (CharCount(label) > 13) label = kv::format("File %02u", static_cast<unsigned>(f + 1));
      line = Left(kPad + label + std::string(6, ' '), 16) + " " +
             Left(FormatDuration(durations[f]) + "   ", 6) + " ";
      totalDuration += durations[f];
      for (std::size_t k = j; k < j + m; ++k) {
        double d = 0.0;
        std::string field;
        // A damage that cannot be scaled shows as "-" and is not added to the channel sum.
        if (!scaled(damages[f][k].Damage, durations[f], s, d)) {
          field = "-";  // no duration to scale by
        } else {
          sums[k] += d;
          if (!relative) {
            field = DamageText(d, "%.4g");
          } else {
            // The reference is scaled like the file itself. With a time base of 1000 s, 0.02 in 50
            // s gives 0.4, the reference 0.01 in 100 s gives 0.1, and the field shows 4. A
            // reference duration of 0 counts as 1 to avoid a division by zero.
            const double refDuration = durations[ref] == 0.0 ? 1.0 : durations[ref];
            double r = damages[ref][k].Damage;
            if (timeBase) r = r * s.TimeBase / refDuration;
            // A reference damage of zero allows no ratio, hence the "-".
            field = r == 0.0 ? std::string("-") : DamageText(d / r, "%.4g");
          }
        }
        line += Fit(field, 10);
      }
      file.Write(line + "\n");
    }
    // The sum line appears only for absolute damages without a time base and with more than one
    // file. The table file written below has its own SUM row, which depends on the number of files
    // alone.
    if (F > 1 && !relative && !timeBase) {
      line = kPad + Left(sumText + std::string(15, ' '), 13) + " " +
             Left(FormatDuration(totalDuration) + "   ", 6) + " ";
      for (std::size_t k = j; k < j + m; ++k)
        line += Fit(sums[k] == 0.0 ? std::string("-")
                                   : FormatExponent(kv::format("%.4g", sums[k])),
                    10);
      file.Write(line + "\n\n");
    }
  }
  bool tablesWritten = false;  // an .EFA that could not be opened was asked about already
  if (efaOpen) {
    // The sums are absolute even in a relative report, since d is added before it is divided by
    // the reference.
    WriteDamageSumTable(file, efa, fileTexts, ranges, sums.data(), static_cast<int>(n));
    // The text file has to be closed before the conversion reads it. If closing fails, the
    // conversion is skipped and tablesWritten stays false.
    if (!efa.Close())
      kv::userReport().show(kv::format(kv::LoadString(62141).c_str(), std::string(efaPath).c_str()),
                            kv::LoadString(35401), kv::MsgIcon::Error);
    else
      tablesWritten = !ConvertTextToExcel(efaPath, "Damage Values absolut", 0).empty();  // told there
  }

  file.Write("\n");
  // Damage from time data uses no counting classes here, so the ranges are left out.
  if (!(s.Flags & DAMCALC_TIME_DATA)) {
    for (std::size_t j = 0; j < n; j += 6) {
      const std::size_t m = std::min<std::size_t>(6, n - j);
      file.Write(kPad + std::string(27, ' ') + "counting range full scale [EU]\n");
      std::string line = kPad + std::string(6, ' ');
      for (std::size_t k = j; k < j + m; ++k) line += Fit(kv::format("%d", ranges[k].Channel), 13);
      file.Write(line + "\n");
      file.Write(kPad + std::string(79, '-') + "\n");
      line = kPad;
      for (std::size_t k = j; k < j + m; ++k)
        line += Fit(kv::format("%3.1f", ranges[k].Lower) + "\\" +
                        kv::format("%3.1f", ranges[k].Upper),
                    13);
      file.Write(line + "\n\n");
    }
  }
  // Returning without keep() leaves the table and workbook unconfirmed; the report text written
  // through `file` is not part of that set.
  if (!tablesWritten) return -1;
  tables.keep();
  return 1;
}
