// Results files (*.KRS) as bytes from outside: the input is the file itself, so HDF5's own
// parser (superblock, object headers, B-trees, heaps, messages, filters) meets every mutation.
// First from memory: the bytes opened as a file image with the core driver (no backing store,
// nothing written) and read whole (Hdf5Probe.h) in a limited child. Then the bytes as a file of
// the scratch folder, opened by its path as the program opens it, along the readers' roads: the
// results, the load-mixing page's reader, the weld seams and the materials.
//
// HDF5 1.10 reads outside its buffers on some crafted files. The program reads an existing
// results file whole in a child before it opens it, and refuses it when the child dies; so a
// crash or sanitizer report of such a child (and a crash- file it leaves) is the library's own
// and tolerated, and the harness fails only when its own process does: a reader that touches
// what the child's reading did not, or a fault of the program's own code.
#include <hdf5.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "KrsFuzzFiles.h"
#include "KrsMixingRoad.h"
#include "KrsReadRoads.h"
#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/Hdf5Probe.h"

namespace {

void readImageInChild(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  kv::krs::Hdf5ReadsInChild([&]() -> hid_t {
    kv::krs::Hdf5Id fapl(H5Pcreate(H5P_FILE_ACCESS));
    if (H5Pset_fapl_core(fapl, 1 << 16, 0) < 0) return -1;
    // The library copies the image: the input stays as libFuzzer handed it.
    if (H5Pset_file_image(fapl, const_cast<std::uint8_t*>(data), size) < 0) return -1;
    return H5Fopen("image.KRS", H5F_ACC_RDONLY, fapl);
  }, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::krsfiles::beginInput();
    readImageInChild(data, size);
    const std::string path =
        kvfuzz::put("F.KRS", std::string_view(reinterpret_cast<const char*>(data), size)).string();
    {
      kv::krs::Hdf5KrsWriter w(path, false, false);
      if (w.getOpenError() == 0 && w.hasResults()) kvfuzz::ReadResultsRoad(w);
    }
    kvfuzz::CheckMixingRoad(path);
    kvfuzz::ReadMaterialsRoad(path, 2);
  });
}
