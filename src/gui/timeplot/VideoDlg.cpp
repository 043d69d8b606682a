#include "gui/timeplot/VideoDlg.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace kvgui {

CVideoDlg::CVideoDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Windows Multi Media ");
  resize(600, 460);
  auto* layout = new QVBoxLayout(this);
  m_video = new QVideoWidget(this);
  m_video->setObjectName("1222");
  m_video->setMinimumSize(320, 240);
  layout->addWidget(m_video, 1);
  auto* row = new QHBoxLayout;
  m_open = new QPushButton("Open URL", this);
  m_open->setObjectName("1219");
  m_open->setDefault(true);
  m_library = new QPushButton("Go to Media Library", this);
  m_library->setObjectName("1221");
  m_library->hide();
  row->addWidget(m_open);
  row->addWidget(m_library);
  row->addStretch(1);
  layout->addLayout(row);
  connect(m_open, &QPushButton::clicked, this, &CVideoDlg::OnOpenUrl);
}

CVideoDlg::~CVideoDlg() {
  if (m_created) emit closed();
}

void CVideoDlg::Show() {
  show();
  m_created = true;
  OnOpenUrl();
}

double CVideoDlg::GetPosition() const { return m_player ? m_player->position() / 1000.0 : 0.0; }

void CVideoDlg::SetPosition(double seconds) {
  if (m_player) m_player->setPosition(static_cast<qint64>(seconds * 1000.0));
}

void CVideoDlg::Close() {
  if (m_player) m_player->stop();
  close();
}

QString CVideoDlg::AskUrl() {
  QDialog ask(this);
  ask.setWindowTitle("Open URL");
  auto* layout = new QVBoxLayout(&ask);
  layout->addWidget(new QLabel(
      "Enter the URL or path to a multimedia file on the Internet, your computer, or your network that you want to play.",
      &ask));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Open:", &ask));
  auto* edit = new QLineEdit(&ask);
  row->addWidget(edit, 1);
  auto* browse = new QPushButton("Browse...", &ask);
  row->addWidget(browse);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  connect(browse, &QPushButton::clicked, &ask, [&] {
    const QString path = QFileDialog::getOpenFileName(&ask, QString(), QString(),
                                                      "Media Files (*.avi *.mp4 *.mpg *.mpeg *.wmv *.mov *.mkv *.wav *.mp3)");
    if (!path.isEmpty()) edit->setText(path);
  });
  if (ask.exec() != QDialog::Accepted) return {};
  return edit->text();
}

void CVideoDlg::OnOpenUrl() {
  const QString text = AskUrl();
  if (text.isEmpty()) return;
  // The player is made for the first medium, so that a window without one needs no backend.
  if (!m_player) {
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(new QAudioOutput(this));
    m_player->setVideoOutput(m_video);
  }
  const QUrl url = QUrl::fromUserInput(text);
  m_player->setSource(url);
  m_player->play();
}

void CVideoDlg::closeEvent(QCloseEvent* event) {
  if (m_player) m_player->stop();
  if (m_created) {
    m_created = false;
    emit closed();
  }
  QWidget::closeEvent(event);
}

}  // namespace kvgui
