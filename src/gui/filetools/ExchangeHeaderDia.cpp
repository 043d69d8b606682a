/*
 * Lets the person pick a source and a target file and has the header information carried over on
 * OK. Both buttons lead to choose(), which keeps the full paths, shows the bare file names and
 * enables OK once both files are set.
 */
#include "gui/filetools/ExchangeHeaderDia.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/filetools/HeaderExchange.h"
#include "gui/filetools/FileChooser.h"
#include "gui/grid/GridDlg.h"
#include "platform/StringTable.h"
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

CExchangeHeaderDia::CExchangeHeaderDia(QWidget* parent, kv::UserReport* report)
    : kvgui::DialogBase(363, parent), m_report(report) {
  setWindowTitle(T("Headerinformationen (SIM.ID) übernehmen"));
  buttons()->button(QDialogButtonBox::Cancel)->setText(T("Abbruch"));
  // The default chooser; a caller may put another function in its place before the dialog runs.
  chooseFile = [](QWidget* owner) {
    return ChooseOpenFile(owner, T("Headerinformationen (SIM.ID) übernehmen"), kv::LoadString(35648), "TIM");
  };
  auto* grid = new QGridLayout;
  auto edit = [&](int id) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);  // the edits only show the names
    e->setMinimumWidth(300);
    kvgui::SetControlId(e, id);
    return e;
  };
  grid->addWidget(new QLabel(T("Datei mit Headerinformation (mit SIM.ID)"), this), 0, 0, 1, 2);
  m_sourceEdit = edit(1146);
  grid->addWidget(m_sourceEdit, 1, 0);
  m_sourceButton = kvgui::MakeDialogButton(this, 1144, "....");
  grid->addWidget(m_sourceButton, 1, 1);
  grid->addWidget(new QLabel(T("Zieldatei (ohne SIM.ID)"), this), 2, 0, 1, 2);
  m_targetEdit = edit(1147);
  grid->addWidget(m_targetEdit, 3, 0);
  m_targetButton = kvgui::MakeDialogButton(this, 1145, "....");
  grid->addWidget(m_targetButton, 3, 1);
  grid->addWidget(new QLabel(T("Neue Datei"), this), 4, 0, 1, 2);
  m_newEdit = edit(227);
  grid->addWidget(m_newEdit, 5, 0);
  body()->addLayout(grid);
  connect(m_sourceButton, &QPushButton::clicked, this, [this] { choose(true); });
  connect(m_targetButton, &QPushButton::clicked, this, [this] { choose(false); });
}

QPushButton* CExchangeHeaderDia::OkButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CExchangeHeaderDia::onInitDialog() {
  // Nothing is chosen yet; choose() enables the button later.
  OkButton()->setEnabled(false);
  return true;
}

void CExchangeHeaderDia::choose(bool source) {
  // Calling an empty std::function would throw, so a missing chooser counts as a cancelled one.
  const QString path = chooseFile ? chooseFile(this) : QString();
  if (!path.isEmpty()) {
    (source ? m_source : m_target) = CFilename(path.toStdString());
    (source ? m_sourceChosen : m_targetChosen) = true;
  }
  // A cancelled choice keeps the earlier one.
  if (source) {
    m_sourceEdit->setText(QString::fromStdString(m_source.ToPath().filename().string()));
  } else {
    m_targetEdit->setText(QString::fromStdString(m_target.ToPath().filename().string()));
    // The new name depends on the target alone. Without the test, cancelling the first choice
    // would build a name from an empty target.
    if (m_targetChosen) m_newName = MakeExchangeName(m_target);
    m_newEdit->setText(QString::fromStdString(m_newName));
  }
  OkButton()->setEnabled(m_sourceChosen && m_targetChosen);
}

bool CExchangeHeaderDia::onOK() {
  if (!m_sourceChosen || !m_targetChosen) return false;
  // The target comes first, then the source. m_newName is for display and is not passed on. The
  // target is opened after a successful exchange, while the dialog closes either way.
  if (ExchangeHeaderInformation(m_target, m_source, m_report) && openTarget) openTarget(m_target);
  return true;
}
