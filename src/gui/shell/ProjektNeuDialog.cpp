#include "gui/shell/ProjektNeuDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include <filesystem>
#include <system_error>

#include "gui/explorer/FileList.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProcessingResults.h"
#include "gui/framework/Document.h"
#include "gui/shell/KolvarApp.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"
#include "platform/FileFaults.h"

namespace {

using kvgui::text::T;
using kvgui::text::Q;
using kvgui::text::S;

std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

}  // namespace

CProjektNeuDialog::CProjektNeuDialog(CProjektNeu& choice, QWidget* parent)
    : kvgui::DialogBase(1537, parent), m_choice(choice) {
  setWindowTitle(T("Neues Projekt erstellen"));
  setSizeGripEnabled(true);
  auto* grid = new QGridLayout;
  body()->addLayout(grid);

  // The folder's files.
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(T("Dateiname:")));
  m_fileField = new QLineEdit;
  left->addWidget(m_fileField);
  m_files = new QListWidget;
  m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(m_files, 1);
  auto* filterLabel = new QLabel(T("&Aufzulistender Dateityp:"));
  left->addWidget(filterLabel);
  m_filter = new QComboBox;
  filterLabel->setBuddy(m_filter);
  left->addWidget(m_filter);
  auto* leftButtons = new QHBoxLayout;
  m_add = new QPushButton(T("&Hinzufügen >>"));
  m_fileList = new QPushButton(T("Datei-Liste"));
  leftButtons->addWidget(m_add);
  leftButtons->addWidget(m_fileList);
  left->addLayout(leftButtons);

  // The project's files, name and folder.
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(T("Projektdateiname:")));
  m_name = new QLineEdit;
  right->addWidget(m_name);
  m_projectFolder = new QLabel;
  right->addWidget(m_projectFolder);
  auto* projectRow = new QHBoxLayout;
  m_project = new QListWidget;
  m_project->setSelectionMode(QAbstractItemView::ExtendedSelection);
  projectRow->addWidget(m_project, 1);
  auto* arrows = new QVBoxLayout;
  m_up = new QPushButton;
  m_up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  m_up->setToolTip(T("UpButton"));
  m_down = new QPushButton;
  m_down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  m_down->setToolTip(T("DownButton"));
  arrows->addWidget(m_up);
  arrows->addWidget(m_down);
  arrows->addStretch();
  projectRow->addLayout(arrows);
  right->addLayout(projectRow, 1);
  m_remove = new QPushButton(T("<< &Entfernen"));
  right->addWidget(m_remove);
  auto* folderLabel = new QLabel(T("&Verzeichnis:"));
  right->addWidget(folderLabel);
  m_currentFolder = new QLabel;
  right->addWidget(m_currentFolder);
  m_folders = new QListWidget;
  folderLabel->setBuddy(m_folders);
  right->addWidget(m_folders, 1);

  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  QPushButton* help = buttons()->addButton(T("&Hilfe"), QDialogButtonBox::HelpRole);
  help->setEnabled(false);

  // The filter pairs; the first is shown.
  const QStringList parts = Q(m_choice.GetFilter()).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) continue;
    m_filter->addItem(parts[i]);
    m_patterns << parts[i + 1];
  }

  connect(m_add, &QPushButton::clicked, this, &CProjektNeuDialog::OnAdd);
  connect(m_fileList, &QPushButton::clicked, this, &CProjektNeuDialog::OnFileList);
  connect(m_remove, &QPushButton::clicked, this, &CProjektNeuDialog::OnRemove);
  connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
  connect(m_down, &QPushButton::clicked, this, [this] { OnMove(+1); });
  connect(m_name, &QLineEdit::editingFinished, this, &CProjektNeuDialog::OnNameEdited);
  connect(m_files, &QListWidget::itemSelectionChanged, this, [this] {
    m_add->setEnabled(!SelectedRows(m_files).empty());
  });
  connect(m_project, &QListWidget::itemSelectionChanged, this, [this] {
    m_remove->setEnabled(!SelectedRows(m_project).empty());
  });
  connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_files->clearSelection();
    item->setSelected(true);
    OnAdd();
  });
  connect(m_project, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_project->clearSelection();
    item->setSelected(true);
    OnRemove();
  });
  connect(m_folders, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    ChangeFolder(QDir(Q(m_choice.GetProjectDirectory())).absoluteFilePath(item->text()));
  });
  connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { FillFolder(); });
}

bool CProjektNeuDialog::onInitDialog() {
  m_add->setEnabled(false);
  m_remove->setEnabled(false);
  m_choice.InitProjectList();
  if (m_choice.IsChangingProject()) {
    setWindowTitle(Q(kv::LoadString(35415)));
    if (!m_choice.ProjectList().empty()) m_fileField->setText(Q(m_choice.ProjectList().back()));
  }
  ShowProject();
  FillFolder();
  return true;
}

void CProjektNeuDialog::FillFolder() {
  const QDir dir(Q(m_choice.GetProjectDirectory()));
  m_currentFolder->setText(QDir::toNativeSeparators(dir.absolutePath()));
  m_folders->clear();
  m_folders->addItem("..");
  for (const QString& d : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    m_folders->addItem(d);
  m_files->clear();
  const int index = std::max(0, m_filter->currentIndex());
  QStringList patterns;
  if (index < m_patterns.size())
    for (const QString& p : m_patterns[index].split(';', Qt::SkipEmptyParts))
      patterns << p.trimmed();
  // Patterns are matched without regard to case, as the filter texts are written in capitals.
  const QStringList entries = dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& f : entries) {
    const auto& listed = m_choice.ProjectList();
    if (std::find(listed.begin(), listed.end(), S(f)) == listed.end()) m_files->addItem(f);
  }
  UpdateFolderState();
}

