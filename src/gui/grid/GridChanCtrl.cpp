/*
 * Shows a channel grid in a scroll area and passes mouse, wheel and tooltip events to
 * CChannelGrid, which supplies selection, layout and scroll positions. Initialize() measures the
 * text, has ComputeLayout() work out the geometry and then updates the scroll bars, so it must run
 * after a change to titles, rows, columns or fonts. Positions travel both ways: syncScrollBars()
 * sends them to the bars and scrollContentsBy() brings them back. Draw() serves both the screen
 * and renderImage().
 */
#include "gui/grid/GridChanCtrl.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

#include "core/general/ColourTable.h"

namespace kvgui {

namespace {

// Red is in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor fromColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CGridChanCtrl::CGridChanCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
  // Bars that are always shown keep the viewport size independent of whether there is anything to
  // scroll.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without tracking, move events would come only while a button is held, and the info text could
  // not follow the pointer.
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  selectionChanged = [this] { emit gridSelChanged(); };
  for (int i = 0; i < 16; ++i) m_palette[static_cast<std::size_t>(i)] = fromColourRef(GetColourTableEntry(i));
}

CGridChanCtrl::~CGridChanCtrl() = default;

// With layOut false a caller can add many columns and call Initialize() once at the end; AddRow()
// works alike.
void CGridChanCtrl::AddColumn(const std::string& title, bool layOut) {
  CChannelGrid::AddColumn(title);
  if (layOut) Initialize();
}

void CGridChanCtrl::AddRow(const std::string& title, bool layOut) {
  CChannelGrid::AddRow(title);
  if (layOut) Initialize();
}

// Reads TitleLayoutKind, so the kind should be set before the fonts are first made; later calls to
// Initialize() reuse them while m_fontsMade is true.
void CGridChanCtrl::createFonts() {
  m_textFont = QFont(FontName);
  m_textFont.setPixelSize(FontHeight);
  m_textFont.setWeight(QFont::Normal);
  m_titleFont = m_textFont;
  m_titleFont.setWeight(QFont::ExtraLight);
  // Qt needs a pixel size above zero, so a FontHeight of 2 gives 1 and not 0.
  if (TitleLayoutKind == kSlanted) m_titleFont.setPixelSize(std::max(1, FontHeight - 2));
  m_fontsMade = true;
}

void CGridChanCtrl::Initialize() {
  if (!m_fontsMade) createFonts();
  const QFontMetrics text(m_textFont), title(m_titleFont);
  Metrics m;
  m.textHeight = text.height();
  m.averageCharWidth = text.averageCharWidth();
  m.vScrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m.hScrollHeight = m.vScrollWidth;
  // Both callbacks refer to font metrics that are local to this function and are valid only until
  // it returns.
  m.rowTitleWidth = [&text](const std::string& s) { return text.horizontalAdvance(qs(s)); };
  m.columnTitleWidth = [&title](const std::string& s) { return title.horizontalAdvance(qs(s)); };
  ComputeLayout(m, viewport()->width(), viewport()->height());
  // Reloads the colours in table order, which replaces the effect of an earlier ShiftPalette().
  for (int i = 0; i < 16; ++i) m_palette[static_cast<std::size_t>(i)] = fromColourRef(GetColourTableEntry(i));
  syncScrollBars();
  viewport()->update();
}

void CGridChanCtrl::SetFontName(const QString& name) {
  FontName = name;
  // Cleared before Initialize(), which would otherwise go on measuring with the old font.
  m_fontsMade = false;
  Initialize();
}

void CGridChanCtrl::SetFontHeight(int height) {
  FontHeight = height;
  m_fontsMade = false;
  Initialize();
}

namespace {
// Runs a table change and lays the grid out again when it changed anything.
template <class F>
bool relayout(CGridChanCtrl& grid, F&& change) {
  const bool changed = change();
  if (changed) grid.Initialize();
  return changed;
}
}  // namespace

// The qualified call reaches the base class; without the qualifier the function would call itself
// endlessly. The edits that follow are built the same way.
bool CGridChanCtrl::SetColumnTitle(int i, const std::string& text) {
  return relayout(*this, [&] { return CChannelGrid::SetColumnTitle(i, text); });
}
bool CGridChanCtrl::SetRowTitle(int i, const std::string& text) {
  return relayout(*this, [&] { return CChannelGrid::SetRowTitle(i, text); });
}
bool CGridChanCtrl::RenameColumn(const std::string& from, const std::string& to) {
  return relayout(*this, [&] { return CChannelGrid::RenameColumn(from, to); });
}
bool CGridChanCtrl::RenameRow(const std::string& from, const std::string& to) {
  return relayout(*this, [&] { return CChannelGrid::RenameRow(from, to); });
}
bool CGridChanCtrl::DeleteColumn(int i) {
  return relayout(*this, [&] { return CChannelGrid::DeleteColumn(i); });
}
bool CGridChanCtrl::DeleteColumnByTitle(const std::string& title) {
  return relayout(*this, [&] { return CChannelGrid::DeleteColumnByTitle(title); });
}
bool CGridChanCtrl::DeleteRow(int i) {
  return relayout(*this, [&] { return CChannelGrid::DeleteRow(i); });
}
bool CGridChanCtrl::DeleteRowByTitle(const std::string& title) {
  return relayout(*this, [&] { return CChannelGrid::DeleteRowByTitle(title); });
}

std::string CGridChanCtrl::Serialize() const { return CChannelGrid::Serialize(FontName.toStdString(), FontHeight); }

bool CGridChanCtrl::Load(std::string_view bytes) {
  // Loading works on copies, so a failure leaves FontName and FontHeight unchanged.
  std::string name = FontName.toStdString();
  int height = FontHeight;
  if (!CChannelGrid::Load(bytes, name, height)) return false;
  FontName = QString::fromStdString(name);
  FontHeight = height;
  m_fontsMade = false;
  Initialize();
  return true;
}

void CGridChanCtrl::ShiftPalette(int start) {
  // The palette starts at entry `start`; the entries before it close the ring.
  std::array<QColor, 16> shifted;
  // Adding 16 after the remainder keeps the index positive for a negative start: start -1 puts old
  // entry 15 first, start 3 puts old entry 3 first. The shift applies to the current palette, so
  // repeated calls add up.
  for (int i = 0; i < 16; ++i) shifted[static_cast<std::size_t>(i)] = m_palette[static_cast<std::size_t>((i + start % 16 + 16) % 16)];
  m_palette = shifted;
  viewport()->update();
}

void CGridChanCtrl::syncScrollBars() {
  // Setting range and value makes Qt call scrollContentsBy(). The flag stops that call from
  // writing back positions while only one of the bars is up to date.
  m_syncing = true;
  auto apply = [](QScrollBar* bar, const ScrollBar& s) {
    // Qt's maximum is the last position, not the content size: max 500 with page 200 gives 300.
    // The range comes before the value, because setValue() clamps to the range in force.
    bar->setRange(0, s.enabled ? std::max(0, s.max - s.page) : 0);
    bar->setPageStep(std::max(1, s.page));
    bar->setValue(s.pos);
    bar->setEnabled(s.enabled);
  };
  apply(horizontalScrollBar(), HScroll());
  apply(verticalScrollBar(), VScroll());
  // One click on a bar's arrow moves by one cell; the lower bound covers a grid without a layout.
  const int step = std::max(1, GetLayout().cellSize);
  horizontalScrollBar()->setSingleStep(step);
  verticalScrollBar()->setSingleStep(step);
  m_syncing = false;
}

void CGridChanCtrl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new window size leaves the text widths alone, so only the scroll bars are worked out again.
  UpdateScrollBars(viewport()->width(), viewport()->height());
  syncScrollBars();
}

