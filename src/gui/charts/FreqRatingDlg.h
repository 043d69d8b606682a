#pragma once
// "Frequenzbewertungen": the editor of a frequency weighting, a table of up to 1024 pairs of
// frequency and amplitude factor beside a preview curve, kept in ".frf" files. The rules of the
// pairs (sorting, bounds, the power and logarithmic views) are core/processing/FrfFile.h; the
// dialog shows them. It has no OK button: it closes by its close box or Escape.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <functional>

#include "core/processing/FrfFile.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CurveCtrlWidget;
class GridWidget;

class CFreqRatingDlg : public DialogBase {
  Q_OBJECT
 public:
  explicit CFreqRatingDlg(QWidget* parent = nullptr);
  ~CFreqRatingDlg() override;

  // How the files are chosen (the folder to start in); tests answer without a window.
  std::function<QString(const QString& folder)> m_chooseOpen;
  std::function<QString(const QString& folder)> m_chooseSave;

  void OnNew();
  void OnOpen();
  void OnSave();
  void OnUpdate();
  void OnSelchangeAxis();
  void OnSelchangeFactor();

  GridWidget* grid() const { return m_grid; }
  QComboBox* axisBox() const { return m_cbAxis; }
  QComboBox* factorBox() const { return m_cbFactor; }
  QLineEdit* fileEdit() const { return m_editFile; }
  CurveCtrlWidget* preview() const { return m_pCurveCtrl; }
  const FreqWeighting& data() const { return m_data; }

 protected:
  bool onInitDialog() override;

 private:
  void ResetData();
  void ClearGrid();
  void FillGrid();
  void ReadGrid();
  void UpdatePreview();
  QString Folder() const;
  void RememberFolder(const QString& file);

  GridWidget* m_grid;
  CurveCtrlWidget* m_pCurveCtrl = nullptr;
  FreqWeighting m_data;
  QComboBox* m_cbAxis;
  QComboBox* m_cbFactor;
  QFrame* m_frame;
  QLineEdit* m_editFile;
};

}  // namespace kvgui
