// The evaluations of the shown data: damage per curve, the header's event flags as marks, and
// the value-axis scale dialog.
#include <cstdio>
#include <exception>

#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDamage.h"
#include "core/timeplot/TPlotEvents.h"
#include "gui/timeplot/TPScaleN.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace kvgui {

void CTPlotView::OnCalculateDamage() {
  CTPlotDoc& doc = GetDocument();
  try {
    // If the calculation throws, the assignment does not take place: the earlier values and the
    // display switch stay as they were.
    m_pDamageValues = CurveDamages(doc);
  } catch (const std::exception& e) {
    Message(std::string("TPlotViewEvaluate ") + e.what(), "Error", static_cast<int>(kv::MsgIcon::Error));
    return;
  }
  m_bShowDamage = true;
  redrawAll();
}

void CTPlotView::OnReadEventFlags() {
  CTPlotDoc& doc = GetDocument();
  CInputfile* f = doc.m_currentFile ? doc.m_currentFile : (doc.GetOpenFileCount() > 0 ? doc.GetOpenFile(0) : nullptr);
  if (!f) return;
  // The whole list is replaced, so marks the user set by clicking are lost here. The lookup
  // captures the file pointer and is handed over for this call.
  doc.m_marks = EventFlagMarks([f](const std::string& key) { return f->GetHeaderValue(key); });
  redrawAll();
}

// The dialog gets pointers to the scale entries, not copies. False therefore does not mean that
// they are unchanged, and OnScaleY puts the ranges back itself.
bool CTPlotView::RunScaleDialog(const CInputfileinfo& file, const std::vector<CChannelInfo*>& channels,
                                const std::vector<CScaleInfo*>& scales) {
  CTPScaleN dlg("", 0, file, channels, scales, this);
  return dlg.doModal() == QDialog::Accepted;
}

void CTPlotView::OnScaleY() {
  CTPlotDoc& doc = GetDocument();
  try {
    CInputfile* current = doc.m_currentFile ? doc.m_currentFile : (doc.GetOpenFileCount() > 0 ? doc.GetOpenFile(0) : nullptr);
    CInputfileinfo info;
    if (current) info.ChannelCount = current->GetChannelCount();
    if (doc.GetCurveCount() > 0 && doc.GetCurveFileNumber(0) <= doc.GetFileCount())
      info.FileName = CFilename(doc.m_fileNames[static_cast<std::size_t>(doc.GetCurveFileNumber(0) - 1)]);
    info.Description = doc.m_header3;
    info.FormatCode = 100;
    info.ResultType = 1;
    info.Reserved3 = 1111;
    info.SampleRate = 1000.0;
    const int n = doc.GetCurveCount();
    while (static_cast<int>(doc.m_scaleInfos.size()) < n) doc.m_scaleInfos.push_back(std::make_unique<CScaleInfo>());
    // The channel list holds plain pointers; this vector owns the objects and must outlive the
    // dialog.
    std::vector<std::unique_ptr<CChannelInfo>> owned;
    std::vector<CChannelInfo*> channels;
    std::vector<CScaleInfo*> scales;
    // What Cancel gives back: the ranges as they were before the dialog.
    std::vector<std::pair<double, double>> before;
    for (int i = 0; i < n; ++i) {
      CInputfile* f = doc.GetCurveFile(i);
      // The current file moves along with the curves and is not set back after the loop.
      doc.m_currentFile = f;
      const int c = doc.SelectCurveChannel(i);
      auto info_ = std::make_unique<CChannelInfo>();
      char number[16];
      kv::snprintfC(number, sizeof number, "%02d", c);
      info_->numberText = number;
      info_->name = f->GetChannelName(c);
      channels.push_back(info_.get());
      owned.push_back(std::move(info_));
      CScaleInfo& s = *doc.m_scaleInfos[static_cast<std::size_t>(i)];
      // Saved before the defaults are filled in below. With a stored 0/0 and a plot from -3 to 12
      // the dialog starts at 12 and -3, yet Cancel restores 0/0.
      before.emplace_back(s.yMax, s.yMin);
      // Two zeros stand for a range not set yet, so the dialog starts from the limits the plot has
      // now.
      if (s.yMax == 0 && s.yMin == 0 && i < static_cast<int>(doc.m_plotInfos.size()) && doc.m_plotInfos[static_cast<std::size_t>(i)]) {
        s.yMax = doc.m_plotInfos[static_cast<std::size_t>(i)]->m_max;
        s.yMin = doc.m_plotInfos[static_cast<std::size_t>(i)]->m_min;
      }
      // These two are fetched again on each call, so Cancel need not restore them.
      s.yFurther1 = f->GetPhysicalMax(c, true, true);
      s.yFurther2 = f->GetPhysicalMin(c, true, true);
      scales.push_back(&s);
    }
    // Accepted values are already in the document's entries; the reload applies them to the plot.
    if (RunScaleDialog(info, channels, scales)) {
      Reload();
      return;
    }
    for (int i = 0; i < n; ++i) {
      doc.m_scaleInfos[static_cast<std::size_t>(i)]->yMax = before[static_cast<std::size_t>(i)].first;
      doc.m_scaleInfos[static_cast<std::size_t>(i)]->yMin = before[static_cast<std::size_t>(i)].second;
    }
  } catch (const std::exception& e) {
    Message(std::string("TPlotViewEvaluate\n ") + e.what(), "Error", static_cast<int>(kv::MsgIcon::Error));
  }
}

}  // namespace kvgui
