#pragma once
// The curve control without a window: named curves of (x, y) points on a linear grid, the
// mapping of values to pixels, the automatic ranges, the picture of one paint (frame, grid,
// captions, tick labels, curve lines and markers, crosshair) and the mouse rules (hit test,
// selection, tooltip text, point editing) with the parent's veto.
//
// The window (gui/charts) hands in its size, the font measures and the mouse events and paints
// what Layout returns; every rule lives here so that it is tested without a display. Pixels are
// client pixels with y down; a point without a position is (-1, -1).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/charts/ChartCanvas.h"

namespace kvchart {

struct CurveRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CurveRect&) const = default;
};

class CCurve {
 public:
  CCurve() = default;
  virtual ~CCurve() = default;

  std::string GetName() const { return m_strName; }
  // The point or segment under the client point p, on the positions of the last paint: true
  // with k the point index, or with k = -1 for a segment. The radius is 4 pixels, exclusive.
  bool HitTest(ChartPoint p, int& k) const;

  bool m_bSelected = false;
  bool m_bVisible = true;
  std::string m_strName;
  Colour m_crColor = 0xFF0000;
  int m_nPenStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  int m_nPenWidth = 1;
  std::vector<ChartPoint> m_points;
  std::vector<double> m_dY;
  std::vector<double> m_dX;
};

// What the control tells its parent; the parent's non-zero answer refuses the action.
enum CurveNotify : int {
  CCN_POINTINSERTED = -101,
  CCN_POINTMOVED = -102,
  CCN_POINTDELETING = -103,
  CCN_CURVESELECTED = -104,
  CCN_CURVEDESELECTED = -105,
  CCN_SELECTIONCLEARED = -106,
};

struct NMCURVECTRL {
  int id = 0;  // the control id
  int code = 0;
  CCurve* pCurve = nullptr;
  int nIndex = -1;
  double dX = 0;
  double dY = 0;
};

// Key flags of the mouse handlers.
enum CurveKeys : unsigned { kCurveShift = 1, kCurveControl = 2 };

// One text of the picture at its top-left corner.
struct CurveText {
  std::string text;
  int x = 0, y = 0;
  bool operator==(const CurveText&) const = default;
};

struct CurveLine {
  ChartPoint from, to;
};

// One curve as painted: a polyline, markers around some of its points (circles of `marker`
// radius), or a filled square for a curve of one point.
struct CurvePath {
  Colour colour = 0;
  int penStyle = 0;
  int penWidth = 1;
  std::vector<ChartPoint> line;
  std::vector<ChartPoint> markers;
  int marker = 4;
  bool square = false;
  CurveRect squareRect;
};

struct CurvePicture {
  CurveRect client;
  Colour background = 0;
  Colour text = 0;
  Colour grid = 0;
  int gridPenStyle = 2;
  CurveRect plot;
  CurveRect frame;  // the plot area widened by one pixel on each side
  std::vector<CurveLine> gridLines;
  ChartFont captionFont;  // the y caption's, turned upwards
  CurveText yCaption;     // its reference point is the bottom-left of the upward text
  std::string xCaption;
  CurveRect xCaptionRect;  // centred in it, one line
  std::vector<CurveText> yLabels;
  std::vector<CurveText> xLabels;
  std::vector<CurvePath> curves;
  bool crosshair = false;
  CurveLine crossV, crossH;
  std::optional<CurveText> position;
};

class CCurveCtrl {
 public:
  static constexpr double kHuge = 1.7014117331926443e38;
  static constexpr double kTiny = 1.1920929e-7;
  static constexpr int kControlId = 99999;

  CCurveCtrl();
  ~CCurveCtrl();
  CCurveCtrl(const CCurveCtrl&) = delete;
  CCurveCtrl& operator=(const CCurveCtrl&) = delete;

  // Setup; nothing repaints.
  void SetXMin(double v) { m_dXMin = v; }
  void SetXMax(double v) { m_dXMax = v; }
  double GetXMin() const { return m_dXMin; }
  double GetXMax() const { return m_dXMax; }
  void SetYRange(double lo, double hi) { m_dYMin = lo, m_dYMax = hi; }
  void SetYMin(double v) { m_dYMin = v; }
  void SetYMax(double v) { m_dYMax = v; }
  double GetYMin() const { return m_dYMin; }
  double GetYMax() const { return m_dYMax; }
  int SetXDivisions(int n);
  int SetYDivisions(int n);
  void SetShowMarkers(bool b) { m_bShowMarkers = b; }
  void SetCrosshair(bool b) { m_bCrosshair = b; }
  bool GetCrosshair() const { return m_bCrosshair; }
  void SetMargins(const CurveRect& r) { m_rcMargins = r; }
  CurveRect GetMargins() const { return m_rcMargins; }
  void SetGridPenStyle(int s) { m_nGridPenStyle = s; }
  int GetGridPenStyle() const { return m_nGridPenStyle; }
  void SetXLabel(const std::string& s) { m_strXLabel = s; }
  void SetYLabel(const std::string& s) { m_strYLabel = s; }
  std::string GetXLabel() const { return m_strXLabel; }
  std::string GetYLabel() const { return m_strYLabel; }
  bool GetEditMode() const { return m_bEditMode; }
  int SetEditMode(bool on);

