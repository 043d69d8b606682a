#pragma once
// The coded fields of a material file and what each code means: loading kinds, S-N model type
// codes and material classes. The pickers list these entries and the pages label their fields
// from them, so a code has its meaning in one place only.
#include <array>
#include <string>
#include <vector>

struct MaterialCode {
  int code;
  int controlId;     // the picker's radio button for the code
  const char* text;  // the button's caption
};

// Loading kinds 1-5 ("Beanspruchungsart").
const std::vector<MaterialCode>& LoadingKindCodes();
// S-N model type codes 1-4 and 6-9; there is no type 5.
const std::vector<MaterialCode>& SnTypeCodes();
// Material classes; a code outside the list is entered in the "other" field.
const std::vector<MaterialCode>& MaterialClassCodes();
inline constexpr int kOtherMaterialClassButton = 1057;
inline constexpr int kOtherMaterialClassField = 1058;

// The entry of `code` in `table`, or nullptr.
const MaterialCode* FindMaterialCode(const std::vector<MaterialCode>& table, int code);

// What the five model parameters of an S-N curve mean for a type code ("-" where a parameter has
// no meaning; every label "-" for an unknown type).
std::array<std::string, 5> SnModelParameterLabels(int typeCode);
