// A grid XML file: parsed as the program parses it, loaded into a grid that already holds
// cells and controls, saved again and reloaded.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "GridFuzzers.h"
#include "core/tables/Grid.h"
#include "platform/AtomicFile.h"

int FuzzGridXml(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kolvar-fuzz-grid-" + std::to_string(::getpid()) + ".xml");
  if (!kv::writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  CXXMLFile doc;
  doc.SetFileName(file.string());
  doc.Parse();
  // The parse has read the file: it goes at once, so no run leaves it in the temporary folder.
  std::error_code gone;
  std::filesystem::remove(file, gone);
  CGrid grid(3, 3, 1, 1);
  grid.SetCellType(1, 1, kCellCheck);
  grid.SetCellType(2, 2, kCellList);
  grid.SetClientSize(300, 200);
  CXXMLFile::CElement* root = doc.GetRoot();
  for (CXXMLFile::CElementPart* child : root->children)
    if (child->type == CXXMLFile::kElement) grid.LoadGridXml(doc, root, child->name);
  CXXMLFile out;
  grid.SaveGridXml(out, out.GetRoot(), "G");
  CGrid again;
  again.LoadGridXml(out, out.GetRoot(), "G");
  return 0;
}

#ifdef KOLVAR_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return FuzzGridXml(data, size); }
#endif
