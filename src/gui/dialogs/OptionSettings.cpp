/*
 * Copies groups of options between plain structs and one section of a profile passed in by the
 * caller. Load replaces the members and Store writes them back as text, so a struct can be edited
 * freely in between; the logo placement is separate arithmetic without a profile.
 */
#include "gui/dialogs/OptionSettings.h"

#include <algorithm>

#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {
std::string Get(const kv::Profile& p, const char* key, const char* def = "") {
  return p.getString(kOptionSection, key, def);
}
int GetNumber(const kv::Profile& p, const char* key, const char* def) {
  return static_cast<int>(kv::parseInt(Get(p, key, def)));
}
void Put(kv::Profile& p, const char* key, const std::string& value) {
  p.writeString(kOptionSection, key, value);
}
}  // namespace

void CMailSettings::Load(const kv::Profile& p) {
  server = Get(p, "SMTP Server");
  port = GetNumber(p, "SMTP Port", "23");
}

void CMailSettings::Store(kv::Profile& p) const {
  Put(p, "SMTP Port", kv::format("%d", port));
  Put(p, "SMTP Server", server);
}

void CUserSettings::Load(const kv::Profile& p) {
  name = Get(p, "Username");
  mail = Get(p, "User Mailadr");
}

void CUserSettings::Store(kv::Profile& p) const {
  Put(p, "Username", name);
  Put(p, "User Mailadr", mail);
}

void CTestBedSettings::Load(const kv::Profile& p) {
  // Any number but 0 switches the watch on; Store writes it back as 1.
  watch = GetNumber(p, "TestBedWatch", "1") != 0;
  sendingOption = GetNumber(p, "TestBedSendingOpt", "0");
  failMail = Get(p, "TestBedFailMail");
  failTel = Get(p, "TestBedFailTel");
}

void CTestBedSettings::Store(kv::Profile& p) const {
  Put(p, "TestBedFailTel", failTel);
  Put(p, "TestBedFailMail", failMail);
  Put(p, "TestBedSendingOpt", sendingOption == 1 ? "1" : sendingOption == 2 ? "2" : "0");
  Put(p, "TestBedWatch", watch ? "1" : "0");
}

void CLogoSettings::Load(const kv::Profile& p) { path = Get(p, "Firm Logo"); }

void CLogoSettings::Store(kv::Profile& p) const { Put(p, "Firm Logo", path); }

// Empty sizes give an empty rectangle. A 401 x 101 picture in a 200 x 100 frame has scales 200/400
// = 0.5 and 100/100 = 1, so the width decides: the height is 50 (50.5 cut off) and the result is
// {0, 25, 200, 50}.
LogoRect PlaceLogo(int W, int H, int bw, int bh) {
  if (bw <= 0 || bh <= 0 || W <= 0 || H <= 0) return {};
  // The source is one pixel short of the picture on each axis, as the stretching copy takes it.
  const double sw = std::max(1, bw - 1);
  const double sh = std::max(1, bh - 1);
  const double sx = W < sw ? W / sw : 1.0;
  const double sy = H < sh ? H / sh : 1.0;
  if (sx == 1.0 && sy == 1.0) return {(W - bw) / 2, (H - bh) / 2, bw, bh};
  const double s = std::min(sx, sy);
  if (sx < sy) {
    const int h = static_cast<int>(s * bh);
    return {0, (H - h) / 2, W, h};
  }
  // The height decides, or both scales are equal: the full frame height is used and the width is
  // centred.
  const int w = static_cast<int>(s * bw);
  return {(W - w) / 2, 0, w, H};
}
