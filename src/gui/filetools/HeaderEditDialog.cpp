/*
 * Puts a window around a CHeaderEdit, which holds the rules. The widgets are kept by control id in
 * m_widgets, and the record m_controls carries their contents to the editor and back: run() takes
 * the widgets into the record, lets one editor method change it and shows the result. onInitDialog
 * must come first, since it creates the table and fills the record. Table edits bypass the record
 * and go straight to the editor, and onOK hands over both for saving.
 */
#include "gui/filetools/HeaderEditDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/documents/KolvarDoc.h"
#include "gui/filetools/ControlMirror.h"
#include "gui/framework/QtText.h"

namespace {

using C = CHeaderEditControls;

using kvgui::text::T;

}  // namespace

// The editor is held by reference and must outlive the dialog. The widgets are all registered
// before the connections at the end, which look them up by id.
CHeaderEditDialog::CHeaderEditDialog(CHeaderEdit& editor, QWidget* parent)
    : kvgui::DialogBase(115, parent), m_edit(editor) {
  setWindowTitle(T("Header editieren"));
  setSizeGripEnabled(true);
  auto add = [&](int id, QWidget* w) {
    m_widgets[id] = w;
    kvgui::SetControlId(w, id);
    return w;
  };
  auto radio = [&](int id, const char* text, QWidget* owner) {
    auto* r = new QRadioButton(T(text), owner);
    // Qt refuses to uncheck the checked button of an exclusive group. With that switched off, the
    // record alone decides which button is on.
    r->setAutoExclusive(false);
    return add(id, r);
  };

  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(T("Datei:"), this));
  file->addWidget(add(C::kFileName, new QLabel(this)), 1);
  body()->addLayout(file);

  auto* top = new QHBoxLayout;
  auto* rate = new QGroupBox(T("Frequenz"), this);
  auto* rl = new QGridLayout(rate);
  rl->addWidget(new QLabel(T("Frequenz:"), rate), 0, 0);
  rl->addWidget(add(C::kRate, new QLabel(rate)), 0, 1, 1, 2);
  rl->addWidget(add(C::kRateEntry, new QLineEdit(rate)), 1, 0, 1, 2);
  rl->addWidget(add(C::kEnterRate, new QPushButton(T("Enter"), rate)), 1, 2);
  top->addWidget(rate);
  auto* show = new QGroupBox(T("Anzeige"), this);
  auto* sl = new QVBoxLayout(show);
  sl->addWidget(radio(C::kSeconds, "in Se&kunden", show));
  sl->addWidget(radio(C::kPoints, "in &Punkten", show));
  top->addWidget(show);
  auto* end = new QGroupBox(T("Ende"), this);
  auto* el = new QHBoxLayout(end);
  el->addWidget(add(C::kLength, new QLineEdit(end)));
  el->addWidget(add(C::kEnterLength, new QPushButton(T("Enter"), end)));
  top->addWidget(end);
  auto* type = new QGroupBox(T("RPC-Dateityp"), this);
  auto* tl = new QGridLayout(type);
  tl->addWidget(radio(C::kKeep, "belassen", type), 0, 0);
  tl->addWidget(radio(C::kResponse, "Response", type), 1, 0);
  tl->addWidget(radio(C::kDrive, "Drive", type), 2, 0);
  tl->addWidget(add(C::kHalfFrames, new QCheckBox(T("Half frames"), type)), 2, 1);
  tl->addWidget(new QLabel(T("Points per Frame"), type), 0, 2);
  tl->addWidget(new QLabel(T("Points per Group"), type), 1, 2);
  for (int id : {int(C::kPointsPerFrame), int(C::kPointsPerGroup)}) {
    auto* box = new QComboBox(type);
    // The listed sizes are suggestions; the user can type another one.
    box->setEditable(true);
    box->addItems({"512", "1024", "2048", "4096"});
    tl->addWidget(add(id, box), id == C::kPointsPerFrame ? 0 : 1, 3);
  }
  top->addWidget(type, 1);
  body()->addLayout(top);

  auto* input = new QGroupBox(T("Eingabe:"), this);
  auto* il = new QVBoxLayout(input);
  m_placeholder = new QWidget(input);
  m_placeholder->setMinimumSize(560, 200);
  // The placeholder gets its id directly, not through add(), so it stays out of m_widgets:
  // Control() does not find it, and the record is not mirrored to it. onInitDialog puts the table
  // in its place.
  kvgui::SetControlId(m_placeholder, C::kGrid);
  il->addWidget(m_placeholder);
  body()->addWidget(input, 1);
  buttons()->button(QDialogButtonBox::Ok)->setText(T("&Speichern"));
  // Registered under its own id so that the record can reach the button; it gets no rule below, as
  // saving is done in onOK.
  m_widgets[C::kSave] = buttons()->button(QDialogButtonBox::Ok);

  auto click = [&](int id, std::function<void(CHeaderEditControls&)> rule) {
    // The rule is captured by value, because it is called long after this constructor has
    // returned. The cast requires the id to belong to a button that is already registered.
    connect(static_cast<QAbstractButton*>(m_widgets[id]), &QAbstractButton::clicked, this,
            [this, rule] { run(rule); });
  };
  click(C::kEnterRate, [this](CHeaderEditControls& c) { m_edit.OnEnterSampleRate(c); });
  click(C::kEnterLength, [this](CHeaderEditControls& c) { m_edit.OnEnterLength(c); });
  click(C::kSeconds, [this](CHeaderEditControls& c) { m_edit.OnShowSeconds(c); });
  click(C::kPoints, [this](CHeaderEditControls& c) { m_edit.OnShowPoints(c); });
  for (int id : {int(C::kKeep), int(C::kResponse), int(C::kDrive)})
    click(id, [this, id](CHeaderEditControls& c) { m_edit.OnTimeTypeChanged(id, c); });
  auto chosen = [&](int id, std::function<void(CHeaderEditControls&)> rule) {
    // Qt emits activated only when the user picks an entry, so showing the record in the combo
    // does not start the rule again.
    connect(static_cast<QComboBox*>(m_widgets[id]), &QComboBox::activated, this, [this, rule] { run(rule); });
  };
  chosen(C::kPointsPerFrame, [this](CHeaderEditControls& c) { m_edit.OnPointsPerFrameChanged(c); });
  chosen(C::kPointsPerGroup, [this](CHeaderEditControls& c) { m_edit.OnPointsPerGroupChanged(c); });
  // Only a modified cell matters here. The editor gets the whole table and may touch other cells,
  // so the full viewport is repainted, not just the edited cell.
  connect(&m_table, &kvgui::CGridDlg::gridNotify, this, [this](int, int code, CCellID cell, QWidget*) {
    if (code != kGridCellModified) return;
    m_edit.OnGridCellChanged(cell.row, cell.col, m_table);
    m_table.Grid->viewport()->update();
  });
}

