/*
 * Asks for the column layout of a text file and leaves the decisions to a CTextInfo. The widgets
 * are kept in a map by control id; TakeControls copies them into m_controls, a CTextInfo method
 * works on that record and the grid, and ShowControls puts the result back. The grid is created in
 * onInitDialog, before CTextInfo fills it.
 */
#include "gui/filetools/TextInfoDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/filetools/ControlMirror.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using C = CTextInfoControls;

using kvgui::text::T;

}  // namespace

CTextInfoDialog::CTextInfoDialog(CTextInfo& info, QWidget* parent)
    : kvgui::DialogBase(200, parent), m_info(info) {
  setWindowTitle(T("Information zur Textdatei"));
  auto* top = new QGridLayout;
  auto edit = [&](int id) {
    auto* e = new QLineEdit(this);
    m_widgets[id] = e;
    return e;
  };
  top->addWidget(new QLabel(T("Anzahl der Kanäle"), this), 0, 0);
  top->addWidget(edit(C::kChannelCount), 0, 1);
  top->addWidget(new QLabel(T("Headerzeilen"), this), 1, 0);
  top->addWidget(edit(C::kHeaderLines), 1, 1);
  top->addWidget(new QLabel(T("Abtastfrequenz"), this), 2, 0);
  top->addWidget(edit(C::kRate), 2, 1);
  auto* first = new QCheckBox(T("Erste Spalte konvertieren"), this);
  m_widgets[C::kFirstColumn] = first;
  top->addWidget(first, 3, 0, 1, 2);

  auto* format = new QGroupBox(T("Dateiformat"), this);
  auto* fl = new QVBoxLayout(format);
  for (auto [id, text] : {std::pair{int(C::kLuran), "Luran"}, std::pair{int(C::kDrive), "RPC Drive"},
                          std::pair{int(C::kResponse), "RPC Response"}}) {
    auto* r = new QRadioButton(T(text), format);
    // Clicks don't uncheck the other buttons by themselves; the state shown comes from m_controls
    // after OnFormat.
    r->setAutoExclusive(false);
    m_widgets[id] = r;
    fl->addWidget(r);
    // A plain copy, since a structured binding can't be captured by a lambda before C++20.
    const int rid = id;
    connect(r, &QRadioButton::clicked, this, [this, rid] {
      // Taken first, so that values typed but not yet stored aren't overwritten by ShowControls.
      kvgui::TakeControls(m_widgets, m_controls);
      m_info.OnFormat(rid, m_controls, m_table);
      kvgui::ShowControls(m_widgets, m_controls);
      m_table.Grid->viewport()->update();
    });
  }
  top->addWidget(format, 0, 2, 4, 1);
  body()->addLayout(top);

  m_placeholder = new QWidget(this);
  m_placeholder->setMinimumSize(420, 220);
  // The placeholder isn't in m_widgets, so it gets its id separately from the loop below.
  kvgui::SetControlId(m_placeholder, C::kGrid);
  body()->addWidget(m_placeholder, 1);
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  for (const auto& [id, w] : m_widgets) kvgui::SetControlId(w, id);
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    // Other grid notifications are ignored; a changed cell goes to CTextInfo, which may alter the
    // table, hence the repaint.
    if (code != kGridCellModified) return;
    m_info.OnGridNotify(cell.row, cell.col, m_table);
    m_table.Grid->viewport()->update();
  });
}

QWidget* CTextInfoDialog::Control(int id) const {
  auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

bool CTextInfoDialog::onInitDialog() {
  m_table.CreateOnControl(m_placeholder, this);
  m_info.InitDialog(m_controls, m_table);
  kvgui::ShowControls(m_widgets, m_controls);
  return true;
}

bool CTextInfoDialog::onOK() {
  kvgui::TakeControls(m_widgets, m_controls);
  // CTextInfo decides from the current widget values whether OK is accepted, and gets the report
  // to use for messages.
  return m_info.OnOK(m_controls, m_table, report ? *report : kv::userReport());
}

bool AskTextColumns(CTextInfo& info, QWidget* parent) {
  CTextInfoDialog dialog(info, parent);
  return dialog.doModal() == QDialog::Accepted;
}
