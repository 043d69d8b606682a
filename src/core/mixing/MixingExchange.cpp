/*
 * Carries a page's state through a temporary Collected value: SwitchTo first lets collect read the
 * page being left, then hands that value to the page selected. Before the first switch the current
 * page is -1, so collect returns empty lists and the first page starts from those. Window access
 * goes through the hooks, which call skips when they are unset.
 */
#include "core/mixing/MixingExchange.h"

#include "core/mixing/FileComparison.h"
#include "core/mixing/MixingModel.h"

namespace kv::mixing {

void CMixingExchange::SetHooks(int page, MixingPageHooks hooks) {
  if (page >= 0 && page < 4) m_hooks[static_cast<std::size_t>(page)] = std::move(hooks);
}

void CMixingExchange::call(int page, std::function<void()> MixingPageHooks::*which) {
  if (page < 0 || page >= 4) return;
  const auto& f = m_hooks[static_cast<std::size_t>(page)].*which;
  if (f) f();
}

void CMixingExchange::SetUserModel(int page, CMixingModel* model) {
  // The two user models sit in slots 0 and 1, so page 2 maps to slot 0 and page 3 to slot 1; other
  // pages are ignored.
  if (page == kUserPage || page == kResultsFilePage) m_user[static_cast<std::size_t>(page - kUserPage)] = model;
}

CMixingExchange::Collected CMixingExchange::collect(int page) {
  Collected c;
  switch (page) {
    case kComparisonPage:
      c.fromComparison = true;
      c.files = m_comparison.GetSelectedFiles();
      m_comparison.GetRepeatLimits(c.minimum, c.maximum);
      call(page, &MixingPageHooks::readChecks);
      c.divisorFlags = m_comparison.GetDivisorFlags(c.anyDivisor);
      c.settings = m_comparison.GetEvaluationSettings();
      break;
    case kMixingPage:
      c.files = m_mixing.FileList();
      m_mixing.GetRepeatLimits(c.minimum, c.maximum);
      call(page, &MixingPageHooks::readChecks);
      // RestoreRecord raises this flag; without it the mixing page passes on no settings.
      c.restored = m_mixing.TakeSettingsRestored();
      if (c.restored) c.settings = m_mixing.restoredSettings;
      break;
    case kUserPage:
    case kResultsFilePage:
      if (CMixingModel* user = m_user[static_cast<std::size_t>(page - kUserPage)]) {
        c.files = user->FileList();
        user->GetRepeatLimits(c.minimum, c.maximum);
      }
      break;
    default:
      break;
  }
  return c;
}

void CMixingExchange::SwitchTo(int next) {
  const int previous = m_current;
  Collected c = collect(previous);
  switch (next) {
    case kComparisonPage:
      if (previous != kUserPage) call(next, &MixingPageHooks::writeChecks);
      if (c.restored && c.settings) m_comparison.SetEvaluationSettings(*c.settings);
      m_comparison.SetSelectedFiles(c.files);
      m_comparison.SetRepeatLimits(c.files, c.minimum, c.maximum);
      break;
    case kMixingPage:
      if (previous != kUserPage) call(next, &MixingPageHooks::writeChecks);
      m_mixing.SetRepeatLimits(c.files, c.minimum, c.maximum);
      m_mixing.SetFileList(c.files);
      // The model keeps an address here, so the comparison object must outlive its use.
      if (c.fromComparison) m_mixing.evaluationSettings = &m_comparison.GetEvaluationSettings();
      // anyDivisor can be true only when the comparison page was left; coming from elsewhere
      // clears the flags.
      if (c.anyDivisor)
        m_mixing.SetDivisorFlags(c.divisorFlags);
      else
        m_mixing.ClearDivisorFlags();
      break;
    case kUserPage:
    case kResultsFilePage:
      if (CMixingModel* user = m_user[static_cast<std::size_t>(next - kUserPage)]) {
        user->SetRepeatLimits(c.files, c.minimum, c.maximum);
        user->SetFileList(c.files);
        if (c.anyDivisor) user->SetDivisorFlags(c.divisorFlags);
      }
      break;
    default:
      break;
  }
  // Set before the refresh hook runs, so a hook asking Current() sees the new page.
  m_current = next;
  call(next, &MixingPageHooks::refresh);
}

}  // namespace kv::mixing
