#include "core/services/OfficeShow.h"

#include <mutex>

namespace {
std::mutex g_mutex;
OfficeViewer g_viewer;
}  // namespace

void SetOfficeViewer(OfficeViewer viewer) {
  std::lock_guard lock(g_mutex);
  g_viewer = std::move(viewer);
}

void ShowOfficeFile(const std::string& path) {
  OfficeViewer viewer;
  {
    std::lock_guard lock(g_mutex);
    viewer = g_viewer;
  }
  if (viewer && !path.empty()) viewer(path);
}
