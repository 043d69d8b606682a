// The table control on the screen and on paper: background areas, heading cells with their
// raised or sunken look, data cells with focus, selection and drop looks, grid lines, and the
// paged printout with header, column headings and footer.
#include <QApplication>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <ctime>

#include "core/general/Globals.h"
#include "gui/grid/GridWidget.h"
#include "platform/Format.h"

namespace kvgui {

namespace {

// A rectangle of the old kind (right and bottom not included) as a QRect.
QRect fromEdges(long long left, long long top, long long right, long long bottom) {
  // QRect built from two points includes both of them, so one is taken off the right and bottom
  // edges: edges 0, 0, 10, 5 give a rectangle of 10 by 5 pixels.
  return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
               QPoint(static_cast<int>(right) - 1, static_cast<int>(bottom) - 1));
}

// Calls f(row, column, rect) for the rows and columns given, laid out from (0, 0) without
// scrolling: the top-left corner on the screen, and the headings and rows of a printed page.
template <class F>
void forEachCell(const CGrid& g, int rowFrom, int rowTo, int colTo, F f) {
  // The rectangles passed to f include their right and bottom pixels, unlike the edges of
  // fromEdges: widths 50 and 30 give columns 0 to 49 and 50 to 79. With rowTo below rowFrom, as
  // for a grid without fixed rows, f is not called.
  long long top = 0;
  for (int row = rowFrom; row <= rowTo; ++row) {
    long long left = 0;
    const long long bottom = top + g.GetRowHeight(row) - 1;
    for (int col = 0; col <= colTo; ++col) {
      const long long right = left + g.GetColumnWidth(col) - 1;
      f(row, col, CGridRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)});
      left = right + 1;
    }
    top = bottom + 1;
  }
}

}  // namespace

void GridWidget::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  m_paintedCells = 0;
  OnDraw(painter, e->rect());
}

// Translates the DT_ format bits into Qt flags. Centring wins over right alignment, and the
// vertical bits count only together with DT_SINGLELINE; other text starts at the top and may wrap.
// Unless DT_NOPREFIX is set, an ampersand marks a mnemonic instead of being shown.
void GridWidget::drawText(QPainter& painter, const QRect& rect, const std::string& text, unsigned format) const {
  if (text.empty() || rect.width() <= 0 || rect.height() <= 0) return;
  int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    flags |= Qt::TextSingleLine;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  QString s = QString::fromStdString(text);
  if (format & DT_END_ELLIPSIS) s = QFontMetrics(painter.font()).elidedText(s, Qt::ElideRight, rect.width(), flags);
  if (format & DT_NOCLIP) {
    painter.drawText(rect, flags | Qt::TextDontClip, s);
  } else {
    // The clip is intersected with the one in force, so text in a cell at the edge of a printed
    // page stays inside the page's clip as well; restore() lifts it for the next cell.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, flags, s);
    painter.restore();
  }
}

// Moves the left edge of rect past the picture, so that the text drawn next into the same
// rectangle stands beside it: with a margin of 3 and a picture 16 wide, the left edge moves by 19.
// Without a valid image, rect stays as it was and the text has the full width.
void GridWidget::drawImage(QPainter& painter, QRect& rect, int image) const {
  CGridSize size;
  if (image < 0 || image >= m_images.size() || !GetImageSize(image, size)) return;
  painter.drawPixmap(rect.topLeft(), m_images[image]);
  rect.setLeft(rect.left() + GetMargin() + size.cx);
}

