#pragma once
// COrdget, "Ausschneiden von Ordnungen (Wavelet)": the speed channel, the order, the method
// ("nur Ordnung" / "Ordung herausschneiden"), the block size and the output name of the order
// cut of a project's first file. OK fills the settings record; the run is core's COrderCutRun.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/frequency/OrderCut.h"
#include "gui/framework/DialogBase.h"

class CKolvarDoc;

namespace kvgui {

class COrdget : public DialogBase {
  Q_OBJECT
 public:
  explicit COrdget(CKolvarDoc& doc, QWidget* parent = nullptr);

  // False when the first file cannot be read (the dialog then ends at once as cancelled).
  bool isFileValid() const { return m_valid; }
  const OrderCutSettings& settings() const { return m_settings; }
  OrderCutJob job() const;

  QComboBox* speedBox() const { return m_speed; }
  QComboBox* blockSizeBox() const { return m_block; }
  QLineEdit* orderEdit() const { return m_order; }
  QLineEdit* outputEdit() const { return m_output; }
  QRadioButton* orderOnlyButton() const { return m_only; }
  QRadioButton* orderRemovedButton() const { return m_removed; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  CKolvarDoc& m_doc;
  bool m_valid = false;
  std::vector<int> m_speedChannels;  // channel number of each speed entry
  OrderCutSettings m_settings;
  QLabel* m_name;
  QLineEdit *m_output, *m_order;
  QRadioButton *m_only, *m_removed;
  QComboBox *m_speed, *m_block;
};

}  // namespace kvgui
