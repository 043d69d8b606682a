#pragma once
// The exceptions of the results-file library and the record of one group of a finite-element
// structure. Every exception owns a copy of its message, so it stays valid after the thrower's
// text is gone; file and line are those of the throw (use KRS_THROW_AT for them).
#include <exception>
#include <set>
#include <string>
#include <vector>

namespace kv::krs {

class XEtfException : public std::exception {
 public:
  XEtfException(std::string message, std::string function, std::string file, int line, int code)
      : m_message(std::move(message)),
        m_function(std::move(function)),
        m_file(std::move(file)),
        m_line(line),
        m_code(code) {}
  const char* what() const noexcept override { return m_message.c_str(); }
  const std::string& function() const { return m_function; }
  const std::string& file() const { return m_file; }
  int line() const { return m_line; }
  int code() const { return m_code; }

 private:
  std::string m_message;
  std::string m_function;
  std::string m_file;
  int m_line;
  int m_code;
};

// A failure of the results-file logic itself.
class XKrsError : public XEtfException {
 public:
  using XEtfException::XEtfException;
  // Without a place: file "undefined", line 0.
  XKrsError(std::string message, std::string function, int code)
      : XEtfException(std::move(message), std::move(function), "undefined", 0, code) {}
};

// A failed HDF5 call.
class XHdf5KrsError : public XKrsError {
 public:
  using XKrsError::XKrsError;
};

// The exception of type `Type` with this source file and line.
#define KRS_THROW_AT(Type, message, function, code) \
  throw Type((message), (function), __FILE__, __LINE__, (code))

// One named group of a structure: its node and element labels, each once, ascending.
class CFeGroup {
 public:
  explicit CFeGroup(std::string name) : m_name(std::move(name)) {}
  CFeGroup(std::string name, const std::vector<int>& nodes, const std::vector<int>& elements)
      : m_name(std::move(name)), m_nodes(nodes.begin(), nodes.end()),
        m_elements(elements.begin(), elements.end()) {}
  virtual ~CFeGroup() = default;

  std::string getName() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  // How many labels were new (add) or were there (remove).
  int addNodes(const std::vector<int>& labels) { return insert(m_nodes, labels); }
  int addElements(const std::vector<int>& labels) { return insert(m_elements, labels); }
  int add(const std::vector<int>& nodes, const std::vector<int>& elements) {
    return addNodes(nodes) + addElements(elements);
  }
  int removeNodes(const std::vector<int>& labels) { return erase(m_nodes, labels); }
  int removeElements(const std::vector<int>& labels) { return erase(m_elements, labels); }
  int remove(const std::vector<int>& nodes, const std::vector<int>& elements) {
    return removeNodes(nodes) + removeElements(elements);
  }
  std::vector<int> getNodes() const { return {m_nodes.begin(), m_nodes.end()}; }
  std::vector<int> getElements() const { return {m_elements.begin(), m_elements.end()}; }
  int getNodeCount() const { return static_cast<int>(m_nodes.size()); }
  int getElementCount() const { return static_cast<int>(m_elements.size()); }

 private:
  static int insert(std::set<int>& s, const std::vector<int>& labels) {
    int added = 0;
    for (int l : labels) added += s.insert(l).second ? 1 : 0;
    return added;
  }
  static int erase(std::set<int>& s, const std::vector<int>& labels) {
    int removed = 0;
    for (int l : labels) removed += static_cast<int>(s.erase(l));
    return removed;
  }

  std::string m_name;
  std::set<int> m_nodes;
  std::set<int> m_elements;
};

}  // namespace kv::krs
