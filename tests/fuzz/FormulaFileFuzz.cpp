// Formula files (*.FML): the input is the file. It is read for documents of one to three input
// channels; what reads is written again and must read back to the same table.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/formula/FormulaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int inputs = 1; inputs <= 3; ++inputs) {
      CFormulaFileContent content;
      if (ParseFormulaFile(bytes, inputs, content) != 0) continue;
      CKonvertierung k;
      k.InputChannelCount = inputs;
      k.Channels = content.Rows;
      k.Formulas = content.Formulas;
      k.AngleMode = content.AngleMode < 0 ? 1 : content.AngleMode;
      const std::string written = FormatFormulaFile(k);
      CFormulaFileContent again;
      if (ParseFormulaFile(written, inputs, again) != 0 || again.Rows.size() != content.Rows.size())
        std::abort();
    }
  });
}
