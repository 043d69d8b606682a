/*
 * Runs a modal choice of request components on a channel grid. The public members must be set
 * before DoModal(), which builds the grid from Records, restores an earlier selection and shows
 * the dialog. The buttons work on the grid through m_model, and accept() reads the result out of
 * it. Without Records there is no model, and selecting and accepting leave the choice as it was.
 */
#include "gui/grid/ChanSelReq.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "gui/grid/GridDlg.h"

namespace kvgui {

CChanSelReq::CChanSelReq(QWidget* parent)
    : QDialog(parent), m_grid(new CGridChanCtrl(this)), m_clearAll(new QPushButton("Alle löschen", this)),
      m_selectAll(new QPushButton("Alle Auswählen", this)), m_ok(new QPushButton("OK", this)),
      m_cancel(new QPushButton("Abbrechen", this)), m_group(new QGroupBox("Ausgabeformat", this)),
      m_rpc(new QRadioButton("RPC-Daten", this)), m_luran(new QRadioButton("Luran-Daten", this)) {
  SetControlId(m_grid, 1006);
  SetControlId(m_clearAll, 798);
  SetControlId(m_selectAll, 799);
  SetControlId(m_group, 1010);
  SetControlId(m_rpc, 1011);
  SetControlId(m_luran, 1012);
  m_ok->setDefault(true);
  // Keeps OK the default button even when one of the others has the focus.
  for (QPushButton* b : {m_clearAll, m_selectAll, m_cancel}) b->setAutoDefault(false);
  // The grid keeps the order of choosing, with fixed slanted titles.
  m_grid->Ordered = true;
  m_grid->FixedTitles = true;
  m_grid->TitleLayoutKind = CChannelGrid::kSlanted;
  // The radio buttons are siblings of the group box, not its children, so they must be raised to
  // lie above it.
  m_rpc->raise();
  m_luran->raise();
  resize(474, 487);  // 316 x 300 dialog units
  connect(m_selectAll, &QPushButton::clicked, this, [this] {
    if (m_model) m_model->SelectAll(*m_grid);
    m_grid->viewport()->update();
  });
  connect(m_clearAll, &QPushButton::clicked, this, [this] {
    if (m_model) m_model->ClearAll(*m_grid);
    m_grid->viewport()->update();
  });
  // toggled() also fires for the button being switched off; only the one going on sets the format.
  connect(m_rpc, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OutputFormat = CRequestSelection::kRpc;
  });
  connect(m_luran, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OutputFormat = CRequestSelection::kLuran;
  });
  connect(m_ok, &QPushButton::clicked, this, &CChanSelReq::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CChanSelReq::reject);
}

int CChanSelReq::DoModal() {
  // The radio buttons write OutputFormat while the dialog is open, so the old value is kept for
  // Cancel.
  const int formatBefore = OutputFormat;
  setWindowTitle(Title.isEmpty() ? QStringLiteral("Requestkanalauswahl") : Title);
  if (Records) {
    m_model = std::make_unique<CRequestSelection>(*Records, Columns);
    m_model->BuildGrid(*m_grid);
  }
  // Layout measures the titles, so the rows and columns must exist by now.
  m_grid->Initialize();
  if (m_model) m_model->Preselect(*m_grid, SelectionOrder);
  arrange(width(), height());
  const int format = CRequestSelection::NormalizeFormat(OutputFormat);
  (format == CRequestSelection::kLuran ? m_luran : m_rpc)->setChecked(true);
  // Set directly as well, since setChecked() emits nothing for a button that is already checked.
  OutputFormat = format;
  const int result = exec();
  if (result != QDialog::Accepted) OutputFormat = formatBefore;
  return result;
}

void CChanSelReq::accept() {
  if (m_model) {
    m_chosen = m_model->Chosen(*m_grid);
    // SelectionOrder is optional; when given, it is overwritten on OK only.
    if (SelectionOrder) *SelectionOrder = m_model->SelectionOrder(m_chosen);
  }
  QDialog::accept();
}

void CChanSelReq::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  arrange(event->size().width(), event->size().height());
}

// Leaves a strip of 80 pixels under the grid for the buttons: at 474 x 487 the grid gets 454 x
// 407.
void CChanSelReq::arrange(int w, int h) {
  m_grid->setGeometry(10, 10, w - 20, h - 80);
  m_clearAll->setGeometry(10, h - 60, 100, 20);
  m_selectAll->setGeometry(10, h - 30, 100, 20);
  m_cancel->setGeometry(w - 220, h - 40, 100, 30);
  m_ok->setGeometry(w - 110, h - 40, 100, 30);
  m_group->setGeometry(120, h - 60, w - 360, 50);
  m_rpc->setGeometry(130, h - 45, w - 375, 15);
  m_luran->setGeometry(130, h - 30, w - 375, 15);
  update();
}

}  // namespace kvgui
