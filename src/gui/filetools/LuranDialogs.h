#pragma once
// Dialog 191 "Luran-Datensatzbeschreibung" (CLuranDesc): the channel records of the document's
// LURAN header files in a table, written into every file on "Speichern"; and dialog 192 "Luran
// Header" (CLuranhea): the general header field by field, opened with "Allg. Header".
#include <functional>

#include "core/filetools/LuranDescription.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class QLineEdit;
class QPushButton;
namespace kv {
class UserReport;
}

class CLuranhea : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // Works on its own copy; OK writes the result to `target`.
  CLuranhea(CLuranDescription::Header& target, bool project, QWidget* parent = nullptr);
  bool onInitDialog() override;
  QLineEdit* Edit(int id) const;

 protected:
  bool onOK() override;

 private:
  CLuranDescription::Header& m_target;
  CLuranDescription::Header m_copy;
  bool m_project;
  std::vector<std::pair<int, QLineEdit*>> m_edits;
};

class CLuranDesc : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CLuranDesc(const CKolvarDoc& doc, QWidget* parent = nullptr, kv::UserReport* report = nullptr);

  // How "Allg. Header" runs its dialog (a test replaces it).
  std::function<int(CLuranhea&)> runHeaderDialog;

  bool onInitDialog() override;
  kvgui::CGridDlg& Table() { return m_table; }
  QPushButton* HeaderButton() const { return m_headerButton; }
  const CLuranDescription& Description() const { return m_desc; }

 protected:
  bool onOK() override;

 private:
  const CKolvarDoc& m_doc;
  kv::UserReport* m_report;
  CLuranDescription m_desc;
  kvgui::CGridDlg m_table;
  QWidget* m_placeholder;
  QPushButton* m_headerButton;
};

// Command 32885 "Lurandatensatzbeschreibung" on a document.
void RunLuranDescription(const CKolvarDoc& doc, QWidget* parent);
