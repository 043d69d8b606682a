#pragma once
// Two drawn controls of the iteration dialogs: a progress bar filled with a colour gradient
// and a 32 x 32 indicator lamp.
#include <QColor>
#include <QImage>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

class CGradientProgressCtrl : public QProgressBar {
  Q_OBJECT
 public:
  explicit CGradientProgressCtrl(QWidget* parent = nullptr);
  // Keeps the bounds and moves the position to the lower one.
  void SetRange(int lower, int upper);
  void SetPos(int position);
  int GetPos() const { return m_nPos; }
  void SetStartColor(const QColor& c) { m_clrStart = c; update(); }
  void SetEndColor(const QColor& c) { m_clrEnd = c; update(); }
  void SetBkColor(const QColor& c) { m_clrBkGround = c; update(); }

  // The bar as it is painted, into any image (the tests look at its pixels).
  void Render(QImage& target) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 10;
  int m_nPos = 0;
  QColor m_clrStart{255, 0, 0};
  QColor m_clrEnd{0, 0, 255};
  QColor m_clrBkGround;
};

// The lamp's colours (row offsets into the lamp strip) and modes (columns).
enum LedColour { kLedRed = 0, kLedGreen = 32, kLedYellow = 64, kLedBlue = 96 };
enum LedMode { kLedOn = 0, kLedOff = 1, kLedDisabled = 2 };
inline constexpr int kLedShapeRound = 128;
inline constexpr int kLedShapeSquare = 0;

class CLed : public QWidget {
  Q_OBJECT
 public:
  explicit CLed(QWidget* parent = nullptr);
  void SetLed(int colour, int mode, int shape);
  // Lit for `ms` milliseconds, then dark; a new blink restarts the time.
  void Blink(int ms);
  bool IsBlinking() const { return m_bBlink; }
  int Mode() const { return m_nMode; }

  // The strip of 32 x 32 lamp cells: x = mode * 32, y = colour + shape; magenta is transparent.
  static const QImage& LampStrip();
  void Render(QImage& target) const;
  QSize sizeHint() const override { return {32, 32}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int m_nColour = 0;
  int m_nMode = kLedOff;
  int m_nShape = 0;
  bool m_bBlink = false;
  QTimer m_timer;
};
