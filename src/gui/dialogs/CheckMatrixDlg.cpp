/*
 * Shows a grid of check boxes, wider than the screen if need be, and writes the ticks to the
 * caller's matrix. DoModal of the base class has the derived class create labels and boxes in
 * build(), then sizes the dialog and runs it; accept() collects the result through storeTicks().
 * CChan_sel has one row per file with its channels and can also keep the order of ticking,
 * CMat_Scan has a plain matrix. Both pack row and column into the control id of a box in build()
 * and unpack them later, so the two sides have to use the same base number.
 */
#include "gui/dialogs/CheckMatrixDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "gui/grid/GridDlg.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

constexpr int kTop = 25;         // room for the column numbers
constexpr int kButtonRow = 40;   // room for the buttons

}  // namespace

CCheckMatrixDlg::CCheckMatrixDlg(QWidget* parent)
    : QDialog(parent), m_content(new QWidget(this)), m_scroll(new QScrollBar(Qt::Horizontal, this)),
      m_ok(MakeDialogButton(this, 1, "OK")), m_cancel(MakeDialogButton(this, 2, "Abbruch")),
      m_selectAll(MakeDialogButton(this, 425, "Select all")), m_clearAll(MakeDialogButton(this, 192, "Clear all")) {
  setWindowTitle(QStringLiteral("Kanalauswahl"));
  m_ok->setDefault(true);
  SetControlId(m_scroll, 12);
  m_scroll->setRange(1, 20);
  m_scroll->setSingleStep(1);
  m_scroll->setPageStep(5);
  m_scroll->hide();
  connect(m_ok, &QPushButton::clicked, this, &CCheckMatrixDlg::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CCheckMatrixDlg::reject);
  connect(m_selectAll, &QPushButton::clicked, this, [this] { onSelectAll(); });
  connect(m_clearAll, &QPushButton::clicked, this, [this] { onClearAll(); });
  // Only the content widget moves. The buttons and the bar are children of the dialog and stay in
  // place.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int p) { m_content->move(-m_layout.OffsetAt(p), 0); });
}

int CCheckMatrixDlg::screenWidth() const {
  // Falls back from the dialog's own screen to the primary one, and to a width of 1024 without
  // either.
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry().width() : 1024;
}

QCheckBox* CCheckMatrixDlg::addBox(int id, const QRect& rect) {
  auto* b = new QCheckBox(QStringLiteral("  "), m_content);
  SetControlId(b, id);
  b->setGeometry(rect);
  // The base class ticks, clears and tests the boxes through this list, so a box made any other
  // way would be left out.
  m_boxes.push_back(b);
  return b;
}

