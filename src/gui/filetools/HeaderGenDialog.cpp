/*
 * Runs a CHeaderGen from a window with a fixed block of channel rows and a scroll bar. build()
 * keeps the widgets by id in m_widgets, and the record m_controls carries values between them and
 * the generator. User actions pass through run(), which takes the widget contents, calls one
 * generator method and shows the record again, so onInitDialog has to fill the record before the
 * first action. Scrolling works the same way: it does not move the row widgets but asks the
 * generator for a new record.
 */
#include "gui/filetools/HeaderGenDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/filetools/ControlMirror.h"
#include "gui/filetools/FileChooser.h"
#include "platform/StringTable.h"
#include "gui/framework/QtText.h"

namespace {

using C = CHeaderGenControls;

using kvgui::text::T;

}  // namespace

CHeaderGenDialog::CHeaderGenDialog(CHeaderGen& generator, QWidget* parent)
    : kvgui::DialogBase(175, parent), m_gen(generator) {
  setWindowTitle(T("Header-Erstellung"));
  // Set before build(), though the click handler reads it only when used, so it can be replaced
  // later. The suffix is added when the user types a name without one.
  chooseFile = [](QWidget* owner) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("RCO");
    dialog.setNameFilters(NameFiltersFromBars(kv::LoadString(35468)));
    // Cancel gives an empty string, which the click handler takes as "change nothing".
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
  };
  build();
}

QWidget* CHeaderGenDialog::Control(int id) const {
  // An unknown id gives null and, unlike the index operator, adds nothing to the map.
  auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

void CHeaderGenDialog::build() {
  auto edit = [&](int id, QWidget* owner) {
    auto* e = new QLineEdit(owner);
    m_widgets[id] = e;
    return e;
  };
  auto button = [&](int id, const char* text, QWidget* owner) {
    auto* b = new QPushButton(T(text), owner);
    // Qt makes push buttons in a dialog auto-default, so Return could press one of them while the
    // user is typing in a field. This keeps them from becoming the default button.
    b->setAutoDefault(false);
    m_widgets[id] = b;
    return b;
  };

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(T("Datei:"), this));
  fileRow->addWidget(edit(C::kFileName, this), 1);
  fileRow->addWidget(button(C::kChooseFile, "Datei", this));
  body()->addLayout(fileRow);

  auto* top = new QHBoxLayout;
  auto* rate = new QGroupBox(T("Frequenz"), this);
  auto* rl = new QGridLayout(rate);
  rl->addWidget(new QLabel(T("Frequenz:"), rate), 0, 0);
  auto* current = new QLabel(rate);
  m_widgets[C::kRate] = current;
  rl->addWidget(current, 0, 1, 1, 2);
  rl->addWidget(edit(C::kRateEntry, rate), 1, 0, 1, 2);
  rl->addWidget(button(C::kEnterRate, "Enter", rate), 1, 2);
  top->addWidget(rate);

  auto* show = new QGroupBox(T("Anzeige"), this);
  auto* sl = new QVBoxLayout(show);
  // Both buttons opt out of Qt's own exclusivity, which would refuse to uncheck the active one.
  // The record can then set and clear each of them freely.
  for (auto [id, text] : {std::pair{int(C::kSeconds), "in Se&kunden"}, std::pair{int(C::kPoints), "in &Punkten"}}) {
    auto* r = new QRadioButton(T(text), show);
    r->setAutoExclusive(false);
    m_widgets[id] = r;
    sl->addWidget(r);
  }
  top->addWidget(show);

  auto* end = new QGroupBox(T("Ende"), this);
  auto* el = new QHBoxLayout(end);
  QLineEdit* length = edit(C::kLength, end);
  // Wide enough for eight digits and a unit, plus a small margin in pixels.
  length->setMinimumWidth(length->fontMetrics().horizontalAdvance("00000000 Pt") + 12);
  el->addWidget(length);
  el->addWidget(button(C::kEnterLength, "Enter", end));
  top->addWidget(end);

  auto* count = new QGroupBox(T("Kanal-Anzahl"), this);
  auto* cl = new QHBoxLayout(count);
  cl->addWidget(edit(C::kCount, count));
  cl->addWidget(button(C::kEnterCount, "Enter", count));
  top->addWidget(count);
  body()->addLayout(top);

  auto* rows = new QGridLayout;
  const char* headings[] = {"Nr", "Kanalbezeichnung", "Dynamik Ber. +/-", "Vorlast", "Einheit"};
  for (int k = 0; k < 5; ++k) rows->addWidget(new QLabel(T(headings[k]), this), 0, k);
  for (int a = 0; a < C::kRows; ++a) {
    // One id from each of the five arrays makes up a row, in the order of the headings above. Both
    // lists must change together, or the values end up under the wrong heading.
    const int ids[] = {C::kNumber[a], C::kName[a], C::kRange[a], C::kPreLoad[a], C::kUnit[a]};
    for (int k = 0; k < 5; ++k) {
      QLineEdit* e = edit(ids[k], this);
      if (k == 0) e->setMaximumWidth(e->fontMetrics().horizontalAdvance("0000") + 12);
      // Grid row 0 holds the headings, so channel row a goes to a + 1.
      rows->addWidget(e, a + 1, k);
    }
  }
  rows->setColumnStretch(1, 3);
  m_scroll = new QScrollBar(Qt::Vertical, this);
  m_widgets[C::kScroll] = m_scroll;
  // Starts beside the first channel row and spans them all, leaving the heading row free.
  rows->addWidget(m_scroll, 1, 5, C::kRows, 1);
  body()->addLayout(rows);

  buttons()->button(QDialogButtonBox::Ok)->setText(T("&Speichern"));

  // Takes a generator method instead of a lambda, as these buttons need nothing but the record.
  // The button must already be in m_widgets, so the calls below have to follow its creation.
  auto connectRule = [&](int id, void (CHeaderGen::*rule)(CHeaderGenControls&)) {
    connect(static_cast<QAbstractButton*>(m_widgets[id]), &QAbstractButton::clicked, this,
            [this, rule] { run([gen = &m_gen, rule](CHeaderGenControls& c) { (gen->*rule)(c); }); });
  };
  connectRule(C::kEnterRate, &CHeaderGen::OnEnterSampleRate);
  connectRule(C::kEnterLength, &CHeaderGen::OnEnterLength);
  connectRule(C::kEnterCount, &CHeaderGen::OnEnterChannelCount);
  connectRule(C::kSeconds, &CHeaderGen::OnShowSeconds);
  connectRule(C::kPoints, &CHeaderGen::OnShowPoints);
  connect(static_cast<QAbstractButton*>(m_widgets[C::kChooseFile]), &QAbstractButton::clicked, this, [this] {
    const QString path = chooseFile ? chooseFile(this) : QString();
    // Returning before run() leaves both the record and the widgets untouched after Cancel.
    if (path.isEmpty()) return;
    run([&](CHeaderGenControls& c) { m_gen.OnChooseFile(path.toStdString(), c); });
  });
  // Qt emits this signal after the slider position has moved but before the value follows, so the
  // handler can still correct the position. Setting the bar from code does not emit it, and
  // showControls() therefore cannot start another scroll.
  connect(m_scroll, &QAbstractSlider::actionTriggered, this, [this](int action) {
    int code = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: code = CHeaderGen::LineUp; break;
      case QAbstractSlider::SliderSingleStepAdd: code = CHeaderGen::LineDown; break;
      case QAbstractSlider::SliderPageStepSub: code = CHeaderGen::PageUp; break;
      case QAbstractSlider::SliderPageStepAdd: code = CHeaderGen::PageDown; break;
      case QAbstractSlider::SliderMove: code = CHeaderGen::ThumbTrack; break;
      default: return;
    }
    // Must be read before run(), whose showControls() sets the bar anew. If the user drags to 7
    // and the rule settles on 6, the generator is given 7 and the bar ends at 6.
    const int position = m_scroll->sliderPosition();
    run([&](CHeaderGenControls& c) { m_gen.OnVScroll(code, position, c); });
    // The rule decides where the bar stands, not the slider's own step.
    m_scroll->setSliderPosition(m_controls.scrollPos);
  });
}

