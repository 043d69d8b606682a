/*
 * Lets the user edit a text, its angle and its colour through three pointers into the caller's
 * data. onInitDialog copies the values into the controls; the orientation is written through its
 * pointer whenever a button is chosen, text and colour in onOK. The colour button holds its own
 * value until then, packed with red in the lowest byte.
 */
#include "gui/timeplot/TextDialog.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/framework/Painter.h"

namespace kvgui {

CColourButton::CColourButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  connect(this, &QPushButton::clicked, this, &CColourButton::pick);
  setColour(0);
}

// The caption turns white on backgrounds with a lightness below 128, so black (0) gets white text.
void CColourButton::setColour(std::uint32_t bgr) {
  m_colour = bgr;
  const QColor c = Painter::colour(bgr);
  setStyleSheet(QStringLiteral("QPushButton { border: 1px solid gray; padding: 4px 12px; "
                               "background-color: %1; color: %2; }")
                    .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

void CColourButton::pick() {
  const QColor c = QColorDialog::getColor(Painter::colour(m_colour), this);
  // A cancelled colour dialog returns an invalid colour and the old one stays. Pure red packs to
  // 0x0000FF, pure blue to 0xFF0000.
  if (c.isValid()) setColour(static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16));
}

CTextDialog::CTextDialog(std::string* text, int* orientation, std::uint32_t* colour, QWidget* parent)
    : DialogBase(127, parent), m_text(text), m_orientation(orientation), m_colour(colour) {
  setWindowTitle(QStringLiteral("Texteingabe"));
  body()->addWidget(new QLabel(QStringLiteral("Geben Sie den Text ein:"), this));
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("edit226");
  m_edit->setMinimumWidth(320);
  body()->addWidget(m_edit);
  auto* row = new QHBoxLayout;
  auto* group = new QGroupBox(QStringLiteral("Ausrichtung"), this);
  auto* groupLayout = new QHBoxLayout(group);
  const char* labels[4] = {"0°", "90°", "180°", "270°"};
  for (int k = 0; k < 4; ++k) {
    m_radio[k] = new QRadioButton(QString::fromUtf8(labels[k]), group);
    m_radio[k]->setObjectName(QStringLiteral("radio%1").arg(228 + k));
    // Without auto-exclusion a click on the chosen button would clear it; OnOrientation sets all
    // four again after each click and so keeps exactly one checked.
    m_radio[k]->setAutoExclusive(false);
    groupLayout->addWidget(m_radio[k]);
    connect(m_radio[k], &QRadioButton::clicked, this, [this, k] { OnOrientation(k); });
  }
  row->addWidget(group);
  auto* colourGroup = new QGroupBox(QStringLiteral("Farbe"), this);
  auto* colourLayout = new QVBoxLayout(colourGroup);
  m_colourButton = new CColourButton(QStringLiteral("Text"), colourGroup);
  m_colourButton->setObjectName("button1121");
  colourLayout->addWidget(m_colourButton);
  row->addWidget(colourGroup);
  body()->addLayout(row);
}

bool CTextDialog::onInitDialog() {
  m_edit->setText(QString::fromStdString(*m_text));
  m_colourButton->setColour(*m_colour);
  const int o = *m_orientation;
  // Angles are in tenths of a degree. Any value other than 0, 900 or 1800 selects 270°, and
  // OnOrientation writes 2700 back at once.
  OnOrientation(o == 0 ? 0 : o == 900 ? 1 : o == 1800 ? 2 : 3);
  return true;
}

void CTextDialog::OnOrientation(int k) {
  for (int j = 0; j < 4; ++j) m_radio[j]->setChecked(j == k);
  *m_orientation = k * 900;
}

// The limit of 99 counts QString characters, not bytes: 99 umlauts become 198 bytes of UTF-8.
bool CTextDialog::onOK() {
  *m_text = m_edit->text().left(99).toStdString();
  *m_colour = m_colourButton->colour();
  return true;
}

}  // namespace kvgui