QLabel* CCheckMatrixDlg::addLabel(const QString& text, const QRect& rect, Qt::Alignment align) {
  auto* l = new QLabel(text, m_content);
  l->setGeometry(rect);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

QCheckBox* CCheckMatrixDlg::box(int id) const {
  for (QCheckBox* b : m_boxes)
    if (ControlIdOf(b) == id) return b;
  return nullptr;
}

int CCheckMatrixDlg::DoModal() {
  // build() is virtual and so cannot be called from the base constructor. It also appends to
  // m_boxes on each run, which makes an object good for one showing. The scroll handler needs the
  // stored layout.
  m_layout = build();
  int bottom = kTop;
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: a box at y 25 with height
  // 20 ends at 45. Without any children the column header still counts.
  for (QWidget* w : m_content->findChildren<QWidget*>()) bottom = std::max(bottom, w->geometry().bottom() + 1);
  arrange(m_layout, bottom);
  return exec();
}

void CCheckMatrixDlg::arrange(const CCheckMatrixLayout& layout, int contentHeight) {
  // Leaves 80 pixels of the screen free: a needed width of 1500 on a screen of 1280 gives a dialog
  // of 1200. The content keeps its full 1500 and is cut off at the edge, to be reached by
  // scrolling.
  const int width = std::min(layout.neededWidth, screenWidth() - 80 > 0 ? screenWidth() - 80 : layout.neededWidth);
  const int bar = layout.scrolls ? 15 : 0;
  const int height = contentHeight + 10 + bar + kButtonRow;
  m_content->setGeometry(0, 0, std::max(layout.neededWidth, width), contentHeight + 5);
  m_scroll->setVisible(layout.scrolls);
  m_scroll->setGeometry(0, contentHeight + 10, width, bar);
  resize(width, height);
  const int y = height - kButtonRow + 8;
  const int w = m_ok->sizeHint().width();
  // OK, "Select all", "Clear all" and "Abbruch" at 1/8, 3/8, 5/8 and 7/8 of the width.
  QPushButton* row[] = {m_ok, m_selectAll, m_clearAll, m_cancel};
  // At a width of 800 the centres are at 100, 300, 500 and 700; all four buttons take the width of
  // OK.
  for (int i = 0; i < 4; ++i) row[i]->setGeometry(width * (2 * i + 1) / 8 - w / 2, y, w, 25);
}

void CCheckMatrixDlg::onSelectAll() {
  for (QCheckBox* b : m_boxes) b->setChecked(true);
}

void CCheckMatrixDlg::onClearAll() {
  for (QCheckBox* b : m_boxes) b->setChecked(false);
}

void CCheckMatrixDlg::accept() {
  // Runs before the test below, so the caller's matrix is updated even when the dialog stays open
  // because nothing is ticked.
  storeTicks();
  bool any = false;
  for (QCheckBox* b : m_boxes) any = any || b->isChecked();
  if (!any) {
    kv::userReport().show(kv::LoadString(291), kv::LoadString(35401), kv::MsgIcon::Warning);
    return;
  }
  QDialog::accept();
}

// ---------------------------------------------------------------- channels per file

CChan_sel::CChan_sel(std::vector<std::string> fileNames, TickMatrix& ticks, std::vector<int> channelCounts,
                     std::vector<std::uint32_t>* order, bool showOrder, QWidget* parent)
    : CCheckMatrixDlg(parent), m_names(std::move(fileNames)), m_ticks(ticks), m_counts(std::move(channelCounts)),
      m_order(order), m_showOrder(showOrder && order) {
  // Fits the caller's matrix to the channel counts, so that build() and storeTicks() can index it
  // without tests. Ticks already there are kept, new ones are 0, and a negative count gives an
  // empty row.
  m_ticks.resize(m_counts.size());
  for (std::size_t f = 0; f < m_counts.size(); ++f)
    m_ticks[f].resize(static_cast<std::size_t>(std::max(0, m_counts[f])), 0);
}

CCheckMatrixLayout CChan_sel::build() {
  const QFontMetrics fm(font());
  int labelWidth = 0, largest = 0;
  for (const std::string& n : m_names) labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::fromStdString(n)) + 10);
  for (int c : m_counts) largest = std::max(largest, c);
  const CCheckMatrixLayout l = CCheckMatrixLayout::ForChannels(labelWidth, fm.height(), largest, m_showOrder,
                                                               100, screenWidth());
  for (int j = 0; j < largest; ++j)
    addLabel(QString::number(j + 1), QRect(l.labelWidth + j * l.columnWidth, 0, l.columnWidth, kTop), Qt::AlignLeft);
  for (int i = 0; i < static_cast<int>(m_counts.size()); ++i) {
    const int y = kTop + i * l.rowHeight;
    // A file beyond the end of the name list gets an empty label.
    const QString name = i < static_cast<int>(m_names.size()) ? QString::fromStdString(m_names[static_cast<std::size_t>(i)]) : QString();
    addLabel(name, QRect(0, y, l.labelWidth - 5, l.rowHeight), Qt::AlignRight);
    for (int j = 0; j < m_counts[static_cast<std::size_t>(i)]; ++j) {
      // File index 1 and channel index 2 give id 2003. The channel index has to stay below 1000,
      // or it would run into the ids of the next file.
      QCheckBox* b = addBox(i * 1000 + j + 1001, QRect(l.labelWidth + j * l.columnWidth, y, l.columnWidth, l.rowHeight));
      b->setChecked(m_ticks[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != 0);
      // clicked, unlike toggled, comes only from the user, so the setChecked calls in renumber()
      // do not lead back here.
      if (m_showOrder)
        connect(b, &QCheckBox::clicked, this, [this, i, j](bool on) { clicked(i, j, on); });
    }
  }
  // From here on the order list decides about the ticks and replaces those just set from the
  // matrix.
  if (m_showOrder) renumber();
  return l;
}

void CChan_sel::clicked(int file, int channel, bool ticked) {
  CTickOrder::Clicked(*m_order, file, channel, ticked);
  // All boxes are redone, since a change in the list can shift the places of others too.
  renumber();
}

