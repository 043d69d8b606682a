#pragma once
// CFilename: the program's file-path value, a text with the path operations that derive output
// names from input names.
//
// Stored paths come from Windows tools (backslashes, drive letters) and from this system
// (forward slashes). With the default separator '\\' both '\\' and '/' count as separators;
// given '/', only the forward slash does (paths on a remote host). The case of a path is never
// changed. The extension is the text after the last dot of the file-name part: a dot in a
// folder name never starts an extension.
#include <filesystem>
#include <string>
#include <string_view>

class CFilename : public std::string {
 public:
  CFilename() = default;
  CFilename(const std::string& s) : std::string(s) {}
  CFilename(std::string&& s) : std::string(std::move(s)) {}
  CFilename(std::string_view s) : std::string(s) {}
  CFilename(const char* s) : std::string(s ? s : "") {}
  CFilename(const wchar_t* s);
  CFilename(const std::filesystem::path& p) : std::string(p.string()) {}
  virtual ~CFilename() = default;
  CFilename(const CFilename&) = default;
  CFilename(CFilename&&) = default;
  CFilename& operator=(const CFilename&) = default;
  CFilename& operator=(CFilename&&) = default;

  // Queries
  CFilename GetFileName(char separator = '\\') const;
  CFilename GetDirectory(bool withSeparator = true, char separator = '\\') const;
  CFilename GetExtension(bool withDot = false) const;
  bool HasExtension() const;
  CFilename RemoveExtension(bool keepDot = false) const;
  CFilename WithExtension(std::string_view extension) const;
  bool EndsWith(char c) const;
  CFilename GetDrive();  // trims the object's own text first
  static CFilename Combine(const CFilename& folder, const CFilename& name);

  // Modifiers
  void SetExtension(std::string_view extension);
  bool InsertBeforeExtension(std::string_view text);
  void SetDirectory(const CFilename& folder, char separator = '\\');
  void NormalizeDir(char separator = '\\');
  int ToForwardSlashes();
  int ToBackslashes();

  // The path for the file system: backslashes become forward slashes.
  std::filesystem::path ToPath() const;

  // Position of the last separator (npos when none), in the sense of the separator argument.
  std::size_t LastSeparator(char separator = '\\') const;
  // Position of the dot that starts the extension (npos when the file name holds no dot).
  std::size_t ExtensionDot() const;
};

// Whether a stored name says where it lies by itself, so that joining it to a folder would make
// a name nobody wrote: an absolute name of this system, a name with a drive letter
// (C:\Filter\tp50.FIL) and a name rooted with a backslash, a network name (\\server\share\...)
// among them.
bool NamesItsOwnPlace(std::string_view name);
