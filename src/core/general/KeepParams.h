#pragma once
// The switch "Settings"/"Keep_Params": a new RPC III file takes over the header parameters of
// the file it was derived from exactly when the stored text is "YES" (case counts).
namespace kv {
class Profile;
}

bool ReadKeepParams(const kv::Profile& profile);
// Writes "YES" or "NO"; false when the profile could not be written.
bool WriteKeepParams(kv::Profile& profile, bool keep);
