/*
 * Runs a tabbed options dialog whose pages each hold a settings struct loaded from the user
 * profile. Edits go into that struct at once through the controls' signals, so applying a page
 * only stores the struct and cancelling reloads it. The sheet fills a page's controls when it is
 * first shown in an opening, and remembers which pages were shown: OK and Cancel touch just those,
 * while Apply stores all four. Each page's modified flag is reported to the sheet, which enables
 * the Apply button while at least one is set.
 */
#include "gui/dialogs/OptionsSheet.h"

#include "gui/framework/WindowTexts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "gui/framework/CompanyLogo.h"
#include "gui/framework/WindowTexts.h"
#include "gui/pictures/PictureDialogs.h"
#include "gui/pictures/PictureFile.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;
using kvgui::text::Q;
using kvgui::text::S;

// The control number becomes the object name, by which the edit can be found.
QLineEdit* Edit(QWidget* page, int id) {
  auto* e = new QLineEdit(page);
  e->setObjectName(QString::number(id));
  return e;
}

// A page's controls: a label above each edit, as the templates place them.
void AddLabelled(QVBoxLayout* l, QWidget* page, const QString& label, QWidget* control) {
  l->addWidget(new QLabel(label, page));
  l->addWidget(control);
}

// Preview frame of the logo page: paints the page's picture where the placement rule says.
class LogoFrame : public QFrame {
 public:
  explicit LogoFrame(CGeneralPropertyPage* page) : QFrame(page), m_page(page) {
    setObjectName("554");
    setFrameShape(QFrame::Box);
    setMinimumSize(240, 120);
  }

 protected:
  // The base draws the frame line first, then the picture goes inside it. The source leaves out
  // the last pixel row and column, matching the sizes PlaceLogo scales by, and keeps at least one
  // pixel.
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    const QImage& img = m_page->PreviewImage();
    if (img.isNull()) return;
    const LogoRect r = m_page->PreviewRect();
    const QRect inner = contentsRect();
    QPainter p(this);
    p.drawImage(QRect(inner.x() + r.x, inner.y() + r.y, r.width, r.height), img,
                QRect(0, 0, std::max(1, img.width() - 1), std::max(1, img.height() - 1)));
  }

 private:
  CGeneralPropertyPage* m_page;
};

}  // namespace

CPropertyPage::CPropertyPage(int resourceId, const QString& caption)
    : m_resourceId(resourceId), m_caption(caption) {}

// The signal goes out even when the flag does not change; the sheet then simply works out its
// button again.
void CPropertyPage::SetModified(bool modified) {
  m_modified = modified;
  emit modifiedChanged(modified);
}

// ---- mail ----

CMailPropertyPage::CMailPropertyPage() : CPropertyPage(218, T("Mail-Server")) {
  auto* l = new QVBoxLayout(this);
  m_server = Edit(this, 538);
  m_port = Edit(this, 227);
  AddLabelled(l, this, T("Adresse:"), m_server);
  AddLabelled(l, this, T("SMTP - Port:"), m_port);
  l->addStretch();
  connect(m_server, &QLineEdit::textChanged, this, [this](const QString& t) {
    m_settings.server = S(t);
    SetModified(true);
  });
  connect(m_port, &QLineEdit::textChanged, this, [this](const QString& t) {
    // Text that is no number gives port 0, also while the edit is briefly empty during typing.
    m_settings.port = static_cast<int>(kv::parseInt(S(t)));
    SetModified(true);
  });
  // Only the struct is filled here and the edits stay empty until OnInitDialog. A page that is
  // never shown thus still has the stored values when Apply writes it.
  LoadSettings();
}

void CMailPropertyPage::LoadSettings() { m_settings.Load(kv::Profile::user()); }

