/*
 * Lets the user edit the JPEG quality, the zoom percentage and three text tags of a picture. The
 * first two dialogs copy a public member into their control in onInitDialog and back in onOK, so
 * the member is set before the dialog opens and keeps its old value on cancel. The properties
 * dialog splits this into Prepare and Finish, with Run showing the dialog between them.
 */
#include "gui/pictures/PictureDialogsSmall.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;
}  // namespace

COptionsDlg::COptionsDlg(QWidget* parent) : kvgui::DialogBase(323, parent) {
  setWindowTitle(T("Optionen"));
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(T("JPEG &Quality"));
  m_slider = new QSlider(Qt::Horizontal);
  m_slider->setObjectName("JpegQuality");
  m_slider->setRange(0, 100);
  m_slider->setMinimumWidth(200);
  label->setBuddy(m_slider);
  m_text = new QLabel;
  // Room for four digits is reserved, so the slider keeps its width while the number grows from 0
  // to 100.
  m_text->setMinimumWidth(QFontMetrics(m_text->font()).horizontalAdvance("1000"));
  m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(label);
  row->addWidget(m_slider, 1);
  row->addWidget(m_text);
  body()->addLayout(row);
  connect(m_slider, &QSlider::valueChanged, this, [this](int v) { m_text->setText(QString::number(v)); });
}

bool COptionsDlg::onInitDialog() {
  m_slider->setValue(m_quality);
  // setValue signals only a change: a quality of 0 on a new slider, which already stands at 0,
  // would leave the label empty. Reading the slider back also shows the value after clamping, so
  // 120 appears as 100.
  m_text->setText(QString::number(m_slider->value()));
  return true;
}

bool COptionsDlg::onOK() {
  m_quality = m_slider->value();
  return true;
}

CZoomLevelDlg::CZoomLevelDlg(QWidget* parent) : kvgui::DialogBase(155, parent) {
  setWindowTitle(T("Zoom"));
  auto* form = new QFormLayout;
  m_box = new QSpinBox;
  m_box->setObjectName("ZoomPercent");
  m_box->setRange(3, 2000);
  m_box->setSuffix(" %");
  form->addRow(T("&Vergrößerung:"), m_box);
  body()->addLayout(form);
}

bool CZoomLevelDlg::onInitDialog() {
  // The box clamps to its range: a percentage of 1 is shown as 3, and OK then stores 3.
  m_box->setValue(m_percent);
  return true;
}

bool CZoomLevelDlg::onOK() {
  m_percent = m_box->value();
  return true;
}

QImagePropertiesDlg::QImagePropertiesDlg(QWidget* parent) : kvgui::DialogBase(4900, parent) {
  setWindowTitle(T("Bildeigenschaften"));
  auto* form = new QFormLayout;
  m_description = new QLineEdit;
  m_artist = new QLineEdit;
  m_rights = new QLineEdit;
  m_description->setObjectName("Description");
  m_artist->setObjectName("Artist");
  m_rights->setObjectName("Rights");
  form->addRow(T("&Beschreibung:"), m_description);
  form->addRow(T("&Autor:"), m_artist);
  form->addRow(T("&Copyright:"), m_rights);
  body()->addLayout(form);
  m_information = new QPlainTextEdit;
  m_information->setObjectName("Information");
  m_information->setReadOnly(true);
  m_information->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_information->setMinimumSize(460, 260);
  m_information->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  body()->addWidget(m_information, 1);
}

bool QImagePropertiesDlg::Prepare(const CPropertyList* source, const CPictureSummary& summary,
                                  CPropertyList* target, const QString& path) {
  if (!source) return false;
  // Without a target, Finish writes into the source itself despite its const. The list behind this
  // pointer must therefore be modifiable and must live until Finish has run.
  m_target = target ? target : const_cast<CPropertyList*>(source);
  QImageProperties props(const_cast<CPropertyList*>(source));
  std::string artist, description, rights;
  props.GetString(kTagArtist, artist);
  props.GetString(kTagImageDescription, description);
  props.GetString(kTagCopyright, rights);
  m_artist->setText(QString::fromStdString(artist));
  m_description->setText(QString::fromStdString(description));
  m_rights->setText(QString::fromStdString(rights));
  std::string info = path.isEmpty() ? std::string() : FormatPictureFileInfo(path.toStdString(), ": ");
  info += props.FormatAll(summary, {kTagArtist, kTagImageDescription, kTagCopyright}, ": ");
  // The text box takes a plain line feed as its line end, so the pairs are reduced to one
  // character.
  m_information->setPlainText(QString::fromStdString(info).replace("\r\n", "\n"));
  return true;
}

// Needs an earlier Prepare, which sets m_target. On OK all three fields are written, including
// unchanged and empty ones; otherwise the items stay untouched.
bool QImagePropertiesDlg::Finish(bool accepted) {
  if (!accepted || !m_target) return false;
  QImageProperties props(m_target);
  props.SetString(kTagArtist, m_artist->text().toStdString());
  props.SetString(kTagImageDescription, m_description->text().toStdString());
  props.SetString(kTagCopyright, m_rights->text().toStdString());
  return true;
}

bool QImagePropertiesDlg::Run(const CPropertyList* source, const CPictureSummary& summary,
                              CPropertyList* target, const QString& path) {
  if (!Prepare(source, summary, target, path)) return false;
  return Finish(doModal() == QDialog::Accepted);
}
