#pragma once
// CXXMLFile: the program's own small XML document (tree, forgiving parser, writer and access
// by backslash-separated element paths).
//
// Settings files of every subsystem go through this class. The parser accepts the loose files
// older versions wrote and goes on with a warning wherever it can; its messages (and the
// writer's layout: one node per line, one blank of indentation per level, CR LF, nothing
// behind the last ">") are what users and other tools have seen for years, so they stay.
//
// Escaping: with the entity table cleared (ClearEntities, as every file of the program's own
// is read and written) texts, attribute values and comments reach the file as they are held and
// are read back as they stand, so the files are those other installations write and read: a
// raw "&" stays a raw "&", "&amp;" stays "&amp;". Only what would make the file unreadable is
// escaped and decoded again: "<" in a text as "&lt;", a quote in a value as backslash-quote, a
// backslash ending a value as "&#92;", hyphens ending a comment as "&#45;". With the default
// tables the writer escapes what other XML readers need ("&", "<", ">" in texts, quotes in
// values) and the reader decodes it and the standard entities.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CXXMLFile {
 public:
  class CElement;

  // Node types
  enum { kElement = 0, kText = 1, kComment = 2, kProcInstr = 3 };

  class CElementPart {
   public:
    explicit CElementPart(int t) : type(t) {}
    virtual ~CElementPart() = default;
    CElementPart(const CElementPart&) = delete;
    CElementPart& operator=(const CElementPart&) = delete;

    CElement* parent = nullptr;
    std::string name;  // element name, instruction target, or the whole text of a text/comment
    const int type;
  };

  // Attribute maps iterate in name order, which is also the order the writer uses.
  using AttributeMap = std::map<std::string, std::string>;
  using PartList = std::vector<CElementPart*>;

  class CElement : public CElementPart {
   public:
    CElement() : CElementPart(kElement) {}
    ~CElement() override;
    std::vector<CElementPart*> children;  // owned, in document order
    AttributeMap attributes;
  };

  class CText : public CElementPart {
   public:
    CText() : CElementPart(kText) {}
  };

  class CComment : public CElementPart {
   public:
    CComment() : CElementPart(kComment) {}
  };

  class CProcInstr : public CElementPart {
   public:
    CProcInstr() : CElementPart(kProcInstr) {}
    AttributeMap attributes;
  };

  CXXMLFile();
  virtual ~CXXMLFile();
  CXXMLFile(const CXXMLFile&) = delete;
  CXXMLFile& operator=(const CXXMLFile&) = delete;

  // Warnings and errors of the last Parse or Save, in the order found.
  std::vector<std::string> messages;

  void SetFileName(std::string_view name) { m_fileName = name; }
  const std::string& GetFileName() const { return m_fileName; }

  // Reading and writing
  bool Parse();
  bool Save();
  // The whole text Save would write (line feeds as CR LF); false with a message for a bad tree.
  bool WriteToString(std::string& out);

  // Entity and empty-element tables
  void ClearEntities();
  void InitEntities();
  void AddEntity(std::string_view entity, std::string_view character);
  void AddEmptyElementName(std::string_view name);
  void DecodeEntities(std::string& text) const;
  void EncodeEntities(std::string& text) const;

  // Tree building
  CElement* GetRoot();
  void Clear();
  CElement* AddElement(CElementPart* parent);
  CElement* AddElement(CElementPart* parent, std::string_view name);
  CText* AddText(CElementPart* parent, std::string_view text);
  CComment* AddComment(CElementPart* parent, std::string_view text);
  CProcInstr* AddProcInstr(CElementPart* parent, std::string_view target);
  CElement* AddTextElement(CElementPart* parent, std::string_view name, std::string_view text);
  CElement* AddTextElement(std::string_view path, std::string_view name, std::string_view text);
  CElement* AddTypedElement(CElementPart* parent, std::string_view name, std::string_view type);
  void SetName(CElementPart* node, std::string_view name);
  std::string GetName(const CElementPart* node) const;
  bool RemoveElement(CElementPart* element);
  bool RemoveTexts(CElementPart* element);
  bool RemoveComments(CElementPart* element);
  bool RemoveProcInstrs(CElementPart* element);

  // Queries
  static bool IsElement(const CElementPart* n) { return n && n->type == kElement; }
  static bool IsText(const CElementPart* n) { return n && n->type == kText; }
  static bool IsComment(const CElementPart* n) { return n && n->type == kComment; }
  static bool IsProcInstr(const CElementPart* n) { return n && n->type == kProcInstr; }
  AttributeMap* GetAttributes(CElementPart* node);
  bool GetChildren(CElementPart* element, PartList& list);
  bool GetChildElements(CElementPart* element, PartList& list);
  bool GetTexts(CElementPart* element, PartList& list);
  bool GetComments(CElementPart* element, PartList& list);
  bool GetProcInstrs(CElementPart* element, PartList& list);
  CElementPart* FindPart(int type, CElementPart* element, std::string_view name, int index);
  CElement* FindChild(CElementPart* element, std::string_view name, int index = 0);
  CText* FindText(CElementPart* element, int index = 0);
  CProcInstr* FindProcInstr(CElementPart* element, std::string_view target, int index = 0);
  CElement* FindChild(std::string_view path, std::string_view name, int index = 0);
  CText* FindText(std::string_view path, int index = 0);
  CProcInstr* FindProcInstr(std::string_view path, std::string_view target, int index = 0);
  CElement* FindTypedElement(CElementPart* parent, std::string_view name, std::string_view type);
  std::string GetChildType(CElementPart* parent, std::string_view name);
  int CountChildren(CElementPart* element, std::string_view name);
  int CountElements(std::string_view path, std::string_view name);

  // Path access and values
  CElement* FindElement(std::string_view path, bool create, CElementPart* start = nullptr);
  std::string GetChildText(CElementPart* element, std::string_view key);
  std::string GetValue(std::string_view path, std::string_view key);
  double GetChildDouble(CElementPart* element, std::string_view key);
  double GetDouble(std::string_view path, std::string_view key);
  std::int32_t GetChildInt(CElementPart* element, std::string_view key, int base = 10);
  std::int32_t GetInt(std::string_view path, std::string_view key, int base = 10);
  bool SetChildValue(CElementPart* element, std::string_view key, std::string_view value);
  bool SetValue(std::string_view path, std::string_view key, std::string_view value);
  bool SetChildFormatted(CElementPart* element, std::string_view key, std::int32_t value,
                         const char* format);
  bool SetChildFormatted(CElementPart* element, std::string_view key, double value,
                         const char* format);
  bool SetFormatted(std::string_view path, std::string_view key, std::int32_t value,
                    const char* format);
  bool SetFormatted(std::string_view path, std::string_view key, double value,
                    const char* format);
  bool SetChildNumber(CElementPart* element, std::string_view key, std::uint32_t value,
                      const char* format);
  bool SetNumber(std::string_view path, std::string_view key, std::uint32_t value,
                 const char* format);

 private:
  // Entities in the order they are tried (by entity text).
  std::map<std::string, std::string> m_entities;
  std::map<std::string, std::string> m_emptyElements;  // lower-case names, values unused
  std::unique_ptr<CElement> m_root;
  std::string m_fileName;

  bool parseContent(std::string& content);
  void writeNode(std::string& out, const CElementPart* node, int depth, bool inlineText);
  bool isEmptyElementName(std::string_view name) const;
  void decodeText(std::string& text) const;
  // The entity table is cleared: texts and values are read and written as they stand.
  bool raw() const { return m_entities.empty(); }
  template <class T>
  T* append(CElementPart* parent, std::unique_ptr<T> node);
  bool removeOfType(CElementPart* element, int type);
  bool listOfType(CElementPart* element, PartList& list, int type);
};

// An unsigned-integer array stored in an XML document as an element of type "UIntArray" with
// one "Data" child per value.
class CXUIntArray : public std::vector<std::uint32_t> {
 public:
  bool SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name) const;
  bool LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent, std::string_view name);
};
