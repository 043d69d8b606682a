#include "core/project/ProjectCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "platform/FileFaults.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/RunFailure.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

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

// A name beside `to` that no file has yet, for a copy on its way or a file put aside.
fs::path freeNameBeside(const fs::path& to) {
  std::error_code ec;
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = to.parent_path() / ("~kvcopy" + std::to_string(seed() % 1000000000u) + ".tmp");
    if (!fs::exists(candidate, ec)) return candidate;
  }
  return {};
}

// One file of the copy, and what has become of it.
struct CopyStep {
  fs::path from, to;
  std::uintmax_t size = 0;
  fs::path aside;  // the file that held the target's name before, kept until the copy is whole
  bool placed = false;
};

constexpr std::size_t kPiece = std::size_t{1} << 20;

// Reads and writes in pieces, telling `step` the bytes of each piece; `step` answers false to
// stop. 0, an errno, or -1 when stopped. Each open, piece and close is one operation of the
// file layer, so that a test can make any of them fail as a full or failing disk would.
int copyPieces(const fs::path& from, const fs::path& to, const std::function<bool(std::size_t)>& step) {
  if (kv::failsByInjection(kv::FileOp::Read)) return errno;
  std::ifstream in(from, std::ios::binary);
  if (!in) return ENOENT;
  if (kv::failsByInjection(kv::FileOp::Write)) return errno;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) return EACCES;
  std::vector<char> piece(kPiece);
  while (in) {
    if (kv::failsByInjection(kv::FileOp::Read)) return errno;
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    if (n == 0) break;
    if (kv::failsByInjection(kv::FileOp::Write)) return errno;
    if (!out.write(piece.data(), static_cast<std::streamsize>(n))) return EIO;
    if (!step(n)) return -1;
  }
  if (in.bad()) return EIO;
  if (kv::failsByInjection(kv::FileOp::Write)) return errno;
  out.close();
  return out ? 0 : EIO;
}

