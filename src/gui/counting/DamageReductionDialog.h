#pragma once
// Cschad_teilw "Schäd. Datenreduktion im Zeitbereich": finds the damage-share threshold of the
// time-domain reduction (directly, from a target damage or from a target file length) and
// writes the threshold table (".INFO"), the cut file (".DEL", shown over the source in a time
// plot) and the reduced "_RF" file (shown in a time plot). The computation is
// CWindowDamageReduction of core/processing.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <map>

#include "core/processing/DamageReduction.h"
#include "gui/framework/DialogBase.h"

class CBatchResultHost;

class Cschad_teilw : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // Opens `source` in a time plot with `extra` (a cut file or a result file; empty: none) added;
  // returns the plot document, which the dialog watches, or null.
  using ShowTimePlot = std::function<QObject*(const CFilename& source, const CFilename& extra)>;

  // `totals` is indexed 1..N like the window-damage file's channels.
  Cschad_teilw(CInputfile& windowFile, int sourceFormat, const CFilename& sourcePath,
               std::uint64_t windowLength, const std::vector<double>& totals,
               QWidget* parent = nullptr);
  bool onInitDialog() override;
  void SetResultHost(CBatchResultHost* host) { m_host = host; }
  void SetTimePlotOpener(ShowTimePlot open) { m_showPlot = std::move(open); }

  // The buttons.
  void OnTargetDamage();
  void OnTargetLength();
  void OnThreshold();
  void OnInfo();
  void OnCutFile();
  void OnTimeFile();

  // The result-file name as last taken over, for the computation that opened the dialog.
  CFilename ResultName() const { return m_resultName; }
  CWindowDamageReduction& Reduction() { return m_reduction; }
  QLineEdit* edit(int id) const;
  QPushButton* button(int id) const;
  QLabel* windowLabel() const { return m_window; }

 private:
  bool takeOver();
  void showStep(const CWindowDamageReduction::Step& s);
  bool plotStillOpen();
  void openPlot(const CFilename& extra);

  CWindowDamageReduction m_reduction;
  CFilename m_source;
  CFilename m_resultName;
  double m_targetDamage = 95.0;
  double m_targetLength = 99.0;
  double m_threshold = 0.0;
  std::uint64_t m_transition = 0;
  CBatchResultHost* m_host = nullptr;
  ShowTimePlot m_showPlot;
  QPointer<QObject> m_plot;
  std::map<int, QLineEdit*> m_edits;
  std::map<int, QPushButton*> m_buttons;
  QLabel* m_window;
};
