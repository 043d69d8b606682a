#include "core/general/ChannelCombinations.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "core/general/Abort.h"
#include "core/general/LoadCombinations.h"
#include "core/general/LongInt.h"
#include "core/general/NumberText.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {
using Big = CLongInt<2048>;

// Tables beyond this many cells are refused instead of allocated: a weight table of that size
// is already several gigabytes, far beyond any evaluation that could finish.
constexpr unsigned long long kMaxTableCells = 1ull << 26;

void ShowTooMany(const Big& total) {
  kv::userReport().show(kv::LoadString(39825) + total.ToString(10), "Error",
                        kv::MsgIcon::None, kv::MsgButtons::Ok);
}

Big Total(int n, int k, const std::int16_t* flags) {
  Big total(std::int32_t{0});
  const Big two(std::int32_t{2});
  const Big fn = Factorial(n);
  for (int i = 1; i <= k; ++i) {
    if (flags && flags[i] <= 0) continue;
    Big c = fn.Divide(Factorial(i).Multiply(Factorial(n - i)));
    total = total.Add(c.Multiply(two.Power(static_cast<unsigned>(i))).Divide(two));
  }
  return total;
}

// The count, or nothing after the message when it is refused for size.
std::optional<std::uint32_t> CountForTable(int n, int k) {
  if (n <= 0 || k <= 0) return 0u;
  Big total = k == 1 ? Big(static_cast<std::int32_t>(n)) : Total(n, k, nullptr);
  const Big limit = Big(std::uint32_t{1}).Multiply(Big(std::uint32_t{0x10000})).Multiply(Big(std::uint32_t{0x10000}));
  if (total > limit) {
    ShowTooMany(total);
    return std::nullopt;
  }
  const Big cells = total.Add(Big(std::int32_t{1})).Multiply(Big(static_cast<std::int32_t>(n + 1)));
  if (cells > Big(static_cast<std::uint32_t>(kMaxTableCells))) {
    ShowTooMany(total);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(total.ToInt());
}
}  // namespace

int ParseChannelList(std::string_view input, std::vector<int>& numbers, int n, bool check) {
  std::string text(input);
  if (text.empty() || text.find_first_not_of("0123456789 ") != std::string::npos) text = "1";
  std::size_t b = text.find_first_not_of(' ');
  text = b == std::string::npos ? std::string() : text.substr(b, text.find_last_not_of(' ') - b + 1);
  text += ' ';
  if (static_cast<int>(numbers.size()) < n) numbers.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  for (int i = 0; i < n; ++i) numbers[static_cast<std::size_t>(i)] = 0;
  int stored = 0;
  while (stored < n && !text.empty()) {
    std::size_t blank = text.find(' ');
    std::string token = text.substr(0, blank);
    // A number too long for an int is no channel of any file: it saturates, so the range check
    // drops it instead of the wrapped value naming some small channel.
    int value = 0;
    for (char c : token) value = value > (INT_MAX - (c - '0')) / 10 ? INT_MAX : value * 10 + (c - '0');
    if (!check || (value >= 1 && value <= n)) numbers[static_cast<std::size_t>(stored++)] = value;
    text.erase(0, blank == std::string::npos ? text.size() : blank + 1);
  }
  return stored;
}

std::uint32_t CountChannelCombinations(int n, int k, const std::int16_t* flags) {
  if (k == 1) return static_cast<std::uint32_t>(n);
  Big total = Total(n, k, flags);
  const Big limit = Big(std::uint32_t{0x10000}).Multiply(Big(std::uint32_t{0x10000}));
  if (total > limit) {
    ShowTooMany(total);
    return static_cast<std::uint32_t>(n);
  }
  return static_cast<std::uint32_t>(total.ToInt());
}

