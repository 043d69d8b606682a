#pragma once
// CMatrixPlot: the plot document of spectrum matrices (RPC III matrix files .PSD, .TRN, ...).
// One curve is one matrix element, a (file, row, column) triple, shown over frequency as
// amplitude, amplitude and phase, or real and imaginary part. The document keeps the element
// list, the frequency range and the display switches; loading reads every element, weights and
// converts it (core/frequency SpectrumDisplay.h) and fills one range record per curve. The
// geometry of the curve drawing (scales per panel, data point to sheet point) lives here too, so
// that the view, the readout and the tests map points through the same numbers.
//
// The document never writes into the matrix files it shows: the zeroed copy and the spectra
// text go to files of their own names.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/documents/AxisScaleRules.h"
#include "core/plots/MyPlotDoc.h"
#include "core/frequency/MatrixFileTools.h"
#include "core/frequency/SpectrumDisplay.h"

namespace kv {
class UserReport;
}

// One matrix element shown as a curve: file number (1-based position in the file-name list),
// row and column (1-based, handed unchanged to the matrix read).
class CChannelSelect : public CPlotM {
 public:
  CChannelSelect(int file = 1, int row = 1, int column = 1) {
    m_fileNumber = file;
    m_rowChannel = row;
    m_columnChannel = column;
  }
};

// The range record of one frequency curve (x in Hz, y the displayed value).
class CMatrixCurveInfo : public CPlotInformation {
 public:
  double m_dValueAxisMax = 0, m_dValueAxisMin = 0;        // linear x range
  double m_dValueAxisLogMax = 0, m_dValueAxisLogMin = 0;  // logarithmic x range
  double m_dArgMax = -999999999.999999, m_dArgMin = 999999999.999999;    // buffer 1 over the range
  double m_dArg2Max = -999999999.999999, m_dArg2Min = 999999999.999999;  // buffer 2
  double m_dArgAxisMax = 0, m_dArgAxisMin = 0, m_dArg2AxisMax = 0, m_dArg2AxisMin = 0;
  double m_dArgAxisLogMax = 0, m_dArgAxisLogMin = 0, m_dArg2AxisLogMax = 0, m_dArg2AxisLogMin = 0;
  std::int64_t m_nFirstPoint = 0, m_nLastPoint = 0;  // lines of the curve's own file, last included
  double m_dStartRemainder = 0;
  double m_dResolutionRatio = 1.0;  // line spacing of the first curve's file / this one's
  // Set by the drawing geometry.
  double m_dScaleX = 0, m_dScaleLogX = 0, m_dScaleY = 0, m_dScaleLogY = 0, m_dScaleY2 = 0;
  // False for an element whose file could not be opened: it keeps its place, shows nothing.
  bool m_loaded = true;
};

// One element read and converted for display.
struct MatrixCurveLines {
  std::vector<double> values1, values2;  // amplitude (or real part), phase (or imaginary part)
  int lines = 0;
  double df = 0;
  int windowCode = 0;
};

class CMatrixPlot : public CMyPlotDoc, public CMatrixScaleFields {
 public:
  explicit CMatrixPlot(kv::Profile* profile = nullptr);
  ~CMatrixPlot() override;
  std::string ClassName() const override { return "CMatrixPlot"; }

  // ---- files and elements ----
  // The element list (the base's matrix curve list), one record per curve.
  int ElementCount() const { return static_cast<int>(m_matrixCurves.size()); }
  CPlotM& Element(int i) const { return *m_matrixCurves.at(static_cast<std::size_t>(i)); }
  void ClearElements() { m_matrixCurves.clear(); }
  void AddElement(int file, int row, int column);

  // Opens the matrix file as the document's first file: line count and spacing, the appendix
  // label, one element (file, 1, 1) per file name, then the whole range loaded. False (nothing
  // changed) when the file cannot be opened or read.
  bool OpenFromFile(const CFilename& path);
  // The frequency display of several matrix files as one plot: the first file gives the line
  // count and spacing, every file one element (file, 1, 1), the texts are the header's
  // (appendix, object, section), then the whole range is loaded. False (nothing changed) when
  // the list is empty or its first file cannot be opened or read.
  bool OpenMatrixFiles(const std::vector<CFilename>& paths, const std::string& appendix,
                       const std::string& object, const std::string& section);
  // Adds a matrix file to the plot: it shows the same elements as file 1. False (nothing
  // changed) when it cannot be read or has no lines, rows or columns.
  bool AddMatrixFile(const CFilename& path);
  // Opens the named files not yet open. A file that cannot be opened keeps its place as an
  // empty entry, so that the elements of later files still address their own file.
  void OpenPendingFiles();
  void CloseFiles();
  // The open file of element i; null for a file that could not be opened.
  CInputfile* ElementFile(int i) const;

  // ---- loading ----
  // Loads every element for the frequency range (Hz). std::invalid_argument when no file is
  // open or an element names a file outside the list; the curves loaded before stay.
  void LoadMatrixData(double lowerFrequency, double upperFrequency, double xOffset);
  // The reload idiom of every display change: DeleteContents, then the current range.
  void Reload();
  void ReloadWhole();
  void DeleteContents();
  // Largest LINES × line spacing over the curves' files, 0 without curves.
  double GetMaxFrequency();
  // Copies the user's fixed scales onto the curve records.
  void ApplyUserScales();
  // The user scale records filled from the curves (both automatic flags on), as the y-scale
  // dialog offers them.
  void FillScaleRecords();

