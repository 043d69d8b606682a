// The table control's window: events, in-cell controls, the clipboard and drags. Painting
// and printing are in GridPainting.cpp.
#include "gui/grid/GridWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "gui/grid/CellControls.h"
#include "gui/grid/InPlaceEdit.h"
#include "gui/grid/TitleTip.h"
#include "gui/framework/QtText.h"

namespace kvgui {

namespace {

// QRect's two-point form counts both corners as inside, so left 10 and right 19 give a width of
// 10, one more than right minus left.
QRect toQRect(const CGridRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

using kvgui::text::T;

}  // namespace

// The CGrid base starts with no rows or columns. They are added at the end, once the colours,
// font, tip, tracking line, scroll-bar links and client size are in place for any hook those calls
// reach. The totals go in before the fixed counts.
GridWidget::GridWidget(QWidget* parent, int rows, int columns, int fixedRows, int fixedColumns)
    : QAbstractScrollArea(parent), CGrid(0, 0, 0, 0) {
  qRegisterMetaType<CCellID>("CCellID");
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Moves with no button down are needed too: hoverDividers and the title tip work from them.
  viewport()->setMouseTracking(true);
  viewport()->setAcceptDrops(true);
  viewport()->setAutoFillBackground(false);
  // This tells Qt not to clear the background before a paint, so painting has to cover every pixel
  // it is asked for; a gap would keep showing old content.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  OnSysColorChange(systemColours());
  SetWheelScrollLines(QApplication::wheelScrollLines());
  // The display's font sets the margin and the default sizes before anything is added.
  setGridFont(QApplication::font());
  m_titleTip = new CTitleTip(viewport());
  m_trackingLine = new QRubberBand(QRubberBand::Line, viewport());
  m_trackingLine->hide();

  // Scroll-bar steps are the grid's own steps (a row or a column), positions its pixels.
  auto connectBar = [this](QScrollBar* bar, bool vertical) {
    // Qt emits actionTriggered after moving the slider position but before the value follows it.
    // That gap lets the grid do the scrolling in its own steps and then decide where the bar ends
    // up.
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar, vertical](int action) {
      int code = -1;
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
      }
      m_syncingScrollBars = true;
      if (vertical)
        OnVScroll(code, bar->sliderPosition());
      else
        OnHScroll(code, bar->sliderPosition());
      // Qt takes the slider position as the new value once this handler returns. Writing the
      // grid's position here makes the bar land where the grid stopped, not where Qt's own step
      // would have put it.
      bar->setSliderPosition(GetScrollPos32(vertical));
      m_syncingScrollBars = false;
    });
    connect(bar, &QScrollBar::valueChanged, this, [this, vertical](int value) {
      // Only a value set from elsewhere gets through. Changes made while the flag is up are the
      // grid's own, and the value Qt sets after an action already equals the grid's position, so
      // neither scrolls a second time.
      if (m_syncingScrollBars || value == GetScrollPos32(vertical)) return;
      if (vertical)
        OnVScroll(SB_THUMBPOSITION, value);
      else
        OnHScroll(SB_THUMBPOSITION, value);
    });
  };
  connectBar(verticalScrollBar(), true);
  connectBar(horizontalScrollBar(), false);

  SetClientSize(viewport()->width(), viewport()->height());
  SetRowCount(rows);
  SetColumnCount(columns);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedColumns);
}

GridWidget::~GridWidget() {
  stopAutoScroll();
  // The real controls and the editor go first, while the grid they show still exists.
  for (auto& [control, widget] : m_controlWidgets) {
    // The link is cut before the delete, so that anything the widget does while it is being
    // destroyed does not reach its cell control.
    if (auto* link = dynamic_cast<CellControlLink*>(widget)) link->detach();
    delete widget;
  }
  m_controlWidgets.clear();
  // Deleting a child widget also takes it off its parent's list, so the viewport will not delete
  // it again. The tracking line is not deleted here and goes with the viewport, its parent.
  delete m_editor.data();
  delete m_titleTip;
}

// ---------------------------------------------------------------- colours and fonts

QColor GridWidget::toQColor(GridColour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// toQColor reads red from the low byte: 0x0080FF is red 255, green 128, blue 0. Alpha is not
// carried over.
GridColour GridWidget::fromQColor(const QColor& c) {
  return GridRGB(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()), static_cast<unsigned>(c.blue()));
}

// Starts from the application's font, so an empty face name or a height of 0 keeps the
// application's own. The sign of the height is ignored: -13 and 13 both give 13 pixels. The weight
// is held to 100 to 900, so an unset 0 becomes 100, the thinnest.
QFont GridWidget::toQFont(const CGridFont& f) const {
  QFont font = QApplication::font();
  if (!f.faceName.empty()) font.setFamily(QString::fromStdString(f.faceName));
  if (f.height != 0) font.setPixelSize(std::abs(f.height));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  return font;
}

