/*
 * Shows a counting matrix as coloured cells on a sheet, with an optional damage panel, scales, a
 * legend and an information block, and handles the commands around it. Commands, keys and the
 * wheel change fields of the shared C3DimPlot, then either redraw, when the data already built is
 * enough, or go through Rebuild, which builds the matrix again and refreshes the document's views.
 * OnDraw remembers the geometry it used, and mouse clicks are mapped back to cells through it.
 * Edits pass from the editor window into the plot, which stores them. The batch outputs loop over
 * channel groups and files through the same stepping and picture methods.
 */
#include "gui/plots/3DimView.h"

#include "gui/plots/OneDimView.h"

#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QMenu>
#include <QMouseEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/counting/DamageTable.h"
#include "core/counting/MatrixColourScale.h"
#include "core/counting/MatrixPlotGeometry.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Damage.h"
#include "core/general/NumberText.h"
#include "gui/counting/ClassEdit.h"
#include "gui/counting/Woehler.h"
#include "gui/framework/Application.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/PlotPainting.h"
#include "gui/framework/QtText.h"
#include "gui/timeplot/PlotChannelChoice.h"
#include "gui/timeplot/PlotSheet.h"
#include "gui/pictures/PictureDialogs.h"
#include "gui/pictures/PictureFile.h"
#include "gui/reports/WordReport.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

using text::Q;
using text::T;

// The painter of matrix panel k: panel units, y upwards from the panel's lower edge.
Painter matrixPanelPainter(QPainter& q, const CBlattInfo& sheet, const MatrixPlotGeometry& g, int panel) {
  // XScale and YScale are sheet units per pixel. The offset puts panel point (o.x, o.y) on pixel
  // (0, 0), with y negated because panel units grow upwards. CellAt does the reverse calculation,
  // so the two have to change together.
  const MatrixPoint o = g.PanelOrigin(panel);
  return Painter(q, 2540.0 / sheet.XScale(), 2540.0 / sheet.YScale(),
                 QPointF(-o.x / sheet.XScale(), o.y / sheet.YScale()));
}

// Takes its argument by value and strips trailing blanks only: "kN  " becomes "kN", and a text of
// nothing but blanks becomes empty.
std::string matrixUnitText(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The value range of an axis channel as the scales show it.
void matrixAxisRange(CInputfile& f, int type, int channel, int halfRangeChannel, double& lo, double& hi) {
  if (type == 400) {
    const auto* rpc = dynamic_cast<const CRPCFile*>(&f);
    // For type 400 the limits come from the file's class limits. They are taken as they are only
    // for an RPC file with layout 220; a file of another class is converted like the older
    // layouts.
    lo = f.GetClassLowerLimit(channel);
    hi = f.GetClassUpperLimit(channel);
    if (!rpc || rpc->GetRainflowLayout() != 220) {
      // Older layouts keep the limits in per cent of the half range around the pre-load.
      const double half = f.GetHalfRange(halfRangeChannel, true, true);
      // With limits of -100 and 100, a half range of 50 and a pre-load of 10 the scale runs from
      // -40 to 60.
      lo = lo * half / 100.0 + f.GetChannelPreLoad(channel);
      hi = hi * half / 100.0 + f.GetChannelPreLoad(channel);
    }
    return;
  }
  // The other types take the physical values at raw class 0 and at the class count, so the scale
  // spans the whole class range.
  lo = f.RawToPhysical(channel, 0, 2);
  hi = f.RawToPhysical(channel, f.GetClassCount(), 2);
}

// The scale numbers are those OnDraw chooses: 2 for overrolls, 3 for power and 0 for counts, which
// lands in the default branch. The time and percent displays share the count range.
MatrixValueRange matrixRangeOfScale(const CMatrixPlotData& d, int scale) {
  switch (scale) {
    case 1: return d.damageRange;
    case 2: return d.overrollRange;
    case 3: return d.powerRange;
    default: return d.countRange;
  }
}

void drawMatrixCell(Painter& p, const MatrixPlotGeometry& g, int x, int y, double value, const MatrixValueRange& r) {
  // GetColourClass takes the largest value before the smallest, while GetClassLimit in the legend
  // takes the smallest first. Swapping either pair would part the cell colours from the legend.
  const int k = GetColourClass(value, r.largest, r.smallest);
  const MatrixCellRect c = g.CellRect(x, y);
  p.setBrush(GetClassColour(k));
  p.rectangle(c.left, c.top, c.right, c.bottom);
}

}  // namespace

// ---- document ---------------------------------------------------------------------------------

C3DimDocument::C3DimDocument() : CMyPlotDocument(std::make_unique<C3DimPlot>()) { setTitle(T("3-dim Plot")); }

C3DimDocument::~C3DimDocument() {
  // Nothing is offered unless an edit was confirmed and a working copy exists. m_edited is set by
  // OnMatrixEdited, or by the view's destructor when the user answers its question with yes.
  C3DimPlot& m = matrix();
  if (!m.m_edited || m.EditCopy().empty()) return;
  m.CloseInputFiles();  // keeps the copy
  OfferKeptEditElsewhere();
  if (m.EditCopy().empty()) return;
  // The path is copied into the lambda because the timer fires from the event loop, when this
  // document and its plot are already gone. For the same reason the existence of the file is
  // tested there and not here.
  const QString copy = Q(m.EditCopy());
  // The counting-result template sits at position 8 of the program's template list.
  QTimer::singleShot(0, qApp, [copy] {
    if (Application* app = Application::instance())
      if (DocTemplate* t = app->docTemplate(8); t && t->isAvailable() && QFileInfo::exists(copy)) t->openDocumentFile(copy, true);
  });
}

bool C3DimDocument::onOpenDocument(const QString& path) {
  if (!Document::onOpenDocument(path)) return false;
  setTitle(T("3-dim Plot"));
  const bool ok = matrix().OpenFromFile(path.toStdString());
  // An open that fails without an error text returns false with no message.
  if (!ok && !matrix().LastError().empty()) kv::userReport().show(matrix().LastError(), "Fehler! ", kv::MsgIcon::Warning);
  return ok;
}

bool C3DimDocument::onSaveDocument(const QString&) { return false; }

// Asks for another folder as long as keeping the edit fails. A folder that works returns at once
// with the copy kept there, and one that fails leads to the question again with the new failure
// text. Answering no, or leaving the folder choice empty, ends the loop and drops the working
// copy.
void C3DimDocument::OfferKeptEditElsewhere() {
  C3DimPlot& m = matrix();
  while (!m.KeepFailure().empty()) {
    const std::string question = kv::format(kv::LoadString(65804).c_str(), m.KeepFailure().c_str());
    if (kv::userReport().show(question, kv::LoadString(35401), kv::MsgIcon::Warning, kv::MsgButtons::YesNo) !=
        kv::MsgAnswer::Yes)
      break;
    const QString offered = QDir::homePath();
    // When the chooseKeepFolder hook is set it takes the place of the folder dialog; an empty
    // result counts as a cancel in both cases.
    const QString folder = chooseKeepFolder ? chooseKeepFolder(offered)
                                            : QFileDialog::getExistingDirectory(QApplication::activeWindow(), {}, offered);
    if (folder.isEmpty()) break;
    if (m.KeepEditCopyIn(folder.toStdString())) return;
  }
  m.DropEditCopy();
}

