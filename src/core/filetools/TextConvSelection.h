#pragma once
// The rules of the text conversion dialog that need no window: which names may join the
// selection, what OK refuses, and the output format behind the profile value
// "Default_file_format" (shared with the column information dialog).
#include <string>
#include <vector>

// 0 when `name` may be added to `selected`; else the string id of the refusal: 35432 (fewer
// than four characters), 35501 (a .RMS or .DAT file), 35414 (already selected; the list's own
// search: the start of an entry, without regard to case).
int CheckTextFileName(const std::string& name, const std::vector<std::string>& selected);

// OK: 0, or the string id to show: a folder or drive typed into the name field (35419 with
// files selected, else 35418), or nothing selected (35418).
int CheckTextSelection(const std::string& typedName, const std::vector<std::string>& selected);

struct CTextOutputFormat {
  int radio = 973;             // 972 Luran, 973 RPC Drive, 974 RPC Response
  int code = 300;
  std::string extension = ".DRV";
  std::string profileValue = "RPC_DRIVE";
};
// "LURAN", "RPC_DRIVE" or anything else (RPC Response).
CTextOutputFormat TextOutputFormatOf(const std::string& profileValue);
CTextOutputFormat TextOutputFormatOfRadio(int radio);
