/*
 * Edits a macro file as a tree: steps are dragged from a palette or moved within the tree, and
 * labels are edited in place. Macro owns the steps; m_parts ties tree items to them by raw
 * pointers, so its entries have to go before their steps do. Drops and removals arrive in OnNotify
 * and change the model there, while loading, starting anew and adding from a file change the model
 * first and then call RebuildTree. The commands that replace the file or close the editor ask
 * through AskToSave first. A second dialog lists a file's macro names for adding.
 */
#include "gui/macro/MacroEdit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/general/FileUtilities.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "gui/macro/GuiMacroHost.h"
#include "gui/dialogs/DragDropTree.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

// Item data role for a palette entry's step type, one past Qt::UserRole so that role itself stays
// free. Inserted reads it to know which step to create.
constexpr int kTypeRole = Qt::UserRole + 1;
// The macro files' filter, in the program's language.
QString MacroFilter() { return kvgui::text::T("Makrodateien (*.mac)") + ";;" + kvgui::text::T("Alle Dateien (*.*)"); }

// The images of the steps, one colour and letter each (index as in the palette).
QIcon StepIcon(int image) {
  // Colours and letters must stay in step, eleven of each, as one index picks both: 5 gives a
  // green square with an L.
  static const QColor colours[] = {QColor(200, 170, 60), QColor(40, 110, 200), QColor(190, 90, 30),
                                   QColor(30, 150, 150),  QColor(120, 60, 170), QColor(60, 160, 60),
                                   QColor(200, 60, 60),   QColor(90, 90, 90),   QColor(30, 120, 60),
                                   QColor(160, 120, 30),  QColor(40, 60, 160)};
  static const char* letters = "PSBFKLZTDWR";
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setBrush(colours[image % 11]);
  p.setPen(Qt::black);
  p.drawRect(1, 1, 13, 13);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(1, 1, 13, 13), Qt::AlignCenter, QString(QChar(letters[image % 11])));
  return QIcon(pm);
}

// The table is needed because types and images do not run in parallel: type 3 gives image 5, and
// types 7 and 8 share image 3. A type outside the range falls back to image 0.
int ImageOfType(int type) {
  static const int images[kMacroTypeCount] = {0, 1, 2, 5, 6, 8, 9, 3, 3, 4, 7, 10};
  return type >= 0 && type < kMacroTypeCount ? images[type] : 0;
}

// The label's prefix from the place among the siblings and the parent's kind.
std::string Prefix(const CMacroPart& part) {
  // A part without a parent, such as the root, gets no prefix.
  const CMacroList* parent = part.Parent;
  if (!parent) return {};
  const int i = parent->IndexOf(&part);
  std::string p;
  // In a loop the child at index 0 has a text of its own, so index 2 is #3 in a sequence but #2 in
  // a loop. In a condition the indexes 0, 1, 2, 3 take the strings 35748, 35749, 35751, 35749.
  switch (parent->Type) {
    case kMacroSequence: p = "#" + std::to_string(i + 1); break;
    case kMacroCondition: p = kv::LoadString(i == 0 ? 35748 : i % 2 ? 35749 : 35751); break;
    case kMacroLoop: p = i == 0 ? kv::LoadString(35754) : "#" + std::to_string(i); break;
    default: break;
  }
  return p.empty() ? p : p + ": ";
}

// Climbs the Parent links, so a part counts as lying within itself. Inserted relies on that to
// refuse a list dropped into itself, and Forget to drop a part along with its subtree.
bool IsWithin(const CMacroPart* part, const CMacroPart* ancestor) {
  for (const CMacroPart* p = part; p; p = p->Parent)
    if (p == ancestor) return true;
  return false;
}