// Paints in layers: background areas, corner, headings, data cells, then grid lines. The lines
// must come last, because a cell's fill covers its last pixel column and row, which is where they
// run. The clip box is held as edges with right and bottom not included, so comparisons with cr
// and cb use >=.
void GridWidget::OnDraw(QPainter& painter, const QRect& clip) {
  const long long cl = clip.left(), ct = clip.top(), cr = clip.right() + 1, cb = clip.bottom() + 1;
  const int fw = GetFixedColumnWidth(), fh = GetFixedRowHeight();
  CGridRect r;
  // Fills r as well; its right and bottom are used below as the end of the data cells, beyond
  // which only the plain background is painted.
  const CCellRange shown = GetVisibleNonFixedCellRange(&r);

  // Background areas.
  if (cl < fw && ct < r.bottom) painter.fillRect(fromEdges(cl, ct, fw, r.bottom), toQColor(GetFixedBkColor()));
  if (ct < fh && fw < cr && cl < r.right) painter.fillRect(fromEdges(fw - 1, ct, r.right, fh), toQColor(GetFixedBkColor()));
  {
    // When the clip box lies wholly in the headings or past the last cell, the left or top edge
    // ends up beyond the opposite one; the rectangle is then invalid and nothing is filled.
    const QRect cells = fromEdges(std::max<long long>(fw, std::max<long long>(0, cl)), std::max<long long>(fh, ct),
                                  std::min<long long>(r.right, cr), std::min<long long>(r.bottom, cb));
    if (cells.isValid()) painter.fillRect(cells, toQColor(GetTextBkColor()));
  }
  if (r.right < cr) painter.fillRect(fromEdges(r.right, ct, cr, cb), toQColor(GetBkColor()));
  if (r.bottom < cb && cl < r.right) painter.fillRect(fromEdges(cl, r.bottom, r.right, cb), toQColor(GetBkColor()));

  // The top-left corner.
  forEachCell(*this, 0, GetFixedRowCount() - 1, GetFixedColumnCount() - 1, [&](int row, int col, const CGridRect& cell) {
    if (DrawFixedCell(painter, row, col, cell, false)) ++m_paintedCells;
  });

  // One band of cells: rows from `top0` over the row range, columns from `left0`; each loop
  // stops at the first cell past the clip box and skips those before it.
  auto band = [&](int rowFrom, int rowTo, long long top0, int colFrom, int colTo, long long left0, bool fixed) {
    // Skipped rows and columns still advance the position. With top0 at 20, rows 20 high and a
    // clip box starting at 45, the row at 20 to 39 is passed over and the one at 40 to 59 is
    // painted.
    long long y = top0;
    for (int row = rowFrom; row <= rowTo && row < GetRowCount(); ++row) {
      const long long bottom = y + GetRowHeight(row) - 1;
      if (y >= cb) break;
      if (bottom >= ct) {
        long long x = left0;
        for (int col = colFrom; col <= colTo && col < GetColumnCount(); ++col) {
          const long long right = x + GetColumnWidth(col) - 1;
          if (x >= cr) break;
          if (right >= cl) {
            const CGridRect cell{static_cast<int>(x), static_cast<int>(y), static_cast<int>(right), static_cast<int>(bottom)};
            if (fixed ? DrawFixedCell(painter, row, col, cell, false) : DrawCell(painter, row, col, cell, false))
              ++m_paintedCells;
          }
          x = right + 1;
        }
      }
      y = bottom + 1;
    }
  };
  // The row headings share the vertical range of the data cells and the column headings their
  // horizontal range, so both scroll along with the data. The last argument picks DrawFixedCell or
  // DrawCell.
  band(shown.minRow, shown.maxRow, fh, 0, GetFixedColumnCount() - 1, 0, true);
  band(0, GetFixedRowCount() - 1, 0, shown.minCol, shown.maxCol, fw, true);
  band(shown.minRow, shown.maxRow, fh, shown.minCol, shown.maxCol, fw, false);

  // Grid lines on the last pixel column and row of the data cells.
  const int lines = GetGridLines();
  // GetGridLines gives 1 for horizontal lines, 2 for vertical ones and 3 for both. A pen of width
  // 0 is cosmetic: it stays one pixel wide under any scaling.
  painter.setPen(QPen(toQColor(GetGridColor()), 0));
  if (lines == 2 || lines == 3) {
    long long x = fw;
    for (int col = shown.minCol; col <= shown.maxCol && col < GetColumnCount(); ++col) {
      // The width is added before drawing, so the line falls on the column's own last pixel: a
      // first column 50 wide gets its line at fw + 49.
      x += GetColumnWidth(col);
      if (x - 1 >= cr) break;
      painter.drawLine(QPoint(static_cast<int>(x - 1), fh), QPoint(static_cast<int>(x - 1), r.bottom - 1));
    }
  }
  if (lines == 1 || lines == 3) {
    long long y = fh;
    for (int row = shown.minRow; row <= shown.maxRow && row < GetRowCount(); ++row) {
      y += GetRowHeight(row);
      if (y - 1 >= cb) break;
      painter.drawLine(QPoint(fw, static_cast<int>(y - 1)), QPoint(r.right - 1, static_cast<int>(y - 1)));
    }
  }
  painter.setPen(Qt::NoPen);
}