CGridFont GridWidget::fromQFont(const QFont& font) {
  CGridFont f;
  f.faceName = font.family().toStdString();
  // QFontInfo gives the pixel size really used; QFont itself answers -1 when its size was set in
  // points. The height is stored negative, and toQFont takes the absolute value when it converts
  // back.
  f.height = -QFontInfo(font).pixelSize();
  f.weight = static_cast<int>(font.weight());
  f.italic = font.italic();
  f.underline = font.underline();
  f.strikeOut = font.strikeOut();
  return f;
}

// Hands the grid the font together with its measurements, then drops the two cached values that
// depend on a font. ComboFieldHeight and MeasureText fill them again when next called; without the
// reset, drop-downs would keep the height of the old font.
void GridWidget::setGridFont(const QFont& font) {
  const QFontMetrics fm(font);
  CGridFontMetrics m;
  m.spaceWidth = fm.horizontalAdvance(QLatin1Char(' '));
  m.height = fm.height();
  // A font may report a negative leading; it counts as none.
  m.externalLeading = std::max(0, fm.leading());
  m.averageCharWidth = fm.averageCharWidth();
  ApplyFont(fromQFont(font), m);
  m_comboFieldHeight = 0;
  m_measure.reset();
}

CGridSystemColours GridWidget::systemColours() const {
  const QPalette& p = palette();
  CGridSystemColours c;
  c.windowText = fromQColor(p.color(QPalette::Text));
  c.window = fromQColor(p.color(QPalette::Base));
  c.btnFace = fromQColor(p.color(QPalette::Button));
  c.btnShadow = fromQColor(p.color(QPalette::Dark));
  return c;
}

// The sizes keep the order of the pictures, so one index serves both lists. An empty list passes
// false as the second argument.
void GridWidget::setImages(const QList<QPixmap>& images) {
  m_images = images;
  std::vector<CGridSize> sizes;
  for (const QPixmap& p : images) sizes.push_back({p.width(), p.height()});
  SetImageList(std::move(sizes), !images.isEmpty());
}

// ---------------------------------------------------------------- the window's part

void GridWidget::InvalidateRect(const CGridRect& rect) {
  // With redraw off the request is dropped, not remembered for later. Otherwise update() only
  // queues a paint, and several requests before the next one are merged.
  if (GetRedraw()) viewport()->update(toQRect(rect));
}

void GridWidget::InvalidateAll() {
  if (GetRedraw()) viewport()->update();
}

void GridWidget::ScrollArea(int dx, int dy, const CGridRect& area) {
  if (!GetRedraw()) return;
  // Given a rectangle, QWidget::scroll moves only the pixels and leaves child widgets where they
  // are. The in-cell controls get their places from syncControl instead.
  viewport()->scroll(dx, dy, toQRect(area));
}

// Copies the grid's scroll state into the two bars. The flag stays up meanwhile, so that the
// values set here do not come back through valueChanged as scroll requests.
void GridWidget::ScrollBarsChanged() {
  m_syncingScrollBars = true;
  auto apply = [](QScrollBar* bar, const CGridScrollBar& s) {
    // The grid's maximum is the last position of the content, while Qt's is the last position of
    // the slider. With max 999 and page 200 the top is 800, and the last page shows 800 to 999. A
    // page of 0 counts as 1, and a max of 0 gives an empty range, which hides the bar.
    const int top = s.max > 0 ? std::max(0, s.max - std::max(s.page, 1) + 1) : 0;
    bar->setRange(0, top);
    bar->setPageStep(std::max(1, s.page));
    bar->setSingleStep(1);
    // The value goes in after the range, because Qt clamps it to the range in force at that
    // moment.
    bar->setValue(s.pos);
  };
  apply(verticalScrollBar(), GetVScroll());
  apply(horizontalScrollBar(), GetHScroll());
  m_syncingScrollBars = false;
}

// Builds the real widget for a cell control and files it under the control's address. Types other
// than list, check box and button get none, so the lookups elsewhere must cope with a missing
// entry. The widget stays hidden until syncControl has given it content and a place.
void GridWidget::ControlCreated(CGridCellControl& control) {
  QWidget* w = nullptr;
  switch (control.GetType()) {
    case kCellList:
    case kCellListText: w = new CCellCombo(this, viewport(), control); break;
    case kCellCheck: w = new CCellCheck(viewport(), control); break;
    case kCellButton: w = new CCellButton(viewport(), control); break;
    default: return;
  }
  w->hide();
  m_controlWidgets[&control] = w;
  syncControl(control, w);
}

void GridWidget::ControlDestroyed(CGridCellControl& control) {
  auto it = m_controlWidgets.find(&control);
  if (it == m_controlWidgets.end()) return;
  QWidget* w = it->second;
  // The entry goes first, so that nothing called from here on can find the dying widget through
  // the map.
  m_controlWidgets.erase(it);
  // Cut the link first: hiding a control that has the focus makes it lose the focus, and a
  // control may go away while its own signal runs.
  if (auto* link = dynamic_cast<CellControlLink*>(w)) link->detach();
  w->blockSignals(true);
  w->hide();
  // The widget is destroyed only when the event loop runs again. If one of its own signal handlers
  // led here, that handler can still return into a living object.
  w->deleteLater();
}

