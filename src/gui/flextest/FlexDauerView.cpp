/*
 * Shows a plain notice until the first project arrives, then builds the monitor window and reuses
 * it for later projects.
 */
#include "gui/flextest/FlexDauerView.h"

#include <QLabel>
#include <QStackedLayout>

#include "gui/flextest/FlexDauer.h"
#include "gui/framework/QtText.h"

namespace kvgui {

CFlexDauerView::CFlexDauerView(QWidget* parent) : QWidget(parent) {
  m_stack = new QStackedLayout(this);
  m_inactive = new QLabel(text::T("Flextest Dauerlaufüberwachung INAKTIV"), this);
  m_inactive->setAlignment(Qt::AlignCenter);
  m_stack->addWidget(m_inactive);
  setMinimumSize(470, 585);
}

CFlexDauerView::~CFlexDauerView() = default;

int CFlexDauerView::SetProject(const CKolvarDoc& project) {
  if (!m_monitor) {
    // Created without a parent; adding it to the stacked layout makes this view its parent and so
    // its owner.
    m_monitor = new CFlexDauer(nullptr);
    m_stack->addWidget(m_monitor);
  }
  m_stack->setCurrentWidget(m_monitor);
  return m_monitor->StartMonitoring(project, false);
}

}  // namespace kvgui
