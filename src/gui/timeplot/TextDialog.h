#pragma once
// CTextDialog ("Texteingabe"): the text, orientation and colour of a text on a plot. The
// caller's three cells hold the start values and receive the new ones on OK.
#include <QPushButton>
#include <QRadioButton>

#include <cstdint>
#include <string>

#include "gui/framework/DialogBase.h"

class QLineEdit;

namespace kvgui {

// A button that shows a colour and lets the user pick another.
class CColourButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CColourButton(const QString& text, QWidget* parent = nullptr);
  void setColour(std::uint32_t bgr);
  std::uint32_t colour() const { return m_colour; }

 private:
  void pick();
  std::uint32_t m_colour = 0;
};

class CTextDialog : public DialogBase {
  Q_OBJECT
 public:
  CTextDialog(std::string* text, int* orientation, std::uint32_t* colour, QWidget* parent);

  QLineEdit* textEdit() const { return m_edit; }
  QRadioButton* orientationButton(int k) const { return m_radio[k]; }
  CColourButton* colourButton() const { return m_colourButton; }
  int orientation() const { return *m_orientation; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void OnOrientation(int k);
  std::string* m_text;
  int* m_orientation;
  std::uint32_t* m_colour;
  QLineEdit* m_edit;
  QRadioButton* m_radio[4];
  CColourButton* m_colourButton;
};

}  // namespace kvgui