void CGridChanCtrl::scrollContentsBy(int, int) {
  if (m_syncing) return;
  SetScrollPos(false, horizontalScrollBar()->value());
  SetScrollPos(true, verticalScrollBar()->value());
  // Repaints everything instead of shifting pixels, because fixed titles must stay in place while
  // the cells move.
  viewport()->update();
}

void CGridChanCtrl::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) viewport()->update();
}

void CGridChanCtrl::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    OnLButtonDown(p.x(), p.y());
    viewport()->update();
  } else if (event->button() == Qt::RightButton) {
    // A true result asks for a fresh layout, not just a repaint.
    if (OnRButtonDown(p.x(), p.y())) Initialize();
  }
  event->accept();
}

void CGridChanCtrl::mouseMoveEvent(QMouseEvent* event) {
  setFocus();
  const QPoint p = event->position().toPoint();
  // Move events come in quick succession, so the grid is repainted only when the number of
  // selected cells has changed.
  const int before = CountSelected();
  // buttons() tells what is held during the move; button() is empty for move events.
  const std::string info = OnMouseMove(p.x(), p.y(), event->buttons() & Qt::LeftButton);
  if (m_infoEdit) m_infoEdit->setText(qs(info));
  if (CountSelected() != before) viewport()->update();
  event->accept();
}

void CGridChanCtrl::mouseReleaseEvent(QMouseEvent* event) {
  OnLButtonUp();
  event->accept();
}