QWidget* CHeaderEditDialog::Control(int id) const {
  // find leaves the map unchanged for an unknown id, where the index operator would insert a null
  // widget.
  auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

bool CHeaderEditDialog::onInitDialog() {
  // The table has to exist before InitDialog, which receives it.
  m_table.CreateOnControl(m_placeholder, this);
  m_edit.InitDialog(m_controls, m_table);
  kvgui::ShowControls(m_widgets, m_controls);
  return true;
}

// Text the user has typed lives only in the widgets until it is taken. Without the first step the
// rule would work on old values, and the last step would overwrite the new text. A rate typed
// before Enter thus reaches OnEnterSampleRate and is then shown as the rule left it.
void CHeaderEditDialog::run(const std::function<void(CHeaderEditControls&)>& rule) {
  kvgui::TakeControls(m_widgets, m_controls);
  rule(m_controls);
  kvgui::ShowControls(m_widgets, m_controls);
}

// A declined save closes the dialog as rejected, and the false result keeps it from being accepted
// as well. Any other result returns true. The record is not shown again, as the window is about to
// close.
bool CHeaderEditDialog::onOK() {
  kvgui::TakeControls(m_widgets, m_controls);
  const CHeaderEdit::SaveResult result = m_edit.OnOK(m_controls, m_table);
  if (result == CHeaderEdit::SaveResult::Declined) reject();
  return result != CHeaderEdit::SaveResult::Declined;
}

bool RunHeaderEditCommand(CKolvarDoc& document, bool projectMode, QWidget* parent) {
  // Starts as a failure, so the dialog appears only if the editor sets it to 0.
  int error = 1;
  CHeaderEdit editor(&document, &error);
  // Set before the dialog exists, so that InitDialog already works in project mode.
  if (projectMode) editor.SetProjectMode(document.m_fullScaleMismatch);
  if (error) return false;
  CHeaderEditDialog dialog(editor, parent);
  dialog.doModal();
  // True even when the user cancelled or the save was declined.
  return true;
}
