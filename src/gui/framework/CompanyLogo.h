#pragma once
// The company logo on printouts: a picture file the user names in the profile
// ("Setting"/"Firm Logo"), loaded once and kept for the program's life, drawn scaled into a
// box of 7000 by 1300 units, upright or turned a quarter for sideways pages.
#include <QImage>
#include <QString>

namespace kvgui {

class Painter;

// The kept logo, or a null image. An empty path takes the profile's; reload reads the file
// again. A file that cannot be read gives no logo.
QImage LoadCompanyLogo(const QString& path, bool reload);
// Reads the profile again and draws the logo ending at (x, y); false without a logo.
bool DrawCompanyLogo(Painter& dc, int x, int y, bool upright);

}  // namespace kvgui