void GridWidget::ControlChanged(CGridCellControl& control) {
  auto it = m_controlWidgets.find(&control);
  if (it != m_controlWidgets.end()) syncControl(control, it->second);
}

// Brings the widget in line with the cell control, in that direction only. Its signals are blocked
// throughout, or each value set here would be reported as if the user had entered it.
void GridWidget::syncControl(CGridCellControl& control, QWidget* w) {
  const QSignalBlocker block(w);
  if (auto* combo = qobject_cast<CCellCombo*>(w)) {
    QStringList items;
    for (const std::string& e : control.GetEntries()) items << QString::fromStdString(e);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    // The list is rebuilt only when it differs, since clear() also throws away the current choice
    // and any edit text.
    if (items != shown) {
      combo->clear();
      combo->addItems(items);
    }
    // In an editable box, choosing an index also replaces the edit text with that entry. The
    // control's own text therefore has to be applied after this, not before.
    combo->setCurrentIndex(control.GetCurSel());
    if (combo->isEditable()) {
      const QString text = QString::fromStdString(control.GetWindowText());
      // Setting the text moves the cursor to the end, so equal text is left alone and typing in
      // the middle of a word is not disturbed.
      if (combo->currentText() != text) combo->setEditText(text);
    }
  } else if (auto* check = qobject_cast<CCellCheck*>(w)) {
    // 2 is the partly checked state, 0 is unchecked, and any other value counts as checked.
    check->setCheckState(control.GetCheck() == 2 ? Qt::PartiallyChecked
                                                 : (control.GetCheck() ? Qt::Checked : Qt::Unchecked));
  } else if (auto* button = qobject_cast<CCellButton*>(w)) {
    button->setText(QString::fromStdString(control.GetWindowText()));
  }
  w->setEnabled(control.IsWindowEnabled());
  const CGridRect& r = control.GetRect();
  // The control covers the cell but leaves its grid lines; a drop-down keeps its own field
  // height (its list opens below it).
  const int height = control.IsCombo() ? ComboFieldHeight() : r.bottom - r.top;
  // Right minus left leaves out the last pixel: a cell from 10 to 19 gets a control 9 wide, on 10
  // to 18. A cell shrunk to nothing still gives a size of at least 1.
  w->setGeometry(r.left, r.top, std::max(1, r.right - r.left), std::max(1, height));
  w->setVisible(control.IsVisible());
}

// Gives null both for a cell without a control and for a control whose type has no widget.
QWidget* GridWidget::controlWidget(int row, int column) const {
  CGridCellControl* c = GetCellControl(row, column);
  auto it = m_controlWidgets.find(c);
  return it == m_controlWidgets.end() ? nullptr : it->second;
}

void GridWidget::TakeFocus() {
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
}

void GridWidget::HideTitleTip() {
  if (m_titleTip) m_titleTip->Hide();
}

// Qt stacks override cursors, and each one set needs one restore. The flag lets this widget hold
// at most one, so repeated calls do no harm. They are not counted either: the first EndWaitCursor
// ends the wait.
void GridWidget::BeginWaitCursor() {
  if (m_waitCursor) return;
  m_waitCursor = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void GridWidget::EndWaitCursor() {
  if (!m_waitCursor) return;
  m_waitCursor = false;
  QApplication::restoreOverrideCursor();
}

bool GridWidget::MeasureText(std::string_view text, const CGridFont& font, CGridSize& size) const {
  // Sizing a whole grid measures every cell, nearly always in one font: keep its metrics.
  if (!m_measure || !(m_measureFont == font)) {
    m_measure = std::make_unique<QFontMetrics>(toQFont(font));
    m_measureFont = font;
  }
  const QFontMetrics& fm = *m_measure;
  // The width is that of the text read as UTF-8. The height is the font's line height, so even an
  // empty text has one.
  size.cx = fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  size.cy = fm.height();
  return true;
}

// Asks a throwaway combo box in the grid's default font for its natural height. 0 means not yet
// known; setGridFont puts it back to 0. The result is kept because syncControl needs it for each
// drop-down it places.
int GridWidget::ComboFieldHeight() const {
  if (m_comboFieldHeight == 0) {
    QComboBox probe;
    probe.setFont(toQFont(GetDefaultFont()));
    m_comboFieldHeight = probe.sizeHint().height();
  }
  return m_comboFieldHeight;
}

void GridWidget::CreateInPlaceEditControl(const CGridRect& rect, unsigned style, int, int row, int column,
                                          const std::string& text, int key, std::string_view typed) {
  // The tip goes before the editor appears, or it could stay on top of the cell being edited.
  HideTitleTip();
  m_editor = new CInPlaceEdit(this, rect, style, row, column, QString::fromStdString(text), key,
                              QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())));
}

