#pragma once
// Which typed paths a file list hands on: texts longer than five characters that name an
// existing file or folder, in the order typed. A text with wildcards ("*", "?") stands for the
// files it matches in its folder: those are handed on, by name, instead of the pattern, so that
// no caller ever takes a pattern for a file name.
#include <string>
#include <vector>

std::vector<std::string> AcceptFileListEntries(const std::vector<std::string>& texts);
