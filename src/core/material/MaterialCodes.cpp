#include "core/material/MaterialCodes.h"

const std::vector<MaterialCode>& LoadingKindCodes() {
  static const std::vector<MaterialCode> table = {
      {1, 1077, "1 - Zug / Druck"},
      {2, 1078, "2 - Biegung"},
      {3, 1079, "3 - Torsion"},
      {4, 1080, "4 - HERTZ'sche Pressung (Getriebe)"},
      {5, 1081, "5 - Zahnfußbiegung (Getriebe)"},
  };
  return table;
}

const std::vector<MaterialCode>& SnTypeCodes() {
  static const std::vector<MaterialCode> table = {
      {1, 1075, "Typ=1: Geradenmodell aus der Literatur"},
      {2, 1076,
       "Typ=2: Geradenmodell mit Angabe der Dauerfestigkeit, Ecklastspielzahl, Neigung und "
       "Bruchlastspielzahl"},
      {3, 1077,
       "Typ=3: Geradenmodell mit Angabe der Dauerfestigkeit, Ecklastspielzahl, Bruchfestigkeit "
       "und Bruchlastspielzahl"},
      {4, 1078,
       "Typ=4: Geradenmodell mit Angabe der Neigung, Ecklastspielzahl, Dauerfestigkeit und "
       "Bruchfestigkeit"},
      {6, 1080, "Typ=6: Symmetrisches Modell nach WOLEX"},
      {7, 1081, "Typ=7: Asymmetrisches Modell nach WOLEX"},
      {8, 1082, "Typ=8: Geradenmodell nach WOLEX"},
      {9, 1083, "Typ=9: Synthetisches Modell nach HÜCK"},
  };
  return table;
}

const std::vector<MaterialCode>& MaterialClassCodes() {
  static const std::vector<MaterialCode> table = {
      {1, 1043, "  1 - allgemeiner Baustahl"},
      {6, 1044, "  6 - höherfeste schweißbare Stähle"},
      {11, 1045, "11 - QStE- (Alform) Stähle"},
      {16, 1046, "16 - Einsatzstähle"},
      {20, 1047, "20 - Vergütungsstähle"},
      {31, 1048, "31 - Grauguss GG"},
      {36, 1049, "36 - Sphäroguss GGG"},
      {41, 1050, "41 - Temperguss GT"},
      {46, 1051, "46 - Stahlguss GS"},
      {61, 1052, "61 - Aluminiumknetlegierungen"},
      {62, 1053, "62 - Aluminiumgusslegierungen"},
      {63, 1054, "63 - Magnesiumknetlegierungen"},
      {64, 1055, "64 - Magnesiumgusslegierungen"},
      {91, 1056, "91 - Kunststoffe"},
  };
  return table;
}

const MaterialCode* FindMaterialCode(const std::vector<MaterialCode>& table, int code) {
  for (const MaterialCode& c : table)
    if (c.code == code) return &c;
  return nullptr;
}

std::array<std::string, 5> SnModelParameterLabels(int typeCode) {
  const char* slope = "Neigung der Wöhlerlinie";
  const char* knee = "Ecklastspielzahl";
  const char* endurance = "Dauerfestigkeit [N/mm²]";
  const char* fracture = "Bruchfestigkeit [N/mm²]";
  switch (typeCode) {
    case 1: return {slope, knee, endurance, "-", "-"};
    case 2: return {slope, knee, endurance, "Bruchlastspielzahl [N/mm³]", "-"};
    case 3: return {"-", knee, endurance, "Bruchlastspielzahl", fracture};
    case 4: return {slope, knee, endurance, "-", fracture};
    case 6:
      return {"BETA, Streckung", "C, mittlere Schwingfestigkeit", "GAMMA, Steilheit",
              "GA, mittlere Lastspielzahl", "-"};
    case 7:
      return {"BETA, Streckung", "EPS, Schiefe",
              "DELTA, Lastspielzahl bei Übergang in die Dauerfestigkeit",
              "C, mittlere Schwingfestigkeit", "GA, mittlere Lastspielzahl"};
    case 8: return {"Steigung", "Achsenabschnitt", "Dauerfestigkeit", "-", "-"};
    case 9: return {"UNT", "GRENZE", "ALPHA2", "BETA2", "WEND2"};
    default: return {"-", "-", "-", "-", "-"};
  }
}
