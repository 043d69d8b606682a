#include "gui/shell/MatrixPlotCommands.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/ScaleInfo.h"
#include "gui/framework/DocTemplate.h"
#include "gui/plots/3DAnimationSetupDlg.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/KolvarApp.h"
#include "gui/timeplot/PlotDialog.h"
#include "platform/UserReport.h"
#include "platform/StringTable.h"
#include "platform/Format.h"

namespace {

// A new matrix plot of one counting file of the document with the document's damage
// parameters, class count and Miner rule; `pair` codes the channels (first * 65536 + second).
void OpenMatrixPlotOf(const CKolvarDoc& doc, const std::string& path, unsigned pair) {
  CKolvarApp* app = CKolvarApp::instance();
  if (!app || doc.m_files.empty()) return;
  kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kThreeDimTemplate);
  if (!t || !t->isAvailable()) return;
  auto* plot = qobject_cast<kvgui::C3DimDocument*>(t->openDocumentFile(QString(), true));
  if (!plot) return;
  C3DimPlot& m = plot->matrix();
  m.m_damageParams = doc.m_damageParams;
  m.m_title = "3d-PLOT";
  plot->setTitle(QStringLiteral("3d-PLOT"));
  m.SetFileList(&doc.m_files, nullptr);
  m.m_fileNames.clear();
  for (const CInputfileinfo& f : doc.m_files) m.m_fileTexts[0].push_back(doc.m_folder + f.FileName);
  m.m_fileNames.push_back(path);
  m.m_fileCount = 1;
  m.m_header1 = doc.m_appendixText;
  m.m_header2 = doc.m_objectText;
  m.m_header3 = doc.m_files.front().Description;
  m.m_classes = doc.m_classCount;
  m.m_minerRule = doc.m_damCalc.AppliedRule();
  m.m_curves.clear();
  m.m_curves.push_back(pair);
  if (!m.BuildMatrix() && !m.LastError().empty())
    kv::userReport().show(m.LastError(), "Fehler! ", kv::MsgIcon::Warning);
  plot->updateAllViews(nullptr);
}

// The matrix type of the document's first counting file; 0 when the file is missing or its
// header cannot be read (the plot then tells the person once).
int FirstMatrixType(const CKolvarDoc& doc) {
  if (doc.m_files.empty()) return 0;
  const CInputfileinfo& first = doc.m_files.front();
  const CFilename path = doc.m_folder + first.FileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FindFileIgnoringCase(path.ToPath()), ec)) return 0;
  std::unique_ptr<CInputfile> f(CreateInputFile(path, first.FormatCode));
  if (!f || !f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f->ReadHeader(0))
    return 0;
  return f->GetMatrixType();
}

// The plot set-up dialog "Matrix-Plot Einstellungen" over the document's files, starting on
// `fileIndex` and the channels in `chosen`. On OK both hold the person's choice and `pair` the
// channel pair of the plot (first chosen channel * 65536 + 1; channel 1 when all or none).
bool ChooseMatrixPlotChannel(CKolvarDoc& doc, int& fileIndex, std::vector<unsigned>& chosen, unsigned& pair,
                             QWidget* parent) {
  std::vector<std::unique_ptr<CScaleInfo>> scales;
  std::string fileName, comment;
  std::string appendix = doc.m_appendixText, object = doc.m_objectText;
  int allChannels = 1, second = 0, ready = 0;
  kvgui::CPlotDialog dialog(&scales, &doc.m_files, doc.m_folder, &fileName, &appendix, &object, &comment,
                            &allChannels, &second, &chosen, &ready, parent);
  dialog.m_caption = QStringLiteral("Matrix-Plot Einstellungen");
  dialog.m_fileIndex = fileIndex;
  if (ready != 1 || dialog.doModal() != QDialog::Accepted) return false;
  fileIndex = dialog.m_fileIndex;
  pair = allChannels != 0 || chosen.empty() ? (1u << 16) | 1u : (chosen.front() << 16) | 1u;
  return true;
}

}  // namespace

void OpenMatrixPlotCommand(const CKolvarDoc& doc) {
  if (doc.m_files.empty()) return;
  OpenMatrixPlotOf(doc, doc.m_folder + doc.m_files.front().FileName, (1u << 16) | 1u);
}

bool RefuseOneDimensionalMatrixPlot(const CKolvarDoc& doc) {
  if (FirstMatrixType(doc) != 501) return false;
  kv::userReport().show(kv::format(kv::LoadString(64840).c_str(), std::string(doc.m_files.front().FileName).c_str()),
                        "INFORMATION", kv::MsgIcon::Error);
  return true;
}

void OpenChosenMatrixPlotCommand(CKolvarDoc& doc, int& fileIndex, std::vector<unsigned>& channels,
                                 QWidget* parent) {
  if (doc.m_files.empty() || RefuseOneDimensionalMatrixPlot(doc)) return;
  std::vector<unsigned> chosen = channels;
  unsigned pair = 0;
  if (!ChooseMatrixPlotChannel(doc, fileIndex, chosen, pair, parent)) return;
  if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= doc.m_files.size()) return;
  const CInputfileinfo& r = doc.m_files[static_cast<std::size_t>(fileIndex)];
  // Only counting results of the RPC III kind are plotted.
  if (r.FormatCode != FT_RPC_RESULT) return;
  const CFilename path = doc.m_folder + r.FileName;
  {
    CRPCFile f(path);
    if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f.ReadHeader(0)) return;
  }
  channels = chosen;
  OpenMatrixPlotOf(doc, path, pair);
}

void OpenMatrixPlotSettingsCommand(CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty() || RefuseOneDimensionalMatrixPlot(doc)) return;
  const int type = FirstMatrixType(doc);
  // Damage and time-at-level matrices are shown whole, as "3-dim Darstellung" does.
  if (type == 502 || type == 503) {
    OpenMatrixPlotCommand(doc);
    return;
  }
  int fileIndex = 0;
  std::vector<unsigned> chosen;  // a fresh choice each time: the file keeps none
  unsigned pair = 0;
  if (!ChooseMatrixPlotChannel(doc, fileIndex, chosen, pair, parent)) return;
  OpenMatrixPlotOf(doc, doc.m_folder + doc.m_files.front().FileName, pair);
}

void OpenBoxAnimationCommand(const CKolvarDoc& doc, QWidget* parent) {
  if (doc.m_files.empty()) return;
  const CInputfileinfo& first = doc.m_files.front();
  kvgui::AnimationSource source{doc.m_folder + first.FileName, first.FormatCode, doc.m_channels,
                                static_cast<std::int64_t>(first.EndSample)};
  auto* dlg = new kvgui::C3DAnimationSetupDlg(source, parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setModal(false);
  dlg->show();
}
