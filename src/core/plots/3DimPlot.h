#pragma once
// C3DimPlot: the matrix plot of a counting result. From one channel group of the counting file
// it builds the matrices that the matrix view draws as coloured cells (CMatrixPlotData): the
// counts, the damage, for time-at-level results the overrolls, power and the damage split by
// the sign of the load level.
//
// The document never writes into the counting file it was opened from: it works on a copy in
// a folder of its own under the temporary folder, so that looking at a result leaves the
// result's folder as it was. Omissions and matrix edits are written into that copy; the copy
// goes with the document unless the person keeps the changes: then it is put beside the
// counting file, named after it with "_edit" before the extension (a free name: a file of
// that name is never replaced), and offered as a counting result of its own.
#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/counting/MatrixPlotData.h"
#include "core/plots/MyPlotDoc.h"
#include "core/general/MainDamageParams.h"

// Display modes of time-at-level matrices.
inline constexpr int kMatrixShowPercent = 1;
inline constexpr int kMatrixShowTime = 4;
inline constexpr int kMatrixShowOverrolls = 8;
inline constexpr int kMatrixShowPower = 16;

class C3DimPlot : public CMyPlotDoc {
 public:
  explicit C3DimPlot(kv::Profile* profile = nullptr);
  ~C3DimPlot() override;

  std::string ClassName() const override { return "C3DimPlot"; }

  // A counting result opened as a file: the document shows its first channel group. Damage
  // parameters come from `params` (one per channel) or, where missing, from the profile.
  // False when the file is not a counting result this plot shows.
  bool OpenFromFile(const std::string& path, std::span<const CMainDamageParams> params = {});

  // Builds all matrices of the current channel group. The first call makes and opens the
  // working copy. False, with LastError(), when no file could be opened or the file is not a
  // matrix this plot shows; the matrices are then empty.
  bool BuildMatrix();
  // Makes the working copy when needed and opens it (or, when no copy could be made, the
  // counting file itself, read only).
  bool OpenCountFile();
  void MakeEditCopy();
  // Copies a counting file; an older rainflow layout is converted to "RAINFLOW VERSION 2.2"
  // on the way. 1 when the copy exists, 0 otherwise.
  static int CopyCountFile(const std::string& source, const std::string& target);
  // Closes the open files; deletes the working copy unless the changes are kept, in which case
  // it is moved beside the counting file (EditCopy() then names it there). When it cannot go
  // there (a read-only folder, a full disk) the working copy stays where it is and KeepFailure()
  // names the file and the cause, until KeepEditCopyIn puts it into another folder or
  // DropEditCopy gives it up: a kept edit is never lost without a word.
  void CloseInputFiles();
  const std::string& KeepFailure() const { return m_keepFailure; }
  // The kept edit into `folder` under a free name; false (KeepFailure() says why) when not.
  bool KeepEditCopyIn(const std::string& folder);
  void DropEditCopy();
  // The name beside the counting file that its edits go under ("R_edit.RAI" for "R.RAI"),
  // which also names the files made from the edited counts.
  std::string EditName() const;
  // Writes the edited counts into the working copy and builds again. 0 when the counts could
  // not be written (no working copy); the source file is never written.
  int StoreEditedMatrix();
  // Damage parameters for every channel up to `channels` (profile defaults where missing).
  void EnsureDamageParams(int channels);

  const CMatrixPlotData& Data() const { return m_data; }
  CMatrixPlotData& Data() { return m_data; }
  const std::string& LastError() const { return m_error; }
  const std::string& EditCopy() const { return m_editCopy; }
  bool EditCopied() const { return m_editCopied; }
  // The counting file the matrices come from (the working copy while one exists).
  CInputfile* CountFile() const { return GetOpenFileCount() > 0 ? GetOpenFile(0) : nullptr; }
  // Whether a build has produced matrices (the view draws nothing otherwise).
  bool HasMatrix() const { return m_built && CountFile() != nullptr; }
  int RowChannel() const { return m_xColumn; }
  int ColumnChannel() const { return m_yColumn; }
  int ThirdChannel() const { return m_zColumn; }

  // State the view changes.
  std::array<int, 4> m_classWindow{1, 20, 0, 20};
  int m_nextClass = 0;
  std::vector<CMainDamageParams> m_damageParams;  // index channel - 1
  int m_omissionFlags = kOmitByDamageShare;
  int m_minerRule = 0;
  double m_omission = 0.0;
  int m_displayMode = kMatrixShowPercent;
  int m_matrixType = 400;
  bool m_showDamage = false;
  bool m_edited = false;  // keep the working copy
  int m_classes = 0;
  int m_fileIndex = 0;   // the shown file of the project's list (m_fileTexts[0])
  int m_builds = 0;       // matrices built so far (one information record each)
  std::string m_title;

 private:
  CMatrixPlotData m_data;
  // Copies the kept working copy into `folder` under a free name; false, with m_keepFailure,
  // when it cannot.
  bool KeepEditCopy(const std::filesystem::path& folder);
  void RemoveEditFolder();

  std::string m_editCopy;
  std::string m_editFolder;  // the temporary folder of the working copy
  bool m_editCopied = false;
  bool m_built = false;
  bool m_copyOpen = false;  // the open file is the working copy
  std::string m_error;
  std::string m_keepFailure;
  std::string m_copyFailure;  // why no working copy could be made
};
