#pragma once
// The text the table control puts on the clipboard and in drags, and how it reads such text
// back: one line per row, lines separated by "\n" (none after the last), fields by one tab.
// A selected cell gives its text, or " " when it is empty, so that an empty field stands for a
// cell that was not selected.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/GridCell.h"

// The text of a range; `selected` tells which cells of it take part and `text` gives their
// texts.
std::string BuildGridClipboardText(const CCellRange& range,
                                   const std::function<bool(int, int)>& selected,
                                   const std::function<std::string(int, int)>& text);

// A pasted text as lines of fields. A field is empty (no value) where the text had nothing
// between two tabs: its target cell keeps its text, and the fields after it keep their
// columns. Every other field is trimmed of white space. A line's "\r" before its "\n" is
// dropped; the text ends at a NUL byte; an empty line followed by "\n" is one blank field.
using GridPastedLine = std::vector<std::optional<std::string>>;
std::vector<GridPastedLine> ParseGridClipboardText(std::string_view text);
