/*
 * Shows the file system as a tree that is read piece by piece: an unlisted folder, data file or
 * project holds one placeholder child, and expanding the entry replaces that child with the real
 * contents. When the user expands a folder, a worker thread reads it and the GUI thread applies
 * the listing later; during a path walk the same expansion reads at once, because the next step
 * needs the children. Entries store no path: it is joined from the texts up to the root, and
 * opening, deleting, dragging and dropping all start from it. The selected folder feeds the path
 * edit, the watcher and the stored start folder. Top-level entries must exist before a walk, so
 * the pane calls DisplayTree before SetSelPath.
 */
#include "gui/explorer/DirTreeCtrl.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "core/project/ExplorerEntries.h"
#include "gui/framework/Application.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"
#include "gui/framework/RunEdge.h"

namespace {

using kvgui::text::Q;
using kvgui::text::S;

constexpr const char* kEntryMime = "application/x-kolvar-explorer-entry";

// The program's own icons for its files and for channels and members.
const QIcon& FileIcon() {
  // Built on the first call rather than at program start, since a QPixmap needs the GUI
  // application to exist.
  static const QIcon icon = [] {
    QPixmap p(16, 16);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(Qt::darkGray);
    g.drawRect(0, 0, 15, 15);
    g.setPen(QPen(QColor(0, 160, 0), 1.5));
    g.drawPolyline(QPolygonF({QPointF(2, 11), QPointF(6, 5), QPointF(10, 9), QPointF(14, 3)}));
    g.setPen(QPen(QColor(210, 0, 0), 1.5));
    g.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(6, 12), QPointF(10, 7), QPointF(14, 12)}));
    return QIcon(p);
  }();
  return icon;
}

const QIcon& ChannelIcon() {
  static const QIcon icon = [] {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(210, 0, 0), 2));
    QPainterPath wave;
    wave.moveTo(1, 8);
    wave.cubicTo(4, 0, 6, 0, 8, 8);
    wave.cubicTo(10, 16, 12, 16, 15, 8);
    g.drawPath(wave);
    return QIcon(p);
  }();
  return icon;
}

QFileIconProvider& Icons() {
  static QFileIconProvider provider;
  return provider;
}

bool IsPlaceholder(const QString& t) {
  return t == kPlaceholderFolder || t == kPlaceholderDataFile || t == kPlaceholderProject ||
         t == kPlaceholderCountingProject || t == kPlaceholderNetwork;
}

}  // namespace

CDirTreeCtrl::CDirTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  // A name is shown whole: the column is as wide as the longest shown name and the pane scrolls
  // sideways, instead of cutting the names of deep folders short.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setTextElideMode(Qt::ElideNone);
  setRootIsDecorated(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);  // labels are never edited
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setExpandsOnDoubleClick(true);
  // Both a click on the arrow and setExpanded(true) in Walk reach ExpandItem through this signal;
  // an entry that is already expanded sends none.
  connect(this, &QTreeWidget::itemExpanded, this, &CDirTreeCtrl::ExpandItem);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &CDirTreeCtrl::OnSelectionChanged);
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OpenItem(item); });
  new DirTreeRefresh(this, &m_watcher);
}

CDirTreeCtrl::~CDirTreeCtrl() {
  // The current folder is where the next start walks to; a bare root is not worth keeping.
  if (m_strSelPath.size() > 1) {
    kv::Profile& p = kv::Profile::user();
    p.writeString("DirTreeCtrl", "RootPath", S(m_strSelPath));
    p.writeString("Last_used", "Path", S(m_strSelPath));
  }
  // A worker posts its listing to this object, so the object must outlive each worker still
  // running. Pointers to threads already deleted are null and skipped; a listing posted but not
  // yet delivered is dropped along with its receiver.
  for (const QPointer<QThread>& t : m_threads)
    if (t) t->wait();
}

QString CDirTreeCtrl::FirstChildText(const QTreeWidgetItem* item) {
  return item && item->childCount() > 0 ? item->child(0)->text(0) : QString();
}

void CDirTreeCtrl::AddPlaceholder(QTreeWidgetItem* item, const char* text) {
  new QTreeWidgetItem(item, QStringList(QString::fromLatin1(text)));
}