bool GridWidget::SetClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(QString::fromStdString(text));
  return true;
}

// False means there is no text to be had and leaves the argument untouched, which differs from
// true with an empty text.
bool GridWidget::GetClipboardText(std::string& text) const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return false;
  text = data->text().toStdString();
  return true;
}

bool GridWidget::ClipboardHasText() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

int GridWidget::DoDragDrop(const std::string& text) { return execTextDrag(QString::fromStdString(text)); }

// Runs the whole drag and returns only when it is over. Events are still handled meanwhile, so
// this widget's own drag handlers may run inside exec(). Qt disposes of the drag object, which in
// turn owns the data. Moving is the default action, and a cancelled drag gives kDropNone.
int GridWidget::execTextDrag(const QString& text) {
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setText(text);
  drag->setMimeData(data);
  const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  return action == Qt::MoveAction ? kDropMove : action == Qt::CopyAction ? kDropCopy : kDropNone;
}

// The signal carries the code first and the cell second. A cell of -1, -1 is sent when the message
// concerns no particular cell, as with the context menu.
void GridWidget::SendMessageToParent(int row, int column, int code) { emit notification(code, CCellID(row, column)); }

// ---------------------------------------------------------------- Qt events

unsigned GridWidget::modifiersOf(Qt::KeyboardModifiers m) { return GridModifiersOf(m); }

// QWidget::event uses Tab to move the focus before keyPressEvent is ever reached, so the key has
// to be caught here. Ctrl+Tab still takes the ordinary way.
bool GridWidget::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    // With HandleTabKey the grid takes Tab (without Ctrl) for moving between cells instead of
    // the dialog's focus chain.
    if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && GetHandleTabKey() &&
        !(ke->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(ke);
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

bool GridWidget::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::UngrabMouse) {
    // The pointer was taken away by another window.
    stopAutoScroll();
    if (GetMouseMode() == kMouseDragging) SetMouseMode(kMouseNone);
  }
  return QAbstractScrollArea::viewportEvent(e);
}

void GridWidget::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // An open editor belongs to the old layout.
  if (m_editor) setFocus(Qt::OtherFocusReason);
  // It is the viewport's size that counts, with the frame and any visible scroll bars already
  // taken off.
  SetClientSize(viewport()->width(), viewport()->height());
}

void GridWidget::scrollContentsBy(int, int) {
  // The grid scrolls itself (whole rows and columns); the scroll bars only follow it.
}

void GridWidget::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) OnSysColorChange(systemColours());
}

// 0 stands for no timer, so this can be called at any time. It also runs before each start, so
// there is never a second timer whose number has been lost.
void GridWidget::stopAutoScroll() {
  if (m_timerId) killTimer(m_timerId);
  m_timerId = 0;
}

// Ends the border limits and the auto-scroll timer. The pointer grab itself needs no call, as Qt
// ends it with the button release.
void GridWidget::releaseCapture() {
  m_clamped = false;
  stopAutoScroll();
}

void GridWidget::showTrackingLine(bool vertical, int at) {
  const QRect client = viewport()->rect();
  m_trackingLine->setGeometry(vertical ? QRect(at, 0, 2, client.height()) : QRect(0, at, client.width(), 2));
  m_trackingLine->show();
}

void GridWidget::hideTrackingLine() { m_trackingLine->hide(); }

