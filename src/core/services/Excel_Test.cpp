/*
 * Builds, reads, formats and saves workbooks in memory through kv::office, behind calls shaped
 * like those of a spreadsheet program. A workbook is created or loaded first, then a sheet is
 * chosen, and the cell methods work on that sheet through Sheet(), which throws when none is
 * chosen. Sheets, rows and columns count from 1 in these calls, whereas Worksheet counts its cells
 * from 0. m_worksheet is the chosen sheet, with 0 for none, and m_active follows the sheet last
 * inserted; inserting and erasing shift them. Changes reach the disk only through SaveWorkbook and
 * SaveWorkbookAs.
 */
#include "core/services/Excel_Test.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/general/FileUtilities.h"
#include "core/general/Filename.h"
#include "core/services/OfficeShow.h"
#include "core/services/WorkbookSave.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

using kv::office::BorderWeight;
using kv::office::CellFormat;
using kv::office::Worksheet;

namespace {

// Grid and name limits of the xlsx format. Column 16384 is "XFD", and the name limit counts
// characters, not bytes.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxSheetName = 31;

void errorBox(const std::string& text) { kv::userReport().show(text, "Error", kv::MsgIcon::Error); }

// Counts UTF-8 characters by skipping continuation bytes, so "ä" with its two bytes counts as one.
std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first n characters of a UTF-8 text.
std::string firstChars(const std::string& s, std::size_t n) {
  std::size_t chars = 0;
  // The cut falls on the first byte of character n + 1, so a character of several bytes is never
  // split.
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) return s.substr(0, i);
  return s;
}

// A cell text that reads wholly as a number ("-1.5", "1.23457e+006") is stored as that number,
// as the spreadsheet program converted it when the text went in.
bool cellTextNumber(const std::string& text, double& out) {
  std::string_view s = kv::trimView(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '-' || s.front() == '.'))
    return false;
  // The whole text must be used up: "12" is a number, but "12 mm" and "1,5" stop early and stay
  // text. Infinite values and NaN are refused as well.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

std::string afterLastSeparator(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Both 3 and -4138 mean a medium line. An unknown weight throws, and SetBorderWeight converts the
// weight before it touches a cell.
BorderWeight borderOfWeight(int weight) {
  switch (weight) {
    case 1: return BorderWeight::Hairline;
    case 2: return BorderWeight::Thin;
    case 3:
    case -4138: return BorderWeight::Medium;
    case 4: return BorderWeight::Thick;
    default: throw CExcelError(kv::format("invalid border weight %i", weight));
  }
}

// Turns a name into counts from 1: "B3" is parsed to row 2, column 1 and comes out as row 3,
// column 2.
void cellOfName(const std::string& name, int& row, int& column) {
  std::size_t r = 0, c = 0;
  if (!kv::office::parseCellReference(name, r, c)) throw CExcelError("no cell name: " + name);
  row = static_cast<int>(r) + 1;
  column = static_cast<int>(c) + 1;
}

}  // namespace

// Letters are base 26 without a zero digit, hence the - 1 at each carry. Column 28 starts with b =
// 27, which gives "B", then b = 0 gives "A", so the result is "AB". A column below 1 gives an
// empty text.
std::string ColumnLetters(int column) {
  std::string letters;
  for (int b = column - 1; b >= 0; b = b / 26 - 1) letters.insert(letters.begin(), static_cast<char>('A' + b % 26));
  return letters;
}

std::string CellName(int row, int column) { return ColumnLetters(column) + kv::format("%i", row); }

CExcel_Test::~CExcel_Test() = default;

// ---- application --------------------------------------------------------------------------

