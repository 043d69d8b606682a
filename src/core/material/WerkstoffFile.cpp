/*
 * Reads and writes the material database as lines of fixed columns. FormatMaterialText walks the
 * slots and drives one Writer through the write functions; the first value that does not fit is
 * kept as the error and the whole text is given up. ParseMaterialText goes the other way, a state
 * machine that counts the lines of a set and cuts them by column into the next free slot of its
 * kind. Meaning rests on position, so line order and widths in the write functions must match the
 * line numbers and offsets in the parser.
 */
#include "core/material/WerkstoffFile.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/CLocale.h"
#include "platform/StringTable.h"

namespace {

// Forms of a ten-character field: F2, F4 and F0 are fixed-point with that many decimals, E has
// four decimals and a two-digit exponent, B is ten blanks.
enum class Fmt { F2, F4, F0, I, E, B };

int clampToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// NaN fails both comparisons and would reach the cast, which is undefined for it, so it becomes 0
// first. In range the fraction is cut: 1234.9 gives 1234.
int truncateToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// Builds the text of a file line by line. The first value that does not fit stops the writing
// with a message naming the field, because a wider field would shift every column behind it.
class Writer {
 public:
  std::string out;
  std::string error;
  std::string context;  // the set (and curve) being written, for the messages

  bool ok() const { return error.empty(); }
  // Ends a line of the set's contents. A line that reads as "-1" would close the set early, so
  // a text that makes one is refused.
  void line() {
    // The line is compared without its padding, as the parser does: a title "-1" filled up to 80
    // characters would still end the set there.
    if (ok() && kv::trimView(std::string_view(out).substr(m_lineStart)) == "-1")
      error = kv::format(kv::LoadString(64829).c_str(),
                         context.c_str());
    frameLine();
  }
  // Ends a line without that test, for the delimiters, which have to read as "-1".
  void frameLine() {
    out += "\r\n";
    m_lineStart = out.size();
  }
  void raw(std::string_view s) { out += s; }

  // The width counts bytes of code page 1252, not of UTF-8: "Überschrift" takes 11 columns though
  // it has 12 bytes in memory. Padding to the full width keeps the next field of the line at its
  // column.
  void text(const std::string& utf8, std::size_t width, const char* name) {
    if (!ok()) return;
    std::string bytes = kv::utf8ToCp1252(utf8);
    if (bytes.size() > width) {
      error = kv::format(kv::LoadString(64830).c_str(), name,
                         context.c_str(), static_cast<int>(width));
      return;
    }
    bytes.append(width - bytes.size(), ' ');
    out += bytes;
  }

  // Infinity and NaN are refused as errors. B writes ten blanks whatever v holds, so a blanked
  // value is not kept in the file.
  void number(Fmt f, double v, const char* name) {
    if (!ok()) return;
    if (f == Fmt::B) {
      out.append(10, ' ');
      return;
    }
    char buf[64];
    bool fits = std::isfinite(v);
    std::string s;
    if (fits) {
      switch (f) {
        case Fmt::F2: kv::snprintfC(buf, sizeof buf, "%10.2f", v); s = buf; break;
        case Fmt::F4: kv::snprintfC(buf, sizeof buf, "%10.4f", v); s = buf; break;
        case Fmt::F0: kv::snprintfC(buf, sizeof buf, "%10.0f", v); s = buf; break;
        case Fmt::E: {
          // The exponent is formatted here, not left to the C library: the file has exactly
          // two exponent digits whatever the library writes.
          kv::snprintfC(buf, sizeof buf, "%.4e", v);
          s = CWerkstoffFile::ShortenExponent(buf);
          const std::size_t e = s.find_last_of("eE");
          // The exponent has to be four characters: letter, sign and two digits. 206000 gives
          // "2.0600e+05", which fills the ten columns; 1e100 ends in "e+100" and is refused.
          if (e == std::string::npos || s.size() - e != 4) fits = false;
          if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
          break;
        }
        default: break;
      }
    }
    // The widths in the formats are minima, so the length is checked afterwards: 9999999.99 just
    // fits F2, while 10000000 needs 11 characters. In E a minus sign is already the eleventh.
    if (!fits || s.size() > 10) {
      kv::snprintfC(buf, sizeof buf, "%g", v);
      error = kv::format(kv::LoadString(64831).c_str(), buf, name,
                         context.c_str());
      return;
    }
    out += s;
  }

