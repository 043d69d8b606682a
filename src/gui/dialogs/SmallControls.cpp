/*
 * Paints a gradient progress bar and an indicator lamp, each through a Render method that draws
 * into an image which paintEvent then copies to the widget. The bar keeps its own bounds and
 * position beside those of QProgressBar, and Render uses only its own. The lamp is cut from a
 * strip drawn once and shared by all lamps; a single-shot timer ends a blink.
 */
#include "gui/dialogs/SmallControls.h"

#include <QPainter>

#include <algorithm>
#include <QPalette>

#include "gui/dialogs/GradientBar.h"

namespace {
std::uint32_t Rgb(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}
QColor FromRgb(std::uint32_t v) {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}
}  // namespace

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent) : QProgressBar(parent) {
  m_clrBkGround = palette().color(QPalette::Button);
  setTextVisible(false);
  QProgressBar::setRange(m_nLower, m_nUpper);
}

void CGradientProgressCtrl::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = lower;
  // An empty or reversed range goes only into the fields Render reads; the base bar keeps its
  // former range.
  if (upper > lower) QProgressBar::setRange(lower, upper);
  QProgressBar::setValue(lower);
  update();
}

void CGradientProgressCtrl::SetPos(int position) {
  m_nPos = position;
  // QProgressBar ignores values outside its range, so the base gets a clamped one while m_nPos
  // keeps the raw one. With a range of 0 to 100, SetPos(150) leaves m_nPos at 150 and the base
  // value at 100.
  QProgressBar::setValue(std::clamp(position, minimum(), maximum()));
  update();
}

void CGradientProgressCtrl::Render(QImage& target) const {
  QPainter p(&target);
  const int w = target.width();
  const int h = target.height();
  const GradientLayout layout =
      LayoutGradient(m_nLower, m_nUpper, m_nPos, w, Rgb(m_clrStart), Rgb(m_clrEnd));
  if (layout.empty) {
    p.fillRect(0, 0, w, h, palette().color(QPalette::Button));
    return;
  }
  for (const GradientBand& b : layout.bands) p.fillRect(b.left, 0, b.right - b.left, h, FromRgb(b.colour));
  // A negative backgroundFrom means there is no unfilled part to paint.
  if (layout.backgroundFrom >= 0) p.fillRect(layout.backgroundFrom, 0, w - layout.backgroundFrom, h, m_clrBkGround);
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) {
  QImage img(size(), QImage::Format_RGB32);
  Render(img);
  QPainter(this).drawImage(0, 0, img);
}

const QImage& CLed::LampStrip() {
  // Drawn once: rows of red, green, yellow and blue lamps, square cells at shape 0 and round
  // ones at shape 128; lit, dark and disabled in the three columns.
  static const QImage strip = [] {
    QImage img(104, 271, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    const QColor lit[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 0, 255)};
    QPainter p(&img);
    // Smoothed edges would mix the lamp colour with magenta, and Render, which removes only exact
    // magenta, would leave a tinted rim.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int shape : {kLedShapeSquare, kLedShapeRound})
      for (int c = 0; c < 4; ++c)
        for (int mode = 0; mode < 3; ++mode) {
          const QColor fill = mode == kLedOn ? lit[c] : mode == kLedOff ? lit[c].darker(300) : QColor(160, 160, 160);
          // Each 32 x 32 cell keeps a margin of 4 pixels round its lamp. The round green lamp in
          // the dark state starts at x = 32 + 4 = 36, y = 128 + 32 + 4 = 164.
          const QRect cell(mode * 32 + 4, shape + c * 32 + 4, 24, 24);
          p.setPen(QColor(64, 64, 64));
          p.setBrush(fill);
          if (shape == kLedShapeRound)
            p.drawEllipse(cell);
          else
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    return img;
  }();
  return strip;
}

CLed::CLed(QWidget* parent) : QWidget(parent) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    // A blink ends dark, whatever mode the lamp had before it.
    m_nMode = kLedOff;
    m_bBlink = false;
    update();
  });
}

void CLed::SetLed(int colour, int mode, int shape) {
  m_nColour = colour;
  m_nMode = mode;
  m_nShape = shape;
  update();
}

void CLed::Blink(int ms) {
  m_nMode = kLedOn;
  m_bBlink = true;
  m_timer.start(ms);
  update();
}

void CLed::Render(QImage& target) const {
  const int w = target.width();
  const int h = target.height();
  // Centres the cell when it fits, at (8, 4) in a 48 x 40 target; in a smaller target it starts at
  // the top left and is clipped.
  const QPoint at = (w >= 32 && h >= 32) ? QPoint((w - 32) / 2, (h - 32) / 2) : QPoint(0, 0);
  // The strip has no alpha channel, so the copied cell is converted before pixels can be made
  // transparent.
  QImage cell = LampStrip().copy(m_nMode * 32, m_nColour + m_nShape, 32, 32).convertToFormat(QImage::Format_ARGB32);
  // Magenta lets the ground show through.
  for (int y = 0; y < 32; ++y) {
    auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
    for (int x = 0; x < 32; ++x)
      if ((line[x] & 0xFFFFFF) == 0xFF00FF) line[x] = 0;
  }
  QPainter p(&target);
  p.drawImage(at, cell);
}

void CLed::paintEvent(QPaintEvent*) {
  QImage img(size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and Render does not cover the whole of a larger widget.
  img.fill(Qt::transparent);
  Render(img);
  QPainter(this).drawImage(0, 0, img);
}