bool OpenExclusively(const std::string& path) {
  // A probe only: the lock goes when the descriptor is closed, so the answer holds for that moment
  // and reserves nothing. Opening for reading and writing makes a missing or write-protected file
  // count as not free. LOCK_NB returns at once instead of waiting for another holder.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// Starts no program; it only sets state and succeeds every time. Resetting m_sheetCounter lets the
// suffixes of CleanSheetName begin at "_1" again.
int CExcel_Test::StartExcel() {
  m_started = true;
  m_version = 16;
  m_sheetCounter = 0;
  return 1;
}

// With a file already known, the file is shown at once and Show() clears the flag, so a later save
// shows nothing until this is called again. Without a file the flag stays set and the next
// successful save shows the result.
void CExcel_Test::SetVisible(int visible) {
  m_visible = visible != 0;
  if (m_visible && !m_path.empty()) Show();
}

void CExcel_Test::Show() {
  // What is shown is the file on disk, so changes made since the last save are not in it.
  ShowOfficeFile(m_path);
  m_visible = false;  // one showing per save
}

// Drops the workbook without saving it.
void CExcel_Test::QuitExcel() {
  CloseAllWorkbooks();
  m_started = false;
}

// ---- workbooks ----------------------------------------------------------------------------

kv::office::Workbook& CExcel_Test::Book() {
  // Callers rely on this throw instead of testing m_workbook themselves; some call Book() for the
  // check alone.
  if (!m_workbook) throw CExcelError("no workbook open");
  return *m_workbook;
}

// Gives 0 without a workbook, so a range test against it also catches the case that none is open.
int CExcel_Test::SheetCount() const { return m_workbook ? static_cast<int>(m_workbook->sheets().size()) : 0; }

// The reference points into the workbook's list of sheets. Do not hold it across a call that
// inserts or erases a sheet.
Worksheet& CExcel_Test::Sheet() {
  if (m_worksheet < 1 || m_worksheet > SheetCount()) throw CExcelError("no worksheet chosen");
  return m_workbook->sheets()[static_cast<std::size_t>(m_worksheet - 1)];
}

void CExcel_Test::InsertSheetAt(int position, std::string name) {
  auto& sheets = Book().sheets();
  // The upper bound is one past the last sheet, which appends.
  position = std::clamp(position, 1, static_cast<int>(sheets.size()) + 1);
  sheets.insert(sheets.begin() + (position - 1), Worksheet(std::move(name)));
  // Keeps the same sheet chosen when a new one goes in before it: with sheet 2 chosen, an insert
  // at 1 makes it 3. The value 0 for none is never shifted, as position is at least 1.
  if (m_worksheet >= position) ++m_worksheet;
  m_active = position;
}

// Replaces any open workbook without saving it. The new one starts with "Sheet1" and grows until
// `sheet` exists: a value of 3 gives Sheet1 to Sheet3 with the third chosen. It has no path, so
// SaveWorkbook throws until SaveWorkbookAs has given it one. A number below 1 throws after the old
// workbook is already gone.
void CExcel_Test::NewWorkbook(int sheet) {
  m_workbook = std::make_unique<kv::office::Workbook>();
  m_workbook->addSheet("Sheet1");
  m_newSheetNumber = 1;
  m_active = 1;
  m_worksheet = 0;
  m_path.clear();
  m_readOnly = false;
  EnsureSheetCount(sheet);
  if (sheet < 1 || sheet > SheetCount()) throw CExcelError(kv::format("no sheet %i", sheet));
  m_worksheet = sheet;
}

// Each added sheet becomes the chosen one, so the last one added stays chosen. When there are
// enough sheets already, the choice is left alone.
void CExcel_Test::EnsureSheetCount(int count) {
  Book();
  while (SheetCount() < count) {
    AddSheet();
    m_worksheet = m_active;
  }
}

// The number only goes up, and names in use are skipped: with the counter at 1 and a "Sheet2"
// present, the result is "Sheet3".
std::string CExcel_Test::NextSheetName() {
  kv::office::Workbook& book = Book();
  std::string name;
  do name = kv::format("Sheet%i", ++m_newSheetNumber);
  while (book.sheet(name));
  return name;
}

void CExcel_Test::AddSheet() {
  // At the end, so that sheet numbers the callers counted stay where they were.
  const std::string name = NextSheetName();
  // Appending leaves m_worksheet as it was; only m_active moves to the new sheet, and callers that
  // want to work on it take the number from there.
  InsertSheetAt(SheetCount() + 1, name);
}

// Loads the file and keeps it as the open workbook, not just its names. The previous workbook is
// closed first, so after a failure none is open.
int CExcel_Test::GetSheetNames(const std::string& path) {
  CloseAllWorkbooks();
  std::string error;
  const bool xls = kv::iequals(CFilename(path).GetExtension(), "xls");
  std::optional<kv::office::Workbook> book =
      xls ? kv::office::Workbook::loadXls(path, &error) : kv::office::Workbook::load(path, &error);
  if (!book) {
    errorBox("Could not open workbook\n" + path);
    return 0;
  }
  m_workbook = std::make_unique<kv::office::Workbook>(std::move(*book));
  for (const Worksheet& s : m_workbook->sheets()) m_sheetNames.push_back(s.name());
  m_newSheetNumber = SheetCount();
  m_active = SheetCount() > 0 ? 1 : 0;
  // The last sheet is the chosen one here, although the first is the active one.
  m_worksheet = SheetCount();
  m_path = path;
  // An .xls file can be read but not written back: SaveWorkbook refuses it until SaveWorkbookAs
  // has stored it as .xlsx.
  m_readOnly = xls;
  // This flag makes SelectSheet look for sheets by name and allows DeleteSheet to act.
  m_workbookOpened = 1;
  return 1;
}

int CExcel_Test::OpenTextWorkbook(const std::string& path, const std::string& sheetName) {
  if (!m_started && !StartExcel()) return 0;
  std::vector<std::string> lines;
  const std::string name = sheetName.empty() ? std::string("EKO") : firstChars(sheetName, kMaxSheetName);
  // The name is tested on an empty workbook before m_workbook is replaced, so an unreadable file
  // or a refused name leaves the open workbook as it was.
  kv::office::Workbook probe;
  if (!kv::readTextLines(path, lines) || !probe.checkSheetName(name).empty()) {
    errorBox("Could not open workbook Methode ::Open_Text");
    return 0;
  }
  m_workbook = std::make_unique<kv::office::Workbook>();
  m_workbook->addSheet(name).importDelimited(lines, '\t');
  m_newSheetNumber = 1;
  m_active = m_worksheet = 1;
  m_path.clear();
  m_readOnly = false;
  return 1;
}

// A file that cannot be loaded or has no sheets is reported in a message box, and the workbook
// open until then stays.
void CExcel_Test::OpenWorkbook(const std::string& path, const std::string& sheetName) {
  if (!m_started) StartExcel();
  std::string error;
  const bool xls = kv::iequals(CFilename(path).GetExtension(), "xls");
  std::optional<kv::office::Workbook> book =
      xls ? kv::office::Workbook::loadXls(path, &error) : kv::office::Workbook::load(path, &error);
  if (!book || book->sheets().empty()) {
    errorBox("Could not open workbook Methode ::Open.");
    return;
  }
  m_workbook = std::make_unique<kv::office::Workbook>(std::move(*book));
  m_newSheetNumber = SheetCount();
  m_active = m_worksheet = 1;
  m_path = path;
  m_readOnly = xls;
  // Renames the first sheet in memory; the file keeps its old name for it until a save. A name
  // that is refused throws here, with the new workbook already in place.
  RenameSheet(1, sheetName.empty() ? std::string("EKO") : sheetName);
}

// Writes back to the file the workbook came from or was last saved to. Here a target that is not
// confirmed throws like a failed write, whereas SaveWorkbookAs returns a code.
void CExcel_Test::SaveWorkbook() {
  if (m_path.empty() || m_readOnly) throw CExcelError("the workbook has no file of its own to be saved to");
  std::string error;
  // The order matters: when the target is not confirmed, save() is not reached.
  if (ConfirmWorkbookTarget(m_path, kv::userReport()) != kWorkbookSaved || !Book().save(m_path, &error))
    throw CExcelError("Could not save File\n" + m_path + "\n" + error);
  if (m_visible) Show();
}

int CExcel_Test::SaveWorkbookAs(const std::string& path, bool askBeforeReplacing) {
  std::string name = path;
  // The format written is xlsx, so another extension is replaced: "report.xls" becomes
  // "report.xlsx".
  if (name.find("xlsx") == std::string::npos && name.find("XLSX") == std::string::npos)
    name = CFilename(name).RemoveExtension() + ".xlsx";

  // The one road of every workbook: the target looked at, then written beside it and renamed.
  if (const SaveWorkbookResult go = ConfirmWorkbookTarget(name, kv::userReport(), {askBeforeReplacing}); go != kWorkbookSaved)
    return go;
  std::string error;
  if (!m_workbook || !m_workbook->save(name, &error)) {
    errorBox("Could not save File\n" + name);
    return kWorkbookSaveFailed;
  }
  // The new name is taken over only after a successful write, so a failed attempt leaves the
  // workbook tied to its earlier file. From here on SaveWorkbook writes to the new one, also for a
  // workbook that was read from .xls.
  m_path = name;
  m_readOnly = false;
  if (m_visible) Show();
  return kWorkbookSaved;
}

// Unsaved changes are lost. Afterwards Book() and Sheet() throw until another workbook is created
// or opened.
void CExcel_Test::CloseWorkbook() {
  m_workbook.reset();
  m_worksheet = 0;
  m_active = 0;
}

// Only one workbook is held at a time, so closing it closes all.
void CExcel_Test::CloseAllWorkbooks() { CloseWorkbook(); }

// ---- sheets -------------------------------------------------------------------------------

std::string CExcel_Test::CleanSheetName(const std::string& name, int& counter) {
  // Characters not allowed in sheet names become "_", so "a/b" turns into "a_b". A name that is
  // too long first loses its extension, and only if that is not enough is it cut and numbered.
  std::string clean = name;
  for (char& c : clean)
    if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '_';
  if (charCount(clean) > kMaxSheetName) clean = CFilename(clean).RemoveExtension();
  if (charCount(clean) > kMaxSheetName) {
    const std::string suffix = kv::format("_%i", ++counter);
    // 28 characters and "_1" ... "_99"; from 100 on the stem gives way so the name stays legal.
    const std::size_t stem = std::min<std::size_t>(28, kMaxSheetName - suffix.size());
    // With the counter at 0, a 40-character name becomes its first 28 characters and "_1". At 100
    // the suffix has 4 characters, so the stem shrinks to 27 and the total is 31.
    clean = firstChars(clean, stem) + suffix;
  }
  return clean;
}

namespace {

// Names the sheet as the spreadsheet program would, refusing what it refused.
void nameSheet(kv::office::Workbook& book, int index, const std::string& name) {
  Worksheet& sheet = book.sheets()[static_cast<std::size_t>(index - 1)];
  if (sheet.name() == name) return;
  const std::string old = sheet.name();
  sheet.setName("\x01");  // out of the way of the check for a name used twice
  const std::string why = book.checkSheetName(name);
  // The old name is put back before the throw, so a refused name never leaves the temporary one
  // behind.
  sheet.setName(why.empty() ? name : old);
  if (!why.empty()) throw CExcelError(why + ": " + name);
}

}  // namespace

void CExcel_Test::SelectSheet(int index, const std::string& name) {
  const std::string clean = CleanSheetName(name, m_sheetCounter);
  // Called for its throw: without a workbook SheetCount() would quietly give 0.
  Book();
  const int cnt = SheetCount();
  if (index > cnt) AddSheet();  // one sheet, whatever the difference
  auto choose = [&](int i) {
    if (i < 1 || i > SheetCount()) throw CExcelError(kv::format("no sheet %i", i));
    m_worksheet = i;
  };
  // In an opened workbook the name decides and index is only the fallback for names of fewer than
  // two characters. Otherwise index decides and the sheet found there is given the name.
  if (m_workbookOpened) {
    int found = 0;
    // The search stops at the count taken on entry, so a sheet just added above cannot be matched.
    for (int i = 1; i <= std::min(cnt, SheetCount()) && !found; ++i)
      if (m_workbook->sheets()[static_cast<std::size_t>(i - 1)].name() == clean) found = i;
    if (found) {
      m_worksheet = found;
    } else if (charCount(clean) >= 2) {
      // The sheet goes in under a free name first, because nameSheet checks and renames a sheet
      // that already exists.
      const std::string placeholder = NextSheetName();
      InsertSheetAt(1, placeholder);  // in front of the workbook's own sheets
      m_worksheet = 1;
      nameSheet(*m_workbook, 1, firstChars(clean, kMaxSheetName));
    } else {
      choose(index);
    }
    return;
  }
  choose(index);
  // An empty name leaves the sheet's present name alone.
  if (!clean.empty()) nameSheet(*m_workbook, index, firstChars(clean, kMaxSheetName));
}

// Also makes the sheet the chosen one, even when the new name is then refused. Unlike SelectSheet
// it does not replace forbidden characters; it only cuts the name to 31 characters.
void CExcel_Test::RenameSheet(int index, const std::string& name) {
  Book();
  if (index < 1 || index > SheetCount()) throw CExcelError(kv::format("no sheet %i", index));
  m_worksheet = index;
  nameSheet(*m_workbook, index, firstChars(name, kMaxSheetName));
}

// A sheet that is found is returned without becoming the chosen one; a new sheet is chosen as
// well. The pointer leads into the list of sheets and is good only until a sheet is inserted or
// erased.
Worksheet* CExcel_Test::FindOrAddSheet(const std::string& name) {
  auto& sheets = Book().sheets();
  for (Worksheet& s : sheets)
    if (s.name() == name) return &s;
  AddSheet();
  m_worksheet = m_active;
  nameSheet(*m_workbook, m_worksheet, firstChars(name, kMaxSheetName));
  return &Sheet();
}

void CExcel_Test::DeleteSheet(const std::string& name) {
  if (!m_workbookOpened || !m_workbook) return;
  auto& sheets = m_workbook->sheets();
  for (int i = 1; i <= SheetCount(); ++i) {
    if (sheets[static_cast<std::size_t>(i - 1)].name() != name) continue;
    sheets.erase(sheets.begin() + (i - 1));
    // Deleting the chosen sheet leaves none chosen, and a later one moves down: with 3 chosen,
    // deleting 2 makes it 2.
    m_worksheet = m_worksheet == i ? 0 : m_worksheet > i ? m_worksheet - 1 : m_worksheet;
    // When the active sheet goes, the first takes its place, or 0 when no sheet is left.
    // SheetCount() already reflects the erase here.
    m_active = m_active == i ? std::min(1, SheetCount()) : m_active > i ? m_active - 1 : m_active;
    return;
  }
}

std::string CExcel_Test::GetSheetName(int index) {
  if (index < 1 || index > SheetCount()) throw CExcelError(kv::format("no sheet %i", index));
  return m_workbook->sheets()[static_cast<std::size_t>(index - 1)].name();
}

bool CExcel_Test::SelectSheetCells(int index) {
  // Cleared first, so after a failed choice Sheet() throws instead of letting cells go to the
  // sheet chosen before.
  m_worksheet = 0;
  if (!m_workbook || index < 1 || index > SheetCount()) return false;
  m_worksheet = index;
  return true;
}

void CExcel_Test::CopySheet() {
  auto& sheets = Book().sheets();
  if (sheets.empty()) throw CExcelError("no sheet 1");
  const std::string base = sheets.front().name();
  std::string name;
  // Counts up until the name is free: "Data" gives "Data (2)", then "Data (3)". The stem is
  // shortened to make room for the suffix within 31 characters.
  for (int n = 2; name.empty() || m_workbook->sheet(name); ++n) {
    const std::string suffix = kv::format(" (%i)", n);
    name = firstChars(base, kMaxSheetName - suffix.size()) + suffix;
  }
  // A full copy is made before the insert, because inserting can move the sheets it is read from.
  Worksheet copy = sheets.front();
  copy.setName(name);
  sheets.insert(sheets.begin() + 1, std::move(copy));
  // Sheets behind the first move up by one, and both numbers follow them. The copy itself is not
  // chosen.
  if (m_worksheet > 1) ++m_worksheet;
  if (m_active > 1) ++m_active;
}

// Replaces without regard to case, in text cells only; numbers are left alone. The new texts are
// collected first and written afterwards, so the cells are not changed while they are being walked
// through.
void CExcel_Test::ReplaceText(const std::string& what, const std::string& replacement) {
  if (what.empty() || m_worksheet < 1 || m_worksheet > SheetCount()) return;
  Worksheet& sheet = Sheet();
  const std::string lowWhat = kv::toLower(what);
  std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>> changed;
  for (const auto& [at, cell] : sheet.cells()) {
    if (at.first >= 500 || at.second >= 26) continue;  // A1:Z500
    const auto* text = std::get_if<std::string>(&cell.value);
    if (!text) continue;
    // Folding keeps the byte length of the letters it folds, so positions carry over.
    const std::string low = kv::toLower(*text);
    if (low.size() != text->size()) continue;
    std::string out;
    std::size_t from = 0;
    // The search goes on behind each hit in the old text, so a replacement that contains the
    // searched text is not replaced again.
    for (std::size_t hit; (hit = low.find(lowWhat, from)) != std::string::npos; from = hit + lowWhat.size())
      out += text->substr(from, hit - from) + replacement;
    // The searched text is not empty, so any hit moves `from` above 0; still 0 means nothing was
    // found.
    if (from == 0) continue;
    changed.push_back({at, out + text->substr(from)});
  }
  for (const auto& [at, text] : changed) {
    double number = 0.0;
    // A result may turn into a number: removing "Kanal " from "Kanal 1" leaves "1", which is
    // stored as the number 1.
    if (cellTextNumber(text, number)) sheet.setNumber(at.first, at.second, number);
    else sheet.setText(at.first, at.second, text);
  }
}

void CExcel_Test::InsertPicture(const std::string& path) {
  Worksheet& sheet = Sheet();
  std::string bytes;
  // The kind of picture is told by the first bytes, not by the extension. An empty or very short
  // file matches none of them and is refused.
  auto is = [&](std::string_view magic) { return bytes.compare(0, magic.size(), magic) == 0; };
  if (!kv::readWholeFile(path, bytes) ||
      !(is("\x89PNG\r\n\x1a\n") || is("\xFF\xD8\xFF") || is("GIF8") || is("BM")))
    throw CExcelError("picture not readable: " + path);
  sheet.insertPicture(0, 0, std::move(bytes));
}

// Gives the span of rows, not the number of the last one: cells in rows 3 to 7 give 5. Cells are
// ordered by row first, so the first and last entries hold the extremes. An empty sheet gives 1.
int CExcel_Test::GetUsedRowCount() {
  const auto& cells = Sheet().cells();
  if (cells.empty()) return 1;
  return static_cast<int>(cells.rbegin()->first.first - cells.begin()->first.first + 1);
}

int CExcel_Test::GetUsedColumnCount() {
  const auto& cells = Sheet().cells();
  if (cells.empty()) return 1;
  std::size_t lo = cells.begin()->first.second, hi = lo;
  // The order of the cells says nothing about the extremes of the columns, so all are visited.
  // Cells in B and D alone give 3.
  for (const auto& [rc, c] : cells) lo = std::min(lo, rc.second), hi = std::max(hi, rc.second);
  return static_cast<int>(hi - lo + 1);
}

// ---- cells --------------------------------------------------------------------------------

void CExcel_Test::CheckCell(int row, int column) const {
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
    throw CExcelError(kv::format("no cell at row %i, column %i", row, column));
}

namespace {

// Takes two opposite corners, both included and counted from 1, in either order, and hands the
// callback positions counted from 0.
template <class F>
void forRange(int r1, int c1, int r2, int c2, F&& f) {
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) f(static_cast<std::size_t>(r - 1), static_cast<std::size_t>(c - 1));
}

}  // namespace

