#include "gui/shell/SplashWnd1.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "core/general/Globals.h"
#include "gui/shell/KolvarApp.h"

namespace {
bool g_enabled = false;
CSplashWnd1* g_splash = nullptr;
}  // namespace

void CSplashWnd1::SetEnabled(bool on) { g_enabled = on; }
CSplashWnd1* CSplashWnd1::Current() { return g_splash; }

QPixmap CSplashWnd1::Picture() {
  QPixmap pm(480, 260);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0, QColor(18, 52, 110));
  g.setColorAt(1, QColor(70, 130, 190));
  p.fillRect(pm.rect(), g);
  p.setPen(QColor(255, 255, 255, 60));
  // A load history across the picture.
  QPolygonF curve;
  for (int x = 0; x <= pm.width(); x += 4)
    curve << QPointF(x, 190 + 30 * std::sin(x / 23.0) * std::cos(x / 71.0));
  p.drawPolyline(curve);
  p.setPen(Qt::white);
  QFont f("Liberation Sans");
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 50, pm.width(), 60), Qt::AlignCenter, "KOLVAR-Lab");
  f.setPixelSize(18);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(0, 110, pm.width(), 30), Qt::AlignCenter,
             QString("Version %1").arg(QString::fromStdString(g_strVersion)));
  p.drawText(QRect(0, 140, pm.width(), 30), Qt::AlignCenter,
             QCoreApplication::translate("kolvar", "Betriebsfestigkeit und Lastdatenanalyse"));
  return pm;
}

QPixmap CSplashWnd1::Icon() {
  QPixmap pm(32, 32);
  pm.fill(QColor(18, 52, 110));
  QPainter p(&pm);
  p.setPen(Qt::white);
  QFont f("Liberation Sans");
  f.setPixelSize(24);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, "K");
  return pm;
}

void CSplashWnd1::ShowOnce(QWidget* parent) {
  if (!g_enabled || g_splash) return;
  // Showing may run a hide that a click queued earlier; it clears g_splash, so keep our own
  // pointer and raise only a window that is still the shown one.
  CSplashWnd1* s = new CSplashWnd1(parent);
  g_splash = s;
  s->show();
  if (g_splash == s) s->raise();
}

void CSplashWnd1::Hide() {
  if (!g_splash) return;
  CSplashWnd1* s = g_splash;
  g_splash = nullptr;
  s->hide();
  s->deleteLater();
  if (QWidget* w = s->parentWidget()) w->update();
}

CSplashWnd1::CSplashWnd1(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(Picture()) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setCursor(Qt::ArrowCursor);
  resize(m_picture.size());
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  QTimer::singleShot(4000, this, [] { CSplashWnd1::Hide(); });
  qApp->installEventFilter(this);
}

CSplashWnd1::~CSplashWnd1() {
  qApp->removeEventFilter(this);
  if (g_splash == this) g_splash = nullptr;
}

void CSplashWnd1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, m_picture);
}

bool CSplashWnd1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      // Bound to this window: a click still queued when it is gone must not hide a later one.
      QTimer::singleShot(0, this, [this] {
        if (g_splash == this) CSplashWnd1::Hide();
      });
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);  // the event goes on to its window
}
