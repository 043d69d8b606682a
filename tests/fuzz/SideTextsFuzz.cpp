// Small texts that the program reads beside its data files, chosen by the input's first byte;
// the rest of the input is the file:
//   0  the compound channels "cc.txt" of a plot's folder
//   1  a pass trend file, converted from the older layout when it is one
//   2  the status table of an endurance test (its lines split into numbers)
//   3  the reporting configuration, as the report pages and the time plot read it
//   4  the limits of a damage watch (".LIM"), read and written again
#include "FuzzSupport.h"

#include <string>
#include <vector>

#include "core/counting/DamageLimits.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/ChannelSelection.h"
#include "core/general/FileUtilities.h"
#include "core/general/TextScanners.h"
#include "core/counting/TrendFile.h"
#include "core/general/XXMLFile.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    if (size == 0) return;
    kvfuzz::beginInput();
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
      case 0: {
        kvfuzz::put("cc.txt", body);
        std::vector<CCompChan> list;
        LoadCompoundChannels(list, CFilename(kvfuzz::scratch().string() + "/"));
        break;
      }
      case 1: {
        const auto path = kvfuzz::put("TREND.TXT", body);
        ConvertOldTrendFile(CFilename(path.string()));
        break;
      }
      case 2: {
        std::vector<std::string> lines = kv::split(std::string(body), '\n');
        for (std::string& l : lines)
          if (!l.empty() && l.back() == '\r') l.pop_back();
        std::vector<std::vector<double>> rows;
        for (int columns : {0, 1, 4, 64}) ReadStatusTable(lines, rows, columns);
        break;
      }
      case 4: {
        const CFilename path(kvfuzz::put("F.LIM", body).string());
        std::vector<CDamageLimit> limits;
        if (ReadDamageLimits(path, {"A", "B", "C"}, limits)) WriteDamageLimits(path, limits);
        break;
      }
      default: {
        const auto path = kvfuzz::put("F.xml", body);
        CXXMLFile xml;
        xml.SetFileName(path.string());
        if (!xml.Parse()) return;
        CTPlotDoc doc;
        for (const char* name : {"TPlot", "Reporting", ""}) {
          doc.ReadXml(xml, xml.GetRoot(), name);
          CXXMLFile::CElementPart* reporting = xml.FindElement("Reporting", false);
          if (reporting) doc.ReadXml(xml, reporting, name);
        }
        break;
      }
    }
  });
}
