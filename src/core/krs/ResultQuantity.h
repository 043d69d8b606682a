#pragma once
// The descriptors of the result quantities a fatigue analysis can store: number, group, a long
// name for lists and legends and a 13-character column header. Generic texts carry "#L#" (long
// names) or "#S##" (headers) for the main result of the analysis - damage, safety factor or
// degree of multiaxiality - which setMainResultNames puts in.
#include <cstddef>
#include <string>
#include <vector>

namespace kv::krs {

class CResultQuantity {
 public:
  CResultQuantity(int number, int group, std::string shortName, std::string longName);

  int number() const { return m_number; }
  int group() const { return m_group; }
  std::string getLongName() const { return m_longName; }
  std::string getShortName() const { return m_shortName; }
  // The first "#L#" of the long name becomes `longWord`, the first "#S##" of the header
  // `shortWord`. The texts are made from the descriptor's templates each time, so a second call
  // with other words replaces the first call's words.
  void setResultWords(const std::string& shortWord, const std::string& longWord);

 private:
  int m_number;
  int m_group;
  std::string m_longName;
  std::string m_shortName;
  std::string m_longTemplate;
  std::string m_shortTemplate;
};

// The program's 69 descriptors, in number order: descriptor q + 1 describes quantity q.
class CResultQuantityTable {
 public:
  static constexpr int kCount = 69;
  CResultQuantityTable();

  const std::vector<CResultQuantity>& quantities() const { return m_items; }
  std::string getShortName(int index) const;
  // Copies the 69 texts, each terminated, into the caller's buffers of `bufferSize` bytes (a text
  // that does not fit is cut); returns 69.
  int copyShortNames(char* const* buffers, std::size_t bufferSize) const;
  int copyLongNames(char* const* buffers, std::size_t bufferSize) const;
  // -3: "Degree of Multiaxiality" / " DoM"; other negative types: "Damage" / " DAM";
  // 0 and above: "Safety Factor A" / " SF_A".
  void setMainResultNames(int mainResultType);

 private:
  std::vector<CResultQuantity> m_items;
};

// `text` without its leading and trailing characters from `set`.
std::string trim(const std::string& text, const std::string& set);

}  // namespace kv::krs