// The path serves only to pick the icon. The text is what GetItemPath joins later, so it must be
// the real name of the entry.
QTreeWidgetItem* CDirTreeCtrl::AddItem(QTreeWidgetItem* parent, const QString& path, const QString& text) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, text);
  item->setIcon(0, Icons().icon(QFileInfo(path)));
  return item;
}

bool CDirTreeCtrl::DisplayTree(const QString& root, bool files) {
  setUpdatesEnabled(false);
  // Fills still under way are not cancelled. Their listings look up the entry by path, and a
  // rebuilt folder entry already holds a placeholder, so a late listing leaves it alone.
  clear();
  m_bFiles = files;
  if (!root.isEmpty()) {
    m_strRoot = root;
    QTreeWidgetItem* top = AddItem(nullptr, root, QDir::cleanPath(root));
    DisplayPath(top, root);
  } else {
    DisplayDrives();
  }
  setUpdatesEnabled(true);
  return true;
}

void CDirTreeCtrl::DisplayDrives() {
  // The file system's root first, then every other mounted volume; each is listed when it is
  // opened, so a volume without a medium costs nothing here.
  QStringList roots{"/"};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString r = v.rootPath();
    if (v.isValid() && r != "/" && !roots.contains(r)) roots << r;
  }
  for (const QString& r : roots) {
    QTreeWidgetItem* item = AddItem(nullptr, r, r);
    AddPlaceholder(item, kPlaceholderFolder);
  }
}

// Appends without looking at what is there, so callers pass an entry whose old children are gone.
// A folder without contents gets no placeholder and therefore no expand arrow; a file of a known
// kind gets the placeholder that tells ExpandItem which list to read.
void CDirTreeCtrl::ApplyListing(QTreeWidgetItem* parent, const FolderListing& listing) {
  setUpdatesEnabled(false);
  for (const ListedEntry& f : listing.folders) {
    QTreeWidgetItem* item = AddItem(parent, Q(f.path), Q(f.name));
    if (f.hasChildren) AddPlaceholder(item, kPlaceholderFolder);
  }
  for (const ListedEntry& f : listing.files) {
    QTreeWidgetItem* item = AddItem(parent, Q(f.path), Q(f.name));
    if (f.kind != ExplorerKind::Other) {
      item->setIcon(0, FileIcon());
      AddPlaceholder(item, PlaceholderFor(f.kind));
    }
  }
  setUpdatesEnabled(true);
}

// The blocking counterpart of StartFill: the children are in place on return, which Walk relies on
// to find its next component.
void CDirTreeCtrl::DisplayPath(QTreeWidgetItem* parent, const QString& folder) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ApplyListing(parent, ListFolder(S(folder), m_bFiles, S(m_strFilter)));
  QApplication::restoreOverrideCursor();
}

void CDirTreeCtrl::StartFill(QTreeWidgetItem* item, const QString& folder) {
  // The worker gets copies of everything it reads; the listing is applied on this thread to the
  // entry that still has that path.
  const std::string path = S(folder);
  const bool files = m_bFiles;
  const std::string filter = S(m_strFilter);
  // The path, not the item pointer, goes along with the worker, because the item may be deleted by
  // a refresh before the listing returns.
  const QString itemPath = GetItemPath(item);
  // Raised here and lowered in the queued call, both on the GUI thread, so a plain int is enough.
  // DirTreeRefresh ignores folder changes while it is above zero.
  ++m_pendingFills;
  QPointer<CDirTreeCtrl> self(this);
  QThread* t = QThread::create([self, path, files, filter, itemPath] {
    FolderListing listing;
    // A folder too large for the memory left lists nothing, and says so.
    kvgui::runAtEdge([&] { listing = ListFolder(path, files, filter); });
    QMetaObject::invokeMethod(
        self.data(),
        [self, itemPath, listing = std::move(listing)] {
          if (!self) return;
          --self->m_pendingFills;
          QTreeWidgetItem* target = self->FindItem(itemPath);
          // Filled already (a refresh or a walk came first): leave it.
          if (target && target->childCount() == 0) self->ApplyListing(target, listing);
        },
        Qt::QueuedConnection);
  });
  connect(t, &QThread::finished, t, &QObject::deleteLater);
  // Finished threads delete themselves, which nulls their QPointer; dropping those keeps the list
  // from growing with every fill.
  m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(), [](const QPointer<QThread>& p) { return !p; }),
                  m_threads.end());
  m_threads.emplace_back(t);
  t->start();
}

