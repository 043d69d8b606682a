/*
 * Models a cell's data and the control that can sit in it, and reports the control's value to the
 * grid. A user action enters through an On... method, which updates the selection, text or check
 * state. Changed then raises the revision so that a window can follow, and NotifyEndEdit sends the
 * value to the grid as an end of editing. The two are separate: filling the list or setting the
 * text calls Changed alone. The cell's second attribute set is allocated by its setters, while its
 * getters fall back to defaults.
 */
#include "core/tables/GridCell.h"

#include <algorithm>
#include <array>

#include "core/tables/Grid.h"
#include "platform/Text.h"

namespace {

// Indexed by type code, so the order must match GridCellType.
constexpr std::array<const char*, 7> kTypeNames = {"Text", "Double", "Long", "List",
                                                   "Check", "Button", "ListText"};

}  // namespace

const char* GridCellTypeName(int type) {
  return type >= 0 && type < static_cast<int>(kTypeNames.size()) ? kTypeNames[type] : kTypeNames[0];
}

int GridCellTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (kv::iequals(name, kTypeNames[i])) return static_cast<int>(i);
  return kCellText;
}

CCellRange CCellRange::Intersect(const CCellRange& o) const {
  return {std::max(minRow, o.minRow), std::max(minCol, o.minCol), std::min(maxRow, o.maxRow),
          std::min(maxCol, o.maxCol)};
}

// ---------------------------------------------------------------- CGridCellControl

CGridCellControl::CGridCellControl(CGrid& grid, int type, int row, int column,
                                   GridColour background, const CGridFont& font)
    : CellRow(row), CellColumn(column), m_grid(&grid), m_type(type), m_background(background),
      m_font(font) {}

// The grid holds plain pointers to its controls, so it has to hear of the destruction.
CGridCellControl::~CGridCellControl() {
  if (m_grid) m_grid->controlRemoved(this);
}

int CGridCellControl::GetControlId() const {
  switch (m_type) {
    case kCellCheck: return kCheckId;
    case kCellButton: return kButtonId;
    default: return kComboId;
  }
}

void CGridCellControl::Created(std::string_view cellText) {
  // While this is set, Changed does not call the grid's controlChanged; the NotifyEndEdit calls
  // below still reach the grid.
  m_creating = true;
  switch (m_type) {
    case kCellList:
    case kCellListText: {
      InitialText = cellText;
      // NotifyEndEdit passes LastKey on, so the report made at creation carries no ending key.
      LastKey = 0;
      int index = FindStringPrefix(cellText);
      if (index >= 0) {
        m_curSel = index;
        if (m_type == kCellListText) m_windowText = m_entries[static_cast<std::size_t>(index)];
      } else {
        SetWindowText(cellText);  // a drop-down list has no text of its own
      }
      NotifyEndEdit();
      break;
    }
    case kCellCheck:
      // The box starts unchecked and says so twice, once before and once after its colours.
      m_check = 0;
      NotifyEndEdit();
      NotifyEndEdit();
      break;
    case kCellButton:
      m_windowText = "....";
      NotifyEndEdit();
      break;
    default:
      break;
  }
  m_creating = false;
}

void CGridCellControl::Changed() {
  // The revision rises during creation too; only the call to the grid is held back.
  ++m_revision;
  if (m_grid && !m_creating) m_grid->controlChanged(*this);
}

int CGridCellControl::AddString(std::string_view text) {
  m_entries.emplace_back(text);
  Changed();
  return GetCount() - 1;
}

int CGridCellControl::InsertString(int index, std::string_view text) {
  // Any index out of range, -1 included, appends.
  if (index < 0 || index > GetCount()) index = GetCount();
  m_entries.insert(m_entries.begin() + index, std::string(text));
  // Keeps the same entry selected: with entry 2 selected, an insertion at 1 or 2 makes it entry 3.
  // With no selection, -1 is below every index and stays.
  if (m_curSel >= index) ++m_curSel;
  Changed();
  return index;
}

