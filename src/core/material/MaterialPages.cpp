/*
 * Binds the controls of the property pages to members of the material sets and carries values
 * between them as text. Static tables pair a control id with an accessor, and ShowFields,
 * FieldsDiffer and StoreFields walk the same table over a map of texts that the caller keeps. The
 * points of a strength set go another way, as fixed-column rows that are edited as strings and
 * parsed back by column. The last functions turn the 1-based curve number on screen into a 0-based
 * index within bounds.
 */
#include "core/material/MaterialPages.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/Text.h"
#include "platform/CLocale.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

// Accessors of a table row: the field of the set a control shows.
#define KV_TEXT(member) [](Set& s) -> std::string& { return s.member; }, nullptr, nullptr
// Each macro fills one accessor slot in PageField's order text, number, integer and leaves the
// other two null, which is how the loops below tell the kinds apart. The lambdas capture nothing,
// so they convert to plain function pointers.
#define KV_NUMBER(member) nullptr, [](Set& s) -> double& { return s.member; }, nullptr
#define KV_INTEGER(member) nullptr, nullptr, [](Set& s) -> int& { return s.member; }

using F = FieldFormat;

// The widths 17, 3 and 80 are the ones writeTitle enforces. Ids repeat between pages: 1008 is the
// storage time here and the designation on a strength page, so one FieldTexts map serves one page
// at a time.
const std::vector<PageField<DTitel>>& TitlePageFields() {
  using Set = DTitel;
  static const std::vector<PageField<Set>> table = {
      {1002, "Überschrift (VARNO/FEST-FILE)", F::Text, 17, KV_TEXT(heading)},
      {1003, "Version", F::Text, 3, KV_TEXT(version)},
      {1004, "Überschrift", F::Text, 80, KV_TEXT(title)},
      {1007, "Speicherdatum", F::Fixed, 0, KV_TEXT(storageDate)},
      {1008, "Speicheruhrzeit", F::Fixed, 0, KV_TEXT(storageTime)},
      {1005, "Name der Ursprungsdatei", F::Text, 80, KV_TEXT(originFile)},
      {1006, "zusätzlicher Text", F::Text, 80, KV_TEXT(additionalText)},
  };
  return table;
}

// pointCount has no row although the file keeps it beside these numbers: it belongs to the point
// list, where StorePoints sets it from the rows.
const std::vector<PageField<DFestigkeitsdaten>>& StrengthGeneralFields() {
  using Set = DFestigkeitsdaten;
  static const std::vector<PageField<Set>> table = {
      {1008, "Werkstoffbezeichnung", F::Text, 20, KV_TEXT(designation)},
      {1009, "zusätzlicher Text (Probenbeschreibung)", F::Text, 60, KV_TEXT(additionalText)},
      {1010, "Bemerkung, zusätzlicher Text", F::Text, 80, KV_TEXT(remark)},
      {1011, "Nachweis der Quelle, zusätzlicher Text", F::Text, 80, KV_TEXT(sourceReference)},
      {1020, "Querdehnzahl [-]", F::Exp4, 0, KV_NUMBER(poissonRatio)},
      {1007, "spezifische Masse [kg/mm³]", F::Exp4, 0, KV_NUMBER(specificMass)},
      {1014, "thermischer Ausdehnungskoeffizient [1/K]", F::Exp4, 0, KV_NUMBER(thermalExpansion)},
      {1016, "Kennzahl der Werkstoffklasse", F::Integer, 0, KV_INTEGER(materialClass)},
      {1017, "Probentemperatur [°Celsius]", F::Fixed2, 0, KV_NUMBER(specimenTemperature)},
      {1018, "Oberflächenrauhigkeit [µm]", F::Fixed2, 0, KV_NUMBER(surfaceRoughness)},
      {1019, "Überlebenswahrscheinlichlkeit der dynamischen Festigkeitswerte [%]", F::Fixed2, 0,
       KV_NUMBER(survivalProbability)},
  };
  return table;
}

