/*
 * Adds up each channel's damage over the counted files, appends the sums as one row to a
 * tab-separated status table, and writes a comparison with the table's reference rows into the
 * damage file. WriteTestStatusReport drives this and uses the two status_report functions for the
 * text. The references are read before the new row is appended, so the current sums are compared
 * with earlier rows; only when there are none do the sums serve as their own reference. The trend
 * files come last because they are made from the finished table.
 */
#include "core/counting/TestStatusReport.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "core/counting/DamageReport.h"
#include "core/counting/SchadFile.h"
#include "core/general/FileUtilities.h"
#include "core/counting/TrendFile.h"
#include "core/services/PassTrendFiles.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

namespace {

// Rows that ReadStatusTable delivers beyond this number take no part in the comparison.
constexpr int kMaxReferences = 10;

// `line` padded with blanks and cut so that it ends at column `c` (counted in the 8-bit
// characters of the file).
void cutTo(std::string& line, std::size_t c) {
  // A letter such as "ü" is two bytes in UTF-8 but one in the code page, so resizing the UTF-8
  // text would shift the columns and could split a character.
  std::string bytes = kv::utf8ToCp1252(line);
  bytes.resize(c, ' ');
  line = kv::cp1252ToUtf8(bytes);
}

std::string fit(std::string text, std::size_t w) {
  cutTo(text, w);
  return text;
}

bool hasFolder(const std::string& path) { return path.find_first_of("\\/") != std::string::npos; }

// The path up to, not including, its last "." (the whole path without one).
std::string stemOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// The four fixed columns must stay in step with the row built in WriteTestStatusReport and with
// the four leading values skipped when the references are read.
std::string headerLine(const CSchadFile& file) {
  std::string h = "Date\tTime\tPasses\tRuntime\t";
  for (const CClassRange& c : file.GetClassRanges()) h += c.Name + "\t";
  return h + "\t\n";
}

}  // namespace