// Returns false, having drawn nothing, when redrawing is off or the cell does not exist; OnDraw
// then leaves it out of m_paintedCells. A cell colour of kGridDefaultColour falls back to the
// grid's colours for fixed cells.
bool GridWidget::DrawFixedCell(QPainter& painter, int row, int column, const CGridRect& rc, bool printing) {
  const CGridCell* cell = GetCell(row, column);
  if (!GetRedraw() || !cell) return false;
  const QPalette& pal = palette();
  const GridColour bg = cell->BackgroundColor == kGridDefaultColour ? GetFixedBkColor() : cell->BackgroundColor;
  const GridColour fg = cell->ForegroundColor == kGridDefaultColour ? GetFixedTextColor() : cell->ForegroundColor;
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  // Stops short of the last pixel column and row, which the edge lines below cover. On paper the
  // background is left unfilled, but the edges are still drawn.
  if (!printing) painter.fillRect(QRect(l, t, r - l, b - t), toQColor(bg));
  painter.save();
  const CCellID focus = GetFocusCell();
  const bool focusLine = IsValid(focus) && (row == focus.row || column == focus.col);
  QFont font = toQFont(GetItemFont(row, column));
  // The headings of the focus row and column stand out: semibold and sunken.
  if (focusLine) font.setWeight(QFont::DemiBold);
  auto line = [&painter](const QColor& c, int x1, int y1, int x2, int y2) {
    painter.setPen(QPen(c, 0));
    painter.drawLine(x1, y1, x2, y2);
  };
  // Dark top and left edges with light bottom and right ones look sunken; the other branch swaps
  // them for the raised look.
  if (focusLine) {
    const QColor dark = pal.color(QPalette::Shadow), light = pal.color(QPalette::Midlight);
    line(dark, l, t, r - 1, t);
    line(dark, l, t, l, b - 1);
    line(light, l, b, r, b);
    line(light, r, t, r, b);
  } else {
    const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Shadow);
    line(light, l, t, r - 1, t);
    line(light, l, t, l, b - 1);
    line(dark, r, t, r, b);
    line(dark, l + 1, b, r, b);
  }
  // Starts inside the edge lines, then gives up the margin on both sides. drawImage may narrow it
  // further, so it has to run before drawText.
  QRect text(QPoint(l + 1, t + 1), QPoint(r - 1, b - 1));
  text.adjust(GetMargin(), 0, -GetMargin(), 0);
  painter.setFont(font);
  painter.setPen(toQColor(fg));
  drawImage(painter, text, cell->Image);
  drawText(painter, text, cell->Text, cell->Format);
  painter.restore();
  return true;
}

// Draws the focus cell, moved to the origin, into a transparent picture. The result is a null
// pixmap when there is no valid focus cell, no rectangle for it, or an empty one. The hot spot is
// the lower right corner of the picture.
QPixmap GridWidget::CreateDragImage(QPoint* hotSpot) {
  const CCellID cell = GetFocusCell();
  CGridRect rc;
  if (!IsValid(cell) || !GetCellRect(cell.row, cell.col, rc) || rc.right <= rc.left || rc.bottom <= rc.top)
    return {};
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  QPixmap picture(w, h);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    DrawCell(painter, cell.row, cell.col, CGridRect{0, 0, w, h}, false);
  }
  if (hotSpot) *hotSpot = QPoint(w, h);
  return picture;
}

// On the screen the states are tried in the order focused, selected, plain; the drop frame comes
// on top of whichever applied. With printing set, the state bits are ignored and the cell is drawn
// plain. It returns false under the same conditions as DrawFixedCell.
bool GridWidget::DrawCell(QPainter& painter, int row, int column, const CGridRect& rc, bool printing) {
  const CGridCell* cell = GetCell(row, column);
  if (!GetRedraw() || !cell) return false;
  const QPalette& pal = palette();
  const GridColour bg = cell->BackgroundColor == kGridDefaultColour ? GetTextBkColor() : cell->BackgroundColor;
  const GridColour fg = cell->ForegroundColor == kGridDefaultColour ? GetTextColor() : cell->ForegroundColor;
  // A cell with an embedded control gets no fill, image or text here; only the drop frame is still
  // drawn for it.
  const bool control = cell->Control != nullptr;
  int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const QRect whole(QPoint(l, t), QPoint(r, b));
  // The frames of the old drawing cover the rectangle without its last column and row.
  const QRect frame(l, t, r - l - 1, b - t - 1);
  painter.save();
  QColor textColour = toQColor(fg);
  if (!printing && (cell->State & CGridCell::kFocused)) {
    // The focus look wins over the selected look.
    if (!control) {
      painter.fillRect(whole, toQColor(bg));
      painter.setPen(QPen(Qt::black, 0));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(frame);
    }
    // Moves the content inside the focus frame. The fill and frame rectangles were taken before
    // this and keep the full size.
    ++l;
    ++t;
    --r;
    --b;
  } else if (!printing && (cell->State & CGridCell::kSelected)) {
    if (!control) painter.fillRect(whole, pal.color(QPalette::Highlight));
    textColour = pal.color(QPalette::HighlightedText);
  } else if (!control) {
    painter.fillRect(whole, toQColor(bg));
  }
  if (!printing && (cell->State & CGridCell::kDropHighlighted)) {
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
  }
  if (!control) {
    QRect text(QPoint(l, t), QPoint(r - 1, b - 1));
    text.adjust(GetMargin(), 0, -GetMargin(), 0);
    painter.setFont(toQFont(GetItemFont(row, column)));
    painter.setPen(textColour);
    drawImage(painter, text, cell->Image);
    drawText(painter, text, cell->Text, cell->Format);
  }
  painter.restore();
  return true;
}

