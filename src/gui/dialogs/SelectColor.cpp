/*
 * Lets the user edit sixteen plot colours through a grid of buttons and converts between QColor
 * and the packed integers of the colour table. The constructor loads m_table, and onInitDialog
 * copies its colours to the buttons. From then on a pick changes only its button; onOK gathers the
 * buttons back into m_table and stores it.
 */
#include "gui/dialogs/SelectColor.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/general/ColourTable.h"
#include "platform/Profile.h"

// Red sits in the lowest byte, then green, then blue: 0x0080FF gives red 255, green 128, blue 0.
// FromQColor must keep the same order, and it drops alpha.
QColor ToQColor(std::uint32_t rgb) {
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

CColourPicker::CColourPicker(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setIconSize(QSize(40, 14));
  // Needs the icon size set above, because the swatch is drawn at iconSize().
  SetColour(m_colour);
  connect(this, &QPushButton::clicked, this, &CColourPicker::choose);
}

void CColourPicker::SetColour(const QColor& colour) {
  m_colour = colour;
  QPixmap swatch(iconSize());
  swatch.fill(colour);
  setIcon(QIcon(swatch));
}

void CColourPicker::choose() {
  const QColor c = QColorDialog::getColor(m_colour, this, text(), QColorDialog::DontUseNativeDialog);
  // A cancelled colour dialog returns an invalid colour; the old one then stays and no signal goes
  // out.
  if (!c.isValid()) return;
  SetColour(c);
  emit colourChosen(c);
}

CSelectColor::CSelectColor(QWidget* parent) : kvgui::DialogBase(357, parent) {
  setWindowTitle(QCoreApplication::translate("kolvar", "Plotfarbe"));
  auto* grid = new QGridLayout;
  for (int row = 0; row < 16; ++row) {
    auto* p = new CColourPicker(QString("Graph #%1").arg(row + 1), this);
    p->setObjectName(QString::number(ControlId(row)));
    // Fills two columns of eight from top to bottom: row 9 lands in grid row 1, column 1.
    grid->addWidget(p, row % 8, row / 8);
    m_pickers[static_cast<std::size_t>(row)] = p;
  }
  body()->addLayout(grid);
  auto* def = buttons()->addButton(QCoreApplication::translate("kolvar", "Default"),
                                   QDialogButtonBox::ResetRole);
  def->setObjectName("1116");
  connect(def, &QPushButton::clicked, this, &CSelectColor::OnDefault);
  m_table.Load(kv::Profile::user(), ApplicationColourTable());
}

void CSelectColor::ShowColours() {
  for (std::size_t i = 0; i < 16; ++i) m_pickers[i]->SetColour(ToQColor(m_table.current[i].m_Color));
}

bool CSelectColor::onInitDialog() {
  ShowColours();
  return true;
}

void CSelectColor::OnDefault() {
  // Refills the working table and then the buttons, so earlier picks are lost, but Store is called
  // only from onOK.
  m_table.RestoreDefaults();
  ShowColours();
}

bool CSelectColor::onOK() {
  for (std::size_t i = 0; i < 16; ++i) m_table.current[i].m_Color = FromQColor(m_pickers[i]->GetColour());
  m_table.Store(kv::Profile::user(), ApplicationColourTable());
  return true;
}
