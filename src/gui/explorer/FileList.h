#pragma once
// The file list: up to 99 paths typed or pasted into a table; OK hands on those that exist
// (a pattern as the files it matches). The new-project dialog adds them to its project.
#include <string>
#include <vector>

#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CFileList : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CFileList(QWidget* parent = nullptr);
  const std::vector<std::string>& GetSelectedFiles() const { return m_files; }
  kvgui::CGridDlg& Table() { return m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  kvgui::CGridDlg m_table;
  QWidget* m_placeholder;
  std::vector<std::string> m_files;
};
