/*
 * Lets the person choose an existing folder in a Qt file dialog that lives only during
 * SelectFolder. While it is open, m_browser and m_status point into it, and the setters check them
 * to see whether they may act. OnInit is called once the dialog is shown, and OnSelChanged at each
 * change of folder; CSBDestination uses both to keep the status line showing the current path.
 */
#include "gui/dialogs/FolderPicker.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QDir>
#include <QLabel>

#include "platform/StringTable.h"

namespace {
QString TitleText(int id) {
  if (id <= 0) return {};
  return QString::fromStdString(kv::LoadString(id));
}
}  // namespace

CBrowseForFolder::CBrowseForFolder(QWidget* owner, const QString& root, const QString& title)
    : m_owner(owner), m_root(root), m_title(title) {}

CBrowseForFolder::CBrowseForFolder(QWidget* owner, const QString& root, int titleId)
    : m_owner(owner), m_root(root), m_title(TitleText(titleId)) {}

CBrowseForFolder::~CBrowseForFolder() = default;

void CBrowseForFolder::SetTitle(const QString& title) {
  // The title is read when the dialog is built, so it is frozen while one is open; SetFlags
  // follows the same rule.
  if (!m_browser) m_title = title;
}

bool CBrowseForFolder::SetTitle(int id) {
  const QString text = TitleText(id);
  if (text.isEmpty()) return false;
  SetTitle(text);
  return true;
}

void CBrowseForFolder::SetFlags(std::uint32_t flags) {
  if (!m_browser) m_flags = flags;
}

bool CBrowseForFolder::SelectFolder() {
  // Qt's own dialog: the same on every desktop, and its signals tell the selection.
  QFileDialog dlg(m_owner);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setOption(QFileDialog::ShowDirsOnly);
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setWindowTitle(m_title);
  if (!m_root.isEmpty()) dlg.setDirectory(m_root);
  auto* status = new QLabel(&dlg);
  status->setObjectName("statusText");
  // The label is made even without the flag and merely hidden, so SetStatusText has a target
  // either way.
  status->setVisible(m_flags & kBrowseStatusText);
  if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
    grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
  // Set before OnInit and the signals, because SetSelection and SetStatusText do nothing while
  // these are null.
  m_browser = &dlg;
  m_status = status;
  QObject::connect(&dlg, &QFileDialog::currentChanged, [this](const QString& p) { OnSelChanged(p); });
  QObject::connect(&dlg, &QFileDialog::directoryEntered, [this](const QString& p) { OnSelChanged(p); });
  // A folder named in the edit box is the selection as well.
  if (auto* name = dlg.findChild<QLineEdit*>("fileNameEdit"))
    QObject::connect(name, &QLineEdit::textChanged, [this, &dlg](const QString& text) {
      // A relative name is resolved against the folder on view: "data" typed in /srv gives
      // /srv/data. Half-typed names that are no folder are passed over.
      const QFileInfo info(QDir(dlg.directory()), text);
      if (!text.isEmpty() && info.isDir()) OnSelChanged(info.absoluteFilePath());
    });

  // Modality comes before show, since changing it on a visible window has no effect until it is
  // shown again.
  dlg.setWindowModality(Qt::ApplicationModal);
  dlg.show();
  OnInit();
  const bool chosen = dlg.exec() == QDialog::Accepted;

  bool result = false;
  if (chosen) {
    // Cleared only after OK, so cancelling keeps the earlier selection.
    m_selected.clear();
    const QStringList files = dlg.selectedFiles();
    const QString path = files.isEmpty() ? QString() : files.front();
    // The result is tested again because the accepted entry must be an existing folder to count.
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
      m_selected = QFileInfo(path).absoluteFilePath();
      result = true;
    }
  }
  // The dialog is a local and takes the label with it, so both pointers must be reset before
  // returning.
  m_browser = nullptr;
  m_status = nullptr;
  return result;
}

void CBrowseForFolder::SetSelection(const QString& folder) {
  if (m_browser) m_browser->setDirectory(folder);
}

void CBrowseForFolder::SetStatusText(const QString& text) {
  if (m_status) m_status->setText(text);
}

CSBDestination::CSBDestination(QWidget* owner, int titleId) : CBrowseForFolder(owner, {}, titleId) {}

CSBDestination::~CSBDestination() = default;

void CSBDestination::OnInit() {
  // Works only from OnInit onwards, when the dialog exists; the starting folder also becomes the
  // first status text.
  SetSelection(m_initial);
  SetStatusText(m_initial);
}

void CSBDestination::OnSelChanged(const QString& path) { SetStatusText(path); }
