/*
 * Builds a dialog that lists the channels of a file in a grid, one row each with a box for the
 * slot, and turns the controls into AnimationSettings. The constructor opens the file only long
 * enough to read the channel names, so nothing stays open while the dialog is shown. Grid row r
 * belongs to entry r + 1 of the source's channel list, and both the constructor and Settings
 * depend on that shift. Starting collects the settings, closes the dialog and then runs the
 * animation window modally.
 */
#include "gui/plots/3DAnimationSetupDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "gui/plots/OpenGLTestDlg.h"
#include "platform/Format.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {

using text::T;

}  // namespace

C3DAnimationSetupDlg::C3DAnimationSetupDlg(AnimationSource source, QWidget* parent)
    : QDialog(parent), m_source(std::move(source)) {
  setWindowTitle(T("Einstellungen für 3D Animation"));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QGroupBox(T("Körper Dimensionen"));
  auto* form = new QFormLayout(body);
  auto edit = [](int id, const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text));
    SetControlId(e, id);
    return e;
  };
  m_length = edit(1030, "120.0");
  m_width = edit(1053, "70.0");
  m_height = edit(1054, "70.0");
  form->addRow(T("Länge:"), m_length);
  form->addRow(T("Breite:"), m_width);
  form->addRow(T("Höhe:"), m_height);
  layout->addWidget(body);

  // Entry 0 of the channel list is unused, so a list of 4 entries gives 3 rows. The size is cast
  // to int before the subtraction; an empty list then yields -1, which is raised to 0, instead of
  // a huge unsigned number.
  const int rows = std::max(0, static_cast<int>(m_source.channels.size()) - 1);
  m_grid = new QTableWidget(0, 3);
  SetControlId(m_grid, 683);
  m_grid->setHorizontalHeaderLabels({T("Kanal:"), T("Zuweisung:"), T("Frei:")});
  m_grid->verticalHeader()->hide();
  layout->addWidget(m_grid, 1);
  // The channel rows come from the file; a file that cannot be read leaves them empty.
  std::unique_ptr<CInputfile> f(m_source.file.empty() ? nullptr : CreateInputFile(CFilename(m_source.file), m_source.formatCode));
  if (f && f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) && f->ReadHeader(0)) {
    m_grid->setRowCount(rows);
    // The position in this list is the slot number handed to AssignSlot: 0 is "-", X1 to X8 are 1
    // to 8, Y1 is 9 and Z8 is 24. Reordering the names would change the meaning of each choice.
    QStringList slotNames{"-"};
    for (const char axis : {'X', 'Y', 'Z'})
      for (int k = 1; k <= 8; ++k) slotNames << QString("%1%2").arg(axis).arg(k);
    for (int i = 1; i <= rows; ++i) {
      const int c = static_cast<int>(m_source.channels[static_cast<std::size_t>(i)]);
      m_grid->setItem(i - 1, 0, new QTableWidgetItem(QString::fromStdString(kv::format("%02d", c) + "-" + f->GetChannelName(c))));
      auto* box = new QComboBox;
      box->addItems(slotNames);
      box->setCurrentIndex(0);
      m_grid->setCellWidget(i - 1, 1, box);
      m_grid->setCellWidget(i - 1, 2, new QCheckBox);
    }
    f->Close();
  }
  m_grid->resizeColumnsToContents();
  m_grid->setColumnWidth(0, std::max(m_grid->columnWidth(0), 200));
  auto* buttons = new QHBoxLayout;
  m_start = MakeDialogButton(this, 1, T("Animation starten"));
  m_cancel = MakeDialogButton(this, 2, T("Abbrechen"));
  buttons->addStretch();
  buttons->addWidget(m_start);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  connect(m_start, &QPushButton::clicked, this, &C3DAnimationSetupDlg::OnOK);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumSize(420, 420);
}

// Null when the row has no combo box, which Settings uses to skip such a row.
QComboBox* C3DAnimationSetupDlg::slotBox(int row) const { return qobject_cast<QComboBox*>(m_grid->cellWidget(row, 1)); }

AnimationSettings C3DAnimationSetupDlg::Settings() const {
  AnimationSettings s;
  s.length = kv::strtodC(m_length->text().toStdString().c_str(), nullptr);
  s.width = kv::strtodC(m_width->text().toStdString().c_str(), nullptr);
  s.height = kv::strtodC(m_height->text().toStdString().c_str(), nullptr);
  s.stepCount = m_source.lastSample;
  s.file = m_source.file;
  s.formatCode = m_source.formatCode;
  // The row count stays 0 when the file could not be read, so no slot is assigned then, while the
  // dimensions are still taken from the edits.
  for (int row = 0; row < m_grid->rowCount(); ++row)
    if (QComboBox* box = slotBox(row))
      s.AssignSlot(box->currentIndex(), static_cast<int>(m_source.channels[static_cast<std::size_t>(row) + 1]));
  return s;
}

void C3DAnimationSetupDlg::RunAnimation(const AnimationSettings& settings) {
  COpenGLTestDlg dlg(settings, parentWidget());
  dlg.exec();
}

void C3DAnimationSetupDlg::OnOK() {
  // The settings are read first, so the animation gets the values as they stood at the click. The
  // dialog is hidden before the modal window opens, and that window is parented to the dialog's
  // own parent, not to the hidden dialog.
  const AnimationSettings s = Settings();
  accept();
  RunAnimation(s);
}

}  // namespace kvgui
