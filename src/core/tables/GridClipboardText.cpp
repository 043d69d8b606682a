/*
 * Turns a cell range into tab-separated lines and reads such lines back, keeping "not selected"
 * apart from "selected but empty" in both directions. The writer leaves nothing for the former and
 * one space for the latter; the reader gives no value for nothing and an empty text for the space.
 */
#include "core/tables/GridClipboardText.h"

#include "platform/Text.h"

std::string BuildGridClipboardText(const CCellRange& range, const std::function<bool(int, int)>& selected,
                                   const std::function<std::string(int, int)>& text) {
  std::string out;
  for (int r = range.minRow; r <= range.maxRow; ++r) {
    if (r > range.minRow) out += '\n';
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      if (c > range.minCol) out += '\t';
      // Skips after the tab is written, so later cells keep their columns.
      if (!selected(r, c)) continue;
      const std::string t = text(r, c);
      out += t.empty() ? std::string(" ") : t;
    }
  }
  return out;
}

std::vector<GridPastedLine> ParseGridClipboardText(std::string_view text) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::vector<GridPastedLine> lines;
  std::size_t start = 0;
  // Equality lets the pass after a final line feed run; it finds an empty last line and stops.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    std::string_view line = text.substr(start, last ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (last && line.empty()) break;  // nothing after the last line feed
    if (line.empty()) line = " ";     // an empty row clears the first cell of its row
    GridPastedLine fields;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      const std::string_view field = line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
      // Tested before trimming: "a", tab, tab, " " gives "a", no value, and an empty text.
      if (field.empty())
        fields.emplace_back(std::nullopt);
      else
        fields.emplace_back(kv::trim(field));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    lines.push_back(std::move(fields));
    if (last) break;
    start = end + 1;
  }
  return lines;
}