// Puts a written file, or the names of a folder, on the disk: a move deletes its sources only
// after this, so a crash after the move finds every copy. 0 or an errno.
int onDisk(const fs::path& p, bool folder) {
  // A written file's sync is one write of the file layer; a folder's is only a wish.
  if (!folder && kv::failsByInjection(kv::FileOp::Write)) return errno;
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

// Whether both hold the same bytes, read in pieces as copyPieces writes: 0 when they do, EIO
// when they differ or cannot be read, another errno from the file layer, -1 when stopped.
int samePieces(const fs::path& a, const fs::path& b, const std::function<bool(std::size_t)>& step) {
  if (kv::failsByInjection(kv::FileOp::Read)) return errno;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return EIO;
  std::vector<char> pa(kPiece), pb(kPiece);
  for (;;) {
    if (kv::failsByInjection(kv::FileOp::Read)) return errno;
    fa.read(pa.data(), static_cast<std::streamsize>(pa.size()));
    fb.read(pb.data(), static_cast<std::streamsize>(pb.size()));
    if (fa.bad() || fb.bad()) return EIO;
    const auto n = static_cast<std::size_t>(fa.gcount());
    if (n != static_cast<std::size_t>(fb.gcount())) return EIO;
    if (n == 0) return 0;
    if (std::memcmp(pa.data(), pb.data(), n) != 0) return EIO;
    if (!step(n)) return -1;
  }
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
                               const ComponentLister& components, kv::ProgressSink* progress) {
  CProjectCopyResult result;
  const fs::path source = s.sourceFolder.ToPath();
  const fs::path target = s.targetFolder.ToPath();
  if (canonicalOf(source) == canonicalOf(target) ||
      canonicalOf(s.projectFile.ToPath().parent_path()) == canonicalOf(target)) {
    report.show(kv::LoadString(63100), kv::LoadString(35401), kv::MsgIcon::Error);
    return result;
  }

  // What is to be copied: every file of the project that exists and whose folder is there in
  // the target. A source reached again through another name is the target itself: nothing to
  // copy, and the file must never count as copied (a move would delete the only one).
  std::vector<CopyStep> steps;
  std::uintmax_t total = 0;
  auto plan = [&](const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec) || !fs::is_directory(to.parent_path(), ec)) return;
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return;
    for (const CopyStep& st : steps)
      if (st.to == to) return;
    CopyStep st;
    st.from = from;
    st.to = to;
    st.size = fs::file_size(from, ec);
    total += ec ? 0 : st.size;
    steps.push_back(std::move(st));
  };
  // A stored name: copied to the same relative place in the target, or refused.
  auto planStored = [&](const std::string& stored) {
    if (!IsSafeRelativeName(stored)) {
      result.refused.push_back(stored);
      return;
    }
    const fs::path rel = relativePath(stored);
    plan(source / rel, target / rel);
  };

  const fs::path project = s.projectFile.ToPath();
  result.targetProject = CFilename((target / project.filename()).string());
  plan(project, target / project.filename());
  const fs::path listing = withExtension(s.projectFile, ".txp");
  plan(CFilename(listing.string()).ToPath(), target / listing.filename());

  for (const CInputfileinfo& r : s.files) {
    if (progress && progress->processEvents()) {
      result.cancelled = true;
      return result;
    }
    const std::string stored = r.FileName;
    planStored(stored);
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
        plan(source / beside, target / beside);
      }
    }
    if (IsSafeRelativeName(stored)) planStored(withExtension(stored, ".INF"));
  }

  // Each file is written beside its target and read back before it takes the name; the file
  // that had the name is put aside until the whole copy stands.
  std::uintmax_t done = 0;
  int lastPercent = -1;
  // Copied and read back: every byte counts twice.
  const double work = 2.0 * static_cast<double>(std::max<std::uintmax_t>(total, 1));
  auto step = [&](std::size_t bytes) {
    done += bytes;
    if (!progress) return true;
    const int percent = static_cast<int>(100.0 * static_cast<double>(done) / work);
    if (percent != lastPercent) {
      lastPercent = percent;
      progress->setBar(percent, std::to_string(percent) + " %");
    }
    return !progress->processEvents();
  };
  auto undo = [&] {
    std::error_code ec;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      if (it->placed) fs::remove(it->to, ec);
      if (!it->aside.empty()) fs::rename(it->aside, it->to, ec);
    }
  };
  for (CopyStep& st : steps) {
    if (progress) progress->setStatusText(st.from.filename().string());
    const fs::path temp = freeNameBeside(st.to);
    int status = temp.empty() ? EEXIST : copyPieces(st.from, temp, step);
    if (status == 0) status = onDisk(temp, false);
    if (status == 0) status = samePieces(st.from, temp, step);
    std::error_code ec;
    if (status == 0 && fs::exists(st.to, ec)) {
      st.aside = freeNameBeside(st.to);
      if (st.aside.empty()) status = EEXIST;
      else kv::renameFile(st.to, st.aside, ec);
      if (ec) {
        st.aside.clear();
        status = ec.value();
      }
    }
    if (status == 0) {
      kv::renameFile(temp, st.to, ec);
      if (ec) status = ec.value();
      else st.placed = true;
    }
    if (status != 0) {
      fs::remove(temp, ec);
      undo();
      if (status == -1) {
        result.cancelled = true;
        return result;
      }
      result.failed = st.to.string();
      report.show(kv::format(kv::LoadString(63102).c_str(), result.failed.c_str(),
                             kv::fileErrorCause(std::error_code(status, std::generic_category())).c_str()),
                  kv::LoadString(35401),
                  kv::MsgIcon::Error);
      return result;
    }
  }
  std::vector<fs::path> folders;
  for (const CopyStep& st : steps)
    if (std::find(folders.begin(), folders.end(), st.to.parent_path()) == folders.end())
      folders.push_back(st.to.parent_path());
  for (const fs::path& f : folders) onDisk(f, true);
  for (const CopyStep& st : steps) {
    std::error_code ec;
    if (!st.aside.empty()) fs::remove(st.aside, ec);
    result.copied.push_back(st.from.string());
  }
  result.done = true;
  if (!result.refused.empty()) {
    std::string list;
    for (const std::string& n : result.refused) list += "\n" + n;
    report.show(kv::LoadString(63101) + list, kv::LoadString(35411), kv::MsgIcon::Warning);
  }
  return result;
}

int DeleteCopiedSources(const std::vector<std::string>& copied, kv::ProgressSink* progress) {
  int n = 0;
  for (std::size_t i = 0; i < copied.size(); ++i) {
    if (progress) {
      const int percent = static_cast<int>(100 * i / copied.size());
      progress->setBar(percent, std::to_string(percent) + " %");
      if (progress->processEvents()) break;
    }
    std::error_code ec;
    if (fs::remove(copied[i], ec)) ++n;
  }
  return n;
}
