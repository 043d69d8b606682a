/*
 * Turns the statistics table of a batch run into criterion values per file and channel and lays
 * them out in an Excel workbook. ComputeExtremesValues derives the values first;
 * WriteExtremesWorkbook then arranges them and adds durations, sums and equivalent loads. Its
 * sheets come from a SheetPlacer, which hides whether the workbook is new or a template, and are
 * filled through the 1-based helpers Text and Number. Files, channels and criteria also count from
 * 1, so element 0 of those arrays is padding. The target file is not written before the final
 * save.
 */
#include "core/batch/ExtremesWorkbook.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "core/batch/BatchAnalysis.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/ChannelSelection.h"
#include "core/general/Filename.h"
#include "core/general/Globals.h"
#include "core/general/TextScanners.h"
#include "core/services/WorkbookSave.h"
#include "office/Workbook.h"
#include "platform/Format.h"
#include "platform/SystemInfo.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

using kv::office::CellFormat;
using kv::office::Workbook;
using kv::office::Worksheet;

constexpr int kMin = kCritMin, kMax = kCritMax, kRms = kCritRms, kCrest = kCritCrest,
              kRangeUsage = kCritRangeUsage, kMean = kCritMean, kDamage = kCritDamage,
              kDamageEquivalent = kCritDamageEquivalent, kFullScale = kCritFullScale;

CellFormat Bold() {
  CellFormat f;
  f.bold = true;
  f.hAlign = kv::office::HAlign::Center;
  return f;
}

CellFormat BoldBordered() {
  CellFormat f = Bold();
  f.border = kv::office::BorderWeight::Thin;
  return f;
}

// The export's format goes on top of what the cell has (a template's fill or font stays where
// the export only asks for bold or a frame).
void Overlay(Worksheet& s, std::size_t row, std::size_t col, const CellFormat& f) {
  CellFormat& into = s.format(row - 1, col - 1);
  // A field that equals the default counts as not asked for. An overlay can therefore switch bold
  // on but never off, and cannot set a colour or border back to its default.
  const CellFormat none;
  if (f.bold) into.bold = true;
  if (f.hAlign != none.hAlign) into.hAlign = f.hAlign;
  if (f.vAlign != none.vAlign) into.vAlign = f.vAlign;
  if (f.border != none.border) into.border = f.border;
  if (f.fillColor != none.fillColor) into.fillColor = f.fillColor;
  if (f.fontColor != none.fontColor) into.fontColor = f.fontColor;
  if (f.fontSize != none.fontSize) into.fontSize = f.fontSize;
  if (!f.numberFormat.empty()) into.numberFormat = f.numberFormat;
}
// Excel cells are named from 1 here, as the layout below is laid out.
void Text(Worksheet& s, std::size_t row, std::size_t col, const std::string& t,
          const CellFormat* f = nullptr) {
  s.setText(row - 1, col - 1, t);
  if (f) Overlay(s, row, col, *f);
}
void Number(Worksheet& s, std::size_t row, std::size_t col, double v, const CellFormat* f = nullptr) {
  // NaN and infinities are written as 0, so a value that could not be computed looks like a real
  // zero in the sheet.
  s.setNumber(row - 1, col - 1, std::isfinite(v) ? v : 0.0);
  if (f) Overlay(s, row, col, *f);
}
// Columns whose width a template sets keep it.
void Fit(Worksheet& s, std::size_t firstCol, std::size_t lastCol) {
  for (std::size_t c = firstCol; c <= lastCol; ++c)
    if (!s.isStoredColumnWidth(c - 1)) s.autoFitColumn(c - 1);
}

// The first n characters of a UTF-8 text, cut on a character boundary.
std::string CutUtf8(const std::string& s, std::size_t n) {
  std::size_t chars = 0, i = 0;
  for (; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so only the other bytes are counted.
    // Cutting "Schädigung" to 4 characters keeps the 5 bytes of "Schä".
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == n) break;
      ++chars;
    }
  }
  return s.substr(0, i);
}

