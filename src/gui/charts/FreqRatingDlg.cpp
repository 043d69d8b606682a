/*
 * Edits a frequency weighting as a table with a curve preview and loads and saves it as a file.
 * The weighting in m_data is the master: FillGrid writes it to the table, ReadGrid parses the
 * table back into it, and UpdatePreview draws it. Edits in the table therefore count only once
 * ReadGrid has run, which Update, Save and both combo boxes see to. The axis and factor boxes set
 * flags in m_data that govern how the table is read and shown, so the order of setting a flag and
 * reading the table matters.
 */
#include "gui/framework/QtText.h"
#include "gui/charts/FreqRatingDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/charts/CurveCtrlWidget.h"
#include "gui/grid/GridDlg.h"
#include "gui/grid/GridWidget.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

constexpr int kRows = FreqWeighting::kPairs;  // the header row included

QString S(int id) { return QString::fromStdString(kv::LoadString(id)); }

// "Text (*.a)|*.a|..." as the Qt file dialogs take it.
QString QtFilter(int id) {
  // Labels and patterns alternate, and only the labels are kept, since Qt takes the pattern from
  // their parentheses: "Text (*.a)|*.a|All (*.*)|*.*" becomes "Text (*.a);;All (*.*)". A last
  // label without a pattern is left out.
  const QStringList parts = S(id).split('|', Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i];
  return out.join(";;");
}

}  // namespace

// Builds the controls and connections only; onInitDialog fills in texts, choices and data. The
// file choosers are stored as functions that take the start folder and return an empty string when
// the user cancels.
CFreqRatingDlg::CFreqRatingDlg(QWidget* parent) : DialogBase(4253, parent) {
  setWindowTitle("Frequenzbewertungen");
  m_chooseOpen = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, QString(), folder, QtFilter(4204));
  };
  m_chooseSave = [this](const QString& folder) {
    QFileDialog dlg(this, QString(), folder, QtFilter(4204));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix("frf");
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front()
                                                                               : QString();
  };
  // Closed by its close box or Escape only.
  buttons()->hide();

  auto* top = new QGridLayout;
  m_grid = new GridWidget(this, kRows, 2, 1, 0);
  SetControlId(m_grid, 1002);
  m_grid->setMinimumWidth(180);
  top->addWidget(m_grid, 0, 0, 3, 1);

  auto* bar = new QGridLayout;
  QPushButton* neu = MakeDialogButton(this, 1004, "Neu");
  QPushButton* open = MakeDialogButton(this, 1003, "Öffnen");
  QPushButton* save = MakeDialogButton(this, 1005, "Speichern");
  QPushButton* update = MakeDialogButton(this, 1006, "Update");
  m_editFile = new QLineEdit(this);
  SetControlId(m_editFile, 1009);
  m_editFile->setReadOnly(true);
  m_cbAxis = new QComboBox(this);
  SetControlId(m_cbAxis, 1007);
  m_cbFactor = new QComboBox(this);
  SetControlId(m_cbFactor, 1008);
  bar->addWidget(neu, 0, 0);
  bar->addWidget(open, 0, 1);
  bar->addWidget(save, 0, 2);
  bar->addWidget(new QLabel("Frequenzachse:", this), 0, 3);
  bar->addWidget(m_cbAxis, 0, 4);
  bar->addWidget(new QLabel("Filterdatei:", this), 1, 0);
  bar->addWidget(m_editFile, 1, 1);
  bar->addWidget(update, 1, 2);
  bar->addWidget(new QLabel("Faktor:", this), 1, 3);
  bar->addWidget(m_cbFactor, 1, 4);
  top->addLayout(bar, 0, 1);
  m_frame = new QFrame(this);
  SetControlId(m_frame, 1001);
  m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_frame->setMinimumSize(560, 360);
  top->addWidget(m_frame, 1, 1, 2, 1);
  top->setColumnStretch(1, 1);
  top->setRowStretch(2, 1);
  body()->addLayout(top, 1);
  resize(820, 470);

  connect(neu, &QPushButton::clicked, this, &CFreqRatingDlg::OnNew);
  connect(open, &QPushButton::clicked, this, &CFreqRatingDlg::OnOpen);
  connect(save, &QPushButton::clicked, this, &CFreqRatingDlg::OnSave);
  connect(update, &QPushButton::clicked, this, &CFreqRatingDlg::OnUpdate);
  // The activated signal comes from the user's choice only, not from setCurrentIndex. OnOpen
  // depends on this: it sets the boxes while the table still shows the old data, and a ReadGrid at
  // that moment would overwrite the weighting just loaded.
  connect(m_cbAxis, &QComboBox::activated, this, &CFreqRatingDlg::OnSelchangeAxis);
  connect(m_cbFactor, &QComboBox::activated, this, &CFreqRatingDlg::OnSelchangeFactor);
}

