// Formula texts as typed or read from a formula file: the input is the text. It is parsed as a
// formula of channel 1 over eight channels; a formula that builds is evaluated on a few rows,
// through the tree and through its block form, and a whole-signal root runs its scan without a
// file. A LINEAR table name points into the scratch folder, where the input also lies as a
// table, so the table reader sees the same bytes.
#include <vector>

#include "FuzzSupport.h"
#include "core/formula/FlatFormula.h"
#include "core/formula/Formel.h"
#include "core/formula/WholeSignal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    kvfuzz::put("T.TXT", text);
    CLinearTable table;
    table.ReadText(text);
    table.Map(1.5);
    for (int angle : {0, 1}) {
      int status = 1;
      CFormel f(nullptr, angle, nullptr, (8u << 16) | 8u, kvfuzz::scratch().string() + "/", text,
                &status, 0, nullptr);
      if (status == 0) continue;
      std::vector<double> row(9, 0.0);
      f.SetValueRow(row.data());
      if (f.IsEnvelope || f.IsFdc) {
        f.Start(1, nullptr, nullptr);
        f.NextExtremum(2);
      }
      for (int k = 0; k < 4; ++k) {
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = static_cast<double>(k) - 1.5 + static_cast<double>(c);
        f.Evaluate(angle);
      }
      f.Reset();
      if (const CFlatFormula* flat = f.Flat()) {
        std::vector<double> col(4, 2.0), out(4);
        std::vector<const double*> cols(9, col.data());
        std::vector<long double> scratch;
        flat->Run(cols.data(), col.size(), out.data(), angle, scratch);
      }
    }
  });
}
