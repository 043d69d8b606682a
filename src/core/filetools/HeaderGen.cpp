/*
 * Keeps the channel records as the master data and shows five of them at a time: StoreRows carries
 * edits from the rows into the records, ShowRows carries records into the rows. Since ShowRows
 * overwrites the row texts, scrolling and changing the count store first. The length is held in
 * seconds and in points, and m_displayMode decides which of the two counts at the save. OnOK turns
 * records, rate and length into a file that gets a header and no samples.
 */
#include "core/filetools/HeaderGen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Globals.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

using C = CHeaderGenControls;

// The entries are read as the C runtime reads a number: the leading number, at most 11
// characters of the text; anything else reads as 0.
double entryNumber(const std::string& text) { return kv::parseDouble(text.substr(0, 11)); }

// Cuts off the fraction: 246.8 gives 246. The negated test sends NaN to 0 together with negative
// numbers, and the upper limit is applied before the cast because converting a double outside the
// target's range is undefined.
std::uint32_t truncatedCount(double x) {
  if (!(x > 0.0)) return 0;
  if (x >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(x);
}

}  // namespace

CHeaderGen::CHeaderGen(CKolvarDoc* document, kv::UserReport* report)
    : m_doc(document), m_report(report) {
  // One channel exists from the start, and SetChannelCount is called only with 1 to kMaxChannels,
  // so the list is never empty.
  m_records.push_back(NewChannel(1));
}

kv::UserReport& CHeaderGen::report() const { return m_report ? *m_report : kv::userReport(); }

CHeaderInformation CHeaderGen::NewChannel(int number) {
  CHeaderInformation r;
  r.numberText = kv::format("%d", number);
  r.name = "Channel No." + r.numberText;
  r.halfRange = 10.0;
  r.centre = 0.0;
  r.unit = "Volt";
  return r;
}

// m_displayMode is not set here: 0 behaves like seconds in OnEnterLength and SampleCount, which
// test only for 2. The number cells are locked once here, since ShowScrollAndRows leaves their
// state alone.
void CHeaderGen::InitDialog(C& c) {
  c.text[C::kFileName] = "DUMMY.RCO";
  c.text[C::kRate] = kv::format("%.5g Hz", m_sampleRate);
  c.text[C::kCount] = kv::format("%d", static_cast<int>(m_records.size()));
  c.CheckRadio(C::kSeconds, {C::kSeconds, C::kPoints});
  c.text[C::kLength] = kv::format("%.5g s", m_lengthSeconds);
  for (int a = 0; a < C::kRows; ++a) c.enabled[C::kNumber[a]] = false;
  ShowScrollAndRows(c);
}

// The scroll bar and the rows after a change of the channel count: the bar shows above five
// channels; rows without a channel are empty and locked.
void CHeaderGen::ShowScrollAndRows(C& c) {
  const int n = static_cast<int>(m_records.size());
  c.scrollMin = 1;
  // The last top channel still fills all five rows: 16 channels give 12, showing 12 to 16; up to
  // five channels give 1.
  c.scrollMax = std::max(1, n - 4);
  c.scrollPos = 1;
  c.visible[C::kScroll] = n > 5;
  for (int a = 0; a < C::kRows; ++a) {
    const bool used = a < n;
    for (const int* ids : {C::kName, C::kRange, C::kPreLoad, C::kUnit}) {
      c.enabled[ids[a]] = used;
      if (!used) c.text[ids[a]].clear();
    }
    if (!used) c.text[C::kNumber[a]].clear();
  }
  ShowRows(1, c);
}

void CHeaderGen::ShowRows(int top, C& c) {
  const int n = static_cast<int>(m_records.size());
  // Callers may pass any position. The clamp keeps the index below within the records: with 7
  // channels top is at most 3, so the last row reads index 6.
  top = std::clamp(top, 1, std::max(1, n - 4));
  for (int a = 0; a < std::min(n, C::kRows); ++a) {
    const CHeaderInformation& r = m_records[static_cast<std::size_t>(top - 1 + a)];
    c.text[C::kNumber[a]] = r.numberText;
    c.text[C::kName[a]] = r.name;
    c.text[C::kRange[a]] = kv::format("%.8g", r.halfRange);
    c.text[C::kPreLoad[a]] = kv::format("%.8g", r.centre);
    c.text[C::kUnit[a]] = r.unit;
  }
  m_top = top;
  c.scrollPos = top;
}

