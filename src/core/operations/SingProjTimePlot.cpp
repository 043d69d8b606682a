// CSing_Proj::ShowTimePlot: the time plot that the plot set-up, the command line and the
// explorer open over a file of a data document.
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/operations/SingProj.h"
#include "core/timeplot/TPlotDoc.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace CSing_Proj {

CTPlotDoc* ShowTimePlot(CKolvarDoc* doc, const CFilename& folder, const std::string& fileName,
                        int recordIndex, const std::string& appendixText, const std::string& objectText,
                        const std::string& sectionText, const std::vector<unsigned>& plotChannels,
                        const std::vector<std::unique_ptr<CScaleInfo>>& plotRecords,
                        const std::vector<CInputfileinfo>& files, double start, double end,
                        int pictureSwitch, int pictureOutput, const CFilename& pictureFile,
                        int displayMode, int /*unused*/, const std::function<CTPlotDoc*()>& newPlot,
                        kv::UserReport& report) {
  // The checks run before anything is opened or created, so a bad index or an empty newPlot
  // returns null without a message. Valid indices are 0 to files.size() - 1.
  if (recordIndex < 0 || recordIndex >= static_cast<int>(files.size()) || !newPlot) return nullptr;
  const CInputfileinfo& record = files[static_cast<std::size_t>(recordIndex)];
  // The path comes from fileName while the format code comes from the record, so the two may name
  // different files of the same format.
  const CFilename path(folder + fileName);
  {
    // The reader lives only in this block and is destroyed before the plot document is made.
    std::unique_ptr<CInputfile> f(CreateInputFile(path, record.FormatCode));
    if (!f) return nullptr;
    const bool read = f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) && f->ReadHeader(0);
    // A failed read also gives n = 0, so the message below tests read as well: an unreadable file
    // ends silently, only an empty one is reported.
    const std::uint64_t n = read ? f->GetSampleCount(-1) : 0;
    if (read && n == 0)
      report.show(kv::LoadString(296), kv::LoadString(35401), kv::MsgIcon::Error);
    f->FreeBuffers();
    if (!read || n == 0) return nullptr;
  }

  // The plot is made only after the file has proved readable, so a rejected file leaves no empty
  // plot document behind.
  CTPlotDoc* plot = newPlot();
  if (!plot) return nullptr;
  plot->m_title = TimePlotTitle(CFilename(fileName));
  plot->SetFileList(&files, doc ? &doc->m_channels : nullptr);
  plot->SetFileNames({std::string(folder + record.FileName)});
  plot->m_fileCount = plot->GetFileCount();
  // Group 0 is the list the plot steps through; a project added beside it pairs its member at
  // the current position with the shown file.
  std::vector<std::string> group;
  for (const CInputfileinfo& r : files) group.push_back(folder + r.FileName);
  plot->m_fileGroups.assign(1, group);
  // The position counts from 1: recordIndex 0 is stored as 1.
  plot->m_indexInGroup = recordIndex + 1;

  plot->m_curves.clear();
  // The channel sits in the upper 16 bits above a fixed 1: channel 3 becomes 0x00030001.
  for (unsigned c : plotChannels) plot->m_curves.push_back(c << 16 | 1u);
  if (plotChannels.empty()) plot->AddFileChannel(1, 1);

  plot->SetScaleInfos(plotRecords);
  plot->m_header1 = appendixText;
  plot->m_header2 = objectText;
  plot->m_header3 = sectionText;
  plot->m_pictureSwitch = pictureSwitch;
  plot->m_unattendedOutput = pictureOutput;
  plot->m_pictureFile = pictureFile;
  plot->m_layoutMode = static_cast<std::uint32_t>(displayMode);
  plot->m_bReduceWanted = true;
  // The whole duration is asked of the plot itself, so this has to follow the setting of its file
  // names and curves.
  if (end <= start) {
    start = 0;
    end = plot->GetMaxDuration();
  }
  plot->LoadChannels(start, end, 0);
  return plot;
}

}  // namespace CSing_Proj
