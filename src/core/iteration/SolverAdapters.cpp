// The adapters this library builds in, registered once when the factory is first asked; an
// index that already has a maker keeps it.
#include <mutex>

#include "core/iteration/Adams.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/Simpack.h"

namespace kv::vi {

void RegisterBuiltInSolverAdapters() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i <= 1; ++i)
      RegisterSolverAdapterIfAbsent(i, [](ViContext& c, int index) -> std::unique_ptr<CMBS> {
        return std::make_unique<CAdams1>(c, index);
      });
    for (int i = 2; i <= 5; ++i)
      RegisterSolverAdapterIfAbsent(i, [](ViContext& c, int index) -> std::unique_ptr<CMBS> {
        return std::make_unique<CSimpack>(c, index);
      });
  });
}

}  // namespace kv::vi
