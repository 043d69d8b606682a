#pragma once
// The files one run writes side by side (a header and its data file, the text export's header,
// the measurement information that travels with an output): either the run keeps all of them,
// or the folder is left as it was. A file each writer replaces through a temporary file is
// safe on its own; the set covers the files that were already committed when a later one
// failed (a full disk, most often).
//
// Each target is named before it is written. One that does not exist yet is removed again when
// the run fails; one that exists is kept under a hard link of its own beside it (no bytes are
// copied, so this works on a full disk) and put back in place. keep() ends the run successfully
// and drops the links.
#include <filesystem>
#include <vector>

namespace kv {

class OutputSet {
 public:
  OutputSet() = default;
  ~OutputSet();  // not kept: every target as it was before the run
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // A file the run is about to write; a name given twice counts once.
  void add(const std::filesystem::path& target);
  void keep();
  // Puts every target back as it was now, also before the destructor.
  void restore();

 private:
  struct Target {
    std::filesystem::path path;
    std::filesystem::path saved;  // empty: the target did not exist
  };
  std::vector<Target> m_targets;
};

}  // namespace kv