// A sheet name as a workbook takes it: without []:*?/\, at most 31 characters.
std::string CleanSheetText(const std::string& name) {
  std::string clean;
  for (char ch : name)
    if (std::string_view("[]:*?/\\").find(ch) == std::string_view::npos) clean += ch;
  // Reached for an empty name and for one made up of forbidden characters only.
  if (clean.empty()) clean = "Sheet";
  return CutUtf8(clean, 31);
}

// A sheet name a workbook takes: clean, and unique in the workbook.
std::string SheetName(const Workbook& wb, const std::string& name) {
  const std::string clean = CleanSheetText(name);
  std::string candidate = clean;
  // The tail takes its room from the name, which keeps the result within 31 characters: a taken
  // name of 31 characters becomes its first 29 plus "_2". The tail is plain ASCII, so its byte
  // size equals its character count.
  for (int n = 2; !wb.checkSheetName(candidate).empty() && n < 10000; ++n) {
    const std::string tail = "_" + std::to_string(n);
    candidate = CutUtf8(clean, 31 - tail.size()) + tail;
  }
  return candidate;
}

// Where the export's sheets go. A new workbook gets them one after another. A template's sheet
// of the same name (without regard to case) is written into, once; a sheet the template lacks
// goes in front of the template's own sheets, in the export's order.
class SheetPlacer {
 public:
  SheetPlacer(Workbook& wb, bool fromTemplate) : m_wb(wb), m_template(fromTemplate) {
  }
  // The reference points into the workbook's sheet list, and a later insertion there may move the
  // sheets. Finish writing one sheet before asking for the next.
  Worksheet& operator()(const std::string& name) {
    if (!m_template) return m_wb.addSheet(SheetName(m_wb, name));
    const std::string clean = CleanSheetText(name);
    // The first m_added sheets are the export's own insertions and are skipped. m_used stores
    // places relative to the first template sheet, so they stay right when more sheets go in
    // front: template place 2 is index 3 after one insertion.
    for (std::size_t i = m_added; i < m_wb.sheets().size(); ++i) {
      Worksheet& s = m_wb.sheets()[i];
      if (m_used.count(i - m_added) == 0 && kv::iequals(s.name(), clean)) {
        m_used.insert(i - m_added);
        return s;
      }
    }
    const std::string fresh = SheetName(m_wb, name);
    auto at = m_wb.sheets().insert(m_wb.sheets().begin() + static_cast<std::ptrdiff_t>(m_added), Worksheet(fresh));
    ++m_added;
    return *at;
  }

 private:
  Workbook& m_wb;
  bool m_template;
  std::size_t m_added = 0;
  std::set<std::size_t> m_used;  // template sheets written into, by their place among them
};

// Solves the S-N line for the amplitude that causes `damage` in DEL cycles: damage = DEL / LC * (A
// / ELim)^k, resolved for A. With ELim 100, LC 1e6, DEL 2e6 and k 5, a damage of 2 gives 100 and a
// damage of 64 gives 200. The negated comparison also turns a NaN damage into 0.
double Del(const CMainDamageParams& p, double damage, double k) {
  if (!(damage > 0.0) || p.DEL <= 0.0) return 0.0;
  if (k <= 0.0) return 0.0;
  return p.ELim * std::pow(p.LC * damage / p.DEL, 1.0 / k);
}

// The S-N parameters of position c of the run's channel list.
const CMainDamageParams& ChannelParams(const CKolvarDoc& doc, const std::vector<unsigned>& channels,
                                       std::size_t c) {
  // Static, because a reference to it is returned when the document has no parameters at all.
  static const CMainDamageParams none;
  // The list holds channel numbers from 1 while the parameters are stored from 0. A channel beyond
  // the stored parameters falls back to the first set.
  const std::size_t i = channels[c] > 0 ? channels[c] - 1 : 0;
  if (i < doc.m_damageParams.size()) return doc.m_damageParams[i];
  return doc.m_damageParams.empty() ? none : doc.m_damageParams.front();
}

}  // namespace