void CChan_sel::renumber() {
  for (QCheckBox* b : m_boxes) {
    // Reverses the id from build(): 2003 gives 1002, thus file index 1 and channel index 2.
    const int id = ControlIdOf(b) - 1001;
    const int place = CTickOrder::Place(*m_order, id / 1000, id % 1000);
    // A place above 0 means the channel is in the list; its number then becomes the text of the
    // box.
    b->setChecked(place > 0);
    b->setText(place > 0 ? QString::number(place) : QStringLiteral("  "));
  }
}

void CChan_sel::storeTicks() {
  for (QCheckBox* b : m_boxes) {
    const int id = ControlIdOf(b) - 1001;
    m_ticks[static_cast<std::size_t>(id / 1000)][static_cast<std::size_t>(id % 1000)] = b->isChecked() ? 1 : 0;
  }
}

void CChan_sel::onSelectAll() {
  // With an order shown, the list has to change first and the boxes follow from it. Ticks set
  // directly would be undone by the next renumber().
  if (m_showOrder) {
    CTickOrder::SelectAll(*m_order, m_counts);
    renumber();
  } else {
    CCheckMatrixDlg::onSelectAll();
  }
}

void CChan_sel::onClearAll() {
  if (m_showOrder) {
    m_order->clear();
    renumber();
  } else {
    CCheckMatrixDlg::onClearAll();
  }
}

// ---------------------------------------------------------------- matrix

CMat_Scan::CMat_Scan(TickMatrix& ticks, int rows, int columns, QWidget* parent)
    : CCheckMatrixDlg(parent), m_ticks(ticks), m_rows(std::max(0, rows)), m_columns(std::max(0, columns)) {
  // Brings the caller's matrix to exactly rows by columns; existing ticks within that size
  // survive.
  m_ticks.resize(static_cast<std::size_t>(m_rows));
  for (auto& row : m_ticks) row.resize(static_cast<std::size_t>(m_columns), 0);
}

CCheckMatrixLayout CMat_Scan::build() {
  const QFontMetrics fm(font());
  const int labelWidth = fm.horizontalAdvance(QString::number(m_rows)) + 10;
  const CCheckMatrixLayout l = CCheckMatrixLayout::ForMatrix(labelWidth, fm.height(), m_rows, m_columns, 100, screenWidth());
  m_separators = l.separators;
  // The box takes 80 percent of the column, 16 of 20 pixels, which leaves a gap for the separator
  // lines.
  const int box = l.columnWidth * 8 / 10;
  for (int j = 0; j < m_columns; ++j)
    addLabel(QString::number(j + 1), QRect(l.labelWidth + j * l.columnWidth, 0, l.columnWidth, kTop), Qt::AlignLeft);
  for (int i = 0; i < m_rows; ++i) {
    const int y = kTop + i * l.rowHeight;
    addLabel(QString::number(i + 1), QRect(0, y, l.labelWidth - 5, l.rowHeight), Qt::AlignRight);
    for (int j = 0; j < m_columns; ++j) {
      // Same packing as for channels but from 11001: row index 2 and column index 3 give 13004.
      QCheckBox* b = addBox(i * 1000 + j + 11001, QRect(l.labelWidth + j * l.columnWidth, y, box, box));
      b->setText(QString());
      b->setChecked(m_ticks[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != 0);
    }
  }
  // Grey frames after every fifth row and column.
  auto frame = [this](const QRect& r) {
    // As a child of the content widget the line scrolls along with the boxes; lower() puts it
    // behind them.
    auto* f = new QFrame(content());
    f->setGeometry(r);
    f->setStyleSheet(QStringLiteral("background: rgb(160, 160, 160);"));
    f->lower();
  };
  if (m_rows > 5 || m_columns > 5) {
    // The line lies 2 pixels before the next group. Ten columns get one line, before the sixth,
    // and none at the outer edge.
    for (int j = 5; j < m_columns; j += 5)
      frame(QRect(l.labelWidth + j * l.columnWidth - 2, kTop, 1, m_rows * l.rowHeight));
    for (int i = 5; i < m_rows; i += 5)
      frame(QRect(l.labelWidth, kTop + i * l.rowHeight - 2, m_columns * l.columnWidth, 1));
  }
  return l;
}

void CMat_Scan::storeTicks() {
  for (QCheckBox* b : m_boxes) {
    // The base 11001 has to match the ids given in build().
    const int id = ControlIdOf(b) - 11001;
    m_ticks[static_cast<std::size_t>(id / 1000)][static_cast<std::size_t>(id % 1000)] = b->isChecked() ? 1 : 0;
  }
}

}  // namespace kvgui
