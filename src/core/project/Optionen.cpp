/*
 * Keeps the processing settings as edited copies. The constructor takes texts, channels and file
 * records out of the document, FillGrid turns the records into cell texts, and ApplySampleRange
 * and ReadGrid turn the texts back into records. Row i of m_grid belongs to record i of m_files,
 * and the records carry the values across a change of unit. Each switch therefore reads the grid
 * under the old setting, changes its flag and refills the texts. Nothing reaches the document
 * before Apply, which finishes every step that can reject an entry before it copies.
 */
#include "core/project/Optionen.h"

#include <cmath>
#include <cstdlib>

#include "core/documents/KolvarDoc.h"
#include "core/general/ChannelSelection.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace {

// Stands in an End cell for the last sample of the file; it is matched exactly, so "max" is a bad
// entry.
constexpr const char* kMax = "MAX";

// Lets a decimal comma be typed: "1,5" is parsed as 1.5.
std::string commaToDot(std::string s) {
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// A number and the text after it.
double leadingNumber(const std::string& text, std::string& rest) {
  const std::string s = commaToDot(text);
  const char* begin = s.c_str();
  char* end = nullptr;
  // Text that does not start with a number gives 0 and comes back whole in `rest`;
  // ApplySampleRange relies on this to recognise "MAX".
  const double v = kv::strtodC(begin, &end);
  rest = end ? std::string(end) : std::string();
  // An entry too large for a double, or the words "inf" and "nan", counts as 0, so no infinite
  // value reaches the sample arithmetic.
  return std::isfinite(v) ? v : 0.0;
}

double numberOf(const std::string& text) {
  std::string rest;
  return leadingNumber(text, rest);
}

// A sample number from a value that may be negative or huge: at least 0.
std::uint64_t sampleOf(double v) {
  // Written as a negation so that NaN, which fails every comparison, also ends here.
  if (!(v > 0.0)) return 0;
  // Converting a double beyond the 64-bit range is undefined; this limit lies just below 2^64,
  // about 1.845e19.
  if (v >= 1.8e19) return UINT64_MAX;
  return static_cast<std::uint64_t>(v);
}

std::string pointsText(std::uint64_t v) { return kv::format("%li", static_cast<long>(v)); }

}  // namespace

COptionenSettings::COptionenSettings(const CKolvarDoc& doc)
    : m_objectText(doc.m_objectText),
      m_appendixText(doc.m_appendixText),
      m_channelText(FormatChannelList(&doc.m_channels)),
      m_channelCount(doc.m_channelCount),
      m_standardValues(doc.m_standardValues != 0),
      m_files(doc.m_files) {
  // The output name is preset from the first file without folder and extension: "sub\run7.DAT"
  // gives "run7".
  if (!m_files.empty()) {
    CFilename name = m_files.front().FileName;
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    m_outputName = name.RemoveExtension();
  }
  FillGrid();
}

const COptionenSettings::Row& COptionenSettings::Headers() {
  static const Row headers = {"Nr.", "Dateiname", "Messabschnitt", "Mult.", "Länge [km]",
                              "Zähler", "Start", "Ende"};
  return headers;
}

// Samples count from 1 but time from 0: at 100 Hz, StartSample 201 is shown as 2.0000 seconds.
// Raising a stored 0 to 1 keeps the unsigned `first - 1` from wrapping round to a huge number.
std::string COptionenSettings::StartText(const CInputfileinfo& f) const {
  if (m_standardValues) return m_seconds ? "0.0" : "1";
  const std::uint64_t first = std::max<std::uint64_t>(f.StartSample, 1);
  return m_seconds ? kv::format("%.4f", static_cast<double>(first - 1) / f.SampleRate) : pointsText(first);
}

// `shown` is the text now in the cell. "MAX" survives a refill as long as the standard values are
// off; with them on, the cell always gets the number of the last sample, so 1000 samples at 100 Hz
// give 9.9900.
std::string COptionenSettings::EndText(const CInputfileinfo& f, const std::string& shown) const {
  if (m_standardValues)
    return m_seconds ? kv::format("%.4f", (static_cast<double>(f.SampleCount) - 1.0) / f.SampleRate)
                     : pointsText(f.SampleCount);
  if (shown == kMax) return kMax;
  const std::uint64_t last = std::max<std::uint64_t>(f.EndSample, 1);
  return m_seconds ? kv::format("%.4f", static_cast<double>(last - 1) / f.SampleRate) : pointsText(last);
}

void COptionenSettings::FillGrid() {
  m_grid.resize(m_files.size());
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    const CInputfileinfo& f = m_files[i];
    Row& r = m_grid[i];
    r[Nr] = kv::format("%i", static_cast<int>(i + 1));
    r[Name] = f.FileName;
    r[Section] = f.Description;
    r[Mult] = kv::format("%.3f", f.Factor);
    r[Length] = kv::format("%.3f", f.Distance);
    r[Counter] = kv::format("%.3f", f.Number);
    r[Start] = StartText(f);
    // The cell's old text goes in as `shown`; a row just added by the resize has an empty one and
    // gets a number.
    r[End] = EndText(f, r[End]);
  }
}