void CGridChanCtrl::wheelEvent(QWheelEvent* event) {
  // One notch is 120 units: a delta of 240 with cells of 20 pixels lowers the bar value by 40.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return;
  // Ctrl must be the only modifier; Ctrl+Shift scrolls vertically.
  const bool horizontal = event->modifiers() == Qt::ControlModifier;
  QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
  // Turning the wheel towards the person moves down (right).
  bar->setValue(bar->value() - notches * std::max(1, GetLayout().cellSize));
  event->accept();
}

bool CGridChanCtrl::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The position is already in viewport coordinates, as the cell lookup needs. The tip closes
    // when the pointer leaves the 6 x 6 rectangle around it.
    const std::string tip = GetCellTipText(help->pos().x(), help->pos().y());
    if (tip.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), qs(tip).left(79), viewport(),
                         QRect(help->pos() - QPoint(3, 3), QSize(6, 6)), 30000);
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void CGridChanCtrl::paintEvent(QPaintEvent*) {
  // Drawn into one picture first, so that the screen never shows a half-drawn grid.
  QPixmap buffer(viewport()->size() * viewport()->devicePixelRatioF());
  // The pixmap is sized in device pixels while Draw() uses logical ones: a viewport 400 wide at
  // ratio 2 has 800 pixels. The ratio must be set before a painter opens on it.
  buffer.setDevicePixelRatio(viewport()->devicePixelRatioF());
  buffer.fill(palette().color(QPalette::Window));
  {
    // The inner block ends this painter before the pixmap is copied to the screen.
    QPainter p(&buffer);
    Draw(p);
  }
  QPainter screen(viewport());
  screen.drawPixmap(0, 0, buffer);
}

// Holds the visible part at the current scroll position, not the whole grid.
QImage CGridChanCtrl::renderImage() {
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  QPainter p(&image);
  Draw(p);
  return image;
}