  void integer(int v, const char* name) {
    if (!ok()) return;
    char buf[32];
    kv::snprintfC(buf, sizeof buf, "%10d", v);
    if (std::string_view(buf).size() > 10) {
      error = kv::format(kv::LoadString(64832).c_str(), v, name,
                         context.c_str());
      return;
    }
    out += buf;
  }

  struct Value {
    Fmt fmt;
    double v;
    const char* name;
  };
  // A group of values, or one B field per value when every value is 0.
  void group(std::initializer_list<Value> values) {
    // One value other than 0 makes the whole group visible: 0, 5 and 0 in F2 are written as
    // "0.00", "5.00" and "0.00". Blank columns read back as 0, so an all-zero group returns
    // unchanged.
    bool empty = true;
    for (const Value& x : values) empty = empty && x.v == 0;
    for (const Value& x : values) number(empty ? Fmt::B : x.fmt, x.v, x.name);
  }

 private:
  std::size_t m_lineStart = 0;
};

// Opens a set: a "-1" line, then the set number right-aligned in six columns, the width the parser
// cuts for it.
void frame(Writer& w, int setNumber) {
  w.raw("    -1");
  w.frameLine();
  char buf[16];
  kv::snprintfC(buf, sizeof buf, "%6d", setNumber);
  w.raw(buf);
  w.frameLine();
}

void writeTitle(Writer& w, const DTitel& t, int slot) {
  w.context = kv::format("Datensatz 201, Nr. %d", slot);
  frame(w, kTitleSet);
  w.text(t.heading, 17, "Überschrift (VARNO/FEST-FILE)");
  w.text(t.version, 3, "Version");
  w.line();
  w.text(t.title, 80, "Überschrift");
  w.line();
  // Every write stamps its own date and time; the stored ones are not written back.
  const std::int64_t now = kv::clock().now();
  // The date takes 8 columns and the blank the ninth, so the time starts at column 9, where the
  // parser cuts it.
  w.raw(kv::formatLocalTime(now, "%d-%m-%y"));
  w.raw(" ");
  w.raw(kv::formatLocalTime(now, "%H:%M:%S"));
  w.line();
  w.text(t.originFile, 80, "Name der Ursprungsdatei");
  w.line();
  w.text(t.additionalText, 80, "zusätzlicher Text");
  w.line();
  w.raw("    -1");
  w.frameLine();
}

// Lines follow the parser's numbering: 1 to 4 hold the texts and general values, 5 and 6 the
// static moduli, 7 the repeated point table, 8 to 10 the cyclic values, 11 is empty, 12 to 15 hold
// the strengths and two empty lines follow. A line added or dropped here moves whatever stands
// behind it into the wrong branch there.
void writeStrength(Writer& w, const DFestigkeitsdaten& s, int slot) {
  using F = Fmt;
  w.context = kv::format("Datensatz 218, Nr. %d", slot);
  frame(w, kStrengthSet);
  w.text(s.designation, 20, "Werkstoffbezeichnung");
  w.text(s.additionalText, 60, "zusätzlicher Text (Probenbeschreibung)");
  w.line();
  w.text(s.remark, 80, "Bemerkung, zusätzlicher Text");
  w.line();
  w.text(s.sourceReference, 80, "Nachweis der Quelle, zusätzlicher Text");
  w.line();
  w.number(F::E, s.poissonRatio, "Querdehnzahl");
  w.number(F::E, s.specificMass, "spezifische Masse");
  w.number(F::E, s.thermalExpansion, "thermischer Ausdehnungskoeffizient");
  w.integer(s.pointCount, "Anzahl der Wertepaare");
  w.integer(s.materialClass, "Kennzahl der Werkstoffklasse");
  w.number(F::F2, s.specimenTemperature, "Probentemperatur");
  w.number(F::F2, s.surfaceRoughness, "Oberflächenrauhigkeit");
  w.number(F::F2, s.survivalProbability, "Überlebenswahrscheinlichkeit");
  w.line();
  w.group({{F::E, s.staticModulus[0], "E-Modul in x-Richtung (statisch)"},
           {F::E, s.staticModulus[1], "E-Modul in y-Richtung (statisch)"},
           {F::E, s.staticModulus[2], "E-Modul in z-Richtung (statisch)"}});
  w.group({{F::E, s.staticHardeningCoefficient, "Verfestigungskoeffizient (statisch)"},
           {F::E, s.staticHardeningExponent, "Verfestigungsexponent (statisch)"},
           {F::E, s.staticShearModulus, "Schubmodul (statisch)"},
           {F::E, s.elongationA5, "Bruchdehnung A5"},
           {F::E, s.brinellHardness, "Brinellhärte"}});
  w.line();
  w.group({{F::E, s.initialModulus, "Anfangs-E-Modul"},
           {F::F2, s.uniaxialYieldStrength, "Streckgrenze bei einachsiger Beanspruchung"},
           {F::E, s.tangentModulus, "Tangenten-E-Modul"}});
  w.line();
  // pointCount rules over the array lengths, since it is already written and tells the parser how
  // many point lines follow. A point missing in an array goes out as 0.
  for (int k = 0; k < s.pointCount && w.ok(); ++k) {
    const auto at = [k](const std::vector<double>& a) {
      return static_cast<std::size_t>(k) < a.size() ? a[static_cast<std::size_t>(k)] : 0.0;
    };
    w.number(F::F4, at(s.stress), "Spannung (multilinearer E-Modul)");
    w.number(F::E, at(s.strain), "Dehnung (multilinearer E-Modul)");
    w.line();
  }
  w.group({{F::E, s.cyclicModulus[0], "E-Modul in x-Richtung (zyklisch)"},
           {F::E, s.cyclicModulus[1], "E-Modul in y-Richtung (zyklisch)"},
           {F::E, s.cyclicModulus[2], "E-Modul in z-Richtung (zyklisch)"}});
  w.group({{F::E, s.cyclicHardeningCoefficient, "Verfestigungskoeffizient (zyklisch)"},
           {F::E, s.cyclicHardeningExponent, "Verfestigungsexponent (zyklisch)"},
           {F::E, s.cyclicShearModulus, "Schubmodul (zyklisch)"}});
  w.line();
  const bool stabilised = s.cyclicK != 0 || s.cyclicN != 0 || s.fatigueStrengthCoefficient != 0 ||
                          s.exponentB != 0 || s.ductilityCoefficient != 0 || s.exponentC != 0 ||
                          s.referenceTemperature != 0;
  if (stabilised) {
    w.number(F::F4, s.cyclicK, "zyklischer Verfestigungskoeffizient K'");
    w.number(F::F4, s.cyclicN, "zyklischer Verfestigungsexponent n'");
    w.number(F::F4, s.fatigueStrengthCoefficient, "zyklischer Schwingfestigkeitskoeffizient");
    w.number(F::F4, s.exponentB, "Exponent der elastischen Dehnungswöhlerlinie b");
    w.number(F::F4, s.ductilityCoefficient, "zyklischer Duktilitätskoeffizient");
    w.number(F::F4, s.exponentC, "Exponent der plastischen Dehnungswöhlerlinie c");
    // This blank field puts the reference temperature at column 70, where the parser reads it.
    w.number(F::B, 0, "");
    w.number(F::F4, s.referenceTemperature, "Referenztemperatur");
  } else {
    for (int i = 0; i < 7; ++i) w.number(F::B, 0, "");
  }
  w.line();
  w.group({{F::F4, s.logStdDeviation, "logarithmische Standardabweichung s"},
           {F::F4, s.multipleOfS, "Vielfaches von s"},
           {F::F4, s.scatterT, "Streumaß T"}});
  w.line();
  w.line();
  static const char* const kinds[4] = {"Zug", "Druck", "Biegung", "Torsion"};
  for (int k = 0; k < 4; ++k) {
    const DStrengthValues& v = s.strength[static_cast<std::size_t>(k)];
    // The names must live in an array through the call, because Value keeps bare pointers to their
    // characters.
    const std::string n[5] = {kv::format("Bruchfestigkeit %s", kinds[k]),
                              kv::format("Streckgrenze %s", kinds[k]),
                              kv::format("Schwellfestigkeit %s", kinds[k]),
                              kv::format("Wechselfestigkeit %s", kinds[k]),
                              kv::format("Probendicke %s", kinds[k])};
    w.group({{F::F2, v.ultimate, n[0].c_str()},
             {F::F2, v.yield, n[1].c_str()},
             {F::F2, v.pulsating, n[2].c_str()},
             {F::F2, v.alternating, n[3].c_str()},
             {F::F2, v.thickness, n[4].c_str()}});
    w.line();
  }
  w.line();
  w.line();
  w.raw("    -1");
  w.frameLine();
}

// Curve line B: parameters 1-7 and the survival probability, by type code.
std::array<Fmt, 7> lineBFormats(int typeCode) {
  using F = Fmt;
  // Type 1 writes param[0] to param[2] and blanks the other four; type 3 begins with a blank. A
  // blanked parameter reads back as 0 even if the set held a value. Codes without a case write all
  // seven.
  switch (typeCode) {
    case 1: return {F::F2, F::F0, F::F2, F::B, F::B, F::B, F::B};
    case 2: return {F::F2, F::F0, F::F2, F::F0, F::B, F::B, F::B};
    case 3: return {F::B, F::F0, F::F2, F::F0, F::F2, F::B, F::B};
    case 4: return {F::F2, F::F0, F::F2, F::B, F::F2, F::B, F::B};
    case 6: return {F::F2, F::F2, F::F2, F::F2, F::B, F::B, F::B};
    case 7:
    case 9: return {F::F2, F::F2, F::F2, F::F2, F::F2, F::B, F::B};
    case 8: return {F::F2, F::F2, F::F2, F::B, F::B, F::B, F::B};
    default: return {F::F2, F::F2, F::F2, F::F2, F::F2, F::F2, F::F2};
  }
}

// Writes two lines, or four for type code 9. The parser uses the same code to know where the next
// curve starts, so both tests must agree.
void writeCurve(Writer& w, const DWLDaten& c) {
  using F = Fmt;
  w.integer(c.typeCode, "Typ-Code des Wöhlerlinienmodells");
  w.integer(c.loadingKind, "Beanspruchungsart");
  w.group({{F::F2, c.stressRatio, "Spannungsverhältnis R"},
           {F::F2, c.concentrationFactor, "Formzahl"},
           {F::F2, c.stressGradient, "Relativer Spannungsgradient"},
           {F::F2, c.thickness, "Probendicke"},
           {F::F2, c.roughness, "Oberflächenrauhigkeit"},
           {F::F2, c.temperature, "Probentemperatur"}});
  w.line();
  static const char* const names[7] = {"Feld 1", "Feld 2", "Feld 3", "Feld 4",
                                       "Feld 5", "Feld 6", "Feld 7"};
  const std::array<Fmt, 7> formats = lineBFormats(c.typeCode);
  for (std::size_t i = 0; i < 7; ++i) w.number(formats[i], c.param[i], names[i]);
  w.number(F::F2, c.survivalProbability, "Überlebenswahrscheinlichkeit");
  w.line();
  if (c.typeCode == 9) {
    w.number(F::F2, c.sigmd, "SIGMD");
    w.number(F::F2, c.ob, "OB");
    w.number(F::F2, c.alpha1, "ALPHA1");
    w.number(F::F2, c.beta1, "BETA1");
    w.number(F::F2, c.wend1, "WEND1");
    w.line();
    w.number(F::F2, c.sngg, "SNGG, Neigung");
    w.integer(c.znd, "ZND, Ecklastspielzahl");
    w.line();
  }
}

// Goes by the filled slots, not by curveCount, and an empty slot leaves no trace: curves in slots
// 0 and 2 are read back into 0 and 1. Messages count the set's slot from 0 but the curve from 1.
void writeSnSet(Writer& w, const DWoehlerlinien& s, int slot) {
  w.context = kv::format("Datensatz 223, Nr. %d", slot);
  frame(w, kSnCurveSet);
  w.text(s.designation, 20, "Werkstoffbezeichnung");
  w.text(s.additionalText, 60, "zusätzlicher Text (Probenbeschreibung)");
  w.line();
  w.text(s.specimenDescription, 80, "Probenbeschreibung");
  w.line();
  w.text(s.sourceReference, 80, "Nachweis der Quelle, zusätzlicher Text");
  w.line();
  w.text(s.specimenDescription2, 80, "Probenbeschreibung");
  w.line();
  for (int i = 0; i < kCurveSlots; ++i) {
    const auto& c = s.curves[static_cast<std::size_t>(i)];
    if (!c) continue;
    w.context = kv::format(kv::LoadString(64833).c_str(), slot, i + 1);
    writeCurve(w, *c);
  }
  w.raw("    -1");
  w.frameLine();
}

// The reader's cursor over one line.
struct Line {
  // A view into the buffer being parsed, so a Line must not outlive it.
  std::string_view text;
  std::string field(std::size_t first, std::size_t width) const {
    return kv::trim(CWerkstoffFile::ExtractField(text, first, width));
  }
  std::string str(std::size_t first, std::size_t width) const {
    // Columns are cut in file bytes before the conversion; after it an umlaut takes two bytes and
    // would shift the offsets.
    return kv::cp1252ToUtf8(field(first, width));
  }
  double num(std::size_t first) const { return kv::parseDouble(field(first, 10)); }
  int integer(std::size_t first) const { return clampToInt(kv::parseInt(field(first, 10))); }
};

void readCurveA(const Line& l, DWLDaten& c) {
  c.typeCode = l.integer(0);
  c.loadingKind = l.integer(10);
  c.stressRatio = l.num(20);
  c.concentrationFactor = l.num(30);
  c.stressGradient = l.num(40);
  c.thickness = l.num(50);
  c.roughness = l.num(60);
  c.temperature = l.num(70);
}

void readCurveB(const Line& l, DWLDaten& c) {
  for (std::size_t i = 0; i < 7; ++i) c.param[i] = l.num(10 * i);
  c.survivalProbability = l.num(70);
}

}  // namespace