// Sets only the outer edges of the block; lines between its cells stay as they were. A block of
// one cell gets all four sides.
void CExcel_Test::Frame(int row, int column, int rows, int columns, BorderWeight weight) {
  Worksheet& s = Sheet();
  const int lastRow = row + rows - 1, lastColumn = column + columns - 1;
  forRange(row, column, lastRow, lastColumn, [&](std::size_t r, std::size_t c) {
    CellFormat& f = s.format(r, c);
    if (static_cast<int>(r) + 1 == row) f.borderTop = weight;
    if (static_cast<int>(r) + 1 == lastRow) f.borderBottom = weight;
    if (static_cast<int>(c) + 1 == column) f.borderLeft = weight;
    if (static_cast<int>(c) + 1 == lastColumn) f.borderRight = weight;
  });
}

// Centres vertically only and does not touch the horizontal alignment.
void CExcel_Test::BoldCentered(int row, int column, int rows, int columns) {
  Worksheet& s = Sheet();
  forRange(row, column, row + rows - 1, column + columns - 1, [&](std::size_t r, std::size_t c) {
    CellFormat& f = s.format(r, c);
    f.bold = true;
    f.vAlign = kv::office::VAlign::Center;
  });
}

// The content decides the kind of cell: "12" is stored as a number, "12 mm" as text. A zero for
// bold or border adds nothing and does not remove formatting the cell already has.
void CExcel_Test::WriteCellText(int row, int column, const std::string& text, int bold, int border) {
  CheckCell(row, column);
  Worksheet& s = Sheet();
  const auto r = static_cast<std::size_t>(row - 1), c = static_cast<std::size_t>(column - 1);
  double number;
  if (cellTextNumber(text, number))
    s.setNumber(r, c, number);
  else if (text.empty()) {  // an empty text empties the cell and keeps its format
    // The format is copied before the cell is cleared, since clearing would take it away.
    const CellFormat f = s.cell(r, c) ? s.cell(r, c)->format : CellFormat{};
    s.clear(r, c);
    if (!(f == CellFormat{})) s.setFormat(r, c, f);
  } else
    s.setText(r, c, text);
  if (border) Frame(row, column, 1, 1, BorderWeight::Medium);
  if (bold) BoldCentered(row, column, 1, 1);
}