// Factors are taken for every file before the ranges, and with the standard values on they are all
// that is taken. The first bad Start or End stops the walk: the files before it already have their
// new range, the bad one and those after it keep the old one.
bool COptionenSettings::ApplySampleRange(kv::UserReport& report) {
  m_grid.resize(m_files.size());
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    m_files[i].Factor = numberOf(m_grid[i][Mult]);
    m_files[i].Distance = numberOf(m_grid[i][Length]);
    m_files[i].Number = numberOf(m_grid[i][Counter]);
  }
  if (m_standardValues) return true;
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    CInputfileinfo& f = m_files[i];
    std::string rest;
    const double start = leadingNumber(m_grid[i][Start], rest);
    bool bad = !rest.empty();
    const double end = leadingNumber(m_grid[i][End], rest);
    // Only the bare word selects the last sample. "5MAX" also leaves "MAX" as its rest, but is
    // read as the number 5.
    const bool endIsMax = rest == kMax && commaToDot(m_grid[i][End]) == kMax;
    if (!rest.empty() && rest != kMax) bad = true;
    if (bad) {
      report.show(kv::LoadString(35407), kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
    const std::uint64_t n = f.SampleCount;
    const double rate = f.SampleRate > 0.0 ? f.SampleRate : 1.0;
    std::uint64_t first, last;
    if (m_seconds) {
      // Adding 1 turns time into a sample number counted from 1, and the extra 0.1 absorbs
      // rounding before the fraction is cut off. At 100 Hz, 0.29 s multiplies to
      // 28.999999999999996; with 1.1 added this gives sample 30, with 1 alone it would give 29.
      first = sampleOf(start * rate + 1.1);
      last = endIsMax ? n : sampleOf(end * rate + 1.1);
    } else {
      // Whole numbers stay as they are (7 becomes 7.9, then 7), while a clear fraction moves up to
      // the next sample: 5.3 becomes 6.2, then 6.
      first = sampleOf(start + 0.9);
      last = endIsMax ? n : sampleOf(end + 0.9);
    }
    // The order matters: `last` is cut to the sample count before it is raised to `first`, so a
    // reversed entry shrinks to one sample. Start 500 and End 200 give 500 to 500.
    if (first == 0) first = 1;
    if (last > n) last = n;
    if (last < first) last = first;
    f.StartSample = first;
    f.EndSample = last;
  }
  return true;
}

bool COptionenSettings::ReadGrid(kv::UserReport& report) {
  if (!m_standardValues && !ApplySampleRange(report)) return false;
  // With the standard values on, ApplySampleRange has not sized the grid in this call, so the loop
  // stops at the shorter of the two lists.
  for (std::size_t i = 0; i < m_files.size() && i < m_grid.size(); ++i) {
    m_files[i].Description = m_grid[i][Section];
    // Every file taking part is evaluated with statistics and counting; a file the person took
    // out of every analysis stays out.
    if (m_files[i].FileKind != 0) m_files[i].FileKind |= 1 | 2;
  }
  return true;
}

// The texts are read under the old flag first, or edits made so far would be lost in the refill.
// The result is not used: a bad entry is reported and the switch still takes place.
void COptionenSettings::SetStandardValues(bool on, kv::UserReport& report) {
  ReadGrid(report);
  m_standardValues = on;
  if (on) {
    m_channelText = m_channelCount == 1 ? kv::format("%d", 1) : kv::format("1-%d", m_channelCount);
    m_channelEditEnabled = false;
    for (CInputfileinfo& f : m_files) {
      f.StartSample = 1;
      f.EndSample = f.SampleCount;
    }
  } else {
    m_channelEditEnabled = true;
  }
  // Switching on takes only the factors here. Switching off parses the Start and End texts, which
  // still show the whole file: at 100 Hz, "0.0" and "9.9900" read back as samples 1 and 1000.
  ApplySampleRange(report);
  FillGrid();
}

// The texts must be read before the flag changes, because the same digits mean something else in
// the other unit. At 100 Hz, "2.0000" seconds becomes sample 201 and is then shown as "201".
void COptionenSettings::SetUnitSeconds(bool seconds, kv::UserReport& report) {
  ReadGrid(report);
  m_seconds = seconds;
  FillGrid();
}