int CGridCellControl::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  m_entries.erase(m_entries.begin() + index);
  // Removing the selected entry leaves none selected, and removing an earlier one shifts the
  // selection down. The edit field of a ListText control keeps its text either way.
  if (m_curSel == index)
    m_curSel = -1;
  else if (m_curSel > index)
    --m_curSel;
  Changed();
  return GetCount();
}

void CGridCellControl::ResetContent() {
  m_entries.clear();
  m_curSel = -1;
  // A List control needs no such step, because its text is read from the selection and is empty
  // once that is -1.
  if (m_type == kCellListText) m_windowText.clear();
  Changed();
}

std::string CGridCellControl::GetLBText(int index) const {
  return index >= 0 && index < GetCount() ? m_entries[static_cast<std::size_t>(index)] : std::string();
}

int CGridCellControl::FindStringPrefix(std::string_view text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (kv::istartsWith(m_entries[static_cast<std::size_t>(i)], text)) return i;
  return -1;
}

int CGridCellControl::SetCurSel(int index) {
  if (index >= 0 && index < GetCount()) {
    m_curSel = index;
    if (m_type == kCellListText) m_windowText = m_entries[static_cast<std::size_t>(index)];
  } else {
    // An index out of range clears the selection here, whereas OnSelChange leaves it as it was.
    m_curSel = -1;
    if (m_type == kCellListText) m_windowText.clear();
  }
  Changed();
  NotifyEndEdit();
  return m_curSel;
}

std::string CGridCellControl::GetWindowText() const {
  switch (m_type) {
    // Derived from the selection; a ListText control stores its text apart, so typed text need not
    // match an entry.
    case kCellList: return GetLBText(m_curSel);
    case kCellCheck: return {};
    default: return m_windowText;
  }
}

void CGridCellControl::SetWindowText(std::string_view text) {
  if (m_type == kCellList || m_type == kCellCheck) return;
  // Equal text raises no revision, so a window has nothing to follow.
  if (m_windowText == text) return;
  m_windowText = text;
  Changed();
}

void CGridCellControl::SetCheck(int state) {
  // Any non-zero state other than 2 counts as checked, so 5 and -1 both become 1.
  m_check = state == 2 ? 2 : (state != 0 ? 1 : 0);
  Changed();
  NotifyEndEdit();
}

void CGridCellControl::EnableWindow(bool enable) {
  if (m_enabled == enable) return;
  m_enabled = enable;
  Changed();
}

void CGridCellControl::Place(bool visible, const CGridRect& rect) {
  // A control that stays hidden ignores the rectangle, and hiding one keeps its last rectangle.
  if (m_visible == visible && (!visible || m_rect == rect)) return;
  m_visible = visible;
  if (visible) m_rect = rect;
  Changed();
}

void CGridCellControl::OnClicked() {
  if (m_type == kCellCheck) {
    // An indeterminate box becomes checked first: 2, 1, 0, 1.
    m_check = m_check == 1 ? 0 : 1;
    Changed();
  }
  NotifyEndEdit();
}

void CGridCellControl::OnSelChange(int index) {
  if (!IsCombo()) return;
  if (index >= 0 && index < GetCount()) {
    m_curSel = index;
    if (m_type == kCellListText) m_windowText = m_entries[static_cast<std::size_t>(index)];
    Changed();
  }
  NotifyEndEdit();
}

void CGridCellControl::OnEditChange(std::string_view text) {
  // Typing leaves m_curSel alone, and the report below is sent even when the text is the same.
  if (m_type != kCellListText) return;
  if (m_windowText != text) {
    m_windowText = text;
    Changed();
  }
  NotifyEndEdit();
}

void CGridCellControl::OnEndKey(int key, unsigned modifiers) {
  if (!IsCombo()) return;
  if (key == GridKey::kEscape) SetWindowText(InitialText);
  // Runs after the Escape step, so the text kept here becomes the one a later Escape restores.
  // Nothing is reported yet; OnFocusLost sends the key.
  InitialText = GetWindowText();
  LastKey = key;
  LastModifiers = modifiers;
}

void CGridCellControl::OnFocusLost() {
  if (!IsCombo()) return;
  NotifyEndEdit();
  LastKey = 0;
  LastModifiers = 0;
}