bool CDirTreeCtrl::WaitForFills(int ms) {
  QElapsedTimer timer;
  timer.start();
  // Listings and walks arrive through the event loop, so waiting has to process events; sleeping
  // alone would never bring the count down.
  while ((m_pendingFills > 0 || m_bSelectRunning) && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return m_pendingFills == 0 && !m_bSelectRunning;
}

// The first child's text decides what is read. Once real contents have replaced the placeholder no
// branch matches, so collapsing and expanding again does not list a second time.
void CDirTreeCtrl::ExpandItem(QTreeWidgetItem* item) {
  if (!item) return;
  const QString first = FirstChildText(item);
  const QString path = GetItemPath(item);
  if (first == kPlaceholderFolder) {
    // The children must go before StartFill, since its listing is applied only to an entry with
    // none. takeChildren hands over ownership, hence the explicit delete.
    qDeleteAll(item->takeChildren());
    if (m_bSelectRunning)
      DisplayPath(item, path);
    else
      StartFill(item, path);
  } else if (first == kPlaceholderDataFile) {
    qDeleteAll(item->takeChildren());
    for (const std::string& c : ListChannelEntries(S(path))) {
      auto* ch = new QTreeWidgetItem(item, QStringList(Q(c)));
      ch->setIcon(0, ChannelIcon());
    }
  } else if (first == kPlaceholderProject || first == kPlaceholderCountingProject) {
    qDeleteAll(item->takeChildren());
    for (const std::string& m : ListProjectMembers(S(path), first == kPlaceholderCountingProject)) {
      auto* ch = new QTreeWidgetItem(item, QStringList(Q(m)));
      ch->setIcon(0, ChannelIcon());
    }
  }
  if (QFileInfo(path).isDir()) {
    m_strSelPath = path;
    // During a walk every component passes through here; Walk sets the current item itself once it
    // reaches the end.
    if (!m_bSelectRunning) setCurrentItem(item);
  }
}

QString CDirTreeCtrl::GetItemPath(const QTreeWidgetItem* item) const {
  std::vector<std::string> texts;
  for (const QTreeWidgetItem* i = item; i; i = i->parent()) texts.insert(texts.begin(), S(i->text(0)));
  return Q(JoinEntryPath(texts));
}

// A null parent searches the top-level entries. With children "Data" and "data", asking for "data"
// returns the second, while "DATA" matches neither exactly and returns the first.
QTreeWidgetItem* CDirTreeCtrl::FindChildItem(QTreeWidgetItem* parent, const QString& name) const {
  const int n = parent ? parent->childCount() : topLevelItemCount();
  QTreeWidgetItem* folded = nullptr;
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* c = parent ? parent->child(i) : topLevelItem(i);
    if (c->text(0) == name) return c;
    // Names that differ only in case: the first, unless an exact one follows.
    if (!folded && c->text(0).compare(name, Qt::CaseInsensitive) == 0) folded = c;
  }
  return folded;
}

// Finds only entries already listed and expands nothing; null when a component is missing.
QTreeWidgetItem* CDirTreeCtrl::FindItem(const QString& path) const {
  // The top-level entry that starts the path longest, then one component at a time.
  QTreeWidgetItem* top = nullptr;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QString t = topLevelItem(i)->text(0);
    // The added slash keeps "/media/usb2" from matching the root "/media/usb". For
    // "/media/usb/run" both "/" and "/media/usb" match, the longer one wins, and the rest "/run"
    // leaves the single component "run".
    const bool starts = path == t || path.startsWith(t.endsWith('/') ? t : t + "/");
    if (starts && (!top || t.size() > top->text(0).size())) top = topLevelItem(i);
  }
  if (!top) return nullptr;
  QTreeWidgetItem* item = top;
  const QStringList parts = path.mid(top->text(0).size()).split('/', Qt::SkipEmptyParts);
  for (const QString& p : parts) {
    item = FindChildItem(item, p);
    if (!item) return nullptr;
  }
  return item;
}

