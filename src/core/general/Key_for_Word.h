#pragma once
// CKey_for_Word: one report key of a word-processing template ("#+name+#"), as a dialog lists
// them for the user to fill in: its text with the markers and the picture size it carries.
#include <cstdint>
#include <string>

class CKey_for_Word {
 public:
  CKey_for_Word() = default;
  CKey_for_Word(std::string key, std::int32_t width, std::int32_t height)
      : m_key(std::move(key)), m_pictureWidth(width), m_pictureHeight(height) {}
  virtual ~CKey_for_Word() = default;
  std::string GetKey() const { return m_key; }

  std::string m_key;
  std::int32_t m_pictureWidth = 0;
  std::int32_t m_pictureHeight = 0;
};
