#include "core/general/KeepParams.h"

#include "platform/Profile.h"

bool ReadKeepParams(const kv::Profile& profile) {
  return profile.getString("Settings", "Keep_Params", "NO") == "YES";
}

bool WriteKeepParams(kv::Profile& profile, bool keep) {
  return profile.writeString("Settings", "Keep_Params", keep ? "YES" : "NO");
}