// Static and cyclic values share labels, so the id tells them apart: 1015 shows
// staticShearModulus, 1016 cyclicShearModulus. The ids do not follow the row order; a repeated one
// would make two members share one text.
const std::vector<PageField<DFestigkeitsdaten>>& StrengthModulusFields() {
  using Set = DFestigkeitsdaten;
  static const std::vector<PageField<Set>> table = {
      {1018, "E-Modul in x-Richtung [N/mm²]", F::Exp4, 0, KV_NUMBER(staticModulus[0])},
      {1020, "E-Modul in y-Richtung [N/mm²]", F::Exp4, 0, KV_NUMBER(staticModulus[1])},
      {1022, "E-Modul in z-Richtung [N/mm²]", F::Exp4, 0, KV_NUMBER(staticModulus[2])},
      {1026, "Verfestigungskoeffizient [-]", F::Exp4, 0, KV_NUMBER(staticHardeningCoefficient)},
      {1013, "Verfestigungsexponent [-]", F::Exp4, 0, KV_NUMBER(staticHardeningExponent)},
      {1015, "Schubmodul [N/mm²]", F::Exp4, 0, KV_NUMBER(staticShearModulus)},
      {1017, "Bruchdehnung A5 [%]", F::Exp4, 0, KV_NUMBER(elongationA5)},
      {1019, "Brinellhärte", F::Exp4, 0, KV_NUMBER(brinellHardness)},
      {1023, "E-Modul in x-Richtung [N/mm²]", F::Exp4, 0, KV_NUMBER(cyclicModulus[0])},
      {1024, "E-Modul in y-Richtung [N/mm²]", F::Exp4, 0, KV_NUMBER(cyclicModulus[1])},
      {1025, "E-Modul in z-Richtung [N/mm²]", F::Exp4, 0, KV_NUMBER(cyclicModulus[2])},
      {1027, "Verfestigungskoeffizient [-]", F::Exp4, 0, KV_NUMBER(cyclicHardeningCoefficient)},
      {1014, "Verfestigungsexponent [-]", F::Exp4, 0, KV_NUMBER(cyclicHardeningExponent)},
      {1016, "Schubmodul [N/mm²]", F::Exp4, 0, KV_NUMBER(cyclicShearModulus)},
      {1028, "Anfangs-E-Modul [N/mm²]", F::Exp4, 0, KV_NUMBER(initialModulus)},
      {1029, "Streckgrenze bei einachsiger Beanspruchung [N/mm²]", F::Fixed2, 0,
       KV_NUMBER(uniaxialYieldStrength)},
      {1021, "Tangenten-E-Modul nach der Streckgrenze [N/mm²]", F::Exp4, 0,
       KV_NUMBER(tangentModulus)},
  };
  return table;
}

const std::vector<PageField<DFestigkeitsdaten>>& StrengthCyclicFields() {
  using Set = DFestigkeitsdaten;
  static const std::vector<PageField<Set>> table = {
      {1079, "zyklischer Verfestigungskoeffizient K' (entspricht Spannung bei Dehnung 100%)",
       F::Fixed4, 0, KV_NUMBER(cyclicK)},
      {1080, "zyklischer Verfestigungsexponent n'", F::Fixed4, 0, KV_NUMBER(cyclicN)},
      {1081, "zyklischer Schwingfestigkeitskoeffizient", F::Fixed4, 0,
       KV_NUMBER(fatigueStrengthCoefficient)},
      {1082, "Exponent der elastischen Dehnungswöhlerlinie b", F::Fixed4, 0, KV_NUMBER(exponentB)},
      {1083, "zyklischer Duktilitätskoeffizient", F::Fixed4, 0, KV_NUMBER(ductilityCoefficient)},
      {1084, "Exponent der plastischen Dehnungswöhlerlinie c", F::Fixed4, 0, KV_NUMBER(exponentC)},
      {1085, "Referenztemperatur [°C]", F::Fixed4, 0, KV_NUMBER(referenceTemperature)},
      {1086, "logarithmische Standardabweichung s", F::Fixed4, 0, KV_NUMBER(logStdDeviation)},
      {1087, "Vielfaches von s der gewünschten Wahrscheinlichkeiten", F::Fixed4, 0,
       KV_NUMBER(multipleOfS)},
      {1088, "Streumaß T", F::Fixed4, 0, KV_NUMBER(scatterT)},
  };
  return table;
}

