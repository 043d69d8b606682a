#pragma once
// A grid whose window is a recorder: notifications to the owner, editors started, the
// clipboard and drags; texts measured in a fixed-pitch font of 7 pixels per character (8 for
// semibold) and 13 pixels height, so that sizes are known in advance.
#include <functional>
#include <string>
#include <vector>

#include "core/tables/Grid.h"

namespace kvtest {

struct Notice {
  int code;
  int row;
  int col;
  bool operator==(const Notice&) const = default;
};

struct EditorStart {
  int row, col, key;
  std::string text, typed;
  unsigned style;
};

class RecordingGrid : public CGrid {
 public:
  using CGrid::CGrid;

  std::vector<Notice> notices;
  std::vector<EditorStart> editors;
  std::string clipboard;
  bool clipboardHasText = false;
  // What happens while a drag runs (the drop, perhaps on this grid); the effect it reports.
  std::function<int(const std::string&)> onDrag;
  std::string dragged;
  bool measures = true;

  // Notices of one code, or all.
  std::vector<Notice> of(int code) const {
    std::vector<Notice> out;
    for (const Notice& n : notices)
      if (n.code == code) out.push_back(n);
    return out;
  }
  int count(int code) const { return static_cast<int>(of(code).size()); }

 protected:
  void SendMessageToParent(int row, int column, int code) override { notices.push_back({code, row, column}); }
  bool MeasureText(std::string_view text, const CGridFont& font, CGridSize& size) const override {
    if (!measures) return false;
    size = {static_cast<int>(text.size()) * (font.weight >= 600 ? 8 : 7), 13};
    return true;
  }
  int ComboFieldHeight() const override { return 14; }
  void CreateInPlaceEditControl(const CGridRect&, unsigned style, int, int row, int column,
                                const std::string& text, int key, std::string_view typed) override {
    editors.push_back({row, column, key, text, std::string(typed), style});
  }
  bool SetClipboardText(const std::string& text) override {
    clipboard = text;
    clipboardHasText = true;
    return true;
  }
  bool GetClipboardText(std::string& text) const override {
    if (!clipboardHasText) return false;
    text = clipboard;
    return true;
  }
  bool ClipboardHasText() const override { return clipboardHasText; }
  int DoDragDrop(const std::string& text) override {
    dragged = text;
    return onDrag ? onDrag(text) : kDropNone;
  }
};

}  // namespace kvtest
