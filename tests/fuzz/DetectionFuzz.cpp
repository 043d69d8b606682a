// Detection by content through the input-file factory, and the file summary of the detection.
// Input: files in the framing of FuzzSupport.h; the first keeps its name (the extension takes
// part in the detection), the others stand for the files a detected format looks for.
#include "FuzzSupport.h"

#include "core/dataio/TestInputFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto paths = kvfuzz::putAll(kvfuzz::unpackFiles(data, size, 4), {});
    if (paths.empty()) return;
    const CFilename path(paths[0].string());
    CTestInputFormat tester;
    if (tester.CheckOpen(path)) {
      tester.TestFormat(true);
      for (int c = -1; c <= 2; ++c) {
        tester.GetSampleCount(c);
        tester.GetSampleRate(c);
      }
    }
    kvfuzz::openAndRead(paths[0], 0);
  });
}
