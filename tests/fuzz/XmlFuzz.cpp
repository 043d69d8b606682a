// The program's XML document class: the input is the document. It is parsed, walked, looked up
// by element paths, written out and parsed again from what was written.
#include "FuzzSupport.h"

#include <string>

#include "core/general/XXMLFile.h"

namespace {

void walk(CXXMLFile& doc, CXXMLFile::CElementPart* node, int depth) {
  if (!node || depth > 64) return;
  CXXMLFile::PartList children;
  doc.GetChildren(node, children);
  for (CXXMLFile::CElementPart* child : children) walk(doc, child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    CXXMLFile doc;
    doc.SetFileName(path.string());
    if (!doc.Parse()) return;
    walk(doc, doc.GetRoot(), 0);
    for (const char* p : {"KOLVAR-Lab", "KOLVAR-Lab\\Header", "a\\b\\c", "\\", ""}) doc.FindElement(p, false);
    std::string text;
    if (!doc.WriteToString(text)) return;
    // What the writer wrote, the parser must read.
    const auto again = kvfuzz::put("G.xml", text);
    CXXMLFile second;
    second.SetFileName(again.string());
    second.Parse();
  });
}