// ---- view -------------------------------------------------------------------------------------

C3DimView::C3DimView(C3DimDocument* doc, QWidget* parent) : CMyPlotView(doc, parent, "C3DimView") {
  m_zoom = plotDoc().Profile().getInt("Last_used", "3D-Zoom", 1);
  // The arrow keys step through the channel groups, so the view must be able to take the keyboard
  // focus.
  setFocusPolicy(Qt::StrongFocus);
  RegisterMatrixCommands();
}

C3DimView::~C3DimView() {
  if (m_editor) delete m_editor.data();
  if (!document()) return;  // the document went first: nothing left to keep
  // m_changed is set when OnShowSNCurve accepts a new omission value. The answer is passed on
  // through m_edited, which the document's destructor reads later; this works only while the
  // document outlives the view, hence the check above.
  if (m_changed) {
    const kv::MsgAnswer a = kv::userReport().show("Änderungen speichern?", "WARNING", kv::MsgIcon::Question, kv::MsgButtons::YesNo);
    if (a == kv::MsgAnswer::Yes) matrixDoc().m_edited = true;
  }
  // SaveGraphic and OnPrintAllMatrices set m_zoom to 1, so after either of them 1 is what gets
  // stored, unless the zoom was changed again.
  plotDoc().Profile().writeInt("Last_used", "3D-Zoom", m_zoom);
}

// The cast holds because C3DimDocument creates a C3DimPlot in its constructor, and this view is
// built only on such a document.
C3DimPlot& C3DimView::matrixDoc() const { return static_cast<C3DimPlot&>(plotDoc()); }

void C3DimView::toggleFlag(std::uint32_t flag) {
  plotDoc().m_flags ^= flag;
  redrawAll();
}

void C3DimView::RegisterMatrixCommands() {
  // Returns the update handler for one flag bit. The bit is captured by value because the handler
  // outlives this call.
  auto flagState = [this](std::uint32_t flag) {
    return [this, flag](CommandState& s) {
      s.checkable = true;
      s.checked = (plotDoc().m_flags & flag) != 0;
    };
  };
  // These commands are greyed and unchecked for matrix type 400, whatever display mode is stored.
  auto timeAtLevelOnly = [this](int mode) {
    return [this, mode](CommandState& s) {
      s.enabled = matrixDoc().m_matrixType != 400;
      s.checkable = true;
      s.checked = s.enabled && matrixDoc().m_displayMode == mode;
    };
  };
  onCommand(kCmd3DimAxes, [this] { toggleFlag(k3DimCaptions); });
  CommandTarget::onUpdate(kCmd3DimAxes, flagState(k3DimCaptions));
  onCommand(kCmd3DimGrid, [this] { toggleFlag(k3DimGrid); });
  CommandTarget::onUpdate(kCmd3DimGrid, flagState(k3DimGrid));
  onCommand(kCmd3DimText, [this] {
    std::uint32_t& f = plotDoc().m_flags;
    // Switching text mode on clears edit mode, since mousePressEvent tests edit mode first and a
    // click would otherwise go to the matrix editor. Switching it off leaves the other bits alone.
    if (f & k3DimTextMode) f &= ~k3DimTextMode;
    else f = (f | k3DimTextMode) & ~(k3DimEditMode | 0x2u | 0x40u);
  });
  CommandTarget::onUpdate(kCmd3DimText, flagState(k3DimTextMode));
  onCommand(kCmd3DimZoom, [] {});
  onCommand(kCmd3DimDown, [this] { StepChannel(+1); });
  onCommand(kCmd3DimUp, [this] { StepChannel(-1); });
  onCommand(kCmd3DimScaleX, [this] { Rebuild(); });
  onCommand(kCmd3DimScaleY, [] {});
  for (const auto& [id, mode] : {std::pair{kCmd3DimTime, kMatrixShowTime}, std::pair{kCmd3DimPercent, kMatrixShowPercent},
                                 std::pair{kCmd3DimOverrolls, kMatrixShowOverrolls}, std::pair{kCmd3DimPower, kMatrixShowPower}}) {
    // A plain variable is needed here, as C++17 does not let a lambda capture a structured
    // binding.
    const int m = mode;
    onCommand(id, [this, m] {
      // The type is tested again in the handler, so the stored mode stays untouched even if the
      // command is run while greyed.
      if (matrixDoc().m_matrixType == 400) return;
      matrixDoc().m_displayMode = m;
      // A redraw is enough, because OnDraw picks among the count, overroll and power arrays that
      // are already built.
      redrawAll();
    });
    CommandTarget::onUpdate(id, timeAtLevelOnly(m));
  }
  onCommand(kCmd3DimSwapAxes, [this] {
    if (matrixDoc().m_matrixType == 400) return;
    matrixDoc().m_swapAxes = !matrixDoc().m_swapAxes;
    Rebuild();
  });
  CommandTarget::onUpdate(kCmd3DimSwapAxes, [this](CommandState& s) {
    s.enabled = matrixDoc().m_matrixType != 400;
    s.checkable = true;
    s.checked = s.enabled && matrixDoc().m_swapAxes;
  });
  onCommand(kCmd3DimNextClass, [this] {
    if (matrixDoc().m_matrixType != 503) return;
    // The class index only grows here; StepChannel puts it back to 0 when another channel group is
    // chosen.
    ++matrixDoc().m_nextClass;
    Rebuild();
  });
  CommandTarget::onUpdate(kCmd3DimNextClass, [this](CommandState& s) { s.enabled = matrixDoc().m_matrixType == 503; });
  onCommand(kCmd3DimSnCurve, [this] { OnShowSNCurve(); });
  onCommand(kCmd3DimEditMatrix, [this] { OnEditMatrix(); });
  CommandTarget::onUpdate(kCmd3DimEditMatrix, [this](CommandState& s) {
    s.enabled = matrixDoc().m_matrixType == 400;
    s.checkable = true;
    s.checked = s.enabled && (plotDoc().m_flags & k3DimEditMode) != 0;
  });
  onCommand(kCmd3DimDamageMatrix, [this] {
    matrixDoc().m_showDamage = !matrixDoc().m_showDamage;
    redrawAll();
  });
  CommandTarget::onUpdate(kCmd3DimDamageMatrix, [this](CommandState& s) {
    s.checkable = true;
    s.checked = matrixDoc().m_showDamage;
  });
  onCommand(kCmd3DimNextFile, [this] { OnNextFile(); });
  onCommand(kCmd3DimPreviousFile, [this] { OnPreviousFile(); });
  auto fileStepState = [this](CommandState& s) { s.enabled = plotDoc().m_fileTexts[0].size() != 1; };
  CommandTarget::onUpdate(kCmd3DimNextFile, fileStepState);
  CommandTarget::onUpdate(kCmd3DimPreviousFile, fileStepState);
  onCommand(kCmd3DimOneDim, [this] { OnOneDimPlot(); });
  onCommand(kCmd3DimInformation, [this] {
    m_information = !m_information;
    redrawAll();
  });
  CommandTarget::onUpdate(kCmd3DimInformation, [this](CommandState& s) {
    s.checkable = true;
    s.checked = m_information;
  });
  onCommand(kCmd3DimCopy, [this] { OnCopy(); });
  onCommand(kCmd3DimDamageInfo, [this] { WriteDamageInfoFile(); });
  onCommand(kCmdSaveGraphicAs, [this] { SaveGraphic(); });
  onCommand(kCmd3DimPrintAll, [this] { OnPrintAllMatrices(); });
  onCommand(kCmd3DimWordOrGraphic, [this] { OnOutputWordOrGraphic(); });
  onCommand(57607, [this] { OnFilePrint(); });
  // The counting file is never written by this plot.
  CommandTarget::onUpdate(57603, [](CommandState& s) { s.enabled = false; });
  CommandTarget::onUpdate(57604, [](CommandState& s) { s.enabled = false; });
  // Empty handlers go with the disabled state, so running either command from this view writes
  // nothing.
  onCommand(57603, [] {});
  onCommand(57604, [] {});
}