// True only for an existing folder below one of the top-level entries. Walk depends on the second
// part: it guarantees that its search for the starting entry finds one.
bool CDirTreeCtrl::IsValidPath(const QString& path) const {
  if (path.isEmpty() || !QFileInfo(path).isDir()) return false;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QString t = topLevelItem(i)->text(0);
    if (path == t || path.startsWith(t.endsWith('/') ? t : t + "/")) return true;
  }
  return false;
}

// True means that the walk was accepted, not that it has arrived or that the path is valid; the
// path is checked when the walk starts.
bool CDirTreeCtrl::SetSelPath(const QString& path) {
  if (m_bSelectRunning) return false;
  m_bSelectRunning = true;
  // The walk runs once control is back in the event loop, so a second request in between is
  // refused as long as this one has not ended.
  QTimer::singleShot(0, this, [this, path] { Walk(path); });
  return true;
}

void CDirTreeCtrl::Walk(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  if (!IsValidPath(clean)) {
    // Each way out of the walk has to clear this flag, or every later SetSelPath would be refused.
    m_bSelectRunning = false;
    return;
  }
  setUpdatesEnabled(false);
  QTreeWidgetItem* top = nullptr;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QString t = topLevelItem(i)->text(0);
    const bool starts = clean == t || clean.startsWith(t.endsWith('/') ? t : t + "/");
    if (starts && (!top || t.size() > top->text(0).size())) top = topLevelItem(i);
  }
  QTreeWidgetItem* item = top;
  // For "/home/a" under the root "/" the parts become "", "home", "a". Step 0 expands the root
  // entry without a lookup, and each later step looks among the children that the step before has
  // just listed.
  QStringList parts = clean.mid(top->text(0).size()).split('/', Qt::SkipEmptyParts);
  parts.prepend(QString());  // the root entry itself
  for (int k = 0; k < parts.size() && item; ++k) {
    if (k > 0) item = FindChildItem(item, parts[k]);
    if (!item) break;
    // The very first entry of the first walk keeps what it has; from then on, entries listed
    // before are reset and read again.
    if (m_bSkipFirstReset) {
      m_bSkipFirstReset = false;
    } else if (item->isExpanded() || (item->childCount() > 0 && !IsPlaceholder(FirstChildText(item)))) {
      // Listed before: read it afresh so that the walk finds what is there now.
      item->setExpanded(false);
      qDeleteAll(item->takeChildren());
      AddPlaceholder(item, kPlaceholderFolder);
    }
    if (!item->isExpanded())
      item->setExpanded(true);  // fills through ExpandItem, at once during a walk
    else
      ExpandItem(item);
  }
  if (item) {
    setCurrentItem(item);
    scrollToItem(item);
  }
  setUpdatesEnabled(true);
  m_bSelectRunning = false;
  // The selection signal sent by setCurrentItem was ignored because the walk was still running.
  // With the flag cleared, this call brings the path text and the watcher up to date.
  if (item) OnSelectionChanged();
}

// Only stores the filter. Folders already listed keep their entries until they are read again, so
// OnGo sets it before rebuilding the tree.
void CDirTreeCtrl::SetFilter(const QString& typed) { m_strFilter = Q(MakeTreeFilter(S(typed))); }

bool CDirTreeCtrl::GoToPath(const QString& path) {
  if (path.size() <= 1 && path != "/") return false;
  SetSelPath(path);
  return true;
}

// Climbs to the nearest folder, so refreshing a file, channel or project member reads the folder
// around it again. In that case `item` is itself among the deleted children and must not be used
// afterwards. Null does nothing.
void CDirTreeCtrl::RefreshItem(QTreeWidgetItem* item) {
  for (QTreeWidgetItem* i = item; i; i = i->parent()) {
    const QString p = GetItemPath(i);
    if (QFileInfo(p).isDir()) {
      qDeleteAll(i->takeChildren());
      // Started before the expansion: the entry then has no placeholder, so ExpandItem does not
      // begin a second fill.
      StartFill(i, p);
      i->setExpanded(true);
      return;
    }
  }
}

