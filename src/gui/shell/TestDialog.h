#pragma once
// CTestDialog "Test-Dialog": the development menu's test bench. Its buttons time a class count
// of ten million values and a series of arithmetic loops, open the reporting configuration, and
// show the working folder. Nothing is stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "gui/shell/SpeedBench.h"
#include "gui/framework/DialogBase.h"

class QLabel;
class QPushButton;

class CTestDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CTestDialog(QWidget* parent = nullptr);

  // "Button1": the class count; its time is the measurement.
  void OnClassCount();
  // "Button5": the timed loops, then their message.
  void OnArithmeticTimings();
  // "Report": the reporting configuration, modal.
  void OnReport();
  // "Arbeitsverz. ermitteln" and "Arbeitsverz. setzen": the working folder into static 1151;
  // the second also makes it current again.
  void OnShowWorkingFolder();
  void OnSetWorkingFolder();

  QPushButton* Button(int id) const;
  // "Makro": opens the macro editor; the button is enabled only once the caller gives it.
  void SetMacroEditor(std::function<void()> open);
  QLabel* PathLabel() const { return m_path; }

  // How much the two measurements do; tests make them small.
  std::size_t m_nClassValues = 10'000'000;
  ArithmeticBenchSizes m_sizes;
  // The classes of the last count (not shown).
  std::array<std::uint64_t, 10> m_lastCounts{};

 private:
  QLabel* m_path;
  std::function<void()> m_openMacroEditor;
};
