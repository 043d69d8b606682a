#pragma once
// Whether a solver has finished, from the tail of its log file.
//
// A solver keeps writing its log while it runs; the run has ended when one line of the last
// 300 bytes holds one of the solver's end texts (case-sensitive). The tail is read as bytes and
// split at LF, CR LF or CR, so empty lines cost nothing and a text at the start of a line after
// an empty one is found. The first line of the tail usually begins in the middle of a log
// line; a text cut by the start of the tail is not found. Only the tail is read, so a poll
// costs the same however long the log grows.
#include <filesystem>
#include <span>
#include <string_view>

namespace kv::vi {

inline constexpr std::size_t kLogTailBytes = 300;

// False when the file is missing or cannot be read (the solver may not have created it yet).
bool LogHoldsEndText(const std::filesystem::path& log, std::span<const std::string_view> endTexts);
// The same test on bytes already read (the tail as the file gives it).
bool TailHoldsEndText(std::string_view tail, std::span<const std::string_view> endTexts);

// The end texts of the solvers.
inline constexpr std::string_view kMotionSolveEndTexts[] = {"TRANSIENT SIMULATION COMPLETED"};
inline constexpr std::string_view kAdamsSimpackEndTexts[] = {"CPU time =", "CPU time used",
                                                             "Finished -----"};

}  // namespace kv::vi