CFreqRatingDlg::~CFreqRatingDlg() = default;

bool CFreqRatingDlg::onInitDialog() {
  m_grid->SetRowCount(kRows);
  m_grid->SetColumnCount(2);
  m_grid->SetEditAble(true);
  m_grid->SetFixedRowCount(1);
  m_grid->SetItemText(0, 0, kv::LoadString(4205));
  m_grid->SetItemText(0, 1, kv::LoadString(4206));
  m_grid->SetRowHeight(0, 25);
  m_grid->SetColumnWidth(0, 80);
  m_grid->SetColumnWidth(1, 80);
  m_editFile->setText("...");
  m_cbAxis->clear();
  m_cbAxis->addItems({S(4207), S(4208)});
  m_cbAxis->setCurrentIndex(0);
  m_cbFactor->clear();
  m_cbFactor->addItems({S(4209), S(4210), S(4211), S(4212)});
  m_cbFactor->setCurrentIndex(0);
  // A control left from an earlier initialization is kept; UpdatePreview replaces it whenever the
  // data is drawn.
  if (!m_pCurveCtrl) {
    ReplaceCurveCtrl(m_pCurveCtrl, m_frame);
    m_pCurveCtrl->core().SetGridPenStyle(2);
    m_pCurveCtrl->core().SetMargins({70, 20, 20, 50});
  }
  ResetData();
  return true;
}

void CFreqRatingDlg::ResetData() { m_data.Reset(); }

// Blanks the header row along with the rest and then writes the two headings again.
void CFreqRatingDlg::ClearGrid() {
  for (int r = 0; r < m_grid->GetRowCount(); ++r)
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) m_grid->SetItemText(r, c, "");
  m_grid->SetItemText(0, 0, kv::LoadString(4205));
  m_grid->SetItemText(0, 1, kv::LoadString(4206));
  m_grid->viewport()->update();
}

// Clearing first removes the rows of a longer table that the new one would not overwrite. The
// limit of kRows - 1 leaves out the header, so the rows written from 1 on stay inside the grid.
void CFreqRatingDlg::FillGrid() {
  ClearGrid();
  int row = 1;
  for (const auto& [f, v] : FrfTableRows(m_data, kRows - 1)) {
    m_grid->SetItemText(row, 0, f);
    m_grid->SetItemText(row++, 1, v);
  }
}

// Passes all rows below the header to the parser, blank ones included. Writing the result back
// shows the user what was understood from the input, and the preview is drawn from the same data.
void CFreqRatingDlg::ReadGrid() {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 1; r < m_grid->GetRowCount(); ++r) rows.emplace_back(m_grid->GetItemText(r, 0), m_grid->GetItemText(r, 1));
  ReadFrfTable(rows, m_data);
  FillGrid();
  UpdatePreview();
}

void CFreqRatingDlg::UpdatePreview() {
  if (m_pCurveCtrl) {
    // A new control starts without the old ranges, but also without the settings, so pen style and
    // margins are set again each time.
    ReplaceCurveCtrl(m_pCurveCtrl, m_frame);
    m_pCurveCtrl->core().SetGridPenStyle(2);
    m_pCurveCtrl->core().SetMargins({70, 20, 20, 50});
  }
  // With no pairs, the fresh empty control stays as the preview.
  if (!m_pCurveCtrl || m_data.Count() == 0) return;
  kvchart::CCurveCtrl& c = m_pCurveCtrl->core();
  const std::string name = kv::LoadString(4231);
  c.AddCurve(name, 255, 0, 1);
  // The curve has to be added before it can be looked up; the points are then attached through the
  // pointer.
  kvchart::CCurve* curve = c.FindCurve(name);
  for (const auto& [x, y] : FrfPreviewPoints(m_data)) c.AddPointToCurve(curve, x, y);
  m_pCurveCtrl->update();
}