// The value passes through text with six significant digits, so 1234567 is stored as 1234570. Use
// WriteDoubleBlock where full precision matters.
void CExcel_Test::WriteCellDouble(int row, int column, double value, int bold, int border) {
  WriteCellText(row, column, kv::format("%.6g", value), bold, border);
}

void CExcel_Test::WriteCellInt(int row, int column, int value, int bold, int border) {
  WriteCellText(row, column, kv::format("%i", value), bold, border);
}

void CExcel_Test::WriteRangeText(const std::string& cellName, const std::string& text, int bold, int border) {
  int r, c;
  cellOfName(cellName, r, c);
  WriteCellText(r, c, text, bold, border);
}

void CExcel_Test::WriteRangeInt(const std::string& cellName, int value, int bold, int border) {
  int r, c;
  cellOfName(cellName, r, c);
  WriteCellInt(r, c, value, bold, border);
}

void CExcel_Test::WriteRangeDouble(const std::string& cellName, double value, int bold, int border) {
  int r, c;
  cellOfName(cellName, r, c);
  WriteCellDouble(r, c, value, bold, border);
}

namespace {

// Sets the rotation on every cell of the block, also when it is 0, so writing a block again resets
// an earlier rotation.
void setRotation(Worksheet& s, int row, int column, int rows, int columns, int orientation) {
  forRange(row, column, row + rows - 1, column + columns - 1,
           [&](std::size_t r, std::size_t c) { s.format(r, c).rotation = orientation; });
}

}  // namespace

