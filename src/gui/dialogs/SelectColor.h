#pragma once
// The plot colour table: sixteen colour buttons, "Default" to take the factory colours, OK to
// store the table in the profile and the program's colour table.
#include <QColor>
#include <QPushButton>
#include <array>

#include "gui/dialogs/ColorInfo.h"
#include "gui/framework/DialogBase.h"

// A button that shows one colour and lets the person choose another.
class CColourPicker : public QPushButton {
  Q_OBJECT
 public:
  explicit CColourPicker(const QString& text, QWidget* parent = nullptr);
  void SetColour(const QColor& colour);
  QColor GetColour() const { return m_colour; }

 signals:
  void colourChosen(const QColor& colour);

 private:
  void choose();
  QColor m_colour = Qt::black;
};

QColor ToQColor(std::uint32_t rgb);
std::uint32_t FromQColor(const QColor& c);

class CSelectColor : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CSelectColor(QWidget* parent = nullptr);
  // The row's button: rows 0..14 are controls 1101..1115, row 15 is 1117.
  CColourPicker* Picker(int row) const { return m_pickers[static_cast<std::size_t>(row)]; }
  const CColourTableEdit& Table() const { return m_table; }
  static int ControlId(int row) { return row < 15 ? 1101 + row : 1117; }

  void OnDefault();

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void ShowColours();
  std::array<CColourPicker*, 16> m_pickers{};
  CColourTableEdit m_table;
};