bool C3DimView::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dlg(&printer, this);
  return dlg.exec() == QDialog::Accepted;
}

bool C3DimView::ChooseOutputGroups(std::vector<unsigned>& groups) { return ChooseChannels(plotDoc(), groups, this); }

void C3DimView::OnFilePrint() {
  QPrinter printer(QPrinter::HighResolution);
  if (!ChoosePrinter(printer)) return;
  Print(printer);
}

void C3DimView::OnPrintAllMatrices() {
  // Every channel group in turn: as pictures when pictures are asked for, else one page each.
  C3DimPlot& doc = matrixDoc();
  CInputfile* f = doc.CountFile();
  // Without a counting file there is nothing to print, and the method returns before it changes
  // the zoom or the curve choice.
  if (!f) return;
  m_zoom = 1;
  // One page per channel group: a time-at-level file of two or three axes holds a group per
  // two or three channels, and each is printed once.
  const int channels = f->GetChannelCount();
  // Six channels give 3 groups for type 502, 2 for type 503 and 6 for the other types. At least
  // one pass is made even when the division gives 0.
  const int groups = std::max(1, doc.m_matrixType == 502 ? channels / 2 : doc.m_matrixType == 503 ? channels / 3 : channels);
  QPrinter printer(QPrinter::HighResolution);
  // A null painter means picture output and selects the branch inside the loop. It is declared
  // after the printer so that it is destroyed first, as a QPainter must not outlive the device it
  // paints on.
  std::unique_ptr<QPainter> painter;
  if (!doc.m_unattendedOutput) {
    if (!ChoosePrinter(printer)) return;
    printer.setPageOrientation(doc.m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    painter = std::make_unique<QPainter>();
    if (!painter->begin(&printer)) return;
  }
  // A curve entry holds the channel group in the upper 16 bits and the 1-based file number in the
  // lower 16; this is group 1 of file 1. The loop needs the start at group 1 to reach each group
  // once.
  doc.m_curves.at(0) = (1u << 16) | 1u;
  for (int g = 1; g <= groups; ++g) {
    doc.BuildMatrix();
    if (painter) {
      // begin() has already opened the first page, so a new one is started only from the second
      // group on.
      if (g > 1) printer.newPage();
      doc.m_sheet.PrintField() = 0;
      DrawSheet(*painter, true, {});
    } else {
      SaveGraphic();
    }
    // For types 400, 502 and 503 the step after the last group wraps, which leaves the view on
    // group 1 when the loop ends.
    StepChannel(+1);
  }
  if (painter) painter->end();
}

int C3DimView::OnOutputWordOrGraphic() {
  C3DimPlot& doc = matrixDoc();
  std::vector<unsigned> groups;
  // A cancelled or empty choice returns before the earlier report paths are cleared.
  if (!ChooseOutputGroups(groups) || groups.empty()) return 0;
  const int m = static_cast<int>(groups.size());
  const int files = static_cast<int>(std::max<std::size_t>(1, doc.m_fileTexts[0].size()));
  m_reportPaths.clear();
  m_lastReportPath.clear();
  // With Word output either one report for the batch (the template repeated once per picture)
  // or, with several Word files, one report per outer item, "<template stem>_<item>": each
  // picture goes with its file and channel texts to the key of its own copy. A template that
  // fails is reported; the pictures are written all the same. A caller's open report is used
  // as it is.
  const bool word = doc.m_wordOutput && !doc.m_word;
  const bool several = word && doc.m_severalWordFiles;
  std::unique_ptr<CMyWord> report;
  // One picture is made per group and file, so 3 groups and 2 files need 6 copies of the template.
  if (word && !several) report = StartPlotReport(doc.m_wordTemplate, doc.m_wordKey, m * files);
  if (report) doc.m_word = report.get();
  // With several Word files each outer item gets a fresh report. The number of copies is the
  // length of the inner loop: all groups when files are outermost, all files when groups are.
  auto startItem = [&](int copies) {
    if (!several) return;
    report = StartPlotReport(doc.m_wordTemplate, doc.m_wordKey, copies);
    doc.m_word = report.get();
  };
  // Every item's report is saved as soon as its pictures are in, however many items there are.
  auto finishItem = [&](int item) {
    if (!several || !report) return;
    // The plot holds a bare pointer to the report, so it is cleared before the report is
    // destroyed. The pointer goes back to null between items.
    doc.m_word = nullptr;
    std::string saved = report->SaveDocument(doc.m_wordTemplate, item);
    report->CloseAndQuit();
    report.reset();
    if (!saved.empty()) m_reportPaths.push_back(std::move(saved));
  };
  int written = 0;
  // SaveGraphic must run without its dialog during the batch. The caller's setting is saved here
  // and put back after the loops.
  const int saved = doc.m_unattendedOutput;
  auto picture = [&](unsigned group) {
    doc.m_curves.clear();
    // One entry per shown file, all with the same group: group 3 with two files gives 0x30001 and
    // 0x30002.
    for (int k = 1; k <= std::max(1, doc.GetFileCount()); ++k) doc.m_curves.push_back((group << 16) | static_cast<unsigned>(k));
    Rebuild();
    doc.m_unattendedOutput = 1;
    doc.m_pictureFile.clear();
    // Only pictures that were really saved count towards the result.
    if (SaveGraphic()) ++written;
  };
  if (doc.m_filesFirst) {
    // Every chosen group of a file, then the next file of the project.
    for (int i = 0; i < files; ++i) {
      startItem(m);
      for (unsigned group : groups) picture(group);
      finishItem(i + 1);
      // The step also follows the last file and wraps round, so a full pass ends on the file it
      // began with: starting at index 1 of 3, the order is 1, 2, 0 and back to 1. With a single
      // file it is skipped, since stepping would only bring up a message.
      if (files > 1) OnNextFile();
    }
  } else {
    // One chosen group through every file, then the next group.
    for (int k = 0; k < m; ++k) {
      startItem(files);
      for (int i = 0; i < files; ++i) {
        picture(groups[static_cast<std::size_t>(k)]);
        // Each group runs once round all files, so the next group starts on the same file as this
        // one did.
        if (files > 1) OnNextFile();
      }
      finishItem(k + 1);
    }
  }
  doc.m_unattendedOutput = saved;
  // Only the single report of the whole batch is finished here; those of several files were saved
  // item by item. A report that could not be started is null and adds no path.
  if (report && !several) {
    doc.m_word = nullptr;
    if (std::string path = FinishPlotReport(*report, doc.m_wordTemplate); !path.empty())
      m_reportPaths.push_back(std::move(path));
  }
  if (!m_reportPaths.empty()) m_lastReportPath = m_reportPaths.back();
  // Word output applies to one batch only. Cleared, it keeps a later SaveGraphic from filling in
  // the report placeholders again.
  doc.m_wordOutput = 0;
  return written;
}

void C3DimView::Rebuild() {
  C3DimPlot& doc = matrixDoc();
  // A failed build is reported but the views are refreshed all the same, so they do not go on
  // showing the previous matrix. OnDraw paints nothing when there is no matrix.
  if (!doc.BuildMatrix() && !doc.LastError().empty())
    kv::userReport().show(doc.LastError(), "Fehler! ", kv::MsgIcon::Warning);
  if (document()) document()->updateAllViews(nullptr);
  else update();
}

void C3DimView::StepChannel(int step) {
  C3DimPlot& doc = matrixDoc();
  CInputfile* f = doc.CountFile();
  if (!f) return;
  int g = doc.SelectCurveChannel(0) + step;
  const int n = f->GetChannelCount();
  int groups = 0;
  // The number of groups depends on how many channels one matrix uses: one for type 400, two for
  // 502 and three for 503. With too few channels for a group the count is 0 and the clamping
  // branch is taken.
  switch (doc.m_matrixType) {
    case 400: groups = n; break;
    case 502: groups = n / 2; break;
    case 503: groups = n / 3; break;
    default: break;
  }
  if (groups > 0) {
    // Groups are numbered from 1 and wrap at both ends. With 3 groups, 3 + 1 = 4 leaves remainder
    // 1, and 1 - 1 = 0 is lifted to 3. The remainder can be 0 or negative in C++, which the next
    // line corrects.
    g %= groups;
    if (g <= 0) g += groups;
  } else {
    // Other types stop at the first and last channel instead of wrapping.
    g = std::clamp(g, 1, std::max(1, n));
  }
  doc.m_curves.at(0) = (static_cast<unsigned>(g) << 16) + 1u;
  doc.m_nextClass = 0;
  Rebuild();
}

int C3DimView::RunWoehler(CWoehler& dialog) { return dialog.doModal(); }

void C3DimView::OnShowSNCurve() {
  C3DimPlot& doc = matrixDoc();
  if (!doc.CountFile()) return;
  // The return value is not needed; the call selects the channel group before ColumnChannel is
  // read.
  doc.SelectCurveChannel(0);
  const int channel = doc.ColumnChannel();
  // Channels count from 1 and the parameter records from 0, so channel 2 uses record 1. The
  // records must be made sure of first, because at() throws when the entry is missing.
  doc.EnsureDamageParams(channel);
  CMainDamageParams& record = doc.m_damageParams.at(static_cast<std::size_t>(channel) - 1);
  double omission = doc.m_omission;
  int draw = 1;
  CWoehler dlg(record, &omission, {}, &draw, doc.Profile(), this);
  dlg.SetOmissionMethod(doc.m_omissionFlags);
  if (RunWoehler(dlg) != QDialog::Accepted) return;
  if (dlg.OmissionValue() != doc.m_omission) {
    doc.m_omission = dlg.OmissionValue();
    doc.m_omissionFlags = dlg.OmissionMethod();
    // Makes the destructor ask whether the change should be kept.
    m_changed = true;
  }
  doc.m_minerRule = dlg.MinerBits();
  Rebuild();
}

void C3DimView::OnEditMatrix() {
  C3DimPlot& doc = matrixDoc();
  if (doc.m_matrixType != 400 || !doc.HasMatrix()) return;
  doc.m_flags ^= k3DimEditMode;
  // The command acts as a switch. An editor that is still open is closed here even when the bit
  // was clear before, as happens after text mode took the bit away; both the bit and the window
  // are then off.
  if (!(doc.m_flags & k3DimEditMode) || m_editor) {
    doc.m_flags &= ~k3DimEditMode;
    if (m_editor) delete m_editor.data();
    return;
  }
  const CMatrixPlotData& d = doc.Data();
  m_editor = new CClassEdit(d.counts.data(), d.damage.data(), d.n, this);
  // The window destroys itself when closed, so every use of m_editor tests it first.
  m_editor->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_editor.data(), &CClassEdit::changesSaved, this, &C3DimView::OnMatrixEdited);
  m_editor->move(mapToGlobal(QPoint(0, 0)));
  m_editor->show();
}

