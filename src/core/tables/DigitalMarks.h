#pragma once
// The digital-channel marks of a time-history file: entry i (1..n) of the caller's array is
// positive for a digital channel, negative for an analogue one and 0 for neither; entry 0 is
// not used. The person's ticks change only the sign.
#include <vector>

// Whether channel i's box starts ticked.
inline bool DigitalBoxTicked(int mark, bool showSuggestions) { return showSuggestions && mark > 0; }

// Ticked channels become digital, unticked ones analogue; zeros stay. `ticked[i]` belongs to
// channel i (entry 0 unused); channels beyond either array are left alone.
inline void ApplyDigitalChoice(std::vector<int>& marks, const std::vector<bool>& ticked) {
  for (std::size_t i = 1; i < marks.size() && i < ticked.size(); ++i) {
    if (ticked[i] ? marks[i] < 0 : marks[i] > 0) marks[i] = -marks[i];
  }
}
