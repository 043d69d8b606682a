#include "core/general/MainDamageParams.h"

#include <cmath>
#include <type_traits>

#include "platform/Profile.h"
#include "platform/Text.h"

CMainDamageParams::CMainDamageParams(const CMainDamageParams* source) {
  if (source)
    *this = *source;
  else
    readProfile(kv::Profile::user());
}

CMainDamageParams::CMainDamageParams(const kv::Profile& profile) { readProfile(profile); }

void CMainDamageParams::readProfile(const kv::Profile& profile) {
  auto read = [&](const char* key, auto& field) {
    std::string text = profile.getString("Standard", key, "dummy");
    if (text == "dummy") return;
    double v = kv::parseDouble(text);
    using T = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_integral_v<T>)
      field = static_cast<T>(std::trunc(v));
    else
      field = v;
  };
  read("Standard_ELim", ELim);
  read("Standard_ELim_proc", ELimProc);
  read("Standard_LC", LC);
  read("Standard_tana_ten", TanaTen);
  read("Standard_tana_comp", TanaComp);
  read("Standard_k", k);
  read("Standard_ks", ks);
  read("Standard_mean_stress", MeanStress);
  read("Standard_haigh", Haigh);
  read("Standard_DEL", DEL);
}

double CMainDamageParams::DamageForAmplitude(double amplitude) const {
  return std::pow(amplitude / ELim, k) * DEL / LC;
}