// The values are addressed as [column][row], the reverse of WriteIntBlock.
void CExcel_Test::WriteDoubleBlock(int row, int column, int rows, int columns, const double* const* columnValues,
                                   int bold, int border, int orientation) {
  CheckCell(row, column);
  if (rows < 1 || columns < 1) return;
  // A block that runs over the edge of the sheet is clipped: 10 rows from row 1048570 become 7.
  // Frame and bold then use the clipped size.
  rows = std::min(rows, kMaxRows - row + 1);
  columns = std::min(columns, kMaxColumns - column + 1);
  Worksheet& s = Sheet();
  for (int j = 0; j < columns; ++j)
    for (int i = 0; i < rows; ++i) {
      const auto r = static_cast<std::size_t>(row - 1 + i), c = static_cast<std::size_t>(column - 1 + j);
      const double v = columnValues[j][i];
      // A value that is no number has no cell form; its cell stays empty.
      if (std::isfinite(v)) s.setNumber(r, c, v);
      else s.clear(r, c);
    }
  if (border) Frame(row, column, rows, columns, BorderWeight::Medium);
  if (bold) BoldCentered(row, column, rows, columns);
  setRotation(s, row, column, rows, columns, orientation);
}

void CExcel_Test::WriteTextBlock(int row, int column, int rows, int columns, const std::vector<std::string>& texts,
                                 int bold, int border, int orientation) {
  CheckCell(row, column);
  if (rows < 1 || columns < 1) return;
  // One row across, otherwise down the first column: a text never lands outside its block.
  const bool across = rows == 1;
  // Texts run in one line only. In a block of 3 rows and 2 columns, three texts fill the first
  // column, while border, bold and rotation cover all six cells.
  const int n = across ? columns : rows;
  // Too few texts throw before a cell is written; surplus ones are ignored.
  if (static_cast<int>(texts.size()) < n)
    throw std::invalid_argument(kv::format("%i texts for a block of %i", static_cast<int>(texts.size()), n));
  const int lastRow = across ? row : row + n - 1, lastColumn = across ? column + n - 1 : column;
  // There is no clipping here: a line of texts that would leave the sheet throws with the cells
  // still unchanged.
  CheckCell(lastRow, lastColumn);
  Worksheet& s = Sheet();
  for (int k = 0; k < n; ++k) {
    const auto r = static_cast<std::size_t>(across ? row - 1 : row - 1 + k);
    const auto c = static_cast<std::size_t>(across ? column - 1 + k : column - 1);
    // Texts go in without the number conversion of WriteCellText, so "12" stays text.
    if (texts[static_cast<std::size_t>(k)].empty()) s.clear(r, c);
    else s.setText(r, c, texts[static_cast<std::size_t>(k)]);
  }
  if (border) Frame(row, column, rows, columns, BorderWeight::Medium);
  if (bold) BoldCentered(row, column, rows, columns);
  setRotation(s, row, column, rows, columns, orientation);
}

