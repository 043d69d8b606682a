// The SIMPACK run's texts, by the first byte (mod 3): the substitution-variable file
// "Datei_Input.sys", the post-processing script (".qs") or a result text (CSV) converted into an
// RPC III response. The edits keep every line that is not theirs byte for byte.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/filetools/TextConv.h"
#include "core/iteration/SimpackFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    if (size == 0) return;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> lines = kv::vi::SplitTextLines(bytes);
    switch (data[0] % 3) {
      case 0: {
        std::vector<std::string> edited = lines;
        kv::vi::EditSubstitutionLines(edited, {2048, 8.0, "car_input.if2"});
        if (edited.size() != lines.size()) std::abort();
        for (std::size_t i = 0; i < lines.size(); ++i)
          if (edited[i] != lines[i] && lines[i].find("subvar.str") == std::string::npos) std::abort();
        (void)kv::vi::JoinCrLf(edited);
        break;
      }
      case 1: {
        std::vector<std::string> edited = lines;
        kv::vi::EditPostScriptLines(edited, "car_output_linux.csv");
        if (edited.size() != lines.size()) std::abort();
        (void)kv::vi::SimpackV9LogFinished(bytes);
        break;
      }
      default: {
        const auto csv = kvfuzz::put("car_output.csv", bytes);
        CTextConv conv;
        conv.AddInputFile(csv.string());
        conv.SetNoTimeColumn(0);
        conv.SetSampleRate(100.0);
        conv.ConvertFiles(300, 2, ".RSP", 0, 0, 0, 0);
        break;
      }
    }
  });
}