namespace status_report {

// The counts are cut to whole passes, but the percentage uses the uncut values: 12.5 of 50 shows
// 12, 50 and 25 percent.
std::string StatusLines(double done, double target, double passDuration) {
  const int doneInt = static_cast<int>(done);
  const int targetInt = static_cast<int>(target);
  std::string s;
  // A test without a target has no percentage.
  if (target != 0.0)
    s = kv::format(kv::LoadString(64835).c_str(), doneInt, targetInt,
                   done / target * 100.0);
  else
    s = kv::format(kv::LoadString(64836).c_str(), doneInt, targetInt, "-");
  // `passDuration` is in seconds: 1200 passes of 30 s give 10 hours.
  s += kv::format(kv::LoadString(64842).c_str(), done * passDuration / 3600.0);
  s += kv::LoadString(4059) + "\n\n";
  return s;
}

// Needs at least one reference row, and one value per channel in `sums` and in each row; none of
// this is checked here. One reference gives a table with notes, two are shown side by side, and
// more are reduced to their lowest and highest value.
std::string ComparisonTable(const CSchadFile& file, const std::vector<double>& sums,
                            const std::vector<std::vector<double>>& references) {
  const std::vector<CClassRange>& channels = file.GetClassRanges();
  const std::size_t R = references.size();
  std::string out;
  const std::string shortRule = "   " + std::string(76, '-') + "\n";
  const std::string longRule = "   " + std::string(87, '-') + "\n";
  if (R == 1) {
    out += kv::LoadString(4056) + "\n" + shortRule;
  } else if (R == 2) {
    out += kv::LoadString(4057) + "\n" + longRule;
  } else {
    out += kv::LoadString(4060) + kv::format("%i", static_cast<int>(R)) + "\n\n";
    out += kv::LoadString(4058) + "\n" + longRule;
  }
  const std::vector<std::string>* notes = file.GetChannelNotes();
  for (std::size_t k = 0; k < channels.size(); ++k) {
    const double s = sums[k];
    std::string line = "   " + kv::format("%3d ", channels[k].Channel) + channels[k].Name;
    // Each cell is padded or cut to a fixed end column, so a long channel name loses its tail
    // instead of pushing the numbers to the right.
    cutTo(line, 29);
    if (R == 1) {
      const double r1 = references[0][k];
      line += kv::format("%.4g", r1);
      cutTo(line, 40);
      line += kv::format("%.4g", s);
      cutTo(line, 51);
      // The multiplier is the fifth root of reference over current damage, which takes damage to
      // grow with the fifth power of the load. With a reference of 0.32 and a sum of 0.01 the
      // ratio is 0.0313 and the multiplier 32^0.2 = 2. A reference of 0 gives dashes, as nothing
      // can be divided by it.
      if (r1 > 0.0) {
        line += fit(kv::format("   %.3g", s / r1), 14);
        // No damage now: the multiplier has no finite value.
        line += s != 0.0 ? fit(kv::format(" %.3g", std::pow(r1 / s, 0.2)), 7) : "     - ";
      } else {
        line += fit("     -", 14) + "     - ";
      }
      // Notes are indexed from 1, so channel k has its note at k + 1; a missing or shorter list
      // just leaves the note out.
      if (notes && notes->size() > k + 1) line += " " + (*notes)[k + 1];
    } else {
      double lo = references[0][k], hi = references[0][k];
      for (const auto& ref : references) {
        lo = std::min(lo, ref[k]);
        hi = std::max(hi, ref[k]);
      }
      // Two references appear in table order, not sorted, although the ratio below still works
      // with the lower and the higher one.
      line += kv::format("%.4g", R == 2 ? references[0][k] : lo);
      cutTo(line, 40);
      line += kv::format("%.4g", R == 2 ? references[1][k] : hi);
      cutTo(line, 51);
      line += kv::format("%.4g", s);
      cutTo(line, 62);
      // One reference of 0 is enough to drop ratio and multiplier, even if the others are above 0.
      if (hi == 0.0 || lo == 0.0) {
        line += "     -" + std::string(10, ' ');
      } else {
        // A sum within the reference range counts as 1. For references 0.2 to 0.4, a sum of 0.3
        // gives 1, 0.8 gives 2 and 0.1 gives 0.5, each measured from the nearer limit.
        const double q = s > hi ? s / hi : s < lo ? s / lo : 1.0;
        line += fit(kv::format("     %.3g", q), 10);
        line += q != 0.0 ? fit(kv::format("   %.3g", std::pow(1.0 / q, 0.2)), 10)
                         : fit("   -", 10);
      }
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace status_report

// An empty result does not mean that nothing was written: if the table or a trend fails, the
// report text has already gone to the damage file.
std::string WriteTestStatusReport(CSchadFile& file, std::string folder, int passesDone,
                                  double done, double target, double passDuration,
                                  const double* fileTimes, const std::string& tableAside) {
  const auto& perFile = file.GetFileDamages();
  const std::vector<CClassRange>& channels = file.GetClassRanges();
  const std::size_t n = channels.size();
  if (perFile.empty() || n == 0) return {};

  std::string damagePath = file.GetPath();
  // The folder is joined as it stands, so it must bring its own trailing separator.
  if (folder.size() >= 2 && !hasFolder(damagePath)) damagePath = folder + damagePath;

  const std::int64_t now = kv::clock().now();
  std::string date, time;
  {
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    date = kv::format("%02d-%s-%02d", tm.tm_mday, GetMonthAbbrev(tm.tm_mon + 1).c_str(),
                      (tm.tm_year + 1900) % 100);
    time = kv::formatLocalTime(now, "%H:%M:%S");
  }

  std::string tablePath = tableAside.empty() ? stemOf(damagePath) + ".STR" : tableAside;
  // Summed before any file is touched, so a damage list that is too short throws with the table
  // and the damage file unchanged.
  std::vector<double> sums(n, 0.0);
  for (const auto& list : perFile) {
    if (list.size() < n)
      throw std::invalid_argument("a file's damage list is shorter than the channel list");
    for (std::size_t k = 0; k < n; ++k) sums[k] += list[k].Damage;
  }

  // Reference rows of an existing table. A table of the older layout is brought into the
  // current one first, so the row appended now is not turned round with the old ones.
  std::vector<std::vector<double>> references;
  // Stays true for a missing or empty table, and also when the user gives up on an unreadable one;
  // the new table then gets a header and its first row becomes the reference.
  bool create = true;
  if (GetFileLength(CFilename(tablePath)) > 0) {
    ConvertOldTrendFile(CFilename(tablePath));
    for (;;) {
      std::vector<std::string> lines;
      if (kv::readTextLines(CFilename(tablePath).ToPath(), lines)) {
        std::vector<std::vector<double>> rows;
        // Four leading fields plus one value per channel are asked for; the four are dropped below
        // so that index k of a reference matches channel k.
        const int R0 = ReadStatusTable(lines, rows, static_cast<int>(n) + 4);
        for (int r = 0; r < R0 && r < kMaxReferences; ++r)
          references.emplace_back(rows[r].begin() + 4, rows[r].end());
        create = false;
        break;
      }
      const kv::MsgAnswer a =
          kv::userReport().show(tablePath + kv::LoadString(35402), kv::LoadString(35401),
                                kv::MsgIcon::Error, kv::MsgButtons::RetryCancel);
      if (a == kv::MsgAnswer::Retry) continue;
      // After Cancel the unreadable table is left as it is and a new one is started under this
      // name.
      tablePath = stemOf(tablePath) + ".STR_1";
      break;
    }
  }

  // Fixed before `references` is filled further down. A table with a header but no reference rows
  // also gets a REF row, appended without a second header.
  const bool reference = references.empty();
  std::string row = date + "\t" + time + "\t";
  row += reference ? std::string("REF\t") : kv::format("%d\t", passesDone);
  row += reference ? std::string("0.0\t")
                   : kv::format("%4.1f\t", done * passDuration / 3600.0);
  // Four significant digits are kept, so later runs compare with the rounded sums, while this run
  // uses the unrounded ones.
  for (std::size_t k = 0; k < n; ++k) row += kv::format("%.4g\t", sums[k]);
  row += "\n";

  kv::TextFileWriter table;
  bool written = false;
  if (table.open(CFilename(tablePath).ToPath(),
                 create ? kv::TextFileWriter::Mode::Create : kv::TextFileWriter::Mode::Append)) {
    if (create) table.write(headerLine(file));
    table.write(row);
    // The row counts as written only if closing succeeds too.
    written = table.close();
  }
  if (!written)
    kv::userReport().show(tablePath + kv::LoadString(35402), kv::LoadString(35401),
                          kv::MsgIcon::Error, kv::MsgButtons::Ok);
  // The first report compares the sums with themselves, which gives a ratio of 1 for each channel
  // with damage above 0.
  if (reference) references.push_back(sums);

  WriteMinerReport(file, 0, 0, fileTimes);
  file.Write("\n");
  file.Write(status_report::StatusLines(done, target, passDuration));
  file.Write(status_report::ComparisonTable(file, sums, references));
  file.Write("\n");
  WriteSnCurveTable(file, channels, file.GetDamageParams(), static_cast<unsigned>(n));

  // Without the new row the trends would lack this pass, so they are not made.
  if (!written) return {};
  // The trend of every channel over the passes, absolute and relative to the references.
  std::vector<std::string> names;
  for (const CClassRange& c : channels) names.push_back(c.Name);
  // A trend that cannot be made (said) fails the report: the table and its trends go together.
  if (WriteRmsPassFiles(CFilename(tablePath), &names, 0).empty()) return {};
  if (WriteRmsPassFiles(CFilename(tablePath), &names, 1).empty()) return {};
  return tablePath;
}
