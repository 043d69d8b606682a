/*
 * Holds a grid of titled rows and columns in which each cell is free, selected or unavailable and
 * carries a text, and turns mouse positions into changes of that grid. Cell states live in
 * m_states, while m_selRows and m_selColumns form a parallel list giving the selected cells an
 * order; code that selects, frees or deletes a cell has to update both. ComputeLayout must run
 * before the hit tests mean anything, since they divide by its cell size and add the scroll
 * positions. The mouse handlers go from hit test to SelectCell or DeselectCell, and Serialize and
 * Load carry titles and states, but no cell texts, to and from bytes.
 */
#include "core/tables/ChannelGrid.h"

#include <algorithm>

namespace {

std::string replaceLineFeeds(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n')
      out += "   @   ";
    else
      out += ch;
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- building

void CChannelGrid::AddColumn(const std::string& title) {
  m_columnTitles.push_back(title);
  // Existing rows grow by one free cell and one empty text, so m_states and m_texts keep the width
  // of m_columnTitles. AddRow sizes its new row from the same titles, which lets rows and columns
  // be added in either order.
  for (auto& row : m_states) row.push_back(kFree);
  for (auto& row : m_texts) row.emplace_back();
}

void CChannelGrid::AddRow(const std::string& title) {
  m_rowTitles.push_back(title);
  m_states.emplace_back(m_columnTitles.size(), kFree);
  m_texts.emplace_back(m_columnTitles.size());
}

bool CChannelGrid::SetCellText(int row, int column, const std::string& text) {
  if (!inside(row, column)) return false;
  m_texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  return true;
}

std::string CChannelGrid::GetCellText(int row, int column) const {
  return inside(row, column) ? m_texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                             : std::string();
}

bool CChannelGrid::SetColumnTitle(int i, const std::string& text) {
  if (i < 0 || i >= GetColumnCount()) return false;
  m_columnTitles[static_cast<std::size_t>(i)] = text;
  return true;
}

bool CChannelGrid::SetRowTitle(int i, const std::string& text) {
  if (i < 0 || i >= GetRowCount()) return false;
  m_rowTitles[static_cast<std::size_t>(i)] = text;
  return true;
}

bool CChannelGrid::RenameColumn(const std::string& from, const std::string& to) {
  // Titles need not be unique: the first match from the left is renamed and later duplicates stay.
  // The lookup uses the stored title, without the asterisks ShownColumnTitle adds.
  const auto it = std::find(m_columnTitles.begin(), m_columnTitles.end(), from);
  if (it == m_columnTitles.end()) return false;
  *it = to;
  return true;
}

bool CChannelGrid::RenameRow(const std::string& from, const std::string& to) {
  const auto it = std::find(m_rowTitles.begin(), m_rowTitles.end(), from);
  if (it == m_rowTitles.end()) return false;
  *it = to;
  return true;
}

// Called after a row or column has left the grid, to bring the selection list into line. It edits
// the lists directly, because DeselectCell would write to the cell that has since moved into the
// deleted place.
void CChannelGrid::dropFromSelection(bool row, unsigned index) {
  std::vector<unsigned>& key = row ? m_selRows : m_selColumns;
  // Runs from the back so that an erase does not shift entries still to be visited. Both lists
  // lose the same position, otherwise the row and column at one index would no longer belong
  // together.
  for (std::size_t i = key.size(); i-- > 0;) {
    if (key[i] != index) continue;
    m_selRows.erase(m_selRows.begin() + static_cast<long>(i));
    m_selColumns.erase(m_selColumns.begin() + static_cast<long>(i));
    notifyChanged();
  }
  // Cells behind the deleted line have moved up by one. With selected rows 1, 3 and 5, deleting
  // row 3 leaves 1 and 5 above, and the 5 becomes 4.
  for (unsigned& k : key)
    if (k > index) --k;
}

bool CChannelGrid::DeleteColumn(int i) {
  if (i < 0 || i >= GetColumnCount()) return false;
  const auto c = static_cast<std::size_t>(i);
  m_columnTitles.erase(m_columnTitles.begin() + i);
  for (auto& row : m_states) row.erase(row.begin() + i);
  for (auto& row : m_texts) row.erase(row.begin() + i);
  // The mark follows its column: if column 3 is marked, deleting column 1 moves the mark to 2, and
  // deleting column 3 itself clears it to -1.
  if (m_markedColumn == i) m_markedColumn = -1;
  else if (m_markedColumn > i) --m_markedColumn;
  dropFromSelection(false, static_cast<unsigned>(c));
  return true;
}

bool CChannelGrid::DeleteColumnByTitle(const std::string& title) {
  const auto it = std::find(m_columnTitles.begin(), m_columnTitles.end(), title);
  return it != m_columnTitles.end() && DeleteColumn(static_cast<int>(it - m_columnTitles.begin()));
}

bool CChannelGrid::DeleteRow(int i) {
  if (i < 0 || i >= GetRowCount()) return false;
  m_rowTitles.erase(m_rowTitles.begin() + i);
  m_states.erase(m_states.begin() + i);
  m_texts.erase(m_texts.begin() + i);
  dropFromSelection(true, static_cast<unsigned>(i));
  return true;
}

bool CChannelGrid::DeleteRowByTitle(const std::string& title) {
  const auto it = std::find(m_rowTitles.begin(), m_rowTitles.end(), title);
  return it != m_rowTitles.end() && DeleteRow(static_cast<int>(it - m_rowTitles.begin()));
}

// Appends to whatever the grid already holds. The count n matters just for the numbered titles;
// the fixed list ignores it, and an n below 1 adds no numbered rows.
void CChannelGrid::FillSampleData(bool sampleTitles, int n) {
  if (sampleTitles) {
    for (const char* t : {"", "Adler", "Bären", "Falken", "Haie", "Luchse", "Möwen", "Panther", "Raben",
                          "Tiger", "Wölfe"})
      AddRow(t);
  } else {
    for (int i = 1; i <= n; ++i) AddRow("Channel_" + std::to_string(i));
  }
  AddColumn("File#1 ");
  AddColumn("File#2");
}

namespace {

// Writes the lowest byte first by shifting, so the stored bytes do not depend on the machine's
// byte order. ArchiveReader::u32 puts them together the same way.
void putU32(std::string& out, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
}

// A narrow text as the archive stores it: one length byte below 255, else 0xFF and a 16-bit
// length below 0xFFFE, else 0xFF, 0xFFFF and a 32-bit length; then the characters.
void putText(std::string& out, const std::string& text) {
  const std::size_t n = text.size();
  if (n < 0xFF) {
    out += static_cast<char>(n);
  } else {
    // The byte 0xFF announces a longer length and so cannot be a length itself. A text of 300
    // characters starts with FF 2C 01, and one of exactly 255 with FF FF 00.
    out += '\xFF';
    if (n < 0xFFFE) {
      out += static_cast<char>(n & 0xFF);
      out += static_cast<char>(n >> 8);
    } else {
      out += "\xFF\xFF";
      putU32(out, static_cast<std::uint32_t>(n));
    }
  }
  out += text;
}

// Reads the stored form; every count is checked against the bytes left before anything is
// made of that size.
class ArchiveReader {
 public:
  // Keeps a view and not a copy, so the bytes must outlive the reader. A failed read may already
  // have moved the position, so the caller has to give up instead of trying another type.
  explicit ArchiveReader(std::string_view bytes) : m_bytes(bytes) {}
  bool u8(std::uint8_t& v) {
    if (m_pos >= m_bytes.size()) return false;
    v = static_cast<std::uint8_t>(m_bytes[m_pos++]);
    return true;
  }
  bool u16(std::uint32_t& v) {
    std::uint8_t a = 0, b = 0;
    if (!u8(a) || !u8(b)) return false;
    v = a | (static_cast<std::uint32_t>(b) << 8);
    return true;
  }
  bool u32(std::uint32_t& v) {
    std::uint32_t lo = 0, hi = 0;
    if (!u16(lo) || !u16(hi)) return false;
    v = lo | (hi << 16);
    return true;
  }
  bool i32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool text(std::string& out) {
    std::uint8_t first = 0;
    if (!u8(first)) return false;
    std::uint32_t n = first;
    // Undoes the three length forms of putText: a first byte of 0xFF leads to 16 bits, and 0xFFFF
    // there leads to 32 bits.
    if (first == 0xFF) {
      if (!u16(n)) return false;
      if (n == 0xFFFF && !u32(n)) return false;
    }
    // Checked before the copy, so a length larger than the remaining bytes fails instead of
    // yielding a shortened text.
    if (n > left()) return false;
    out.assign(m_bytes.substr(m_pos, n));
    m_pos += n;
    return true;
  }
  // A count whose items take at least `itemSize` bytes each.
  bool count(std::int32_t& n, std::size_t itemSize) {
    // Dividing the bytes left, instead of multiplying the count, avoids overflow. With 10 bytes
    // left and items of 4 bytes, a count of 2 passes and 3 fails.
    return i32(n) && n >= 0 && static_cast<std::size_t>(n) <= left() / itemSize;
  }
  std::size_t left() const { return m_bytes.size() - m_pos; }

 private:
  std::string_view m_bytes;
  std::size_t m_pos = 0;
};

}  // namespace

// The order is font name, font height, row titles, column titles, then the states row by row, each
// list behind its count. Load reads in exactly this order, so a change here needs the same change
// there.
std::string CChannelGrid::Serialize(const std::string& fontName, int fontHeight) const {
  std::string out;
  putText(out, fontName);
  putU32(out, static_cast<std::uint32_t>(fontHeight));
  putU32(out, static_cast<std::uint32_t>(m_rowTitles.size()));
  for (const std::string& t : m_rowTitles) putText(out, t);
  putU32(out, static_cast<std::uint32_t>(m_columnTitles.size()));
  for (const std::string& t : m_columnTitles) putText(out, t);
  // The number of state rows and the length of each row repeat what the titles already tell; Load
  // compares them and rejects a mismatch.
  putU32(out, static_cast<std::uint32_t>(m_states.size()));
  for (const auto& row : m_states) {
    putU32(out, static_cast<std::uint32_t>(row.size()));
    // Copies a row's states as raw bytes, which relies on a state being stored in a single byte.
    out.append(reinterpret_cast<const char*>(row.data()), row.size());
  }
  return out;
}

// Parses into local variables first and returns false at the first mismatch, leaving the grid and
// both output arguments as they were. Bytes after the last state row are not looked at.
bool CChannelGrid::Load(std::string_view bytes, std::string& fontName, int& fontHeight) {
  ArchiveReader in(bytes);
  std::string name;
  std::int32_t height = 0, m = 0, n = 0, stateRows = 0;
  if (!in.text(name) || !in.i32(height) || !in.count(m, 1)) return false;
  // The count is bounded by the bytes left, as a title takes at least its length byte; a damaged
  // count therefore cannot ask for an arbitrarily large vector.
  std::vector<std::string> rows(static_cast<std::size_t>(m));
  for (std::string& t : rows)
    if (!in.text(t)) return false;
  if (!in.count(n, 1)) return false;
  std::vector<std::string> columns(static_cast<std::size_t>(n));
  for (std::string& t : columns)
    if (!in.text(t)) return false;
  // Every row has one state per column: a stored form that says otherwise is not a grid.
  if (!in.count(stateRows, 4) || stateRows != m) return false;
  std::vector<std::vector<std::uint8_t>> states(static_cast<std::size_t>(m));
  for (auto& row : states) {
    std::int32_t length = 0;
    if (!in.count(length, 1) || length != n) return false;
    row.resize(static_cast<std::size_t>(n));
    for (std::uint8_t& v : row)
      if (!in.u8(v) || (v != kFree && v != kSelected && v != kUnavailable)) return false;
  }
  // From here on nothing can be rejected, so the members are replaced together.
  fontName = std::move(name);
  fontHeight = height;
  m_rowTitles = std::move(rows);
  m_columnTitles = std::move(columns);
  m_states = std::move(states);
  // Texts are not part of the stored form. They become empty strings in the new grid size, and the
  // caller has to set them again.
  m_texts.assign(m_rowTitles.size(), std::vector<std::string>(m_columnTitles.size()));
  m_selRows.clear();
  m_selColumns.clear();
  // The stored form has no selection order, so the list is rebuilt column by column and by row
  // within a column, the order addToSelection keeps when Ordered is off.
  for (std::size_t c = 0; c < m_columnTitles.size(); ++c)
    for (std::size_t r = 0; r < m_rowTitles.size(); ++r)
      if (m_states[r][c] == kSelected) {
        m_selRows.push_back(static_cast<unsigned>(r));
        m_selColumns.push_back(static_cast<unsigned>(c));
      }
  m_markedColumn = -1;
  return true;
}

std::string CChannelGrid::ShownColumnTitle(int i) const {
  if (i < 0 || i >= GetColumnCount()) return {};
  const std::string& title = m_columnTitles[static_cast<std::size_t>(i)];
  // The asterisks are added for display and do not enter m_columnTitles. A single column is shown
  // without them even when it is marked.
  if (i == m_markedColumn && GetColumnCount() > 1) return "* " + title + " *";
  return title;
}

// Overwrites the row titles with names taken from the cells of one column, so the former titles
// are lost. The layout is not measured again here; the old widths stay until ComputeLayout runs.
void CChannelGrid::ShowColumnNames(int column) {
  if (column < 0 || column >= GetColumnCount()) return;
  m_markedColumn = column;
  for (int r = 0; r < GetRowCount(); ++r) {
    std::string text = GetCellText(r, column);
    // A line feed takes precedence over " - ": "Speed - front\nkm/h" gives "Speed - front", while
    // "Speed - front" alone gives "Speed". A text with neither is used whole.
    std::size_t cut = text.find('\n');
    if (cut == std::string::npos) cut = text.find(" - ");
    if (cut != std::string::npos) text.resize(cut);
    m_rowTitles[static_cast<std::size_t>(r)] = text;
  }
}

// ---------------------------------------------------------------- cells and selection

int CChannelGrid::stateOf(int row, int column) const {
  if (!inside(row, column)) return -1;
  return m_states[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Does not ask whether the cell is unavailable and would make it selected; the mouse handlers
// check that first. Selecting a selected cell again changes nothing, as addToSelection ignores
// duplicates.
void CChannelGrid::SelectCell(int row, int column) {
  if (!inside(row, column)) return;
  m_states[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = kSelected;
  addToSelection(row, column);
}

void CChannelGrid::DeselectCell(int row, int column) {
  if (!inside(row, column)) return;
  m_states[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = kFree;
  removeFromSelection(row, column);
}

void CChannelGrid::DisableCell(int row, int column) {
  if (!inside(row, column)) return;
  m_states[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = kUnavailable;
  // An unavailable cell must leave the list as well, or it would keep its place number among the
  // selected cells.
  removeFromSelection(row, column);
}

int CChannelGrid::ToggleCell(int row, int column) {
  if (!inside(row, column)) return -1;
  if (IsSelected(row, column)) {
    DeselectCell(row, column);
    return 0;
  }
  SelectCell(row, column);
  return 1;
}

int CChannelGrid::CountSelected() const {
  int n = 0;
  for (const auto& row : m_states) n += static_cast<int>(std::count(row.begin(), row.end(), kSelected));
  return n;
}

// Gives the place in the selection list counted from 1, so that 0 can mean "not selected". The
// search is linear.
int CChannelGrid::SelectionPosition(int row, int column) const {
  for (std::size_t i = 0; i < m_selRows.size(); ++i)
    if (m_selRows[i] == static_cast<unsigned>(row) && m_selColumns[i] == static_cast<unsigned>(column))
      return static_cast<int>(i) + 1;
  return 0;
}

// Maps a number onto 16 palette entries that repeat. With an offset of 0, n = 1 gives 0 and n = 17
// gives 0 again; n = 0 gives -1 from the remainder, which is lifted to 15.
int CChannelGrid::PaletteIndexOf(int n) const {
  const int offset = EarlierForm ? 0 : ColourOffset;
  const int i = (offset + n - 1) % 16;
  return i < 0 ? i + 16 : i;
}

void CChannelGrid::ClearSelectionList() {
  while (!m_selRows.empty()) DeselectCell(static_cast<int>(m_selRows.back()), static_cast<int>(m_selColumns.back()));
}

void CChannelGrid::addToSelection(int row, int column) {
  if (SelectionPosition(row, column) != 0) return;
  const auto r = static_cast<unsigned>(row), c = static_cast<unsigned>(column);
  // With Ordered on, cells keep the sequence in which they were selected, so a new one goes to the
  // end.
  if (Ordered) {
    m_selRows.push_back(r);
    m_selColumns.push_back(c);
    return;
  }
  // Otherwise the list is sorted by column and then by row. With (row 2, column 0) and (row 0,
  // column 1) in it, (row 5, column 0) is inserted between them.
  std::size_t at = 0;
  while (at < m_selRows.size() && !(m_selColumns[at] > c || (m_selColumns[at] == c && m_selRows[at] >= r))) ++at;
  m_selRows.insert(m_selRows.begin() + static_cast<long>(at), r);
  m_selColumns.insert(m_selColumns.begin() + static_cast<long>(at), c);
  notifyChanged();
}

void CChannelGrid::removeFromSelection(int row, int column) {
  const int place = SelectionPosition(row, column);
  if (place == 0) return;
  // The place counts from 1, hence the -1; both lists must lose the same index.
  m_selRows.erase(m_selRows.begin() + place - 1);
  m_selColumns.erase(m_selColumns.begin() + place - 1);
  notifyChanged();
}

void CChannelGrid::notifyChanged() {
  if ((Notify || EarlierForm) && selectionChanged) selectionChanged();
}

// ---------------------------------------------------------------- layout

void CChannelGrid::ComputeLayout(const Metrics& m, int clientWidth, int clientHeight) {
  // Measures the widest titles first, since the other sizes build on them. Column titles are
  // measured as shown, so the asterisks of the marked column fit; a missing measuring function
  // counts as width 0.
  int wr = 0, wc = 0;
  for (const auto& t : m_rowTitles) wr = std::max(wr, m.rowTitleWidth ? m.rowTitleWidth(t) : 0);
  for (int i = 0; i < GetColumnCount(); ++i)
    wc = std::max(wc, m.columnTitleWidth ? m.columnTitleWidth(ShownColumnTitle(i)) : 0);
  Layout& l = m_layout;
  l.columns = GetColumnCount();
  l.rows = GetRowCount();
  const int h = m.textHeight, w = m.averageCharWidth;
  l.rowTitleWidth = wr + 2 * w;
  l.textHeight = h;
  l.cellSize = h + 5;
  // Example: a text height of 16 gives cells of 21, and with a widest title of 80 and an average
  // character of 7 the span is 80 + 10 + 7 = 97.
  l.titleSpan = wc + l.cellSize / 2 + w;
  l.numberWidth = static_cast<int>(l.cellSize * 1.3);
  if (RowNumbers) l.rowTitleWidth += l.numberWidth;
  // The staircase gives each column a step one cell high, so its header grows with the number of
  // columns and not with the length of the titles.
  l.headerHeight = TitleLayoutKind == kStaircase ? l.cellSize * l.columns : l.titleSpan;
  l.totalWidth = m.vScrollWidth + l.columns * l.cellSize + l.rowTitleWidth;
  // Staircase and slanted titles run out to the right past the last column and need that extra
  // width.
  if (TitleLayoutKind == kStaircase || TitleLayoutKind == kSlanted) l.totalWidth += l.headerHeight;
  l.totalHeight = m.hScrollHeight + l.rows * l.cellSize + l.headerHeight;
  l.visibleWidth = l.totalWidth;
  l.visibleHeight = l.totalHeight;
  // Comes last because it needs the totals. It also puts both scroll positions back to 0.
  UpdateScrollBars(clientWidth, clientHeight);
}

void CChannelGrid::UpdateScrollBars(int clientWidth, int clientHeight) {
  Layout& l = m_layout;
  // The visible size ends up as the larger of content and window: it starts as the content and is
  // raised to the window size when everything fits, in which case the bar is disabled.
  l.visibleWidth = l.totalWidth;
  l.visibleHeight = l.totalHeight;
  auto set = [](ScrollBar& bar, int total, int client, int& visible) {
    bar.pos = 0;
    bar.page = client;
    if (client < total) {
      bar.enabled = true;
      bar.max = total;
    } else {
      bar.enabled = false;
      bar.max = 0;
      visible = client;
    }
  };
  set(m_h, l.totalWidth, clientWidth, l.visibleWidth);
  set(m_v, l.totalHeight, clientHeight, l.visibleHeight);
}

void CChannelGrid::SetScrollPos(bool vertical, int pos) {
  ScrollBar& bar = vertical ? m_v : m_h;
  // The last position shows the final page: content 500 in a window of 300 scrolls to at most 200.
  // For a disabled bar max is 0, the difference is not positive, and the position stays 0.
  const int top = std::max(0, bar.max - bar.page);
  bar.pos = std::clamp(pos, 0, top);
}

// Gives x and y of a cell's upper left corner in window coordinates, the reverse of HitTestCell.
// With row titles 100 wide, cells of 21 and a scroll position of 30, column 2 starts at 100 + 42 -
// 30 = 112.
std::pair<int, int> CChannelGrid::CellOrigin(int row, int column) const {
  const Layout& l = m_layout;
  return {l.rowTitleWidth + column * l.cellSize - m_h.pos, l.headerHeight + row * l.cellSize - m_v.pos};
}

// ---------------------------------------------------------------- hit tests

std::pair<int, int> CChannelGrid::HitTestCell(int x, int y) const {
  // The result is column first, then row, the opposite of the argument order of the cell methods.
  const Layout& l = m_layout;
  if (l.cellSize <= 0) return {-1, -1};
  const int dx = m_h.pos + x - l.rowTitleWidth, dy = m_v.pos + y - l.headerHeight;
  // Negative distances are sorted out before dividing, because integer division rounds towards
  // zero and would turn -5 / 21 into column 0.
  int column = dx < 0 ? -1 : dx / l.cellSize;
  int row = dy < 0 ? -1 : dy / l.cellSize;
  if (column >= GetColumnCount()) column = -1;
  if (row >= GetRowCount()) row = -1;
  return {column, row};
}

int CChannelGrid::HitTestColumnTitle(int x, int y) const {
  const Layout& l = m_layout;
  const int s = l.cellSize, n = GetColumnCount(), top = l.headerHeight, left = l.rowTitleWidth;
  if (s <= 0) return -1;
  // Fixed titles do not move with vertical scrolling, so the scroll position is added just when
  // they scroll along. Horizontally the titles follow their columns in both cases.
  const int yy = y + (FixedTitles ? 0 : m_v.pos);
  const int xx = x + m_h.pos;
  if (yy < 0 || yy >= top || xx < left) return -1;
  const int a = xx - left;
  switch (TitleLayoutKind) {
    case kStaircase:
      if (a > n * s + l.titleSpan) return -1;
      // A column owns an L-shaped area: its horizontal step to the right and the vertical strip
      // below that step. With cells of 20, both a = 50, yy = 30 and a = 30, yy = 50 belong to
      // column 1.
      for (int i = 0; i < n; ++i)
        if ((i * s <= a && a < (i + 1) * s && yy > i * s) || (i * s <= yy && yy < (i + 1) * s && a > i * s))
          return i;
      return -1;
    case kVertical:
      return a / s < n ? a / s : -1;
    case kSlanted: {
      // Slanted titles lean right by one pixel per pixel of height, so the point is slid down
      // along the slant to the header's lower edge. With top = 100, a = 70 and yy = 60 the sum is
      // 30, which is column 1 for cells of 20.
      const int sum = a - top + yy;
      if (sum < 0) return -1;
      return sum / s < n ? sum / s : -1;
    }
    default:
      return -1;
  }
}

int CChannelGrid::HitTestRowTitle(int x, int y) const {
  const Layout& l = m_layout;
  if (l.cellSize <= 0) return -1;
  const int xx = x + (FixedTitles ? 0 : m_h.pos);
  const int yy = y + m_v.pos;
  if (xx < 0 || xx >= l.rowTitleWidth || yy < l.headerHeight) return -1;
  const int row = (yy - l.headerHeight) / l.cellSize;
  return row < GetRowCount() ? row : -1;
}

std::string CChannelGrid::GetCellTipText(int x, int y) const {
  const auto [column, row] = HitTestCell(x, y);
  if (column < 0 || row < 0) return {};
  const std::string text = GetCellText(row, column);
  // The tip is the part before the first line feed; a text without one gives no tip at all.
  // InfoTextAt, in contrast, returns the whole text.
  const std::size_t lf = text.find('\n');
  return lf == std::string::npos ? std::string() : text.substr(0, lf);
}

std::string CChannelGrid::InfoTextAt(int x, int y) const {
  const auto [column, row] = HitTestCell(x, y);
  if (column < 0 || row < 0) return {};
  return replaceLineFeeds(GetCellText(row, column));
}

// ---------------------------------------------------------------- mouse

void CChannelGrid::toggleAll(const std::vector<std::pair<int, int>>& cells) {
  // One free cell is enough to select all available ones; when none is free they are all
  // deselected. For free, selected and unavailable cells, the first call selects the free one, the
  // second deselects both, and the unavailable one stays as it is.
  bool anyFree = false;
  for (auto [r, c] : cells)
    if (IsFree(r, c)) anyFree = true;
  for (auto [r, c] : cells) {
    if (IsUnavailable(r, c)) continue;
    if (anyFree)
      SelectCell(r, c);
    else
      DeselectCell(r, c);
  }
}

void CChannelGrid::OnLButtonDown(int x, int y) {
  const Layout& l = m_layout;
  // With fixed titles, scrolled cells lie underneath the title areas, so a press there must not
  // reach the hidden cell.
  if (!FixedTitles || (x >= l.rowTitleWidth && y >= l.headerHeight)) {
    const auto [column, row] = HitTestCell(x, y);
    if (column >= 0 && row >= 0 && !IsUnavailable(row, column))
      m_drag = ToggleCell(row, column) == 1 ? kSelecting : kDeselecting;
  }
  const int column = HitTestColumnTitle(x, y);
  if (column >= 0) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < GetRowCount(); ++r) cells.emplace_back(r, column);
    toggleAll(cells);
    // A title press has dealt with the whole column, so moving on with the button down must not
    // start changing single cells.
    m_drag = kNoDrag;
  }
  const int row = HitTestRowTitle(x, y);
  if (row >= 0) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < GetColumnCount(); ++c) cells.emplace_back(row, c);
    toggleAll(cells);
    m_drag = kNoDrag;
  }
}

std::string CChannelGrid::OnMouseMove(int x, int y, bool leftDown) {
  m_info = InfoTextAt(x, y);
  // A move with the button up ends the drag, so a release that was not noticed cannot keep
  // changing cells.
  if (!leftDown) m_drag = kNoDrag;
  // The drag repeats what the first press did instead of toggling, so crossing a cell several
  // times leaves it in the same state. Bit 0 marks a running drag and 0x8000 chooses selecting
  // over deselecting.
  if (m_drag & 1) {
    const auto [column, row] = HitTestCell(x, y);
    if (column >= 0 && row >= 0 && !IsUnavailable(row, column)) {
      if (m_drag & 0x8000)
        SelectCell(row, column);
      else
        DeselectCell(row, column);
    }
  }
  return m_info;
}

// Works in the EarlierForm mode alone: a press on an available cell or on a column title takes the
// row titles from that column. True tells the caller that the titles were set again, even if they
// came out the same.
bool CChannelGrid::OnRButtonDown(int x, int y) {
  if (!EarlierForm) return false;
  const Layout& l = m_layout;
  bool changed = false;
  if (!(FixedTitles && (x < l.rowTitleWidth || y < l.headerHeight))) {
    const auto [column, row] = HitTestCell(x, y);
    if (column >= 0 && row >= 0 && !IsUnavailable(row, column)) {
      ShowColumnNames(column);
      changed = true;
    }
  }
  const int column = HitTestColumnTitle(x, y);
  if (column >= 0) {
    ShowColumnNames(column);
    changed = true;
  }
  return changed;
}
