// XML configuration files: the input is the file. It is loaded with its header check as every
// settings reader does, and the axis-scale records below it are read.
#include "FuzzSupport.h"

#include "core/general/ConfigXml.h"
#include "core/general/ScaleXml.h"
#include "platform/UserReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
    CXXMLFile doc;
    if (!LoadConfigXml(&doc, CFilename(path.string()), &kv::userReport())) return;
    for (const char* module : {"Scale", "Report", ""}) {
      CXXMLFile::CElement* top = CheckConfigXmlHeader(&doc, module, &kv::userReport());
      if (!top) continue;
      CScaleInfoNeu scale;
      scale.ReadXml(doc, top, "Scale");
      CScaleAxis axis;
      axis.ReadXml(doc, top, "X-Achse");
    }
  });
}
