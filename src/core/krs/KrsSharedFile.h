#pragma once
// The file of an interface implementation: the path's shared object from the open-file registry
// and the status of the implementation's last failure.
#include <memory>
#include <string>

#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/KrsLayout.h"

namespace kv::krs {

struct KrsSharedFile {
  KrsSharedFile(const std::string& path, bool write, bool create) {
    std::string why;
    file = fileRegistry().openFile(path, write, create, &why);
    if (!file)
      status.fail(kKrsMissing, why);
    else if (file->getFileId() < 0)
      status.fail(kKrsMissing, "the results file " + path + " does not open");
  }
  // False, with the reason kept in `status`, when the file did not open.
  bool usable() const { return file && file->getFileId() >= 0; }

  std::shared_ptr<Hdf5File> file;
  layout::Status status;
};

}  // namespace kv::krs
