#include "gui/pictures/SliderBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

CSliderBar::CSliderBar(QWidget* parent) : QWidget(parent) {
  setObjectName("SliderBar");
  m_rows = {
      {kContrast, "&Kontrast", 4, 80, 20, 0.05f, 2},
      {kBrightness, "&Helligkeit", -20, 20, 0, 0.05f, 2},
      {kSaturation, "&Sättigung", 0, 60, 20, 0.05f, 2},
      {kHue, "&Farbton", -45, 45, 0, 4.0f, 0},
      {kGamma, "&Gamma", 4, 80, 20, 0.05f, 2},
      {kTintHue, "Farb&ton", -45, 45, 0, 4.0f, 0},
      {kTintAmount, "&Stärke", -20, 20, 0, 0.05f, 2},
      {kRadius, "&Radius", 0, 80, 7, 0.1f, 2},
      {kDepth, "&Tiefe", 0, 40, 8, 0.1f, 2},
  };
  auto* outer = new QVBoxLayout(this);
  auto* colours = new QGridLayout;
  auto* tint = new QGroupBox(T("Tönung"));
  auto* tintGrid = new QGridLayout(tint);
  auto* filter = new QGroupBox(T("&Filter"));
  auto* filterGrid = new QGridLayout(filter);
  int colourRow = 0, tintRow = 0, filterRow = 1;
  for (Row& r : m_rows) {
    r.slider = new QSlider(Qt::Horizontal);
    r.slider->setObjectName(QString("Slider%1").arg(r.id));
    r.slider->setRange(r.min, r.max);
    r.slider->setMinimumWidth(110);
    r.text = new QLabel;
    r.text->setObjectName(QString("Value%1").arg(r.id));
    r.text->setMinimumWidth(QFontMetrics(r.text->font()).horizontalAdvance("-180.00"));
    r.text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* label = new QLabel(T(r.label));
    label->setBuddy(r.slider);
    QGridLayout* g = colours;
    int* row = &colourRow;
    if (r.id == kTintHue || r.id == kTintAmount) {
      g = tintGrid;
      row = &tintRow;
    } else if (r.id == kRadius || r.id == kDepth) {
      g = filterGrid;
      row = &filterRow;
    }
    g->addWidget(label, *row, 0);
    g->addWidget(r.slider, *row, 1);
    g->addWidget(r.text, *row, 2);
    ++*row;
    const int id = r.id;
    // Every position while the thumb is dragged; releasing it adds nothing new.
    connect(r.slider, &QSlider::valueChanged, this, [this, id](int) {
      const Row* row = FindRow(id);
      row->text->setText(QString::number(row->slider->value() * row->perPos, 'f', row->decimals));
      UpdateNeutralButton();
      if (!m_resetting) Notify(id);
    });
  }
  m_negative = new QCheckBox(T("&Negativ"));
  colours->addWidget(m_negative, colourRow++, 0, 1, 3);
  m_filter = new QComboBox;
  m_filter->setObjectName("FilterMode");
  m_filter->addItems({T("Aus"), T("Unscharf maskieren"), T("Weichzeichnen")});
  filterGrid->addWidget(m_filter, 0, 0, 1, 3);
  m_luminance = new QCheckBox(T("Nur &Luminanz"));
  filterGrid->addWidget(m_luminance, filterRow, 0, 1, 3);
  m_neutral = new QPushButton(T("&Neutral"));
  outer->addLayout(colours);
  outer->addWidget(tint);
  outer->addWidget(filter);
  outer->addWidget(m_neutral);
  outer->addStretch(1);

  connect(m_negative, &QCheckBox::toggled, this, [this] {
    UpdateNeutralButton();
    if (!m_resetting) Notify(kNegative);
  });
  connect(m_luminance, &QCheckBox::toggled, this, [this] {
    if (!m_resetting) Notify(kLuminanceOnly);
  });
  connect(m_filter, &QComboBox::currentIndexChanged, this, [this] {
    UpdateFilterControls();
    UpdateNeutralButton();
    if (!m_resetting) Notify(kFilterMode);
  });
  connect(m_neutral, &QPushButton::clicked, this, [this] {
    Reset();
    Notify(0);
  });
  Reset();
}

const CSliderBar::Row* CSliderBar::FindRow(int control) const {
  for (const Row& r : m_rows)
    if (r.id == control) return &r;
  return nullptr;
}

QSlider* CSliderBar::Slider(int control) const {
  const Row* r = FindRow(control);
  return r ? r->slider : nullptr;
}

QLabel* CSliderBar::ValueText(int control) const {
  const Row* r = FindRow(control);
  return r ? r->text : nullptr;
}

float CSliderBar::GetValue(int control) const {
  const Row* r = FindRow(control);
  return r ? static_cast<float>(r->slider->value()) * r->perPos : 0.0f;
}

int CSliderBar::GetFilterMode() const { return std::max(0, m_filter->currentIndex()); }
bool CSliderBar::IsNegative() const { return m_negative->isChecked(); }
bool CSliderBar::IsLuminanceOnly() const { return m_luminance->isChecked(); }

CTintSettings CSliderBar::Settings() const {
  CTintSettings s;
  s.contrast = GetValue(kContrast);
  s.brightness = GetValue(kBrightness);
  s.saturation = GetValue(kSaturation);
  s.hue = GetValue(kHue);
  s.gamma = GetValue(kGamma);
  s.tintHue = GetValue(kTintHue);
  s.tintAmount = GetValue(kTintAmount);
  s.negative = IsNegative();
  return s;
}

void CSliderBar::Reset() {
  m_resetting = true;
  m_negative->setChecked(false);
  m_filter->setCurrentIndex(kFilterOff);
  m_luminance->setChecked(true);
  UpdateFilterControls();
  for (Row& r : m_rows) {
    r.slider->setValue(r.defaultPos);
    r.text->setText(QString::number(r.defaultPos * r.perPos, 'f', r.decimals));
  }
  m_resetting = false;
  UpdateNeutralButton();
}

void CSliderBar::UpdateFilterControls() {
  const int mode = m_filter->currentIndex();
  if (mode < 0) return;
  const bool any = mode == kFilterUnsharp || mode == kFilterBlur;
  Slider(kRadius)->setEnabled(any);
  ValueText(kRadius)->setEnabled(any);
  Slider(kDepth)->setEnabled(mode == kFilterUnsharp);
  ValueText(kDepth)->setEnabled(mode == kFilterUnsharp);
  m_luminance->setEnabled(any);
}

void CSliderBar::UpdateNeutralButton() {
  // "Negative" counts too: the neutral reset is how it is undone.
  bool changed = (m_filter && m_filter->currentIndex() > 0) || (m_negative && m_negative->isChecked());
  for (const Row& r : m_rows)
    if (r.slider->value() != r.defaultPos) changed = true;
  if (m_neutral) m_neutral->setEnabled(changed);
}

void CSliderBar::Notify(int control) { emit tintChanged(control); }
