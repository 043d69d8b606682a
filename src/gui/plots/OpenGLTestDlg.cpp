/*
 * Turns recorded channel values into a moving wire box. While playing, a timer tick takes the next
 * step from the clock, reads that row of the input file, converts it to corner offsets and
 * requests a repaint, which sets up the camera matrices and draws corners and edges. The dialog's
 * buttons and sliders act on the control or on its clock. In return the control writes the step
 * into the dialog's text field and position slider, with the slider's signals blocked so that the
 * two do not feed each other.
 */
#include "gui/plots/OpenGLTestDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QMatrix4x4>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "platform/Format.h"

namespace kvgui {

namespace {

using text::T;

// Returns null when no path is set, when no reader is made for the format code, or when opening or
// reading the header fails. The control tests for null and then runs without file data. The
// buffers are allocated after the header has been read.
std::unique_ptr<CInputfile> openBoxAnimationFile(const AnimationSettings& s) {
  if (s.file.empty()) return nullptr;
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(s.file), s.formatCode));
  if (!f || !f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f->ReadHeader(0)) return nullptr;
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

}  // namespace

// The initialisers read m_settings, because the parameter has been moved from by then. They rely
// on the member order in the class: settings, file, clock. The clock takes its length from the
// opened file, or 0 without one.
COpenGLControl::COpenGLControl(AnimationSettings settings, QWidget* parent)
    : QOpenGLWidget(parent), m_settings(std::move(settings)), m_file(openBoxAnimationFile(m_settings)),
      m_clock(m_settings.stepCount, m_file ? m_file->GetSampleCount(-1) : 0u) {
  // Has to happen before the widget is first shown, as Qt creates the context with the format set
  // at that time.
  setFormat(Format());
  setMinimumSize(200, 200);
  // The playback runs near 60 frames a second; each frame advances by the speed.
  m_timer.setInterval(16);
  connect(&m_timer, &QTimer::timeout, this, &COpenGLControl::Tick);
  m_timer.start();
}

COpenGLControl::~COpenGLControl() {
  m_timer.stop();
  // The buffers are given back while the file is still open; without a file there is nothing to
  // release.
  if (m_file) {
    m_file->FreeBuffers();
    m_file->Close();
  }
}

bool COpenGLControl::Available() {
  // Some platforms (the offscreen one among them) have no OpenGL at all; a GL widget shown
  // there takes the program down, so the window asks first.
  static const bool available = [] {
    // The test runs at the first call and its result is kept for the life of the program. The
    // surface takes the format the context really received, so that the two match in makeCurrent.
    // The context is released before the surface goes out of scope.
    QOpenGLContext context;
    context.setFormat(Format());
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current) context.doneCurrent();
    return current;
  }();
  return available;
}

QSurfaceFormat COpenGLControl::Format() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  f.setDepthBufferSize(16);
  return f;
}

void COpenGLControl::setRotation(float x, float y, float z) {
  m_rotX = x;
  m_rotY = y;
  m_rotZ = z;
  update();
}

void COpenGLControl::SetFrame(std::int64_t step) {
  m_clock.SetPosition(step);
  // The step is read back from the clock, so that the file access, the text and the slider all use
  // the clock's value instead of the requested one.
  step = m_clock.Step();
  if (m_file) {
    double* row = m_file->ReadStepPhysical(static_cast<std::uint64_t>(step));
    // A null row leaves the offsets of the previous step in place. Element 0 is overwritten in the
    // reader's own row, so OffsetsForStep sees 0 there whatever the file delivered.
    if (row) {
      row[0] = 0.0;
      m_offsets = OffsetsForStep(m_settings, row, m_file->GetChannelCount(), m_locks);
    }
  } else {
    m_offsets = OffsetsForStep(m_settings, nullptr, 0, m_locks);
  }
  const std::uint64_t total = m_file ? m_file->GetSampleCount(-1) : 0u;
  if (m_positionText) m_positionText->setText(QString::fromStdString(kv::format("%i/%i", static_cast<int>(step), static_cast<int>(total))));
  if (m_positionSlider) {
    // Without the blocker setValue would emit valueChanged, and the dialog's handler would write
    // the slider's value back into the clock during playback.
    const QSignalBlocker block(m_positionSlider);
    m_positionSlider->setValue(static_cast<int>(step));
  }
  update();
}

void COpenGLControl::Tick() {
  // While stopped the offsets stay as they are and the box is just repainted. A position set
  // meanwhile is held by the clock and is where the next Advance starts from.
  if (m_playing) SetFrame(m_clock.Advance());
  else update();
}

