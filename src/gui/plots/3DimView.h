#pragma once
// C3DimView: the matrix plot of a counting result. The count matrix (or, for time-at-level
// results, the time, overrolls or power) is drawn as a grid of cells coloured by the fourteen
// classes of the colour scale, with the damage matrix below it on request, the axis scales,
// the file names, a colour legend with the class limits and an information block. The view
// steps through channel groups and files, opens the S-N dialog and the matrix editor, and
// writes the damage table and pictures. C3DimDocument is the window-side document that owns
// the C3DimPlot; it never saves onto the counting file.
#include <functional>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "core/counting/MatrixPlotGeometry.h"
#include "core/plots/3DimPlot.h"
#include "gui/timeplot/MyPlotView.h"

#include "gui/counting/ClassEdit.h"
class CWoehler;
class QMenu;

namespace kvgui {

class MainWindow;
class DocTemplate;

class C3DimDocument : public CMyPlotDocument {
  Q_OBJECT
 public:
  C3DimDocument();
  // A working copy whose changes are kept is opened as a counting result of its own.
  ~C3DimDocument() override;
  C3DimPlot& matrix() const { return static_cast<C3DimPlot&>(plot()); }
  bool onOpenDocument(const QString& path) override;
  // The document shows a counting file and has no file of its own: nothing is written.
  bool onSaveDocument(const QString& path) override;
  // A kept edit that could not go beside the counting file: the person is told and offered
  // another folder (chooseKeepFolder, a folder dialog unless a test sets it) before the
  // working copy goes.
  void OfferKeptEditElsewhere();
  std::function<QString(const QString& offered)> chooseKeepFolder;
};

// The matrix plot's commands.
enum C3DimCommand : int {
  kCmd3DimAxes = 32801,
  kCmd3DimGrid = 32799,
  kCmd3DimText = 32821,
  kCmd3DimZoom = 32798,
  kCmd3DimDown = 32852,
  kCmd3DimUp = 32853,
  kCmd3DimScaleX = 32845,
  kCmd3DimScaleY = 32847,
  kCmd3DimTime = 32909,
  kCmd3DimPercent = 32915,
  kCmd3DimOverrolls = 33249,
  kCmd3DimPower = 33260,
  kCmd3DimSwapAxes = 32913,
  kCmd3DimNextClass = 32911,
  kCmd3DimSnCurve = 32920,
  kCmd3DimEditMatrix = 32942,
  kCmd3DimDamageMatrix = 33211,
  kCmd3DimNextFile = 32880,
  kCmd3DimPreviousFile = 32931,
  kCmd3DimOneDim = 33240,
  kCmd3DimInformation = 33274,
  kCmd3DimCopy = 57634,
  kCmd3DimDamageInfo = 32922,
  kCmd3DimPrintAll = 33206,
  kCmd3DimWordOrGraphic = 33213,
};

// Display flags of the matrix plot in the document's flag word.
inline constexpr std::uint32_t k3DimEditMode = 0x1;
inline constexpr std::uint32_t k3DimGrid = 0x4;
inline constexpr std::uint32_t k3DimCaptions = 0x8;
inline constexpr std::uint32_t k3DimTextMode = 0x20;
inline constexpr std::uint32_t k3DimCopyFrame = 0x4000;

class C3DimView : public CMyPlotView {
  Q_OBJECT
 public:
  explicit C3DimView(C3DimDocument* doc, QWidget* parent = nullptr);
  ~C3DimView() override;

  static QList<QMenu*> BuildMenu(MainWindow& main);
  C3DimPlot& matrixDoc() const;

  // Deletes the matrices' records, builds again and redraws every view of the document.
  void Rebuild();
  void StepChannel(int step);
  void OnShowSNCurve();
  void OnEditMatrix();
  // The editor's "Änderungen sichern": its counts into the working copy, then a rebuild.
  void OnMatrixEdited();
  void OnNextFile();
  void OnPreviousFile();
  // "1-DIM Darstellung": a new one-dimensional plot of the shown file and channel group; the
  // new document, or null when none could be made.
  Document* OnOneDimPlot();
  void OnCopy();
  // "Schädigungsinfo erstellen": the damage table beside the counting file; its path, or
  // empty when it could not be written (the person is told why).
  std::string WriteDamageInfoFile();
  // "Graphik speichern unter": unattended under the default name stem_ext_<group>.GIF.
  bool SaveGraphic();
  // "Ausgabe in Winword od. Graphik": pictures of the chosen channel groups of every file
  // (files first, or groups first), named as SaveGraphic names them, and with Word output each
  // also into its copy of the template, in one report or one per file or group; the number of
  // pictures written.
  int OnOutputWordOrGraphic();
  // The report the last batch wrote; empty when it wrote none.
  const std::string& lastReportPath() const { return m_lastReportPath; }
  // Every report the last batch wrote, in order.
  const std::vector<std::string>& reportPaths() const { return m_reportPaths; }
  // Prints the shown matrix; "Drucken aller Matrizen" prints one page per channel group.
  void OnFilePrint();
  void OnPrintAllMatrices();
  // The class cell under a point of the view (device pixels), limited to 0..n.
  QPoint CellAt(QPoint devicePoint) const;
  // The cell geometry of the last drawing (panel 1 is the count matrix).
  MatrixPlotGeometry LastGeometry() const;
  CClassEdit* editor() const { return m_editor; }
  bool changed() const { return m_changed; }
  bool informationShown() const { return m_information; }

 protected:
  void OnDraw(PlotDrawing& d) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // The S-N dialog's run; tests answer it themselves.
  virtual int RunWoehler(CWoehler& dialog);
  // The channel groups of the picture batch (the channel-selection dialog); false: cancelled.
  virtual bool ChooseOutputGroups(std::vector<unsigned>& groups);
  // The printer of a print command; false: cancelled.
  virtual bool ChoosePrinter(QPrinter& printer);
  // Opens a written text file for the person.
  virtual void OpenTextFile(const std::string& path);
  // The template of the one-dimensional plot; tests give their own.
  virtual DocTemplate* OneDimTemplate();

 private:
  void RegisterMatrixCommands();
  void toggleFlag(std::uint32_t flag);
  std::string channelTitle() const;

  QPointer<CClassEdit> m_editor;
  bool m_changed = false;
  bool m_information = false;
  std::string m_lastReportPath;
  std::vector<std::string> m_reportPaths;
  int m_zoom = 1;
  // Where the panel of the last drawing lay, for the clicks of the matrix editor.
  int m_lastW = 0, m_lastH = 0, m_lastS = 0;
};

}  // namespace kvgui