// ---------------------------------------------------------------- printing

int GridWidget::beginPrinting(const QSize& paper) {
  // Works out the page layout and returns the number of pages, or 0 without data rows or with
  // empty paper. The old state is cleared first, so after a return of 0 printPage finds no pages
  // and draws nothing.
  m_print = PrintState();
  if (GetRowCount() <= GetFixedRowCount() || paper.width() <= 0 || paper.height() <= 0) return 0;
  m_print.font = QFont(QStringLiteral("Times New Roman"));
  m_print.font.setPixelSize(9);
  m_print.font.setWeight(QFont::Normal);
  const QFontMetrics fm(m_print.font);
  const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
  m_print.charSize = QSize(std::max(1, fm.horizontalAdvance(alphabet.left(52)) / 52), std::max(1, fm.height()));
  m_print.paper = paper;
  // The page is measured in grid pixels: the grid's width plus four characters on each side. A
  // grid 500 wide with characters 5 wide gives 540; on paper of 2160 by 3240 the page is 540 by
  // 810, so both directions scale by 4. The product is formed in long long because it can exceed
  // an int.
  const int width = GetVirtualWidth() + 8 * m_print.charSize.width();
  m_print.logicalPage = QSize(width, static_cast<int>(static_cast<long long>(width) * paper.height() / paper.width()));
  // The six character heights are two for the header, two for the footer and one free line next to
  // each. With a page height of 810, headings of 20 and characters 10 high, 730 remain for the
  // rows.
  m_print.pageHeight = m_print.logicalPage.height() - GetFixedRowHeight() - 6 * m_print.charSize.height();
  m_print.pages = GetPrintPages(std::max(1, m_print.pageHeight));
  m_printing = true;
  return static_cast<int>(m_print.pages.size());
}

void GridWidget::endPrinting() {
  m_printing = false;
  m_print = PrintState();
}

// Each cell draws its bottom and right line; top and left lines are added only at row 0 and column
// 0, since elsewhere the neighbour's line serves. Starting one pixel before the cell joins a line
// to the neighbour's, except at the first column and at the first row of a block, which have no
// neighbour there.
void GridWidget::printGridLines(QPainter& painter, const CGridRect& rc, int row, int column, bool firstRowOfPage) {
  const int lines = GetGridLines();
  painter.setPen(QPen(toQColor(GetGridColor()), 0));
  if (lines == 1 || lines == 3) {
    painter.drawLine(column == 0 ? rc.left : rc.left - 1, rc.bottom, rc.right, rc.bottom);
    if (row == 0) painter.drawLine(column == 0 ? rc.left : rc.left - 1, rc.top, rc.right, rc.top);
  }
  if (lines == 2 || lines == 3) {
    painter.drawLine(rc.right, firstRowOfPage ? rc.top : rc.top - 1, rc.right, rc.bottom);
    if (column == 0) painter.drawLine(rc.left, firstRowOfPage ? rc.top : rc.top - 1, rc.left, rc.bottom);
  }
}

void GridWidget::printRows(QPainter& painter, int first, int last, int pageHeight) {
  // A row taller than the page is printed as far as the page reaches.
  painter.save();
  painter.setClipRect(QRect(0, 0, GetVirtualWidth() + 1, pageHeight), Qt::IntersectClip);
  // Rows start at the painter's origin, which printPage has moved below the column headings. The
  // loop starts at column 0, so the fixed columns of these rows also go through DrawCell and are
  // printed without raised edges.
  forEachCell(*this, first, last, GetColumnCount() - 1, [&](int row, int col, const CGridRect& rc) {
    DrawCell(painter, row, col, rc, true);
    printGridLines(painter, rc, row, col, row == first);
  });
  painter.restore();
}