int DWLDaten::GetKneeCycles() const { return truncateToInt(param[1]); }
int DWLDaten::GetFractureCycles() const { return truncateToInt(param[3]); }

// The stress array sets the length: strain is cut or filled with 0 to match, so both arrays and
// pointCount agree. The resize comes first because newStress has no dependable size once it is
// moved.
void DFestigkeitsdaten::SetPoints(std::vector<double> newStress, std::vector<double> newStrain) {
  newStrain.resize(newStress.size(), 0.0);
  stress = std::move(newStress);
  strain = std::move(newStrain);
  pointCount = static_cast<int>(stress.size());
}

std::string CWerkstoffFile::ExtractField(std::string_view line, std::size_t first,
                                         std::size_t width) {
  // substr throws for a start past the end, while a width past it is just cut: 10 characters from
  // column 20 of a 25-character line give the last 5.
  if (first >= line.size()) return {};
  return std::string(line.substr(first, width));
}

// Strips leading zeros of the exponent down to two digits: "1.0000e+005" becomes "1.0000e+05".
// "e+100" has no leading zero and stays, and a text without an exponent comes back unchanged.
std::string CWerkstoffFile::ShortenExponent(std::string_view formatted) {
  std::string s(formatted);
  const std::size_t e = s.find_last_of("eE");
  if (e == std::string::npos) return s;
  std::size_t digits = e + 1;
  if (digits < s.size() && (s[digits] == '+' || s[digits] == '-')) ++digits;
  while (s.size() - digits > 2 && s[digits] == '0') s.erase(digits, 1);
  return s;
}

