#include "gui/pictures/Scanner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>

#include <sane/sane.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace {

using kvgui::text::T;

std::unique_ptr<CScannerSource>& Current() {
  static std::unique_ptr<CScannerSource> source;
  return source;
}

// Sets an option by name when the device has it (the scan mode, for a colour picture).
void SetStringOption(SANE_Handle h, const char* name, const char* value) {
  SANE_Int count = 0;
  if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    if (!d || !d->name || std::string(d->name) != name || d->type != SANE_TYPE_STRING) continue;
    if (!SANE_OPTION_IS_SETTABLE(d->cap)) return;
    std::vector<char> v(static_cast<std::size_t>(std::max<SANE_Int>(d->size, 64)), 0);
    kv::snprintfC(v.data(), v.size(), "%s", value);
    sane_control_option(h, i, SANE_ACTION_SET_VALUE, v.data(), nullptr);
    return;
  }
}

}  // namespace

CScannerSource& Scanner() {
  if (!Current()) {
    Current() = std::make_unique<CSaneScanner>();
    // SANE is closed with the application, while its device libraries are still whole: at the
    // process's end their own data go before a static of ours, and closing then crashed.
    qAddPostRoutine([] { Current().reset(); });
  }
  return *Current();
}

void SetScanner(std::unique_ptr<CScannerSource> source) { Current() = std::move(source); }

struct CSaneScanner::State {
  std::mutex mutex;
  std::condition_variable done;
  bool looked = false;
  bool initialised = false;
  QStringList devices;
  QString chosen;
};

CSaneScanner::CSaneScanner() : m_state(std::make_shared<State>()) {
  std::thread([state = m_state] {
    SANE_Int version = 0;
    QStringList found;
    const bool ok = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    if (ok) {
      const SANE_Device** list = nullptr;
      if (sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD && list)
        for (int i = 0; list[i]; ++i) found << QString::fromLocal8Bit(list[i]->name);
    }
    std::lock_guard lock(state->mutex);
    state->initialised = ok;
    state->devices = found;
    if (!found.isEmpty()) state->chosen = found.front();
    state->looked = true;
    state->done.notify_all();
  }).detach();
}

CSaneScanner::~CSaneScanner() {
  // A lookup still under way is not waited for (the program may be ending); it keeps its own
  // state and SANE stays open until the process ends.
  std::lock_guard lock(m_state->mutex);
  if (m_state->looked && m_state->initialised) sane_exit();
}

bool CSaneScanner::IsAvailable() {
  std::lock_guard lock(m_state->mutex);
  return m_state->looked && !m_state->devices.isEmpty();
}

QStringList CSaneScanner::Devices() {
  std::unique_lock lock(m_state->mutex);
  m_state->done.wait(lock, [this] { return m_state->looked; });
  return m_state->devices;
}

bool CSaneScanner::SelectSource(QWidget* parent) {
  const QStringList devices = Devices();
  if (devices.isEmpty()) return false;
  bool ok = false;
  const QString chosen = QInputDialog::getItem(parent, T("Auswahl Quelle"), T("Scanner:"), devices,
                                               std::max(0, static_cast<int>(devices.indexOf(m_state->chosen))),
                                               false, &ok);
  if (!ok) return false;
  std::lock_guard lock(m_state->mutex);
  m_state->chosen = chosen;
  return true;
}

std::optional<QImage> CSaneScanner::Acquire(QWidget*, QString& error) {
  Devices();
  QString device;
  {
    std::lock_guard lock(m_state->mutex);
    device = m_state->chosen;
  }
  if (device.isEmpty()) {
    error = T("Kein Scanner gefunden.");
    return std::nullopt;
  }
  SANE_Handle h = nullptr;
  if (const SANE_Status s = sane_open(device.toLocal8Bit().constData(), &h); s != SANE_STATUS_GOOD) {
    error = T("Der Scanner %1 kann nicht geöffnet werden: %2").arg(device, QString::fromLocal8Bit(sane_strstatus(s)));
    return std::nullopt;
  }
  SetStringOption(h, "mode", "Color");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::optional<QImage> result;
  SANE_Status s = sane_start(h);
  SANE_Parameters p{};
  if (s == SANE_STATUS_GOOD) s = sane_get_parameters(h, &p);
  std::vector<unsigned char> data;
  if (s == SANE_STATUS_GOOD) {
    unsigned char buffer[1 << 15];
    SANE_Int got = 0;
    // Lines may be unknown in advance (-1); the picture ends with the data.
    while ((s = sane_read(h, buffer, sizeof buffer, &got)) == SANE_STATUS_GOOD) {
      data.insert(data.end(), buffer, buffer + got);
      if (data.size() > (std::size_t(1) << 31)) break;
    }
    if (s == SANE_STATUS_EOF) s = SANE_STATUS_GOOD;
  }
  sane_cancel(h);
  sane_close(h);
  QApplication::restoreOverrideCursor();
  if (s == SANE_STATUS_CANCELLED) return std::nullopt;
  if (s != SANE_STATUS_GOOD) {
    error = T("Fehler beim Scannen: %1").arg(QString::fromLocal8Bit(sane_strstatus(s)));
    return std::nullopt;
  }
  const int bpl = p.bytes_per_line, width = p.pixels_per_line;
  const int lines = bpl > 0 ? static_cast<int>(data.size() / std::size_t(bpl)) : 0;
  const bool rgb = p.format == SANE_FRAME_RGB, grey = p.format == SANE_FRAME_GRAY;
  if (width <= 0 || lines <= 0 || (!rgb && !grey) || (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
    error = T("Der Scanner liefert ein Bild, das das Programm nicht lesen kann.");
    return std::nullopt;
  }
  QImage img(width, lines, QImage::Format_RGB888);
  for (int y = 0; y < lines; ++y) {
    const unsigned char* in = data.data() + std::size_t(y) * bpl;
    uchar* out = img.scanLine(y);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        const int sample = rgb ? 3 * x + c : x;
        unsigned v;
        if (p.depth == 8) v = in[sample];
        else if (p.depth == 16) v = in[2 * sample + 1];  // the high byte (little-endian host)
        else v = (in[sample / 8] >> (7 - sample % 8)) & 1 ? 0 : 255;  // 1 is black
        out[3 * x + c] = static_cast<uchar>(v);
      }
  }
  result = img;
  return result;
}
