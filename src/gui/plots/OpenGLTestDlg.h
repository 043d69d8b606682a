#pragma once
// The box animation window: COpenGLControl draws the box of an AnimationSettings record in an
// OpenGL view (fixed-function pipeline of a compatibility context) and plays the assigned
// channels of the time-history file step by step on a timer near 60 Hz; COpenGLTestDlg
// ("Animation") holds it with the view buttons, the speed and position sliders and the play
// controls.
#include <QDialog>
#include <QOpenGLFunctions_1_1>
#include <QMatrix4x4>
#include <QOpenGLWidget>
#include <QPointer>
#include <QTimer>
#include <QLineEdit>
#include <QSlider>

#include <memory>

#include "core/counting/BoxAnimation.h"

class CInputfile;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kvgui {

class COpenGLControl : public QOpenGLWidget, protected QOpenGLFunctions_1_1 {
  Q_OBJECT
 public:
  // The control opens the settings' file for reading and keeps it open for its life; a file
  // that cannot be opened plays nothing and leaves the box at rest.
  explicit COpenGLControl(AnimationSettings settings, QWidget* parent = nullptr);
  ~COpenGLControl() override;

  // Whether the platform can give this control an OpenGL context.
  static bool Available();
  // A compatibility-profile format, so that the fixed-function calls are served.
  static QSurfaceFormat Format();

  void SetPositionText(QLineEdit* edit) { m_positionText = edit; }
  void SetPositionSlider(QSlider* slider) { m_positionSlider = slider; }
  void SetViewFront() { setRotation(0, 0, 0); }
  void SetViewSide() { setRotation(0, -90, 0); }
  void SetViewTop() { setRotation(90, 0, 0); }
  void SetViewPerspective() { setRotation(15, -15, 0); }
  void Play() { m_playing = true; }
  void Stop() { m_playing = false; }
  bool Playing() const { return m_playing; }
  void SetPosition(int step) { m_clock.SetPosition(step); }
  // Reads step `step` of the file (limited to the file) and moves the corners.
  void SetFrame(std::int64_t step);
  void SetLocks(BoxLocks locks) { m_locks = locks; }
  BoxLocks Locks() const { return m_locks; }
  void Zoom(float delta) { m_zoom += delta; update(); }
  // One tick of the playback timer.
  void Tick();

  PlaybackClock& Clock() { return m_clock; }
  const BoxOffsets& Offsets() const { return m_offsets; }
  const AnimationSettings& Settings() const { return m_settings; }
  QTimer& Timer() { return m_timer; }
  // The camera: a 45° perspective of the window's aspect (a height of 0 counts as 1), looking
  // from 2 x 120 + zoom on the z axis at the origin, turned by the view's angles.
  QMatrix4x4 Projection() const;
  QMatrix4x4 ModelView() const;
  bool GlReady() const { return m_glReady; }
  float m_turnH = 0, m_turnV = 0;  // the Left/Right and Up/Down angles (kept, not drawn)

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void setRotation(float x, float y, float z);
  void drawBox();

  AnimationSettings m_settings;
  std::unique_ptr<CInputfile> m_file;
  PlaybackClock m_clock;
  BoxOffsets m_offsets;
  BoxLocks m_locks;
  bool m_playing = true;
  bool m_glReady = false;
  float m_rotX = 15, m_rotY = -15, m_rotZ = 0;
  float m_distance = 120.0f, m_zoom = 0.0f;
  int m_width = 1, m_height = 1;
  QTimer m_timer;
  QPointer<QLineEdit> m_positionText;
  QPointer<QSlider> m_positionSlider;
};

class COpenGLTestDlg : public QDialog {
  Q_OBJECT
 public:
  explicit COpenGLTestDlg(AnimationSettings settings, QWidget* parent = nullptr);
  ~COpenGLTestDlg() override;

  COpenGLControl* control() const { return m_control; }
  QPushButton* button(int id) const;
  QSlider* speedSlider() const { return m_speed; }
  QSlider* positionSlider() const { return m_position; }
  QLineEdit* positionText() const { return m_positionText; }
  QCheckBox* lockBox(int axis) const { return m_locks[axis]; }

 protected:
  void wheelEvent(QWheelEvent* e) override;

 private:
  COpenGLControl* m_control;
  std::unique_ptr<COpenGLControl> m_hidden;  // the control where no OpenGL window can be shown
  QSlider *m_speed, *m_position;
  QLineEdit* m_positionText;
  QCheckBox* m_locks[3];
};

}  // namespace kvgui