// The edit field of a label shows the step's description and gives it back.
class DescriptionDelegate : public QStyledItemDelegate {
 public:
  DescriptionDelegate(CMacroEdit& editor, QTreeWidget* tree)
      : QStyledItemDelegate(tree), m_editor(editor), m_tree(tree) {}
  // The label also carries the prefix and the type text, so the field is filled from the
  // description alone; otherwise those would be edited and stored with it.
  void setEditorData(QWidget* w, const QModelIndex& index) const override {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
      edit->setText(QString::fromStdString(m_editor.GetPartDescription(m_tree->itemFromIndex(index))));
  }
  void setModelData(QWidget* w, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(w);
    QTreeWidgetItem* item = m_tree->itemFromIndex(index);
    if (!edit || !m_editor.PartOf(item)) return;
    m_editor.SetPartDescription(item, edit->text().toStdString());
    m_editor.UpdateItemText(item);
    m_editor.SetModified(true);
  }

 private:
  CMacroEdit& m_editor;
  QTreeWidget* m_tree;
};

}  // namespace

CMacroEdit::CMacroEdit(CGuiMacroHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
  // The title bar's close button goes, and keyPressEvent and closeEvent hold back Esc, Enter and
  // close requests, so the editor is left through OnClose, where unsaved changes are asked about.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  m_toolBar = new QToolBar(this);
  // Rows with id 0 become separators. The other ids are what action() looks up, so they must be
  // unique and match the connects below and the ids in UpdateActions.
  const struct {
    int id;
    const char* text;
    QStyle::StandardPixmap icon;
  } tools[] = {{33174, "Neu", QStyle::SP_FileIcon},
               {33173, "Öffnen", QStyle::SP_DialogOpenButton},
               {33175, "Speichern", QStyle::SP_DialogSaveButton},
               {33189, "Speichern unter", QStyle::SP_DriveFDIcon},
               {0, nullptr, QStyle::SP_CustomBase},
               {33179, "Macro aus anderer Datei hinzufügen", QStyle::SP_FileDialogNewFolder},
               {0, nullptr, QStyle::SP_CustomBase},
               {33178, "Löschen", QStyle::SP_TrashIcon},
               {33180, "Umbenennen/Ändern", QStyle::SP_FileDialogDetailedView}};
  for (const auto& t : tools) {
    if (!t.id) {
      m_toolBar->addSeparator();
      continue;
    }
    // A tool button takes its text from the action again whenever the action changes, so the
    // action itself carries the translated text.
    QAction* a = m_toolBar->addAction(style()->standardIcon(t.icon), kvgui::text::T(t.text));
    a->setToolTip(kvgui::text::T(t.text));
    a->setData(t.id);
  }
  connect(action(33174), &QAction::triggered, this, &CMacroEdit::OnNew);
  connect(action(33173), &QAction::triggered, this, &CMacroEdit::OnOpen);
  connect(action(33175), &QAction::triggered, this, &CMacroEdit::OnSave);
  connect(action(33189), &QAction::triggered, this, &CMacroEdit::OnSaveAs);
  connect(action(33179), &QAction::triggered, this, &CMacroEdit::OnAddFromFile);
  connect(action(33178), &QAction::triggered, this, &CMacroEdit::OnDelete);
  connect(action(33180), &QAction::triggered, this, &CMacroEdit::OnRename);

  m_palette = new CDragDropTreeCtrl(this);
  m_tree = new CDragDropTreeCtrl(this);
  SetControlId(m_palette, 1015);
  SetControlId(m_tree, 1016);
  for (CDragDropTreeCtrl* t : {m_palette, m_tree}) {
    t->setRootIsDecorated(true);
    t->setIconSize(QSize(16, 16));
  }
  // A double click does not open a label for editing; the platform's edit key and OnRename do.
  m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_tree->setItemDelegate(new DescriptionDelegate(*this, m_tree));
  m_palette->setAcceptDrops(false);
  connect(m_tree, &CDragDropTreeCtrl::notify, this, &CMacroEdit::OnNotify);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
  // Delete and Rename depend on the focus, which can move without the tree's current item
  // changing, so the focus is watched across the whole application.
  m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });

  m_close = new QPushButton("Schließen", this);
  m_close->setAutoDefault(false);
  SetControlId(m_close, 1018);
  connect(m_close, &QPushButton::clicked, this, &CMacroEdit::OnClose);

  auto* trees = new QHBoxLayout;
  trees->addWidget(m_palette, 2);
  trees->addWidget(m_tree, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(m_close);
  auto* top = new QVBoxLayout(this);
  top->setMenuBar(m_toolBar);
  top->addLayout(trees, 1);
  top->addLayout(bottom);

  // The default choosers run real dialogs and can be replaced after construction; an empty path or
  // an empty list of names means cancelled.
  chooseOpenFile = [this](const QString& initial) {
    return QFileDialog::getOpenFileName(this, QString(), initial, MacroFilter());
  };
  chooseSaveFile = [this](const QString& initial) {
    return QFileDialog::getSaveFileName(this, QString(), initial, MacroFilter());
  };
  chooseMacros = [this](const std::string& file) {
    CMacroAdd add(m_host.Report(), this);
    add.FileName = file;
    return add.exec() == QDialog::Accepted ? add.SelectedNames : std::vector<std::string>();
  };

  BuildPalette();
  resize(640, 420);
}