void C3DimView::OnMatrixEdited() {
  C3DimPlot& doc = matrixDoc();
  // The signal's data is read from the editor itself, so without one there is nothing to take
  // over.
  if (!m_editor) return;
  doc.m_edited = true;
  CMatrixPlotData& d = doc.Data();
  const std::vector<double>& counts = m_editor->Counts();
  // Copies no more than the shorter of the two arrays holds, so a size that differs cannot write
  // past the end. The values must be in place before StoreEditedMatrix runs.
  std::copy_n(counts.begin(), std::min(counts.size(), d.edited.size()), d.edited.begin());
  // This slot is called from the editor's own signal, so the window may not be deleted until
  // control is back in the event loop. Clearing the pointer at once keeps clicks from reaching it
  // in the meantime.
  m_editor->deleteLater();
  m_editor = nullptr;
  if (!doc.StoreEditedMatrix() && !doc.LastError().empty())
    kv::userReport().show(doc.LastError(), "Fehler! ", kv::MsgIcon::Warning);
  doc.m_flags &= ~k3DimEditMode;
  Rebuild();
}

namespace {

// The shown file of the project's list moves by `step`; false (after the message) when it
// cannot.
bool stepMatrixFile(C3DimPlot& doc, C3DimDocument* owner, int step) {
  const std::vector<std::string>& all = doc.m_fileTexts[0];
  if (all.size() <= 1) {
    kv::userReport().show("File-Scrolling ist nur bei einem Projekt mit mehr als einem File möglich!!", "INFORMATION", kv::MsgIcon::Warning);
    return false;
  }
  // A step replaces only the first file name, so it is refused when several files are shown
  // together.
  if (doc.GetFileCount() != 1) {
    kv::userReport().show("Das File Scrolling bei mehreren dargestellten Files ist nicht möglich!!!\n", "INFORMATION", kv::MsgIcon::Warning);
    return false;
  }
  const int count = static_cast<int>(all.size());
  int index = doc.m_fileIndex + step;
  if (index >= count || index < 0) {
    // Passing either end sounds the beep and wraps: with 4 files, going on from index 3 leads to 0
    // and going back from 0 leads to 3.
    QApplication::beep();
    index = index < 0 ? count - 1 : 0;
  }
  // The shown file's kept edit goes under that file's name, before the next file is named.
  doc.CloseInputFiles();
  if (owner) owner->OfferKeptEditElsewhere();
  doc.m_fileIndex = index;
  // The index, the name and the record text describe the same file and are changed together; the
  // caller's Rebuild then builds the matrix for it.
  doc.m_fileNames[0] = all[static_cast<std::size_t>(index)];
  doc.ShowFileRecordText(index);
  return true;
}

}  // namespace

