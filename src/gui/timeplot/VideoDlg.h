#pragma once
// CVideoDlg ("Windows Multi Media "): a window that plays a video or sound file beside a time
// plot, so that a measurement can be watched with the film taken during it. The plot view
// reads the playing position and moves it, both in seconds; the window tells when it goes, so
// that the view stops following it.
#include <QPointer>
#include <QWidget>

#include <optional>

class QListWidget;
class QMediaPlayer;
class QPushButton;
class QUrl;
class QVideoWidget;

namespace kvgui {

class CVideoDlg : public QWidget {
  Q_OBJECT
 public:
  explicit CVideoDlg(QWidget* parent = nullptr);
  ~CVideoDlg() override;

  // Shows the window and asks for a file at once ("Open URL").
  void Show();
  // The player's position in seconds; 0 without a player or a medium.
  double GetPosition() const;
  // Moves the player; nothing without a player.
  void SetPosition(double seconds);
  // The player goes and the window closes.
  void Close();
  // "Open URL": the address or path asked for, played when given.
  void OnOpenUrl();
  // "Go to Media Library": the full player, with the media this window has opened listed
  // beside the picture; choosing one plays it.
  void OnMediaLibrary();
  // The player's state changed; playing (3) brings the full player back to the embedded
  // picture.
  void OnPlayStateChange(int state);
  bool FullPlayer() const { return m_fullPlayer; }
  bool Created() const { return m_created; }
  QMediaPlayer* player() const { return m_player; }
  QPushButton* openButton() const { return m_open; }
  QPushButton* libraryButton() const { return m_library; }
  QListWidget* library() const { return m_libraryList; }

 signals:
  // The window is going (the view stops following the video).
  void closed();

 protected:
  // The "Open URL" question; empty when cancelled (tests answer it).
  virtual QString AskUrl();
  // Plays a medium; the player is made for the first one, so that a window without a medium
  // needs no media backend.
  virtual void PlayMedium(const QUrl& url);
  void closeEvent(QCloseEvent* event) override;

 private:
  QMediaPlayer* m_player = nullptr;
  QVideoWidget* m_video = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_library = nullptr;
  QListWidget* m_libraryList = nullptr;
  bool m_created = false;
  bool m_fullPlayer = false;
};

}  // namespace kvgui
