#pragma once
// The two small dialogs of the waterfall view: CWaterScale, "Skalierung X, Y u. Z-Achse " (the
// frequency, amplitude and time or speed ranges and the Campbell depth), and COrdnungDia,
// "Anzeigen v. Ordnungen" (one order line at a time).
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/frequency/WaterfallDisplay.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CWaterScale : public DialogBase {
  Q_OBJECT
 public:
  // `speedUsed`: a speed channel gives the x range of the Campbell diagram; without one (or in
  // the waterfall) the x edits are disabled.
  CWaterScale(WaterfallDisplay& display, double df, unsigned blockSize, bool speedUsed,
              QWidget* parent = nullptr);

  QLineEdit* fminEdit() const { return m_fmin; }
  QLineEdit* fmaxEdit() const { return m_fmax; }
  QLineEdit* xMaxEdit() const { return m_xMax; }
  QLineEdit* xMinEdit() const { return m_xMin; }
  QLineEdit* ampMaxEdit() const { return m_ampMax; }
  QLineEdit* ampMinEdit() const { return m_ampMin; }
  QLineEdit* depthEdit() const { return m_depth; }
  QCheckBox* keepBox() const { return m_keep; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  WaterfallDisplay& m_display;
  double m_df;
  unsigned m_blockSize;
  bool m_speedUsed;
  QLineEdit *m_fmin, *m_fmax, *m_xMax, *m_xMin, *m_ampMax, *m_ampMin, *m_depth;
  QCheckBox* m_keep;
};

class COrdnungDia : public DialogBase {
  Q_OBJECT
 public:
  explicit COrdnungDia(float order = 1.0f, QWidget* parent = nullptr);
  float order() const { return m_order; }
  QLineEdit* orderEdit() const { return m_edit; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  float m_order;
  QLineEdit* m_edit;
  QRadioButton *m_rpm, *m_hz;
};

}  // namespace kvgui
