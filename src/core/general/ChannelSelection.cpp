/*
 * Turns short typed texts into channel lists, scale records, sizes and tokens, and channel lists
 * back into text. The channel parser collects numbers in a local vector and writes the caller's
 * list only once the whole text has passed; the scale parser likewise checks every item before it
 * appends. Some of the splitters consume the string they are given, so a caller can take one piece
 * after another from the same text.
 */
#include "core/general/ChannelSelection.h"

#include <climits>
#include <cmath>
#include <limits>

#include "core/general/OptionValues.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/WholeNumber.h"

namespace {
// Compares plain characters, so it needs no locale and takes negative char values, which
// std::isdigit does not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int ParseChannelSelection(std::string_view text, int channelCount, ChannelList* list) {
  return ParseChannelSelection(text, channelCount, list, kv::userReport());
}

// Duplicates and the typed order are kept. An empty text is accepted and leaves just element 0;
// `list` must not be null.
int ParseChannelSelection(std::string_view input, int channelCount, ChannelList* list,
                          kv::UserReport& report) {
  std::string text(input);
  if (text == "1-1") text = "1";
  std::vector<unsigned> numbers;
  char previousSeparator = ',';
  long previous = 0;
  // Returns 0 so that a failed check can report and leave the parser in one statement, before the
  // list is touched.
  auto error = [&](int id, bool withCount) {
    std::string message = kv::LoadString(id);
    if (withCount) message += kv::format("%d", channelCount);
    report.show(message, kv::LoadString(35401), kv::MsgIcon::Error, kv::MsgButtons::Ok);
    return 0;
  };
  while (!text.empty()) {
    std::size_t end = text.find_first_of(",-");
    std::string item = text.substr(0, end);
    // Leading blanks are taken, anything after the digits is not.
    std::size_t i = 0;
    while (i < item.size() && item[i] == ' ') ++i;
    long value = 0;
    bool any = false;
    while (i < item.size() && IsDigit(item[i])) {
      any = true;
      if (value < 1000000000L) value = value * 10 + (item[i] - '0');
      ++i;
    }
    if (i < item.size()) return error(35405, false);
    if (!any) value = 0;
    // An item without digits, as between the commas of "1,,2", has the value 0 and ends here too.
    if (value < 1 || value > channelCount) return error(35406, true);
    if (previousSeparator == ',') {
      numbers.push_back(static_cast<unsigned>(value));
    } else {
      // The start of the range was stored as the previous item, so the loop steps before it
      // stores: "1-3" adds 2 and 3 after the 1, and "5-3" adds 4 and 3 after the 5.
      long step = value > previous ? 1 : -1;
      for (long v = previous; v != value;) {
        v += step;
        numbers.push_back(static_cast<unsigned>(v));
      }
    }
    previous = value;
    if (end == std::string::npos) break;
    previousSeparator = text[end];
    text.erase(0, end + 1);
    // A trailing separator leaves an empty item, which is reported like "0".
    if (text.empty()) return error(35406, true);
  }
  // Element 0 belongs to the caller and is carried over, because assign overwrites the whole list.
  unsigned keep0 = list->empty() ? 0u : (*list)[0];
  list->assign(numbers.size() + 1, 0);
  (*list)[0] = keep0;
  for (std::size_t k = 0; k < numbers.size(); ++k) (*list)[k + 1] = numbers[k];
  return 1;
}

// Neighbours that differ by 1 are joined to a range whose end is written only when the run breaks.
// Channels 1,2,3,5,7,8,9 give "1-3,5,7-9". A null list or one with element 0 alone gives an empty
// text.
std::string FormatChannelList(const ChannelList* list) {
  if (!list || list->size() < 2) return {};
  const ChannelList& l = *list;
  std::string out = kv::format("%d", static_cast<int>(l[1]));
  bool inRange = false;
  for (std::size_t i = 2; i < l.size(); ++i) {
    int prev = static_cast<int>(l[i - 1]), next = static_cast<int>(l[i]);
    if (next - prev == 1 || prev - next == 1) {
      if (!inRange) out += "-";
      inRange = true;
    } else if (inRange) {
      out += kv::format("%d,%d", prev, next);
      inRange = false;
    } else {
      out += kv::format(",%d", next);
    }
  }
  // A run that reaches the end of the list has met no break, so its last number is still due.
  if (inRange) out += kv::format("%d", static_cast<int>(l.back()));
  return out;
}

// Fields count from 1 after leading separators are dropped, and a field is found only if a
// separator follows it: in "a;b;c" field 2 is "b", while field 3 comes back empty.
std::string GetDelimitedField(std::string_view input, std::string_view separator, int n) {
  std::string text(input);
  std::size_t b = text.find_first_not_of(separator);
  text.erase(0, b == std::string::npos ? text.size() : b);
  if (separator.empty()) return {};
  for (int i = 1; i < n; ++i) {
    std::size_t p = text.find(separator);
    if (p != std::string::npos) text.erase(0, p + 1);
  }
  std::size_t p = text.find(separator);
  return p == std::string::npos ? std::string() : text.substr(0, p);
}

// Cuts the token and one character after it from the text: "a;b" returns "a" and leaves "b".
// Without a separator the whole text is the token. Each call shortens a non-empty text, so a loop
// until it is empty ends.
std::string TakeToken(std::string* text, std::string_view separator) {
  std::size_t p = separator.empty() ? std::string::npos : text->find(separator);
  std::string token = (p == std::string::npos || p == 0) ? *text : text->substr(0, p);
  std::size_t cut = token.size() + 1;
  text->erase(0, cut > text->size() ? text->size() : cut);
  return token;
}

