/*
 * Edits the headers of a document's data files through one dialog. The constructor reads the first
 * file into one record per channel, InitDialog shows these records in a grid, and the handlers
 * keep the entries in members until OnOK. OnOK takes the grid into the records, re-frames the RPC
 * III files if asked, and then writes the ticked columns to every file by channel position. Files
 * are changed one after another with no rollback, so m_reframed and m_written record what is
 * already done and ReportStop lists it when a file fails.
 */
#include "core/filetools/HeaderEdit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/filetools/RpcReframe.h"
#include "core/tables/Grid.h"
#include "core/tables/GridTable.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace {

using C = CHeaderEditControls;
// Reading lets other programs keep the file open; writing below asks for exclusive use.
constexpr unsigned kOpenRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kOpenWrite = CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// Storage codes whose channels have no editable range: the grid shows "float" for them and the
// save leaves their scale alone.
bool isFloatStorage(int code) { return code == 2 || code == 128; }
// File formats whose channel map numbers are not edited: column 1 stays locked and SaveOne skips
// the number.
bool mapLocked(int code) { return code == 100 || code == 500 || code == 600; }

// Just the first 11 characters count, so "123456789012" is read as 12345678901. Callers must test
// the result for being positive and finite.
double entryNumber(const std::string& text) { return kv::parseDouble(text.substr(0, 11)); }

// The items of the two framing lists; a list shows one of them or none.
constexpr int kFramingItems[] = {512, 1024, 2048, 4096};

// The value of the item a list shows, 0 when it shows none (typed text selects nothing).
int framingItem(const std::string& text) {
  // The match is exact: "1024" gives 1024, while "1000" or "1024 " gives 0.
  for (int v : kFramingItems)
    if (text == kv::format("%d", v)) return v;
  return 0;
}

// A framing that is not among the items is shown as an empty list.
std::string framingText(int value) { return framingItem(kv::format("%d", value)) ? kv::format("%d", value) : ""; }

// Whether the file can be written (false: read only), and whether it can be read at all.
bool probe(const std::string& path, bool& readOnly) {
  // The file is opened without create or truncate flags, so the test does not alter it. readOnly
  // is also true when the file cannot be opened at all; the return value tells the two cases
  // apart.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  readOnly = fd < 0;
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

CHeaderEdit::CHeaderEdit(CKolvarDoc* document, int* error, kv::UserReport* rep)
    : m_doc(document), m_report(rep) {
  // Set to failure first and cleared on the last line, so every early return reports an error. The
  // object is ready for InitDialog once this is 0.
  if (error) *error = 1;
  if (!m_doc || m_doc->m_files.empty()) return;
  const CInputfileinfo& first = m_doc->m_files.front();
  const std::string path = m_doc->m_folder + first.FileName;
  if (!probe(path, m_readOnly)) return;
  kv::ThreadUserReport fileMessages(report());
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), first.FormatCode));
  if (!f || !f->Open(kOpenRead, true) || !f->ReadHeader(0)) return;
  // The first file's own channels: a record per channel that it has.
  m_channelCount = f->GetChannelCount();
  for (int i = 1; i <= m_channelCount; ++i) {
    // A channel of storage type 2 whose maximum equals its minimum has no usable range yet. One
    // pass computes the statistics of the channels together, hence the break after the first such
    // channel. The arrays have one extra slot because channels count from 1.
    if (f->GetChannelStorageType(i) == 2 && f->GetPhysicalMax(i) == f->GetPhysicalMin(i)) {
      const std::size_t n = static_cast<std::size_t>(m_channelCount) + 1;
      std::vector<double> mx(n), mn(n), means(n);
      f->AllocateBuffers(nullptr, 0, 0);
      f->CalcStatistics(mx.data(), mn.data(), means.data());
      f->FreeBuffers();
      break;
    }
  }
  m_pointsPerFrame = f->Header().pointsPerFrame;
  m_pointsPerGroup = f->Header().pointsPerGroup;
  m_sampleRate = f->GetSampleRate(-1);
  m_lengthPoints = f->GetSampleCount(-1);
  // A rate of 0 gives a length of 0 seconds instead of a division by zero.
  m_lengthSeconds = m_sampleRate > 0 ? static_cast<double>(m_lengthPoints) / m_sampleRate : 0.0;
  m_fileType = f->GetFileType();
  // Channel i lands in m_records[i - 1]; the other methods rely on this offset.
  for (int i = 1; i <= m_channelCount; ++i) {
    CHeaderInformation r;
    r.numberText = kv::format("%d", i);
    r.name = f->GetChannelName(i);
    r.halfRange = f->GetHalfRange(i);
    r.physicalMin = f->GetPhysicalMin(i);
    r.unit = f->GetChannelUnit(i);
    r.mapNumber = f->GetChannelMapNumber(i);
    r.storageType = f->GetChannelStorageType(i);
    m_records.push_back(r);
  }
  f->Close();
  if (error) *error = 0;
}

