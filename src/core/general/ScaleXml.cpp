/*
 * Stores nested axis-scale records as typed XML elements and reads them back. Each level makes or
 * finds its own element and passes it on as the parent of the next level: scale record, axis,
 * interval. Writing adds a new element without looking for an existing one, while reading takes
 * the first of that name, so a record should be written once under a given parent.
 */
#include "core/general/ScaleXml.h"

bool CDInterval::WriteXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                          std::string_view name) const {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.AddTypedElement(parent, name, "DoubleInterval");
  if (!e) return false;
  // A new element: both keys are created, which SetChildFormatted reports as true.
  bool okMin = document.SetChildFormatted(e, "min", min, "%lf");
  bool okMax = document.SetChildFormatted(e, "max", max, "%lf");
  return okMin && okMax;
}

bool CDInterval::ReadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                         std::string_view name) {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.FindTypedElement(parent, name, "DoubleInterval");
  if (!e) return false;
  min = document.GetChildDouble(e, "min");
  max = document.GetChildDouble(e, "max");
  return true;
}

bool CScaleAxis::WriteXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                          std::string_view name) const {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.AddTypedElement(parent, name, "ScaleAxis");
  if (!e) return false;
  bool ok = document.SetChildFormatted(e, "AutoScale", static_cast<std::int32_t>(autoScale), "%i");
  // The call stands left of && so that the remaining parts are written even after one has failed.
  ok = scale.WriteXml(document, e, "Scale") && ok;
  ok = logScale.WriteXml(document, e, "LogScale") && ok;
  ok = full.WriteXml(document, e, "Full") && ok;
  return ok;
}

bool CScaleAxis::ReadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                         std::string_view name) {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.FindTypedElement(parent, name, "ScaleAxis");
  if (!e) return false;
  // A missing "AutoScale" entry reads as 0, not as the member's default of 1.
  autoScale = document.GetChildInt(e, "AutoScale", 10);
  // Reading stops at the first interval that is missing or has another type. The result is then
  // false, the intervals before it hold new values and the ones after it keep their old ones.
  return scale.ReadXml(document, e, "Scale") && logScale.ReadXml(document, e, "LogScale") &&
         full.ReadXml(document, e, "Full");
}

bool CScaleInfoNeu::WriteXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                             std::string_view name) const {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.AddTypedElement(parent, name, "ScaleInfo");
  if (!e) return false;
  bool ok = xAxis.WriteXml(document, e, "X-Achse");
  ok = yAxis.WriteXml(document, e, "Y-Achse") && ok;
  ok = y2Axis.WriteXml(document, e, "Y2-Achse") && ok;
  return ok;
}

bool CScaleInfoNeu::ReadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                            std::string_view name) {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.FindTypedElement(parent, name, "ScaleInfo");
  if (!e) return false;
  // As in the axis reader, a failure leaves the axes read so far changed, so a caller should not
  // use the record after false.
  return xAxis.ReadXml(document, e, "X-Achse") && yAxis.ReadXml(document, e, "Y-Achse") &&
         y2Axis.ReadXml(document, e, "Y2-Achse");
}
