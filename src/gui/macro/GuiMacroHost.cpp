/*
 * Serves the macro steps' requests through function objects that callers can replace. The
 * constructor fills three of them with real windows; timePlot stays empty until it is set from
 * outside, and until then TimePlotToWord does nothing.
 */
#include "gui/macro/GuiMacroHost.h"

#include <QFileDialog>
#include <QStringList>

#include "gui/processing/FilterCommands.h"
#include "gui/processing/FiltersiDialog.h"
#include "platform/UserReport.h"

namespace kvgui {

CGuiMacroHost::CGuiMacroHost(QWidget* parent) : m_parent(parent) {
  chooseFile = [this](const QString& filter, const QString&, const QString& initial) {
    return QFileDialog::getOpenFileName(m_parent, QString(), initial, filter);
  };
  editFilter = [this](CFiltersi& filter) {
    CFiltersiDialog dialog(filter, m_parent);
    return dialog.doModal() == QDialog::Accepted;
  };
  runFilter = [this](CKolvarDoc& doc, const std::string& fil, const std::string& del) {
    // The namespace is needed: inside the class the plain name finds the member function, which
    // would call runFilter again.
    return kvgui::RunFilterDialog(doc, nullptr, fil, del, false, m_parent);
  };
}

bool CGuiMacroHost::ChooseOpenFile(const std::string& filter, const std::string& defaultExtension,
                                   std::string& path) {
  // path goes in as the initial name and is overwritten only by a choice; cancelling returns false
  // and leaves it alone.
  const QString chosen = chooseFile(QtFileFilter(filter), QString::fromStdString(defaultExtension),
                                    QString::fromStdString(path));
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  return true;
}

bool CGuiMacroHost::EditFilterSettings(CFiltersi& filter) { return editFilter(filter); }

bool CGuiMacroHost::RunFilterDialog(CKolvarDoc& doc, const std::string& filterFile, const std::string& rangeFile) {
  return runFilter(doc, filterFile, rangeFile);
}

void CGuiMacroHost::TimePlotToWord(CKolvarDoc& doc, const CMacroTimePlotToWord& step) {
  if (timePlot) timePlot(doc, step);
}

kv::UserReport& CGuiMacroHost::Report() { return kv::userReport(); }

}  // namespace kvgui
