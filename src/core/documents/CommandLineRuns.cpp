/*
 * Cuts the argument text of a run into words or comma items from the front, each step removing
 * what it has read, and fills a request struct without running or reporting anything. Bad input is
 * recorded in the request, so the caller has to look at those fields before acting.
 */
#include "core/documents/CommandLineRuns.h"

#include "core/general/TextScanners.h"
#include "platform/Text.h"

CTimePlotRequest ParseTimePlotRun(std::string text, unsigned channelCount) {
  CTimePlotRequest r;
  text = kv::trim(text);
  std::string list = TakeFirstWord(text);
  std::vector<unsigned> parsed;
  r.invalidChannels = ParseIndexRanges(parsed, list, channelCount) != 0;
  r.channels.insert(r.channels.end(), parsed.begin(), parsed.end());
  while (!text.empty() && text[0] == '-') {
    const char letter = text.size() > 1 ? text[1] : '\0';
    // A lone "-" has only one character to drop; it ends up as the letter '\0' among the unknown
    // options.
    text = kv::trim(text.substr(std::min<std::size_t>(2, text.size())));
    switch (letter) {
      case 'f':
        r.pictureOutput = 1;
        r.pictureFile = TakeFirstWord(text);
        break;
      case 's': r.scaleText = TakeFirstWord(text); break;
      case 'h': r.displayMode = 0x40; break;
      case 'p': r.pictureSwitch = 1; break;
      default: r.unknownOptions.push_back(letter); break;
    }
    text = kv::trim(text);
  }
  return r;
}

namespace {

// The item up to the next comma; the text keeps what follows, trimmed of blanks and commas.
std::string TakeItem(std::string& text) {
  const std::size_t comma = text.find(',');
  std::string item = kv::trim(text.substr(0, comma));
  text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  const std::size_t first = text.find_first_not_of(" \t,");
  // Skipping a whole run of commas means an empty item cannot hold a place: in "a,,b" the item
  // after a is b.
  text = first == std::string::npos ? std::string() : text.substr(first);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == ',')) text.pop_back();
  return item;
}

}  // namespace

CFilterRequest ParseFilterRun(std::string text, const std::function<bool(const std::string&)>& exists) {
  CFilterRequest r;
  text = kv::trim(text);
  while (!text.empty()) {
    const std::string filter = TakeItem(text);
    if (!exists(filter)) {
      // The pair read before stays in the request, so missing must be tested first.
      r.missing = filter;
      return r;
    }
    r.filterFile = filter;
    // Each pair overwrites the last: "a,b,c" ends with c as the filter and an empty cut file.
    r.secondFile = TakeItem(text);
  }
  return r;
}