void CMailPropertyPage::OnInitDialog() {
  // Filling the edits runs the textChanged handlers, which write into m_settings; the copy keeps
  // the values being shown apart from that.
  const CMailSettings s = m_settings;
  m_server->setText(Q(s.server));
  m_port->setText(QString::number(s.port));
  // Set explicitly, because setText with an unchanged text raises no signal. Showing the page is
  // therefore enough to enable Apply.
  SetModified(true);
}

// The handlers have kept m_settings current, so the controls are not read again.
bool CMailPropertyPage::OnApply() {
  m_settings.Store(kv::Profile::user());
  SetModified(false);
  return true;
}

// ---- user ----

CUserPropertyPage::CUserPropertyPage() : CPropertyPage(219, T("Benutzer")) {
  auto* l = new QVBoxLayout(this);
  m_name = Edit(this, 539);
  m_mail = Edit(this, 324);
  AddLabelled(l, this, T("Name:"), m_name);
  AddLabelled(l, this, T("E-Mail Adresse"), m_mail);
  l->addStretch();
  connect(m_name, &QLineEdit::textChanged, this, [this](const QString& t) {
    m_settings.name = S(t);
    SetModified(true);
  });
  connect(m_mail, &QLineEdit::textChanged, this, [this](const QString& t) {
    m_settings.mail = S(t);
    SetModified(true);
  });
  LoadSettings();
}

void CUserPropertyPage::LoadSettings() { m_settings.Load(kv::Profile::user()); }

// As on the mail page, a copy is shown while the handlers write to the struct, and the page counts
// as modified from its first showing.
void CUserPropertyPage::OnInitDialog() {
  const CUserSettings s = m_settings;
  m_name->setText(Q(s.name));
  m_mail->setText(Q(s.mail));
  SetModified(true);
}

bool CUserPropertyPage::OnApply() {
  m_settings.Store(kv::Profile::user());
  SetModified(false);
  return true;
}

// ---- test-rig watch ----

CUeberwachungsPropertyPage::CUeberwachungsPropertyPage()
    : CPropertyPage(224, T("Prüfstandsüberwachung")) {
  auto* l = new QVBoxLayout(this);
  m_watch = new QCheckBox(T("automatisches senden von E-Mails"), this);
  m_watch->setObjectName("542");
  l->addWidget(m_watch);
  m_group = new QGroupBox(this);
  m_group->setObjectName("546");
  auto* g = new QFormLayout(m_group);
  m_byMail = new QRadioButton(T("Empfänger: E-Mail-Adresse"), m_group);
  m_byMail->setObjectName("543");
  m_byPhone = new QRadioButton(T("Empfänger: Mobiltelefon"), m_group);
  m_byPhone->setObjectName("544");
  // The two exclude each other by the handlers, and both may be clear (option 0).
  m_byMail->setAutoExclusive(false);
  m_byPhone->setAutoExclusive(false);
  m_failMail = Edit(m_group, 545);
  m_failTel = Edit(m_group, 227);
  g->addRow(m_byMail);
  g->addRow(m_byPhone);
  g->addRow(new QLabel(T("E-Mail:"), m_group), m_failMail);
  g->addRow(new QLabel(T("Tel.Nr.:"), m_group), m_failTel);
  l->addWidget(m_group);
  l->addStretch();
  // clicked comes from the user and not from setChecked, so OnInitDialog has to call the handler
  // itself.
  connect(m_watch, &QCheckBox::clicked, this, &CUeberwachungsPropertyPage::OnWatchClicked);
  connect(m_byMail, &QRadioButton::clicked, this, [this] {
    m_byPhone->setChecked(!m_byMail->isChecked());
    if (m_byMail->isChecked()) m_settings.sendingOption = 1;
    SetModified(true);
  });
  connect(m_byPhone, &QRadioButton::clicked, this, [this] {
    m_byMail->setChecked(!m_byPhone->isChecked());
    if (m_byPhone->isChecked()) m_settings.sendingOption = 2;
    SetModified(true);
  });
  connect(m_failMail, &QLineEdit::textChanged, this, [this](const QString& t) {
    m_settings.failMail = S(t);
    SetModified(true);
  });
  connect(m_failTel, &QLineEdit::textChanged, this, [this](const QString& t) {
    m_settings.failTel = S(t);
    SetModified(true);
  });
  LoadSettings();
}