bool CHeaderGenDialog::onInitDialog() {
  // The record is filled first and then shown. Going through run() would begin by taking the still
  // empty widgets into it.
  m_gen.InitDialog(m_controls);
  showControls();
  return true;
}

// Taking the widgets first keeps text typed into other fields, which showControls() would
// otherwise overwrite with the older record.
void CHeaderGenDialog::run(const std::function<void(CHeaderGenControls&)>& rule) {
  kvgui::TakeControls(m_widgets, m_controls);
  rule(m_controls);
  showControls();
}

void CHeaderGenDialog::showControls() {
  kvgui::ShowControls(m_widgets, m_controls);
  // Keeps the bar from announcing range and value changes that come from the record and not from
  // the user.
  const QSignalBlocker block(m_scroll);
  // The range goes first, because setValue clamps to it: with an old range of 0 to 0, a position
  // of 7 would end up as 0.
  m_scroll->setRange(m_controls.scrollMin, m_controls.scrollMax);
  m_scroll->setPageStep(5);
  m_scroll->setValue(m_controls.scrollPos);
}

// run() returns nothing, so the result comes out through the captured variable, which is safe to
// capture by reference as the rule is called at once. The record is shown even when OnOK refuses,
// so whatever it changed is visible in the dialog that stays open.
bool CHeaderGenDialog::onOK() {
  bool ok = false;
  run([&](CHeaderGenControls& c) { ok = m_gen.OnOK(c); });
  return ok;
}

void RunHeaderGeneratorCommand(CKolvarDoc& document, QWidget* parent) {
  // Declared before the dialog, which keeps a reference to it, and so destroyed after it.
  CHeaderGen generator(&document);
  CHeaderGenDialog dialog(generator, parent);
  dialog.doModal();
}
