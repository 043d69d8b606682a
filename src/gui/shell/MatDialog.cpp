/*
 * Lets the user pick files from one folder into a selection held twice: as rows of `m_selection`
 * on screen and as entries of `m_set`. The constructor builds and connects the controls, then
 * `onInitDialog` loads the filter, folder and stored text. From there the signals drive
 * `AddSelected` and `RemoveSelected`, which change both holders together and hide or show the
 * file's row in the folder list. `onOK` moves the typed texts into `m_set` and leaves the decision
 * to its `Confirm`.
 */
#include "gui/shell/MatDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "gui/shell/KolvarApp.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

using kvgui::text::Q;
using kvgui::text::S;

}  // namespace

CMatDialog::CMatDialog(QWidget* parent, const QString& initialName) : kvgui::DialogBase(171, parent) {
  setWindowTitle(tr("Matrixdateien"));
  auto* grid = new QGridLayout;
  m_name = new QLineEdit(initialName, this);
  kvgui::SetControlId(m_name, 1152);
  auto* nameLabel = new QLabel(tr("Datei&name:"), this);
  nameLabel->setBuddy(m_name);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(m_name, 1, 0);
  m_folderLabel = new QLabel(this);
  kvgui::SetControlId(m_folderLabel, 1088);
  grid->addWidget(new QLabel(tr("Ordner:"), this), 0, 1);
  grid->addWidget(m_folderLabel, 1, 1);

  m_files = new QFileSystemModel(this);
  m_files->setFilter(QDir::Files);
  // Files that do not match the filter disappear from the list; with the model's default they
  // would stay visible but greyed out.
  m_files->setNameFilterDisables(false);
  m_fileList = new QListView(this);
  kvgui::SetControlId(m_fileList, 1120);
  m_fileList->setModel(m_files);
  m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(m_fileList, 2, 0);

  m_folders = new QFileSystemModel(this);
  // `NoDot` drops only ".", so ".." stays in the list and is the way up to the parent folder.
  m_folders->setFilter(QDir::Dirs | QDir::NoDot);
  m_folderList = new QListView(this);
  kvgui::SetControlId(m_folderList, 1121);
  m_folderList->setModel(m_folders);
  grid->addWidget(m_folderList, 2, 1);

  m_types = new QComboBox(this);
  kvgui::SetControlId(m_types, 1136);
  auto* typeLabel = new QLabel(tr("Datei&typ:"), this);
  typeLabel->setBuddy(m_types);
  grid->addWidget(typeLabel, 3, 0);
  grid->addWidget(m_types, 4, 0);

  auto* moves = new QVBoxLayout;
  m_add = kvgui::MakeDialogButton(this, 104, tr("&Hinzufügen >>"));
  m_remove = kvgui::MakeDialogButton(this, 105, tr("<< &Entfernen"));
  moves->addStretch();
  moves->addWidget(m_add);
  moves->addWidget(m_remove);
  moves->addStretch();
  grid->addLayout(moves, 2, 2);
  m_selection = new QListWidget(this);
  kvgui::SetControlId(m_selection, 109);
  m_selection->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(new QLabel(tr("Ausgewählte Dateien:"), this), 0, 3);
  grid->addWidget(m_selection, 1, 3, 2, 1);
  body()->addLayout(grid, 1);

  auto* texts = new QFormLayout;
  m_appendix = new QLineEdit(this);
  kvgui::SetControlId(m_appendix, 154);
  texts->addRow(tr("&Beilage:"), m_appendix);
  m_object = new QLineEdit(this);
  kvgui::SetControlId(m_object, 114);
  texts->addRow(tr("&Objekt:"), m_object);
  m_section = new QLineEdit(this);
  kvgui::SetControlId(m_section, 156);
  texts->addRow(tr("&Meßabschnitt:"), m_section);
  body()->addLayout(texts);
  QPushButton* help = buttons()->addButton(tr("&Hilfe"), QDialogButtonBox::HelpRole);
  kvgui::SetControlId(help, 1038);
  help->setEnabled(false);
  buttons()->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));

  // The filter pairs of the common dialog, in the order PutFilterFirst gives them.
  const QStringList parts = Q(CMatSelection::Filter()).split('|');
  // Label and pattern alternate, so the loop steps by two. "A|*.A|B|*.B|" splits into five parts:
  // the pairs at 0 and 2 are taken, and the empty part at 4 has no partner and ends the loop.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // A pair with a blank label is skipped in both `m_types` and `m_patterns`. The two must keep
    // the same positions, because `ApplyFilter` uses the combo box index directly on `m_patterns`.
    if (parts[i].trimmed().isEmpty()) continue;
    m_types->addItem(parts[i].trimmed());
    m_patterns << parts[i + 1];
  }
  // Connected only after the box is filled, since adding the first entry already changes the
  // current index. `onInitDialog` applies filter 0 explicitly instead.
  connect(m_types, &QComboBox::currentIndexChanged, this, [this](int i) { ApplyFilter(i); });
  // `setModel` gives the view a new selection model, so this connection has to come after it.
  connect(m_fileList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  connect(m_selection, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(m_fileList, &QListView::doubleClicked, this, [this] { AddSelected(); });
  connect(m_selection, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
  connect(m_folderList, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
    SetFolder(m_folders->filePath(i));
  });
  connect(m_add, &QPushButton::clicked, this, [this] { AddSelected(); });
  connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  resize(720, 460);
}

QWidget* CMatDialog::Control(int id) const {
  for (QWidget* w : findChildren<QWidget*>())
    if (kvgui::ControlIdOf(w) == id) return w;
  return nullptr;
}

bool CMatDialog::onInitDialog() {
  m_add->setEnabled(false);
  m_remove->setEnabled(false);
  m_appendix->setText(Q(kv::Profile::user().getString("Last_used", "Appendix", kv::LoadString(35400))));
  ApplyFilter(0);
  const QString last = Q(kv::Profile::user().getString("Last_used", "Path", ""));
  // The stored folder is used only while it still exists; otherwise the dialog starts in the
  // process's current directory.
  SetFolder(!last.isEmpty() && QDir(last).exists() ? last : QDir::currentPath());
  return true;
}

void CMatDialog::ApplyFilter(int index) {
  if (index < 0 || index >= m_patterns.size()) return;
  QStringList patterns;
  for (const QString& p : m_patterns[index].split(';', Qt::SkipEmptyParts)) {
    // The patterns are in capital letters; files of other tools may be named in small ones.
    patterns << p.trimmed() << p.trimmed().toLower();
  }
  m_files->setNameFilters(patterns);
}

void CMatDialog::SetFolder(const QString& folder) {
  // `cleanPath` resolves the ".." entry of the folder list: "C:/data/run/.." becomes "C:/data".
  const QString dir = QDir::cleanPath(folder);
  m_folderLabel->setText(QDir::toNativeSeparators(dir));
  // `setRootPath` returns the index of the folder, and the view must be rooted there to list that
  // folder's content. Both models are moved together so that files and folders belong to the same
  // place.
  m_fileList->setRootIndex(m_files->setRootPath(dir));
  m_folderList->setRootIndex(m_folders->setRootPath(dir));
}

// The label is the only store of the current folder. Its text has native separators, which are
// turned back here because the paths for the model are joined with "/".
QString CMatDialog::Folder() const { return QDir::fromNativeSeparators(m_folderLabel->text()); }

void CMatDialog::UpdateButtons() {
  m_add->setEnabled(m_fileList->selectionModel()->hasSelection());
  m_remove->setEnabled(!m_selection->selectedItems().isEmpty());
}

void CMatDialog::AddSelected() {
  QModelIndexList picked = m_fileList->selectionModel()->selectedIndexes();
  // The selection model gives the indexes in no dependable order; sorting by row adds the files in
  // the order the list shows them.
  std::sort(picked.begin(), picked.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  if (picked.isEmpty()) return;
  std::vector<std::string> names;
  // The names are copied before the selection is cleared and rows are hidden, so nothing below
  // depends on the picked indexes any more.
  for (const QModelIndex& i : picked) names.push_back(S(m_files->fileName(i)));
  m_fileList->clearSelection();
  // Only the names that `Add` returns enter the visible selection and lose their row in the file
  // list.
  for (const std::string& n : m_set.Add(CFilename(S(Folder())), names, kv::userReport())) {
    m_selection->addItem(Q(n));
    // A chosen file leaves the folder's list until it is removed from the selection.
    const QModelIndex i = m_files->index(Folder() + "/" + Q(n));
    if (i.isValid()) m_fileList->setRowHidden(i.row(), true);
  }
  m_object->setText(Q(m_set.m_objectText));
  m_section->setText(Q(m_set.m_sectionText));
  m_add->setEnabled(false);
  if (CKolvarApp* app = CKolvarApp::instance()) app->ChangeWorkingDirectory(Folder());
  // All files of the selection stay in one folder.
  const bool fixed = m_selection->count() > 0;
  m_folderList->setEnabled(!fixed);
}

void CMatDialog::RemoveSelected() {
  std::vector<int> rows;
  for (QListWidgetItem* item : m_selection->selectedItems()) rows.push_back(m_selection->row(item));
  // `m_set` receives the row numbers while they still match the list widget, before any item is
  // taken out.
  m_set.Remove(rows);
  // Sorting through reverse iterators gives descending order, so a removal never shifts a row
  // still to come. With rows 1 and 3, row 3 goes first and 1 stays valid; the other way round, the
  // old row 4 would be removed second.
  std::sort(rows.rbegin(), rows.rend());
  for (int r : rows) {
    const QModelIndex i = m_files->index(Folder() + "/" + m_selection->item(r)->text());
    if (i.isValid()) m_fileList->setRowHidden(i.row(), false);
    // `takeItem` hands the item over to the caller, so it has to be deleted here. Its text was
    // needed just before to find the file's row.
    delete m_selection->takeItem(r);
  }
  m_remove->setEnabled(false);
  if (m_selection->count() == 0) m_folderList->setEnabled(true);
}

// The texts are stored in `m_set` before `Confirm` runs. When that refuses, the method returns
// false and the name box keeps what was typed; otherwise the box is reloaded from `name`.
bool CMatDialog::onOK() {
  m_set.m_objectText = S(m_object->text());
  m_set.m_sectionText = S(m_section->text());
  m_set.m_appendixText = S(m_appendix->text());
  std::string name = S(m_name->text());
  if (!m_set.Confirm(name, kv::userReport())) return false;
  m_name->setText(Q(name));
  return true;
}

// These three getters read the edit boxes directly, not the copies that `onOK` puts into `m_set`,
// and return UTF-8.
std::string CMatDialog::AppendixText() const { return m_appendix->text().toStdString(); }
std::string CMatDialog::ObjectText() const { return m_object->text().toStdString(); }
std::string CMatDialog::SectionText() const { return m_section->text().toStdString(); }
