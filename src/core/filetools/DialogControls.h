#pragma once
// The controls of a file tool's dialog as its rules see them: texts, enabled, checked and
// visible states by control number. A dialog window mirrors such a record both ways, so every
// rule of the dialog runs on the record and is tested without a display.
#include <initializer_list>
#include <map>
#include <string>

struct CDialogControls {
  std::map<int, std::string> text;
  std::map<int, bool> enabled;  // a control not listed is enabled
  std::map<int, bool> checked;
  std::map<int, bool> visible;  // a control not listed is visible

  bool IsEnabled(int id) const { return lookup(enabled, id, true); }
  bool IsChecked(int id) const { return lookup(checked, id, false); }
  bool IsVisible(int id) const { return lookup(visible, id, true); }
  std::string Text(int id) const {
    auto it = text.find(id);
    return it == text.end() ? std::string() : it->second;
  }
  // Checks one radio of a group and clears the others.
  void CheckRadio(int id, std::initializer_list<int> group) {
    for (int g : group) checked[g] = g == id;
  }

 private:
  static bool lookup(const std::map<int, bool>& m, int id, bool fallback) {
    auto it = m.find(id);
    return it == m.end() ? fallback : it->second;
  }
};
