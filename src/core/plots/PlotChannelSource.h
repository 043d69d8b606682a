#pragma once
// What the channel-selection dialog needs of a plot document: its file names and the channel
// names of its already open files, so the dialog does not open the files a second time.
#include <exception>
#include <string>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/plots/MyPlotDoc.h"
#include "core/tables/ChannelSelModel.h"

class CPlotChannelSource : public CChannelSelDocument {
 public:
  explicit CPlotChannelSource(CMyPlotDoc& document) : m_document(document) {}

  // The plot's choice is one column of channel numbers for every kind of plot, so a matrix or
  // three-dimensional plot is offered in the channel-grid form of the time plot, not as the
  // per-file tabs of matrix elements.
  std::string ClassName() const override {
    return m_document.ClassName() == "C1DimPlot" || m_document.Kind() == "C1DimPlot" ? "C1DimPlot" : "CTPlotDoc";
  }
  std::vector<std::string> FileNames() const override { return m_document.m_fileNames; }
  // The rows run to the largest file's channel count: a channel beyond the first curve's file
  // is named from the first open file that has it. A plot without curves or open files has no
  // names to offer; the rows keep their numbers.
  std::string CurveFileChannelName(int channel) const override {
    try {
      CInputfile* file = m_document.GetCurveFile(0);
      if (file && channel <= file->GetChannelCount()) return file->GetChannelName(channel);
    } catch (const std::exception&) {
    }
    for (int f = 0; f < m_document.GetOpenFileCount(); ++f)
      if (channel <= m_document.GetOpenFile(f)->GetChannelCount()) return InputChannelName(f, channel);
    return {};
  }
  std::string InputChannelName(int file, int channel) const override {
    if (file < 0 || file >= m_document.GetOpenFileCount()) return {};
    CInputfile* input = m_document.GetOpenFile(file);
    return input ? input->GetChannelName(channel) : std::string();
  }

 private:
  CMyPlotDoc& m_document;
};
