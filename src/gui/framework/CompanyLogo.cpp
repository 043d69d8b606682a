#include "gui/framework/CompanyLogo.h"

#include <QFile>
#include <QPainter>

#include "gui/framework/CompanyLogoBox.h"
#include "gui/framework/Painter.h"
#include "platform/Profile.h"

namespace kvgui {

namespace {
QImage& keptLogo() {
  static QImage logo;
  return logo;
}
bool& logoKept() {
  static bool kept = false;
  return kept;
}
}  // namespace

QImage LoadCompanyLogo(const QString& path, bool reload) {
  if (logoKept() && !keptLogo().isNull() && !reload) return keptLogo();
  QString name = path;
  if (name.isEmpty())
    name = QString::fromStdString(kv::Profile::user().getString("Setting", "Firm Logo", ""));
  QImage result;
  if (!name.isEmpty() && QFile::exists(name)) {
    QImage img(name);
    if (!img.isNull()) {
      // Transparent parts print on white.
      result = QImage(img.size(), QImage::Format_RGB32);
      result.fill(Qt::white);
      QPainter p(&result);
      p.drawImage(0, 0, img);
    }
  }
  keptLogo() = result;
  logoKept() = true;
  return result;
}

bool DrawCompanyLogo(Painter& dc, int x, int y, bool upright) {
  const QImage logo = LoadCompanyLogo({}, true);
  CompanyLogoPlacement place;
  if (logo.isNull() || !PlaceCompanyLogo(logo.width(), logo.height(), x, y, upright, place))
    return false;
  if (upright)  // the box grows upwards from y (height is negative)
    dc.drawImage(logo, place.left, place.top - place.height, place.width, place.height);
  else
    dc.drawImage(logo, {place.p0x, place.p0y}, {place.p1x, place.p1y}, {place.p2x, place.p2y});
  return true;
}

}  // namespace kvgui