void CUeberwachungsPropertyPage::LoadSettings() { m_settings.Load(kv::Profile::user()); }

// The final call brings the group's enabled state in line with the check box and marks the page
// modified.
void CUeberwachungsPropertyPage::OnInitDialog() {
  const CTestBedSettings s = m_settings;
  m_failTel->setText(Q(s.failTel));
  m_failMail->setText(Q(s.failMail));
  m_watch->setChecked(s.watch);
  m_byMail->setChecked(s.sendingOption == 1);
  m_byPhone->setChecked(s.sendingOption == 2);
  OnWatchClicked();
}

// Switching the watch off only disables the recipient controls; addresses and the sending option
// are still stored on apply.
void CUeberwachungsPropertyPage::OnWatchClicked() {
  const bool on = m_watch->isChecked();
  // The group and everything in it; the values typed stay in the members.
  m_group->setEnabled(on);
  m_settings.watch = on;
  SetModified(true);
}

bool CUeberwachungsPropertyPage::OnApply() {
  m_settings.Store(kv::Profile::user());
  SetModified(false);
  return true;
}

// ---- company logo ----

CGeneralPropertyPage::CGeneralPropertyPage() : CPropertyPage(241, T("Firmenlogo")) {
  auto* l = new QVBoxLayout(this);
  m_frame = new LogoFrame(this);
  l->addWidget(m_frame, 1);
  auto* row = new QHBoxLayout;
  m_path = Edit(this, 556);
  auto* change = new QPushButton(T("Ändern"), this);
  change->setObjectName("555");
  row->addWidget(m_path, 1);
  row->addWidget(change);
  l->addLayout(row);
  // Every change of the text, typed or set by OnChange, reloads the preview. A half-typed path
  // that loads no picture leaves the frame blank.
  connect(m_path, &QLineEdit::textChanged, this, [this](const QString& t) {
    m_settings.path = S(t);
    LoadLogo();
    m_frame->update();
    SetModified(true);
  });
  connect(change, &QPushButton::clicked, this, &CGeneralPropertyPage::OnChange);
  LoadSettings();
}

void CGeneralPropertyPage::LoadSettings() { m_settings.Load(kv::Profile::user()); }

void CGeneralPropertyPage::OnInitDialog() {
  const std::string path = m_settings.path;
  m_path->setText(Q(path));
  // The same text raises no change: load the preview for it here.
  LoadLogo();
}

// The old image is dropped first, so an empty path or a failed load does not leave the previous
// picture on show.
void CGeneralPropertyPage::LoadLogo() {
  // The preview only; the program's cached logo stays until the page is applied.
  m_logo = QImage();
  if (m_settings.path.empty()) return;
  CPictureLoad load = LoadPictureFile(Q(m_settings.path));
  if (load.ok()) m_logo = load.image;
}

// The rectangle is relative to the inside of the frame line; paintEvent adds that offset. Without
// a picture the sizes are 0 and the result is an empty rectangle.
LogoRect CGeneralPropertyPage::PreviewRect() const {
  const QRect inner = m_frame->contentsRect();
  return PlaceLogo(inner.width(), inner.height(), m_logo.width(), m_logo.height());
}

// A cancelled dialog or an empty name keeps the present path. Otherwise setText is enough, since
// its handler stores the path, loads the preview and marks the page.
void CGeneralPropertyPage::OnChange() {
  CGdiplusFileOpenDialog dlg(QString(), QString(), 4, nullptr);
  if (dlg.exec() != QDialog::Accepted) return;
  const QString chosen = dlg.GetPathName();
  if (!chosen.isEmpty()) m_path->setText(chosen);
}

