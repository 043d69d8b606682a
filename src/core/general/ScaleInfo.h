#pragma once
// The axis-scale record that plot documents keep per curve, and the channel-description record
// (number text, name, a further text and the channel's upper and lower value) that scale and
// header dialogs show. Plain data; every range is the pair (maximum, minimum).
#include <string>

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

class CChannelInfo {
 public:
  virtual ~CChannelInfo() = default;

  std::string numberText;  // the channel number as text ("%02d")
  std::string name;
  std::string text3;
  double upper = 0;
  double lower = 0;
};
