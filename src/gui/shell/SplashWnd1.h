#pragma once
// CSplashWnd1: the picture shown while the main frame comes up, for 4 s or until the user
// presses a key or a mouse button (the key or click still reaches its window).
#include <QPixmap>
#include <QWidget>

class CSplashWnd1 : public QWidget {
  Q_OBJECT
 public:
  static void SetEnabled(bool on);
  // Shows the one splash window unless it is off or already up.
  static void ShowOnce(QWidget* parent);
  // The splash window that is up, or null.
  static CSplashWnd1* Current();
  static void Hide();
  // The picture of the splash window.
  static QPixmap Picture();
  // The program's window icon, in the colours of the picture.
  static QPixmap Icon();

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit CSplashWnd1(QWidget* parent);
  ~CSplashWnd1() override;
  QPixmap m_picture;
};