// The widgets' own destruction moves the focus; by then this is no longer a CMacroEdit, so the
// watch must not reach UpdateActions.
CMacroEdit::~CMacroEdit() { disconnect(m_focusWatch); }

// A separator has no data and reads as id 0. An id that is not in the toolbar gives null.
QAction* CMacroEdit::action(int id) const {
  for (QAction* a : m_toolBar->actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

// Looks one level down, since the group headers carry no type. A type the palette does not offer,
// such as 0, gives null.
QTreeWidgetItem* CMacroEdit::paletteEntry(int type) const {
  for (int g = 0; g < m_palette->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = m_palette->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i)
      if (group->child(i)->data(0, kTypeRole).toInt() == type) return group->child(i);
  }
  return nullptr;
}

void CMacroEdit::showEvent(QShowEvent* e) {
  // The file is set up on the first show, not in the constructor, so a FileName assigned in
  // between is picked up. Later shows keep the macros being edited.
  if (!m_initialised) {
    m_initialised = true;
    // NewFile clears FileName, so the name is kept aside and put back afterwards.
    const std::string kept = FileName;
    Modified = false;
    UpdateTitle();
    NewFile();
    FileName = kept;
    if (!kept.empty()) {
      kv::Profile::user().writeString("Last_used", "MacroEditFilename", kept);
      // An existing file that cannot be read is not this new file's name: saving asks for one.
      if (GetFileLength(CFilename(kept)) != 0 && !OpenFile(kept)) FileName.clear();
    }
    UpdateTitle();
    m_tree->setFocus();
  }
  QDialog::showEvent(e);
}

void CMacroEdit::keyPressEvent(QKeyEvent* e) {
  // Enter and Esc do not close the editor; only "Schließen" does.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return e->accept();
  QDialog::keyPressEvent(e);
}

void CMacroEdit::closeEvent(QCloseEvent* e) { e->ignore(); }

void CMacroEdit::BuildPalette() {
  m_palette->clear();
  const struct {
    int group;
    std::vector<int> types;
  } groups[] = {{35744, {1, 2, 3}}, {35759, {4, 5, 6}}, {35745, {7, 8, 9, 10}}, {35773, {11}}};
  for (const auto& g : groups) {
    auto* header = new QTreeWidgetItem(m_palette);
    header->setText(0, QString::fromStdString(kv::LoadString(g.group)));
    header->setIcon(0, StepIcon(0));
    // Headers cannot be dragged; only the entries below them can.
    CDragDropTreeCtrl::SetItemData(header, 0);
    for (int type : g.types) {
      auto* entry = new QTreeWidgetItem(header);
      entry->setText(0, QString::fromStdString(MacroTypeText(type)));
      entry->setIcon(0, StepIcon(ImageOfType(type)));
      CDragDropTreeCtrl::SetItemData(entry, kDragDropCanDrag);
      entry->setData(0, kTypeRole, type);
    }
  }
  m_palette->ExpandAll();
}

void CMacroEdit::UpdateTitle() {
  // Either kind of slash may separate folders: C:/m/a.mac shows as a.mac, with a star behind it
  // while there are unsaved changes.
  const std::size_t slash = FileName.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  const QString shown = name.empty() ? kvgui::text::T("Makro") : QString::fromStdString(name);
  setWindowTitle(kvgui::text::T("Makro-Editor") + " - [" + shown + (Modified ? " *" : "") + "]");
  // The save button follows Modified, so code that sets Modified directly has to call UpdateTitle
  // afterwards.
  UpdateActions();
}

void CMacroEdit::SetModified(bool modified) {
  Modified = modified;
  UpdateTitle();
}

void CMacroEdit::UpdateActions() {
  if (QAction* save = action(33175)) save->setEnabled(Modified);
  // Deleting and renaming work on the macro tree's selection, so only while it has the focus.
  const QWidget* focus = QApplication::focusWidget();
  // The field of a label being edited is a descendant of the tree, so it counts as the tree having
  // the focus.
  const bool inTree = focus && (focus == m_tree || m_tree->isAncestorOf(focus));
  for (int id : {33178, 33180})
    if (QAction* a = action(id)) a->setEnabled(inTree);
}

void CMacroEdit::UpdateItemText(QTreeWidgetItem* item) {
  const CMacroPart* part = PartOf(item);
  if (!part) return;
  // The root is the program's own and no file's: it shows under its name in the program's language.
  const QString name = part->Parent ? QString::fromStdString(part->Description) : kvgui::text::T("Makros");
  // The prefix depends on the place among the siblings, so a label goes stale when a sibling
  // before it is removed; Removed refreshes them.
  item->setText(0, QString::fromStdString(Prefix(*part) + "(" + MacroTypeText(part->Type) + ") ") + name);
}

QTreeWidgetItem* CMacroEdit::InsertPartItem(CMacroPart* part, QTreeWidgetItem* parent) {
  // A type outside 1 to kMacroTypeCount - 1 gets no item, and InsertPartTree then leaves out its
  // subtree as well.
  if (!part || part->Type < 1 || part->Type >= kMacroTypeCount) return nullptr;
  QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
  const bool top = parent == nullptr;
  // The root takes drops but cannot be dragged, lists can do both, and plain steps can only be
  // dragged.
  CDragDropTreeCtrl::SetItemData(item, top ? kDragDropAcceptsDrop
                                           : part->IsList() ? kDragDropCanDrag | kDragDropAcceptsDrop
                                                            : kDragDropCanDrag);
  item->setIcon(0, StepIcon(top ? 0 : ImageOfType(part->Type)));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  m_parts.insert(item, part);
  return item;
}

// Goes depth first: the item must exist before its children's, which are created under it, and the
// order of Children becomes the order of the rows.
void CMacroEdit::InsertPartTree(CMacroPart* part, QTreeWidgetItem* parent) {
  QTreeWidgetItem* item = InsertPartItem(part, parent);
  if (!item) return;
  if (auto* list = dynamic_cast<CMacroList*>(part))
    for (const auto& child : list->Children) InsertPartTree(child.get(), item);
  UpdateItemText(item);
}

void CMacroEdit::RebuildTree() {
  // The steps already exist in Macro. With NotifyOn off, insertions reported meanwhile are not
  // taken for drops, which would create steps a second time.
  NotifyOn = false;
  m_tree->clear();
  m_parts.clear();
  m_copying.clear();
  InsertPartTree(Macro.GetRoot(), nullptr);
  m_tree->ExpandAll();
  NotifyOn = true;
}

void CMacroEdit::NewFile() {
  // The tree and m_parts are emptied first, because they refer to steps that RemoveAll gives up.
  m_tree->clear();
  m_parts.clear();
  FileName.clear();
  Macro.RemoveAll();
  // A new file begins with one macro under the root, so there is a list to drop steps into.
  CreateMacroPart(Macro.GetRoot(), kMacroSequence)->Description = kv::LoadString(64802);
  Modified = false;
  UpdateTitle();
  RebuildTree();
}

bool CMacroEdit::OpenFile(const std::string& path) {
  // Read before anything is given up: a file that cannot be read leaves the editor with the
  // file it had (name, title and tree), so no later save writes over the unreadable file.
  CMacro loaded;
  if (!loaded.LoadMacroFile(path, m_host.Report())) return false;
  m_tree->clear();
  m_parts.clear();
  Macro = std::move(loaded);
  FileName = path;
  RebuildTree();
  Modified = false;
  UpdateTitle();
  return true;
}

bool CMacroEdit::SaveToFile(const std::string& path) {
  if (!Macro.SaveMacroFile(path, m_host.Report())) {
    // The writer has shown why; the changes are still not on disk.
    UpdateTitle();
    return false;
  }
  // The name changes only after a successful write, so a failed save under a new name leaves the
  // editor with its former file.
  FileName = path;
  Modified = false;
  UpdateTitle();
  return true;
}

std::string CMacroEdit::InitialDialogName() const {
  return kv::Profile::user().getString("Last_used", "MacroEditFilename", "");
}

bool CMacroEdit::SaveFileAs() {
  kv::Profile& profile = kv::Profile::user();
  // A new file is offered the last file's folder, not its name: one Enter and one overwrite
  // question would replace the macros kept there with the new file.
  std::string initial = InitialDialogName();
  // With C:/m/a.mac remembered, a new file is offered C:/m/; a remembered name without a slash
  // gives an empty start.
  if (FileName.empty()) {
    const std::size_t slash = initial.find_last_of("/\\");
    initial = slash == std::string::npos ? std::string() : initial.substr(0, slash + 1);
  }
  const QString path = chooseSaveFile(QString::fromStdString(initial));
  if (path.isEmpty()) return false;
  std::string chosen = path.toStdString();
  // Only a dot after the last slash counts as an extension: C:/v1.2/test becomes C:/v1.2/test.mac,
  // while C:/m/test.txt stays as it is.
  if (chosen.find('.', chosen.find_last_of("/\\") == std::string::npos ? 0 : chosen.find_last_of("/\\")) ==
      std::string::npos)
    chosen += ".mac";
  profile.writeString("Last_used", "MacroEditFilename", chosen);
  return SaveToFile(chosen);
}

bool CMacroEdit::Save() { return FileName.empty() ? SaveFileAs() : SaveToFile(FileName); }

// True means the caller may give up the current macros: nothing was changed, the user declined to
// save, or the save succeeded. Cancelling the question, or the file dialog behind it, gives false.
bool CMacroEdit::AskToSave() {
  if (!Modified) return true;
  const kv::MsgAnswer a = m_host.Report().show(kv::LoadString(35746), kv::LoadString(1570), kv::MsgIcon::Question,
                                               kv::MsgButtons::YesNoCancel);
  if (a == kv::MsgAnswer::Cancel) return false;
  if (a == kv::MsgAnswer::No) return true;
  // A save that did not happen keeps the editor and its changes.
  return Save();
}

void CMacroEdit::SetPartDescription(QTreeWidgetItem* item, const std::string& text) {
  if (CMacroPart* part = PartOf(item)) part->Description = text;
}

std::string CMacroEdit::GetPartDescription(QTreeWidgetItem* item) const {
  const CMacroPart* part = PartOf(item);
  return part ? part->Description : std::string();
}

void CMacroEdit::OnNew() {
  if (!AskToSave()) return;
  NewFile();
}

void CMacroEdit::OnOpen() {
  if (!AskToSave()) return;
  kv::Profile& profile = kv::Profile::user();
  const QString path = chooseOpenFile(QString::fromStdString(InitialDialogName()));
  if (path.isEmpty()) return;
  // Remembered before reading, so the next dialog starts from this path even if the file does not
  // load.
  profile.writeString("Last_used", "MacroEditFilename", path.toStdString());
  OpenFile(path.toStdString());
}

void CMacroEdit::OnSave() {
  if (Modified) Save();
}

void CMacroEdit::OnSaveAs() { SaveFileAs(); }

void CMacroEdit::OnAddFromFile() {
  kv::Profile& profile = kv::Profile::user();
  // Adding remembers a file of its own and starts from the editor's last file until there is one.
  std::string initial = profile.getString("Last_used", "MacroEditFilenameAdd", "");
  if (initial.empty()) initial = profile.getString("Last_used", "MacroEditFilename", "");
  const QString path = chooseOpenFile(QString::fromStdString(initial));
  if (path.isEmpty()) return;
  profile.writeString("Last_used", "MacroEditFilenameAdd", path.toStdString());
  const std::vector<std::string> names = chooseMacros(path.toStdString());
  if (names.empty()) return;
  // The chooser returns names only, so the file is loaded here into a separate macro, from which
  // the chosen parts are moved.
  CMacro other;
  if (!other.LoadMacroFile(path.toStdString(), m_host.Report())) return;
  CMacroSequence* root = Macro.GetRoot();
  for (const std::string& name : names) {
    CMacroSequence* found = other.FindMacroByName(name);
    if (!found) continue;
    // The name goes first, so other keeps no entry for a part it no longer owns. Detach then hands
    // the part itself to the root, without a copy.
    other.NameMap.erase(name);
    root->Append(other.Root->Detach(found));
  }
  SetModified(true);
  // The added macros have no items yet; the rebuild creates them.
  RebuildTree();
}

void CMacroEdit::OnDelete() {
  QTreeWidgetItem* item = m_tree->currentItem();
  // Neither the root nor a whole macro goes this way.
  if (!item || !item->parent() || !item->parent()->parent()) return;
  // Only the item is taken away here; its step follows in Removed when the control reports the
  // removal.
  m_tree->RemoveMoved(item);
}

void CMacroEdit::OnRename() {
  m_tree->setFocus();
  if (QTreeWidgetItem* item = m_tree->currentItem()) m_tree->editItem(item);
}

void CMacroEdit::OnClose() {
  if (Modified && !AskToSave()) return;
  done(QDialog::Accepted);
}

void CMacroEdit::OnNotify(int code, QTreeWidgetItem* item, QTreeWidgetItem* parent, QTreeWidgetItem*,
                          quintptr value1, quintptr value2) {
  // NotifyOn silences insertions alone; removals are handled in any case. For an insertion, value1
  // is the source tree and value2 the item it came from, both passed as integers.
  if (code == kNotifyInserted && NotifyOn)
    Inserted(item, parent, reinterpret_cast<CDragDropTreeCtrl*>(value1), reinterpret_cast<QTreeWidgetItem*>(value2));
  else if (code == kNotifyRemoved)
    Removed(item);
}

void CMacroEdit::Inserted(QTreeWidgetItem* item, QTreeWidgetItem* parent, CDragDropTreeCtrl* source,
                          QTreeWidgetItem* sourceItem) {
  // A child of a step copied a moment ago: the copy already has its steps, in the same order.
  if (parent && m_copying.contains(parent) && sourceItem && sourceItem->parent() == m_copying.value(parent)) {
    // CloneInto copied the whole subtree when the parent item arrived, so the child is only tied
    // to the existing part at its own index. For a dropped loop with two steps, the items at 0 and
    // 1 get Children[0] and Children[1]; creating parts here would double them.
    auto* list = dynamic_cast<CMacroList*>(PartOf(parent));
    const int index = parent->indexOfChild(item);
    if (list && index >= 0 && index < static_cast<int>(list->Children.size())) {
      CMacroPart* part = list->Children[static_cast<std::size_t>(index)].get();
      m_parts.insert(item, part);
      // Noted as a copy in its turn, so that its own children are recognised the same way.
      m_copying.insert(item, sourceItem);
      CDragDropTreeCtrl::SetItemData(item, part->IsList() ? kDragDropCanDrag | kDragDropAcceptsDrop : kDragDropCanDrag);
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      UpdateItemText(item);
    }
    return;
  }
  // A drop on the empty area has no parent item and goes to the root list.
  CMacroPart* parentPart = parent ? PartOf(parent) : Macro.GetRoot();
  auto* list = dynamic_cast<CMacroList*>(parentPart);
  if (parent) parent->setExpanded(true);
  if (!list) return;
  CMacroPart* made = nullptr;
  if (source == m_tree && PartOf(sourceItem)) {
    CMacroPart* from = PartOf(sourceItem);
    if (IsWithin(list, from)) {
      // A step cannot go into itself: the tree is shown again as it is.
      m_refused.insert(sourceItem);
      // m_refused makes Removed keep the step if the control still takes the source item away. The
      // rebuild waits for the event loop, since it deletes items that the running drop may still
      // use.
      QTimer::singleShot(0, this, [this] {
        m_refused.clear();
        RebuildTree();
      });
      return;
    }
    // The step itself is copied with its type, settings and children; after a move the
    // control removes the original.
    made = from->CloneInto(*list);
    // Lets the notifications for the item's children find this copy and its source.
    m_copying.insert(item, sourceItem);
  } else if (source == m_palette && sourceItem) {
    // A palette entry carries only a type, so a new step of that type is created.
    made = CreateMacroPart(list, sourceItem->data(0, kTypeRole).toInt());
  }
  if (!made) return;
  m_parts.insert(item, made);
  CDragDropTreeCtrl::SetItemData(item, made->IsList() ? kDragDropCanDrag | kDragDropAcceptsDrop : kDragDropCanDrag);
  item->setIcon(0, StepIcon(ImageOfType(made->Type)));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  UpdateItemText(item);
  SetModified(true);
  // The copy's bookkeeping ends with the drop; a drop on the empty area joins the root list,
  // whose item shows it after the tree is built again.
  QTimer::singleShot(0, this, [this, top = parent == nullptr] {
    // Entries kept longer would make a later drop look like part of this copy.
    m_copying.clear();
    if (top) RebuildTree();
  });
}

// Brings the model in line after a move or a deletion. Nothing is detached for a refused drop, for
// an item without a step, or for the root.
void CMacroEdit::Removed(QTreeWidgetItem* item) {
  CMacroPart* part = m_parts.value(item, nullptr);
  m_parts.remove(item);
  if (m_refused.contains(item) || !part || !part->Parent) return;
  // Has to run before Detach: it reads the parts and their Parent links, which cannot be relied on
  // once the step has left the list.
  Forget(part);
  CMacroList* parent = part->Parent;
  parent->Detach(part);  // the step goes with its subtree
  // The siblings after it moved up a place.
  for (auto it = m_parts.begin(); it != m_parts.end(); ++it)
    if (it.value()->Parent == parent) UpdateItemText(it.key());
  SetModified(true);
}

// The walk goes on from the iterator that erase returns, since the erased one is no longer valid.
void CMacroEdit::Forget(CMacroPart* part) {
  for (auto it = m_parts.begin(); it != m_parts.end();) {
    if (IsWithin(it.value(), part))
      it = m_parts.erase(it);
    else
      ++it;
  }
}

// ---- CMacroAdd ------------------------------------------------------------------------------

CMacroAdd::CMacroAdd(kv::UserReport& report, QWidget* parent) : QDialog(parent), m_report(report) {
  setWindowTitle("Makro hinzufügen");
  m_list = new QListWidget(this);
  // Sorting decides the order of the rows and so that of SelectedNames: macros are added by name,
  // not in the order they were clicked.
  m_list->setSortingEnabled(true);
  m_list->setSelectionMode(QAbstractItemView::MultiSelection);
  SetControlId(m_list, 1017);
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Abbrechen", this);
  SetControlId(ok, 1);
  SetControlId(cancel, 2);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CMacroAdd::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* top = new QHBoxLayout(this);
  top->addWidget(m_list, 1);
  top->addLayout(buttons);
  resize(360, 240);
}

// A file of length 0 gives false, and exec then returns Rejected without showing the dialog. A
// file with content that does not load still gives true, and the list is left as it was.
bool CMacroAdd::Init() {
  if (GetFileLength(CFilename(FileName)) == 0) return false;
  CMacro macro;
  if (macro.LoadMacroFile(FileName, m_report)) {
    m_list->clear();
    for (const auto& entry : macro.NameMap) m_list->addItem(QString::fromStdString(entry.first));
  }
  return true;
}

int CMacroAdd::exec() {
  // The list is filled here because FileName is set only after construction.
  if (!Init()) return QDialog::Rejected;
  return QDialog::exec();
}

// Starts from an empty list, so no names remain from an earlier run. OK with nothing selected
// gives no names, which OnAddFromFile treats like cancelling.
void CMacroAdd::accept() {
  SelectedNames.clear();
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->isSelected()) SelectedNames.push_back(m_list->item(i)->text().toStdString());
  QDialog::accept();
}

}  // namespace kvgui