// Relies on m_top still naming the channel in the first row, so it must run before ShowRows moves
// it. The channel number is not read back, because its cell is locked.
void CHeaderGen::StoreRows(C& c) {
  const int n = static_cast<int>(m_records.size());
  for (int a = 0; a < std::min(n, C::kRows); ++a) {
    const std::size_t i = static_cast<std::size_t>(m_top - 1 + a);
    if (i >= m_records.size()) break;
    CHeaderInformation& r = m_records[i];
    r.name = c.Text(C::kName[a]).substr(0, kMaxNameLength);
    r.halfRange = kv::parseDouble(c.Text(C::kRange[a]));
    r.centre = kv::parseDouble(c.Text(C::kPreLoad[a]));
    r.unit = c.Text(C::kUnit[a]);
  }
}

void CHeaderGen::OnVScroll(int code, int position, C& c) {
  if (!c.IsVisible(C::kScroll)) return;
  StoreRows(c);
  const int lo = c.scrollMin, hi = c.scrollMax;
  int t = m_top;
  switch (code) {
    case LineUp: if (t > lo) --t; break;
    case LineDown: if (t < hi) ++t; break;
    // Near either end a page stops at the end. With 16 channels (hi 12), page up goes from 8 to 3
    // but from 4 to 1; page down goes from 6 to 11 but from 8 to 12.
    case PageUp: t = t < lo + 5 ? 1 : t - 5; break;
    case PageDown: t = hi - 5 >= t ? t + 5 : hi; break;
    case ThumbPosition:
    case ThumbTrack: t = position; break;
    default: return;
  }
  ShowRows(t, c);
}

// Unreadable text reads as 0, so a typed zero and a typing error are refused alike. A finite
// negative number passes, and value is set even when false is returned.
bool CHeaderGen::ReadEntry(const C& c, int id, double& value) {
  value = entryNumber(c.Text(id));
  if (value != 0.0 && std::isfinite(value)) return true;
  report().show(kv::LoadString(35420), kv::LoadString(35401), kv::MsgIcon::Warning);
  return false;
}

void CHeaderGen::OnEnterSampleRate(C& c) {
  double rate = 0.0;
  // ReadEntry lets a finite negative number through without a message, so that message comes from
  // here.
  if (!ReadEntry(c, C::kRateEntry, rate) || rate < 0.0) {
    if (rate < 0.0) report().show(kv::LoadString(35420), kv::LoadString(35401), kv::MsgIcon::Warning);
    return;
  }
  m_sampleRate = rate;
  c.text[C::kRate] = kv::format("%.5g Hz", m_sampleRate);
}

void CHeaderGen::OnEnterLength(C& c) {
  StoreRows(c);
  double x = 0.0;
  if (!ReadEntry(c, C::kLength, x)) return;
  // In points the count is cut to a whole number and the seconds follow from it: 2000.7 at 200 Hz
  // gives 2000 points and 10 s. In seconds the entry is kept as typed and the points follow: 1.234
  // s gives 246.
  if (m_displayMode == 2) {
    m_lengthPoints = truncatedCount(x);
    m_lengthSeconds = m_lengthPoints / m_sampleRate;
    c.text[C::kLength] = kv::format("%.8g Pt", static_cast<double>(m_lengthPoints));
  } else {
    m_lengthSeconds = x;
    m_lengthPoints = truncatedCount(m_sampleRate * x);
    c.text[C::kLength] = kv::format("%.5g s", x);
  }
}

void CHeaderGen::OnShowSeconds(C& c) {
  // The text is rewritten only when the mode changes, so a second click on the same button keeps a
  // length that is typed but not yet entered.
  if (m_displayMode != 1) c.text[C::kLength] = kv::format("%.5g s", m_lengthSeconds);
  m_displayMode = 1;
  c.CheckRadio(C::kSeconds, {C::kSeconds, C::kPoints});
}

void CHeaderGen::OnShowPoints(C& c) {
  if (m_displayMode != 2) c.text[C::kLength] = kv::format("%.5g Pt", static_cast<double>(m_lengthPoints));
  m_displayMode = 2;
  c.CheckRadio(C::kPoints, {C::kSeconds, C::kPoints});
}

// Growing appends default channels numbered onwards from the last; shrinking drops records from
// the end with their edits. The rows are reloaded from the records afterwards, so the caller must
// have run StoreRows.
void CHeaderGen::SetChannelCount(int count, C& c) {
  const int n = static_cast<int>(m_records.size());
  for (int i = n + 1; i <= count; ++i) m_records.push_back(NewChannel(i));
  if (count < n) m_records.resize(static_cast<std::size_t>(count));
  c.text[C::kCount] = kv::format("%d", count);
  ShowScrollAndRows(c);
}