// Paints from back to front: cells, white title strips, column titles, row titles and lines, then
// the corner. With fixed titles the later steps cover cells scrolled beneath them, so the order
// matters.
void CGridChanCtrl::Draw(QPainter& p) {
  if (!m_fontsMade) createFonts();
  const Layout& l = GetLayout();
  const int s = l.cellSize, n = GetColumnCount(), m = GetRowCount();
  const int H = HScroll().pos, V = VScroll().pos, L = l.rowTitleWidth, T = l.headerHeight;
  const QColor white(255, 255, 255);
  p.fillRect(0, 0, l.visibleWidth, l.visibleHeight, white);
  // Without a cell size there is nothing to place, and the divisions below would fail.
  if (s <= 0) return;
  const int clientW = viewport()->width(), clientH = viewport()->height();

  // Cells.
  const int firstColumn = std::max(0, (H - T - L) / s);
  const int lastColumn = std::min(n - 1, (H + clientW - L) / s);
  const int firstRow = std::max(0, (V - T) / s);
  const int lastRow = std::min(m - 1, (V + clientH - T) / s);
  p.setFont(m_textFont);
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const auto [x, y] = CellOrigin(r, c);
      // Leaves one pixel at the left and top for the grid lines: a cell of 20 is filled 19 x 19.
      const QRect fill(x + 1, y + 1, s - 1, s - 1);
      // The place in the selection picks the colour, and in ordered grids it is also the number
      // shown.
      const int place = IsSelected(r, c) ? SelectionPosition(r, c) : 0;
      if (place > 0) {
        p.fillRect(fill, m_palette[static_cast<std::size_t>(PaletteIndexOf(place))]);
        if (!Ordered) {
          // The check mark is a path of its own, so no symbol font is needed.
          QPainterPath mark;
          mark.moveTo(x + 4, y + s / 2);
          mark.lineTo(x + s / 2 - 1, y + s - 5);
          mark.lineTo(x + s - 4, y + 4);
          p.save();
          p.setRenderHint(QPainter::Antialiasing);
          p.setPen(QPen(white, 2.0));
          p.drawPath(mark);
          p.restore();
        } else {
          p.setPen(white);
          p.drawText(QRect(x, y + 3, s, s - 3), Qt::AlignHCenter | Qt::AlignTop, QString::number(place));
        }
      } else if (IsUnavailable(r, c)) {
        // Reached only for cells not drawn as selected, since selection is tested first.
        p.fillRect(fill, QColor(128, 128, 128));
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.drawLine(x + 1, y + 1, x + s, y + s);
        p.drawLine(x + 1, y + s, x + s, y + 1);
      } else if (DocClass == "CMatrixPlot" &&
                 (r == c || (r > 0 && r % 10 == 0) || (c > 0 && c % 10 == 0))) {
        // Shades the diagonal and guide lines at indices 10, 20 and so on. Indices start at 0, so
        // the first guide is the eleventh row or column.
        p.fillRect(fill, QColor(230, 230, 230));
      }
    }

  if (FixedTitles) {
    // Covers cells that have scrolled under the fixed titles.
    p.fillRect(0, 0, L, l.visibleHeight, white);
    p.fillRect(0, 0, l.visibleWidth, T, white);
  }
  const QColor ink = palette().color(QPalette::WindowText);
  p.setPen(QPen(ink, 1));
  p.setBrush(Qt::NoBrush);
  const int X = L - H;
  const int right = X + n * s;

  // Column titles.
  const int B = FixedTitles ? T : T - V;
  if (B > 0 && n > 0) {
    p.setFont(m_titleFont);
    const QFontMetrics fm(m_titleFont);
    for (int c = 0; c < n; ++c) {
      const int x = X + c * s;
      // Raises earlier columns higher in the staircase: with four columns of 20 pixels, d runs 60,
      // 40, 20, 0, so the titles do not overlap.
      const int d = (n - 1 - c) * s;
      const QString title = qs(ShownColumnTitle(c));
      switch (TitleLayoutKind) {
        case kStaircase:
          p.drawLine(x, B, x, B - s - d);
          p.drawLine(x, B - s - d, x + l.titleSpan + s + d, B - s - d);
          p.drawText(QPoint(x + s / 2, B - d - 3 - fm.descent()), title);
          break;
        case kVertical:
          p.drawLine(x, B, x, B - T);
          p.save();
          // Moves the origin to the title's foot and turns the painter, so the text runs upwards;
          // restore() undoes both for the next column.
          p.translate(x + s - 1 - fm.descent(), B - 2);
          p.rotate(-90);
          p.drawText(QPoint(0, 0), title);
          p.restore();
          break;
        case kSlanted:
          p.drawLine(x, B, x + T, B - T);
          p.save();
          p.translate(x + s + 4, B - 2);
          p.rotate(-45);
          p.drawText(QPoint(0, -fm.descent()), title);
          p.restore();
          break;
        default:
          break;
      }
    }
    // Each column drew only its left line, so the right side of the last one is closed here.
    switch (TitleLayoutKind) {
      case kStaircase:
        p.drawLine(right, B, right, B - s);
        break;
      case kVertical:
        p.drawLine(X, B - T, right, B - T);
        p.drawLine(right, B, right, B - T);
        break;
      case kSlanted:
        p.drawLine(X + T, B - T, right + T, B - T);
        p.drawLine(right, B, right + T, B - T);
        break;
      default:
        break;
    }
    if (FixedTitles) p.drawLine(right, T, 0, T);
  }

  // Row titles and lines.
  p.setFont(m_textFont);
  // Fixed row titles ignore horizontal scrolling; others slide out to the left with the cells.
  const int shift = FixedTitles ? 0 : H;
  int bottom = T - V;
  for (int r = firstRow; r <= lastRow && m > 0; ++r) {
    const int y = T + r * s - V;
    // A row whose top has slipped under the fixed header is skipped, or its line and title would
    // run into the column titles.
    if (FixedTitles && y < T) continue;
    p.drawLine(0, y, right, y);
    if (L - shift > 0) {
      const QRect row(RowNumbers ? l.numberWidth + 5 - shift : 5 - shift, y + 3, L, s);
      p.drawText(row, Qt::AlignLeft | Qt::AlignTop, qs(RowTitles()[static_cast<std::size_t>(r)]));
      if (RowNumbers)
        p.drawText(QRect(-shift, y + 3, l.numberWidth - 3, s), Qt::AlignRight | Qt::AlignTop,
                   QString::number(r + 1));
    }
    bottom = y + s;
  }
  if (m > 0) {
    // Worked out from lastRow because the loop may have skipped rows; the vertical lines end here.
    bottom = T + (lastRow + 1) * s - V;
    p.drawLine(0, bottom, right, bottom);
    // One line more than there are columns, to close the right edge.
    for (int c = firstColumn; c <= lastColumn + 1; ++c) {
      const int x = X + c * s;
      if (FixedTitles && x < L) continue;
      p.drawLine(x, bottom, x, T - (FixedTitles ? 0 : V));
    }
  }
  p.drawLine(0, 0, 0, std::max(bottom, T));
  if (RowNumbers) p.drawLine(l.numberWidth - shift, T, l.numberWidth - shift, std::max(bottom, T));
  if (FixedTitles) {
    p.drawLine(L, std::max(bottom, T), L, TitleLayoutKind == kSlanted ? T : 0);
    // Comes last, because slanted or scrolled titles and their lines can reach into the corner.
    p.fillRect(0, 0, L, T, white);
  }
}

}  // namespace kvgui
