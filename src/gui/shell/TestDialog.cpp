/*
 * Builds a form of test buttons from a table and connects them to their handlers. The control
 * number ties the parts together: it becomes the button's object name, and Button finds the widget
 * again by that name. Both measurements run on the GUI thread, so the dialog doesn't respond until
 * they return.
 */
#include "gui/shell/TestDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "gui/framework/QtText.h"
#include "gui/reports/ReportTop.h"
#include "platform/UserReport.h"

namespace {

using kvgui::text::T;

// The buttons of the bench by control number, in their places on the form.
struct BenchButton {
  int id;
  const char* text;
  int row, column;
};
// Each number that the constructor passes to Button must stand here, because the result is used at
// once without a null test.
constexpr BenchButton kBenchButtons[] = {
    {194, "Button1", 0, 0},  {1005, "Button2", 0, 1},
    {1009, "Button5", 1, 0}, {805, "Report", 1, 1},
    {1008, "Makro", 2, 0},   {1006, "Arbeitsverz. ermitteln", 3, 0},
    {1007, "Arbeitsverz. setzen", 3, 1},
};

}  // namespace

CTestDialog::CTestDialog(QWidget* parent) : kvgui::DialogBase(287, parent) {
  setWindowTitle(T("Test-Dialog"));
  auto* grid = new QGridLayout;
  for (const BenchButton& b : kBenchButtons) {
    auto* button = new QPushButton(T(b.text), this);
    button->setObjectName(QString::number(b.id));
    // Keeps Enter from pressing a bench button, as push buttons in a dialog are auto-default
    // otherwise.
    button->setAutoDefault(false);
    grid->addWidget(button, b.row, b.column);
  }
  m_path = new QLabel(T("Aktueller Pfad"), this);
  m_path->setObjectName("1151");
  m_path->setFrameShape(QFrame::StyledPanel);
  m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_path->setMinimumWidth(360);
  grid->addWidget(m_path, 4, 0, 1, 2);
  body()->addLayout(grid);
  // The macro editor lives above this library: the caller hands it in.
  Button(1008)->setEnabled(false);
  // The function is looked up at the click, so SetMacroEditor can replace it later without a new
  // connection.
  connect(Button(1008), &QPushButton::clicked, this, [this] {
    if (m_openMacroEditor) m_openMacroEditor();
  });

  connect(Button(194), &QPushButton::clicked, this, &CTestDialog::OnClassCount);
  connect(Button(1009), &QPushButton::clicked, this, &CTestDialog::OnArithmeticTimings);
  connect(Button(805), &QPushButton::clicked, this, &CTestDialog::OnReport);
  connect(Button(1006), &QPushButton::clicked, this, &CTestDialog::OnShowWorkingFolder);
  connect(Button(1007), &QPushButton::clicked, this, &CTestDialog::OnSetWorkingFolder);
  // "Button2" does nothing.
}

void CTestDialog::SetMacroEditor(std::function<void()> open) {
  m_openMacroEditor = std::move(open);
  // An empty function disables the button again.
  Button(1008)->setEnabled(static_cast<bool>(m_openMacroEditor));
}

// Returns null when no button carries the number.
QPushButton* CTestDialog::Button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

void CTestDialog::OnClassCount() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_lastCounts = RunClassCountBench(m_nClassValues);
  QApplication::restoreOverrideCursor();
}

void CTestDialog::OnArithmeticTimings() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ArithmeticTimings t = RunArithmeticTimings(m_sizes);
  // The wait cursor goes before the message opens, so the user doesn't answer it under an
  // hourglass. Each override needs exactly one restore, since Qt stacks them.
  QApplication::restoreOverrideCursor();
  kv::userReport().show(ArithmeticTimingMessage(t), "", kv::MsgIcon::None);
}

void CTestDialog::OnReport() {
  kvgui::CReportTop dlg(this);
  dlg.exec();
}

void CTestDialog::OnShowWorkingFolder() { m_path->setText(QDir::toNativeSeparators(QDir::currentPath())); }

void CTestDialog::OnSetWorkingFolder() {
  const QString folder = QDir::currentPath();
  QDir::setCurrent(folder);
  m_path->setText(QDir::toNativeSeparators(folder));
}