void CDirTreeCtrl::RefreshAll() {
  // Keeps OnSelectionChanged from acting while the tree is torn down and rebuilt; the walk queued
  // below reports the selection when it ends.
  m_bRefreshAll = true;
  const QString path = m_strSelPath;
  DisplayTree(QString(), true);
  if (!path.isEmpty()) SetSelPath(path);
  m_bRefreshAll = false;
}

void CDirTreeCtrl::SetPathText(const QString& text) {
  if (m_pane) m_pane->SetPathText(text);
}

void CDirTreeCtrl::OnSelectionChanged() {
  if (m_bSelectRunning || m_bRefreshAll) return;
  QTreeWidgetItem* item = currentItem();
  if (!item) return;
  const QString p = GetItemPath(item);
  const QString suffix = (p.endsWith('/') ? "" : "/") + m_strFilter;
  if (QFileInfo(p).isDir()) {
    m_strSelPath = p;
    SetPathText(p + suffix);
    WatchSelectedFolder();
    return;
  }
  // For a file the folder around it counts as selected. For a channel this part is the data file,
  // which is no folder, so the previous selection stays.
  const QString folder = p.left(p.lastIndexOf('/'));
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
    m_strSelPath = folder;
    SetPathText(folder + "/" + m_strFilter);
    WatchSelectedFolder();
  }
}

void CDirTreeCtrl::WatchSelectedFolder() {
  // The chosen folder is watched, so that files a run writes there show at once.
  const QStringList d = m_watcher.directories();
  // Selecting files within the same folder ends up here often; the existing registration is kept
  // instead of being removed and added again.
  if (d.size() == 1 && d.front() == m_strSelPath) return;
  if (!d.isEmpty()) m_watcher.removePaths(d);
  if (!m_strSelPath.isEmpty()) m_watcher.addPath(m_strSelPath);
}

void CDirTreeCtrl::StopWatching() {
  const QStringList d = m_watcher.directories();
  if (!d.isEmpty()) m_watcher.removePaths(d);
}

bool CDirTreeCtrl::IsChannelEntry(const QTreeWidgetItem* item) const {
  return item && item->parent() && !IsKnownFileType(S(GetItemPath(item))) &&
         KindOfFile(S(GetItemPath(item->parent()))) == ExplorerKind::DataFile;
}

bool CDirTreeCtrl::IsMemberEntry(const QTreeWidgetItem* item) const {
  if (!item || !item->parent()) return false;
  const ExplorerKind parent = KindOfFile(S(GetItemPath(item->parent())));
  return (parent == ExplorerKind::Project || parent == ExplorerKind::CountingProject) &&
         IsKnownFileType(S(GetItemPath(item)));
}

// A member "x" under the project "/a/p" has the entry path "/a/p/x", which does not exist on disk;
// the result is "/a/x". Any folder part in the member's text is dropped.
QString CDirTreeCtrl::RealPath(const QTreeWidgetItem* item) const {
  if (!IsMemberEntry(item)) return GetItemPath(item);
  // Members lie in the project's folder.
  return GetItemPath(item->parent()->parent()) + "/" + QFileInfo(item->text(0)).fileName();
}

void CDirTreeCtrl::OpenItem(QTreeWidgetItem* item) {
  if (!item) return;
  setCurrentItem(item);
  const QString p = GetItemPath(item);
  // Asked first so that project members, which have a known type as well, open from their real
  // path.
  if (IsKnownFileType(S(p))) {
    const QString file = RealPath(item);
    emit openDocument(file);
    if (auto* app = kvgui::Application::instance()) app->openDocumentFile(file);
    return;
  }
  if (IsChannelEntry(item)) {
    // The channel number is read from the first three characters of the label: "012" gives 12.
    emit plotChannel(GetItemPath(item->parent()), item->text(0).left(3).toInt());
    return;
  }
  if (item->childCount() > 0 || QFileInfo(p).isDir()) return;  // the tree expands it
  QDesktopServices::openUrl(QUrl::fromLocalFile(p));
}

