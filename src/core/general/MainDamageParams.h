#pragma once
// CMainDamageParams: the S-N and mean-stress parameters of one channel. A record made without a
// source takes its defaults from the profile section "Standard" where the counting dialog's
// "Grundeinstellungen speichern" left them.
#include <cstdint>
#include <string>

namespace kv {
class Profile;
}

class CMainDamageParams {
 public:
  // A copy of `source`, or the defaults overlaid with the process-wide profile.
  explicit CMainDamageParams(const CMainDamageParams* source = nullptr);
  // The defaults overlaid with the given profile.
  explicit CMainDamageParams(const kv::Profile& profile);
  CMainDamageParams(const CMainDamageParams&) = default;
  CMainDamageParams& operator=(const CMainDamageParams&) = default;
  virtual ~CMainDamageParams() = default;

  // Damage of DEL cycles at amplitude S: (S / ELim)^k * DEL / LC.
  double DamageForAmplitude(double amplitude) const;

  double TanaTen = 0.0;        // "tan(a) Zug": mean-stress sensitivity in tension
  double TanaComp = 0.0;       // "tan(a) Druck": in compression
  double LC = 10000000.0;      // "DLW": cycle count at the knee
  double ELim = 1000.0;        // "SigmaD": endurance-limit amplitude
  double ELimProc = 10.0;      // "SigmaM [%]": bound of the corrected limit, percent of ELim
  double DEL = 200000.0;       // "DEL LW": reference cycles of damage-equivalent loads
  double k = 5.0;              // slope above the knee
  double ks = 5.0;             // "k'": slope below the knee
  std::int16_t ModK = 0;       // "mod. k": turn the S-N line when the limit is corrected
  std::int16_t MeanStress = 0; // 0 none, 1 "SigmaM const.", 2 "R const."
  std::int16_t Haigh = 0;      // Haigh-diagram selector (stored, not used by the damage sums)
  std::string Text1;
  std::string Text2;

 private:
  void readProfile(const kv::Profile& profile);
};
