/*
 * Plays a medium in a window of its own and keeps a list of the media opened there. An address
 * from AskUrl goes through OnOpenUrl into the list and on to PlayMedium, which list entries reach
 * directly when activated. The player exists only from the first medium on, so the position
 * methods and the closing code test for it. m_created is set by Show and cleared on closing, which
 * ties closed() to a window that was really shown.
 */
#include "gui/timeplot/VideoDlg.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "gui/framework/QtText.h"

namespace kvgui {

CVideoDlg::CVideoDlg(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Windows Multi Media ");
  resize(600, 460);
  auto* layout = new QVBoxLayout(this);
  m_video = new QVideoWidget(this);
  m_video->setObjectName("1222");
  m_video->setMinimumSize(320, 240);
  auto* picture = new QHBoxLayout;
  picture->addWidget(m_video, 1);
  m_libraryList = new QListWidget(this);
  m_libraryList->setMaximumWidth(220);
  m_libraryList->hide();
  picture->addWidget(m_libraryList);
  layout->addLayout(picture, 1);
  auto* row = new QHBoxLayout;
  m_open = new QPushButton(kvgui::text::T("URL öffnen"), this);
  m_open->setObjectName("1219");
  m_open->setDefault(true);
  m_library = new QPushButton(kvgui::text::T("Zur Medienbibliothek"), this);
  m_library->setObjectName("1221");
  m_library->hide();
  row->addWidget(m_open);
  row->addWidget(m_library);
  row->addStretch(1);
  layout->addLayout(row);
  connect(m_open, &QPushButton::clicked, this, &CVideoDlg::OnOpenUrl);
  connect(m_library, &QPushButton::clicked, this, &CVideoDlg::OnMediaLibrary);
  // Each entry carries its full URL under UserRole; the visible text may be just a file name.
  connect(m_libraryList, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { PlayMedium(item->data(Qt::UserRole).toUrl()); });
}

// Reports the end only if closeEvent has not done so, as that clears m_created.
CVideoDlg::~CVideoDlg() {
  if (m_created) emit closed();
}

void CVideoDlg::Show() {
  show();
  // Set before the question, because AskUrl blocks until it is answered.
  m_created = true;
  OnOpenUrl();
}

double CVideoDlg::GetPosition() const { return m_player ? m_player->position() / 1000.0 : 0.0; }

// The player counts in whole milliseconds, so fractions are cut off: 1.2345 s becomes 1234.
void CVideoDlg::SetPosition(double seconds) {
  if (m_player) m_player->setPosition(static_cast<qint64>(seconds * 1000.0));
}

// Closing leads to closeEvent, which sends closed().
void CVideoDlg::Close() {
  if (m_player) m_player->stop();
  close();
}

QString CVideoDlg::AskUrl() {
  QDialog ask(this);
  ask.setWindowTitle(kvgui::text::T("URL öffnen"));
  auto* layout = new QVBoxLayout(&ask);
  layout->addWidget(new QLabel(
      kvgui::text::T("Adresse oder Pfad der Multimedia-Datei im Internet, auf dem Rechner oder im Netzwerk, die abgespielt werden soll."),
      &ask));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(kvgui::text::T("Öffnen:"), &ask));
  auto* edit = new QLineEdit(&ask);
  row->addWidget(edit, 1);
  auto* browse = new QPushButton(kvgui::text::T("Durchsuchen..."), &ask);
  row->addWidget(browse);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  // Capturing by reference works here because the button can only be clicked while exec() below is
  // running, when the locals still exist.
  connect(browse, &QPushButton::clicked, &ask, [&] {
    const QString path = QFileDialog::getOpenFileName(&ask, QString(), QString(),
                                                      kvgui::text::T("Mediendateien (*.avi *.mp4 *.mpg *.mpeg *.wmv *.mov *.mkv *.wav *.mp3)"));
    if (!path.isEmpty()) edit->setText(path);
  });
  // Cancel and an empty line look the same to OnOpenUrl, which then leaves the current medium
  // playing.
  if (ask.exec() != QDialog::Accepted) return {};
  return edit->text();
}

void CVideoDlg::OnOpenUrl() {
  const QString text = AskUrl();
  if (text.isEmpty()) return;
  const QUrl url = QUrl::fromUserInput(text);
  // Every medium opened here is in the library once.
  bool listed = false;
  // Compares URLs and not captions, so two files of the same name in different folders each get an
  // entry.
  for (int i = 0; i < m_libraryList->count() && !listed; ++i)
    listed = m_libraryList->item(i)->data(Qt::UserRole).toUrl() == url;
  if (!listed) {
    // Passing the list as parent both appends the item and hands over its ownership.
    auto* item = new QListWidgetItem(url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.toString(),
                                     m_libraryList);
    item->setData(Qt::UserRole, url);
    item->setToolTip(url.toDisplayString());
  }
  PlayMedium(url);
}

void CVideoDlg::PlayMedium(const QUrl& url) {
  // Player, outputs and connection are made once; later media only replace the source, so a state
  // change is not reported several times.
  if (!m_player) {
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(new QAudioOutput(this));
    m_player->setVideoOutput(m_video);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
      if (state == QMediaPlayer::PlayingState) OnPlayStateChange(3);
    });
  }
  m_player->setSource(url);
  m_player->play();
}

void CVideoDlg::OnMediaLibrary() {
  m_fullPlayer = true;
  m_libraryList->show();
}

void CVideoDlg::OnPlayStateChange(int state) {
  // Only a start of playback after OnMediaLibrary hides the list; otherwise there is nothing to
  // take back.
  if (state != 3 || !m_fullPlayer) return;
  m_fullPlayer = false;
  m_libraryList->hide();
}

void CVideoDlg::closeEvent(QCloseEvent* event) {
  if (m_player) m_player->stop();
  if (m_created) {
    // Cleared before the signal, so that neither a receiver calling Close() nor the destructor
    // sends closed() a second time.
    m_created = false;
    emit closed();
  }
  QWidget::closeEvent(event);
}

}  // namespace kvgui
