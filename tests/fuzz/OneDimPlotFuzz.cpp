// The one-dimensional counting plot's reading of a counting result: the input is the file. It
// is opened as File Open does and shown in every display kind with the extra curves, its panel
// texts and legend built, channels and slices stepped; the class count and matrix type decide
// what is sized.
#include "FuzzSupport.h"

#include "core/plots/OneDimPlot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.RAI", std::string_view(reinterpret_cast<const char*>(data), size));
    C1DimPlot plot;
    if (!plot.OpenCountingResult(path.string())) return;
    for (std::uint32_t display : {0x20u, 0x100u, 0x120u, 0x1000u, 0x2u, 0x4u, 0x8u, 0x4000u, 0x20u | 0x400u | 0x800u}) {
      plot.m_display = display;
      plot.m_cumulative = display == 0x2 || display == 0x4;
      plot.m_cumulativeSplit = display == 0x4;
      plot.LoadCountFile();
      (void)plot.GetMaxX(0);
      (void)plot.GetMinY(0);
      (void)plot.DamagePanelLines();
      (void)plot.LegendLines();
    }
    plot.m_display = 0x20;
    plot.StepChannel(+1);
    ++plot.m_sliceIndex;
    plot.LoadCountFile();
  });
}
