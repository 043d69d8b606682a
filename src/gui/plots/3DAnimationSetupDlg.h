#pragma once
// C3DAnimationSetupDlg ("Einstellungen für 3D Animation"): assigns channels of a time-history
// file to the corner slots of the animated box and takes its dimensions; "Animation starten"
// opens the animation window with the settings.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/BoxAnimation.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QComboBox;

namespace kvgui {

// What the setup needs of the single-file document: its first file and its channel choice.
struct AnimationSource {
  std::string file;
  int formatCode = 0;
  std::vector<unsigned> channels;  // entry 0 unused, entries 1.. the channels offered
  std::int64_t lastSample = 0;     // the last sample of the file record's range
};

class C3DAnimationSetupDlg : public QDialog {
  Q_OBJECT
 public:
  explicit C3DAnimationSetupDlg(AnimationSource source, QWidget* parent = nullptr);

  // The settings of the controls as they stand.
  AnimationSettings Settings() const;
  QLineEdit* lengthEdit() const { return m_length; }
  QLineEdit* widthEdit() const { return m_width; }
  QLineEdit* heightEdit() const { return m_height; }
  QTableWidget* grid() const { return m_grid; }
  QComboBox* slotBox(int row) const;
  QPushButton* startButton() const { return m_start; }

 protected:
  // "Animation starten": the animation window, modal; tests look at the settings instead.
  virtual void RunAnimation(const AnimationSettings& settings);

 private:
  void OnOK();
  AnimationSource m_source;
  QLineEdit *m_length, *m_width, *m_height;
  QTableWidget* m_grid;
  QPushButton *m_start, *m_cancel;
};

}  // namespace kvgui