kv::UserReport& CHeaderEdit::report() const { return m_report ? *m_report : kv::userReport(); }

// Float channels carry no range to edit, whatever their width.
bool CHeaderEdit::RangeLocked(int channel) const {
  return isFloatStorage(m_records[static_cast<std::size_t>(channel - 1)].storageType);
}

// Changes the read-only bit alone and keeps the other state bits of the cell. The grey background
// follows the lock, so both must be set together.
void CHeaderEdit::LockCell(CGridTable& table, int row, int column, bool locked) {
  CGrid& grid = table.GetGrid();
  const unsigned state = grid.GetItemState(row, column);
  grid.SetItemState(row, column, locked ? (state | CGridCell::kReadOnly) : (state & ~unsigned(CGridCell::kReadOnly)));
  grid.SetItemBkColour(row, column, locked ? kGrey : kGridDefaultColour);
}

void CHeaderEdit::InitDialog(C& c, CGridTable& table) {
  // Filling the grid can look like input by the person; OnGridCellChanged returns at once while
  // this is set.
  m_initialising = true;
  if (m_fileType == 310 || m_fileType == 10320) {
    report().show(kv::LoadString(35479), kv::LoadString(35478), kv::MsgIcon::Warning);
    c.enabled[C::kSave] = false;
  }
  if (m_readOnly) {
    report().show(kv::LoadString(4235), kv::LoadString(35478), kv::MsgIcon::Warning);
    c.enabled[C::kSave] = false;
  }
  // Format 300 offers the framing and time-type controls but no length; for other formats it is
  // the reverse. Half frames start disabled because the choice "keep" is checked, and
  // OnTimeTypeChanged enables them for a drive file.
  if (m_fileType == 300) {
    c.enabled[C::kLength] = c.enabled[C::kEnterLength] = false;
    c.CheckRadio(C::kKeep, {C::kKeep, C::kResponse, C::kDrive});
    c.enabled[C::kHalfFrames] = false;
    c.text[C::kPointsPerFrame] = framingText(m_pointsPerFrame);
    c.text[C::kPointsPerGroup] = framingText(m_pointsPerGroup);
    // Without a listed group size the frame size is shown, the smallest group that holds a whole
    // frame.
    if (c.text[C::kPointsPerGroup].empty()) c.text[C::kPointsPerGroup] = c.text[C::kPointsPerFrame];
  } else {
    for (int id : {C::kHalfFrames, C::kKeep, C::kDrive, C::kResponse, C::kPointsPerFrame, C::kPointsPerGroup})
      c.enabled[id] = false;
  }
  c.text[C::kFileName] = m_doc->m_projectPath.empty() ? m_doc->m_folder + m_doc->m_files.front().FileName
                                                      : std::string(m_doc->m_projectPath);
  c.text[C::kRate] = kv::format("%.6g Hz", m_sampleRate);
  c.CheckRadio(C::kSeconds, {C::kSeconds, C::kPoints});
  c.text[C::kLength].clear();

  const int n = m_channelCount;
  // Row 0 holds the titles and row 1 the check boxes, so channel i is in row i + 1 and the grid
  // needs n + 2 rows.
  table.InitGrid(n + 2, 6, 1, 1);
  const int titles[] = {35700, 35701, 35702, 1562, 1563, 35628};
  for (int k = 0; k < 6; ++k) table.SetItemText(0, k, kv::LoadString(titles[k]));
  if (m_fileType == 300 || m_fileType == 10320) LockCell(table, 1, 4, true);
  if (mapLocked(m_fileType)) LockCell(table, 1, 1, true);
  for (int i = 1; i <= n; ++i) {
    const CHeaderInformation& r = m_records[static_cast<std::size_t>(i - 1)];
    const int row = i + 1;
    table.SetItemText(row, 0, r.numberText);
    table.SetItemInt(row, 1, r.mapNumber, "%d");
    if (mapLocked(m_fileType)) LockCell(table, row, 1, true);
    table.SetItemText(row, 2, r.name);
    if (isFloatStorage(r.storageType)) {
      table.SetItemText(row, 3, "float");
      table.SetItemText(row, 4, "float");
    } else {
      table.SetItemDouble(row, 3, r.physicalMin, "%.6g");
      // The record stores the minimum and half the span: -10 with a half range of 10 shows 10 as
      // the maximum.
      table.SetItemDouble(row, 4, r.physicalMin + 2 * r.halfRange, "%.6g");
    }
    // The range cells start locked for each channel; ticking column 3 or 4 opens them where the
    // channel is not a float one.
    LockCell(table, row, 3, true);
    LockCell(table, row, 4, true);
    table.SetItemText(row, 5, r.unit);
  }
  table.SetRowType(1, kCellCheck);
  table.GetGrid().AutoSize();
  for (int col = 1; col <= 5; ++col) {
    table.SetItemCheck(1, col, m_columns[col]);
    // Greys the check box of the map numbers for formats that do not allow their edit, in step
    // with the locked cells of that column.
    if (CGridCellControl* box = table.GetCellControl(1, col)) box->EnableWindow(!(col == 1 && mapLocked(m_fileType)));
  }
  table.GetGrid().FitColumnToWidth(2);
  m_initialising = false;
}

