/*
 * Builds two text reports over a project's files in memory and writes each in one go at the end.
 * Both open the files in list order through openRecord and return an empty path as soon as one
 * fails, so writeReport is reached only with complete text. The level report first merges each
 * channel's extremes over the files, then opens the first file again for channel names and
 * physical ranges; the calibration report adds one line per file. The first file's record sets how
 * many channels the table or header shows.
 */
#include "core/project/SignalLevelReport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// The report columns: the text with `pad` blanks appended, then cut to `width` characters.
std::string column(const std::string& text, std::size_t pad, std::size_t width) {
  // The callers pad by at least the width they cut to, so a column has exactly its width even when
  // the text is empty.
  std::string s = text + std::string(pad, ' ');
  return s.substr(0, width);
}

constexpr std::uint32_t kReportBarColour = 0x808000;  // red 0, green 128, blue 128

std::unique_ptr<CInputfile> openRecord(const CKolvarDoc& doc, const CInputfileinfo& r,
                                       kv::UserReport& report) {
  return std::unique_ptr<CInputfile>(OpenInputFile(CFilename(doc.m_folder + r.FileName), r.FormatCode, report));
}

void beginFile(CAbort& progress, std::size_t left, int captionId, const CInputfileinfo& r) {
  // The count runs down: with 3 files it is 3, 2 and 1.
  progress.SetTaskCount(static_cast<int>(left));
  progress.Restart(captionId, kReportBarColour);
  progress.BeginFilePair(r.FileName, CFilename(" "));
}

// CR LF line ends and Windows-1252, as every text file the program writes; retried or given up
// by the person when the file cannot be written.
bool writeReport(const CFilename& path, const std::string& text, kv::UserReport& report) {
  std::string bytes;
  // The text must come with bare LF ends, since a CR is put before each one.
  for (char c : kv::utf8ToCp1252(text)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  for (;;) {
    if (kv::writeFileAtomically(path.ToPath(), bytes)) return true;
    std::string msg = kv::LoadString(302);
    // The path is put in by replacing the marker, so a percent sign in a file name is not read as
    // a format.
    if (const std::size_t at = msg.find("%s"); at != std::string::npos) msg.replace(at, 2, path);
    if (report.show(msg, "ERROR", kv::MsgIcon::Error, kv::MsgButtons::RetryCancel) != kv::MsgAnswer::Retry)
      return false;
  }
}

}  // namespace

CFilename ReportPathFor(const CFilename& projectPath, const char* extension) {
  // A dot in a folder name never starts the extension.
  return CFilename(projectPath.RemoveExtension() + extension);
}

std::string SignalLevelLine(int channel, const std::string& name, double minimum, double maximum,
                            double absMax, double utilisation) {
  // The columns add up to 11 + 20 + 4 * 12 = 79 characters.
  return column(kv::format("    CH#%d", channel), 15, 11) + column(name, 30, 20) +
         column(kv::format("%.3f", minimum), 15, 12) + column(kv::format("%.3f", maximum), 15, 12) +
         column(kv::format("%.3f", absMax), 15, 12) + column(kv::format("%.3f", utilisation), 15, 12);
}

std::string CalibrationHeader(int channels) {
  std::string s = "Dateiname\t";
  // Two channels give Max_01, Max_02, Pre_01, Pre_02. Each label is padded to 10 characters, the
  // least width of the values written with %10.4f.
  for (const char* label : {"Max_%02d", "Pre_%02d"})
    for (int c = 1; c <= channels; ++c) s += column(kv::format(label, c), 21, 10) + "\t";
  return s;
}

