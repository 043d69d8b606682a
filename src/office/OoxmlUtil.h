#pragma once
// Helpers for the XML parts of office files. Writers differ in the namespace prefixes they use
// ("w:p", "x:row" or no prefix at all), so elements are matched by their local name.
#include <pugixml.hpp>

#include <string_view>

namespace kv::office {

inline std::string_view localName(const pugi::xml_node& n) {
  std::string_view s = n.name();
  std::size_t colon = s.find(':');
  return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

inline pugi::xml_node childByLocalName(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c) == local) return c;
  return {};
}

// An attribute by its local name ("r:id" is found as "id" only when asked with the prefix,
// since plain "id" attributes exist as well).
inline pugi::xml_attribute attributeByName(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (std::string_view(a.name()) == name) return a;
  return {};
}

}  // namespace kv::office