  // Element i of its file read and converted: band values over lines bandFrom .. bandTo−1,
  // conversion over convertFrom .. convertTo−1. False when the element has no open file.
  bool ReadCurveLines(int i, std::int64_t bandFrom, std::int64_t bandTo, std::int64_t convertFrom,
                      std::int64_t convertTo, MatrixCurveLines& out);

  SpectrumDisplay Display() const;
  int CurveCount() const { return static_cast<int>(m_plotInfos.size()); }
  CMatrixCurveInfo& Curve(int i) const;

  // ---- limits ----
  double GetMaxX(int i) override;
  double GetMinX(int i) override;
  double GetMaxY(int i) override;
  double GetMinY(int i) override;
  virtual double GetSecondMinY(int i);
  virtual double GetSecondMaxY(int i);

  // ---- drawing geometry (plot area W × H, panel margin m_stripOffset) ----
  struct PanelRect {
    int top = 0, bottom = 0;  // y of the panel's top and bottom edge (negative, top > bottom)
  };
  // The panels of the display mode: one in modes 2 and 16, two in modes 4 and 8.
  std::vector<PanelRect> Panels(int width, int height) const;
  // Sets the five scale factors of curve i for a plot area W × H.
  void ComputeCurveScales(int i, int width, int height);
  struct Point {
    int x = 0, y = 0;
  };
  // The sheet point (plot area origin top-left, y up) of a value of curve i in the panel that
  // m_panel selects.
  Point DataToDevice(double frequency, double value, int i, int height) const;
  // The frequency at x units right of the plot's left edge (by the first curve's scales).
  double XToFrequency(double u) const;

  // ---- stepping and selections ----
  // Every element moves by (dr, dc), wrapping within 1 .. ROWS and 1 .. COLUMNS of its file.
  void StepElements(int dr, int dc);
  // The smallest ROWS and COLUMNS over the open files (stored); the smaller of the two.
  int GetDiagonalCount();
  // Elements (f, d, d) for every file f.
  void ShowDiagonal(int d);
  // Elements (f, row, column) of one chosen element for every file.
  void ShowElementOfAllFiles(int row, int column);
  // The element selection as (row, column) pairs.
  std::vector<MatrixElement> SelectionElements() const;

  // ---- outputs ----
  // The spectra text files, converted as shown. Number of files written.
  int ExportSpectra(kv::UserReport& report);
  // The "_DEL" copy of the first file with the selected elements zeroed; 0 when no selection
  // was ready or the copy failed (reported). The selection is emptied and zeroing mode ends.
  int WriteZeroedCopy(kv::UserReport& report, CFilename* copyPath = nullptr);
  // "<first file without extension>_<ext>_<row>_<column>..." for the shown elements.
  std::string PictureName() const;

  // The readout at frequency f: per curve the two values at the line of f (clamped to the last
  // line). The line index of the first curve is returned in `line` when given.
  void ReadoutAt(double frequency, std::vector<double>& values1, std::vector<double>* values2);

  // ---- state ----
  double m_logLower = 0, m_logUpper = 0;  // the logarithmic x range
  std::uint64_t m_savedFirstLine = 0, m_savedEndLine = 0;
  double m_savedXOffset = 0;
  int m_diagonalRows = 0, m_diagonalColumns = 0;
  int m_showPoints = 0;
  int m_panel = 0;  // 0 while the first panel is drawn, 1 while the second
  double m_lineSpacing = 0;  // of the current curve's file
  std::vector<double> m_bandRms, m_bandK;
  double m_xOffset = 0;
  int m_spectrumKind = 1;   // 1 PSD, 2 power spectrum, 3 amplitude density, 4 amplitude spectrum
  int m_integration = 0;    // SpectrumIntegration
  int m_windowCode = 0;     // of the current file
  int m_vdiFilter = 0;      // Vdi2057Filter
  int m_currentLines = 0, m_currentBlocks = 0;
  std::uint64_t m_firstCurveFirstLine = 0, m_firstCurveEndLine = 0;
  int m_unitInG = 0;
  float m_integrationFactor = 1.0f;
  int m_largestMatrixStore = 2;
  std::vector<double> m_readout1, m_readout2;
  std::vector<CChannelSelect> m_selection;
  int m_zeroingMode = 0, m_selectionReady = 1, m_wordMode = 0;
  int m_logY = 1;
  // One colour per curve, from the colour table at every load.
  std::vector<std::uint32_t> m_colours;
  int m_loadedCurves = 0;
  // Told after every load (the zoom window's update).
  std::function<void()> m_afterLoad;
};

// Display modes.
inline constexpr int kMatrixAmplitude = 2, kMatrixRealImag = 4, kMatrixAmplitudePhase = 8, kMatrixRpm = 16;

// Linear y limits of a panel from the extremes of its values.
std::pair<double, double> MatrixAxisLimits(double max, double min);
// Logarithmic decades (upper, lower) of a panel from its linear limits.
std::pair<double, double> MatrixAxisDecades(double axisMax, double axisMin);