void C3DimView::OnNextFile() {
  if (stepMatrixFile(matrixDoc(), qobject_cast<C3DimDocument*>(document()), +1)) Rebuild();
}

void C3DimView::OnPreviousFile() {
  if (stepMatrixFile(matrixDoc(), qobject_cast<C3DimDocument*>(document()), -1)) Rebuild();
}

// The spectra of the same counting file in a one-dimensional plot, on the channel group shown
// here; it reads the source file, never the working copy.
Document* C3DimView::OnOneDimPlot() {
  C3DimPlot& doc = matrixDoc();
  DocTemplate* t = OneDimTemplate();
  if (!t || !t->isAvailable() || doc.m_fileNames.empty()) return nullptr;
  CountingPlotSource source;
  source.files = {doc.m_fileNames[0]};
  if (doc.m_currentFileInfo) source.records = *doc.m_currentFileInfo;
  // Falls back to channel 1 when the counting file is not available, as the selection is made only
  // with a file.
  source.channel = doc.CountFile() ? doc.SelectCurveChannel(0) : 1;
  return C1DimView::ShowCountingPlot(*t, source);
}

// The program's template position 11.
DocTemplate* C3DimView::OneDimTemplate() {
  Application* app = Application::instance();
  return app ? app->docTemplate(11) : nullptr;
}

void C3DimView::OnCopy() {
  plotDoc().m_flags |= k3DimCopyFrame;
  // The copy-frame flag is set before this so that the image is drawn with it in effect.
  const QImage image = RenderImage(size());
  if (QClipboard* c = QApplication::clipboard()) c->setImage(image);
}

void C3DimView::OpenTextFile(const std::string& path) {
  if (Application* app = Application::instance())
    if (DocTemplate* t = app->docTemplate(1); t && t->isAvailable()) t->openDocumentFile(Q(path), true);
}

std::string C3DimView::WriteDamageInfoFile() {
  C3DimPlot& doc = matrixDoc();
  CInputfile* f = doc.CountFile();
  if (!f || !doc.HasMatrix()) return {};
  // Beside the counting file, where the kept edit goes: the working copy lives in a temporary
  // folder.
  const std::string path = DamageTablePath(doc.EditName());
  // A failed write shows its message and returns an empty path; the table is opened in the program
  // only after it was written.
  std::string error;
  if (!WriteDamageTable(path, doc.Data(), &error)) {
    kv::userReport().show(error, "Fehler! ", kv::MsgIcon::Error);
    return {};
  }
  OpenTextFile(path);
  return path;
}

std::string C3DimView::channelTitle() const {
  C3DimPlot& doc = matrixDoc();
  CInputfile* f = doc.CountFile();
  if (!f) return {};
  return f->GetChannelName(doc.RowChannel()) + " [" + matrixUnitText(f->GetChannelUnit(doc.RowChannel())) + "]";
}

bool C3DimView::SaveGraphic() {
  C3DimPlot& doc = matrixDoc();
  if (doc.m_fileNames.empty()) return false;
  m_zoom = 1;
  const std::filesystem::path first(doc.m_fileNames[0]);
  std::string ext = first.extension().string();
  // The extension goes into the proposed name without its dot: run.rfl with group 2 gives
  // run_rfl_2. Files that differ only in their extension therefore get different pictures.
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  std::filesystem::path stem = first;
  stem.replace_extension();
  const int group = doc.CountFile() ? doc.SelectCurveChannel(0) : 1;
  const std::string proposed = stem.string() + "_" + ext + kv::format("_%i", group);
  QString path;
  std::string encoder;
  if (doc.m_unattendedOutput) {
    path = Q(proposed + ".GIF");
    // Without a dialog the encoder is found from the .GIF ending of the path; with one, the user's
    // choice is taken.
    encoder = QImageEncoder(path).FormatKey();
  } else {
    CGdiplusFileSaveAsDialog dlg(QStringLiteral("*.gif"), Q(proposed), 6, this);
    if (dlg.DoModal() != QDialog::Accepted) return false;
    path = dlg.GetPathName();
    encoder = dlg.SelectedEncoder();
  }
  doc.m_pictureFile = CFilename(path.toStdString());
  if (!SavePicture(path, encoder)) return false;
  // Reached only after the picture is on disk, because the report's placeholders are replaced with
  // the picture file set above.
  if (doc.m_wordOutput) {
    CInputfile* f = doc.CountFile();
    const std::string name = f ? f->GetChannelName(doc.RowChannel()) : std::string();
    const std::string unit = f ? matrixUnitText(f->GetChannelUnit(doc.RowChannel())) : std::string();
    doc.ReplaceHeaderPlaceholders(doc.m_fileNames, name, unit, doc.m_header3, doc.m_wordKey, doc.m_pictureFile);
  }
  return true;
}

MatrixPlotGeometry C3DimView::LastGeometry() const {
  const C3DimPlot& doc = matrixDoc();
  // Uses the sizes of the last OnDraw rather than new ones, so that a click is judged against the
  // layout that was drawn. The class count is kept at 1 or more, as in OnDraw.
  return MatrixPlotGeometry(m_lastW, m_lastH, m_lastS, std::max(1, doc.Data().n), doc.m_sheet.Left(), doc.m_sheet.Top());
}

