#pragma once
// The painted summaries of the document windows in a help picture: the test's folder they name
// is shown as where a user has the files (see kvtest::SaveScreenShowingFolder).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "gui/shell/SummaryPane.h"

namespace kvtest {

// Renames `folder` to `shown` in every summary of `w`; returns the undoing.
inline std::function<void()> SummariesShowingFolder(QWidget& w, const QString& folder, const QString& shown) {
  std::vector<std::pair<QPointer<CSummaryPane>, QStringList>> panes;
  for (CSummaryPane* p : w.findChildren<CSummaryPane*>()) {
    panes.emplace_back(p, p->Lines());
    QStringList lines = p->Lines();
    for (QString& l : lines) l.replace(folder, shown);
    p->SetLines(lines);
  }
  return [panes] {
    for (const auto& [p, lines] : panes)
      if (p) p->SetLines(lines);
  };
}

}  // namespace kvtest
