#pragma once
// CMyWord: the program's one maker of reports from word-processing templates. The program once
// drove a word processor for this; here the template (.docx, .dotx) is held in memory
// (office/TextDocument) and written as a .docx, so the reports keep their sequence: start on the
// template, repeat it for enough keys, fill keys ("#+" text "+#") with texts and pictures one
// after another, show, save, quit. Every user makes its own CMyWord for one report.
//
// Keys are found across formatting runs. Every search starts at the top of the document, so
// keys are consumed in document order when each replacement removes its key.
#include <chrono>
#include <optional>
#include <utility>
#include <string>

#include "office/TextDocument.h"

// An old binary Word template (.doc, .dot) converted to .docx by LibreOffice without a screen
// ("soffice" on PATH, a profile of its own) in a temporary folder, and read. The conversion is
// a wait of unknown length (kv::runLongWait: on a worker behind a progress window with Cancel
// when the GUI runs it) within a time limit, after which LibreOffice is ended with its process
// group. None when LibreOffice is missing, wrote no readable document, was cancelled or passed
// its limit: `why` says which, and is empty when this run told it already (OldWordTemplateRun).
std::optional<kv::office::TextDocument> OpenOldWordTemplate(const std::string& templatePath, std::string& why);

// The time limit of one conversion (two minutes); returns the one it replaces (tests shorten it).
std::chrono::milliseconds SetOldWordConversionLimit(std::chrono::milliseconds limit);

// While one lives (a macro run, a plot series: one report per pass), each old template is
// converted once: a later start on a template of the same bytes reads the converted copy, and
// one whose conversion failed or was cancelled fails again without asking LibreOffice or the
// person a second time. A second one made while the first lives changes nothing.
class OldWordTemplateRun {
 public:
  OldWordTemplateRun();
  ~OldWordTemplateRun();
  OldWordTemplateRun(const OldWordTemplateRun&) = delete;
  OldWordTemplateRun& operator=(const OldWordTemplateRun&) = delete;

 private:
  bool m_owner = false;
};

// The size (pixels at 96 per inch) a picture of widthPx x heightPx takes in a report at `key`:
// the key's "\WxH" in millimetres (a height alone keeps the proportions), else its own size,
// made smaller in proportion when it is wider than the printable width.
std::pair<int, int> ReportPictureSize(const std::string& key, int widthPx, int heightPx, double printableMm);

class CMyWord {
 public:
  CMyWord();
  virtual ~CMyWord();
  CMyWord(const CMyWord&) = delete;
  CMyWord& operator=(const CMyWord&) = delete;

  // Opens the template; with a save-as name of more than 5 characters the opened document is
  // saved under it at once. An old binary template (.doc, .dot) is converted to .docx first
  // (OpenOldWordTemplate); a missing converter or a failed, cancelled or stalled conversion gives
  // one message naming the template (none when the run told it already), an unreadable template
  // "Could not start Winword". False in both cases.
  bool StartWord(const std::string& templatePath, int visible, const std::string& saveAsName);
  // A visible report is handed to the office viewer (OfficeShow.h) when it is saved.
  void SetVisible(int visible);
  // Closes the document without saving it again.
  void CloseAndQuit();
  bool IsOpen() const { return m_doc.has_value(); }

  // Searches start at the top anyway; kept for the callers' sequence.
  void GoToFirstLine() {}
  // Replaces the first occurrence of the key; the replacement takes the key's formatting. The
  // number replaced (0 or 1).
  int ReplaceKey(const std::string& key, const std::string& replacement);
  // How often the key occurs; only its text before "+#" is looked for, so "#+Bild+#" also counts
  // "#+Bild\80x60+#" and "#+Bild2+#".
  int CountKey(const std::string& key);
  // Appends copies of the template so that the key stands at least n times: n/c copies, or
  // n/c - 1 when the key's count c divides n.
  void ReplicateTemplate(int n, const std::string& key);
  // Appends n copies of the document, each after a page break.
  void DuplicateContent(int n);
  // Takes the first key out of the document and returns it with its markers; empty when there
  // is none or it spans 35 characters or more (it then stays). Sets PictureWidth and
  // PictureHeight from the key's "\WxH" (2.5 units per millimetre).
  std::string FindNextKey(int unused = 0);
  // The picture file (PNG, GIF, JPEG, BMP, TIFF) in place of the key's first occurrence, at the
  // size the key carries, else at its own size but no wider than the page's printable width
  // (ReportPictureSize); without the key it goes to the start of the document.
  bool InsertPicture(const std::string& key, const std::string& file);
  // Saves as `name` up to its last '.' (the whole name when it has none), "_<index>" and
  // ".docx"; index -1 saves as `name` (an old binary extension .doc/.dot made .docx). Names of 5 characters or fewer are not saved. An
  // older file of the name is replaced only by the complete new one. The saved path, or empty.
  std::string SaveDocument(const std::string& name, int index);
  // The name SaveDocument(name, index) saves under.
  static std::string ReportName(const std::string& name, int index);

  int WordVersion = 0;
  int PictureWidth = 0;
  int PictureHeight = 0;

 private:
  std::optional<kv::office::TextDocument> m_doc;
  bool m_visible = false;
};
