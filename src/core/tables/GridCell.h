#pragma once
// One cell of the table control: cell coordinates and ranges, the cell record with its state
// bits and type, the model of an in-cell control (drop-down list, check box, push button,
// editable drop-down), and the record that moves several attributes of a cell at once.
//
// Texts are UTF-8. The cell text is the one value the rest of the program reads: a Check cell
// holds "TRUE" or "FALSE", a List cell the chosen entry, a Button cell its caption.
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/GridGeometry.h"

class CGrid;
class CGridEditWindow;

// Text format flags of a cell; the numbers are those of the old DrawText flags, which grid
// files store.
enum GridTextFormat : unsigned {
  DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002, DT_VCENTER = 0x0004,
  DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010, DT_SINGLELINE = 0x0020, DT_EXPANDTABS = 0x0040,
  DT_NOCLIP = 0x0100, DT_NOPREFIX = 0x0800, DT_END_ELLIPSIS = 0x8000,
};

// A colour as 0x00BBGGRR; kGridDefaultColour means "the grid's colour for this kind of cell".
using GridColour = std::uint32_t;
constexpr GridColour kGridDefaultColour = 0xFF000000u;
constexpr GridColour GridRGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}

// Cell types; the names are the words grid files use.
enum GridCellType : int {
  kCellText = 0,
  kCellDouble = 1,
  kCellLong = 2,
  kCellList = 3,
  kCellCheck = 4,
  kCellButton = 5,
  kCellListText = 6,
};
// "Text" ... "ListText" for 0..6, "Text" for any other code.
const char* GridCellTypeName(int type);
// The code of a type name compared without regard to case; 0 for an unknown name.
int GridCellTypeFromName(std::string_view name);
// List, Check, Button and ListText cells carry an in-cell control.
inline bool GridCellTypeHasControl(int type) { return type >= kCellList && type <= kCellListText; }

// A cell's font; what the old LOGFONT said that a cell needs.
struct CGridFont {
  std::string faceName;  // empty: the display's default family
  int height = 0;        // pixels; negative: character height; 0: the display's default size
  int weight = 400;      // 400 normal, 600 semibold, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const CGridFont&) const = default;
};

// (row, column), both from 0; (-1, -1) is no cell.
struct CCellID {
  int row = -1;
  int col = -1;
  CCellID() = default;
  CCellID(int r, int c) : row(r), col(c) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID&) const = default;
  auto operator<=>(const CCellID&) const = default;  // row first, then column
};

// A rectangle of cells, bounds inclusive.
struct CCellRange {
  int minRow = -1;
  int minCol = -1;
  int maxRow = -1;
  int maxCol = -1;
  CCellRange() = default;
  CCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
  bool operator==(const CCellRange&) const = default;
  // Non-negative and not inverted; the grid's IsValid also checks the counts.
  bool IsValid() const {
    return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow &&
           minCol <= maxCol;
  }
  bool InRange(int r, int c) const { return r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
  bool InRange(CCellID id) const { return InRange(id.row, id.col); }
  CCellID GetTopLeft() const { return {minRow, minCol}; }
  int GetRowSpan() const { return maxRow - minRow + 1; }
  int GetColSpan() const { return maxCol - minCol + 1; }
  CCellRange Intersect(const CCellRange& o) const;
};

// The in-cell control of a List, Check, Button or ListText cell, as the grid sees it: the
// list entries and selection of a drop-down, the state of a check box, the caption of a
// button, whether it is enabled and where it stands. The window that shows the grid keeps a
// real control in step with it; user actions on that control come back through the On...
// operations, which report the value to the grid like any end of editing.
class CGridCellControl {
 public:
  // Control ids of the end-of-edit records; the in-place editor is 8.
  enum : int { kCheckId = 10, kComboId = 11, kButtonId = 12 };

  CGridCellControl(CGrid& grid, int type, int row, int column, GridColour background,
                   const CGridFont& font);
  ~CGridCellControl();
  CGridCellControl(const CGridCellControl&) = delete;
  CGridCellControl& operator=(const CGridCellControl&) = delete;

  int GetType() const { return m_type; }
  int GetControlId() const;
  bool IsCombo() const { return m_type == kCellList || m_type == kCellListText; }
  GridColour GetBackgroundColour() const { return m_background; }
  const CGridFont& GetFont() const { return m_font; }

  // The cell the control belongs to; rewritten when rows or columns move.
  int CellRow = -1;
  int CellColumn = -1;

