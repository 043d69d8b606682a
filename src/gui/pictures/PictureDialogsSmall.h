#pragma once
// The small dialogs of the picture view: the JPEG quality (COptionsDlg), the zoom level in
// percent (CZoomLevelDlg) and the picture's text tags with its summary (QImagePropertiesDlg).
#include <QString>

#include "core/picturefiles/ImageProperties.h"
#include "gui/framework/DialogBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QSpinBox;

class COptionsDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit COptionsDlg(QWidget* parent = nullptr);
  int m_quality = 75;
  QSlider* QualitySlider() const { return m_slider; }
  QLabel* QualityText() const { return m_text; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  QSlider* m_slider;
  QLabel* m_text;
};

class CZoomLevelDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CZoomLevelDlg(QWidget* parent = nullptr);
  int m_percent = 100;  // 3..2000
  QSpinBox* PercentBox() const { return m_box; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  QSpinBox* m_box;
};

class QImagePropertiesDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit QImagePropertiesDlg(QWidget* parent = nullptr);

  // Fills the dialog from the source picture's items and summary, shows it, and on OK writes
  // artist, description and copyright into the target's items (the source's when none): true.
  // A missing source gives false at once.
  bool Run(const CPropertyList* source, const CPictureSummary& summary, CPropertyList* target,
           const QString& path);
  // Run without showing the dialog; the caller shows it (tests fill the fields first).
  bool Prepare(const CPropertyList* source, const CPictureSummary& summary, CPropertyList* target,
               const QString& path);
  bool Finish(bool accepted);

  QLineEdit* Description() const { return m_description; }
  QLineEdit* Artist() const { return m_artist; }
  QLineEdit* Rights() const { return m_rights; }
  QPlainTextEdit* Information() const { return m_information; }

 private:
  QLineEdit* m_description;
  QLineEdit* m_artist;
  QLineEdit* m_rights;
  QPlainTextEdit* m_information;
  CPropertyList* m_target = nullptr;
};
