#pragma once
// CSliderBar: the tint pane of the main frame. Nine sliders (contrast, brightness, saturation,
// hue, gamma, tint hue and amount, filter radius and depth), the filter mode, "Negative",
// "Luminance only" and "Neutral". Every change is told to the active picture view at once,
// so the picture follows a slider while its thumb is dragged.
#include <QWidget>

#include <vector>

#include "core/general/ColorMatrix.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

class CSliderBar : public QWidget {
  Q_OBJECT
 public:
  // The window number other windows find the pane by.
  static constexpr int kPaneId = 1597;
  enum Control {
    kContrast = 1001, kBrightness = 1003, kSaturation = 1005, kHue = 1007, kGamma = 1010,
    kTintHue = 1015, kTintAmount = 1020, kRadius = 1012, kDepth = 1016,
    kNegative = 1022, kFilterMode = 788, kLuminanceOnly = 1018, kNeutral = 1009
  };
  enum FilterMode { kFilterOff = 0, kFilterUnsharp = 1, kFilterBlur = 2 };

  explicit CSliderBar(QWidget* parent = nullptr);

  // The value of a slider (position x value per position); 0 for another control.
  float GetValue(int control) const;
  int GetFilterMode() const;
  bool IsNegative() const;
  bool IsLuminanceOnly() const;
  // The colour settings of the sliders and "Negative".
  CTintSettings Settings() const;
  // Everything back to its default.
  void Reset();

  QSlider* Slider(int control) const;
  QLabel* ValueText(int control) const;
  QComboBox* FilterBox() const { return m_filter; }
  QCheckBox* NegativeBox() const { return m_negative; }
  QCheckBox* LuminanceBox() const { return m_luminance; }
  QPushButton* NeutralButton() const { return m_neutral; }

 signals:
  // A control changed: its number, 0 for the neutral button.
  void tintChanged(int control);

 private:
  struct Row {
    int id;
    const char* label;
    int min, max, defaultPos;
    float perPos;
    int decimals;
    QSlider* slider = nullptr;
    QLabel* text = nullptr;
  };
  void UpdateFilterControls();
  void UpdateNeutralButton();
  void Notify(int control);
  const Row* FindRow(int control) const;

  std::vector<Row> m_rows;
  QComboBox* m_filter = nullptr;
  QCheckBox* m_negative = nullptr;
  QCheckBox* m_luminance = nullptr;
  QPushButton* m_neutral = nullptr;
  bool m_resetting = false;
};
