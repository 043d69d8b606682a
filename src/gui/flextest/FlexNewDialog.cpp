/*
 * Collects the choices for a new project and hands them to flex::BuildFlexProject. A chosen
 * procedure file is parsed into names and channels; the names fill list 1064, and the person moves
 * the wanted ones into list 910. Confirming passes on the names in 910, the folder, the project
 * name and the parsed channels, and keeps the returned project path. Controls are looked up by
 * numeric id, so a control needs its id before it is connected or switched.
 */
#include "gui/flextest/FlexNewDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <fstream>
#include <sstream>

#include "core/flextest/FlexPreparation.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "gui/dialogs/FolderPicker.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/Format.h"

namespace kvgui {

CFlexNewDialog::CFlexNewDialog(QWidget* parent, kv::UserReport* report) : DialogBase(353, parent), m_report(report) {
  using text::T;
  setWindowTitle(T("Neues FlexTest Projekt"));
  auto* grid = new QGridLayout;
  body()->addLayout(grid);
  auto addEdit = [&](int id, const char* label, int row) {
    grid->addWidget(new QLabel(T(label), this), row, 0);
    auto* e = new QLineEdit(this);
    SetControlId(e, id);
    grid->addWidget(e, row, 1);
    return e;
  };
  addEdit(1068, "Prozedur:", 0)->setReadOnly(true);
  grid->addWidget(MakeDialogButton(this, 1062, T("Prozedur auswählen")), 0, 2);
  addEdit(941, "Projekt Name:", 1);
  addEdit(1069, "Speicherort", 2);
  grid->addWidget(MakeDialogButton(this, 862, T(".RSP Speicherort")), 2, 2);
  auto* group = new QGroupBox(T("RSP-Dateien"), this);
  auto* g = new QGridLayout(group);
  // Both lists sort themselves, so names stand in text order, not in the order they were moved.
  // 1064 goes in column 0 and 910 in column 2, each two rows tall, which leaves column 1 for the
  // two move buttons.
  for (int id : {1064, 910}) {
    auto* l = new QListWidget(group);
    SetControlId(l, id);
    l->setSortingEnabled(true);
    // Several recordings at once, with Shift- and Ctrl-click, as in any list.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->addWidget(l, 0, id == 1064 ? 0 : 2, 2, 1);
  }
  g->addWidget(MakeDialogButton(group, 1065, T("Hinzufügen >>")), 0, 1);
  g->addWidget(MakeDialogButton(group, 1066, T("<< Entfernen")), 1, 1);
  grid->addWidget(group, 3, 0, 1, 3);
  QPushButton* ok = buttons()->button(QDialogButtonBox::Ok);
  ok->setText(T("Weiter zu Einstellungen"));
  // onInitDialog and move reach the OK button as button(1), which works only through this id.
  SetControlId(ok, 1);
  SetControlId(buttons()->button(QDialogButtonBox::Cancel), 2);
  setFixedSize(sizeHint().expandedTo(QSize(460, 360)));

  connect(list(1064), &QListWidget::itemSelectionChanged, this, [this] { button(1065)->setEnabled(true); });
  connect(list(910), &QListWidget::itemSelectionChanged, this, [this] { button(1066)->setEnabled(true); });
  connect(list(1064), &QListWidget::itemDoubleClicked, this, &CFlexNewDialog::OnAddRsp);
  connect(list(910), &QListWidget::itemDoubleClicked, this, &CFlexNewDialog::OnRemoveRsp);
  connect(button(1065), &QPushButton::clicked, this, &CFlexNewDialog::OnAddRsp);
  connect(button(1066), &QPushButton::clicked, this, &CFlexNewDialog::OnRemoveRsp);
  connect(button(1062), &QPushButton::clicked, this, &CFlexNewDialog::OnSelectProcedure);
  connect(button(862), &QPushButton::clicked, this, &CFlexNewDialog::OnBrowseRspFolder);
  // Both choosers can be replaced from outside; an empty string from either means nothing was
  // chosen.
  chooseProcedure = [](QWidget* owner) { return QFileDialog::getOpenFileName(owner); };
  chooseFolder = [](QWidget* owner, const QString& initial) {
    CSBDestination picker(owner, kIdsTargetFolder);
    picker.SetFlags(0x35);
    picker.SetInitialSelection(initial);
    return picker.SelectFolder() ? picker.GetSelectedFolder() : QString();
  };
}

kv::UserReport& CFlexNewDialog::report() const { return m_report ? *m_report : kv::userReport(); }
// The object name is the id in decimal. findChild also searches nested children, so the lists and
// buttons inside the group box are found.
QLineEdit* CFlexNewDialog::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
QPushButton* CFlexNewDialog::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
QListWidget* CFlexNewDialog::list(int id) const { return findChild<QListWidget*>(QString::number(id)); }

bool CFlexNewDialog::onInitDialog() {
  for (int id : {1, 1065, 1066}) button(id)->setEnabled(false);
  return true;
}

void CFlexNewDialog::move(QListWidget* from, QListWidget* to) {
  const QList<QListWidgetItem*> chosen = from->selectedItems();
  if (chosen.isEmpty()) return;
  for (QListWidgetItem* item : chosen) {
    to->addItem(item->text());
    // takeItem gives up ownership, so the item is deleted here. Its row is asked for anew each
    // time because removals shift the rest: with rows 1 and 3 chosen, once row 1 is gone the other
    // item sits at row 2.
    delete from->takeItem(from->row(item));
  }
  // No name stays chosen: the next choice is always a selection change.
  from->setCurrentItem(nullptr);
  from->clearSelection();
  // Confirming depends on list 910, whichever way the names went.
  button(1)->setEnabled(list(910)->count() > 0);
}

void CFlexNewDialog::OnAddRsp() {
  move(list(1064), list(910));
  // Must come after move: removing items and clearing the selection can emit itemSelectionChanged,
  // whose handler enables this button again.
  button(1065)->setEnabled(false);
}

void CFlexNewDialog::OnRemoveRsp() {
  move(list(910), list(1064));
  button(1066)->setEnabled(false);
}

bool CFlexNewDialog::ReadProcedureFile(const QString& path) {
  // Binary mode hands the bytes to the parser unchanged, line endings included.
  std::ifstream in(path.toStdString(), std::ios::binary);
  if (!in) {
    report().show(kv::format(kv::LoadString(64816).c_str(), path.toStdString().c_str()), kv::LoadString(35401),
                  kv::MsgIcon::Error);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const flex::ProcedureFile p = flex::ParseProcedure(text.str());
  m_names = p.names;
  m_channels = p.channels;
  m_channelsFound = p.channelsFound;
  // Refused lines only bring a warning; the accepted names stay usable, so the read still counts
  // as a success.
  if (!p.refused.empty()) {
    std::string t = kvgui::text::T("Diese Zeilen nennen keinen Dateinamen im Speicherort und werden übergangen:\n").toStdString();
    for (const std::string& r : p.refused) t += r + "\n";
    report().show(t, kv::LoadString(35401), kv::MsgIcon::Warning);
  }
  return true;
}

void CFlexNewDialog::OnSelectProcedure() {
  list(1064)->clear();
  list(910)->clear();
  const QString chosen = chooseProcedure ? chooseProcedure(this) : QString();
  if (!chosen.isEmpty()) {
    m_procedure = chosen;
    if (ReadProcedureFile(chosen))
      for (const std::string& n : m_names) list(1064)->addItem(QString::fromStdString(n));
    // Both kinds of slash separate. For "/rig/a.txt" the last one is at 4, giving "a.txt" here and
    // the folder "/rig" below; without a separator, -1 + 1 = 0 keeps the whole name and the folder
    // is empty.
    edit(1068)->setText(chosen.mid(chosen.lastIndexOf(QRegularExpression("[/\\\\]")) + 1));
  }
  // The rig's files usually lie beside its procedure.
  const int sep = m_procedure.lastIndexOf(QRegularExpression("[/\\\\]"));
  m_folder = sep < 0 ? QString() : m_procedure.left(sep);
  edit(1069)->setText(m_folder);
}

void CFlexNewDialog::OnBrowseRspFolder() {
  const QString f = chooseFolder ? chooseFolder(this, edit(1069)->text()) : QString();
  // A cancelled choice keeps the folder as it was.
  if (f.isEmpty()) return;
  m_folder = f;
  edit(1069)->setText(f);
}

bool CFlexNewDialog::onOK() {
  std::vector<std::string> names;
  for (int i = 0; i < list(910)->count(); ++i) names.push_back(list(910)->item(i)->text().toStdString());
  // The field can be edited by hand, so its text replaces the folder picked earlier.
  m_folder = edit(1069)->text();
  const std::string project = flex::BuildFlexProject(m_folder.toStdString(), edit(941)->text().toStdString(), names,
                                                     m_channels, report());
  // Nothing written: the person may mend the choice.
  if (project.empty()) return false;
  m_projectFile = QString::fromStdString(project);
  return true;
}

}  // namespace kvgui