QPoint C3DimView::CellAt(QPoint at) const {
  C3DimPlot& doc = matrixDoc();
  const CBlattInfo& sheet = doc.m_sheet;
  const MatrixPlotGeometry g = LastGeometry();
  const MatrixPoint o = g.PanelOrigin(1);
  // Pixels become sheet units: at 10 units per pixel, pixel (30, 40) is (300, 400). The point in
  // panel 1 is then 300 right of the origin's x and 400 below its y, since panel y grows upwards.
  const int x = static_cast<int>(std::floor(at.x() * sheet.XScale()));
  const int y = static_cast<int>(std::floor(at.y() * sheet.YScale()));
  const MatrixPoint c = g.PointToCell(o.x + x, o.y - y);
  // A click outside the matrix is moved to the nearest edge cell, so the result is always within 0
  // to n.
  return {std::clamp(c.x, 0, doc.Data().n), std::clamp(c.y, 0, doc.Data().n)};
}

void C3DimView::mousePressEvent(QMouseEvent* e) {
  setFocus();
  C3DimPlot& doc = matrixDoc();
  if (e->button() != Qt::LeftButton) return CMyPlotView::mousePressEvent(e);
  const QPoint at = e->position().toPoint();
  if ((doc.m_flags & k3DimEditMode) && m_editor && doc.HasMatrix()) {
    const QPoint cell = CellAt(at);
    const CMatrixPlotData& d = doc.Data();
    // The matrices are handed over on each click because a channel step may have rebuilt them
    // since the editor was opened. This has to happen before the cell is selected.
    m_editor->SetMatrices(d.counts.data(), d.damage.data(), d.n);
    m_editor->SelectCell(cell.x(), cell.y());
  } else if (doc.m_flags & k3DimTextMode) {
    AddTextAnnotation(at);
  }
}

void C3DimView::keyPressEvent(QKeyEvent* e) {
  // Down moves to the next channel group and Up to the one before; the key is then passed on to
  // the base class as well.
  if (e->key() == Qt::Key_Down) StepChannel(+1);
  else if (e->key() == Qt::Key_Up) StepChannel(-1);
  CMyPlotView::keyPressEvent(e);
}

void C3DimView::wheelEvent(QWheelEvent* e) {
  // Each wheel event moves one group, however large its delta; turning towards the user goes
  // forward like the Down key. Accepting the event keeps it from the parent widget.
  StepChannel(e->angleDelta().y() < 0 ? +1 : -1);
  e->accept();
}

void C3DimView::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  menu.addAction(T("Wöhlerlinie"), this, [this] { OnShowSNCurve(); });
  menu.addAction(T("Schließen"))->setEnabled(false);
  menu.addSeparator();
  menu.addAction(T("Achsen"), this, [this] { toggleFlag(k3DimCaptions); });
  menu.addAction(T("Raster..."), this, [this] { toggleFlag(k3DimGrid); });
  // The entries call the same code as the menu commands but set their check marks here, from the
  // state at the moment the menu opens.
  QAction* damage = menu.addAction(T("Schädigungsmatrix..."), this, [this] {
    matrixDoc().m_showDamage = !matrixDoc().m_showDamage;
    redrawAll();
  });
  damage->setCheckable(true);
  damage->setChecked(matrixDoc().m_showDamage);
  QAction* headers = menu.addAction(T("Kopfzeile anzeigen"), this, [this] { OnShowHeaders(); });
  headers->setCheckable(true);
  headers->setChecked((plotDoc().m_flags & kPlotShowHeaders) != 0);
  QAction* section = menu.addAction(T("Messabschnitt anzeigen"), this, [this] { OnShowSection(); });
  section->setCheckable(true);
  section->setChecked((plotDoc().m_flags & kPlotShowSection) != 0);
  menu.addSeparator();
  menu.addAction(T("Font Achsbeschriftung..."), this, [this] { OnAxisFont(); });
  menu.exec(e->globalPos());
}