// Index k of strength is the loading kind in the order Zug, Druck, Biegung, Torsion that
// writeStrength uses; the labels do not name it. After 1012 the ids run without a gap from 1021 to
// 1039, so strength[2].yield is 1026.
const std::vector<PageField<DFestigkeitsdaten>>& StrengthValuesFields() {
  using Set = DFestigkeitsdaten;
  // Rows by value, columns by loading kind: control 1012 + ..., as the page lays them out.
  static const std::vector<PageField<Set>> table = {
      {1012, "Bruchfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[0].ultimate)},
      {1021, "Bruchfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[1].ultimate)},
      {1022, "Bruchfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[2].ultimate)},
      {1023, "Bruchfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[3].ultimate)},
      {1024, "Streckgrenze (0,2%-Dehngrenze) [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[0].yield)},
      {1025, "Streckgrenze (0,2%-Dehngrenze) [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[1].yield)},
      {1026, "Streckgrenze (0,2%-Dehngrenze) [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[2].yield)},
      {1027, "Streckgrenze (0,2%-Dehngrenze) [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[3].yield)},
      {1028, "Schwellfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[0].pulsating)},
      {1029, "Schwellfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[1].pulsating)},
      {1030, "Schwellfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[2].pulsating)},
      {1031, "Schwellfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[3].pulsating)},
      {1032, "Wechselfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[0].alternating)},
      {1033, "Wechselfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[1].alternating)},
      {1034, "Wechselfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[2].alternating)},
      {1035, "Wechselfestigkeit [N/mm²]", F::Fixed2, 0, KV_NUMBER(strength[3].alternating)},
      {1036, "Probendicke [mm]", F::Fixed2, 0, KV_NUMBER(strength[0].thickness)},
      {1037, "Probendicke [mm]", F::Fixed2, 0, KV_NUMBER(strength[1].thickness)},
      {1038, "Probendicke [mm]", F::Fixed2, 0, KV_NUMBER(strength[2].thickness)},
      {1039, "Probendicke [mm]", F::Fixed2, 0, KV_NUMBER(strength[3].thickness)},
  };
  return table;
}

const std::vector<PageField<DWoehlerlinien>>& SnGeneralFields() {
  using Set = DWoehlerlinien;
  static const std::vector<PageField<Set>> table = {
      {471, "Werkstoffbezeichnung", F::Text, 20, KV_TEXT(designation)},
      {1059, "zusätzlicher Text (Probenbeschreibung)", F::Text, 60, KV_TEXT(additionalText)},
      {1060, "Probenbeschreibung", F::Text, 80, KV_TEXT(specimenDescription)},
      {1011, "Nachweis der Quelle, zusätzlicher Text", F::Text, 80, KV_TEXT(sourceReference)},
      {1061, "Probenbeschreibung", F::Text, 80, KV_TEXT(specimenDescription2)},
  };
  return table;
}

// Five of the seven curve parameters have a row; param[5] and param[6] keep their values when the
// page is stored. The members from sigmd to znd reach the file only for type code 9.
const std::vector<PageField<DWLDaten>>& SnCurveFields() {
  using Set = DWLDaten;
  static const std::vector<PageField<Set>> table = {
      {1107, "Typ-Code des Wöhlerlineinmodells", F::Integer, 0, KV_INTEGER(typeCode)},
      {1108, "Beanspruchungsart", F::Integer, 0, KV_INTEGER(loadingKind)},
      {1068, "Spannungsverhältnis R", F::Fixed2, 0, KV_NUMBER(stressRatio)},
      {1070, "Formzahl", F::Fixed2, 0, KV_NUMBER(concentrationFactor)},
      {1071, "Relativer Spannungsgradient", F::Fixed2, 0, KV_NUMBER(stressGradient)},
      {1073, "Probendicke [mm]", F::Fixed2, 0, KV_NUMBER(thickness)},
      {1018, "Oberflächenrauhigkeit [µm]", F::Fixed2, 0, KV_NUMBER(roughness)},
      {1017, "Probentemperatur [°C]", F::Fixed2, 0, KV_NUMBER(temperature)},
      {1076, "Feld 1", F::Fixed2, 0, KV_NUMBER(param[0])},
      {1085, "Feld 2", F::Fixed2, 0, KV_NUMBER(param[1])},
      {1087, "Feld 3", F::Fixed2, 0, KV_NUMBER(param[2])},
      {1089, "Feld 4", F::Fixed2, 0, KV_NUMBER(param[3])},
      {1091, "Feld 5", F::Fixed2, 0, KV_NUMBER(param[4])},
      {1019, "Überlebenswahrscheinlichkeit [%]", F::Fixed2, 0, KV_NUMBER(survivalProbability)},
      {1100, "SIGMD", F::Fixed2, 0, KV_NUMBER(sigmd)},
      {1101, "OB", F::Fixed2, 0, KV_NUMBER(ob)},
      {1102, "ALPHA1", F::Fixed2, 0, KV_NUMBER(alpha1)},
      {1103, "BETA1", F::Fixed2, 0, KV_NUMBER(beta1)},
      {1104, "WEND1", F::Fixed2, 0, KV_NUMBER(wend1)},
      {1105, "SNGG, Neigung", F::Fixed2, 0, KV_NUMBER(sngg)},
      {1106, "ZND, Ecklastspielzahl", F::Integer, 0, KV_INTEGER(znd)},
  };
  return table;
}

#undef KV_TEXT
#undef KV_NUMBER
#undef KV_INTEGER

std::string FormatFieldNumber(FieldFormat format, double value) {
  // The longest result is a double near 1.8e308 under "%.4f": sign, 309 digits, point and four
  // decimals make 315 characters.
  char buf[512];
  switch (format) {
    case F::Exp4: kv::snprintfC(buf, sizeof buf, "%.4e", value); break;
    case F::Fixed2: kv::snprintfC(buf, sizeof buf, "%.2f", value); break;
    case F::Fixed4: kv::snprintfC(buf, sizeof buf, "%.4f", value); break;
    // Formats without a case of their own get 17 significant digits, enough to read the same
    // double back.
    default: kv::snprintfC(buf, sizeof buf, "%.17g", value); break;
  }
  return buf;
}

double ReadFieldNumber(std::string_view text) { return kv::parseDouble(kv::trimView(text)); }

// The value is limited while still a long long, because narrowing first would lose it:
// "3000000000" gives 2147483647.
int ReadFieldInteger(std::string_view text) {
  const long long v = kv::parseInt(kv::trimView(text));
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

namespace {

// An id missing from the map reads as an empty text. StoreFields then stores an empty string or 0
// for it, so the map must hold the ids of the whole table before a store.
const std::string& textOf(const FieldTexts& texts, int id) {
  static const std::string empty;
  const auto it = texts.find(id);
  return it == texts.end() ? empty : it->second;
}

}  // namespace

// Overwrites the text of each id in the table and leaves other ids in the map alone. The number
// accessor is called without a test, so a row needs one accessor that is not null.
template <class Set>
void ShowFields(const std::vector<PageField<Set>>& table, const Set& set, FieldTexts& texts) {
  Set& s = const_cast<Set&>(set);  // the accessors serve reading and writing alike
  for (const PageField<Set>& f : table) {
    if (f.text)
      texts[f.id] = f.text(s);
    else if (f.integer)
      texts[f.id] = std::to_string(f.integer(s));
    else
      texts[f.id] = FormatFieldNumber(f.format, f.number(s));
  }
}

// Stops at the first field whose text no longer reads as the stored value. Numbers are compared as
// values, so "2.5" and "2.50" are equal; the comparison is exact, with no tolerance for digits the
// display format drops.
template <class Set>
bool FieldsDiffer(const std::vector<PageField<Set>>& table, const Set& set,
                  const FieldTexts& texts) {
  Set& s = const_cast<Set&>(set);
  for (const PageField<Set>& f : table) {
    if (f.format == F::Fixed) continue;
    const std::string& t = textOf(texts, f.id);
    if (f.text) {
      if (kv::trim(t) != f.text(s)) return true;
    } else if (f.integer) {
      if (ReadFieldInteger(t) != f.integer(s)) return true;
    } else if (ReadFieldNumber(t) != f.number(s)) {
      return true;
    }
  }
  return false;
}

// Touches just the members the table names. Fixed rows are stored as well, so their texts must be
// the ones ShowFields put there. FieldsDiffer has to be asked before this call, which removes the
// differences.
template <class Set>
void StoreFields(const std::vector<PageField<Set>>& table, Set& set, const FieldTexts& texts) {
  for (const PageField<Set>& f : table) {
    const std::string& t = textOf(texts, f.id);
    if (f.text)
      f.text(set) = kv::trim(t);
    else if (f.integer)
      f.integer(set) = ReadFieldInteger(t);
    else
      f.number(set) = ReadFieldNumber(t);
  }
}

// The template bodies live in this .cpp, so other translation units can link only to the versions
// instantiated here. A table over a new set type needs its own three entries.
template void ShowFields(const std::vector<PageField<DTitel>>&, const DTitel&, FieldTexts&);
template void ShowFields(const std::vector<PageField<DFestigkeitsdaten>>&,
                         const DFestigkeitsdaten&, FieldTexts&);
template void ShowFields(const std::vector<PageField<DWoehlerlinien>>&, const DWoehlerlinien&,
                         FieldTexts&);
template void ShowFields(const std::vector<PageField<DWLDaten>>&, const DWLDaten&, FieldTexts&);
template bool FieldsDiffer(const std::vector<PageField<DTitel>>&, const DTitel&,
                           const FieldTexts&);
template bool FieldsDiffer(const std::vector<PageField<DFestigkeitsdaten>>&,
                           const DFestigkeitsdaten&, const FieldTexts&);
template bool FieldsDiffer(const std::vector<PageField<DWoehlerlinien>>&, const DWoehlerlinien&,
                           const FieldTexts&);
template bool FieldsDiffer(const std::vector<PageField<DWLDaten>>&, const DWLDaten&,
                           const FieldTexts&);
template void StoreFields(const std::vector<PageField<DTitel>>&, DTitel&, const FieldTexts&);
template void StoreFields(const std::vector<PageField<DFestigkeitsdaten>>&, DFestigkeitsdaten&,
                          const FieldTexts&);
template void StoreFields(const std::vector<PageField<DWoehlerlinien>>&, DWoehlerlinien&,
                          const FieldTexts&);
template void StoreFields(const std::vector<PageField<DWLDaten>>&, DWLDaten&, const FieldTexts&);

// Lays out 50 columns that ParsePointRow cuts by position: number in 0-9, stress right-aligned up
// to 29, strain up to 49. Point 1 with 250 and 0.0012 shows "1", "250.0000" and "1.2000e-03". The
// widths are minima, so the layout holds for a stress of at most 15 characters, up to
// 9999999999.9999.
std::string FormatPointRow(int number, double stress, double strain) {
  char buf[600];
  kv::snprintfC(buf, sizeof buf, "%10d     %15.4f     %15.4e", number, stress, strain);
  return buf;
}

PointRow ParsePointRow(std::string_view row) {
  const auto part = [&](std::size_t first, std::size_t width) {
    // substr throws when its start lies past the end, so a short row gives an empty part and the
    // value 0.
    return first >= row.size() ? std::string_view() : kv::trimView(row.substr(first, width));
  };
  PointRow r;
  r.number = ReadFieldInteger(part(0, 10));
  r.stress = ReadFieldNumber(part(10, 20));
  r.strain = ReadFieldNumber(part(30, 20));
  return r;
}

std::vector<std::string> PointRowsOf(const DFestigkeitsdaten& set) {
  std::vector<std::string> rows;
  for (int k = 0; k < set.pointCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    rows.push_back(FormatPointRow(k + 1, i < set.stress.size() ? set.stress[i] : 0.0,
                                  i < set.strain.size() ? set.strain[i] : 0.0));
  }
  return rows;
}

// The typed count, the number of rows and the values are checked in that order. The number at the
// start of a row is not compared, since it just follows the position.
bool PointsDiffer(const DFestigkeitsdaten& set, std::string_view countText,
                  const std::vector<std::string>& rows) {
  if (ReadFieldInteger(countText) != set.pointCount) return true;
  // A negative count would become a huge size_t; taken as 0 it matches an empty list.
  if (rows.size() != static_cast<std::size_t>(std::max(set.pointCount, 0))) return true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PointRow r = ParsePointRow(rows[i]);
    // The arrays may be shorter than pointCount, so this stands before the reads at index i.
    if (i >= set.stress.size() || i >= set.strain.size()) return true;
    if (r.stress != set.stress[i] || r.strain != set.strain[i]) return true;
  }
  return false;
}

// The order of the rows decides the order of the points; the numbers in them play no part, and
// SetPoints derives pointCount from the rows. The values take the precision of the row text.
void StorePoints(DFestigkeitsdaten& set, const std::vector<std::string>& rows) {
  std::vector<double> stress, strain;
  for (const std::string& row : rows) {
    const PointRow r = ParsePointRow(row);
    stress.push_back(r.stress);
    strain.push_back(r.strain);
  }
  set.SetPoints(std::move(stress), std::move(strain));
}

int EditPointRows(std::vector<std::string>& rows, int selected, PointEdit edit, double stress,
                  double strain) {
  const int count = static_cast<int>(rows.size());
  // An index outside the list counts as no selection, so the cases can index rows once the sign is
  // tested.
  if (selected < 0 || selected >= count) selected = -1;
  const std::string row = FormatPointRow(selected + 1, stress, strain);
  const auto at = [&](int i) { return rows.begin() + i; };
  switch (edit) {
    case PointEdit::Change:
      if (selected < 0) {
        rows.push_back(row);
        selected = count;
      } else {
        rows[static_cast<std::size_t>(selected)] = row;
      }
      break;
    case PointEdit::Insert:
      if (selected < 0) {
        rows.push_back(row);
        selected = count;
      } else {
        // The new row goes in front of the selected one and takes its index, so the selection
        // already points at it.
        rows.insert(at(selected), row);
      }
      break;
    case PointEdit::Append:
      rows.push_back(row);
      selected = count;
      break;
    case PointEdit::Delete:
      if (selected >= 0) {
        rows.erase(at(selected));
        // The selection stays on the row that moved up. Deleting index 2 of three rows leaves two,
        // so it becomes 1; deleting the sole row makes it -1.
        if (selected >= static_cast<int>(rows.size())) selected = static_cast<int>(rows.size()) - 1;
      }
      break;
    case PointEdit::Up:
      if (selected > 0) {
        std::swap(rows[static_cast<std::size_t>(selected)],
                  rows[static_cast<std::size_t>(selected - 1)]);
        --selected;
      }
      break;
    case PointEdit::Down:
      if (selected >= 0 && selected + 1 < count) {
        std::swap(rows[static_cast<std::size_t>(selected)],
                  rows[static_cast<std::size_t>(selected + 1)]);
        ++selected;
      }
      break;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The number is part of the text, so renumbering rebuilds the whole row from its parsed
    // values, also for rows the edit only shifted.
    const PointRow r = ParsePointRow(rows[i]);
    rows[i] = FormatPointRow(static_cast<int>(i) + 1, r.stress, r.strain);
  }
  return selected;
}

// index counts from 0 and the caption from 1: index 0 of 3 curves reads "1 von 3". The loaded text
// must hold two integer placeholders in this order.
std::string CurveCaption(int index, int count) {
  return kv::format(kv::LoadString(39606).c_str(), index + 1, count);
}

// Takes the digits at the start and stops at the first other character: "2 von 5" gives 2. Without
// a leading digit the result is 0, and a sign is no digit, so "-3" gives 0.
int ParseCurveNumber(std::string_view text) {
  std::string_view t = kv::trimView(text);
  std::size_t n = 0;
  while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
  return n == 0 ? 0 : ReadFieldInteger(t.substr(0, n));
}

// The upper bound comes first: with a count of 0 the index becomes -1 and the second step lifts it
// to 0. The other way round the result would be -1.
int ClampCurveIndex(int index, int count) {
  if (index >= count) index = count - 1;
  return index < 0 ? 0 : index;
}

// The result is a 0-based index, so the following curve has index shown and the preceding one
// shown - 2: from curve 3 of 5, Next gives 3 and Previous 1. The clamp holds the ends: Next from 5
// gives 4, Previous from 1 gives 0.
int CurveStepTarget(CurveStep step, int shown, int count) {
  switch (step) {
    case CurveStep::First: return 0;
    case CurveStep::Previous: return ClampCurveIndex(shown - 2, count);
    case CurveStep::Next: return ClampCurveIndex(shown, count);
    case CurveStep::Last: return ClampCurveIndex(count - 1, count);
  }
  return 0;
}