const char* ExtremesCriterionLabel(int k) {
  static const char* const labels[] = {"",
                                       "Minimum",
                                       "Maximum",
                                       "RMS",
                                       "Extremwerte",
                                       "Crest",
                                       "Aussteuerung",
                                       "Steigung",
                                       "DC Signal Dauer",
                                       "Crest Steigung",
                                       "Mean",
                                       "Schädigung",
                                       "Schädigungsäquivalente Amp.",
                                       "Full scale"};
  return k >= 1 && k < kCritEnd ? labels[k] : "";
}

std::filesystem::path ExtremesWorkbookPath(const CKolvarDoc& doc) {
  return CFilename(doc.m_folder + TitleBase(doc.m_title) + ".xlsx").ToPath();
}

ExtremesValues ComputeExtremesValues(const CKolvarDoc& doc, const CStatTable& table,
                                     const std::vector<std::size_t>& rowFile,
                                     const std::vector<unsigned>& channels) {
  const std::size_t N = rowFile.size();
  const std::size_t M = channels.empty() ? 0 : channels.size() - 1;
  constexpr int kCriterionCount = kCritEnd;
  constexpr int kExtreme = kCritExtreme, kSlope = kCritSlope, kSlopeCrest = kCritSlopeCrest;
  ExtremesValues out;
  out.files = N;
  out.channels = M;
  // values[k][f][c], f and c from 1.
  std::vector<std::vector<std::vector<double>>>& v = out.value;
  v.assign(
      kCriterionCount, std::vector<std::vector<double>>(N + 1, std::vector<double>(M + 1, 0.0)));
  // A row or channel the table does not hold reads as 0.0, so a column filled for fewer files or
  // channels does no harm here.
  auto at = [&](int column, std::size_t row, std::size_t c) {
    const auto& col = table.values[column];
    return row < col.size() && c < col[row].size() ? col[row][c] : 0.0;
  };
  auto params = [&](std::size_t c) -> const CMainDamageParams& { return ChannelParams(doc, channels, c); };
  for (std::size_t f = 1; f <= N; ++f) {
    const std::size_t rec = rowFile[f - 1];
    // A record outside the file list counts once, with multiplier 1.
    const double mult = rec < doc.m_files.size() ? doc.m_files[rec].Factor : 1.0;
    for (std::size_t c = 1; c <= M; ++c) {
      v[kMin][f][c] = at(CStatTable::Minimum, f, c);
      v[kMax][f][c] = at(CStatTable::Maximum, f, c);
      v[kRms][f][c] = at(CStatTable::Rms, f, c);
      v[kRangeUsage][f][c] = at(CStatTable::RangeUsage, f, c);
      v[kSlope][f][c] = at(CStatTable::LargestStep, f, c);
      v[kMean][f][c] = at(CStatTable::Mean, f, c);
      v[kFullScale][f][c] = at(CStatTable::FullScaleRef, f, c);
      const double mn = v[kMin][f][c], mx = v[kMax][f][c];
      // Keeps the sign of the larger magnitude: -5 and 3 give -5. On a tie the maximum wins, so -4
      // and 4 give 4.
      v[kExtreme][f][c] = std::fabs(mn) > std::fabs(mx) ? mn : mx;
      // The crest factor is the extreme's magnitude over the RMS. A channel without signal has RMS
      // 0 and gets crest 0 instead of a division by zero.
      v[kCrest][f][c] = v[kRms][f][c] > 0.0 ? std::fabs(v[kExtreme][f][c]) / v[kRms][f][c] : 0.0;
      const double stepRms = at(CStatTable::StepRms, f, c);
      v[kSlopeCrest][f][c] = stepRms > 0.0 ? v[kSlope][f][c] / stepRms : 0.0;
      // The damage column is indexed by the file's place in the list, from 0.
      v[kDamage][f][c] = at(CStatTable::Damage, rec, c) * mult;
      // Uses the damage after multiplication, so the amplitude stands for all repetitions of the
      // file, and the channel's own slope k.
      v[kDamageEquivalent][f][c] = Del(params(c), v[kDamage][f][c], params(c).k);
    }
  }
  std::vector<std::vector<double>>& overall = out.overall;
  overall.assign(kCriterionCount, std::vector<double>(M + 1, 0.0));
  // The first file seeds the result in place of the initial 0.0; otherwise minima of 3 and 5 would
  // yield 0 and not 3. Every criterion but the minimum keeps the largest value, including the
  // mean: means of 2 and -5 give 2. Without files all entries stay 0.0.
  for (int k = 1; k < kCriterionCount; ++k)
    for (std::size_t c = 1; c <= M; ++c)
      for (std::size_t f = 1; f <= N; ++f)
        overall[k][c] = f == 1 ? v[k][f][c]
                        : k == kMin ? std::min(overall[k][c], v[k][f][c])
                                    : std::max(overall[k][c], v[k][f][c]);

  return out;
}