// Reacts to the check boxes in row 1 and opens or locks the channel cells below. Minimum and
// maximum make sense just as a pair, so columns 3 and 4 share one state.
void CHeaderEdit::OnGridCellChanged(int row, int column, CGridTable& table) {
  if (m_initialising || row != 1 || column < 1 || column > 5) return;
  const bool on = table.GetItemCheck(1, column);
  const bool range = column == 3 || column == 4;
  if (range) m_columns[3] = m_columns[4] = on;
  else m_columns[column] = on;
  for (int i = 1; i <= m_channelCount; ++i) {
    const int row2 = i + 1;
    // An unticked column is locked for every channel; a ticked one stays locked where the channel
    // or the format forbids the edit.
    const bool locked = !on || (range && RangeLocked(i)) || (column == 1 && mapLocked(m_fileType));
    if (range) {
      LockCell(table, row2, 3, locked);
      LockCell(table, row2, 4, locked);
    } else {
      LockCell(table, row2, column, locked);
    }
  }
  // Brings the partner box into line when just one of the two was clicked.
  table.SetItemCheck(1, 3, m_columns[3]);
  table.SetItemCheck(1, 4, m_columns[4]);
}

void CHeaderEdit::OnEnterSampleRate(C& c) {
  const double rate = entryNumber(c.Text(C::kRateEntry));
  // The negated comparison also refuses NaN. On a refusal the old rate and its display stay.
  if (!(rate > 0.0) || !std::isfinite(rate)) {
    report().show(kv::LoadString(35420), kv::LoadString(35401), kv::MsgIcon::Warning);
    return;
  }
  m_sampleRate = rate;
  // Without this flag SaveOne leaves each file its own rate, so a rate merely shown from the first
  // file does not spread to the others.
  m_rateEntered = true;
  c.text[C::kRate] = kv::format("%.6g Hz", m_sampleRate);
}

void CHeaderEdit::OnEnterLength(C& c) {
  const double x = entryNumber(c.Text(C::kLength));
  if (!(x > 0.0) || !std::isfinite(x)) {
    report().show(kv::LoadString(35420), kv::LoadString(35401), kv::MsgIcon::Warning);
    return;
  }
  // Limits the count to the largest 32-bit number before the cast, which drops any fraction.
  auto count = [](double v) { return static_cast<std::uint64_t>(std::min(v, 4294967295.0)); };
  // The entry is read in the unit shown and the other quantity follows from the rate. At 200
  // samples per second, 1000 points give 5 s, and 2.5 s give 500 points.
  if (m_displayMode == 2) {
    m_lengthPoints = count(x);
    m_lengthSeconds = static_cast<double>(m_lengthPoints) / m_sampleRate;
    c.text[C::kLength] = kv::format("%.6g Pt", x);
  } else {
    m_lengthSeconds = x;
    m_lengthPoints = count(m_sampleRate * x);
    c.text[C::kLength] = kv::format("%.6g s", x);
  }
  m_lengthEntered = true;
}