// The counts are cleared with the slots because the parser uses each count as the index of the
// next free slot.
void CWerkstoffFile::FreeMaterialData() {
  for (auto& t : titles) t.reset();
  for (auto& s : strengths) s.reset();
  for (auto& s : snSets) s.reset();
  titleCount = strengthCount = snSetCount = 0;
}

// Kinds are mixed slot by slot, which the parser allows because it counts each kind apart. out is
// assigned only once the whole text has succeeded, so the caller's string survives a failure.
bool CWerkstoffFile::FormatMaterialText(std::string& out) {
  m_error.clear();
  Writer w;
  for (std::size_t i = 0; i < kMaterialSlots && w.ok(); ++i) {
    const int slot = static_cast<int>(i);
    if (titles[i]) writeTitle(w, *titles[i], slot);
    if (strengths[i]) writeStrength(w, *strengths[i], slot);
    if (snSets[i]) writeSnSet(w, *snSets[i], slot);
  }
  if (!w.ok()) {
    m_error = w.error;
    return false;
  }
  out = std::move(w.out);
  return true;
}

// The text is complete before the file is touched, so a value that does not fit leaves the old
// file as it was. Both failures put their message in m_error.
bool CWerkstoffFile::WriteMaterialFile() {
  std::string text;
  if (!FormatMaterialText(text)) return false;
  if (!kv::writeFileAtomically(m_path, text)) {
    m_error = kv::format(kv::LoadString(64834).c_str(), m_path.c_str());
    return false;
  }
  return true;
}

