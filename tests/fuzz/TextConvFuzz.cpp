// A column text as the text conversion reads it: analysed, every data line split, then converted
// into an RPC III file and a LURAN file whose every channel is read back. The input is the text
// itself (one file, "F.txt").
#include <vector>

#include "FuzzSupport.h"
#include "core/filetools/TextConv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto text = kvfuzz::put("F.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    {
      CTextConv conv;
      if (!conv.OpenInputFiles(text.string())) return;
      int header = 0;
      conv.AnalyseText(header);
      conv.SkipLines(header);
      conv.SetSeparator(" ");
      std::vector<double> values;
      for (int n = 0; n < 100000 && conv.ParseLine(values); ++n) {
      }
      conv.AverageLineLength(10);
    }
    const struct {
      int code;
      const char* extension;
      int first;
    } runs[] = {{300, ".RSP", 0}, {100, ".RMS", 1}};
    for (const auto& r : runs) {
      CTextConv conv;
      conv.AddInputFile(text.string());
      conv.SetNoTimeColumn(r.first);
      if (conv.ConvertFiles(r.code, 1, r.extension, 0, 0, 0, 1))
        kvfuzz::openAndRead(kvfuzz::scratch() / (std::string("F") + r.extension), 0);
    }
  });
}
