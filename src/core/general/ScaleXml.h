#pragma once
// Axis scale records (X axis and two Y axes) that write themselves into an XML document under
// a named element with a "type" attribute and read themselves back.
#include <string_view>

#include "core/general/XXMLFile.h"

class CXObject {
 public:
  virtual ~CXObject() = default;
};

template <class T>
class CInterval : public CXObject {
 public:
  T min{};
  T max{};
};

class CDInterval : public CInterval<double> {
 public:
  bool WriteXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const;
  bool ReadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name);
};

class CScaleAxis : public CXObject {
 public:
  int autoScale = 1;
  CDInterval scale;     // "Scale"
  CDInterval logScale;  // "LogScale"
  CDInterval full;      // "Full"
  bool WriteXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const;
  bool ReadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name);
};

class CScaleInfoNeu : public CXObject {
 public:
  CScaleAxis xAxis;   // "X-Achse"
  CScaleAxis yAxis;   // "Y-Achse"
  CScaleAxis y2Axis;  // "Y2-Achse"
  bool WriteXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const;
  bool ReadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name);
};
