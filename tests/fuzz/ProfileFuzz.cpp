// The profile file that stands for the user's registry: the input is the file. It is read, its
// values are taken in every type, and it is written back and read again.
#include "FuzzSupport.h"

#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("profile.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    kv::Profile profile(path);
    for (const std::string& section : profile.sections()) {
      for (const std::string& key : profile.keys(section)) {
        profile.getString(section, key, "dummy");
        profile.getInt(section, key, 0);
        profile.getBinary(section, key);
      }
    }
    profile.writeString("Settings", "Fuzz", "1");
    kv::Profile again(path);
    again.sections();
  });
}
