/*
 * Rewrites a trend table of the older layout in the current one, recognised by its header line.
 * The file is read twice: as lines to build the new text, and whole for the copy that is kept.
 * That copy is written before the original is replaced.
 */
#include "core/counting/TrendFile.h"

#include <filesystem>

#include <string>
#include <vector>

#include "platform/UserReport.h"
#include "platform/StringTable.h"
#include "platform/Format.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace {

// The first four tab-separated fields (missing ones empty) and the rest after the fourth tab.
struct Fields {
  std::string f[4];
  std::string rest;
  // Tells an empty rest after a fourth tab from no fourth tab at all, so a trailing tab survives
  // the conversion.
  bool hasRest = false;
};

Fields splitFour(const std::string& line) {
  Fields out;
  std::size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t tab = line.find('\t', from);
    if (tab == std::string::npos) {
      out.f[i] = from <= line.size() ? line.substr(from) : std::string();
      // One past the end marks the line as used up: "a\tb" gives "a", "b", two empty fields and no
      // rest.
      from = line.size() + 1;
      continue;
    }
    out.f[i] = line.substr(from, tab - from);
    from = tab + 1;
  }
  if (from <= line.size()) {
    out.rest = line.substr(from);
    out.hasRest = true;
  }
  return out;
}

}  // namespace

bool ConvertOldTrendFile(const CFilename& path) {
  std::vector<std::string> lines;
  // A file that is there but cannot be read is said: its layout is not known.
  const auto cannotRead = [&] {
    kv::userReport().show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  };
  std::error_code ec;
  // A missing file is no error and returns false silently; the error code keeps the existence
  // check from throwing.
  if (!kv::readTextLines(path.ToPath(), lines)) return std::filesystem::exists(path.ToPath(), ec) ? cannotRead() : false;
  if (lines.empty()) return false;
  const std::string header = kv::toUpper(lines[0]);
  if (header.find("DATUM") == std::string::npos) return false;

  std::string text = "Date\tTime\tPasses\tRuntime\t" + splitFour(header).rest + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    Fields f = splitFour(lines[i]);
    // Fields 2 and 3 swap: "d\tt\t1.5\t12\t0.1" becomes "d\tt\t12\t1.5\t0.1".
    text += f.f[0] + "\t" + f.f[1] + "\t" + f.f[3] + "\t" + f.f[2];
    if (f.hasRest) text += "\t" + f.rest;
    text += "\n";
  }

  std::string old;
  if (!kv::readWholeFile(path.ToPath(), old)) return cannotRead();
  const CFilename kept = path.WithExtension("old_str");
  // The second write runs only if the first succeeded, so the table is never replaced without its
  // copy.
  if (!kv::writeFileAtomically(kept.ToPath(), old) ||
      !kv::writeFileAtomically(path.ToPath(), kv::utf8ToCp1252(kv::replaceAll(text, "\n", "\r\n")))) {
    kv::userReport().show(kv::format(kv::LoadString(62141).c_str(), std::string(path).c_str()), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return false;
  }
  return true;
}