  // Curves and points.
  int AddCurve(const std::string& name, Colour colour = 0xFF0000, int penStyle = 0, int penWidth = 1);
  bool AddCurve(const std::string& name, const std::vector<double>& x, const std::vector<double>& y);
  bool AddPoint(const std::string& name, double x, double y);
  bool AddPointToCurve(CCurve* curve, double x, double y);
  int InsertPoint(CCurve* curve, double x, double y, ChartPoint pixel);
  void RemoveAllCurves();
  bool RemoveCurve(int index);
  bool RemoveCurve(const std::string& name);
  CCurve* GetCurve(int index) const;
  int GetCurveIndex(const CCurve* curve) const;
  CCurve* FindCurve(const std::string& name) const;
  int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
  int GetSelectedCount() const;
  void SortPointsByX(CCurve* curve);

  // Moving the x window and the data; each repaints.
  void StepX(bool forward);
  void PageX(bool forward);
  bool ZoomX(bool in);
  void MirrorX(CCurve* curve, double c);
  void MirrorY(CCurve* curve, double c);
  void MoveRight(CCurve* curve, double d);
  void MoveLeft(CCurve* curve, double d);
  void RecalcRanges();

  // Widens the y range so that v lies a tenth of its leading power of ten inside it.
  void ExtendYRange(double v, bool upper);
  bool ValueToPoint(double x, double y, ChartPoint& p) const;
  bool PointToValue(ChartPoint p, double& x, double& y) const;

  // The picture of a client area of width × height, in the fonts' measures; also recomputes
  // every point's pixel position, which the mouse rules then use.
  CurvePicture Layout(int width, int height, const ChartFontMetrics& metrics);
  // The logarithmic y axis (nothing uses it yet): the picture's horizontal grid and y labels
  // replaced by m_nDecades equal intervals from the decade below the lower end to the one above
  // the upper end.
  void DrawYAxisLog(CurvePicture& pic, const ChartFontMetrics& metrics);
  int m_nDecades = 0;
  // The fonts of the picture: the labels' (the window's default) and the y caption's.
  static ChartFont LabelFont();
  static ChartFont CaptionFont();

  // Mouse events in client pixels. The tooltip text is set by a move over a point of a
  // selected curve and cleared by every left click.
  void OnLButtonDown(unsigned keys, ChartPoint p);
  void OnMouseMove(unsigned keys, ChartPoint p);
  void OnLButtonUp(unsigned keys, ChartPoint p);
  void OnRButtonDown(unsigned keys, ChartPoint p);
  void OnMouseLeave() { m_hasMouse = false; }
  const std::string& ToolTipText() const { return m_toolTipText; }
  bool ToolTipActive() const { return m_toolTipActive; }
  // The north-south sizing cursor is wanted (a drag, or a point under the mouse in edit mode).
  bool SizingCursor() const { return m_sizingCursor; }
  bool Dragging() const { return m_pDragCurve && m_nDragIndex >= 0; }

  // The parent's answer to a notification; none set answers 0, so every action goes through.
  std::function<int(const NMCURVECTRL&)> notify;
  // Called whenever the control wants to be painted again.
  std::function<void()> repaint;
  int NotifyParent(int code, CCurve* curve, int index, double x, double y);

  int m_id = kControlId;
  double m_dDataXMax = -kHuge;
  double m_dDataXMin = kHuge;
  // The x ends before the first point or setting.
  double m_dXMin = 0;
  double m_dXMax = 1;
  double m_dYMax = 0;
  double m_dYMin = 0;
  int m_nYDivisions = 10;
  int m_nXDivisions = 10;
  CurveRect m_rcPlot;
  CurveRect m_rcMargins{80, 50, 70, 40};
  Colour m_crBackground = 0xFFFFFF;
  Colour m_crGrid = 0xC0C0C0;
  Colour m_crText = 0x000000;
  int m_nGridPenStyle = 2;
  bool m_bCrosshair = false;
  bool m_bShowMarkers = false;
  std::string m_strXLabel = "X";
  std::string m_strYLabel = "Y";
  bool m_bEditMode = false;
  CCurve* m_pDragCurve = nullptr;
  int m_nDragIndex = -1;
  int m_nZoomStep = 0;
  double m_dDragSavedX = 0;
  double m_dDragSavedY = 0;

 private:
  void UpdatePoints();
  void Repaint() {
    if (repaint) repaint();
  }
  CCurve* HitCurve(ChartPoint p, int& k) const;
  ChartPoint MapUnchecked(double x, double y) const;
  void WalkCurve(const CCurve& c, CurvePath& path) const;
  void ErasePoint(CCurve* curve, int k);

  std::vector<std::unique_ptr<CCurve>> m_curves;
  ChartPoint m_mouse;
  bool m_hasMouse = false;
  std::string m_toolTipText;
  bool m_toolTipActive = false;
  bool m_sizingCursor = false;
};

}  // namespace kvchart