void CExcel_Test::WriteIntBlock(int row, int column, int rows, int columns, const int* const* rowValues, int bold,
                                int border, int orientation) {
  CheckCell(row, column);
  if (rows < 1 || columns < 1) return;
  // The rows are limited to 32767 as well as by the sheet. For columns the sheet's own limit of
  // 16384 is always the tighter one.
  rows = std::min({rows, 32767, kMaxRows - row + 1});
  columns = std::min({columns, 32767, kMaxColumns - column + 1});
  Worksheet& s = Sheet();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      s.setNumber(static_cast<std::size_t>(row - 1 + i), static_cast<std::size_t>(column - 1 + j), rowValues[i][j]);
  if (border) Frame(row, column, rows, columns, BorderWeight::Medium);
  if (bold) BoldCentered(row, column, rows, columns);
  setRotation(s, row, column, rows, columns, orientation);
}

// Fills columnValues[column][row] and the extremes of each column. The caller provides one array
// of at least `rows` values for each column, and `columns` entries in maxima and minima. An empty
// block returns 0 and writes nothing.
int CExcel_Test::ReadDoubleBlock(int row, int column, int rows, int columns, double** columnValues, double* maxima,
                                 double* minima) {
  if (rows < 1 || columns < 1) return 0;
  // Start values far outside the expected data, so that the first value read replaces both. They
  // are set before the range check and so remain when that throws.
  for (int j = 0; j < columns; ++j) maxima[j] = -9.9e100, minima[j] = 9.9e100;
  CheckCell(row, column);
  CheckCell(row + rows - 1, column + columns - 1);
  const Worksheet& s = Sheet();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const double x =
          s.number(static_cast<std::size_t>(row - 1 + i), static_cast<std::size_t>(column - 1 + j)).value_or(0.0);
      columnValues[j][i] = x;
      if (x >= maxima[j]) maxima[j] = x;
      if (x <= minima[j]) minima[j] = x;
    }
  return 1;
}