// Mouse modes: see CGrid::MouseMode.
void GridWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  HideTitleTip();
  const QPoint p = e->position().toPoint();
  // Read before setFocus below changes the answer. A click that merely brings the focus to the
  // grid does not prepare a drag, even on a selected cell.
  const bool hadFocus = hasFocus();
  m_leftClickDownPoint = p;
  const CCellID cell = GetCellFromPt({p.x(), p.y()}, true);
  // Stored even when no cell was hit. The invalid cell then keeps later moves from selecting and
  // the release from emitting clicked().
  SetLeftClickDownCell(cell);
  if (!IsValid(cell)) return;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  // With Shift the selection runs from the focus cell to the clicked one; without it, the clicked
  // cell is the new start.
  SetSelectionStartCell(shift ? GetFocusCell() : cell);
  setFocus(Qt::MouseFocusReason);
  if (cell == GetFocusCell()) {
    // A click on the cell that already has the focus only prepares editing; the release of the
    // button starts it.
    SetMouseMode(kMousePrepareEdit);
    return;
  }
  if (GetMouseMode() != kMouseOverRowDivide && GetMouseMode() != kMouseOverColDivide) {
    SetFocusCell(-1, -1);
    // A click on a heading gives the focus to the nearest ordinary cell: with one fixed row,
    // clicking row 0, column 3 focuses row 1, column 3. A press on a border skips this, so
    // resizing leaves the focus alone.
    SetFocusCell(std::max(cell.row, GetFixedRowCount()), std::max(cell.col, GetFixedColumnCount()));
  }
  if (GetDragAndDrop() && hadFocus && IsCellSelected(cell.row, cell.col)) {
    SetMouseMode(kMousePrepareDrag);
    return;
  }
  // From here the window has the pointer until the button goes up (the press holds it).
  if (GetMouseMode() == kMouseNone) hoverDividers({p.x(), p.y()});
  const QRect client = viewport()->rect();
  if (GetMouseMode() == kMouseOverColDivide) {
    SetMouseMode(kMouseSizingCol);
    // Finds the column whose right border was pressed. Say column 2 starts at 100 and the capture
    // range is 3: a press at 102 lies in column 2 but sizes column 1, and the origin becomes the
    // start of column 1. A press at 98 is already in column 1 and keeps it.
    CGridPoint origin;
    CCellID down = cell;
    if (!GetCellOrigin(0, down.col, origin)) return;
    showTrackingLine(true, p.x());
    if (p.x() - origin.x <= GetResizeCaptureRange()) {  // the border belongs to the column on its left
      --down.col;
      if (!GetCellOrigin(0, down.col, origin)) return;
    }
    SetLeftClickDownCell(down);
    // The pointer may go from the left edge of the sized column to the edge of the window, so the
    // new width can't become negative.
    m_clamp = QRect(QPoint(origin.x, client.top()), client.bottomRight());
    m_clamped = true;
  } else if (GetMouseMode() == kMouseOverRowDivide) {
    SetMouseMode(kMouseSizingRow);
    CGridPoint origin;
    CCellID down = cell;
    if (!GetCellOrigin(down.row, down.col, origin)) return;
    showTrackingLine(false, p.y());
    if (p.y() - origin.y <= GetResizeCaptureRange()) {
      --down.row;
      if (!GetCellOrigin(down.row, 0, origin)) return;
    }
    SetLeftClickDownCell(down);
    m_clamp = QRect(QPoint(client.left(), origin.y), client.bottomRight());
    m_clamped = true;
  } else {
    ClearPreviousSelection();
    // The older kept selection has just been dropped; with Ctrl the present one is kept in its
    // place while a new one is made.
    if (e->modifiers() & Qt::ControlModifier) KeepSelectionAsPrevious();
    CCellID clicked = cell;
    if (cell.row < GetFixedRowCount()) {
      OnFixedRowClick(clicked);
    } else if (cell.col < GetFixedColumnCount()) {
      OnFixedColumnClick(clicked);
    } else {
      SetMouseMode(GetListMode() ? kMouseSelectRows : kMouseSelectCells);
      OnSelecting(cell);
    }
    stopAutoScroll();
    m_timerId = startTimer(static_cast<int>(GetTimerInterval()));
  }
  m_lastMousePoint = p;
}

void GridWidget::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  // The true position is stored before the limits and before the test for leaving the viewport.
  // autoScrollStep has to see points outside the window to know which way to scroll.
  m_cursorPos = p;
  const int mode = GetMouseMode();
  if (m_clamped) {  // the pointer is held inside the area a border may be dragged to
    p.setX(std::clamp(p.x(), m_clamp.left(), m_clamp.right()));
    p.setY(std::clamp(p.y(), m_clamp.top(), m_clamp.bottom()));
  }
  // Once the pointer is outside, moves no longer extend the selection; the timer does that.
  if (!viewport()->rect().contains(p) && mode != kMouseDragging) return;
  if (m_titleTip) m_titleTip->PointerMoved(p);
  if ((e->buttons() & Qt::LeftButton) && mode != kMouseNone && IsValid(GetLeftClickDownCell())) {
    switch (mode) {
      case kMouseSelectColumns:
      case kMouseSelectRows:
      case kMouseSelectCells: {
        const CCellID cell = GetCellFromPt({p.x(), p.y()}, true);
        if (!IsValid(cell)) break;
        // The focus follows the pointer, so moves within one ordinary cell do nothing here. Fixed
        // cells are passed to OnSelecting but never take the focus.
        if (cell != GetFocusCell()) {
          OnSelecting(cell);
          if (!IsCellFixed(cell.row, cell.col)) SetFocusCell(cell);
        }
        break;
      }
      case kMouseSizingRow: showTrackingLine(false, p.y()); break;
      case kMouseSizingCol: showTrackingLine(true, p.x()); break;
      case kMousePrepareDrag: OnBeginDrag(); break;
      default: break;
    }
  } else {
    const CGridPoint gp{p.x(), p.y()};
    hoverDividers(gp);
    if (GetMouseMode() == kMouseNone && GetTitleTips() && m_titleTip) {
      const CCellID cell = GetCellFromPt(gp, true);
      CGridRect text, whole;
      if (IsValid(cell) && GetTextRect(cell.row, cell.col, text) && GetCellRect(cell.row, cell.col, whole)) {
        QFont font = toQFont(GetItemFont(cell.row, cell.col));
        m_titleTip->Show(toQRect(text), QString::fromStdString(GetItemText(cell.row, cell.col)), 0, toQRect(whole),
                         font);
      }
    }
  }
  m_lastMousePoint = p;
}