// The old data is dropped before the file is read, so a failed read leaves the object empty.
// m_error stays empty in that case, unlike a parse refused for too many points.
bool CWerkstoffFile::ReadMaterialFile() {
  FreeMaterialData();
  m_error.clear();
  std::string bytes;
  if (!kv::readWholeFile(m_path, bytes)) return false;
  return ParseMaterialText(bytes);
}

// Returns false for one reason, a point count above the limit; unknown sets, short lines and an
// unfinished last set are accepted.
bool CWerkstoffFile::ParseMaterialText(std::string_view bytes) {
  FreeMaterialData();
  m_error.clear();
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);

  // The same "-1" line opens and closes a set, so this flag decides which it is.
  bool inside = false;
  int kind = 0;  // 0 unknown, -1 a set that is skipped
  int lineNo = 0;
  int pointsRead = 0;
  DTitel* title = nullptr;
  DFestigkeitsdaten* strength = nullptr;
  DWoehlerlinien* sn = nullptr;
  DWLDaten* curve = nullptr;
  DWLDaten surplusCurve;  // a curve beyond the 20 slots is read here and dropped
  bool curveStored = false;

  // A curve begun but cut off by the end of its set still counts, so the count always covers
  // every filled slot.
  const auto closeCurve = [&] {
    // A finished curve has already set curve to null, so it is not counted a second time.
    if (sn && curve && curveStored && lineNo > 5) ++sn->curveCount;
    curve = nullptr;
  };

  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Lines end in LF, with or without a CR before it; a last line without its end is read too.
    std::size_t end = bytes.find('\n', pos);
    std::string_view text =
        bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // Set before the branches, several of which leave the round early; moved behind them, it would
    // leave the loop on the same line.
    pos = end == std::string_view::npos ? bytes.size() : end + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const Line l{text};
    const bool minusOne = kv::trimView(text) == "-1";

    if (!inside) {
      if (minusOne) {
        inside = true;
        kind = 0;
        lineNo = 0;
      }
      continue;
    }
    if (minusOne) {
      closeCurve();
      inside = false;
      kind = 0;
      title = nullptr;
      strength = nullptr;
      sn = nullptr;
      continue;
    }
    if (kind == -1) continue;
    if (kind == 0) {
      // The first line of a set that is not blank names it; a set of another number is
      // skipped up to its closing line, whatever its lines hold.
      if (kv::trimView(text).empty()) continue;
      const std::string number = kv::trim(ExtractField(text, 0, 6));
      // Skipping is the default; take() overrides it for a known number with a free slot.
      kind = -1;
      const auto take = [&](int k, int& count) {
        // A kind whose ten slots are full: the set is skipped like an unknown one.
        if (count >= kMaterialSlots) {
          kind = -1;
          return false;
        }
        // Counted at the opening, so count - 1 is the new slot. lineNo 1 stands for the line after
        // the set number.
        ++count;
        kind = k;
        lineNo = 1;
        return true;
      };
      if (number == "201") {
        if (take(kTitleSet, titleCount)) {
          titles[static_cast<std::size_t>(titleCount - 1)] = std::make_unique<DTitel>();
          title = titles[static_cast<std::size_t>(titleCount - 1)].get();
        }
      } else if (number == "218") {
        if (take(kStrengthSet, strengthCount)) {
          strengths[static_cast<std::size_t>(strengthCount - 1)] =
              std::make_unique<DFestigkeitsdaten>();
          strength = strengths[static_cast<std::size_t>(strengthCount - 1)].get();
          pointsRead = 0;
        }
      } else if (number == "223") {
        if (take(kSnCurveSet, snSetCount)) {
          snSets[static_cast<std::size_t>(snSetCount - 1)] = std::make_unique<DWoehlerlinien>();
          sn = snSets[static_cast<std::size_t>(snSetCount - 1)].get();
        }
      }
      continue;
    }

    if (kind == kTitleSet) {
      DTitel& t = *title;
      switch (lineNo) {
        case 1:
          t.heading = l.str(0, 17);
          t.version = l.str(17, 3);
          break;
        case 2: t.title = l.str(0, 80); break;
        case 3:
          t.storageDate = l.str(0, 9);
          t.storageTime = l.str(9, 9);
          break;
        case 4: t.originFile = l.str(0, 80); break;
        case 5: t.additionalText = l.str(0, 80); break;
        default: break;
      }
      ++lineNo;
    } else if (kind == kStrengthSet) {
      DFestigkeitsdaten& s = *strength;
      if (lineNo == 7 && s.pointCount <= 0) lineNo = 8;
      switch (lineNo) {
        case 1:
          s.designation = l.str(0, 20);
          s.additionalText = l.str(20, 60);
          break;
        case 2: s.remark = l.str(0, 80); break;
        case 3: s.sourceReference = l.str(0, 80); break;
        case 4:
          s.poissonRatio = l.num(0);
          s.specificMass = l.num(10);
          s.thermalExpansion = l.num(20);
          s.pointCount = l.integer(30);
          s.materialClass = l.integer(40);
          s.specimenTemperature = l.num(50);
          s.surfaceRoughness = l.num(60);
          s.survivalProbability = l.num(70);
          // Checked before the arrays are sized, so a wild number in the file allocates nothing.
          // The message is built before FreeMaterialData, which destroys the set s refers to.
          if (s.pointCount > kMaxMaterialPoints) {
            m_error = kv::format(kv::LoadString(39612).c_str(),
                s.pointCount, kMaxMaterialPoints);
            FreeMaterialData();
            return false;
          }
          // The arrays always hold n points; points the file does not give stay 0.
          if (s.pointCount > 0) {
            s.stress.assign(static_cast<std::size_t>(s.pointCount), 0.0);
            s.strain.assign(static_cast<std::size_t>(s.pointCount), 0.0);
          }
          break;
        case 5:
          s.staticModulus = {l.num(0), l.num(10), l.num(20)};
          s.staticHardeningCoefficient = l.num(30);
          s.staticHardeningExponent = l.num(40);
          s.staticShearModulus = l.num(50);
          s.elongationA5 = l.num(60);
          s.brinellHardness = l.num(70);
          break;
        case 6:
          s.initialModulus = l.num(0);
          s.uniaxialYieldStrength = l.num(10);
          s.tangentModulus = l.num(20);
          break;
        case 7:
          s.stress[static_cast<std::size_t>(pointsRead)] = l.num(0);
          s.strain[static_cast<std::size_t>(pointsRead)] = l.num(10);
          ++pointsRead;
          // Cancels the ++lineNo below: with 3 points lineNo is 7 after the first and the second
          // and 8 after the third.
          if (pointsRead < s.pointCount) --lineNo;  // stays on the point table
          break;
        case 8:
          s.cyclicModulus = {l.num(0), l.num(10), l.num(20)};
          s.cyclicHardeningCoefficient = l.num(30);
          s.cyclicHardeningExponent = l.num(40);
          s.cyclicShearModulus = l.num(50);
          break;
        case 9:
          s.cyclicK = l.num(0);
          s.cyclicN = l.num(10);
          s.fatigueStrengthCoefficient = l.num(20);
          s.exponentB = l.num(30);
          s.ductilityCoefficient = l.num(40);
          s.exponentC = l.num(50);
          s.referenceTemperature = l.num(70);
          break;
        case 10:
          s.logStdDeviation = l.num(0);
          s.multipleOfS = l.num(10);
          s.scatterT = l.num(20);
          break;
        case 12:
        case 13:
        case 14:
        case 15: {
          DStrengthValues& v = s.strength[static_cast<std::size_t>(lineNo - 12)];
          v = {l.num(0), l.num(10), l.num(20), l.num(30), l.num(40)};
          break;
        }
        default: break;
      }
      ++lineNo;
    } else if (kind == kSnCurveSet) {
      DWoehlerlinien& s = *sn;
      switch (lineNo) {
        case 1:
          s.designation = l.str(0, 20);
          s.additionalText = l.str(20, 60);
          break;
        case 2: s.specimenDescription = l.str(0, 80); break;
        case 3: s.sourceReference = l.str(0, 80); break;
        case 4: s.specimenDescription2 = l.str(0, 80); break;
        case 5:
          // curveCount still counts finished curves here, so it is the index of the new slot; it
          // rises when the last line of the curve is read.
          curveStored = s.curveCount < kCurveSlots;
          if (curveStored) {
            s.curves[static_cast<std::size_t>(s.curveCount)] = std::make_unique<DWLDaten>();
            curve = s.curves[static_cast<std::size_t>(s.curveCount)].get();
          } else {
            surplusCurve = DWLDaten();
            curve = &surplusCurve;
          }
          readCurveA(l, *curve);
          break;
        case 6: readCurveB(l, *curve); break;
        case 7:
          curve->sigmd = l.num(0);
          curve->ob = l.num(10);
          curve->alpha1 = l.num(20);
          curve->beta1 = l.num(30);
          curve->wend1 = l.num(40);
          break;
        case 8:
          curve->sngg = l.num(0);
          curve->znd = l.integer(10);
          break;
        default: break;
      }
      ++lineNo;
      const int last = curve && curve->typeCode == 9 ? 9 : 7;
      if (lineNo >= 6 && lineNo == last) {
        if (curveStored) ++s.curveCount;
        curve = nullptr;
        lineNo = 5;
      }
    }
  }
  // Input that ends without the closing "-1" can leave a curve open; it is counted here.
  closeCurve();
  return true;
}
