// The filters' setting files: the first byte chooses the reader, the rest is the file's text.
// 0: a filter file (".FIL") read into three channel records; 1: a frequency response (".frf")
// sampled on up to 4096 points, and read by the weighting editor into its 1024 pairs; 2: a FIR
// channel's profile value. What was read is written again where the program writes it.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/processing/Filtersi.h"
#include "core/processing/FirDesign.h"
#include "core/processing/FrfFile.h"

namespace {

std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t nl = text.find('\n', from);
    if (nl == std::string_view::npos) nl = text.size();
    std::string line(text.substr(from, nl - from));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    from = nl + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    if (size < 2) return;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] % 3) {
      case 0: {
        std::vector<CFilterInfo> records(4);
        unsigned block = 2048;
        ParseFilterFile(lines(text), records, block);
        if (!IsFilterBlockSize(block)) std::abort();
        (void)FilterFileText(records, block);
        break;
      }
      case 1: {
        const int k = 1 + data[1] * 16;
        std::vector<double> a;
        ParseResponseCurve(lines(text), 0.5 * k, k, data[1] & 1, a);
        if (a.size() != static_cast<std::size_t>(k)) std::abort();
        FreqWeighting w;
        const bool whole = ParseFrfLines(lines(text), w);
        if (w.Count() > FreqWeighting::kPairs) std::abort();
        // What the editor keeps after its table is read is sorted and within its bounds, and
        // its file reads back the same.
        ReadFrfTable(FrfTableRows(w, FreqWeighting::kPairs - 1), w);
        for (int i = 1; i < w.Count(); ++i)
          if (!(w.freq[i - 1] < w.freq[i]) || w.freq[i] >= FreqWeighting::kTopFrequency) std::abort();
        FreqWeighting back;
        std::vector<std::string> written = lines(FrfFileText(w));
        written.pop_back();  // the file ends with its last line's end, which starts no line
        if (!ParseFrfLines(written, back) || back.Count() != w.Count()) std::abort();
        (void)whole;
        break;
      }
      default: {
        FIRChannel r;
        ParseFirProfileText(text, r);
        if (r.type < 0 || r.type > FirNone) std::abort();
        if (r.type <= FirBandStop && (r.window < 0 || r.window > FirBlackman)) std::abort();
        // A stored length is outside input too: the design keeps it within its limits.
        if (r.type < FirResponse) {
          std::vector<float> h;
          r.length = std::abs(r.length % 2000);
          DesignFilter(r, 1000.0, false, h);
        }
        (void)FirProfileText(r);
        break;
      }
    }
  });
}