// Over a border the pointer becomes a sizing arrow (mode 8 or 6); elsewhere the arrow again.
void GridWidget::hoverDividers(CGridPoint p) {
  const int mode = GetMouseMode();
  // The column test goes first, so where both kinds of border are in reach the column wins. The
  // cursor and mode are touched only when they change.
  if (GetColumnResize() && MouseOverColumnResizeArea(p)) {
    if (mode != kMouseOverColDivide) {
      viewport()->setCursor(Qt::SizeHorCursor);
      SetMouseMode(kMouseOverColDivide);
    }
  } else if (GetRowResize() && MouseOverRowResizeArea(p)) {
    if (mode != kMouseOverRowDivide) {
      viewport()->setCursor(Qt::SizeVerCursor);
      SetMouseMode(kMouseOverRowDivide);
    }
  } else if (mode != kMouseNone) {
    // Any other mode ends here, including a selection or a sizing in progress, so call this only
    // when no such action is under way.
    viewport()->setCursor(Qt::ArrowCursor);
    SetMouseMode(kMouseNone);
  }
}

void GridWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(e);
    return;
  }
  QPoint p = e->position().toPoint();
  if (m_clamped) {
    p.setX(std::clamp(p.x(), m_clamp.left(), m_clamp.right()));
    p.setY(std::clamp(p.y(), m_clamp.top(), m_clamp.bottom()));
  }
  // This clears the limits, so the point had to be clamped above. Otherwise a border could end up
  // beyond the area shown while dragging.
  releaseCapture();
  const CCellID down = GetLeftClickDownCell();
  switch (GetMouseMode()) {
    case kMousePrepareEdit:
      OnEditCell(GetFocusCell().row, GetFocusCell().col, GridKey::kLButton);
      break;
    case kMousePrepareDrag:
      ResetSelectedRange();  // a click on the selection without a drag clears it
      break;
    case kMouseSizingCol: {
      hideTrackingLine();
      CGridPoint origin;
      if (p != m_leftClickDownPoint && GetCellOrigin(down.row, down.col, origin)) {
        // The width runs from the column's left edge to the pointer: starting at 40 and let go at
        // 130, it becomes 90. A width of 0 is not applied, and a click without movement changes
        // nothing.
        if (p.x() - origin.x > 0) SetColumnWidth(down.col, p.x() - origin.x);
        ResetScrollBars();
        InvalidateAll();
      }
      break;
    }
    case kMouseSizingRow: {
      hideTrackingLine();
      CGridPoint origin;
      if (p != m_leftClickDownPoint && GetCellOrigin(down.row, down.col, origin)) {
        SetRowHeight(down.row, p.y() - origin.y);  // 0 is allowed; below 0 is refused
        ResetScrollBars();
        InvalidateAll();
      }
      break;
    }
    default:
      break;
  }
  SetMouseMode(kMouseNone);
  viewport()->setCursor(Qt::ArrowCursor);
  // The pointer is free again: it may rest on a border, where a double click fits the size.
  hoverDividers({p.x(), p.y()});
  // The signal waits until this handler has returned, so a slot that opens a dialog or removes the
  // grid does not run in the middle of it. If the widget is gone by then, Qt drops the call.
  if (IsValid(down)) QTimer::singleShot(0, this, [this] { emit clicked(); });
}

// Qt sends a full press and release before this event. The mode found here is thus the one that
// hoverDividers set at the end of that release, which tells a border from a cell.
void GridWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  const CGridPoint gp{p.x(), p.y()};
  SendMessageToParent(GetFocusCell().row, GetFocusCell().col, kGridDoubleClick);
  switch (GetMouseMode()) {
    case kMouseOverColDivide: {
      CCellID cell = GetCellFromPt(gp, true);
      CGridPoint origin;
      if (!GetCellOrigin(0, cell.col, origin)) break;
      // The same rule as in mousePressEvent: just right of a border, the column to its left is
      // meant.
      if (p.x() - origin.x <= GetResizeCaptureRange()) --cell.col;
      AutoSizeColumn(cell.col);
      InvalidateAll();
      break;
    }
    case kMouseOverRowDivide: {
      CCellID cell = GetCellFromPt(gp, true);
      CGridPoint origin;
      if (!GetCellOrigin(cell.row, std::max(cell.col, 0), origin)) break;
      if (p.y() - origin.y <= GetResizeCaptureRange()) --cell.row;
      AutoSizeRow(cell.row);
      InvalidateAll();
      break;
    }
    case kMouseNone: {
      const CCellID down = GetLeftClickDownCell();
      if (IsValid(down) && !IsCellFixed(down.row, down.col)) {
        OnEditCell(GetFocusCell().row, GetFocusCell().col, GridKey::kLButton);
      } else if (GetListMode()) {
        // In list mode a double click on a fixed column beside an ordinary row is passed on for
        // editing too.
        const CCellID cell = GetCellFromPt(gp, true);
        if (IsValid(cell) && cell.row >= GetFixedRowCount() && cell.col < GetFixedColumnCount())
          OnEditCell(cell.row, cell.col, GridKey::kLButton);
      }
      break;
    }
    default:
      break;
  }
}

