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

std::string CChannelGrid::ShownColumnTitle(int i) const {
  if (i < 0 || i >= GetColumnCount()) return {};
  const std::string& title = m_columnTitles[static_cast<std::size_t>(i)];
  if (i == m_markedColumn && GetColumnCount() > 1) return "* " + title + " *";
  return title;
}

void CChannelGrid::ShowColumnNames(int column) {
  if (column < 0 || column >= GetColumnCount()) return;
  m_markedColumn = column;
  for (int r = 0; r < GetRowCount(); ++r) {
    std::string text = GetCellText(r, column);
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

int CChannelGrid::SelectionPosition(int row, int column) const {
  for (std::size_t i = 0; i < m_selRows.size(); ++i)
    if (m_selRows[i] == static_cast<unsigned>(row) && m_selColumns[i] == static_cast<unsigned>(column))
      return static_cast<int>(i) + 1;
  return 0;
}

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
  if (Ordered) {
    m_selRows.push_back(r);
    m_selColumns.push_back(c);
    return;
  }
  std::size_t at = 0;
  while (at < m_selRows.size() && !(m_selColumns[at] > c || (m_selColumns[at] == c && m_selRows[at] >= r))) ++at;
  m_selRows.insert(m_selRows.begin() + static_cast<long>(at), r);
  m_selColumns.insert(m_selColumns.begin() + static_cast<long>(at), c);
  notifyChanged();
}

void CChannelGrid::removeFromSelection(int row, int column) {
  const int place = SelectionPosition(row, column);
  if (place == 0) return;
  m_selRows.erase(m_selRows.begin() + place - 1);
  m_selColumns.erase(m_selColumns.begin() + place - 1);
  notifyChanged();
}

void CChannelGrid::notifyChanged() {
  if ((Notify || EarlierForm) && selectionChanged) selectionChanged();
}

// ---------------------------------------------------------------- layout

void CChannelGrid::ComputeLayout(const Metrics& m, int clientWidth, int clientHeight) {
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
  l.titleSpan = wc + l.cellSize / 2 + w;
  l.numberWidth = static_cast<int>(l.cellSize * 1.3);
  if (RowNumbers) l.rowTitleWidth += l.numberWidth;
  l.headerHeight = TitleLayoutKind == kStaircase ? l.cellSize * l.columns : l.titleSpan;
  l.totalWidth = m.vScrollWidth + l.columns * l.cellSize + l.rowTitleWidth;
  if (TitleLayoutKind == kStaircase || TitleLayoutKind == kSlanted) l.totalWidth += l.headerHeight;
  l.totalHeight = m.hScrollHeight + l.rows * l.cellSize + l.headerHeight;
  l.visibleWidth = l.totalWidth;
  l.visibleHeight = l.totalHeight;
  UpdateScrollBars(clientWidth, clientHeight);
}

void CChannelGrid::UpdateScrollBars(int clientWidth, int clientHeight) {
  Layout& l = m_layout;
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
  const int top = std::max(0, bar.max - bar.page);
  bar.pos = std::clamp(pos, 0, top);
}

std::pair<int, int> CChannelGrid::CellOrigin(int row, int column) const {
  const Layout& l = m_layout;
  return {l.rowTitleWidth + column * l.cellSize - m_h.pos, l.headerHeight + row * l.cellSize - m_v.pos};
}

// ---------------------------------------------------------------- hit tests

std::pair<int, int> CChannelGrid::HitTestCell(int x, int y) const {
  const Layout& l = m_layout;
  if (l.cellSize <= 0) return {-1, -1};
  const int dx = m_h.pos + x - l.rowTitleWidth, dy = m_v.pos + y - l.headerHeight;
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
  const int yy = y + (FixedTitles ? 0 : m_v.pos);
  const int xx = x + m_h.pos;
  if (yy < 0 || yy >= top || xx < left) return -1;
  const int a = xx - left;
  switch (TitleLayoutKind) {
    case kStaircase:
      if (a > n * s + l.titleSpan) return -1;
      for (int i = 0; i < n; ++i)
        if ((i * s <= a && a < (i + 1) * s && yy > i * s) || (i * s <= yy && yy < (i + 1) * s && a > i * s))
          return i;
      return -1;
    case kVertical:
      return a / s < n ? a / s : -1;
    case kSlanted: {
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
  if (!leftDown) m_drag = kNoDrag;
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