std::string CGridCellControl::ReportedText() const {
  if (m_type == kCellCheck) return m_check == 1 ? "TRUE" : (m_check == 2 ? "tri-state" : "FALSE");
  return GetWindowText();
}

// The cell is named by CellRow and CellColumn as they stand now, so they must be current before
// any report. Check boxes and buttons report key 0.
void CGridCellControl::NotifyEndEdit() {
  if (!m_grid) return;
  if (IsCombo())
    m_grid->OnEndInPlaceEdit(CellRow, CellColumn, ReportedText(), LastKey, LastModifiers);
  else
    m_grid->OnEndInPlaceEdit(CellRow, CellColumn, ReportedText(), 0);
}

// ---------------------------------------------------------------- CGridCell

struct CGridCell::Attributes {
  // The defaults here repeat the fallbacks in the getters below; change both together, or a cell
  // would read differently once any setter had run.
  std::string text;
  std::int32_t data = 0;
  int image = -1;
  unsigned format = 0xFFFFFFFFu;
  GridColour textColour = kGridDefaultColour;
  GridColour backColour = kGridDefaultColour;
  std::unique_ptr<CGridFont> font;
  unsigned margin = 0xFFFFFFFFu;
  bool editing = false;
  CGrid* grid = nullptr;
};

CGridCell::CGridCell() = default;
// Defined here because the unique_ptr needs the complete Attributes type to delete it.
CGridCell::~CGridCell() = default;

CGridCell::Attributes& CGridCell::attributes() {
  if (!m_attributes) m_attributes = std::make_unique<Attributes>();
  return *m_attributes;
}

// Writes the second text, not the public Text field.
void CGridCell::SetText(std::string_view text) { attributes().text = text; }
void CGridCell::SetImage(int image) { attributes().image = image; }
void CGridCell::SetData(std::int32_t data) { attributes().data = data; }
void CGridCell::SetGrid(CGrid* grid) { attributes().grid = grid; }
void CGridCell::SetFormat(unsigned format) { attributes().format = format; }
void CGridCell::SetTextClr(GridColour colour) { attributes().textColour = colour; }
void CGridCell::SetBackClr(GridColour colour) { attributes().backColour = colour; }
// Clearing the font of a cell without attributes allocates nothing.
void CGridCell::SetFont(const CGridFont* font) {
  if (font)
    attributes().font = std::make_unique<CGridFont>(*font);
  else if (m_attributes)
    m_attributes->font.reset();
}
void CGridCell::SetMargin(unsigned margin) { attributes().margin = margin; }
CGridEditWindow* CGridCell::GetEditWnd() const { return nullptr; }
void CGridCell::SetCoords(int, int) {}
std::string CGridCell::GetText() const { return m_attributes ? m_attributes->text : std::string(); }
int CGridCell::GetImage() const { return m_attributes ? m_attributes->image : -1; }
std::int32_t CGridCell::GetData() const { return m_attributes ? m_attributes->data : 0; }
CGrid* CGridCell::GetGrid() const { return m_attributes ? m_attributes->grid : nullptr; }
unsigned CGridCell::GetFormat() const { return m_attributes ? m_attributes->format : 0xFFFFFFFFu; }
GridColour CGridCell::GetTextClr() const { return m_attributes ? m_attributes->textColour : kGridDefaultColour; }
GridColour CGridCell::GetBackClr() const { return m_attributes ? m_attributes->backColour : kGridDefaultColour; }
const CGridFont* CGridCell::GetFont() const { return m_attributes ? m_attributes->font.get() : nullptr; }
CGridFont CGridCell::GetFontObject() const {
  const CGridFont* own = GetFont();
  return own ? *own : CGridFont{};
}
unsigned CGridCell::GetMargin() const { return m_attributes ? m_attributes->margin : 0xFFFFFFFFu; }
bool CGridCell::IsEditing() const { return m_attributes && m_attributes->editing; }
bool CGridCell::IsDefaultFont() const { return !m_attributes || !m_attributes->font; }
// Drops the whole second set, grid pointer and font included; the public fields stay.
void CGridCell::Reset() { m_attributes.reset(); }
