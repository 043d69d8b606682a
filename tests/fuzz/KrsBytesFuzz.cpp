// Results files (*.KRS) as bytes from outside: the input is the file itself, so HDF5's own
// parser (superblock, object headers, B-trees, heaps, messages, filters) meets every mutation.
// First from memory: the bytes opened as a file image with the core driver (no backing store,
// nothing written), every object visited (at most 256) and asked what the readers ask of it:
// type class, extents of rank 1 and 2 as they are checked before they size anything, the data
// of a small dataset, its string, integer and float attributes. Then the bytes as a file of the
// scratch folder, opened by its path as the program opens it, along the readers' roads: the
// results, the load-mixing page's reader, the weld seams and the materials.
#include <hdf5.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "KrsFuzzFiles.h"
#include "KrsMixingRoad.h"
#include "KrsReadRoads.h"
#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5KrsWriter.h"

namespace {

using kv::krs::Hdf5Id;

constexpr int kMostObjects = 256;
constexpr std::size_t kMostReadValues = 1 << 16;

herr_t visitAttribute(hid_t loc, const char* name, const H5A_info_t*, void*) {
  std::string text;
  int i = 0;
  float f = 0.0f;
  kv::krs::readStringAttribute(loc, name, text);
  kv::krs::readIntAttribute(loc, name, i);
  kv::krs::readFloatAttribute(loc, name, f);
  return 0;
}

void visitDataset(hid_t ds) {
  for (H5T_class_t cls : {H5T_INTEGER, H5T_FLOAT, H5T_STRING}) kv::krs::datasetHasClass(ds, cls);
  for (int rank : {1, 2}) {
    std::vector<hsize_t> dims;
    if (!kv::krs::checkedExtents(ds, rank, sizeof(float), dims)) continue;
    std::size_t values = 1;
    for (hsize_t d : dims) values *= static_cast<std::size_t>(d);
    if (values == 0 || values > kMostReadValues) continue;
    // The values converted as the readers take them: floats, and ints of integer data.
    std::vector<float> floats(values);
    H5Dread(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, floats.data());
    if (kv::krs::datasetHasClass(ds, H5T_INTEGER)) {
      std::vector<int> ints(values);
      H5Dread(ds, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, ints.data());
    }
  }
}

herr_t visitObject(hid_t root, const char* name, const H5O_info_t* info, void* data) {
  int& seen = *static_cast<int*>(data);
  if (++seen > kMostObjects) return 1;
  Hdf5Id object(H5Oopen(root, name, H5P_DEFAULT));
  if (!object.valid()) return 0;
  hsize_t at = 0;
  H5Aiterate2(object, H5_INDEX_NAME, H5_ITER_NATIVE, &at, visitAttribute, nullptr);
  if (info->type == H5O_TYPE_DATASET) visitDataset(object);
  return 0;
}

void walkImage(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  Hdf5Id fapl(H5Pcreate(H5P_FILE_ACCESS));
  if (H5Pset_fapl_core(fapl, 1 << 16, 0) < 0) return;
  // The library copies the image: the input stays as libFuzzer handed it.
  if (H5Pset_file_image(fapl, const_cast<std::uint8_t*>(data), size) < 0) return;
  Hdf5Id file(H5Fopen("image.KRS", H5F_ACC_RDONLY, fapl));
  if (!file.valid()) return;
  int seen = 0;
  H5Ovisit2(file, H5_INDEX_NAME, H5_ITER_NATIVE, visitObject, &seen, H5O_INFO_BASIC);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::krsfiles::beginInput();
    walkImage(data, size);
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