  // Drop-down entries (List and ListText).
  int AddString(std::string_view text);
  int InsertString(int index, std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  std::string GetLBText(int index) const;
  const std::vector<std::string>& GetEntries() const { return m_entries; }
  // The first entry that begins with the text, compared without regard to case; -1 when none.
  int FindStringPrefix(std::string_view text) const;
  int GetCurSel() const { return m_curSel; }
  // Selects an entry (-1: none) and reports the resulting text; the selected index or -1.
  int SetCurSel(int index);

  // The shown text: a drop-down list's selected entry, an editable drop-down's edit field, a
  // button's caption; empty for a check box.
  std::string GetWindowText() const;
  void SetWindowText(std::string_view text);

  // Check box: 0 unchecked, 1 checked, 2 indeterminate. SetCheck reports the new value.
  int GetCheck() const { return m_check; }
  void SetCheck(int state);

  bool IsWindowEnabled() const { return m_enabled; }
  void EnableWindow(bool enable);

  // Placement, set by the grid: shown or hidden, and the rectangle in client coordinates.
  bool IsVisible() const { return m_visible; }
  const CGridRect& GetRect() const { return m_rect; }
  void Place(bool visible, const CGridRect& rect);

  // Editing keys of a drop-down: the text when editing began or a key last ended it, and the
  // key that ended it (0 none).
  std::string InitialText;
  int LastKey = 0;
  unsigned LastModifiers = 0;  // held with LastKey

  // What the person did with the real control.
  void OnClicked();                            // check box (toggles first) or button
  void OnSelChange(int index);                 // a drop-down entry was chosen
  void OnEditChange(std::string_view text);    // the edit field of a ListText cell changed
  // Ctrl with an arrow or page key, Tab or Return (key up), Escape (which first restores the
  // initial text): remembers the text and the key; the window then gives the focus back.
  void OnEndKey(int key, unsigned modifiers = 0);
  // The real control lost the focus: a drop-down reports its text with the ending key, then
  // forgets the key so that a later focus loss does not move the focus cell again.
  void OnFocusLost();

  // The value the control reports: "TRUE", "FALSE" or "tri-state" for a check box, the caption
  // of a button, the window text of a drop-down.
  std::string ReportedText() const;
  // Sends the end-of-edit record to the grid.
  void NotifyEndEdit();

  // Increases with every change a window showing the control has to follow.
  std::uint64_t Revision() const { return m_revision; }

 private:
  friend class CGrid;
  void Created(std::string_view cellText);  // the creation protocol of each kind
  void Changed();

  CGrid* m_grid;
  int m_type;
  GridColour m_background;
  CGridFont m_font;
  std::vector<std::string> m_entries;
  int m_curSel = -1;
  std::string m_windowText;  // edit field or caption
  int m_check = 0;
  bool m_enabled = true;
  bool m_visible = false;
  CGridRect m_rect{0, 0, 100, 200};
  bool m_creating = false;
  std::uint64_t m_revision = 1;
};

// One cell. The grid works with the public fields; the second attribute set below them is
// read and written only through the cell's own virtual accessors.
class CGridCell {
 public:
  // State bits.
  enum : unsigned {
    kFocused = 0x01,
    kSelected = 0x02,
    kDropHighlighted = 0x04,
    kReadOnly = 0x08,
    kModified = 0x20,
  };

  CGridCell();
  virtual ~CGridCell();
  CGridCell(const CGridCell&) = delete;
  CGridCell& operator=(const CGridCell&) = delete;

  unsigned State = 0;
  unsigned Format = 0;
  int Type = kCellText;
  std::string Text;
  int Image = -1;
  GridColour BackgroundColor = kGridDefaultColour;
  GridColour ForegroundColor = kGridDefaultColour;
  std::int32_t Parameter = 0;
  std::shared_ptr<const CGridFont> Font;        // shared with the grid's default font until set
  std::unique_ptr<CGridCellControl> Control;   // List, Check, Button and ListText cells

  // The second attribute set.
  virtual void SetText(std::string_view text);
  virtual void SetImage(int image);
  virtual void SetData(std::int32_t data);
  virtual void SetGrid(CGrid* grid);
  virtual void SetFormat(unsigned format);
  virtual void SetTextClr(GridColour colour);
  virtual void SetBackClr(GridColour colour);
  virtual void SetFont(const CGridFont* font);  // a copy; nullptr frees it
  virtual void SetMargin(unsigned margin);
  // The window that edits the cell's second text; nothing in the program gives a cell one, so
  // it is always none.
  virtual CGridEditWindow* GetEditWnd() const;
  virtual void SetCoords(int row, int column);  // does nothing
  virtual std::string GetText() const;
  virtual int GetImage() const;
  virtual std::int32_t GetData() const;
  virtual CGrid* GetGrid() const;
  virtual unsigned GetFormat() const;
  virtual GridColour GetTextClr() const;
  virtual GridColour GetBackClr() const;
  virtual const CGridFont* GetFont() const;  // nullptr when none was set
  // The font to draw the second text with: the cell's own copy, else the grid's default form
  // of a font. A value, so that two callers never share one object.
  virtual CGridFont GetFontObject() const;
  virtual unsigned GetMargin() const;
  virtual bool IsEditing() const;
  virtual bool IsDefaultFont() const;
  virtual void Reset();

 private:
  struct Attributes;
  Attributes& attributes();
  std::unique_ptr<Attributes> m_attributes;  // made on first use
};

// Several attributes of a cell at once (GetItem, SetItem); Mask selects them.
struct CCellItem {
  enum : unsigned {
    kText = 0x001,
    kImage = 0x002,
    kParam = 0x004,
    kState = 0x008,
    kBkColour = 0x010,
    kFgColour = 0x020,
    kFormat = 0x040,
    kFont = 0x080,
    kType = 0x100,
    kControl = 0x200,  // read only
  };
  int row = -1;
  int col = -1;
  unsigned mask = 0;
  unsigned state = 0;
  unsigned format = 0;
  int type = kCellText;
  std::string text;
  int image = -1;
  GridColour bkColour = kGridDefaultColour;
  GridColour fgColour = kGridDefaultColour;
  std::int32_t param = 0;
  CGridFont font;
  CGridCellControl* control = nullptr;
};