void CHeaderEdit::OnShowSeconds(C& c) {
  // The text is rewritten on a change of unit alone, so a click on the active choice keeps what
  // was typed.
  if (m_displayMode != 1) c.text[C::kLength] = kv::format("%.6g s", m_lengthSeconds);
  m_displayMode = 1;
  c.CheckRadio(C::kSeconds, {C::kSeconds, C::kPoints});
}

void CHeaderEdit::OnShowPoints(C& c) {
  if (m_displayMode != 2) c.text[C::kLength] = kv::format("%.6g Pt", static_cast<double>(m_lengthPoints));
  m_displayMode = 2;
  c.CheckRadio(C::kPoints, {C::kSeconds, C::kPoints});
}

void CHeaderEdit::OnTimeTypeChanged(int radio, C& c) {
  c.CheckRadio(radio, {C::kKeep, C::kResponse, C::kDrive});
  c.enabled[C::kHalfFrames] = radio == C::kDrive;
}

// A group must not be smaller than a frame. Choosing 2048 points per frame with a group of 1024
// raises the group to 2048; since the items are powers of two, a larger group is then a whole
// multiple.
void CHeaderEdit::OnPointsPerFrameChanged(C& c) {
  const int frame = framingItem(c.Text(C::kPointsPerFrame));
  if (frame > framingItem(c.Text(C::kPointsPerGroup))) c.text[C::kPointsPerGroup] = c.Text(C::kPointsPerFrame);
}

// The reverse case: choosing a group of 512 with frames of 1024 lowers the frame to 512.
void CHeaderEdit::OnPointsPerGroupChanged(C& c) {
  const int group = framingItem(c.Text(C::kPointsPerGroup));
  if (framingItem(c.Text(C::kPointsPerFrame)) > group) c.text[C::kPointsPerFrame] = c.Text(C::kPointsPerGroup);
}

// Copies the ticked columns into the records; a column without a tick keeps the values read from
// the first file.
void CHeaderEdit::TakeGridValues(CGridTable& table) {
  for (int col = 1; col <= 5; ++col) m_columns[col] = table.GetItemCheck(1, col);
  m_columns[4] = m_columns[3] = m_columns[3] || m_columns[4];
  for (int i = 1; i <= m_channelCount; ++i) {
    CHeaderInformation& r = m_records[static_cast<std::size_t>(i - 1)];
    const int row = i + 1;
    if (m_columns[1]) r.mapNumber = static_cast<int>(table.GetItemLong(row, 1));
    if (m_columns[2]) r.name = table.GetItemText(row, 2);
    if (m_columns[3] && !RangeLocked(i)) {
      // The minimum must be taken first because the half range is computed from it: -5 and 15 give
      // (15 + 5) / 2 = 10. Float channels are skipped, as their cells hold the word "float".
      r.physicalMin = table.GetItemDouble(row, 3);
      r.halfRange = (table.GetItemDouble(row, 4) - r.physicalMin) / 2.0;
    }
    if (m_columns[5]) r.unit = table.GetItemText(row, 5);
  }
}

