#pragma once
// Dialog 262 "Dump Data" (CDumpData, and CSingleDumpData of the single-file view): the samples
// of the document's first file in a table, a block of 1,000 points at a time, values shown in
// technical units or raw and overwritten in place; OK writes the edits into the file, Cancel
// leaves it as it was.
#include <memory>

#include "core/filetools/DumpData.h"
#include "gui/framework/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableView;
class CDumpTableModel;
namespace kv {
class UserReport;
}

class CDumpData : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CDumpData(const CKolvarDoc& doc, QWidget* parent = nullptr, kv::UserReport* report = nullptr);
  ~CDumpData() override;

  bool onInitDialog() override;
  QWidget* Control(int id) const;
  QTableView* Table() const { return m_table; }
  CDumpFile& File() { return m_file; }
  std::uint64_t LoadedBlock() const { return m_block; }
  bool RawMode() const { return m_raw; }
  // Shows the block holding the point and selects its row.
  void GoToPoint(std::uint64_t point);
  // The point of a table row of the loaded block.
  std::uint64_t PointOfRow(int row) const;
  // Takes an edited cell's text (checked; a refusal is reported and nothing changes).
  bool TakeEdit(int row, int column, const QString& text);

 protected:
  bool onOK() override;
  void onCancel() override;

 private:
  void loadBlock(std::uint64_t block);
  void updateLabels();
  void setRawMode(bool raw);
  void onCurrentRowChanged(int row);

  const CKolvarDoc& m_doc;
  kv::UserReport* m_report;
  CDumpFile m_file;
  std::uint64_t m_block = 0;
  bool m_raw = false;
  bool m_moving = false;
  std::unique_ptr<CDumpTableModel> m_model;
  QTableView* m_table;
  QSlider* m_slider;
  QLabel *m_title, *m_blockLabel, *m_pointLabel, *m_message;
  QLineEdit* m_pointEdit;
  QRadioButton *m_rawButton, *m_technical;
  std::vector<std::pair<int, QWidget*>> m_controls;
};

class CSingleDumpData : public CDumpData {
  Q_OBJECT
 public:
  using CDumpData::CDumpData;
};

// Command 33095 "&Daten bearbeiten" of the single-file view.
void RunDataDump(const CKolvarDoc& doc, QWidget* parent);
