/*
 * Lets the user set up a file conversion through widgets that mirror one record, m_controls.
 * Handlers follow one cycle: take() copies the widgets into the record, the conversion object or
 * the folder picker changes it, and showControls writes it back. Skipping the first step would
 * lose typed text, because the last one overwrites the fields. RunDataConversionCommand opens the
 * dialog and starts the conversion only after OK.
 */
#include "gui/filetools/DatKonvDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/filetools/ControlMirror.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/dialogs/FolderPicker.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"

namespace {

using C = CDatKonvControls;

using kvgui::text::T;

}  // namespace

CDatKonvDialog::CDatKonvDialog(CDatKonv& conversion, QWidget* parent)
    : kvgui::DialogBase(166, parent), m_conv(conversion) {
  setWindowTitle(T("Dateikonvertierungseinstellung"));
  chooseFolder = [](QWidget* owner, const QString& initial) {
    CSBDestination picker(owner, kIdsTargetFolder);
    picker.SetFlags(0x65);
    picker.SetInitialSelection(initial);
    return picker.SelectFolder() ? picker.GetSelectedFolder() : QString();
  };
  build();
}

QWidget* CDatKonvDialog::Control(int id) const {
  auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

// Every widget whose state the record governs is entered in m_widgets under its id; plain captions
// stay out. The signal loops at the end look the widgets up with operator[], which would insert a
// null pointer for an id not yet made, so all controls have to be created before them.
void CDatKonvDialog::build() {
  auto radio = [&](int id, const char* text, QWidget* owner) {
    auto* b = new QRadioButton(T(text), owner);
    b->setAutoExclusive(false);  // the groups follow the record, not Qt's exclusivity
    m_widgets[id] = b;
    return b;
  };
  auto edit = [&](int id, QWidget* owner) {
    auto* e = new QLineEdit(owner);
    m_widgets[id] = e;
    return e;
  };
  auto label = [&](int id, QWidget* owner) {
    auto* l = new QLabel(owner);
    m_widgets[id] = l;
    return l;
  };

  auto* top = new QHBoxLayout;
  auto* format = new QGroupBox(T("Format der Ausgabedatei"), this);
  auto* fl = new QGridLayout(format);
  fl->addWidget(radio(C::kRpc, "RPC III Datei", format), 0, 0);
  fl->addWidget(radio(C::kLuran, "Luran Datei", format), 1, 0);
  fl->addWidget(radio(C::kDiadem, "DiaDago Datei", format), 2, 0);
  fl->addWidget(radio(C::kAscii, "ASCII-Datei", format), 3, 0);
  auto* keep = new QCheckBox(T("Orig. Datum beibehalten"), format);
  m_widgets[C::kKeepDates] = keep;
  fl->addWidget(keep, 4, 0, 1, 2);
  fl->addWidget(new QLabel(T("Format:"), format), 0, 1);
  fl->addWidget(edit(C::kNumberFormat, format), 0, 2);
  fl->addWidget(new QLabel(T("Trennzeichen:"), format), 1, 1);
  fl->addWidget(edit(C::kSeparator, format), 1, 2);
  auto* time = new QCheckBox(T("&Zeitspalte"), format);
  m_widgets[C::kTimeColumn] = time;
  fl->addWidget(time, 2, 1, 1, 2);
  top->addWidget(format);

  auto* rates = new QGroupBox(T("RPC-Frequenzen"), this);
  auto* rl = new QVBoxLayout(rates);
  // One table serves both the creation and the connecting of these radios. The ids do not all read
  // alike: kRate1024 is 102.4 Hz while kRate1024Hz is 1024 Hz, and kRate2048 and kRate4096 are
  // 204.8 and 409.6 Hz, but kRate256 and kRate512 are whole hertz.
  const std::pair<int, const char*> rateRadios[] = {
      {C::kRateOriginal, "Original"}, {C::kRate1024, "102.4 Hz"}, {C::kRate2048, "204.8 Hz"},
      {C::kRate256, "256 Hz"},        {C::kRate4096, "409.6 Hz"}, {C::kRate512, "512 Hz"},
      {C::kRate1024Hz, "1024Hz"},     {C::kRateAny, "beliebig"}};
  for (const auto& [id, text] : rateRadios) rl->addWidget(radio(id, text, rates));
  top->addWidget(rates);

  auto* freq = new QVBoxLayout;
  auto* in = new QGroupBox(T("Frequenz der Eingabedatei"), this);
  (new QVBoxLayout(in))->addWidget(label(C::kInputRate, in));
  auto* out = new QGroupBox(T("Frequenz der Ausgabedatei"), this);
  (new QVBoxLayout(out))->addWidget(edit(C::kOutputRate, out));
  freq->addWidget(in);
  freq->addWidget(out);
  freq->addStretch();
  top->addLayout(freq);
  body()->addLayout(top);

  auto* input = new QGroupBox(T("Eingangsdatei"), this);
  auto* il = new QVBoxLayout(input);
  il->addWidget(label(C::kInputPath, input));
  il->addWidget(label(C::kInputFormat, input));
  body()->addWidget(input);

  auto* output = new QGroupBox(T("Ausgangsdatei"), this);
  auto* ol = new QGridLayout(output);
  ol->addWidget(new QLabel(T("Headerdatei"), output), 0, 0);
  ol->addWidget(edit(C::kHeaderName, output), 0, 1);
  ol->addWidget(edit(C::kHeaderExtension, output), 0, 2);
  ol->addWidget(new QLabel(T("Datendatei"), output), 1, 0);
  ol->addWidget(edit(C::kDataName, output), 1, 1);
  ol->addWidget(edit(C::kDataExtension, output), 1, 2);
  ol->addWidget(new QLabel(T("Ausgabepfad"), output), 2, 0);
  ol->addWidget(edit(C::kOutputFolder, output), 2, 1);
  auto* choose = new QPushButton(T("..."), output);
  choose->setFixedWidth(choose->fontMetrics().horizontalAdvance("....") + 24);
  // Makes room for a number format such as "%12.6f", with 12 pixels to spare. The cast relies on
  // both ids having been registered as line edits above.
  for (int id : {C::kNumberFormat, C::kSeparator})
    static_cast<QLineEdit*>(m_widgets[id])->setMinimumWidth(fontMetrics().horizontalAdvance("%12.6f") + 12);
  // Being in the map, the button is enabled and disabled by the record like the fields; it is not
  // checkable, so nothing else of it is mirrored.
  m_widgets[C::kChooseFolder] = choose;
  ol->addWidget(choose, 2, 2);
  body()->addWidget(output);

  // setChecked does not emit clicked, so showing the record cannot call these handlers again.
  // Without auto-exclusivity a click on a checked radio unchecks it; take() does not read radios,
  // and showControls sets them from the record afterwards.
  for (int id : {C::kRpc, C::kLuran, C::kDiadem, C::kAscii})
    connect(static_cast<QAbstractButton*>(m_widgets[id]), &QAbstractButton::clicked, this, [this, id] {
      take();
      m_conv.OnFormatRadio(id, m_controls);
      showControls(m_controls);
    });
  for (const auto& [id, text] : rateRadios) {
    (void)text;
    // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
    const int rid = id;
    connect(static_cast<QAbstractButton*>(m_widgets[rid]), &QAbstractButton::clicked, this, [this, rid] {
      take();
      m_conv.OnRateRadio(rid, m_controls);
      showControls(m_controls);
    });
  }
  connect(static_cast<QLineEdit*>(m_widgets[C::kHeaderName]), &QLineEdit::textChanged, this, [this] {
    // textChanged also fires when showControls sets the text, and that must not count as typing.
    if (m_showing) return;
    take();
    m_conv.OnHeaderNameChanged(m_controls);
    showControls(m_controls);
  });
  connect(choose, &QPushButton::clicked, this, [this] { onChooseFolder(); });
}

bool CDatKonvDialog::onInitDialog() {
  // Without files there is nothing to convert, and returning false keeps the dialog from opening.
  if (m_conv.Files().empty()) return false;
  m_conv.InitDialog(m_controls);
  showControls(m_controls);
  return true;
}

void CDatKonvDialog::showControls(const CDatKonvControls& c) {
  // The record shown is m_controls itself. Without the flag, setting the header name would run
  // take() in the middle of the mirroring, and fields not yet shown would write their old texts
  // over the record's new ones.
  m_showing = true;
  kvgui::ShowControls(m_widgets, c);
  m_showing = false;
}

void CDatKonvDialog::take() { kvgui::TakeControls(m_widgets, m_controls); }

void CDatKonvDialog::onChooseFolder() {
  take();
  const QString chosen = chooseFolder ? chooseFolder(this, QString::fromStdString(m_controls.Text(C::kOutputFolder)))
                                      : QString();
  // An empty choice leaves the folder as it was; the record has by then taken over the typed
  // texts, which agree with the widgets.
  if (chosen.isEmpty()) return;
  m_controls.text[C::kOutputFolder] = chosen.toStdString();
  showControls(m_controls);
}

bool CDatKonvDialog::onOK() {
  take();
  const bool ok = m_conv.OnOK(m_controls, report ? *report : kv::userReport());
  // Shown whether OK was accepted or refused, so that whatever OnOK changed in the record is
  // visible if the dialog stays open.
  showControls(m_controls);
  return ok;
}

void RunDataConversionCommand(CKolvarDoc& document, QWidget* parent,
                              std::function<void(const CFilename&)> open) {
  // The dialog keeps a reference to conv, so conv is declared first and outlives it. The settings
  // made in the dialog stay in the same object that Convert runs on.
  CDatKonv conv(&document);
  CDatKonvDialog dialog(conv, parent);
  if (dialog.doModal() != QDialog::Accepted) return;
  kvgui::AbortWindow progress(parent);
  progress.show();
  // The progress sink and the callback for converted files have to be in place before Convert
  // starts.
  conv.SetProgressSink(&progress);
  conv.OpenConvertedFile = std::move(open);
  conv.Convert(nullptr);
}
