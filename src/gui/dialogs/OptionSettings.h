#pragma once
// The program-wide options kept in profile section "Setting" (one letter shorter than the
// "Settings" of the RPC switch): mail server, user, test-rig watch and the company logo's
// picture file, all stored as texts; numbers are read back as decimal text (0 when the text is
// none). Also the placement of the logo preview.
#include <string>

namespace kv {
class Profile;
}

inline constexpr const char* kOptionSection = "Setting";

struct CMailSettings {
  std::string server;
  int port = 23;
  void Load(const kv::Profile& p);
  void Store(kv::Profile& p) const;  // "SMTP Port", then "SMTP Server"
};

struct CUserSettings {
  std::string name;
  std::string mail;
  void Load(const kv::Profile& p);
  void Store(kv::Profile& p) const;  // "Username", then "User Mailadr"
};

struct CTestBedSettings {
  bool watch = true;
  int sendingOption = 0;  // 0 neither, 1 mail, 2 mobile phone
  std::string failMail;
  std::string failTel;
  void Load(const kv::Profile& p);
  // "TestBedFailTel", "TestBedFailMail", "TestBedSendingOpt" ("0" for anything but 1 or 2),
  // "TestBedWatch".
  void Store(kv::Profile& p) const;
};

struct CLogoSettings {
  std::string path;
  void Load(const kv::Profile& p);
  void Store(kv::Profile& p) const;  // "Firm Logo"
};

// A whole-number rectangle in the preview's coordinates.
struct LogoRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const LogoRect&) const = default;
};

// Where a picture of bw x bh pixels is drawn in a frame of W x H: at its own size, centred,
// when it fits; otherwise shrunk by the smaller of the two scales and centred on the other
// axis.
LogoRect PlaceLogo(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight);