bool CDirTreeCtrl::DeleteEntry(QTreeWidgetItem* item, bool permanently) {
  if (!item || !item->parent()) return false;  // nothing, or a root
  const ExplorerKind parentKind = KindOfFile(S(GetItemPath(item->parent())));
  if (parentKind == ExplorerKind::Project || parentKind == ExplorerKind::CountingProject) {
    // A project member: only the project file changes.
    ChangeProjectMembership(S(GetItemPath(item->parent())), S(item->text(0)),
                            parentKind == ExplorerKind::CountingProject, false, kv::userReport());
    return false;
  }
  const QString p = GetItemPath(item);
  const QFileInfo info(p);
  // exists() follows links and is false for one whose target is gone; the second test lets such a
  // link be deleted too. A channel entry normally stops here, as its path names no file.
  if (!info.exists() && !info.isSymLink()) return false;
  bool ok = false;
  if (permanently)
    ok = info.isDir() && !info.isSymLink() ? QDir(p).removeRecursively() : QFile::remove(p);
  else
    ok = QFile::moveToTrash(p);
  // Deleting the item also takes it out of the tree, so it happens only once the file or folder is
  // gone.
  if (ok) delete item;
  return ok;
}

void CDirTreeCtrl::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Delete:
      DeleteEntry(currentItem(), e->modifiers() & Qt::ShiftModifier);
      return;
    case Qt::Key_F5:
      RefreshAll();
      return;
    case Qt::Key_F6:
    case Qt::Key_Space:
      // Unlike Delete and F5, these keys go on to the base class after the refresh.
      RefreshItem(currentItem());
      break;
    default:
      break;
  }
  QTreeWidget::keyPressEvent(e);
}

void CDirTreeCtrl::startDrag(Qt::DropActions) {
  QTreeWidgetItem* item = currentItem();
  if (!item || !item->parent()) return;
  // Other windows see the file (a member at its real place); the tree and the plots also see
  // which entry it was.
  QMimeData* mime = IsChannelEntry(item) ? MakeExplorerDragData(GetItemPath(item->parent()), item->text(0).left(3).toInt())
                                         : MakeExplorerDragData(RealPath(item), 0);
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->setPixmap(item->icon(0).pixmap(16, 16));
  // Only copying is offered, so a drop target cannot take the drag as a move; the tree keeps its
  // entry whatever happens.
  drag->exec(Qt::CopyAction);
}

void CDirTreeCtrl::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasFormat(kEntryMime)) e->acceptProposedAction();
}

// Runs for each move, so the cursor shows acceptance only while it is over a project entry.
void CDirTreeCtrl::dragMoveEvent(QDragMoveEvent* e) {
  QTreeWidgetItem* target = itemAt(e->position().toPoint());
  const ExplorerKind k = target ? KindOfFile(S(GetItemPath(target))) : ExplorerKind::Other;
  if (k == ExplorerKind::Project || k == ExplorerKind::CountingProject)
    e->acceptProposedAction();
  else
    e->ignore();
}

QMimeData* MakeExplorerDragData(const QString& path, int channel) {
  auto* mime = new QMimeData;
  mime->setData(kEntryMime, (path + "\n" + QString::number(channel)).toUtf8());
  if (channel == 0) mime->setUrls({QUrl::fromLocalFile(path)});
  return mime;
}

std::optional<ExplorerDragEntry> ExplorerEntryOf(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(kEntryMime)) return std::nullopt;
  const QStringList parts = QString::fromUtf8(mime->data(kEntryMime)).split('\n');
  if (parts.isEmpty() || parts.front().isEmpty()) return std::nullopt;
  // value(1) is an empty string when there is no second line, which toInt turns into 0: an entry
  // that is not a channel.
  return ExplorerDragEntry{parts.front(), parts.value(1).toInt()};
}

void CDirTreeCtrl::dropEvent(QDropEvent* e) {
  QTreeWidgetItem* target = itemAt(e->position().toPoint());
  const std::optional<ExplorerDragEntry> entry = ExplorerEntryOf(e->mimeData());
  // The path of a dragged member is its real one, so this finds the file's own entry in the
  // folder, or null when that folder is not listed. Channel drags carry a number above zero and
  // change no project.
  QTreeWidgetItem* dragged = entry ? FindItem(entry->path) : nullptr;
  if (dragged && target && entry->channel == 0) DropOnEntry(dragged, target);
  e->acceptProposedAction();
}

