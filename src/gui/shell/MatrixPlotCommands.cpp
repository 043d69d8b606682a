#include "gui/shell/MatrixPlotCommands.h"

#include "core/documents/KolvarDoc.h"
#include "gui/framework/DocTemplate.h"
#include "gui/plots/3DAnimationSetupDlg.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/KolvarApp.h"
#include "platform/UserReport.h"

void OpenMatrixPlotCommand(const CKolvarDoc& doc) {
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
  m.m_fileNames.push_back(m.m_fileTexts[0].front());
  m.m_fileCount = 1;
  m.m_header1 = doc.m_appendixText;
  m.m_header2 = doc.m_objectText;
  m.m_header3 = doc.m_files.front().Description;
  m.m_classes = doc.m_classCount;
  m.m_minerRule = doc.m_damCalc.AppliedRule();
  m.m_curves.clear();
  m.m_curves.push_back((1u << 16) | 1u);
  if (!m.BuildMatrix() && !m.LastError().empty())
    kv::userReport().show(m.LastError(), "Fehler! ", kv::MsgIcon::Warning);
  plot->updateAllViews(nullptr);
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
