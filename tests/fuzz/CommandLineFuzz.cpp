// A command line as the program receives it: split into the file name and the switches, and the
// conversions' option words parsed (the named files do not exist, so nothing is converted).
#include <string>

#include "FuzzSupport.h"
#include "core/filetools/CommandLine.h"

namespace {

class SilentHost final : public CCommandLineHost {
 public:
  bool FileExists(const std::string& name) override { return name.size() % 2 == 1; }
  void OpenDocument(const std::string&) override {}
  void SendToActiveView(int, std::string& rest) override {
    if (!rest.empty()) rest.erase(0, 1);
  }
  bool SendToMainFrame(int message, std::string& text) override {
    // Names stay inside the scratch folder, the current one, whatever the input says.
    if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos) return true;
    if (message == kMsgTextConversion) OnTextConversion(text);
    else OnDataConversion(text);
    return true;
  }
  void ShowHelp(unsigned) override {}
  void Report(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    // Back to the folder the run started in afterwards: the fuzzer reads its corpus files by
    // the names it was given, which may be relative.
    struct Return {
      std::filesystem::path to = std::filesystem::current_path();
      ~Return() {
        std::error_code ec;
        std::filesystem::current_path(to, ec);
      }
    } back;
    std::filesystem::current_path(kvfuzz::scratch());
    const std::string line(reinterpret_cast<const char*>(data), size);
    SilentHost host;
    ProcessCommandLine(line, host);
    CommandLineConverts(line);
    SplitOptionWords(line);
  });
}