void GridWidget::timerEvent(QTimerEvent* e) {
  if (e->timerId() != m_timerId) {
    QAbstractScrollArea::timerEvent(e);
    return;
  }
  autoScrollStep();
}

// Runs on each timer tick while the button is down. A pointer past an edge acts as an arrow key,
// and the selection is then extended to the cell at that edge. With headings 20 high and the
// pointer at -5, the grid goes up and selects the cell at 21, just below them. The two directions
// are independent, so a corner scrolls both ways.
void GridWidget::autoScrollStep() {
  const QPoint p = m_cursorPos;
  const QRect client = viewport()->rect();
  const int fh = GetFixedRowHeight(), fw = GetFixedColumnWidth();
  // When only one direction is past the edge, the other coordinate must still fall inside the
  // window for the cell lookup.
  const int x = std::clamp(p.x(), client.left(), client.right());
  const int y = std::clamp(p.y(), client.top(), client.bottom());
  if (p.y() > client.bottom()) {
    OnKeyDown(GridKey::kDown, 0);
    OnSelecting(GetCellFromPt({x, client.bottom()}, true));
  } else if (p.y() < fh) {
    OnKeyDown(GridKey::kUp, 0);
    OnSelecting(GetCellFromPt({x, fh + 1}, true));
  }
  if (p.x() > client.right()) {
    OnKeyDown(GridKey::kRight, 0);
    OnSelecting(GetCellFromPt({client.right(), y}, true));
  } else if (p.x() < fw) {
    OnKeyDown(GridKey::kLeft, 0);
    OnSelecting(GetCellFromPt({fw + 1, y}, true));
  }
}

void GridWidget::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  const int lines = GetWheelScrollLines();
  // -1 means a whole page for each wheel notch of 120, not a number of lines.
  if (lines == -1) {
    const int n = delta / 120;
    for (int i = 0; i < std::abs(n); ++i) OnVScroll(n > 0 ? SB_PAGEUP : SB_PAGEDOWN);
  } else {
    // Multiplying before dividing lets fine wheels count: a delta of 40 at 3 lines gives 1 line,
    // where dividing first would give 0. A full notch of 120 gives 3.
    const int n = delta * lines / 120;
    for (int i = 0; i < std::abs(n); ++i) OnVScroll(n > 0 ? SB_LINEUP : SB_LINEDOWN);
  }
  // Accepted even if nothing moved, so that a scroll area around the grid does not start scrolling
  // instead.
  e->accept();
}

void GridWidget::keyPressEvent(QKeyEvent* e) {
  HideTitleTip();
  // Alt keys are the dialog's (its mnemonics and menus).
  if (e->modifiers() & Qt::AltModifier) {
    e->ignore();
    return;
  }
  const int key = GridKeyOf(e->key());
  unsigned mods = modifiersOf(e->modifiers());
  // Backtab is Qt's own key for Shift+Tab, so Shift is added whether or not the modifiers include
  // it.
  if (e->key() == Qt::Key_Backtab) mods |= kGridShift;
  // Return and Tab are the grid's only with HandleTabKey; otherwise the dialog has them.
  if ((key == GridKey::kTab || key == GridKey::kReturn) && !GetHandleTabKey()) {
    e->ignore();
    return;
  }
  const std::string typed = e->text().toStdString();
  bool taken = key != 0 && OnKeyDown(key, mods, typed);
  // The character the key types starts editing. Backspace, Space, Return and Tab go as their
  // keys (the editor treats them apart); Escape stays with the dialog.
  int charKey = 0;
  std::string chars;
  if (key == GridKey::kBack || key == GridKey::kSpace || key == GridKey::kReturn || key == GridKey::kTab)
    charKey = key;
  else if (!e->text().isEmpty() && e->text().at(0).isPrint())
    chars = typed;
  // OnChar stands first in the test so that it runs even when OnKeyDown has already taken the key;
  // the other way round it would be skipped.
  if ((charKey || !chars.empty()) && IsValid(GetFocusCell())) taken = OnChar(charKey, chars, mods) || taken;
  if (taken)
    e->accept();
  else
    e->ignore();
}