CHeaderEdit::SaveResult CHeaderEdit::OnOK(C& c, CGridTable& table) {
  // The two lists describe this attempt alone, so a second try does not name files of the first.
  m_written.clear();
  m_reframed.clear();
  TakeGridValues(table);
  // Answering anything but yes ends here before a file is touched; the records already hold the
  // grid's values by then.
  if (m_rangesDiffer && m_columns[3] &&
      report().show(kv::LoadString(35489), kv::LoadString(35464), kv::MsgIcon::Warning,
                    kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
    return SaveResult::Declined;
  // Re-framing comes before the headers are written, so a file that cannot be re-framed stops the
  // save while the headers are still unedited. ReframeFiles has then shown the message itself.
  if (TakeFraming(c) && !ReframeFiles()) return SaveResult::Stopped;
  for (std::size_t i = 0; i < m_doc->m_files.size(); ++i) {
    std::string why;
    // The first failure ends the loop. Files before it keep their new headers and those after it
    // are not opened.
    if (!SaveOne(i, c, why)) {
      ReportStop(i, why);
      return SaveResult::Stopped;
    }
  }
  // The project is saved after every header was written, and just when the path contains ".PRJ" in
  // any case and the document is a project.
  if (kv::toUpper(m_doc->m_projectPath).find(".PRJ") != std::string::npos)
    if (auto* project = dynamic_cast<CProjektDoc*>(m_doc)) project->OnSaveDocument(m_doc->m_projectPath);
  return SaveResult::Saved;
}

// Only an RPC III first file has the lists enabled; a list that shows no item keeps its value.
bool CHeaderEdit::TakeFraming(const C& c) {
  if (m_fileType != 300 || !c.IsEnabled(C::kPointsPerFrame)) return false;
  const int frame = framingItem(c.Text(C::kPointsPerFrame));
  if (frame == 0) return false;
  const int group = framingItem(c.Text(C::kPointsPerGroup));
  // Without a listed group size the first file's own is kept, then checked against the new frame.
  // With frames of 1024, a stored group of 3000 leaves a remainder of 952 and is replaced by 1024.
  m_newFraming = {frame, group ? group : m_pointsPerGroup};
  // Groups hold whole frames, whatever the lists were left showing.
  if (m_newFraming.pointsPerGroup < frame || m_newFraming.pointsPerGroup % frame != 0)
    m_newFraming.pointsPerGroup = frame;
  // The comparison is with the first file's framing; when both sizes equal it, no file is
  // re-framed.
  return m_newFraming.pointsPerFrame != m_pointsPerFrame || m_newFraming.pointsPerGroup != m_pointsPerGroup;
}

// Every RPC III time history of the list gets the new framing; files of other formats have
// none and are left as they are. The first file that cannot be re-framed stops the save before
// any header is written; it keeps its old layout, the files before it keep their new one.
bool CHeaderEdit::ReframeFiles() {
  for (std::size_t i = 0; i < m_doc->m_files.size(); ++i) {
    const CInputfileinfo& record = m_doc->m_files[i];
    if (record.FormatCode != 300) continue;
    const std::string path = m_doc->m_folder + record.FileName;
    std::string why;
    switch (ReframeRpcFile(path, m_newFraming, why)) {
      case ReframeResult::Reframed: m_reframed.push_back(path); break;
      case ReframeResult::Unchanged: break;
      case ReframeResult::Failed: ReportStop(i, kv::LoadString(39826) + why); return false;
    }
  }
  // Remembered so that a second OK with the same choice does not start the re-framing again.
  m_pointsPerFrame = m_newFraming.pointsPerFrame;
  m_pointsPerGroup = m_newFraming.pointsPerGroup;
  return true;
}

// Builds one message from the failing file and its reason, the files already re-framed, and the
// files whose headers were written. A different text introduces the last part when there are none.
void CHeaderEdit::ReportStop(std::size_t index, const std::string& why) const {
  std::string text = m_doc->m_folder + m_doc->m_files[index].FileName + ": " + why;
  if (!m_reframed.empty()) {
    text += kv::LoadString(39827);
    for (const std::string& r : m_reframed) text += "\n" + r;
  }
  text += kv::LoadString(m_written.empty() ? 39828 : 39829);
  for (const std::string& w : m_written) text += "\n" + w;
  report().show(text, kv::LoadString(35401), kv::MsgIcon::Error);
}

// Changes one file and returns false with the reason in `why`; the caller shows it. The order
// matters: backup, open, remember the RPC values, set the fields, write the header, then put the
// RPC values back.
bool CHeaderEdit::SaveOne(std::size_t index, const C& c, std::string& why) {
  CInputfileinfo& record = m_doc->m_files[index];
  const std::string path = m_doc->m_folder + record.FileName;
  const int code = record.FormatCode;
  // The first edit of a LURAN or DIAdem-style header keeps its state in "<name>.hea".
  if (code == 100 || code == 600) {
    const std::filesystem::path backup(CFilename(path).RemoveExtension() + ".hea");
    std::error_code ec;
    if (!std::filesystem::exists(backup, ec) || std::filesystem::file_size(backup, ec) == 0) {
      kv::copyFile(path, backup, std::filesystem::copy_options::skip_existing, ec);
      // A failed backup stops here, before the file is opened for writing.
      if (ec) {
        why = kv::LoadString(39830) + ec.message();
        return false;
      }
    }
  }
  // Collects the messages raised while the file is opened, so that the first of them can serve as
  // the reason instead of appearing in a box of its own.
  kv::ScriptedUserReport fileMessages;
  kv::ThreadUserReport quiet(fileMessages);
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), code));
  if (!f || !f->Open(kOpenWrite, true) || !f->ReadHeader(0)) {
    why = fileMessages.texts().empty() ? kv::LoadString(39831) : fileMessages.texts().front();
    return false;
  }
  // A file with fewer channels than the table would get records it does not have.
  if (f->GetChannelCount() < m_channelCount) {
    f->Close();
    why = kv::format(kv::LoadString(39832).c_str(), f->GetChannelCount(), m_channelCount);
    return false;
  }
  struct Kept {
    const char* key;
    std::string value;
  };
  std::vector<Kept> kept;
  const bool rpc = code == 300;
  int halfFlag = 0, frames = 0;
  if (rpc) {
    // Read before WriteHeader and put back after it, so that these entries survive the rewrite.
    for (const char* key : {"TIME_TYPE", "REPEATS", "DELTA_T", "FRAMES", "HALF_FRAMES"})
      kept.push_back({key, f->GetHeaderValue(key)});
    // TIME_TYPE must stay first in the list above, because this removes the first entry for a file
    // that is not a time history.
    if (f->GetHeaderValue("FILE_TYPE").find("TIME_HISTORY") == std::string::npos) kept.erase(kept.begin());
    halfFlag = static_cast<int>(kv::parseInt(f->GetHeaderValue("HALF_FRAMES")));
    frames = static_cast<int>(kv::parseInt(f->GetHeaderValue("FRAMES")));
  }
  // The data-file name the header stores stays: a LURAN header names its .DTA there, which the
  // record's own (.RMS) name would replace.
  // The rate is written only when one was entered: each file keeps its own otherwise.
  if (m_rateEntered) {
    f->SetSampleRate(m_sampleRate, -1);
    record.SampleRate = m_sampleRate;
  }
  for (int ch = 1; ch <= m_channelCount; ++ch) {
    const CHeaderInformation& r = m_records[static_cast<std::size_t>(ch - 1)];
    if (m_columns[1] && !mapLocked(code)) f->SetChannelMapNumber(ch, r.mapNumber);
    if (m_columns[2]) f->SetChannelName(ch, r.name);
    // Both sides must be non-float: the record comes from the first file, while this file may
    // store the same channel differently.
    if (m_columns[3] && !isFloatStorage(r.storageType) && !isFloatStorage(f->GetChannelStorageType(ch)))
      f->SetChannelFullScale(ch, r.physicalMin, r.physicalMin + 2 * r.halfRange);
    if (m_columns[5]) f->SetChannelUnit(ch, r.unit);
  }
  // A length applies to a single file that is not RPC. It goes to every channel of the file, even
  // beyond those in the table.
  if (m_doc->m_files.size() == 1 && !rpc && m_lengthEntered)
    for (int ch = 1; ch <= f->GetChannelCount(); ++ch) f->SetSampleCount(ch, m_lengthPoints);
  f->WriteHeader(0, 0);
  if (rpc) {
    for (const Kept& k : kept) {
      // Putting the old DELTA_T back would undo the rate just entered.
      if (std::string(k.key) == "DELTA_T" && m_rateEntered) continue;
      // An empty value was missing or blank before, so there is nothing to restore.
      if (!k.value.empty()) f->ReplaceHeaderValue(k.key, k.value);
    }
    const bool haveHalf = !f->GetHeaderValue("HALF_FRAMES").empty();
    // With "keep" checked neither branch runs and the restored values stand.
    if (c.IsChecked(C::kResponse)) {
      f->ReplaceHeaderValue("TIME_TYPE", "RESPONSE");
      // Turning half frames off adds one to the frame count: 9 frames with the flag at 1 become 10
      // with the flag at 0. This is done just when the header has the entry.
      if (halfFlag == 1 && haveHalf) {
        f->ReplaceHeaderValue("FRAMES", kv::format("%i", frames + 1));
        f->ReplaceHeaderValue("HALF_FRAMES", "0");
      }
    } else if (c.IsChecked(C::kDrive)) {
      f->ReplaceHeaderValue("TIME_TYPE", "DRIVE");
      // Turning them on takes one away, so 10 becomes 9. The test of the old flag prevents a
      // second save from counting down again.
      if (haveHalf && c.IsChecked(C::kHalfFrames) && halfFlag == 0) {
        f->ReplaceHeaderValue("FRAMES", kv::format("%i", frames - 1));
        f->ReplaceHeaderValue("HALF_FRAMES", "1");
      } else if (haveHalf && !c.IsChecked(C::kHalfFrames) && halfFlag == 1) {
        f->ReplaceHeaderValue("FRAMES", kv::format("%i", frames + 1));
        f->ReplaceHeaderValue("HALF_FRAMES", "0");
      }
    }
  }
  f->Close();
  // Entered after the close, so ReportStop lists just files that went through every step.
  m_written.push_back(path);
  return true;
}