// Changes only the cell texts; the records follow with the next ApplySampleRange. Until then the
// record's StartSample is the last accepted start, and an out-of-range Start falls back to it.
void COptionenSettings::CellEdited(int row, int column) {
  if (row < 0 || row >= static_cast<int>(m_files.size()) || (column != Start && column != End)) return;
  const CInputfileinfo& f = m_files[row];
  Row& r = m_grid[row];
  const double rate = f.SampleRate > 0.0 ? f.SampleRate : 1.0;
  const double n = static_cast<double>(f.SampleCount);
  const double first = static_cast<double>(f.StartSample);
  auto sec = [](double v) { return kv::format("%.2f", v); };
  auto pts = [](double v) { return pointsText(sampleOf(v)); };
  if (column == Start) {
    double v = numberOf(r[Start]);
    if (m_seconds) {
      if (v < 0 || v > (n - 1) / rate) v = (first - 1) / rate;
      r[Start] = sec(v);
      // A crossed End moves to one sample after the new Start: at 100 Hz, Start 5.00 with End 4.00
      // gives End 5.01. "MAX" never crosses and is left alone.
      if (r[End] != kMax && numberOf(r[End]) <= v) r[End] = sec(v + 1 / rate);
    } else {
      if (v < 1 || v > n - 1) v = first;
      r[Start] = pts(v);
      if (r[End] != kMax && numberOf(r[End]) <= v) r[End] = pts(v + 1);
    }
    return;
  }
  // Ending an edit on "MAX" replaces the word with a number. For 1000 samples at 100 Hz this is
  // 10.00, which reads back as sample 1001 and is then cut to 1000.
  if (r[End] == kMax) {
    r[End] = m_seconds ? sec(n / rate) : pts(n);
    return;
  }
  double e = numberOf(r[End]);
  if (m_seconds) {
    // An End too close to the file's start, or past its last sample, means the whole file rather
    // than the nearest limit.
    if (e <= 2 / rate || e > (n - 1) / rate) e = n / rate;
    r[End] = sec(e);
    if (numberOf(r[Start]) >= e) r[Start] = sec(e - 1 / rate);
  } else {
    if (e < 2 || e > n) e = n;
    r[End] = pts(e);
    if (numberOf(r[Start]) >= e) r[Start] = pts(e - 1);
  }
}

// The standard values go off first, since they stand for all channels and lock the channel entry.
// Channels 1, 3 and 5 become "1,3,5" in the entry and "1 3 5 " in the profile.
void COptionenSettings::ChannelsChosen(const std::vector<int>& channels, kv::UserReport& report) {
  SetStandardValues(false, report);
  std::string text, stored;
  for (int c : channels) {
    text += kv::format("%i,", c);
    stored += kv::format("%d ", c);
  }
  if (!text.empty()) text.pop_back();
  m_channelText = text;
  kv::Profile::user().writeString("Last_used", "Time Extract", stored);
}

bool COptionenSettings::Apply(CKolvarDoc& doc, kv::UserReport& report) {
  if (m_objectText.size() > 256) m_objectText.resize(256);
  if (m_appendixText.size() > 256) m_appendixText.resize(256);
  // Called ahead of ReadGrid because ReadGrid skips it when the standard values are on, and the
  // factors would then not be taken.
  if (!ApplySampleRange(report)) return false;
  if (!ReadGrid(report)) return false;
  // Parsed into a copy, so a bad channel entry returns with the document's own list untouched.
  ChannelList channels = doc.m_channels;
  if (!ParseChannelSelection(m_channelText, m_channelCount, &channels, report)) return false;
  doc.m_channels = std::move(channels);
  doc.m_objectText = m_objectText;
  // Copied field by field: fields not listed, such as ResultType and ClassCount, keep the
  // document's values.
  for (std::size_t i = 0; i < m_files.size() && i < doc.m_files.size(); ++i) {
    const CInputfileinfo& f = m_files[i];
    CInputfileinfo& d = doc.m_files[i];
    d.FileName = f.FileName;
    d.Description = f.Description;
    d.FormatCode = f.FormatCode;
    d.FileKind = f.FileKind;
    d.StartSample = f.StartSample;
    d.EndSample = f.EndSample;
    d.SampleCount = f.SampleCount;
    d.ChannelCount = f.ChannelCount;
    d.SampleRate = f.SampleRate;
    d.Factor = f.Factor;
    d.Distance = f.Distance;
    d.Number = f.Number;
  }
  for (const CInputfileinfo& f : m_files) {
    // Without any text to store, no information file is written, and one already there stays as it
    // is.
    if (m_objectText.empty() && f.Description.empty()) continue;
    // The information file beside the data file, made anew; one that cannot be written is
    // named and passed over.
    const CFilename path = CFilename(doc.m_folder + f.FileName).RemoveExtension() + ".INF";
    const std::string text = kv::utf8ToCp1252(m_objectText) + "\r\n" + kv::utf8ToCp1252(f.Description);
    if (!kv::writeFileAtomically(path.ToPath(), text))
      kv::userReport().show(kv::format(kv::LoadString(62141).c_str(), std::string(path).c_str()), kv::LoadString(35401),
                            kv::MsgIcon::Error);
  }
  doc.m_standardValues = m_standardValues ? 1 : 0;
  doc.m_appendixText = m_appendixText;
  kv::Profile::user().writeString("Last_used", "Appendix", m_appendixText);
  return true;
}

// The name is checked before Apply, so an empty one leaves the document unchanged, and the result
// name is set only once Apply has succeeded. An extension typed by the person is dropped:
// "run7.RAI" gives "run7".
bool COptionenSettings::ApplySingle(CKolvarDoc& doc, kv::UserReport& report) {
  if (m_outputName.empty()) {
    report.show(kv::LoadString(35410), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  std::string name = m_outputName;
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  if (!Apply(doc, report)) return false;
  doc.SetResultName(CFilename(name));
  return true;
}