bool CDirTreeCtrl::DropOnEntry(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!dragged || !target) return false;
  const std::string file = S(RealPath(dragged));
  const std::string project = S(GetItemPath(target));
  const ProjectDrop drop = ClassifyProjectDrop(file, DetectedFormat(file), project);
  if (drop == ProjectDrop::None) return false;
  // The same call as in DeleteEntry, with true in place of false: here the file joins the project.
  return ChangeProjectMembership(project, file, drop == ProjectDrop::CountingProject, true, kv::userReport());
}

DirTreeRefresh::DirTreeRefresh(CDirTreeCtrl* tree, QFileSystemWatcher* watcher)
    : QObject(tree), m_tree(tree) {
  connect(watcher, &QFileSystemWatcher::directoryChanged, this, &DirTreeRefresh::OnChange);
}

void DirTreeRefresh::OnChange(const QString& folder) {
  if (m_tree->IsRefreshRunning()) return;
  // The changed folder's entry is read afresh (the current entry when it is not listed).
  QTreeWidgetItem* item = m_tree->FindItem(folder);
  // RefreshItem accepts null, so a change with neither a listed folder nor a current entry does
  // nothing.
  m_tree->RefreshItem(item ? item : m_tree->currentItem());
}

// ---- pane and bar ----

DirTreeCtrlDlg::DirTreeCtrlDlg(QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  m_tree = new CDirTreeCtrl(this);
  m_tree->setObjectName("1091");
  // From here on the tree can write to the path edit, which is created a few lines below; nothing
  // is listed or selected before OnInitDialog, so no text arrives early.
  m_tree->SetPane(this);
  l->addWidget(m_tree, 1);
  auto* row = new QHBoxLayout;
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("1090");
  m_go = new QPushButton("GO", this);
  m_go->setObjectName("1094");
  m_go->setDefault(true);
  m_go->setFixedWidth(m_go->fontMetrics().horizontalAdvance("GO") + 16);
  row->addWidget(m_edit, 1);
  row->addWidget(m_go);
  l->addLayout(row);
  connect(m_go, &QPushButton::clicked, this, &DirTreeCtrlDlg::OnGo);
  connect(m_edit, &QLineEdit::returnPressed, this, &DirTreeCtrlDlg::OnGo);
}

void DirTreeCtrlDlg::OnInitDialog() {
  kv::Profile& p = kv::Profile::user();
  // When the explorer is hidden the tree stays empty and no folder is read.
  if (p.getInt("Explorer", "Visible", 1) == 0) return;
  m_tree->DisplayTree(QString(), true);
  // The working folder, or the home folder when none is stored or it is gone: never the root.
  const QString last = Q(p.getString("Last_used", "Path", ""));
  m_tree->SetSelPath(!last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath());
  m_tree->setFocus();
}

void DirTreeCtrlDlg::OnGo() {
  // The edit holds folder and filter in one text. The filter has to be set before the tree is
  // rebuilt, because each listing reads it.
  const PathAndFilter pf = SplitPathText(S(m_edit->text()));
  m_tree->SetFilter(Q(pf.filter));
  m_tree->DisplayTree(QString(), true);
  if (!pf.folder.empty()) m_tree->GoToPath(Q(pf.folder));
}

void DirTreeCtrlDlg::ShowFolder(const QString& folder) {
  const QString text = m_edit->text();
  const QString shown = text.left(text.lastIndexOf('/') + 1);
  auto norm = [](QString s) {
    while (s.size() > 1 && s.endsWith('/')) s.chop(1);
    return s.toUpper();
  };
  if (!shown.isEmpty() && norm(shown) == norm(folder)) return;
  m_tree->DisplayTree(QString(), true);
  m_tree->SetSelPath(folder);
  m_tree->setFocus();
}

QString DirTreeCtrlDlg::GetPathText() const { return m_edit->text(); }
void DirTreeCtrlDlg::SetPathText(const QString& text) { m_edit->setText(text); }

void DirTreeCtrlDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OnGo();
    return;
  }
  QWidget::keyPressEvent(e);
}

CSizingTreeBar::CSizingTreeBar(QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  m_dlg = new DirTreeCtrlDlg(this);
  l->addWidget(m_dlg);
}
