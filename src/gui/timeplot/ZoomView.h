#pragma once
// CZoomView: the small "Zoom" tool window beside a plot. It shows the whole data of its owner
// document reduced to a few thousand values per curve, inverts the part the plot shows, and
// lets the user drag a new part, click to move the shown part there, or right-click to return
// to the whole data. It never reads the plot view: it asks its owner to reload a range, and the
// owner tells it the new range after every load.
#include <QWidget>

#include <functional>

#include "core/timeplot/ZoomScale.h"

class CTPlotDoc;
namespace kv {
class Profile;
}

namespace kvgui {

class CZoomView : public QWidget {
  Q_OBJECT
 public:
  // The overview of a time plot (owner kind 1): a reload is DeleteContents, a load of the
  // sample range and a redraw of every view. The window is a top-level tool window of its own
  // and deletes itself when closed; it clears the document's pointer to it when it goes.
  explicit CZoomView(CTPlotDoc& owner);
  // The overview of a frequency plot (owner kind 2): `reload` loads the line range.
  CZoomView(std::function<void(std::uint64_t first, std::uint64_t last)> reload, kv::Profile& profile);
  ~CZoomView() override;

  CZoomModel& model() { return m_model; }
  const CZoomModel& model() const { return m_model; }
  int ownerKind() const { return m_ownerKind; }

  void SetRange(std::uint64_t first, std::uint64_t last) { m_model.SetRange(first, last); }
  // Rebuilds from the owner's files when due, then repaints.
  bool UpdateTimeCurves();
  // Rebuilds from the owner's loaded curves, then repaints.
  bool UpdateFromCurves();
  // Rebuilds a frequency plot's series when due, then repaints.
  bool UpdateCurves(const std::vector<ZoomSpectrum>& spectra, bool amplitude, bool phase, bool real,
                    bool imaginary, bool logarithmic, bool decibel);
  void FreeSeries() { m_model.FreeSeries(); }
  // Title and picture for the current range.
  void Refresh();
  // The document is going: nothing of it is touched any more.
  void ForgetOwner() { m_owner = nullptr; }

  // How often an action that could not change anything beeped (tests read it).
  int m_beeps = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  virtual void Beep();

 private:
  void Place();
  void SavePlacement();
  void Apply(const ZoomAction& action);

  CZoomModel m_model;
  CTPlotDoc* m_owner = nullptr;
  std::function<void(std::uint64_t, std::uint64_t)> m_reload;
  kv::Profile* m_profile = nullptr;
  int m_ownerKind = 1;
  bool m_dragging = false;
  QPoint m_dragStart;
  QRect m_dragRect;
};

}  // namespace kvgui
