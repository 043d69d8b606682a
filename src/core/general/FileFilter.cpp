#include "core/general/FileFilter.h"

#include <vector>

#include "platform/Text.h"

std::string PutFilterFirst(std::string_view filter, std::string_view pattern) {
  if (filter.empty()) return {};
  const std::string list = kv::toUpper(std::string(filter));
  const std::string wanted = kv::toUpper(std::string(pattern));
  const std::size_t hit = wanted.empty() ? std::string::npos : list.find(wanted, 1);
  if (hit == std::string::npos) return list;
  // The pairs with their end positions; the hit belongs to the pair whose text spans it.
  std::vector<std::string> pairs;
  std::size_t start = 0, owner = std::string::npos;
  while (start < list.size()) {
    std::size_t bar = list.find('|', start);
    if (bar != std::string::npos) bar = list.find('|', bar + 1);
    const std::size_t end = bar == std::string::npos ? list.size() : bar + 1;
    if (owner == std::string::npos && hit < end) owner = pairs.size();
    pairs.push_back(list.substr(start, end - start));
    start = end;
  }
  if (owner == std::string::npos || owner == 0) return list;
  std::string out = pairs[owner];
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (i != owner) out += pairs[i];
  return out;
}
