#pragma once
// Channel selections as users type them ("1-3,5,7-9"), the named channel group CCompChan, and
// the small text splitters used on settings texts, file-dialog filters and numeric texts.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/general/ScaleInfo.h"

namespace kv {
class UserReport;
}

// A channel list: element 0 is not used, elements 1..n hold the channel numbers in order.
using ChannelList = std::vector<unsigned>;

class CCompChan {
 public:
  virtual ~CCompChan() = default;
  std::string name;
  std::vector<unsigned> factors;   // one per member; the reader stores 1 for each
  std::vector<unsigned> channels;  // member channel numbers in the order of the definition
};

// 1 and the filled list, or 0 after an error box (the list unchanged).
int ParseChannelSelection(std::string_view text, int channelCount, ChannelList* list);
int ParseChannelSelection(std::string_view text, int channelCount, ChannelList* list,
                          kv::UserReport& report);
std::string FormatChannelList(const ChannelList* list);

std::string GetDelimitedField(std::string_view text, std::string_view separator, int n);
std::string TakeToken(std::string* text, std::string_view separator);
std::string GetExtensionOf(std::string_view text);
std::string SplitNumberText(std::string* text, std::string* buffer = nullptr);
std::string MoveFilterToFront(std::string_view filters, std::string_view key);
// Appends one record per number pair "a,b" (b into the y maximum, a into the y minimum) and
// empties the text; 0 then. A typed range is taken whole or not at all: an item that is no
// whole finite number gives -1, an item left without its partner -2, and then nothing is
// appended, the text stays and `wrong` (when given) names the item.
int ParseScaleList(std::vector<std::unique_ptr<CScaleInfo>>* records, std::string* text,
                   std::string* wrong = nullptr);
std::pair<int, int> ParseImageSize(std::string_view text);