void CExcel_Test::ReadTextRow(int row, int firstColumn, int count, std::vector<std::string>& texts) {
  texts.clear();
  const Worksheet& s = Sheet();
  for (int c = firstColumn; c < firstColumn + count; ++c) {
    CheckCell(row, c);
    const kv::office::Cell* cell = s.cell(static_cast<std::size_t>(row - 1), static_cast<std::size_t>(c - 1));
    // The first cell that is empty or holds a number ends the reading, so fewer than `count` texts
    // may come back.
    if (!cell || !std::holds_alternative<std::string>(cell->value)) break;
    texts.push_back(std::get<std::string>(cell->value));
  }
}

// Counts the unbroken run of text cells in column A from row 1: three heading rows above a number
// give 3.
int CExcel_Test::CountTextRows() {
  const Worksheet& s = Sheet();
  int n = 0;
  for (; n < kMaxRows; ++n) {
    const kv::office::Cell* cell = s.cell(static_cast<std::size_t>(n), 0);
    if (!cell || !std::holds_alternative<std::string>(cell->value)) break;
  }
  return n;
}

std::string CExcel_Test::ReadCellText(int row, int column) {
  CheckCell(row, column);
  const kv::office::Cell* cell = Sheet().cell(static_cast<std::size_t>(row - 1), static_cast<std::size_t>(column - 1));
  // Both counting methods below use this mark to recognise the end of the filled cells.
  if (!cell || std::holds_alternative<std::monostate>(cell->value)) return "(NULL)";
  if (const auto* t = std::get_if<std::string>(&cell->value)) return *t;
  // Numbers come back with six decimals, so 1.5 reads as "1.500000".
  return kv::format("%f", std::get<double>(cell->value));
}

// Unlike CountTextRows, numbers count as filled too. The first empty cell in column A ends the
// count, even if more follow below it.
int CExcel_Test::CountFilledRows() {
  int n = 0;
  while (n < kMaxRows && ReadCellText(n + 1, 1) != "(NULL)") ++n;
  return n;
}

int CExcel_Test::CountFilledColumns() {
  // The limit is tested before the cell is read, because ReadCellText throws beyond the last
  // column.
  int n = 0;
  while (n < kMaxColumns && ReadCellText(1, n + 1) != "(NULL)") ++n;
  return n;
}

// ---- formats ------------------------------------------------------------------------------

void CExcel_Test::SetBoldCentered(const std::string& cellName) {
  int r, c;
  cellOfName(cellName, r, c);
  SetCellBoldCentered(r, c);
}

void CExcel_Test::SetCellBoldCentered(int row, int column) {
  CheckCell(row, column);
  BoldCentered(row, column, 1, 1);
}

