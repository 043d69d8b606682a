// The materials and weld seams of a results file (*.KRS): the input decides the materials'
// names, flags and curve and parameter extents and the seams' names and lists (some missing);
// the file is built with the in-memory (core) driver and read material by material (with and
// without the survival curve, one index beyond either end) and seam by seam.
//
// Input: a stream of bytes taken in order (0 once it runs out):
//   material count (mod 3); per material: its number, NAME length (up to 300) and bytes, the
//   encrypted flag, and per curve or parameter set a count (none when mod 5 is 0) and values;
//   then the seam count (mod 4); per seam: its number (its place, or the next byte when mod 4 is
//   0), NAME length (mod 40) and bytes, per list a count (none when mod 7 is 0) and entries, and
//   the geometry parameters (none when even).
#include <cstdlib>
#include <string>
#include <vector>

#include "KrsFuzzFiles.h"
#include "KrsReadRoads.h"
#include "core/krs/KrsMaterials.h"
#include "core/krs/KrsWeldDefinition.h"

namespace {

using namespace kvfuzz::krsfiles;

void materials(const std::string& path, Bytes& in) {
  hid_t file = coreFile(path);
  if (file < 0) return;
  const unsigned count = in.next() % 3;
  for (unsigned m = 0; m < count; ++m) {
    char name[32];
    std::snprintf(name, sizeof name, "/Materials/%012u", in.next());
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    hid_t g = H5Gcreate2(file, name, lcpl, H5P_DEFAULT, H5P_DEFAULT);
    H5Pclose(lcpl);
    if (g < 0) continue;
    stringAttribute(g, "NAME", in.text(in.next() * 300 / 255));
    if (in.next() % 2) intAttribute(g, "ISCRYPTED", 1);
    for (const char* d : {"WOEHLERX", "WOEHLERY", "WOEHLERPARAMS", "HAIGHX", "HAIGHY", "SURVPROB"})
      if (unsigned c = in.next(); c % 5 != 0) floatDataset(g, d, c % 12, in);
    H5Gclose(g);
  }
  // Seams: raw names and lists of the input's lengths (some missing).
  const unsigned seams = in.next() % 4;
  for (unsigned i = 0; i < seams; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "/WeldDefinition/Seams/%08u", in.next() % 4 ? i : in.next());
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    hid_t g = H5Gcreate2(file, name, lcpl, H5P_DEFAULT, H5P_DEFAULT);
    H5Pclose(lcpl);
    if (g < 0) continue;
    stringAttribute(g, "NAME", in.text(in.next() % 40));
    for (const char* d : {"NODE_INDICES", "NODE_LABELS", "NODE_COLORS", "ELEM_INDICES",
                          "ELEM_LABELS", "ELEM_MAT"})
      if (unsigned c = in.next(); c % 7 != 0) intDataset(g, d, ints(in, c % 6));
    if (unsigned c = in.next(); c % 2) floatDataset(g, "SSZ_GEOM_PARAMS", c % 9, in);
    H5Gclose(g);
  }
  closeWritten(file, path);
  kvfuzz::ReadMaterialsRoad(path, static_cast<int>(count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    beginInput();
    Bytes in(data, size);
    materials((kvfuzz::scratch() / "M.KRS").string(), in);
  });
}
