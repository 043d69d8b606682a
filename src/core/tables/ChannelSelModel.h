#pragma once
// CChannelSelModel: what the channel-selection dialog "Kanalauswahl" decides, without its
// window. The caller describes its table by its own arrays and reads the choice back from
// them after OK:
//
//   counts[t][j]      cells (channels) of column j on tab t; a grid has max(counts) rows
//   matrices[t][j][k] the cell of row k (channel k + 1) in column j: non-zero preselects it
//                     (without a selection list); after OK 1 selected, 0 not
//   list              optional; entries ((row + 1) << 16) | (column + 1): on entry the cells to
//                     preselect in that order, after OK the selected cells in choosing order
//
// A file grid (time plot, counting plot, project, single file, no document) has one tab whose
// column j is file j; a matrix plot has one tab per file whose columns are matrix columns.
// The model fills CChannelGrid objects (the windows are such grids), runs the buttons, and
// stores the selection back. Inconsistent caller arrays are found on entry (`Check`) and the
// caller's arrays stay untouched.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/general/Key_for_Word.h"
#include "core/tables/ChannelGrid.h"

namespace kv {
class UserReport;
}

// What the dialog needs of the calling document. Project and single-file documents (and the
// plot documents once they implement it) answer it; "no document" is a null pointer.
class CChannelSelDocument {
 public:
  virtual ~CChannelSelDocument() = default;
  // "CTPlotDoc", "C1DimPlot", "CMatrixPlot", "CProjektDoc" or "CSingleDoc"; any other name
  // gives an empty grid.
  virtual std::string ClassName() const = 0;
  // Plot documents: the file list; project and single documents: their own file name.
  virtual std::vector<std::string> FileNames() const = 0;
  // Project and single documents: the data file of the first file record.
  virtual std::string FirstDataFile() const { return {}; }
  // Time and counting plots: channel `channel` (from 1) of the first curve's file, and of
  // input file `file` (from 0).
  virtual std::string CurveFileChannelName(int /*channel*/) const { return {}; }
  virtual std::string InputChannelName(int /*file*/, int /*channel*/) const { return {}; }
  // Matrix plots: single-file mode, and the descriptions (from 1) of file `file`'s matrix.
  virtual bool SingleFileMode() const { return false; }
  virtual std::string RowDescription(int /*file*/, int /*row*/) const { return {}; }
  virtual std::string ColumnDescription(int /*file*/, int /*column*/) const { return {}; }
};

class CChannelSelModel {
 public:
  using SelectionMatrix = std::vector<std::vector<std::uint16_t>>;
  using ChannelCounts = std::vector<unsigned>;

  // Reads the channel names of a data file: Opened with the names; NoObject when the file is
  // of no known format (its column stays without names); Failed when it could not be opened or
  // its header read (the dialog then cancels).
  enum class OpenResult { Opened, NoObject, Failed };
  using ChannelNameReader = std::function<OpenResult(const std::string& path, std::vector<std::string>& names)>;
  // The reader through the input-file factory.
  static OpenResult ReadChannelNames(const std::string& path, std::vector<std::string>& names);

  CChannelSelModel(const CChannelSelDocument* document, std::vector<SelectionMatrix>& matrices,
                   const std::vector<ChannelCounts>& counts, std::vector<std::uint32_t>* list,
                   const std::string& fileName, const std::vector<std::string>* channelNames);

  // Replaces the file names (callers without a document name their files this way); the count.
  int SetFileNames(const std::vector<std::string>& names);
  const std::vector<std::string>& FileNames() const { return m_fileNames; }
  const std::string& DocClass() const { return m_docClass; }
  bool IsMatrixPlot() const { return m_docClass == "CMatrixPlot"; }
  bool IsFileGrid() const;
  int TabCount() const;
  int ColumnCount(int tab) const;
  int MaxChannels(int tab) const;

  // The caller's arrays against each other; false with the reason.
  bool Check(std::string& error) const;
  // Reads the channel names the grid needs from the files; false when a needed file could not
  // be opened (the dialog cancels).
  bool OpenFiles(const ChannelNameReader& reader = ReadChannelNames);
  // Rows and columns of tab t.
  void BuildTab(int tab, CChannelGrid& grid) const;
  // Preselection, unavailable cells and cell texts; grids[t] is tab t's grid.
  void Preselect(const std::vector<CChannelGrid*>& grids) const;
  // The buttons, on tab t's grid.
  void SelectAll(int tab, CChannelGrid& grid) const;
  void ClearAll(int tab, CChannelGrid& grid) const;
  void SelectDiagonal(int tab, CChannelGrid& grid) const;
  // Matrix plots: the colours of each page continue after the cells selected on the pages
  // before it.
  void RenumberPages(const std::vector<CChannelGrid*>& grids) const;
  // The cells selected on all tabs (setting the page colour offsets as RenumberPages).
  int CountForOk(const std::vector<CChannelGrid*>& grids) const;
  // Writes the choice into the caller's matrices and list.
  void StoreSelection(const std::vector<CChannelGrid*>& grids) const;

  // The shown part of a path: after its last slash or backslash.
  static std::string FileTitle(const std::string& path);

 private:
  const ChannelCounts& countsOf(int tab) const;
  // The grid whose selection list the caller's list comes from and goes to: the only grid,
  // or a matrix plot's last page.
  CChannelGrid* listGrid(const std::vector<CChannelGrid*>& grids) const;
  std::string rowTitle(int tab, int k) const;

  const CChannelSelDocument* m_document;
  std::vector<SelectionMatrix>& m_matrices;
  const std::vector<ChannelCounts>& m_counts;
  std::vector<std::uint32_t>* m_list;
  const std::vector<std::string>* m_channelNames;
  std::string m_docClass;
  std::vector<std::string> m_fileNames;
  std::vector<int> m_columns;      // per tab
  std::vector<int> m_maxChannels;  // per tab
  // Channel names of the files opened for a project, single file or no document; one entry
  // per file name, `opened` false where no object could be made.
  struct OpenedFile {
    bool opened = false;
    std::vector<std::string> names;
  };
  std::vector<OpenedFile> m_inputFiles;
};

// The Word report part of the dialog: a template, its report keys and the chosen key.
class CWordTemplateChoice {
 public:
  // Takes the template (an empty path keeps the earlier one); on success the keys are listed
  // again. A template that does not open: the message "<path>: konnte Datei nicht öffnen !!"
  // ("Fehler! "), the path cleared, Word output as it was. Returns whether it opened.
  bool Load(const std::string& path, kv::UserReport& report);
  void ChooseKey(const std::string& key);
  const std::string& Template() const { return m_template; }
  const std::string& TemplateTitle() const { return m_title; }
  // Each key's text once, in order.
  std::vector<std::string> KeyTexts() const;
  const std::string& Keyword() const { return m_keyword; }
  std::pair<int, int> LayoutSize() const { return {m_width, m_height}; }
  bool WordOutput() const { return m_output; }

 private:
  std::string m_template, m_title, m_keyword;
  std::vector<CKey_for_Word> m_keys;
  int m_width = 0, m_height = 0;
  bool m_output = false;
};
