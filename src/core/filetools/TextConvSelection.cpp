/*
 * Maps names, typed text, profile values and radio ids to string ids or format records, with no
 * state kept between calls. TextOutputFormatOf only picks a radio id and leaves the record to
 * TextOutputFormatOfRadio.
 */
#include "core/filetools/TextConvSelection.h"

#include <algorithm>

#include "platform/Text.h"

int CheckTextFileName(const std::string& name, const std::vector<std::string>& selected) {
  if (name.size() < 4) return 35432;
  for (const char* ext : {".rms", ".RMS", ".dat", ".DAT"})
    if (name.find(ext) != std::string::npos) return 35501;
  // The entry must begin with the new name, not the reverse: with "run01.txt" selected, "run01"
  // gives 35414.
  if (std::any_of(selected.begin(), selected.end(),
                  [&](const std::string& s) { return kv::istartsWith(s, name); }))
    return 35414;
  return 0;
}

int CheckTextSelection(const std::string& typedName, const std::vector<std::string>& selected) {
  if (typedName.find_first_of("\\:/") != std::string::npos) return selected.empty() ? 35418 : 35419;
  if (selected.empty()) return 35418;
  return 0;
}

CTextOutputFormat TextOutputFormatOf(const std::string& value) {
  if (value == "LURAN") return TextOutputFormatOfRadio(972);
  if (value == "RPC_DRIVE") return TextOutputFormatOfRadio(973);
  return TextOutputFormatOfRadio(974);
}

CTextOutputFormat TextOutputFormatOfRadio(int radio) {
  if (radio == 972) return {972, 100, ".RMS", "LURAN"};
  if (radio == 973) return {973, 300, ".DRV", "RPC_DRIVE"};
  // Any id other than 972 and 973 ends here.
  return {974, 300, ".RSP", "RPC_RESPONSE"};
}
