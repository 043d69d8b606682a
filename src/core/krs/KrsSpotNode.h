#pragma once
// One spot-weld node of a results file's detailed information, and its listing as lines of text.
#include <string>
#include <vector>

namespace kv::krs {

class CSpotNodeInfo {
 public:
  void setAssessMethod(int v) { m_assessMethod = v; }
  void setSpotMethod(int v) { m_spotMethod = v; }
  void setAssessedElements(std::vector<int> v) { m_assessedElements = std::move(v); }
  void setJointIndex(int v) { m_jointIndex = v; }
  void setCenterLabel(int v) { m_centerLabel = v; }
  void setDirection(float x, float y, float z) { m_direction = {x, y, z}; }
  void setCriticalNodeLabel(int v) { m_criticalNodeLabel = v; }
  void setLocation(int v) { m_location = v; }
  void setAngle(float v) { m_angle = v; }
  void setCriticalElementLabel(int v) { m_criticalElementLabel = v; }
  void setPropertyId(int v) { m_propertyId = v; }

  int assessMethod() const { return m_assessMethod; }
  int spotMethod() const { return m_spotMethod; }
  const std::vector<int>& assessedElements() const { return m_assessedElements; }
  int jointIndex() const { return m_jointIndex; }
  int centerLabel() const { return m_centerLabel; }
  const std::vector<float>& direction() const { return m_direction; }
  int criticalNodeLabel() const { return m_criticalNodeLabel; }
  int location() const { return m_location; }
  float angle() const { return m_angle; }
  int criticalElementLabel() const { return m_criticalElementLabel; }
  int propertyId() const { return m_propertyId; }

  // Force based when the spot method is not 0, else stress based.
  std::vector<std::string> listSpotNode() const;
  std::vector<std::string> listStressBasedSpotNode() const;
  std::vector<std::string> listForceBasedSpotNode() const;
  // "bottom" for location 1, else "top".
  std::string locationText() const;
  // The direction values joined by ",".
  std::string directionText() const;

 private:
  int m_assessMethod = 2;
  int m_spotMethod = 0;
  std::vector<int> m_assessedElements;
  int m_jointIndex = 0;
  int m_centerLabel = 0;
  std::vector<float> m_direction{0, 0, 0};
  int m_criticalNodeLabel = 0;
  int m_location = 0;
  float m_angle = 0;
  int m_criticalElementLabel = 0;
  int m_propertyId = 0;
};

}  // namespace kv::krs
