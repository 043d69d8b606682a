/*
 * Shows the cursor readout as plain text in a read-only field. The wording comes from one
 * CPlotValueReadout kept between calls, which the single-cursor and two-cursor routines share and
 * Create restarts; each call replaces the whole text of the field.
 */
#include "gui/timeplot/TPWert.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/plots/MyPlotDoc.h"

namespace kvgui {

CTPWert::CTPWert(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  m_field = new QPlainTextEdit(this);
  m_field->setObjectName("edit377");
  m_field->setReadOnly(true);
  m_field->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_field->setTabStopDistance(80);
  m_field->setPlainText(QStringLiteral("  "));
  layout->addWidget(m_field);
  resize(250, 125);
}

void CTPWert::Create(QWidget* parent) {
  setParent(parent);
  m_readout.Restart();
  m_field->setPlainText(QStringLiteral("  "));
}

void CTPWert::ShowPlotValues(CMyPlotDoc& doc, double position, const std::vector<double>& values,
                             const std::vector<double>& first, const std::vector<double>& second,
                             bool dB, int kind) {
  // Either the class name or IsMatrixPlot() makes it a matrix plot. `values` then goes unused; for
  // other plots `first`, `second`, `dB` and `kind` do.
  const std::string text = doc.ClassName() == "CMatrixPlot" || doc.IsMatrixPlot()
                               ? m_readout.FrequencyReadout(doc, position, first, second, dB, kind)
                               : m_readout.TimeReadout(doc, position, values);
  m_field->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
}

void CTPWert::ShowTwoCursorValues(CMyPlotDoc& doc, double x1, double x2, const std::vector<double>& values) {
  m_field->setPlainText(
      QString::fromStdString(m_readout.TwoCursorReadout(doc, x1, x2, values)).replace("\r\n", "\n"));
}

QString CTPWert::text() const { return m_field->toPlainText(); }

void CTPWert::closeEvent(QCloseEvent* event) {
  // Listeners are told before the base class handles the event.
  emit closed();
  QWidget::closeEvent(event);
}

}  // namespace kvgui
