// A word-processing template as a report is made from it: its keys counted, the template
// repeated for them, every key taken out in turn, texts and a picture put at keys, the report
// saved and opened again. The input is the .docx itself.
#include "FuzzSupport.h"
#include "core/services/MyWord.h"

namespace {

// A PNG of 1 x 1 pixels: the picture put at a key.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
    0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
    0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto templ = kvfuzz::put("T.docx", std::string_view(reinterpret_cast<const char*>(data), size));
    const auto picture = kvfuzz::put("P.png", std::string_view(reinterpret_cast<const char*>(kPng), sizeof kPng));
    CMyWord word;
    if (!word.StartWord(templ.string(), 0, "")) return;
    const int keys = word.CountKey("#+");
    word.ReplicateTemplate(std::min(keys + 1, 4), "#+");
    std::string first;
    for (int i = 0; i < 64; ++i) {
      const std::string key = word.FindNextKey();
      if (key.empty()) break;
      if (first.empty()) first = key;
    }
    word.CloseAndQuit();
    // A fresh copy filled: a text at the first key, the picture at it as well.
    if (!word.StartWord(templ.string(), 0, "")) return;
    if (!first.empty()) {
      word.ReplaceKey(first, "Wert \xC3\xA4");
      word.InsertPicture(first, picture.string());
    }
    const std::string saved = word.SaveDocument((kvfuzz::scratch() / "R.docx").string(), 1);
    word.CloseAndQuit();
    if (!saved.empty() && word.StartWord(saved, 0, "")) word.CountKey("#+");
  });
}
