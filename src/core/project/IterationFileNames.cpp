/*
 * Derives an iteration step from a file name and, for a desired signal, from the numbered files
 * that lie beside it. Markers in the name first decide between the text and the RPC family. A
 * response or reference carries its step in its own name, where it is cut out and parsed; a
 * desired signal carries none, so numbered names are built from it and probed on disk until one is
 * missing. Markers are searched in an upper-case copy while the pieces are cut from the original,
 * so both must have the same length.
 */
#include "core/project/IterationFileNames.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/general/FileUtilities.h"
#include "core/general/Filename.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

// Only ASCII letters change and each byte stays one byte, so a position found in the copy is valid
// in the original name, even with multi-byte characters in the path.
std::string asciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The file as it exists: the name itself, else a file of its folder whose name differs only in
// case (names made from the upper-case patterns may be stored in lower case).
std::optional<CFilename> existingFile(const CFilename& name) {
  // The error-code overloads turn a missing or unreadable folder into an ended loop and an empty
  // result instead of an exception.
  std::error_code ec;
  if (std::filesystem::is_regular_file(name.ToPath(), ec)) return name;
  CFilename folder = name.GetDirectory();
  const std::string leaf = name.GetFileName();
  std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder.ToPath();
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (kv::iequals(it->path().filename().string(), leaf) && it->is_regular_file(ec))
      return CFilename(folder + it->path().filename().string());
  return std::nullopt;
}

// Every occurrence of the upper-case `marker` in `name` (found in `upper`) replaced by `with`.
std::string replaceMarker(const std::string& name, const std::string& upper,
                          const std::string& marker, const std::string& with) {
  // With marker ".DES" and replacement "_0.RSP", "run.des" becomes "run_0.RSP": the kept part
  // retains its case.
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = upper.find(marker, from)) != std::string::npos; from = at + marker.size())
    out += name.substr(from, at - from) + with;
  return out + name.substr(from);
}

bool containsAfterFirst(const std::string& upper, const char* marker) {
  std::size_t at = upper.find(marker);
  return at != std::string::npos && at >= 1;
}

void takeTime(const CFilename& file, std::int64_t* t) {
  FileStatus st;
  GetFileLength(file, &st);
  if (t) *t = st.creationTime;
}

// The step in the name's text between its last "_" and the end `upTo`.
int stepFromName(const std::string& name, std::size_t upTo, std::int64_t* t) {
  // The caller passes the position where the number ends: the last dot for "run_3.RSP", the last
  // underscore for "run_3_RFL.TIM". Both leave "run_3", and the text after its last underscore
  // gives 3.
  std::string head = name.substr(0, upTo == std::string::npos ? name.size() : upTo);
  std::size_t us = head.rfind('_');
  std::string step = us == std::string::npos ? head : head.substr(us + 1);
  if (!ContainsOnly(step, "0123456789")) return -1;
  // The file need not exist for the step to count; a missing one just leaves the time untouched.
  if (auto f = existingFile(name)) takeTime(*f, t);
  return static_cast<int>(kv::parseInt(step));
}

}  // namespace

int IterationFileNames(const std::string& fileName, std::int64_t* creationTime) {
  if (fileName.empty()) return -1;
  const std::string upper = asciiUpper(fileName);
  const bool textFamily = upper.find("_DES.TIM") != std::string::npos ||
                          upper.find("_RFL.TIM") != std::string::npos ||
                          upper.find("_RSP.TIM") != std::string::npos;
  const bool rpcFamily = !textFamily && (upper.find(".DES") != std::string::npos ||
                                         upper.find(".RFL") != std::string::npos ||
                                         upper.find(".RSP") != std::string::npos);
  if (!textFamily && !rpcFamily) return -1;

  if (rpcFamily) {
    if (containsAfterFirst(upper, ".DES")) {
      // Steps are probed from 0 and the first gap ends the search: with 0, 1 and 3 present the
      // result is 1. Each hit overwrites the time, so the last step's time remains. Without the
      // desired signal itself the result is -1.
      int last = -1;
      if (existingFile(fileName)) {
        for (int k = 0;; ++k) {
          auto f = existingFile(replaceMarker(fileName, upper, ".DES", kv::format("_%i.RSP", k)));
          if (!f) break;
          takeTime(*f, creationTime);
          last = k;
        }
      }
      return last;
    }
    if (containsAfterFirst(upper, ".RSP")) return stepFromName(fileName, fileName.rfind('.'), creationTime);
    return stepFromName(fileName, fileName.rfind('_'), creationTime);
  }

  if (containsAfterFirst(upper, "_DES.TIM")) {
    auto reference = [&](int k) {
      return replaceMarker(fileName, upper, "_DES", kv::format("_%i_RFL", k));
    };
    // References may start above 0, so the first step from 0 to 99 whose file is longer than 1 is
    // looked up before counting. For "run_DES.TIM" with such references for steps 2 to 4, first
    // becomes 2 and the second loop ends at 4.
    int first = 0;
    for (int k = 0; k < 100; ++k) {
      auto f = existingFile(reference(k));
      if (f && GetFileLength(*f) > 1) {
        first = k;
        break;
      }
    }
    int last = first - 1;
    if (existingFile(fileName)) {
      for (int k = first;; ++k) {
        auto f = existingFile(reference(k));
        if (!f) break;
        takeTime(*f, creationTime);
        last = k;
      }
    }
    return last;
  }
  return stepFromName(fileName, fileName.rfind('_'), creationTime);
}
