/*
 * Holds two list dialogs and the text form of a file list. CAddFileDlg unpacks m_list into its
 * box, lets entries be added and removed, and packs the box into m_list again on OK. CCloseFileDlg
 * shows the names in m_names and reports the marked ones by index through a callback, or sets
 * m_closeAll when all are marked.
 */
#include "gui/filetools/FileListDialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/general/FileFilter.h"
#include "gui/filetools/FileChooser.h"
#include "gui/grid/GridDlg.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

// An entry counts only when a newline ends it: "a\nb\nc" gives "a" and "b". JoinFileListText ends
// each entry that way, so its output splits back into the same entries.
std::vector<std::string> SplitFileListText(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
    out.push_back(text.substr(from, nl - from));
    from = nl + 1;
  }
  return out;
}

std::string JoinFileListText(const std::vector<std::string>& entries) {
  std::string out;
  for (const std::string& e : entries) out += e + "\n";
  return out;
}

// ---- adding and removing -------------------------------------------------------------------------

namespace {
constexpr const char* kRpcFilesFilter = "RPC III (*.TIM *.RSP *.DRV *.DES *.WDR)|*.TIM;*.RSP;*.DRV;*.DES;*.WDR|";
}  // namespace

CAddFileDlg::CAddFileDlg(QWidget* parent, kv::UserReport* report) : kvgui::DialogBase(280, parent), m_report(report) {
  setWindowTitle(T("Dateien hinzufügen / entfernen"));
  chooseFile = [](QWidget* owner, const std::string& filter, const QString& pattern) {
    // Hands over the part after the last dot as the default suffix: "*.TIM" gives "TIM".
    return ChooseOpenFile(owner, T("Dateien hinzufügen / entfernen"), filter, pattern.section('.', -1));
  };
  auto* row = new QHBoxLayout;
  m_box = new QListWidget(this);
  kvgui::SetControlId(m_box, 778);
  m_box->setMinimumSize(420, 220);
  row->addWidget(m_box, 1);
  auto* side = new QVBoxLayout;
  const std::pair<int, const char*> buttons[] = {{776, "hinzufügen"}, {775, "entfernen"}, {777, "alle entfernen"}};
  for (const auto& [id, text] : buttons) {
    QPushButton* b = kvgui::MakeDialogButton(this, id, T(text));
    m_buttons.push_back(b);
    side->addWidget(b);
  }
  side->addStretch();
  row->addLayout(side);
  body()->addLayout(row);
  connect(Button(776), &QPushButton::clicked, this, &CAddFileDlg::OnAdd);
  connect(Button(775), &QPushButton::clicked, this, [this] {
    // A row can be current without being selected, so both are tested. takeItem passes ownership
    // to the caller, hence the delete.
    if (m_box->currentRow() >= 0 && m_box->currentItem()->isSelected()) delete m_box->takeItem(m_box->currentRow());
  });
  connect(Button(777), &QPushButton::clicked, this, [this] { m_box->clear(); });
}

// Finds a button by its control id; an id not in the list gives nullptr.
QPushButton* CAddFileDlg::Button(int id) const {
  for (QPushButton* b : m_buttons)
    if (kvgui::ControlIdOf(b) == id) return b;
  return nullptr;
}

bool CAddFileDlg::onInitDialog() {
  m_box->clear();
  for (const std::string& e : SplitFileListText(m_list.toStdString())) m_box->addItem(QString::fromStdString(e));
  // An empty list opens the file chooser at once.
  if (m_box->count() == 0) OnAdd();
  return true;
}

void CAddFileDlg::OnAdd() {
  kv::Profile& profile = kv::Profile::user();
  const std::string pattern = profile.getString("Last_used", "RPC-DataExtension", "*.TIM");
  // Every extension of the RPC III files a test comes with stands first: a reference is as often
  // a response (.RSP) as a time history, and the remembered type alone would hide the others.
  // The single types follow, the remembered one first.
  const std::string filter = std::string(kRpcFilesFilter) + PutFilterFirst(kv::LoadString(35648), pattern);
  const QString chosen = chooseFile ? chooseFile(this, filter, QString::fromStdString(pattern)) : QString();
  // A cancelled choice leaves both the list and the remembered extension untouched.
  if (chosen.isEmpty()) return;
  const QString path = chosen.trimmed();
  if (!path.isEmpty()) {
    // An entry beginning with the path counts as the same file, in any letter case.
    bool present = false;
    for (int i = 0; i < m_box->count() && !present; ++i)
      present = m_box->item(i)->text().startsWith(path, Qt::CaseInsensitive);
    if (present)
      (m_report ? *m_report : kv::userReport()).show(kv::LoadString(35647), kv::LoadString(35401), kv::MsgIcon::Error);
    else
      m_box->addItem(path);
  }
  // Remembers the type for the next call, even when the file was already listed: "ref.RSP" stores
  // "*.RSP".
  profile.writeString("Last_used", "RPC-DataExtension", "*." + QFileInfo(chosen).suffix().toStdString());
}

bool CAddFileDlg::onOK() {
  std::vector<std::string> entries;
  for (int i = 0; i < m_box->count(); ++i) entries.push_back(m_box->item(i)->text().toStdString());
  // m_list changes here and not while the box is edited, so cancelling keeps the earlier list.
  m_list = QString::fromStdString(JoinFileListText(entries));
  return true;
}

// ---- closing files of a plot ---------------------------------------------------------------------

CCloseFileDlg::CCloseFileDlg(std::function<void(int)> removeFile, QWidget* parent)
    : kvgui::DialogBase(292, parent), m_remove(std::move(removeFile)) {
  setWindowTitle(T("Datei(en) schließen"));
  setSizeGripEnabled(true);
  setMinimumSize(229, 178);
  body()->addWidget(new QLabel(T("offene Dateien:"), this));
  m_box = new QListWidget(this);
  kvgui::SetControlId(m_box, 778);
  m_box->setSelectionMode(QAbstractItemView::MultiSelection);  // each click toggles an entry
  body()->addWidget(m_box, 1);
  // removeButton would leave the button as a window of its own; deleting it takes it out of the box.
  delete buttons()->button(QDialogButtonBox::Ok);
  m_close = kvgui::MakeDialogButton(this, 822, T("Close File(s)"));
  m_close->setDefault(true);
  // With the action role a click does not close the dialog by itself; onCloseFiles does that.
  buttons()->addButton(m_close, QDialogButtonBox::ActionRole);
  connect(m_close, &QPushButton::clicked, this, &CCloseFileDlg::onCloseFiles);
  connect(m_box, &QListWidget::itemDoubleClicked, this, [this] { onCloseFiles(); });
}

bool CCloseFileDlg::onInitDialog() {
  m_box->clear();
  // The box keeps the order of m_names, because the row number is what the callback receives as
  // the file's index.
  for (const std::string& n : m_names) m_box->addItem(QString::fromStdString(n));
  return true;
}

void CCloseFileDlg::onCloseFiles() {
  const int count = m_box->count();
  int selected = 0;
  for (int i = 0; i < count; ++i) selected += m_box->item(i)->isSelected() ? 1 : 0;
  // When all entries are marked the callback is not called, and closing is left to whoever reads
  // m_closeAll. An empty list also counts as all marked, since 0 equals 0. With entries but no
  // mark, nothing is removed and the dialog still closes.
  m_closeAll = selected == count;
  if (!m_closeAll)
    for (int i = count - 1; i >= 0; --i)
      if (m_box->item(i)->isSelected() && m_remove) m_remove(i);
  QDialog::accept();
}