void CHeaderGen::OnEnterChannelCount(C& c) {
  StoreRows(c);
  const double b = entryNumber(c.Text(C::kCount));
  // The last test catches fractions: 0.5 is above 0 but would be cut to no channels at all.
  if (!(b > 0.0) || b > kMaxChannels || static_cast<int>(b) < 1) {
    report().show(kv::LoadString(35420), kv::LoadString(35401), kv::MsgIcon::Warning);
    return;
  }
  SetChannelCount(static_cast<int>(b), c);
}

void CHeaderGen::OnChooseFile(const std::string& path, C& c) {
  if (path.empty()) return;
  const std::filesystem::path p(path);
  // The slash is needed because OnOK joins folder and name without adding one.
  if (m_doc) m_doc->m_folder = p.parent_path().string() + "/";
  c.text[C::kFileName] = p.filename().string();
}

// In seconds the product is formed at the save, so a rate entered after the length still counts:
// 10 s gives 2000 points at 200 Hz and 5000 at 500 Hz. In points the count stays whatever the
// rate.
std::uint32_t CHeaderGen::SampleCount() const {
  if (m_displayMode == 2) return m_lengthPoints;
  return truncatedCount(m_lengthSeconds * m_sampleRate);
}

bool CHeaderGen::OnOK(C& c) {
  StoreRows(c);
  const std::string name = kv::trim(c.Text(C::kFileName));
  if (name.empty() || name.find('/') != std::string::npos) {
    report().show(kv::LoadString(35420), kv::LoadString(35401), kv::MsgIcon::Warning);
    return false;
  }
  // A count typed without its Enter button is not taken unasked: the file gets the channels
  // that have records.
  const double typed = entryNumber(c.Text(C::kCount));
  if (static_cast<int>(typed) != static_cast<int>(m_records.size())) {
    const int wanted = static_cast<int>(typed);
    // Yes changes the records, No puts the real count back into the field and saves with it,
    // Cancel returns to the dialog. A number outside 1 to 16 is replaced by the real count without
    // a question.
    if (wanted >= 1 && wanted <= kMaxChannels) {
      const auto answer = report().show(
          kv::format(kv::LoadString(39846).c_str(), wanted),
          kv::LoadString(35411), kv::MsgIcon::Question, kv::MsgButtons::YesNoCancel);
      if (answer == kv::MsgAnswer::Cancel) return false;
      if (answer == kv::MsgAnswer::Yes) SetChannelCount(wanted, c);
      else c.text[C::kCount] = kv::format("%d", static_cast<int>(m_records.size()));
    } else {
      c.text[C::kCount] = kv::format("%d", static_cast<int>(m_records.size()));
    }
  }

  const std::string folder = m_doc ? std::string(m_doc->m_folder) : std::string();
  const std::string path = folder + name;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (report().show(kv::format(kv::LoadString(1624).c_str(), name.c_str()), kv::LoadString(35411),
                      kv::MsgIcon::Question, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
      return false;
  }

  // Counted only now, because a Yes above may have changed the number of records.
  const int n = static_cast<int>(m_records.size());
  // The file layer says itself why a file cannot be made; the dialog then stays open.
  kv::ThreadUserReport fileMessages(report());
  auto file = std::make_unique<CRPCFile>(CFilename(path));
  if (!file->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, true))
    return false;
  file->SetFileType(300);
  file->InitNewFile(0, nullptr, n, SampleCount(), 0, 0, 1);
  // Channel 0 is set up as the template from which each real channel is initialised below, before
  // its own range, name and unit replace the template's.
  file->InitChannel(0, nullptr);
  file->SetSampleRate(m_sampleRate, -1);
  file->AddParentFile(name);
  file->SetOperation(GetProgramTitle() + " Header-Gen");
  for (int i = 1; i <= n; ++i) {
    const CHeaderInformation& r = m_records[static_cast<std::size_t>(i - 1)];
    file->InitChannel(i, file->GetChannel(0));
    // The file's full scale is the range as shown: an entry of 10 is -10 .. +10.
    const double v = std::fabs(r.halfRange);
    file->SetChannelFullScale(i, -v, v);
    file->SetChannelName(i, r.name);
    file->SetChannelUnit(i, r.unit);
  }
  file->PrepareLayout();
  file->WriteHeader(0, 0);
  file->Close();
  // Set only after the file is closed, so a save that returned false leaves the previous path in
  // place.
  m_written = path;
  return true;
}
