#pragma once
// CVideoDlg ("Windows Multi Media "): a window that plays a video or sound file beside a time
// plot, so that a measurement can be watched with the film taken during it. The plot view
// reads the playing position and moves it, both in seconds; the window tells when it goes, so
// that the view stops following it.
#include <QPointer>
#include <QWidget>

#include <optional>

class QMediaPlayer;
class QPushButton;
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
  bool Created() const { return m_created; }
  QMediaPlayer* player() const { return m_player; }
  QPushButton* openButton() const { return m_open; }

 signals:
  // The window is going (the view stops following the video).
  void closed();

 protected:
  // The "Open URL" question; empty when cancelled (tests answer it).
  virtual QString AskUrl();
  void closeEvent(QCloseEvent* event) override;

 private:
  QMediaPlayer* m_player = nullptr;
  QVideoWidget* m_video = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_library = nullptr;
  bool m_created = false;
};

}  // namespace kvgui