void COpenGLControl::initializeGL() {
  // Without a context of the fixed-function kind the control stays blank.
  m_glReady = context() && initializeOpenGLFunctions();
  if (!m_glReady) return;
  glShadeModel(GL_SMOOTH);
  glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void COpenGLControl::resizeGL(int w, int h) {
  // At least 1 each, because Projection divides the width by the height.
  m_width = std::max(1, w);
  m_height = std::max(1, h);
}

QMatrix4x4 COpenGLControl::Projection() const {
  QMatrix4x4 projection;
  projection.perspective(45.0f, static_cast<float>(m_width) / static_cast<float>(m_height), 10.0f, 1000.0f);
  return projection;
}

QMatrix4x4 COpenGLControl::ModelView() const {
  QMatrix4x4 view;
  // With zoom 0 the eye stands at z = 240; a positive zoom moves it away. Each rotate multiplies
  // from the right, so a corner is turned about z first, then y, then x.
  view.lookAt(QVector3D(0, 0, 2.0f * m_distance + m_zoom), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
  view.rotate(m_rotX, 1, 0, 0);
  view.rotate(m_rotY, 0, 1, 0);
  view.rotate(m_rotZ, 0, 0, 1);
  return view;
}

void COpenGLControl::paintGL() {
  if (!m_glReady) return;
  // Qt passes logical sizes to resizeGL while glViewport counts device pixels: a width of 420 at a
  // ratio of 1.5 needs 630.
  const qreal dpr = devicePixelRatioF();
  glViewport(0, 0, static_cast<GLsizei>(m_width * dpr), static_cast<GLsizei>(m_height * dpr));
  const QMatrix4x4 projection = Projection();
  glMatrixMode(GL_PROJECTION);
  // QMatrix4x4 stores its data column by column, the layout glLoadMatrixf expects, so no
  // transposing is needed.
  glLoadMatrixf(projection.constData());
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const QMatrix4x4 view = ModelView();
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(view.constData());
  drawBox();
}

void COpenGLControl::drawBox() {
  glColor3f(0.0f, 0.0f, 0.0f);
  const auto corners = BoxCorners(m_settings.width, m_settings.length, m_settings.height, m_offsets);
  // A small cube marks each corner.
  for (const BoxPoint& c : corners) {
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y), z = static_cast<float>(c.z);
    // Half the edge length, so a marker is 2 units wide whatever the size of the box.
    const float e = 1.0f;
    glBegin(GL_QUADS);
    glVertex3f(x - e, y - e, z + e); glVertex3f(x + e, y - e, z + e); glVertex3f(x + e, y + e, z + e); glVertex3f(x - e, y + e, z + e);
    glVertex3f(x - e, y - e, z - e); glVertex3f(x - e, y + e, z - e); glVertex3f(x + e, y + e, z - e); glVertex3f(x + e, y - e, z - e);
    glVertex3f(x - e, y + e, z - e); glVertex3f(x - e, y + e, z + e); glVertex3f(x + e, y + e, z + e); glVertex3f(x + e, y + e, z - e);
    glVertex3f(x - e, y - e, z - e); glVertex3f(x + e, y - e, z - e); glVertex3f(x + e, y - e, z + e); glVertex3f(x - e, y - e, z + e);
    glVertex3f(x + e, y - e, z - e); glVertex3f(x + e, y + e, z - e); glVertex3f(x + e, y + e, z + e); glVertex3f(x + e, y - e, z + e);
    glVertex3f(x - e, y - e, z - e); glVertex3f(x - e, y - e, z + e); glVertex3f(x - e, y + e, z + e); glVertex3f(x - e, y + e, z - e);
    glEnd();
  }
  glBegin(GL_LINES);
  // GL_LINES joins the vertices in pairs, so the two corner indices of an edge must follow each
  // other directly.
  for (const auto& edge : kBoxEdges)
    for (int k : edge) {
      const BoxPoint& c = corners[static_cast<std::size_t>(k)];
      glVertex3d(c.x, c.y, c.z);
    }
  glEnd();
}

void COpenGLControl::wheelEvent(QWheelEvent* e) {
  // Turning the wheel up moves the eye 2 units away. Accepting the event keeps it from reaching
  // the dialog, whose own handler uses steps of 5 with the opposite sign.
  Zoom(e->angleDelta().y() > 0 ? 2.0f : -2.0f);
  e->accept();
}

// ---- dialog -----------------------------------------------------------------------------------

COpenGLTestDlg::COpenGLTestDlg(AnimationSettings settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(T("Animation"));
  auto* layout = new QHBoxLayout(this);
  if (COpenGLControl::Available()) {
    m_control = new COpenGLControl(std::move(settings), this);
    m_control->setMinimumSize(420, 360);
    layout->addWidget(m_control, 1);
  } else {
    // Without OpenGL the playback still runs (position and slider move), the box is not drawn.
    m_hidden = std::make_unique<COpenGLControl>(std::move(settings), nullptr);
    // The control has no parent here and belongs to m_hidden; m_control is a plain pointer in both
    // branches, so the handlers below need no distinction.
    m_control = m_hidden.get();
    auto* none = new QLabel(T("OpenGL ist auf diesem System nicht verfügbar."));
    none->setMinimumSize(420, 360);
    none->setAlignment(Qt::AlignCenter);
    layout->addWidget(none, 1);
  }
  auto* side = new QGridLayout;
  layout->addLayout(side);
  // Creates a button, tags it with the id that button() searches for, and places it in the grid.
  // The dialog is the connection's context, so the handler ends with it.
  auto add = [&](int id, const char* text, int row, int column, auto fn) {
    auto* b = new QPushButton(T(text));
    SetControlId(b, id);
    connect(b, &QPushButton::clicked, this, fn);
    side->addWidget(b, row, column);
    return b;
  };
  add(1031, "Left", 0, 0, [this] { m_control->m_turnH = -45; });
  add(1032, "Right", 0, 1, [this] { m_control->m_turnH = 45; });
  add(1033, "Up", 1, 0, [this] { m_control->m_turnV = 45; });
  add(1034, "Down", 1, 1, [this] { m_control->m_turnV = -45; });
  add(1035, "Front", 2, 0, [this] { m_control->SetViewFront(); });
  add(1036, "Seite", 2, 1, [this] { m_control->SetViewSide(); });
  add(1037, "Oben", 3, 0, [this] { m_control->SetViewTop(); });
  add(1038, "Perspektive", 3, 1, [this] { m_control->SetViewPerspective(); });
  m_positionText = new QLineEdit;
  m_positionText->setReadOnly(true);
  SetControlId(m_positionText, 1039);
  side->addWidget(m_positionText, 4, 0, 1, 2);
  add(1040, "Schneller", 5, 0, [this] { m_control->Clock().Faster(); });
  add(1041, "Langsamer", 5, 1, [this] { m_control->Clock().Slower(); });
  const char* lockTexts[3] = {"X-Sperren", "Y-Sperren", "Z-Sperren"};
  for (int a = 0; a < 3; ++a) {
    m_locks[a] = new QCheckBox(T(lockTexts[a]));
    SetControlId(m_locks[a], 1042 + a);
    // A change of one box passes the state of all three, since SetLocks replaces the whole set.
    connect(m_locks[a], &QCheckBox::toggled, this, [this] {
      m_control->SetLocks({m_locks[0]->isChecked(), m_locks[1]->isChecked(), m_locks[2]->isChecked()});
    });
    side->addWidget(m_locks[a], 6 + a, 0, 1, 2);
  }
  m_speed = new QSlider(Qt::Horizontal);
  SetControlId(m_speed, 1045);
  m_speed->setRange(1, 10);
  // Set before the connection is made, so the starting value 5 does not change the clock's speed.
  m_speed->setValue(5);
  connect(m_speed, &QSlider::valueChanged, this, [this](int v) { m_control->Clock().SetSpeed(SpeedForSlider(v, m_control->Clock().Speed())); });
  side->addWidget(m_speed, 9, 0, 1, 2);
  add(1046, "Play", 10, 0, [this] { m_control->Play(); });
  add(1047, "Stopp", 10, 1, [this] { m_control->Stop(); });
  add(1048, "Schritt vor", 11, 0, [] {});
  add(1049, "Schritt zurück", 11, 1, [] {});
  m_position = new QSlider(Qt::Horizontal);
  SetControlId(m_position, 1050);
  const std::int64_t steps = m_control->Clock().Steps();
  // QSlider works with int, so a longer file is cut to INT32_MAX positions. With 0 steps Qt
  // reduces the range to the single value 1.
  m_position->setRange(1, static_cast<int>(std::min<std::int64_t>(steps, INT32_MAX)));
  m_position->setValue(1);
  connect(m_position, &QSlider::valueChanged, this, [this](int v) { m_control->SetPosition(v); });
  side->addWidget(m_position, 12, 0, 1, 2);
  add(1, "Beenden", 13, 0, [this] { accept(); });
  add(2, "Abbrechen", 13, 1, [this] { reject(); });
  side->setRowStretch(14, 1);
  // Handed over last because both widgets are created after the control. The timer is already
  // running, but its ticks need the event loop and cannot arrive within this constructor.
  m_control->SetPositionText(m_positionText);
  m_control->SetPositionSlider(m_position);
}

COpenGLTestDlg::~COpenGLTestDlg() = default;

QPushButton* COpenGLTestDlg::button(int id) const {
  // Searches all descendants of the dialog and gives null for an unknown id.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (ControlIdOf(b) == id) return b;
  return nullptr;
}

void COpenGLTestDlg::wheelEvent(QWheelEvent* e) {
  m_control->Zoom(e->angleDelta().y() > 0 ? -5.0f : 5.0f);
  e->accept();
}

}  // namespace kvgui