// Covers the full width of the fixed rows, corner included. printPage calls it for each page, so
// the headings are repeated.
void GridWidget::PrintColumnHeadings(QPainter& painter) {
  forEachCell(*this, 0, GetFixedRowCount() - 1, GetColumnCount() - 1, [&](int row, int col, const CGridRect& rc) {
    DrawFixedCell(painter, row, col, rc, true);
    printGridLines(painter, rc, row, col, row == 0);
  });
}

void GridWidget::PrintHeader(QPainter& painter, const QRect& rect, int) {
  painter.save();
  QFont bold = m_print.font;
  bold.setWeight(QFont::Bold);
  painter.setFont(bold);
  painter.setPen(Qt::black);
  painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(GetProgramTitle()));
  // The title of the nearest window around the grid that has one.
  QString title;
  // Stops at the first title that is not empty; when no parent has one, the middle of the header
  // stays blank.
  for (QWidget* w = parentWidget(); w && title.isEmpty(); w = w->parentWidget()) title = w->windowTitle();
  painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, title);
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  painter.restore();
}

void GridWidget::PrintFooter(QPainter& painter, const QRect& rect, int page) {
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  QFont bold = m_print.font;
  bold.setWeight(QFont::Bold);
  painter.setFont(bold);
  // Lowers the text clear of the line above it: with characters 10 high the rectangle is 20 high,
  // and text centred at 5 to 15 moves to 10 to 20.
  const QRect text = rect.translated(0, m_print.charSize.height() / 2);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  painter.drawText(text, Qt::AlignLeft | flags,
                   QString::fromStdString(kv::format("Page %u of %u", static_cast<unsigned>(page),
                                                     static_cast<unsigned>(m_print.pages.size()))));
  char when[128] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(when, sizeof when, "%c", &local);
  // strftime writes in the encoding of the C locale, so the text is read as local 8-bit rather
  // than as UTF-8.
  painter.drawText(text, Qt::AlignRight | flags, QString::fromLocal8Bit(when));
  painter.restore();
}

// Pages count from 1, while the vector of row ranges counts from 0. beginPrinting must have run
// first; a page outside its range draws nothing.
void GridWidget::printPage(QPainter& painter, int page) {
  if (page < 1 || page > static_cast<int>(m_print.pages.size())) return;
  const int cw = m_print.charSize.width(), ch = m_print.charSize.height();
  const QSize logical = m_print.logicalPage;
  painter.save();
  painter.setFont(m_print.font);
  // One logical unit is one pixel of the grid; the page is scaled to the paper, with a left
  // margin of four characters.
  painter.setWindow(QRect(-4 * cw, 0, logical.width(), logical.height()));
  painter.setViewport(QRect(QPoint(0, 0), m_print.paper));
  const int width = logical.width() - 8 * cw;
  PrintHeader(painter, QRect(0, 0, width, 2 * ch), page);
  painter.translate(0, 3 * ch);
  PrintColumnHeadings(painter);
  painter.translate(0, GetFixedRowHeight());
  // The pair holds the first and last row of the page, both included.
  const auto [first, last] = m_print.pages[static_cast<std::size_t>(page - 1)];
  printRows(painter, first, last, m_print.pageHeight);
  // Undoes the two translations so that the footer can be placed from the top of the page. It also
  // resets window and viewport to the device's size, so the window has to be set again; the
  // viewport then spans the whole device, which is the paper size printTo passed in.
  painter.resetTransform();
  painter.setWindow(QRect(-4 * cw, 0, logical.width(), logical.height()));
  PrintFooter(painter, QRect(0, logical.height() - 2 * ch, width, 2 * ch), page);
  painter.restore();
}

// An inactive painter ends the call before beginPrinting, so no print state is left behind. The
// page count is kept in a local variable because endPrinting clears m_print.
int GridWidget::printTo(QPagedPaintDevice& device) {
  QPainter painter(&device);
  if (!painter.isActive()) return 0;
  const int pages = beginPrinting(QSize(device.width(), device.height()));
  for (int page = 1; page <= pages; ++page) {
    // The device starts with its first page open, so a new one is requested only from the second
    // page on; a failure ends the loop but still reaches endPrinting.
    if (page > 1 && !device.newPage()) break;
    printPage(painter, page);
  }
  endPrinting();
  return pages;
}

// Returns 0 when the dialog is cancelled, otherwise the result of printTo. The dialog's options
// for a selection and a page range are switched off, as printTo goes through the whole grid.
int GridWidget::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(GetProgramTitle()));
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (dialog.exec() != QDialog::Accepted) return 0;
  return printTo(printer);
}

}  // namespace kvgui
