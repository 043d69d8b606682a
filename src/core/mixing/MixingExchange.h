#pragma once
// The rules by which the pages of the load-mixing window pass their data to each other, run on
// every change of tab: the file list, the repeat limits, the divisor flags and the evaluation
// settings move from the page left to the page selected; the channel check rows are read from
// the page left and written into the page selected (not when coming from the user-defined
// channel page).
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kv::mixing {

class CFileComparison;
class CMixingModel;

enum MixingPage { kComparisonPage = 0, kMixingPage = 1, kUserPage = 2, kResultsFilePage = 3 };

// What a page does with its window: its check row to the shared channel-use flags and back,
// and (the mixing page) the count of its log versions. Empty functions do nothing.
struct MixingPageHooks {
  std::function<void()> readChecks, writeChecks, refresh;
};

class CMixingExchange {
 public:
  CMixingExchange(CFileComparison& comparison, CMixingModel& mixing)
      : m_comparison(comparison), m_mixing(mixing) {}

  // The model of a user page (kUserPage, kResultsFilePage); without one the page takes no part.
  void SetUserModel(int page, CMixingModel* model);
  // The hooks of page `page`.
  void SetHooks(int page, MixingPageHooks hooks);
  // Moves the data from the current page to page `next`, which becomes the current one.
  void SwitchTo(int next);
  int Current() const { return m_current; }

 private:
  struct Collected {
    std::vector<unsigned> files, minimum, maximum;
    std::vector<int> divisorFlags;
    bool anyDivisor = false;
    std::optional<std::array<double, 6>> settings;
    bool restored = false;
    bool fromComparison = false;
  };
  Collected collect(int page);
  void call(int page, std::function<void()> MixingPageHooks::*which);

  CFileComparison& m_comparison;
  CMixingModel& m_mixing;
  std::array<CMixingModel*, 2> m_user{};
  std::array<MixingPageHooks, 4> m_hooks;
  int m_current = -1;
};

}  // namespace kv::mixing
