#pragma once
// Small scanners of texts typed by users or read from numeric text files, and the program's
// own folder.
#include <string>
#include <string_view>
#include <vector>

#include "core/general/ChannelSelection.h"
#include "core/general/Filename.h"
#include "core/general/ProcessRun.h"

// The column separator of a line of numbers: the first character after the leading number
// (empty when the number fills the line); "#" when the line holds anything besides digits,
// signs, E/e, point, comma, semicolon, blank and tab.
std::string FindColumnSeparator(std::string_view line);

// Appends the numbers of a list such as "1,3-5,8" to `out` and consumes the text; numbers
// above `greatest` are dropped and an open range "4-" runs up to it. Returns 0, or -1 at an
// item that is not a number or a range (the text then keeps what follows that item).
int ParseIndexRanges(std::vector<unsigned>& out, std::string& text, unsigned greatest);

// The first blank-separated word of the text; the text keeps the rest without leading blanks.
std::string TakeFirstWord(std::string& text);

// The folder of the running program, with a trailing separator.
CFilename GetProgramDirectory();

// Runs a program with its parameter text in a folder and waits for it. The parameters are split
// into an argument vector as a Windows command line is; nothing passes through a shell or a
// script file. Returns the program's exit status, or -1 when it could not be started or was
// ended (with its process group) when `timeLimit` had passed.
int RunProgramInFolder(const std::string& program, std::string_view parameters,
                       const CFilename& folder,
                       std::chrono::milliseconds timeLimit = kDefaultProgramTimeLimit);

// Reads the compound channels of the file "cc.txt" in `folder`: one per line, its channel
// numbers (separated by commas or blanks), "!" and its name, as in "1,2,5!Front axle". Each
// line that names at least one channel (1..256; a part without numbers stands for channel 1)
// is stored at the next index of `list` from 0 on, replacing what was there. False when the
// file cannot be read.
bool LoadCompoundChannels(std::vector<CCompChan>& list, const CFilename& folder);