// The data is reset before the preview is redrawn, because the preview reads m_data and not the
// table.
void CFreqRatingDlg::OnNew() {
  ResetData();
  ClearGrid();
  UpdatePreview();
  m_editFile->setText("...");
}

void CFreqRatingDlg::OnUpdate() { ReadGrid(); }

void CFreqRatingDlg::OnSelchangeAxis() {
  // Set before ReadGrid, so the table is parsed, written back and drawn with the new axis setting.
  m_data.logX = m_cbAxis->currentIndex() != 0;
  ReadGrid();
}

// The index combines two flags: 0 is neither, 1 is logY, 2 is power, 3 is both. Going from 0 to 3
// sets logY, reads the table with power still off, then turns power on and writes the table again
// in the new view.
void CFreqRatingDlg::OnSelchangeFactor() {
  const int e = m_cbFactor->currentIndex();
  // An index of -1 means that nothing is selected.
  if (e < 0) return;
  // The table still shows the old view: it is read with the old power setting.
  m_data.logY = e == 1 || e == 3;
  ReadGrid();
  // Changes only after the values are in m_data; the refill then converts the display and not the
  // numbers typed by the user.
  m_data.power = e >= 2;
  FillGrid();
  UpdatePreview();
}

// The result ends in a separator of either kind: "d:/filters" becomes "d:/filters/", while the
// default "c:\" stays as it is.
QString CFreqRatingDlg::Folder() const {
  QString folder = QString::fromStdString(kv::Profile::user().getString("Last_used", "FilterPath", "c:\\"));
  if (!folder.endsWith('/') && !folder.endsWith('\\')) folder += '/';
  return folder;
}

void CFreqRatingDlg::RememberFolder(const QString& file) {
  // Stored with its closing slash, which absolutePath() normally leaves out.
  kv::Profile::user().writeString("Last_used", "FilterPath", (QFileInfo(file).absolutePath() + "/").toStdString());
}

void CFreqRatingDlg::OnOpen() {
  const QString path = m_chooseOpen(Folder());
  if (path.isEmpty()) return;
  // Reading into a local object keeps the current weighting, table and file name untouched when
  // the read fails.
  FreqWeighting read;
  bool truncated = false;
  if (!ReadFrfFile(path.toStdString(), read, truncated)) return;  // a file that cannot be read is ignored
  m_data = read;
  m_cbAxis->setCurrentIndex(m_data.logX ? 1 : 0);
  m_cbFactor->setCurrentIndex(m_data.logY ? 1 : 0);
  FillGrid();
  UpdatePreview();
  m_editFile->setText(QFileInfo(path).fileName());
  RememberFolder(path);
  // A truncated file is still loaded and shown; the message only tells the user that pairs beyond
  // the limit were dropped.
  if (truncated)
    kv::userReport().show(kvgui::text::T("%1: nur die ersten %2 Wertepaare wurden gelesen.")
                              .arg(QFileInfo(path).fileName())
                              .arg(FreqWeighting::kPairs)
                              .toStdString(),
                          "", kv::MsgIcon::Warning);
}

void CFreqRatingDlg::OnSave() {
  // Takes over edits not yet confirmed with Update, so the file matches the table. This happens
  // before the file is chosen and therefore stays in effect even if the user cancels.
  ReadGrid();
  QString path = m_chooseSave(Folder());
  if (path.isEmpty()) return;
  std::string error;
  if (!WriteFrfFile(path.toStdString(), m_data, error)) {
    kv::userReport().show(
        kvgui::text::T("Die Datei %1 konnte nicht geschrieben werden:\n%2").arg(path, QString::fromStdString(error)).toStdString(),
        "", kv::MsgIcon::Error);
    // After a failed write, the displayed file name and the remembered folder stay as they were.
    return;
  }
  m_editFile->setText(QFileInfo(path).fileName());
  RememberFolder(path);
}

}  // namespace kvgui