// A text without a dot comes back whole, not empty.
std::string GetExtensionOf(std::string_view text) {
  std::size_t p = text.rfind('.');
  return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

// Takes the first run of number characters and drops whatever stood before it: "ab12cd" returns
// "12" and leaves "cd". If nothing can start a number, a single character is taken instead, and
// "#" stands for an empty text.
std::string SplitNumberText(std::string* text, std::string* buffer) {
  if (buffer) *buffer = *text;
  const std::string& t = *text;
  auto starts = [](char c) { return IsDigit(c) || c == '.' || c == '-' || c == 'e' || c == 'E'; };
  // A plus sign may continue a number, as in "1e+5", but does not start one.
  auto runs = [](char c) { return IsDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'; };
  std::size_t start = 0;
  while (start < t.size() && !starts(t[start])) ++start;
  std::string result;
  if (start == t.size()) {
    result = t.substr(0, 1);
    text->erase(0, result.size());
  } else {
    std::size_t end = start;
    while (end < t.size() && runs(t[end])) ++end;
    // `t` refers to the caller's string, so the piece must be copied out before the erase.
    result = t.substr(start, end - start);
    text->erase(0, end);
  }
  return result.empty() ? std::string("#") : result;
}

// The list is made of "description|pattern|" pairs, which move as a unit. With the key ".dat",
// "Text|*.txt|Data|*.dat|" becomes "DATA|*.DAT|TEXT|*.TXT|". The result is upper-cased even when
// nothing moves.
std::string MoveFilterToFront(std::string_view filters, std::string_view key) {
  std::string list = kv::toUpper(filters), k = kv::toUpper(key);
  if (k.empty() || list.find(k) == std::string::npos) return list;
  std::vector<std::string> entries;
  std::size_t pos = 0;
  while (pos < list.size()) {
    std::size_t a = list.find('|', pos);
    if (a == std::string::npos) {
      entries.push_back(list.substr(pos));
      break;
    }
    std::size_t b = list.find('|', a + 1);
    if (b == std::string::npos) {
      entries.push_back(list.substr(pos));
      break;
    }
    entries.push_back(list.substr(pos, b + 1 - pos));
    pos = b + 1;
  }
  // The entry count serves as "none found"; the first match wins and the others keep their order.
  std::size_t front = entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t p = entries[i].find(k);
    if (p != std::string::npos && p > 0) {
      front = i;
      break;
    }
  }
  if (front == entries.size()) return list;
  std::string out = entries[front];
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (i != front) out += entries[i];
  return out;
}

int ParseScaleList(std::vector<std::unique_ptr<CScaleInfo>>* records, std::string* text, std::string* wrong) {
  // Items between commas (runs of commas and blanks separate); each must be a whole finite
  // number, and they come in pairs. Nothing is appended unless all are.
  std::vector<std::string> items;
  std::string t = kv::trim(*text);
  while (!t.empty()) {
    const std::size_t b = t.find_first_not_of(" ,");
    t.erase(0, b == std::string::npos ? t.size() : b);
    if (t.empty()) break;
    const std::size_t comma = t.find(',');
    items.push_back(kv::trim(t.substr(0, comma)));
    // The comma itself stays in the text and is skipped by the next pass.
    t.erase(0, comma == std::string::npos ? t.size() : comma);
  }
  // The finite limits keep infinities out. This loop has to finish before any record is made,
  // since the conversions below dereference their result unchecked.
  for (const std::string& item : items)
    if (!OptionNumber(item, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), false)) {
      if (wrong) *wrong = item;
      return -1;
    }
  if (items.size() % 2 != 0) {
    if (wrong) *wrong = items.back();
    return -2;
  }
  for (std::size_t i = 0; i < items.size(); i += 2) {
    auto record = std::make_unique<CScaleInfo>();
    // The two numbers are not compared, so "5,1" stores a minimum of 5 and a maximum of 1.
    record->yMin = *kv::parseWhole<double>(items[i]);
    record->yMax = *kv::parseWhole<double>(items[i + 1]);
    records->push_back(std::move(record));
  }
  text->clear();
  return 0;
}

// Reads "8x6" as {20, 15}, each side times 2.5 with the fraction cut off. Text up to the first
// backslash is skipped unless the backslash leads, and "X" works like "x". Without an "x" the
// height is 0.
std::pair<int, int> ParseImageSize(std::string_view input) {
  std::string text(input);
  std::size_t bs = text.find('\\');
  if (bs != std::string::npos && bs > 0) text = text.substr(bs + 1);
  if (text.empty()) return {0, 0};
  text = kv::toLower(text);
  std::size_t x = text.find('x');
  double w = kv::parseDouble(text.substr(0, x));
  double h = x == std::string::npos ? 0.0 : kv::parseDouble(text.substr(x + 1));
  // A size that no int holds (a key such as "8e9x6", or nan) is no size at all: the picture then
  // keeps its own, as without a size in the key.
  const auto scaled = [](double v) {
    const double s = v * 2.5;
    return s >= 0 && s < static_cast<double>(INT_MAX) ? static_cast<int>(s) : 0;
  };
  return {scaled(w), scaled(h)};
}