bool WriteExtremesWorkbook(const std::filesystem::path& path, const CKolvarDoc& doc,
                           const CStatTable& table, const std::vector<std::size_t>& rowFile,
                           const std::vector<unsigned>& channels, std::string* error,
                           const std::string& templatePath) {
  const std::size_t N = rowFile.size();
  const std::size_t M = channels.empty() ? 0 : channels.size() - 1;
  const CellFormat bold = Bold(), header = BoldBordered();

  const ExtremesValues values = ComputeExtremesValues(doc, table, rowFile, channels);
  const auto& v = values.value;
  const auto& overall = values.overall;
  auto params = [&](std::size_t c) -> const CMainDamageParams& { return ChannelParams(doc, channels, c); };
  auto name = [&](std::size_t c) {
    return c < doc.m_channelNames.size() ? doc.m_channelNames[c] : std::string();
  };
  auto unit = [&](std::size_t c) {
    return c < doc.m_channelUnits.size() ? doc.m_channelUnits[c] : std::string();
  };
  // Unlike ComputeExtremesValues, this does no range check: each entry of rowFile must be a valid
  // index into the document's file list.
  auto record = [&](std::size_t f) -> const CInputfileinfo& {
    return doc.m_files[rowFile[f - 1]];
  };

  // With a template the export writes into its sheets and keeps what else it holds.
  Workbook wb;
  if (!templatePath.empty()) {
    std::string why;
    const std::filesystem::path from = CFilename(templatePath).ToPath();
    // The extension alone, without regard to case, picks the reader; anything but ".xls" is read
    // as the newer format.
    std::optional<Workbook> opened = kv::iequals(from.extension().string(), ".xls")
                                         ? Workbook::loadXls(from, &why)
                                         : Workbook::load(from, &why);
    // Ends before the target is touched, so a result file from an earlier export survives an
    // unreadable template.
    if (!opened) {
      if (error) *error = templatePath + ": " + why;
      return false;
    }
    wb = std::move(*opened);
  }
  SheetPlacer place(wb, !templatePath.empty());
  {
    Worksheet& s = place("Information:");
    Text(s, 5, 1, GetProgramTitle(), &bold);
    Text(s, 5, 5, "Bearbeiter", &bold);
    Text(s, 5, 6, kv::userName(), &bold);
    const char* heads[] = {"Dateiname", "Messabschnitt", "Dauer [h]", "Beginn [sec]", "Ende [sec]",
                           "Mult.", "[km]", "Zähler", "Gesamtdauer [h]", "tot. [km]"};
    for (std::size_t i = 0; i < std::size(heads); ++i) Text(s, 9, 3 + i, heads[i], &bold);
    double sumCount = 0.0, sumHours = 0.0, sumKm = 0.0;
    for (std::size_t f = 1; f <= N; ++f) {
      const CInputfileinfo& r = record(f);
      // A record without a sample rate is treated as 1 sample per second, which keeps the
      // divisions below defined.
      const double rate = r.SampleRate > 0.0 ? r.SampleRate : 1.0;
      // Both ends of the section belong to it, hence the + 1. Samples 1 to 7200 at rate 2 give n =
      // 7200, which is 1 h, beginning at 0 s and ending at 3600 s.
      const double n = static_cast<double>(r.EndSample) - static_cast<double>(r.StartSample) + 1.0;
      const std::size_t row = 9 + f;
      Text(s, row, 3, doc.m_folder + r.FileName);
      Text(s, row, 4, r.Description);
      Text(s, row, 5, kv::format("%.5g", n / (rate * 3600.0)));
      Text(s, row, 6, kv::format("%.5g", (static_cast<double>(r.StartSample) - 1.0) / rate));
      Text(s, row, 7, kv::format("%.5g", static_cast<double>(r.EndSample) / rate));
      Text(s, row, 8, kv::format("%.2f", r.Factor));
      Text(s, row, 9, kv::format("%.2f", r.Distance));
      Text(s, row, 10, kv::format("%.2f", r.Number));
      Text(s, row, 11, kv::format("%.5g", n * r.Factor / (rate * 3600.0)));
      Text(s, row, 12, kv::format("%.2f", r.Distance * r.Factor));
      // The totals weight each file with its multiplier: a file with Number 10 and Factor 3 adds
      // 30.
      sumCount += r.Number * r.Factor;
      sumHours += n * r.Factor / (rate * 3600.0);
      sumKm += r.Distance * r.Factor;
    }
    // The files fill rows 10 to N + 9, so this is the first free row.
    Text(s, N + 10, 3, "Summe", &bold);
    Text(s, N + 10, 10, kv::format("%.2f", sumCount), &bold);
    Text(s, N + 10, 11, kv::format("%.5g", sumHours), &bold);
    Text(s, N + 10, 12, kv::format("%.2f", sumKm), &bold);
    Fit(s, 3, 10);
  }

  // Writes one block of equivalent loads with its left edge at col0, used both beside each file's
  // table and for the whole set. `damage` is indexed by channel position from 1 and must hold M +
  // 1 elements.
  auto delBlock = [&](Worksheet& s, std::size_t col0, const std::vector<double>& damage) {
    // Single-step loads: the amplitude that, applied N_ref times on the S-N line through the
    // endurance limit with slope k, gives the damage.
    Text(s, 3, col0, "Einstufenkollektive:", &bold);
    const char* heads[] = {"Kanal ", "Einheit", "Dauerfestigkeit", "Ecklast LW", "Referenz LW"};
    for (std::size_t i = 0; i < std::size(heads); ++i) Text(s, 4, col0 + i, heads[i], &header);
    // Five fixed columns come first, so k=3 lands in col0 + 5 and k=12 in col0 + 14. The value
    // loop below uses the same offset.
    for (int k = 3; k <= 12; ++k)
      Text(s, 4, col0 + 2 + static_cast<std::size_t>(k), kv::format("k=%i", k), &header);
    for (std::size_t c = 1; c <= M; ++c) {
      const CMainDamageParams& p = params(c);
      Text(s, c + 4, col0, name(c));
      Text(s, c + 4, col0 + 1, unit(c));
      Number(s, c + 4, col0 + 2, p.ELim);
      Number(s, c + 4, col0 + 3, p.LC);
      Number(s, c + 4, col0 + 4, p.DEL);
      // Takes the column's k instead of the channel's own slope, so these cells can differ from
      // the "D-equ." value of the same channel.
      for (int k = 3; k <= 12; ++k)
        Number(s, c + 4, col0 + 2 + static_cast<std::size_t>(k), Del(p, damage[c], static_cast<double>(k)));
    }
    Fit(s, col0, col0 + 15);
  };

  for (std::size_t f = 1; f <= N; ++f) {
    const CInputfileinfo& r = record(f);
    // When the same file is listed twice, its second record gets a sheet of its own, with a
    // numbered name such as "_2".
    Worksheet& s = place(r.FileName);
    Text(s, 1, 1, "Datei:");
    Text(s, 1, 3, doc.m_folder + r.FileName);
    Text(s, 2, 1, "Messabschnitt:");
    Text(s, 2, 3, r.Description);
    const char* heads[] = {"No.", "Kanal ", "Min", "Max", "Mean", "RMS", "Crest",
                           "% of full scale", "Schädigung", "D-equ.", "Einheit"};
    for (std::size_t i = 0; i < std::size(heads); ++i) Text(s, 4, 1 + i, heads[i], &header);
    // The order must match heads[2] to heads[9]; the unit follows in column 11.
    const int cols[] = {kMin, kMax, kMean, kRms, kCrest, kRangeUsage, kDamage, kDamageEquivalent};
    for (std::size_t c = 1; c <= M; ++c) {
      Number(s, c + 4, 1, static_cast<double>(c));
      Text(s, c + 4, 2, name(c));
      for (std::size_t i = 0; i < std::size(cols); ++i) Number(s, c + 4, 3 + i, v[cols[i]][f][c]);
      Text(s, c + 4, 11, unit(c));
    }
    Fit(s, 1, 11);
    std::vector<double> damage(M + 1, 0.0);
    for (std::size_t c = 1; c <= M; ++c) damage[c] = v[kDamage][f][c];
    // Column 12 stays empty as a gap between the table and the block.
    delBlock(s, 13, damage);
  }

  {
    Worksheet& s = place("Overall");
    Text(s, 1, 1, "Datei:");
    Text(s, 1, 3, "Alle Dateien");
    Text(s, 2, 1, "Messabschnitt");
    Text(s, 2, 3, "alle Messabschnitte");
    const char* heads[] = {"Nr.", "Kanal ", "Min", "Max", "Extremwerte", "Mean", "RMS", "Crest",
                           "% of full scale", "Schädigung", "D-equ.", "Einheit", "Fullscale"};
    for (std::size_t i = 0; i < std::size(heads); ++i) Text(s, 4, 1 + i, heads[i], &header);
    for (std::size_t c = 1; c <= M; ++c) {
      Number(s, c + 4, 1, static_cast<double>(c));
      Text(s, c + 4, 2, name(c));
      Number(s, c + 4, 3, overall[kMin][c]);
      Number(s, c + 4, 4, overall[kMax][c]);
      // Shows the magnitude without its sign, unlike the signed extreme criterion: a minimum of -8
      // and a maximum of 5 give 8.
      Number(s, c + 4, 5, std::max(std::fabs(overall[kMin][c]), std::fabs(overall[kMax][c])));
      const int rest[] = {kMean, kRms, kCrest, kRangeUsage, kDamage, kDamageEquivalent};
      // Damage and equivalent amplitude here are the largest of any single file. The sum over the
      // files appears on the "Schädigung" sheet, and its equivalent loads on "Overall DEL".
      for (std::size_t i = 0; i < std::size(rest); ++i) Number(s, c + 4, 6 + i, overall[rest[i]][c]);
      Text(s, c + 4, 12, unit(c));
      Number(s, c + 4, 13, overall[kFullScale][c]);
    }
    Fit(s, 1, 13);
  }

  // Damages of the files simply add up, each already multiplied by its file's multiplier.
  std::vector<double> totalDamage(M + 1, 0.0);
  for (std::size_t c = 1; c <= M; ++c)
    for (std::size_t f = 1; f <= N; ++f) totalDamage[c] += v[kDamage][f][c];
  struct Sheet {
    const char* name;
    int criterion;  // 0: maximum minus minimum
  };
  // Criteria are numbered from 1, which leaves 0 free to mark the computed difference.
  const Sheet perValue[] = {{"Min", kMin},   {"Max", kMax},     {"Max-Min", 0},
                            {"Mean", kMean}, {"RMS", kRms},     {"Crest", kCrest},
                            {"% of full scale", kRangeUsage},   {"Schädigung", kDamage}};
  for (const Sheet& sh : perValue) {
    Worksheet& s = place(sh.name);
    Text(s, 4, 1, "Datei", &header);
    Text(s, 4, 2, "Messabschnitt", &header);
    for (std::size_t c = 1; c <= M; ++c) Text(s, 4, c + 2, name(c), &header);
    for (std::size_t f = 1; f <= N; ++f) {
      Text(s, f + 4, 1, doc.m_folder + record(f).FileName);
      Text(s, f + 4, 2, record(f).Description);
      for (std::size_t c = 1; c <= M; ++c)
        Number(s, f + 4, c + 2,
               sh.criterion == 0 ? v[kMax][f][c] - v[kMin][f][c] : v[sh.criterion][f][c]);
    }
    // Of these characteristics only damage gets a sum; row N + 5 directly follows the last file's
    // row.
    if (sh.criterion == kDamage) {
      Text(s, N + 5, 1, "Summe", &bold);
      for (std::size_t c = 1; c <= M; ++c) Number(s, N + 5, c + 2, totalDamage[c], &bold);
    }
    Fit(s, 1, M + 2);
  }

  {
    // Computed from the summed damage. Adding the files' own equivalent loads would give something
    // else, because the amplitude grows with the 1/k power of the damage.
    Worksheet& s = place("Overall DEL");
    delBlock(s, 1, totalDamage);
  }
  // The channel groups, read for this workbook only: a second export lists each group once.
  std::vector<CCompChan> groups;
  if (LoadCompoundChannels(groups, doc.m_folder)) {
    for (std::size_t f = 1; f <= N; ++f) {
      // The prefix takes 10 of the 31 characters a sheet name may have, so long file names are cut
      // after 21 and may need a numbered tail to stay distinct.
      Worksheet& s = place("Vergleich " + record(f).FileName);
      std::size_t row = 1;
      for (const CCompChan& g : groups) {
        Text(s, row++, 1, g.name, &bold);
        std::vector<std::size_t> cols;  // positions of the group's channels in the run's list
        for (unsigned ch : g.channels) {
          // The search starts behind element 0, which is not a channel. That makes position 0 free
          // to mean that the group's channel was not part of this run.
          const auto it = std::find(channels.begin() + (channels.empty() ? 0 : 1), channels.end(), ch);
          cols.push_back(it == channels.end() ? 0 : static_cast<std::size_t>(it - channels.begin()));
        }
        // A channel absent from the run is headed by its bare number and its cells below stay
        // empty, so the columns keep the order of the group.
        for (std::size_t i = 0; i < cols.size(); ++i)
          Text(s, row, 2 + i, cols[i] ? name(cols[i]) : kv::format("%u", g.channels[i]), &bold);
        ++row;
        const std::pair<const char*, int> lines[] = {
            {"Min", kMin}, {"Max", kMax}, {"RMS", kRms}, {"Mean", kMean}, {"Damage", kDamage}};
        for (const auto& [label, k] : lines) {
          Text(s, row, 1, label, &bold);
          for (std::size_t i = 0; i < cols.size(); ++i)
            if (cols[i]) Number(s, row, 2 + i, v[k][f][cols[i]]);
          ++row;
        }
        // Leaves an empty row before the next group.
        ++row;
      }
    }
  }
  // Any outcome of the save other than kWorkbookSaved is reported as false.
  return SaveWorkbookFile(wb, path, kv::userReport(), {}, error) == kWorkbookSaved;
}