void CProjektNeuDialog::ShowProject() {
  m_project->clear();
  for (const std::string& n : m_choice.ProjectList()) m_project->addItem(Q(n));
  m_name->setText(Q(m_choice.GetProjectPath().GetFileName()));
  m_projectFolder->setText(
      m_choice.GetProjectPath().empty() && !m_choice.IsChangingProject()
          ? QString()
          : Q(ShortenedFolderText(m_choice.GetProjectDirectory())));
  UpdateFolderState();
}

void CProjektNeuDialog::UpdateFolderState() {
  // Once the project holds a file, all its files come from this folder.
  m_folders->setEnabled(m_choice.FolderChangeAllowed());
}

void CProjektNeuDialog::ChangeFolder(const QString& folder) {
  if (!m_choice.FolderChangeAllowed()) return;
  m_choice.SetProjectDirectory(S(QDir::cleanPath(folder)));
  FillFolder();
}

void CProjektNeuDialog::OnAdd() {
  std::vector<std::string> names;
  for (int row : SelectedRows(m_files)) names.push_back(S(m_files->item(row)->text()));
  const std::vector<int> selected = SelectedRows(m_project);
  const int after = selected.size() == 1 ? selected.front() : -1;
  const std::vector<std::string> taken = m_choice.AddToProject(names, after, kv::userReport());
  for (int i = m_files->count() - 1; i >= 0; --i)
    if (std::find(taken.begin(), taken.end(), S(m_files->item(i)->text())) != taken.end())
      delete m_files->takeItem(i);
  m_files->clearSelection();
  m_add->setEnabled(false);
  ShowProject();
}

void CProjektNeuDialog::OnFileList() {
  CFileList list(this);
  if (list.doModal() != QDialog::Accepted) return;
  // The typed files join the project, then the dialog finishes as on its own OK.
  m_choice.AddToProject(list.GetSelectedFiles(), -1, kv::userReport());
  ShowProject();
  accept();
}

void CProjektNeuDialog::OnRemove() {
  const std::vector<std::string> removed = m_choice.RemoveFromProject(SelectedRows(m_project));
  for (const std::string& n : removed) m_files->addItem(Q(n));
  m_remove->setEnabled(false);
  ShowProject();
}

void CProjektNeuDialog::OnMove(int direction) {
  const int to = m_choice.MoveEntry(SelectedRows(m_project), direction, kv::userReport());
  if (to < 0) return;
  ShowProject();
  m_project->item(to)->setSelected(true);
}

void CProjektNeuDialog::OnNameEdited() {
  if (m_name->text().isEmpty()) return;
  m_name->setText(Q(m_choice.ProjectNameEdited(S(m_name->text()))));
}

bool CProjektNeuDialog::onOK() {
  if (!m_choice.ConfirmOK(S(m_fileField->text()), S(m_name->text()), kv::userReport()))
    return false;
  if (m_fileField->text().isEmpty() && !m_choice.ProjectList().empty())
    m_fileField->setText(Q(m_choice.ProjectList().front()));
  return true;
}

bool ChangeProjectThroughDialog(QWidget* parent, kvgui::Document& window, CKolvarDoc& doc,
                                const CFilename& initialName, bool moveProjectFile) {
  if (doc.m_files.empty()) return false;
  const std::string oldPath = window.pathName().toUtf8().toStdString();
  CProjektNeu choice(initialName, doc.m_folder);
  if (!oldPath.empty()) choice.SetProjectPath(CFilename(oldPath));
  choice.SetFileList(&doc.m_files);
  choice.m_objectText = doc.m_objectText;
  choice.m_expectedChannels = doc.m_channelCount;
  CProjektNeuDialog dlg(choice, parent);
  if (dlg.doModal() != QDialog::Accepted) return false;
  const CFilename newPath = choice.GetProjectFilePath();
  const bool renamed = !oldPath.empty() &&
                       choice.GetProjectPath().GetFileName() != CFilename(oldPath).GetFileName();
  std::error_code ec;
  // The project would be saved over another project of the new name: only when the person
  // says so, and a No leaves everything as it was.
  if (renamed && std::filesystem::exists(newPath.ToPath(), ec) &&
      kv::userReport().show(std::string(choice.GetProjectPath().GetFileName()) + kv::LoadString(35417),
                            kv::LoadString(35415), kv::MsgIcon::Question, kv::MsgButtons::YesNo,
                            kv::MsgAnswer::No) != kv::MsgAnswer::Yes)
    return false;
  if (!ApplyChangedProject(doc, choice, kv::userReport())) return false;
  if (moveProjectFile && renamed) {
    // The project keeps its file under the new name, replacing the one the person agreed to.
    const std::filesystem::path from = CFilename(oldPath).ToPath(), to = newPath.ToPath();
    if (std::filesystem::exists(from, ec)) kv::renameFile(from, to, ec);
  }
  window.setPathName(QString::fromStdString(newPath), true);
  window.setModified(true);
  if (CKolvarApp* app = CKolvarApp::instance())
    app->ChangeWorkingDirectory(QString::fromStdString(doc.m_folder));
  window.updateAllViews(nullptr);
  return true;
}
