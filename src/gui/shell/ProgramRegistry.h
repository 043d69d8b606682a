#pragma once
// The program's machine-wide values (the help file's path among them): what an administrator
// sets for every user of the computer. They live in section "KOLVAR-Lab" of the profile-format
// file KOLVAR-Lab/system.ini in the first folder of $XDG_CONFIG_DIRS (default /etc/xdg) that
// holds one; normally it is read-only for users.
#include <filesystem>
#include <string>
#include <string_view>

// Result codes.
inline constexpr int kRegistryOk = 0;
inline constexpr int kRegistryNoKey = 1;    // no machine-wide file, or one this user may not write
inline constexpr int kRegistryNoValue = 2;  // the value is missing or could not be written

// `out` is emptied first, so it stays empty when the file or the value is missing.
int ReadProgramRegistryString(std::string_view name, std::string& out);
int WriteProgramRegistryString(std::string_view name, std::string_view text);

// The file the two use: the first existing one along $XDG_CONFIG_DIRS; empty when there is
// none. Writing never creates it.
std::filesystem::path ProgramRegistryFile();
