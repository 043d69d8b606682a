#include "core/filetools/ExcelConversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/services/WorkbookSave.h"
#include "office/WorkbookStream.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace {

// Samples are read and handed to the writer in blocks of this many rows.
constexpr std::size_t kBlockRows = 16384;

bool FileExists(const CFilename& path) {
  std::error_code ec;
  return std::filesystem::exists(path.ToPath(), ec);
}

// Converts one data file; false after a message when the run is to end.
bool ConvertFile(const CKolvarDoc& doc, const CInputfileinfo& record, const CExcelLimits& limits,
                 kv::ProgressSink& progress, kv::UserReport& report) {
  const CFilename path(doc.m_folder + record.FileName);
  const CFilename output = ExcelOutputName(doc.m_folder, record.FileName);
  // Held open elsewhere or not writable: the road asks, and Cancel converts nothing more.
  if (ConfirmWorkbookTarget(output.ToPath(), report) != kWorkbookSaved) return false;
  std::unique_ptr<CInputfile> in(OpenInputFile(path, record.FormatCode, report));
  if (!in) return false;
  // The selected channels, as many as fit beside the time column.
  std::vector<int> channels;
  for (std::size_t k = 1; k < doc.m_channels.size() && channels.size() + 1 < limits.columns; ++k) {
    const int c = static_cast<int>(doc.m_channels[k]);
    if (c < 1 || c > in->GetChannelCount()) {
      report.show(kv::format(kv::LoadString(39857).c_str(), std::string(path).c_str(), c),
                  kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
    channels.push_back(c);
  }
  in->AllocateBuffers(nullptr, 0, 0);
  const std::uint64_t samples = in->GetSampleCount(-1);
  const double rate = in->GetSampleRate(-1) > 0.0 ? in->GetSampleRate(-1) : 1.0;
  const std::uint64_t first = std::max<std::uint64_t>(1, record.StartSample);
  const std::uint64_t last =
      record.EndSample == 0 || record.EndSample > samples ? samples : record.EndSample;
  const std::size_t perSheet = limits.RowsPerSheet();
  const std::size_t sheets = ExcelSheetCount(samples, limits);

  std::vector<std::string> names{"Time"}, units{"[sec]"};
  for (int c : channels) {
    names.push_back(in->GetChannelName(c));
    units.push_back("[" + in->GetChannelUnit(c) + "]");
  }
  // Column buffers of one block, sized for this file's columns.
  const std::size_t columns = channels.size() + 1;
  std::vector<std::vector<double>> buffers(columns, std::vector<double>(kBlockRows));
  std::vector<double*> reads(static_cast<std::size_t>(in->GetChannelCount()), nullptr);
  for (std::size_t k = 0; k < channels.size(); ++k)
    reads[static_cast<std::size_t>(channels[k] - 1)] = buffers[k + 1].data();
  std::vector<const double*> cols;
  for (const auto& b : buffers) cols.push_back(b.data());

  kv::office::WorkbookStream book;
  bool ok = book.open(output.ToPath());
  int shown = -1;
  for (std::size_t s = 1; ok && s <= sheets; ++s) {
    ok = book.addSheet("Values # " + std::to_string(s)) && book.writeTextRow(0, names, true) &&
         book.writeTextRow(1, units, true);
    // The samples of this sheet that lie within the evaluation range.
    const std::uint64_t from = first + (s - 1) * perSheet;
    const std::uint64_t to = std::min<std::uint64_t>(last, first + s * perSheet - 1);
    for (std::uint64_t p = from; ok && p <= to && from <= last;) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockRows, to - p + 1));
      const std::uint64_t got = in->ReadBlockPhysical(p, want, reads.data());
      if (got == 0) break;
      // A duplicate of a read channel (the same channel selected twice) takes its values over.
      for (std::size_t k = 0; k < channels.size(); ++k)
        if (reads[static_cast<std::size_t>(channels[k] - 1)] != buffers[k + 1].data())
          std::copy_n(reads[static_cast<std::size_t>(channels[k] - 1)], got, buffers[k + 1].data());
      for (std::size_t r = 0; r < got; ++r) buffers[0][r] = static_cast<double>(p + r - 1) / rate;
      ok = book.writeNumberRows(2 + static_cast<std::size_t>(p - from), static_cast<std::size_t>(got), cols);
      p += got;
      const int percent = samples ? static_cast<int>(100.0 * static_cast<double>(p - 1) / static_cast<double>(samples)) : 100;
      if (percent > shown) {
        shown = percent;
        progress.setBar(percent, std::to_string(percent) + " %");
        progress.processEvents();
      }
    }
  }
  in->FreeBuffers();
  in->Close();
  if (ok) ok = book.close();
  if (!ok) {
    book.discard();
    report.show(std::string(output) + ": " + book.error(), kv::LoadString(35401), kv::MsgIcon::Error);
  }
  return ok;
}

}  // namespace

CFilename ExcelOutputName(const CFilename& folder, const CFilename& fileName) {
  std::filesystem::path p = CFilename(folder + fileName).ToPath();
  p.replace_extension();
  return CFilename(p.string() + "_ex.XLSx");
}

std::size_t ExcelSheetCount(std::uint64_t samples, const CExcelLimits& limits) {
  return static_cast<std::size_t>(samples / limits.RowsPerSheet()) + 1;
}

CExcelConversionResult ConvertToExcel(CKolvarDoc& doc, kv::ProgressSink& progress,
                                      kv::UserReport& report, const CExcelLimits& limits) {
  CExcelConversionResult result;
  // Existing workbooks: asked about once. They are not deleted: each is replaced only by its
  // complete new workbook, so a failed or cancelled conversion keeps the old ones.
  for (const CInputfileinfo& r : doc.m_files) {
    if (!FileExists(ExcelOutputName(doc.m_folder, r.FileName))) continue;
    if (report.show("At least one Excelfile exists? Do want to delete all Excel-Files?", kv::LoadString(35478),
                    kv::MsgIcon::Error, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes) {
      result.declined = true;
      return result;
    }
    break;
  }
  const std::size_t m = doc.m_files.size();
  for (std::size_t i = 0; i < m; ++i) {
    char caption[64];
    kv::snprintfC(caption, sizeof caption, " %zu/%zu", i + 1, m);
    progress.setCaption(kv::LoadString(35577) + caption);
    progress.setBar(0, "0 %");
    if (!ConvertFile(doc, doc.m_files[i], limits, progress, report)) {
      result.failed = true;
      break;
    }
    ++result.written;
  }
  return result;
}
