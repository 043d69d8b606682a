#include "gui/framework/WindowTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace kvgui {

namespace {

// The translation of a fixed text; the text itself where there is none.
QString Translated(const QString& text) {
  if (text.trimmed().isEmpty()) return text;
  const QByteArray source = text.toUtf8();
  const QString t = QCoreApplication::translate("kolvar", source.constData());
  return t.isEmpty() ? text : t;
}

}  // namespace

void TranslateWindowTexts(QWidget* window) {
  if (!window) return;
  const QString title = Translated(window->windowTitle());
  if (title != window->windowTitle()) window->setWindowTitle(title);
  // A sub-window's widget keeps a title of its own (the window list shows it).
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->widget()) {
    const QString inner = Translated(sub->widget()->windowTitle());
    if (inner != sub->widget()->windowTitle()) sub->widget()->setWindowTitle(inner);
  }
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (l->textFormat() == Qt::RichText) continue;
    const QString t = Translated(l->text());
    if (t != l->text()) l->setText(t);
  }
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    const QString t = Translated(b->text());
    if (t != b->text()) b->setText(t);
  }
  for (QGroupBox* g : window->findChildren<QGroupBox*>()) {
    const QString t = Translated(g->title());
    if (t != g->title()) g->setTitle(t);
  }
  // A popup menu built with plain captions (a context menu) is a window of its own.
  if (auto* menu = qobject_cast<QMenu*>(window))
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      const QString t = Translated(a->text());
      if (t != a->text()) a->setText(t);
    }
  for (QTabWidget* w : window->findChildren<QTabWidget*>())
    for (int i = 0; i < w->count(); ++i) {
      const QString t = Translated(w->tabText(i));
      if (t != w->tabText(i)) w->setTabText(i, t);
    }
  // Controls with fixed texts of their own (a table's headings).
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* owner = dynamic_cast<FixedTexts*>(w);
    if (!owner || w->property(kStoredHeadingsProperty).toBool()) continue;
    owner->TranslateFixedTexts(Translated);
  }
}

bool WindowTextTranslation::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // A dialog in the MDI area is shown in a sub-window, which is no window of its own.
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) {
      TranslateWindowTexts(w);
      // A dialog took its size from its texts before they were translated; a longer
      // translation must not be cut off, so the dialog grows to what its layout now asks.
      if (qobject_cast<QDialog*>(w)) {
        // The new texts' layout requests (nested layouts of group boxes too) are taken first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout* l = w->layout()) l->activate();
        const QSize wanted = w->size().expandedTo(w->sizeHint());
        if (wanted != w->size()) w->resize(wanted);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kvgui