int BuildChannelCombinations(CAbort* dialog, WeightTable& table, std::vector<int>* list, int n, int k) {
  if (dialog) {
    dialog->EnableCancel(false);
    dialog->Restart(35585, 255);
  }
  table.clear();
  std::optional<std::uint32_t> count = CountForTable(n, k);
  if (!count) return 0;
  const int r0 = static_cast<int>(*count);
  const int maxOrder = n > k ? n : k;
  std::vector<int> flags(static_cast<std::size_t>(maxOrder < 0 ? 0 : maxOrder) + 1, 0);
  for (int i = 1; i <= k; ++i) flags[static_cast<std::size_t>(i)] = 1;
  LoadCaseTable work(static_cast<std::size_t>(r0) + 1, std::vector<std::int16_t>(static_cast<std::size_t>(n) + 1, 0));
  int r = GenerateLoadCombinations(n, k, flags.data(), r0, n + 1, work);
  if (dialog) dialog->SetPercent(100);
  if (list) {
    list->assign(static_cast<std::size_t>(n) + 1, 0);
    for (int j = 1; j <= n; ++j) (*list)[static_cast<std::size_t>(j)] = j;
  }
  table.assign(static_cast<std::size_t>(r) + 1, std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
  for (int j = 1; j <= r; ++j) {
    for (int c = 1; c <= n; ++c) {
      int h = work[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)];
      table[j][c] = h > 0 ? 1.0 / std::sqrt(static_cast<double>(h)) : h < 0 ? -1.0 / std::sqrt(static_cast<double>(-h)) : 0.0;
    }
  }
  return r;
}

int BuildSignCombinations(void*, WeightTable& table, std::vector<int>* singles, int n, int k) {
  table.clear();
  std::optional<std::uint32_t> count = CountForTable(n, k);
  if (!count) return 0;
  const std::size_t r0 = *count;
  // Row order: the single channels, then every other pattern in ascending order of its
  // base-3 number (channel 1 the least significant digit), a pattern being dropped when its
  // inverse (1 and 2 swapped) came first. Of such a pair the first is the one whose highest
  // used channel has a 1, so those patterns are made directly and sorted, instead of walking
  // all 3^N numbers, which would not end for a few dozen channels.
  std::vector<std::vector<std::uint8_t>> rows;
  rows.reserve(r0);
  for (int i = 0; i < n && rows.size() < r0; ++i) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(n), 0);
    p[static_cast<std::size_t>(i)] = 1;
    rows.push_back(std::move(p));
  }
  std::vector<std::vector<std::uint8_t>> others;
  std::vector<std::uint8_t> pattern(static_cast<std::size_t>(n), 0);
  // Channels below `top` are free to be 0, 1 or 2 while the order stays within k.
  auto fill = [&](auto&& self, int channel, int order) -> void {
    if (channel < 0) {
      if (order >= 2) others.push_back(pattern);
      return;
    }
    auto& d = pattern[static_cast<std::size_t>(channel)];
    d = 0;
    self(self, channel - 1, order);
    if (order < k) {
      d = 1;
      self(self, channel - 1, order + 1);
      d = 2;
      self(self, channel - 1, order + 1);
    }
    d = 0;
  };
  for (int top = 1; top < n && k >= 2; ++top) {
    pattern[static_cast<std::size_t>(top)] = 1;
    fill(fill, top - 1, 1);
    pattern[static_cast<std::size_t>(top)] = 0;
  }
  std::sort(others.begin(), others.end(), [n](const auto& a, const auto& b) {
    for (int c = n - 1; c >= 0; --c)
      if (a[static_cast<std::size_t>(c)] != b[static_cast<std::size_t>(c)])
        return a[static_cast<std::size_t>(c)] < b[static_cast<std::size_t>(c)];
    return false;
  });
  for (auto& p : others) {
    if (rows.size() >= r0) break;
    rows.push_back(std::move(p));
  }
  table.assign(r0 + 1, std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
  if (singles) singles->assign(static_cast<std::size_t>(n) + 1, 0);
  std::size_t nextSingle = 1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int order = 0;
    for (auto d : rows[r]) order += d != 0;
    const double w = 1.0 / std::sqrt(static_cast<double>(order));
    for (int c = 0; c < n; ++c) {
      auto d = rows[r][static_cast<std::size_t>(c)];
      table[r + 1][static_cast<std::size_t>(c) + 1] = d == 1 ? w : d == 2 ? -w : 0.0;
    }
    if (singles && order == 1 && nextSingle < singles->size()) (*singles)[nextSingle++] = static_cast<int>(r + 1);
  }
  return static_cast<int>(r0);
}