CFilename WriteSignalLevelReport(CKolvarDoc& doc, CAbort& progress, kv::UserReport& report) {
  if (doc.m_files.empty()) return {};
  if (!CheckDirectoryWritable(nullptr, doc.m_folder)) return {};
  progress.EnableCancel(false);
  const int n = std::max(0, doc.m_files.front().ChannelCount);
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  std::vector<double> fileMax(size), fileMin(size), allMax(size, 0.0), allMin(size, 0.0);
  // Files may hold more channels than the first; their extremes fit the file's own arrays.
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    beginFile(progress, doc.m_files.size() - i, 35522, r);
    std::unique_ptr<CInputfile> f = openRecord(doc, r, report);
    if (!f) return {};
    const int channels = f->GetChannelCount();
    // Sized by this file's channels, with element 0 spare, because ReadMinMax gets plain pointers
    // and no length.
    std::vector<double> mx(static_cast<std::size_t>(std::max(channels, 0)) + 1),
        mn(static_cast<std::size_t>(std::max(channels, 0)) + 1);
    f->AllocateBuffers(nullptr, 0, 0);
    f->ReadMinMax(r.StartSample, r.EndSample, mx.data(), mn.data(), &progress);
    for (int c = 1; c <= std::min(channels, n); ++c) {
      double hi = mx[c], lo = mn[c];
      // The pair is put in order so that the merging below can rely on lo not being above hi.
      if (hi < lo) std::swap(hi, lo);
      // The first file sets the extremes. Merged with the starting 0, a channel running from 5 to
      // 9 would show a minimum of 0.
      if (i == 0) {
        allMax[c] = hi;
        allMin[c] = lo;
      } else {
        allMax[c] = std::max(allMax[c], hi);
        allMin[c] = std::min(allMin[c], lo);
      }
    }
    f->FreeBuffers();
  }
  std::unique_ptr<CInputfile> first = openRecord(doc, doc.m_files.front(), report);
  if (!first) return {};
  std::string text = kv::LoadString(4190) + "\n    " + std::string(80, '-') + "\n";
  for (int c = 1; c <= n; ++c) {
    // With extremes of -3 and 2 the larger magnitude is 3. On a physical range of -10 to 10, which
    // is 20 wide, that gives 3 * 200 / 20 = 30 percent of half the range.
    const double m = std::max(std::fabs(allMin[c]), std::fabs(allMax[c]));
    const double range = first->GetPhysicalMax(c) - first->GetPhysicalMin(c);
    const double utilisation = std::fabs(m * 200.0 / range);
    text += SignalLevelLine(c, first->GetChannelName(c), allMin[c], allMax[c], m, utilisation) + "\n";
  }
  first.reset();
  const CFilename path = ReportPathFor(doc.m_projectPath, ".LEV");
  return writeReport(path, text, report) ? path : CFilename();
}

CFilename WriteCalibrationFactorReport(CKolvarDoc& doc, CAbort& progress, kv::UserReport& report) {
  if (doc.m_files.empty()) return {};
  progress.EnableCancel(false);
  const int n = std::max(0, doc.m_files.front().ChannelCount);
  std::string text = CalibrationHeader(n) + "\n    " + std::string(70, '-') + "\n";
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) {
    const CInputfileinfo& r = doc.m_files[i];
    beginFile(progress, doc.m_files.size() - i, 35525, r);
    // A file that does not open ends the report; no half report replaces an earlier one.
    std::unique_ptr<CInputfile> f = openRecord(doc, r, report);
    if (!f) return {};
    std::string line = r.FileName + "\t";
    const int channels = f->GetChannelCount();
    // Maxima first, then offsets, the order in which CalibrationHeader lays out its Max_ and Pre_
    // labels.
    for (int c = 1; c <= channels; ++c) line += kv::format("%10.4f", f->GetPhysicalMax(c)) + "\t";
    for (int c = 1; c <= channels; ++c) line += kv::format("%10.4f", f->GetChannelOffset(c)) + "\t";
    text += line + "\n";
  }
  const CFilename path = ReportPathFor(doc.m_projectPath, ".KAL");
  return writeReport(path, text, report) ? path : CFilename();
}