void GridWidget::contextMenuEvent(QContextMenuEvent* e) {
  if (GetContextMenuToParent()) {
    SendMessageToParent(-1, -1, kGridContextMenu);
    return;
  }
  // A right click comes through the viewport in its coordinates; the menu key names no point
  // (and so no cell).
  if (e->reason() == QContextMenuEvent::Keyboard) return;
  const QPoint p = e->pos();
  const CCellID cell = GetCellFromPt({p.x(), p.y()}, true);
  if (!IsValid(cell) || IsCellFixed(cell.row, cell.col)) return;
  // A right click inside the selection keeps it, so the commands act on all of it. Outside, the
  // clicked cell becomes the selection and the focus.
  if (!IsCellSelected(cell.row, cell.col)) {
    ClearPreviousSelection();
    SetSelectedRange(cell.row, cell.col, cell.row, cell.col, true);
    SetFocusCell(cell);
  }
  // A check box alone (no check box below or to its right) has no menu of its own.
  if (GetCellType(cell.row, cell.col) == kCellCheck) {
    const int below = cell.row < GetRowCount() - 1 ? cell.row + 1 : cell.row;
    const int right = cell.col < GetColumnCount() - 1 ? cell.col + 1 : cell.col;
    if (GetCellType(below, cell.col) != kCellCheck && GetCellType(cell.row, right) != kCellCheck) return;
  }
  QMenu menu(this);
  QAction* cut = menu.addAction(T("Cut"));
  QAction* copy = menu.addAction(T("Copy"));
  QAction* paste = menu.addAction(T("Paste"));
  menu.addSeparator();
  QAction* fillDown = menu.addAction(T("Fill Down"));
  QAction* fillRight = menu.addAction(T("Fill Right"));
  // The command number travels with each entry, so the switch below does not depend on the
  // translated texts.
  cut->setData(kGridCmdCut);
  copy->setData(kGridCmdCopy);
  paste->setData(kGridCmdPaste);
  fillDown->setData(kGridCmdFillDown);
  fillRight->setData(kGridCmdFillRight);
  const CCellRange range = GetSelectedCellRange();
  copy->setEnabled(IsValid(range));
  // Only the top left cell of the range decides whether cutting is offered.
  cut->setEnabled(GetEditAble() && IsValid(range) && IsCellEditable(range.minRow, range.minCol));
  const int type = GetCellType(cell.row, cell.col);
  paste->setEnabled(IsValid(GetFocusCell()) && ClipboardHasText() &&
                    (IsCellEditable(cell) || type == kCellList || type == kCellListText));
  QAction* chosen = execContextMenu(menu, e->globalPos());
  // Null means the menu was closed without a choice.
  if (!chosen || !chosen->isEnabled()) return;
  switch (chosen->data().toInt()) {
    case kGridCmdCut: OnEditCut(); break;
    case kGridCmdCopy: OnEditCopy(); break;
    case kGridCmdPaste: OnEditPaste(); break;
    case kGridCmdFillDown: OnEditFillDown(); break;
    case kGridCmdFillRight: OnEditFillRight(); break;
    default: break;
  }
}

QAction* GridWidget::execContextMenu(QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); }

// The effect the grid answered for a drag over it.
static void answerDrag(QDragMoveEvent* e, int effect) {
  if (effect == kDropNone) {
    e->ignore();
    return;
  }
  // The grid's own answer is set as the action before accepting, in place of the one Qt proposed.
  e->setDropAction(effect == kDropCopy ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

void GridWidget::dragEnterEvent(QDragEnterEvent* e) {
  const QPoint p = e->position().toPoint();
  const int effect = OnDragEnter({p.x(), p.y()}, e->mimeData()->hasText(), e->modifiers() & Qt::ControlModifier);
  // Text entering over a cell that takes none still has to be let in, or it would never hear
  // of the cells it moves on to; the move that follows every entry gives the real answer.
  if (effect == kDropNone && GetDragAndDrop() && e->mimeData()->hasText()) {
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    return;
  }
  answerDrag(e, effect);
}

void GridWidget::dragMoveEvent(QDragMoveEvent* e) {
  const QPoint p = e->position().toPoint();
  answerDrag(e, OnDragOver({p.x(), p.y()}, e->mimeData()->hasText(), e->modifiers() & Qt::ControlModifier));
}

void GridWidget::dragLeaveEvent(QDragLeaveEvent*) { OnDragLeave(); }

void GridWidget::dropEvent(QDropEvent* e) {
  // OnDrop gets the text but no position, so the place of the drop has to come from the drag
  // events before it.
  if (!e->mimeData()->hasText() || !OnDrop(e->mimeData()->text().toStdString())) {
    e->ignore();
    return;
  }
  // The source of the drag is told what happened: with Ctrl a copy, otherwise a move. When this
  // grid is the source, execTextDrag returns the matching kDropCopy or kDropMove.
  e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

// Goes through the fixed rows over all columns; texts of fixed columns in ordinary rows are not
// touched. The function is given the text now in the cell, so on a second run it gets its own
// earlier result.
void GridWidget::TranslateFixedTexts(const std::function<QString(const QString&)>& translated) {
  bool changed = false;
  for (int r = 0; r < GetFixedRowCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c) {
      const QString text = QString::fromStdString(GetItemText(r, c));
      const QString t = translated(text);
      // SetItemText stands first so that it runs for each changed text, even after an earlier one
      // has set the flag.
      if (t != text) changed = SetItemText(r, c, t.toStdString()) || changed;
    }
  if (changed) viewport()->update();
}

}  // namespace kvgui
