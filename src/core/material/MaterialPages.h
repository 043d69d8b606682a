#pragma once
// What the property pages of the material database show: for each page a table of its fields
// (control id, label, format, the field of the data set), and the three operations every page
// shares over that table: fill the texts from a set, find whether the texts differ from it, and
// store them into it. The windows only keep one text per control id, so every rule of the pages
// runs without a display.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/material/WerkstoffFile.h"

// The texts of one page's fields by control id.
using FieldTexts = std::map<int, std::string>;

enum class FieldFormat {
  Text,      // stored trimmed
  Fixed,     // read-only text: shown and stored, never compared
  Exp4,      // "%.4e"
  Fixed2,    // "%.2f"
  Fixed4,    // "%.4f"
  Integer,   // "%d"
};

template <class Set>
struct PageField {
  int id;
  const char* label;
  FieldFormat format;
  std::size_t width;  // the file's characters for texts (the page limits typing to them)
  std::string& (*text)(Set&);
  double& (*number)(Set&);
  int& (*integer)(Set&);
};

// Page 132 "Titel".
const std::vector<PageField<DTitel>>& TitlePageFields();
// The pages of a strength set: 131 "F - Allgemein", 106 "F - E-Modul", 136 "F - zyklisch-
// stabilisiert", 133 "F - Werte". The points of 137 are rows of their own (below).
const std::vector<PageField<DFestigkeitsdaten>>& StrengthGeneralFields();
const std::vector<PageField<DFestigkeitsdaten>>& StrengthModulusFields();
const std::vector<PageField<DFestigkeitsdaten>>& StrengthCyclicFields();
const std::vector<PageField<DFestigkeitsdaten>>& StrengthValuesFields();
// Page 274 "W - Allgemein" and the curve fields of page 141 "W - Daten".
const std::vector<PageField<DWoehlerlinien>>& SnGeneralFields();
const std::vector<PageField<DWLDaten>>& SnCurveFields();

// A number as a field shows it, and the number or whole number a field's text reads as
// (trimmed, the leading number; 0 when there is none).
std::string FormatFieldNumber(FieldFormat format, double value);
double ReadFieldNumber(std::string_view text);
int ReadFieldInteger(std::string_view text);

template <class Set>
void ShowFields(const std::vector<PageField<Set>>& table, const Set& set, FieldTexts& texts);
template <class Set>
bool FieldsDiffer(const std::vector<PageField<Set>>& table, const Set& set, const FieldTexts& texts);
template <class Set>
void StoreFields(const std::vector<PageField<Set>>& table, Set& set, const FieldTexts& texts);

// The point list of page 137: one row "%10d     %15.4f     %15.4e" per point.
struct PointRow {
  int number = 0;
  double stress = 0;
  double strain = 0;
};
std::string FormatPointRow(int number, double stress, double strain);
PointRow ParsePointRow(std::string_view row);
std::vector<std::string> PointRowsOf(const DFestigkeitsdaten& set);
// True when the count text or a row's values differ from the set's points.
bool PointsDiffer(const DFestigkeitsdaten& set, std::string_view countText,
                  const std::vector<std::string>& rows);
// The rows become the set's points (the old arrays are replaced).
void StorePoints(DFestigkeitsdaten& set, const std::vector<std::string>& rows);

enum class PointEdit { Change, Insert, Append, Delete, Up, Down };
// One button of the point list over the rows and the selected row (-1: none), with the values
// of the stress and strain fields. The rows are renumbered afterwards; the result is the row
// selected then.
int EditPointRows(std::vector<std::string>& rows, int selected, PointEdit edit, double stress,
                  double strain);

// The curve line of page 141: "%d von %d", and the number at its start.
std::string CurveCaption(int index, int count);
int ParseCurveNumber(std::string_view text);
// An index kept within the curves 0..count-1 (0 when there is none).
int ClampCurveIndex(int index, int count);
enum class CurveStep { First, Previous, Next, Last };
// The curve shown after a step from the 1-based curve `shown`.
int CurveStepTarget(CurveStep step, int shown, int count);
