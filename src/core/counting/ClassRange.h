#pragma once
// CClassRange: one counted channel's class range, name and unit, as the damage result file
// keeps them for its reports.
#include <string>

class CClassRange {
 public:
  CClassRange() = default;
  virtual ~CClassRange() = default;

  int Channel = 0;
  double ClassWidth = 0.0;
  double Upper = 0.0;
  double Lower = 0.0;
  std::string Name;
  std::string Unit;
};
