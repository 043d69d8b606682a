// Clipboard text pasted into a grid of text, read-only and control cells at each selected
// cell, as the paste command does, then copied out again.
#include <string>

#include "GridFuzzers.h"
#include "core/tables/Grid.h"

namespace {

class ClipboardGrid : public CGrid {
 public:
  using CGrid::CGrid;
  std::string text;

 protected:
  bool GetClipboardText(std::string& out) const override {
    out = text;
    return true;
  }
  bool SetClipboardText(const std::string& in) override {
    text = in;
    return true;
  }
  bool ClipboardHasText() const override { return true; }
};

}  // namespace

int FuzzGridPaste(const std::uint8_t* data, std::size_t size) {
  ClipboardGrid grid(6, 5, 1, 1);
  grid.SetClientSize(300, 200);
  grid.SetCellType(2, 2, kCellCheck);
  grid.SetCellType(3, 3, kCellList);
  grid.GetCellControl(3, 3)->AddString("Minimum");
  grid.SetCellType(4, 1, kCellListText);
  grid.SetItemState(1, 4, CGridCell::kReadOnly);
  grid.SetFocusCell(1, 1);
  grid.SetSelectedRange(1, 1, 3, 3);
  grid.text.assign(reinterpret_cast<const char*>(data), size);
  grid.OnEditPaste();
  grid.SelectAllCells();
  grid.OnEditCopy();
  grid.OnEditFillDown();
  return 0;
}

#ifdef KOLVAR_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return FuzzGridPaste(data, size); }
#endif