bool CGeneralPropertyPage::OnApply() {
  m_settings.Store(kv::Profile::user());
  // Now the program takes the new logo (printouts, the logo flag).
  kvgui::LoadCompanyLogo(Q(m_settings.path), true);
  SetModified(false);
  return true;
}

// The base version would reset only the path; the preview image has to follow it. The edit itself
// is filled again at the next opening.
void CGeneralPropertyPage::OnCancel() {
  LoadSettings();
  LoadLogo();
}

// ---- sheet ----

CExtPropertySheet::CExtPropertySheet(int captionId, QWidget* parent, int firstPage)
    : QDialog(parent), m_firstPage(firstPage) {
  setWindowTitle(Q(kv::LoadString(captionId)));
  auto* l = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  // The pages are members of the sheet, not heap objects. They are destroyed before the QDialog
  // base deletes its children, and each then leaves its parent, so none is deleted twice.
  for (CPropertyPage* p : pages()) {
    m_tabs->addTab(p, p->Caption());
    connect(p, &CPropertyPage::modifiedChanged, this, [this] {
      // All pages are asked, because clearing one page's flag must not disable Apply while another
      // still has changes.
      bool any = false;
      for (CPropertyPage* q : pages()) any = any || q->IsModified();
      m_apply->setEnabled(any);
    });
  }
  l->addWidget(m_tabs);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                       QDialogButtonBox::Apply, this);
  box->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
  box->button(QDialogButtonBox::Apply)->setText(T("Übernehmen"));
  m_apply = box->button(QDialogButtonBox::Apply);
  m_apply->setEnabled(false);
  l->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &CExtPropertySheet::accept);
  connect(box, &QDialogButtonBox::rejected, this, &CExtPropertySheet::reject);
  connect(m_apply, &QPushButton::clicked, this, &CExtPropertySheet::OnApplyNow);
  // Connected last: adding the first tab already changes the current index, and no page should be
  // filled during construction.
  connect(m_tabs, &QTabWidget::currentChanged, this, &CExtPropertySheet::Visit);
}

// Fills a page once per opening, so returning to a tab keeps what was typed there. An index
// outside 0 to 3, such as -1 for no tab, is ignored.
void CExtPropertySheet::Visit(int index) {
  if (index < 0 || index >= 4 || m_shown[static_cast<std::size_t>(index)]) return;
  m_shown[static_cast<std::size_t>(index)] = true;
  pages()[static_cast<std::size_t>(index)]->OnInitDialog();
}

int CExtPropertySheet::doModal() {
  // Forgetting the shown pages makes each one fill its controls again in this opening.
  m_shown = {};
  {
    // The first page is visited by the explicit call below, which also covers the case that its
    // tab is already current and no signal would come.
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(m_firstPage);
  }
  Visit(m_tabs->currentIndex());
  // The titles in their language first; then the sheet is never narrower than its tab row, so
  // that every tab and page shows whole.
  kvgui::TranslateWindowTexts(this);
  m_tabs->setMinimumWidth(m_tabs->tabBar()->sizeHint().width() + 8);
  return exec();
}

void CExtPropertySheet::OnApplyNow() {
  // Every page, the test-rig watch too: Apply stores what the person sees.
  kv::Profile::Batch batch(kv::Profile::user());
  for (CPropertyPage* p : pages()) p->OnApply();
}

// Pages not shown in this opening cannot have been edited, so they are not written. The inner
// scope ends the batch before the dialog closes.
void CExtPropertySheet::accept() {
  {
    kv::Profile::Batch batch(kv::Profile::user());
    for (std::size_t i = 0; i < 4; ++i)
      if (m_shown[i]) pages()[i]->OnApply();
  }
  QDialog::accept();
}

// Reloading brings back what the profile holds, so changes already stored with Apply survive and
// only later ones are lost.
void CExtPropertySheet::reject() {
  for (std::size_t i = 0; i < 4; ++i)
    if (m_shown[i]) pages()[i]->OnCancel();
  QDialog::reject();
}
