/*
 * Builds iteration file names by text alone, reads the number back out of such a name, and looks
 * files up on disk. The existence test goes through the same lookup that returns the path, so both
 * agree.
 */
#include "core/iteration/IterationNames.h"

#include <cstdlib>

#include "core/general/FileUtilities.h"
#include "core/iteration/ViPaths.h"
#include "platform/Format.h"

namespace kv::vi {

namespace {
// Index just past the last slash or backslash, 0 without one; a dot before it belongs to a folder.
std::size_t lastSeparator(const std::string& s) {
  const std::size_t p = s.find_last_of("/\\");
  return p == std::string::npos ? 0 : p + 1;
}

int iterationNumber(const std::string& name) {
  std::string stem = name;
  const std::size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot >= lastSeparator(stem)) stem.erase(dot);
  const std::size_t us = stem.find_last_of('_');
  if (us == std::string::npos) return 0;
  // "load_7.DRV" is cut to "load_7" and gives 7; text without leading digits, as in "load_x",
  // gives 0.
  return std::atoi(stem.c_str() + us + 1);
}
}  // namespace

std::string IterationBase(const std::string& desired) {
  const std::size_t dot = desired.find_last_of('.');
  // In "run.1/load" the dot at 3 lies before index 6, so the name stays whole.
  if (dot == std::string::npos || dot < lastSeparator(desired)) return desired;
  return desired.substr(0, dot);
}

std::string IterationFileName(const std::string& desired, int n, const std::string& extension) {
  return IterationBase(desired) + "_" + kv::format("%i", n) + extension;
}

std::string IterationSideFile(const std::string& desired, const std::string& suffix) {
  return IterationBase(desired) + suffix;
}

std::string IterationNumberText(const std::string& name) { return kv::format("%i", iterationNumber(name)); }

std::string NextIterationNumberText(const std::string& name) {
  return kv::format("%i", iterationNumber(name) + 1);
}

CFilename FindIterationFile(const CFilename& folder, const std::string& name) {
  if (name.empty()) return {};
  const CFilename path = ResolveInFolder(folder, CFilename(name));
  // A zero-length file counts as absent.
  return GetFileLength(path) > 0 ? path : CFilename();
}

bool IterationFileExists(const CFilename& folder, const std::string& name) {
  return !FindIterationFile(folder, name).empty();
}

}  // namespace kv::vi