QList<QMenu*> C3DimView::BuildMenu(MainWindow& main) {
  // The ids tie each entry to the handlers of RegisterMatrixCommands or the base view, which also
  // supply its enabled and checked state.
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 57603, T("&Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
  main.addCommand(file, kCmdSaveGraphicAs, T("Graphik speichern &unter ..."));
  main.addCommand(file, kCmd3DimPrintAll, T("Drucken aller Matrizen"));
  main.addCommand(file, kCmd3DimWordOrGraphic, T("Ausgabe in Winword od. Graphik"));
  main.addCommand(file, 57607, T("&Drucken...\tCtrl+P"));
  QMenu* view = main.makePopup(T("&Ansicht"));
  main.addCommand(view, kCmd3DimAxes, T("A&chsen"));
  main.addCommand(view, kCmd3DimGrid, T("&Raster"));
  main.addCommand(view, kCmd3DimText, T("&Text"));
  main.addCommand(view, kCmdShowHeaders, T("Kopfzeilen anzeigen"));
  main.addCommand(view, kCmdShowSection, T("Messabschnitt anzeigen"));
  main.addCommand(view, kCmdAxisFont, T("Font  für Achsbeschriftung"));
  main.addCommand(view, kCmd3DimCopy, T("&Kopieren \tStrg+C"));
  QMenu* matrix = main.makePopup(T("&Matrix"));
  main.addCommand(matrix, kCmd3DimDown, T("nach unten"));
  main.addCommand(matrix, kCmd3DimUp, T("nach oben"));
  main.addCommand(matrix, kCmd3DimNextFile, T("Nächste Datei"));
  main.addCommand(matrix, kCmd3DimPreviousFile, T("Datei vorher"));
  main.addCommand(matrix, kCmd3DimScaleX, T("Skalierung X-Achse"));
  main.addCommand(matrix, kCmd3DimPercent, T("Prozentdarstellung"));
  main.addCommand(matrix, kCmd3DimTime, T("Zeitdarstellung"));
  main.addCommand(matrix, kCmd3DimOverrolls, T("Überrollungen"));
  main.addCommand(matrix, kCmd3DimPower, T("Leistung"));
  main.addCommand(matrix, kCmd3DimSwapAxes, T("Achsen vertauschen"));
  main.addCommand(matrix, kCmd3DimNextClass, T("Nächste Klasse"));
  main.addCommand(matrix, kCmd3DimSnCurve, T("Wöhlerlinie"));
  main.addCommand(matrix, kCmd3DimEditMatrix, T("Editieren Matrix"));
  main.addCommand(matrix, kCmd3DimDamageMatrix, T("Schädigungsmatrix anzeigen"));
  main.addCommand(matrix, kCmd3DimInformation, T("Information anzeigen"));
  main.addCommand(matrix, kCmd3DimDamageInfo, T("Schädigungsinfo erstellen"));
  main.addCommand(matrix, kCmd3DimOneDim, T("1-DIM Darstellung"));
  return {file, view, matrix};
}

// ---- painting ---------------------------------------------------------------------------------

void C3DimView::OnDraw(PlotDrawing& d) {
  C3DimPlot& doc = matrixDoc();
  CInputfile* f = doc.CountFile();
  if (!f || !doc.HasMatrix()) return;
  const CMatrixPlotData& data = doc.Data();
  const int n = std::max(1, data.n);
  const int type = doc.m_matrixType;
  // A second panel is drawn only for types 400 and 502, so the later code asks this value and not
  // the bare switch.
  const bool damagePanel = doc.m_showDamage && (type == 400 || type == 502);
  // Room for the scale texts along the axes. The font height may be negative, hence the absolute
  // value: -350 gives 600.
  const int s = std::abs(doc.m_axisFont.height) + 250;
  CBlattInfo& sheet = doc.m_sheet;
  // The width left free here holds the legend, which is drawn to the right of W.
  const int W = sheet.PlotWidth() - 3500;
  int H = doc.m_showDamage ? (sheet.PageHeight() - sheet.Bottom() - sheet.Top() - 1000) / 2 : sheet.PlotHeight();
  H -= 1000;
  if (doc.m_flags & k3DimGrid) {
    // The information block hangs below the lowest panel; the panels give up what height it
    // needs so that its last line stays on the page, above the bottom margin.
    Painter measure(d.qpainter, 2540.0 / sheet.XScale(), 2540.0 / sheet.YScale(), QPointF());
    // Must be the same font as the information block uses, or the height reserved here would not
    // fit the text.
    measure.setFont(SheetFace("Courier New"), -350);
    const int tm = measure.charHeight();
    // Has to match the number of write() calls below: three fixed lines, one time line except for
    // type 400, one line per axis channel, and two damage lines for type 400. Type 400 gives 6,
    // type 502 gives 6 and type 503 gives 7.
    const int lines = 3 + (type != 400 ? 1 : 0) + (type == 503 ? 3 : type == 502 ? 2 : 1) + (type == 400 ? 2 : 0);
    const int depth = 1000 + static_cast<int>(std::ceil(lines * tm * 1.2)) + tm;
    const int panels = damagePanel ? 2 : 1;
    const int lowest = panels * (H + 1000) + sheet.Top();
    const int overflow = lowest + depth - (sheet.PageHeight() - sheet.Bottom());
    // The excess is shared among the panels and rounded up, so 871 units over two panels take 436
    // from each and nothing is left over. With 6 lines and a character height of 350 the block
    // needs 1000 + 2520 + 350 = 3870 units.
    if (overflow > 0) H -= (overflow + panels - 1) / panels;
  }
  // Kept for LastGeometry, through which CellAt finds the cell under the mouse.
  m_lastW = W;
  m_lastH = H;
  m_lastS = s;
  const MatrixPlotGeometry g(W, H, s, n, sheet.Left(), sheet.Top());
  const QString axisFace = SheetFace(doc.m_axisFont.faceName);
  const bool swapped = doc.m_swapAxes && type != 400;

  // The cells: count, time, overrolls or power of the occupied cells, then the damage.
  {
    Painter p = matrixPanelPainter(d.qpainter, sheet, g, 1);
    p.setPen(0, 20);
    // The time and percent modes both use the counts; they differ only in the labels of the
    // legend.
    const int scale = doc.m_displayMode == kMatrixShowOverrolls ? 2 : doc.m_displayMode == kMatrixShowPower ? 3 : 0;
    const std::vector<double>& values = scale == 2 ? data.overroll : scale == 3 ? data.power : data.counts;
    const MatrixValueRange r = matrixRangeOfScale(data, type == 400 ? 0 : scale);
    // The indices run to n inclusive, so each side has n + 1 cells.
    for (int i = 0; i <= data.n; ++i)
      for (int j = 0; j <= data.n; ++j) {
        const std::size_t k = data.Index(i, j);
        // Occupancy is judged by the count even when overrolls or power are shown, so a counted
        // cell whose shown value is 0 is still painted.
        if (data.counts[k] == 0.0) continue;
        // The axes are exchanged only when the cell is placed; the arrays keep their order.
        const MatrixPoint c = swapped ? g.CellToPoint(j, i) : g.CellToPoint(i, j);
        drawMatrixCell(p, g, c.x, c.y, type == 400 ? data.counts[k] : values[k], r);
      }
  }
  if (damagePanel) {
    Painter p = matrixPanelPainter(d.qpainter, sheet, g, 2);
    p.setPen(0, 20);
    for (int i = 0; i <= data.n; ++i)
      for (int j = 0; j <= data.n; ++j) {
        const std::size_t k = data.Index(i, j);
        if (data.damage[k] == 0.0) continue;
        const MatrixPoint c = swapped ? g.CellToPoint(j, i) : g.CellToPoint(i, j);
        drawMatrixCell(p, g, c.x, c.y, data.damage[k], data.damageRange);
      }
  }

  const int first = doc.RowChannel(), second = doc.ColumnChannel();
  if (doc.m_flags & k3DimCaptions) {
    Painter p = matrixPanelPainter(d.qpainter, sheet, g, 1);
    p.setFont(axisFace, doc.m_axisFont.height);
    std::string line;
    for (const std::string& name : doc.m_fileNames) line += std::filesystem::path(name).filename().string() + " ";
    // Texts hang from their point, as the sheet's texts always have.
    p.setTextAlign(kTextRight | kTextTop);
    p.text(W, H, Q(line));
    if (type == 400) {
      p.setTextAlign(kTextLeft | kTextTop);
      p.text(100, H, Q(kv::format("CH%02d - ", first) + f->GetChannelName(first) + "    -    [" + matrixUnitText(f->GetChannelUnit(first)) + "]"));
    }
  }
  if (doc.m_flags & k3DimGrid) {
    // Scales with their grid lines and titles.
    Painter p = matrixPanelPainter(d.qpainter, sheet, g, 1);
    p.setPen(0, 0);
    p.setFont(axisFace, doc.m_axisFont.height);
    double xLo, xHi, yLo, yHi;
    matrixAxisRange(*f, type, first, first, xLo, xHi);
    // In a type 400 matrix both axes show the same channel, as the start and the target of a
    // cycle; the other types have a channel of their own on each axis.
    matrixAxisRange(*f, type, type == 400 ? first : second, first, yLo, yHi);
    QString xTitle, yTitle, title;
    if (type == 400) {
      const std::string unit = matrixUnitText(f->GetChannelUnit(first));
      xTitle = Q("from [" + unit + "]");
      yTitle = Q("to [" + unit + "]");
      title = "Rainflow-Matrix";
    } else {
      xTitle = Q(f->GetChannelName(first) + " [" + matrixUnitText(f->GetChannelUnit(first)) + "]");
      yTitle = Q(f->GetChannelName(second) + " [" + matrixUnitText(f->GetChannelUnit(second)) + "]");
      title = Q(kv::LoadString(f->GetMatrixType() == 503 ? 35599 : 35598));
    }
    DrawAxisScale(p, 0, s, W, s, xLo, xHi, H - 2 * s, 270, xTitle, QString());
    DrawAxisScale(p, 0, s, 0, H - s, yLo, yHi, W, 180, yTitle, QString());
    p.setFont(SheetFace("Arial"), -500);
    p.setTextAlign(kTextCentre | kTextTop);
    p.text(W / 2, H + s, title);
    if (damagePanel) {
      Painter q = matrixPanelPainter(d.qpainter, sheet, g, 2);
      q.setPen(0, 0);
      q.setFont(axisFace, doc.m_axisFont.height);
      const QString a = type == 400 ? "from" : "class", b = type == 400 ? "to" : "class";
      // The damage panel is scaled in class numbers from 0 to n, not in physical units.
      DrawAxisScale(q, 0, s, W, s, 0, data.n, H - 1200, 270, a, QString());
      DrawAxisScale(q, 0, s, 0, H - s, 0, data.n, W, 180, b, QString());
      q.setFont(SheetFace("Arial"), -500);
      q.setTextAlign(kTextCentre | kTextTop);
      q.text(W / 2, H + 500, "Damage-Matrix");
    }

    // The colour legend with the class limits, and the information block.
    Painter l = matrixPanelPainter(d.qpainter, sheet, g, 1);
    l.setPen(0, 0);
    l.setFont(SheetFace("Courier New"), -350);
    l.setTextAlign(kTextLeft | kTextTop);
    const int tm = l.charHeight();
    const int J = static_cast<int>(std::floor(H * 1.5 / 50.0));
    const int B = static_cast<int>(std::floor(W * 1.5 / 50.0));
    const int x0 = W + s, x1 = W + s + B;
    // Boxes are J high and start every 2J downwards from the panel's top. With H = 8000, J is 240,
    // so the first box starts at 7520 and the second at 7040.
    auto boxTop = [&](int k) { return H - 2 * J - 2 * (k - 1) * J; };
    const MatrixValueRange counts = data.countRange;
    for (int k = 1; k <= kMatrixColourClasses; ++k) {
      l.setBrush(GetClassColour(k));
      l.rectangle(x0, boxTop(k), x1, boxTop(k) - J);
      double limit;
      // The limits must come from the same range that coloured the cells of panel 1, otherwise the
      // labels would not fit the colours.
      if (type != 400 && doc.m_displayMode == kMatrixShowOverrolls)
        limit = GetClassLimit(data.overrollRange.smallest, data.overrollRange.largest, k);
      else if (type != 400 && doc.m_displayMode == kMatrixShowPower)
        limit = GetClassLimit(data.powerRange.smallest, data.powerRange.largest, k);
      else
        limit = GetClassLimit(counts.smallest, counts.largest, k);
      const std::string label = MatrixLegendLabel(type, doc.m_displayMode, limit, f->GetSampleRate(-1), f->GetSampleCount(-1));
      l.text(x1 + 10, boxTop(k) + tm / 2 - J / 2, Q(label));
    }
    if (type == 400) {
      const int y = boxTop(14) + tm / 2 - 2 * J - J / 2;
      l.text(x0, y, Q(kv::format("bins used = %u", static_cast<unsigned>(data.usedCells))));
      l.text(x0, y - 2 * J, Q(kv::format("tot.cyc. = %i", static_cast<int>(data.totalCount))));
    }
    // The information block belongs under the lowest panel, as the height calculation above
    // assumes.
    int infoPanel = 1;
    if (damagePanel) {
      infoPanel = 2;
      Painter q = matrixPanelPainter(d.qpainter, sheet, g, 2);
      q.setPen(0, 0);
      q.setFont(SheetFace("Courier New"), -350);
      q.setTextAlign(kTextLeft | kTextTop);
      for (int k = 1; k <= kMatrixColourClasses; ++k) {
        q.setBrush(GetClassColour(k));
        q.rectangle(x0, boxTop(k), x1, boxTop(k) - J);
        q.text(x1, boxTop(k) + tm / 2 - J / 2,
               Q(kv::format(" to %.1e", GetClassLimit(data.damageRange.smallest, data.damageRange.largest, k)) + "%"));
      }
      const int y = boxTop(14) + tm / 2 - 2 * J - J / 2;
      const double D = data.damageTotal;
      q.text(x1, y, Q(kv::format("D = %.4G", D)));
      // The shares of the total are shown as 0 when there is no damage, which avoids a division by
      // zero. A total of 0.5 with a positive part of 0.2 prints 40%.
      q.text(x1, y - 2 * J, Q(kv::format("Dp = %.3G%%", D != 0.0 ? 100.0 * data.damageTotalPos / D : 0.0)));
      q.text(x1, y - 4 * J, Q(kv::format("Dn = %.3G%%", D != 0.0 ? 100.0 * data.damageTotalNeg / D : 0.0)));
    }
    Painter info = matrixPanelPainter(d.qpainter, sheet, g, infoPanel);
    info.setPen(0, 0);
    info.setFont(SheetFace("Courier New"), -350);
    info.setTextAlign(kTextLeft | kTextTop);
    int line = 0;
    auto write = [&](const std::string& text) {
      ++line;
      info.text(0, -static_cast<int>(std::floor(line * tm * 1.2)) - 1000, Q(text));
    };
    write("Information:");
    write(kv::LoadString(35573) + kv::format("%i", f->GetClassCount()));
    write(kv::LoadString(35595) + kv::format("%7.3f", f->GetDuration(-1)) + " sec");
    if (type != 400) {
      const int dims = type == 501 || type == 502 ? type - 500 : 2;
      // The number of cells to add is (classes - 1) to the power of the dimensions, capped at the
      // array's size: 21 classes give 20 cells for type 501 and 400 for type 502.
      const std::size_t m = std::min<std::size_t>(data.counts.size(), static_cast<std::size_t>(std::pow(std::max(0, f->GetClassCount() - 1), dims)));
      double S = 0.0;
      for (std::size_t k = 0; k < m; ++k) S += data.counts[k];
      const double rate = f->GetSampleRate(-1);
      // N samples span N - 1 intervals, so a sum of 1001 at a rate of 100 gives 10 seconds. A rate
      // that is not positive is replaced by 1 to keep the division valid.
      write(kv::LoadString(35596) + kv::format("%7.3f", (S - 1.0) / (rate > 0 ? rate : 1.0)) + " sec");
    }
    std::vector<int> axes;
    // Type 503 lists its third channel before the two that form the axes; each channel in this
    // list becomes one line of the block.
    if (type == 503) axes = {doc.ThirdChannel(), first, second};
    else if (type == 502) axes = {first, second};
    else axes = {first};
    for (int c : axes)
      write(kv::LoadString(35597) + f->GetChannelName(c) + kv::format("%7.3f ", f->GetClassWidth(c, 0)) + matrixUnitText(f->GetChannelUnit(c)));
    if (type == 400) {
      write(kv::LoadString(1600) + kv::format("%g", data.damageTotal));
      // Makes sure the record exists before at() reads it; as elsewhere, the record index is the
      // channel number less one.
      doc.EnsureDamageParams(second);
      write(kv::LoadString(1601) + kv::format("%f", EquivalentAmplitudeFor(doc.m_damageParams.at(static_cast<std::size_t>(second) - 1), data.damageTotal, -1)));
    }
  }
}

}  // namespace kvgui
