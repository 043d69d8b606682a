// Matrix files (*.MFF): the input is the file. It is opened, every section is read as a matrix
// and as a text column, the file is written again from what was read and must read back the
// same.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/matrix/FileASCII.h"
#include "core/matrix/FileMatrix.h"
#include "core/matrix/Matrix.h"

namespace {

// A unit is written as a line of its own: its line breaks become blanks and it is trimmed.
std::string asWritten(std::string unit) {
  for (char& c : unit)
    if (c == '\r' || c == '\n') c = ' ';
  return TrimBlanks(unit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string path =
        kvfuzz::put("F.MFF", std::string_view(reinterpret_cast<const char*>(data), size)).string();
    CFileMatrix file(path);
    (void)file.GetVersion();
    const std::vector<std::string> names = file.SectionNames();
    // Each matrix read opens the file anew: the first sections show every path (the reads of
    // a later section are the same, only slower to reach).
    for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
      const std::string& name = names[i];
      const CMatrix m(name, path);
      if (!m.GetError()) {
        if (!m.HasItems()) std::abort();  // elements of another size than Rows x Cols
        (void)trans(m);
      }
      CFileMatrix again(path);
      (void)again.ReadStringColumn(name);
      (void)again.GetUnitSrc(name);
      (void)again.GetUnitDest(name);
    }
    const auto sections = ReadMatrixSections(path);
    if (!sections) return;
    const std::string copy = (kvfuzz::scratch() / "G.MFF").string();
    if (WriteMatrixSections(copy, *sections) != 1) return;
    const auto back = ReadMatrixSections(copy);
    if (!back || back->size() != sections->size()) std::abort();
    for (std::size_t i = 0; i < back->size(); ++i) {
      const MatrixFileSection &a = (*sections)[i], &b = (*back)[i];
      if (a.name != b.name || a.rows != b.rows) std::abort();
      // The unit lines of a V1.1 section come back as they were written (trimmed, a line break
      // inside a unit a blank).
      if (a.hasUnits && !a.isText &&
          (!b.hasUnits || asWritten(a.unitSrc) != b.unitSrc || asWritten(a.unitDest) != b.unitDest))
        std::abort();
      if (!a.isText && a.values.size() == b.values.size())
        for (std::size_t k = 0; k < a.values.size(); ++k)
          if (a.values[k] != b.values[k] && !(a.values[k] != a.values[k] && b.values[k] != b.values[k])) std::abort();
    }
  });
}
