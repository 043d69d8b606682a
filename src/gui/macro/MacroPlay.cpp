/*
 * Finds the macro file that belongs to a project, lists its macros and records the one the user
 * picks. The list is filled on the first show and again after each run of the editor, always
 * through FillMacroList, which also sets the file label and enables the buttons. "Ausführen" only
 * stores the name and closes the dialog; the macro itself runs when the caller then calls
 * RunSelectedMacro on the same object, because the loaded Macro lives in it.
 */
#include "gui/macro/MacroPlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dataio/File.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "gui/grid/GridDlg.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/macro/MacroEdit.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

// "jobs/a.kol" gives "jobs/a.MAC". Without an extension the base name is dropped as well: "jobs/a"
// gives "jobs/MAC", and a plain "a" gives "MAC" in the current folder.
std::string ProjectMacroFileName(const CKolvarDoc& doc) {
  // The project's own folder, never whatever folder is current now: another document opened
  // since must not make the player load that folder's macros.
  const std::string& base = doc.m_projectPath.empty() ? doc.m_title : doc.m_projectPath;
  const std::size_t slash = base.find_last_of("/\\");
  const std::size_t dot = base.rfind('.');
  // A dot counts only behind the last separator. In "v1.2/a" the dot is at 2 and the slash at 4,
  // so the dot belongs to the folder and the result is "v1.2/MAC".
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string folder = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
  const std::string name = hasDot ? base.substr(0, dot + 1) + "MAC" : folder + "MAC";
  return FindFileIgnoringCase(name).string();
}

// Reads no file yet: ProjectDocument is set after construction, so filling has to wait for the
// first show.
CMacroPlay::CMacroPlay(CGuiMacroHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
  setWindowTitle("Makro ausführen");
  m_list = new QListWidget(this);
  m_list->setSortingEnabled(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  SetControlId(m_list, 1017);
  m_run = new QPushButton("Ausführen", this);
  m_close = new QPushButton("Schließen", this);
  m_edit = new QPushButton("Makros bearbeiten", this);
  m_parameters = new QPushButton("Parameter ändern", this);
  SetControlId(m_run, 1);
  SetControlId(m_close, 2);
  SetControlId(m_edit, 3);
  SetControlId(m_parameters, 5);
  m_run->setDefault(true);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {m_run, m_parameters, m_edit, m_close}) buttons->addWidget(b);
  buttons->addStretch();
  m_file = new QLabel(this);
  m_file->setWordWrap(true);
  m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* columns = new QHBoxLayout;
  columns->addWidget(m_list, 1);
  columns->addLayout(buttons);
  auto* top = new QVBoxLayout(this);
  top->addWidget(m_file);
  top->addLayout(columns, 1);
  connect(m_run, &QPushButton::clicked, this, &CMacroPlay::OnRun);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &CMacroPlay::OnRun);
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_parameters, &QPushButton::clicked, this, &CMacroPlay::OnChangeParameters);
  connect(m_edit, &QPushButton::clicked, this, &CMacroPlay::OnEditMacros);
  runEditor = [this](const std::string& file) {
    CMacroEdit editor(m_host, this);
    editor.FileName = file;
    editor.exec();
  };
  resize(420, 260);
}

void CMacroPlay::showEvent(QShowEvent* e) {
  // Showing the dialog again keeps the list and its selection. FillMacroList sets the flag too, so
  // a call made before the first show is not repeated here.
  if (!m_filled) {
    m_filled = true;
    FillMacroList();
  }
  QDialog::showEvent(e);
}

std::string CMacroPlay::GetMacroFileName() const {
  return ProjectDocument ? ProjectMacroFileName(*ProjectDocument) : std::string("MAC");
}

bool CMacroPlay::FillMacroList() {
  m_filled = true;
  // The user sees which file the list comes from, and why it is empty.
  const std::string name = GetMacroFileName();
  const std::string shown = GetFileLength(CFilename(name)) == 0 ? kv::LoadString(64602) : kv::LoadString(64601);
  if (GetFileLength(CFilename(name)) == 0) {
    m_list->clear();
    m_file->setText(QString::fromStdString(kv::format(shown.c_str(), name.c_str())));
    m_run->setEnabled(false);
    m_parameters->setEnabled(false);
    return false;
  }
  if (Macro.LoadMacroFile(name, m_host.Report())) {
    m_list->clear();
    for (const auto& entry : Macro.NameMap) m_list->addItem(QString::fromStdString(entry.first));
  }
  // The rows in the list decide, not the result of the load: a file that loads but holds no macros
  // gets text 64603 and disabled buttons.
  const bool any = m_list->count() > 0;
  m_file->setText(QString::fromStdString(kv::format((any ? shown : kv::LoadString(64603)).c_str(), name.c_str())));
  if (any) m_list->setCurrentRow(0);
  m_run->setEnabled(any);
  m_parameters->setEnabled(any);
  return any;
}

bool CMacroPlay::RunSelectedMacro() {
  if (SelectedName.empty()) return false;
  return Macro.RunMacroByName(ProjectDocument, SelectedName, m_host);
}

// A current item can be unselected, hence both tests. Without a selection SelectedName keeps its
// value; if that is empty, RunSelectedMacro returns false and runs nothing.
void CMacroPlay::OnRun() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item || !item->isSelected())
    m_host.Report().show(kv::LoadString(35739), GetProgramTitle(), kv::MsgIcon::None, kv::MsgButtons::Ok);
  else
    SelectedName = item->text().toStdString();
  accept();
}

void CMacroPlay::OnChangeParameters() {
  if (QListWidgetItem* item = m_list->currentItem(); item && item->isSelected())
    SelectedName = item->text().toStdString();
  if (!SelectedName.empty()) Macro.ConfigureMacroByName(ProjectDocument, SelectedName, m_host);
}

// The editor works on its own CMacro, so its changes reach this dialog's Macro only through the
// file, which is why the list is read again afterwards.
void CMacroPlay::OnEditMacros() {
  runEditor(GetMacroFileName());
  FillMacroList();
}

}  // namespace kvgui
