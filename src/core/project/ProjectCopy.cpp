#include "core/project/ProjectCopy.h"

#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "core/dataio/InputFactory.h"
#include "core/general/FileChecks.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace fs = std::filesystem;

namespace {

// The probe for component names must not put a message in front of the person for a file
// that is simply missing or of no known format: such a file is copied alone.
class QuietReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
};

// The parts of a stored name, split at either separator.
std::vector<std::string> nameParts(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

fs::path relativePath(const std::string& name) {
  fs::path p;
  for (const std::string& part : nameParts(name))
    if (!part.empty() && part != ".") p /= part;
  return p;
}

// The stored name without its extension (the last dot of the file-name part) + `ext`.
std::string withExtension(const std::string& name, const char* ext) {
  return CFilename(name).RemoveExtension() + ext;
}

fs::path canonicalOf(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// Copies through a temporary file beside the target, so that a failed copy never leaves a
// half-written file under the target's name; then checks the copy byte for byte.
bool copyVerified(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  const fs::path folder = to.parent_path();
  if (!fs::is_directory(folder, ec)) return false;
  // A source reached again through another name is the target itself: nothing to copy, and
  // the file must never count as copied (a move would delete the only one).
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return false;
  std::random_device seed;
  fs::path temp;
  for (int attempt = 0; attempt < 100 && temp.empty(); ++attempt) {
    fs::path candidate = folder / ("~kvcopy" + std::to_string(seed() % 1000000000u) + ".tmp");
    if (!fs::exists(candidate, ec)) temp = candidate;
  }
  if (temp.empty()) return false;
  if (!kv::copyFile(from, temp, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(temp, ec);
    return false;
  }
  kv::renameFile(temp, to, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return FilesHaveSameContent(from, to);
}

}  // namespace

ComponentLister DefaultComponentLister() {
  return [](const CFilename& path, int format) {
    std::vector<std::string> out;
    QuietReport quiet;
    std::unique_ptr<CInputfile> f(OpenInputFile(path, format, quiet));
    if (!f) return out;
    std::vector<std::string> names;
    f->GetDataFileNames(names);
    // Entry 0 is the header itself; the others are the files the samples live in.
    for (std::size_t k = 1; k < names.size(); ++k)
      if (!names[k].empty()) out.push_back(names[k]);
    return out;
  };
}

bool IsSafeRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive
  bool any = false;
  for (const std::string& part : nameParts(name)) {
    if (part == "..") return false;
    if (!part.empty() && part != ".") any = true;
  }
  return any;
}

CProjectCopyResult CopyProject(const CProjectCopySettings& s, kv::UserReport& report,
                               const ComponentLister& components) {
  CProjectCopyResult result;
  const fs::path source = s.sourceFolder.ToPath();
  const fs::path target = s.targetFolder.ToPath();
  if (canonicalOf(source) == canonicalOf(target) ||
      canonicalOf(s.projectFile.ToPath().parent_path()) == canonicalOf(target)) {
    report.show(kv::LoadString(63100), kv::LoadString(35401), kv::MsgIcon::Error);
    return result;
  }
  result.done = true;

  auto copyOne = [&](const fs::path& from, const fs::path& to) {
    if (copyVerified(from, to)) result.copied.push_back(from.string());
  };
  // A stored name: copied to the same relative place in the target, or refused.
  auto copyStored = [&](const std::string& stored) {
    if (!IsSafeRelativeName(stored)) {
      result.refused.push_back(stored);
      return;
    }
    const fs::path rel = relativePath(stored);
    copyOne(source / rel, target / rel);
  };

  const fs::path project = s.projectFile.ToPath();
  result.targetProject = CFilename((target / project.filename()).string());
  copyOne(project, target / project.filename());
  const fs::path listing = withExtension(s.projectFile, ".txp");
  copyOne(CFilename(listing.string()).ToPath(), target / listing.filename());

  for (const CInputfileinfo& r : s.files) {
    const std::string stored = r.FileName;
    copyStored(stored);
    if (IsSafeRelativeName(stored) && components) {
      const fs::path rel = relativePath(stored);
      for (const std::string& part : components(CFilename((source / rel).string()), r.FormatCode)) {
        // A component lies beside its header; a header naming one elsewhere keeps it there.
        if (!IsSafeRelativeName(part) || nameParts(part).size() != 1) {
          result.refused.push_back(part);
          continue;
        }
        const fs::path beside = rel.parent_path() / part;
        if (beside == rel) continue;
        copyOne(source / beside, target / beside);
      }
    }
    if (IsSafeRelativeName(stored)) copyStored(withExtension(stored, ".INF"));
  }
  if (!result.refused.empty()) {
    std::string list;
    for (const std::string& n : result.refused) list += "\n" + n;
    report.show(kv::LoadString(63101) + list, kv::LoadString(35411), kv::MsgIcon::Warning);
  }
  return result;
}

int DeleteCopiedSources(const std::vector<std::string>& copied) {
  int n = 0;
  for (const std::string& p : copied) {
    std::error_code ec;
    if (fs::remove(p, ec)) ++n;
  }
  return n;
}