void CExcel_Test::SetInteriorColor(int row, int column, int rows, int columns, unsigned colour) {
  CheckCell(row, column);
  // Both corners are checked before the first cell is changed, so a block reaching over the edge
  // throws and leaves the sheet as it was.
  CheckCell(row + rows - 1, column + columns - 1);
  // The incoming value holds red in its lowest byte, the sheet wants it in the highest of three:
  // 0x0000FF becomes 0xFF0000, and green stays in the middle.
  const std::uint32_t rgb = (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
  Worksheet& s = Sheet();
  forRange(row, column, row + rows - 1, column + columns - 1,
           [&](std::size_t r, std::size_t c) { s.format(r, c).fillColor = rgb; });
}

// The index is looked up in the palette, not used as a colour value. Vertical centring is set
// along with the colour, and a zero for bold leaves bold as it is.
void CExcel_Test::SetFontColorIndex(int row, int column, int rows, int columns, int colorIndex, int bold) {
  CheckCell(row, column);
  CheckCell(row + rows - 1, column + columns - 1);
  const std::uint32_t rgb = kv::office::paletteColor(colorIndex);
  Worksheet& s = Sheet();
  forRange(row, column, row + rows - 1, column + columns - 1, [&](std::size_t r, std::size_t c) {
    CellFormat& f = s.format(r, c);
    if (bold) f.bold = true;
    f.fontColor = rgb;
    f.vAlign = kv::office::VAlign::Center;
  });
}

// The range is given by its last row and column, not by a size as in SetFontColorIndex.
void CExcel_Test::SetFontSize(int firstRow, int firstColumn, int lastRow, int lastColumn, int size, int bold) {
  CheckCell(firstRow, firstColumn);
  CheckCell(lastRow, lastColumn);
  Worksheet& s = Sheet();
  forRange(firstRow, firstColumn, lastRow, lastColumn, [&](std::size_t r, std::size_t c) {
    CellFormat& f = s.format(r, c);
    f.fontSize = size;
    if (bold) f.bold = true;
  });
}

void CExcel_Test::SetNumberFormat(int row, int column, int rows, int columns, const std::string& format) {
  CheckCell(row, column);
  CheckCell(row + rows - 1, column + columns - 1);
  Worksheet& s = Sheet();
  forRange(row, column, row + rows - 1, column + columns - 1,
           [&](std::size_t r, std::size_t c) { s.format(r, c).numberFormat = format; });
}

void CExcel_Test::SetBorderWeight(int firstRow, int firstColumn, int lastRow, int lastColumn, int weight) {
  CheckCell(firstRow, firstColumn);
  CheckCell(lastRow, lastColumn);
  const BorderWeight w = borderOfWeight(weight);
  Worksheet& s = Sheet();
  forRange(firstRow, firstColumn, lastRow, lastColumn, [&](std::size_t r, std::size_t c) {
    CellFormat& f = s.format(r, c);
    f.border = w;
    // The separate sides are reset, so lines set earlier by Frame give way to the one weight on
    // every cell of the range. A Frame drawn afterwards sets them again.
    f.borderLeft = f.borderRight = f.borderTop = f.borderBottom = BorderWeight::None;
  });
}

// The sizes count rows and columns beyond the first: row 2 with 3 extra rows covers rows 2 to 5,
// and 0 means a single one.
void CExcel_Test::SetBorderWeightBlock(int row, int column, int extraRows, int extraColumns, int weight) {
  SetBorderWeight(row, column, row + extraRows, column + extraColumns, weight);
}

void CExcel_Test::ClearRange(int row, int column, int rows, int columns, int mode) {
  CheckCell(row, column);
  CheckCell(row + rows - 1, column + columns - 1);
  // Only the low 16 bits of the mode count, read as a signed number. 0 removes value and format, 1
  // the value only, 2 the format only; any other mode does nothing.
  const int m = static_cast<std::int16_t>(mode & 0xFFFF);
  if (m < 0 || m > 2) return;
  Worksheet& s = Sheet();
  forRange(row, column, row + rows - 1, column + columns - 1, [&](std::size_t r, std::size_t c) {
    const kv::office::Cell* cell = s.cell(r, c);
    // Cells that do not exist are skipped, so clearing never creates any.
    if (!cell) return;
    const bool keepFormat = m == 1 && !(cell->format == CellFormat{});
    const bool keepValue = m == 2 && !std::holds_alternative<std::monostate>(cell->value);
    if (keepFormat) {
      const CellFormat f = cell->format;
      s.clear(r, c);
      s.setFormat(r, c, f);
    } else if (keepValue) {
      s.setFormat(r, c, CellFormat{});
    } else {
      // Also reached in modes 1 and 2 when there is nothing to keep, so no cell remains with
      // neither a value nor a format of its own.
      s.clear(r, c);
    }
  });
}

void CExcel_Test::AutoFitColumn(int column) {
  // Row 1 is always valid, so this tests the column alone.
  CheckCell(1, column);
  Sheet().autoFitColumn(static_cast<std::size_t>(column - 1));
}
