#pragma once
// A fixed font measure for the chart tests: text height = |font height|, average character width
// half of it, widest character the full height.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/charts/ChartCanvas.h"

namespace charttest {

class FixedMetrics final : public kvchart::ChartFontMetrics {
 public:
  int textHeight(const kvchart::ChartFont& f) const override { return std::abs(f.height); }
  int aveCharWidth(const kvchart::ChartFont& f) const override { return std::abs(f.height) / 2; }
  int maxCharWidth(const kvchart::ChartFont& f) const override { return std::abs(f.height); }
  int textExtent(const kvchart::ChartFont& f, std::string_view t) const override {
    return static_cast<int>(t.size()) * aveCharWidth(f);
  }
};

inline std::vector<kvchart::DrawOp> OpsOf(const kvchart::ChartCanvas& dc, kvchart::DrawKind kind) {
  std::vector<kvchart::DrawOp> out;
  for (const auto& op : dc.ops())
    if (op.kind == kind) out.push_back(op);
  return out;
}

inline const kvchart::DrawOp* FindText(const kvchart::ChartCanvas& dc, std::string_view text) {
  for (const auto& op : dc.ops())
    if (op.kind == kvchart::DrawKind::Text && op.text == text) return &op;
  return nullptr;
}

}  // namespace charttest
