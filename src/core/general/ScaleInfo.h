#pragma once
// The axis-scale record that plot documents keep per curve, and the channel-description record
// (number text, name, a further text and the channel's upper and lower value) that scale and
// header dialogs show. Plain data; every range is the pair (maximum, minimum).
#include <memory>
#include <string>
#include <vector>

class CScaleInfo {
 public:
  virtual ~CScaleInfo() = default;

  int xAuto = 1;
  double xMax = 0, xMin = 0;
  double xLogMax = 0, xLogMin = 0;
  double xFurther1 = 0, xFurther2 = 0;

  int yAuto = 1;
  double yMax = 0, yMin = 0;
  double yLogMax = 0, yLogMin = 0;
  double yFurther1 = 0, yFurther2 = 0;  // the time plot keeps the physical max and min here

  double y2Max = 0, y2Min = 0;
  double y2LogMax = 0, y2LogMin = 0;
  double y2Further1 = 0, y2Further2 = 0;
};

// One record for several curves, as the axis-scale dialogs offer it: a copy of record 0 in
// which every maximum and both automatic flags take the largest value of all records and every
// minimum the smallest, so that the merged range covers each curve's. The logarithmic x pair
// stays that of record 0; the further values, which no dialog shows, take the largest value.
// An empty list gives a new record; null entries are passed over.
CScaleInfo MergeScaleInfos(const std::vector<std::unique_ptr<CScaleInfo>>& records);

class CChannelInfo {
 public:
  virtual ~CChannelInfo() = default;

  std::string numberText;  // the channel number as text ("%02d")
  std::string name;
  std::string text3;
  double upper = 0;
  double lower = 0;
};
