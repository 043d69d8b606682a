/*
 * Shows two lists side by side and lets entries pass between them and change places in the second.
 * The widgets keep no order of their own: a button handler turns the selection into row numbers,
 * hands them to m_reorder, and showLists refills both lists from its vectors. Refilling drops the
 * selection, so the rows have to be read first. OK makes the reorder take the order, and
 * RunChannelReorderCommand applies it to the document once the dialog has been accepted.
 */
#include "gui/filetools/ChangeHeaderOrdDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/grid/GridDlg.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

QListWidget* newList(QWidget* owner, int id) {
  auto* l = new QListWidget(owner);
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  kvgui::SetControlId(l, id);
  return l;
}

}  // namespace

CChangeHeaderOrdDialog::CChangeHeaderOrdDialog(CChangeHeaderOrd& reorder, QWidget* parent)
    : kvgui::DialogBase(266, parent), m_reorder(reorder) {
  setWindowTitle(T("Ändere Kanalreihenfolge (LURAN-Datei)"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(T("Original Reihenfolge:"), this), 0, 0);
  grid->addWidget(new QLabel(T("Neue Reihgenfolge:"), this), 0, 2);
  m_remaining = newList(this, 570);
  m_newOrder = newList(this, 685);
  grid->addWidget(m_remaining, 1, 0);
  grid->addWidget(m_newOrder, 1, 2);

  auto* middle = new QVBoxLayout;
  m_add = new QPushButton(T("&Hinzufügen >>"), this);
  m_remove = new QPushButton(T("<< &Entfernen"), this);
  middle->addStretch();
  middle->addWidget(m_add);
  middle->addWidget(m_remove);
  middle->addStretch();
  grid->addLayout(middle, 1, 1);

  auto* side = new QVBoxLayout;
  m_up = new QPushButton(this);
  m_down = new QPushButton(this);
  m_up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  m_down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  m_up->setToolTip(T("UpButton"));
  m_down->setToolTip(T("DownButton"));
  side->addStretch();
  side->addWidget(m_up);
  side->addWidget(m_down);
  side->addStretch();
  grid->addLayout(side, 1, 3);
  body()->addLayout(grid);
  kvgui::SetControlId(m_add, 104);
  kvgui::SetControlId(m_remove, 105);
  kvgui::SetControlId(m_up, 192);
  kvgui::SetControlId(m_down, 193);

  // FocusIn goes to the list itself, not to the dialog; without these filters the add and remove
  // buttons would stay disabled after onInitDialog.
  m_remaining->installEventFilter(this);
  m_newOrder->installEventFilter(this);
  connect(m_add, &QPushButton::clicked, this, [this] { addSelected(); });
  connect(m_remove, &QPushButton::clicked, this, [this] { removeSelected(); });
  connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
  connect(m_down, &QPushButton::clicked, this, [this] { move(+1); });
  connect(m_remaining, &QListWidget::itemDoubleClicked, this, [this] { addSelected(); });
  connect(m_newOrder, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
}

QPushButton* CChangeHeaderOrdDialog::Button(int id) const {
  switch (id) {
    case 104: return m_add;
    case 105: return m_remove;
    case 192: return m_up;
    case 193: return m_down;
    default: return nullptr;
  }
}

bool CChangeHeaderOrdDialog::onInitDialog() {
  m_reorder.InitLists();
  showLists();
  m_add->setEnabled(false);
  m_remove->setEnabled(false);
  return true;
}

// The event is passed on in either case: returning true would swallow it, and the list would not
// react to getting the focus.
bool CChangeHeaderOrdDialog::eventFilter(QObject* watched, QEvent* event) {
  // The button of a list comes alive when the list takes the focus.
  if (event->type() == QEvent::FocusIn) {
    if (watched == m_remaining) m_add->setEnabled(true);
    if (watched == m_newOrder) m_remove->setEnabled(true);
  }
  return kvgui::DialogBase::eventFilter(watched, event);
}

void CChangeHeaderOrdDialog::showLists() {
  auto fill = [](QListWidget* list, const std::vector<std::string>& entries) {
    list->clear();
    for (const std::string& e : entries) list->addItem(QString::fromStdString(e));
  };
  fill(m_remaining, m_reorder.remaining);
  fill(m_newOrder, m_reorder.newOrder);
}

// Rows come back in ascending order whatever the order of the clicks: picking row 4 and then row 1
// gives {1, 4}. They count as positions in the reorder's vectors, which holds only while the
// widgets show those vectors unchanged.
std::vector<int> CChangeHeaderOrdDialog::selectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// The refilled list has no selection left, so the button goes off until the list receives the
// focus again. removeSelected works the same way for the other list.
void CChangeHeaderOrdDialog::addSelected() {
  m_reorder.AddSelected(selectedRows(m_remaining));
  showLists();
  m_add->setEnabled(false);
}

void CChangeHeaderOrdDialog::removeSelected() {
  m_reorder.RemoveSelected(selectedRows(m_newOrder));
  showLists();
  m_remove->setEnabled(false);
}

// Hides QWidget::move inside this class; delta is -1 for up and +1 for down. A negative result
// leaves lists and selection untouched. Otherwise the refill has cleared the selection, and row
// `at` is selected again so that the next click has a row to work on.
void CChangeHeaderOrdDialog::move(int delta) {
  const int at = m_reorder.MoveSelection(m_reorder.newOrder, selectedRows(m_newOrder), delta);
  if (at < 0) return;
  showLists();
  m_newOrder->item(at)->setSelected(true);
  m_newOrder->setCurrentRow(at, QItemSelectionModel::Select);
}

bool CChangeHeaderOrdDialog::onOK() {
  m_reorder.TakeOrder();
  return true;
}

bool RunChannelReorderCommand(CKolvarDoc& document, QWidget* parent) {
  // Preset to failure, so the command goes on only if the constructor sets it to 0.
  int failed = 1;
  CChangeHeaderOrd reorder(&document, &failed);
  if (failed) return false;
  CChangeHeaderOrdDialog dialog(reorder, parent);
  if (dialog.doModal() != QDialog::Accepted) return false;
  reorder.ApplyChannelOrder();
  return true;
}
