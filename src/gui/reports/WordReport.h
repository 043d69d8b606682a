#pragma once
// The plots' Word reports: a batch of pictures fills one CMyWord report over the chosen
// template, written as template stem + "_1.docx" when the batch ends. CWordAusgabeDia asks for
// the template and the key the pictures go to. Time plots, counting plots and frequency plots
// share both.
#include <QDialog>
#include <QString>
#include <memory>
#include <utility>
#include <string>

#include "core/plots/MyPlotDoc.h"
#include "core/tables/ChannelSelModel.h"
#include "core/services/MyWord.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvgui {

// The picture size a key names, in millimetres ("#+Bild\160x90+#" is 160 x 90); 0 x 0 when
// it names none.
std::pair<int, int> KeyPictureSizeMm(const std::string& key);

// Where a template's file dialog opens: the profile's "Last_used"/"TemplatePath" (default
// "c:\"), or the home folder when that folder does not exist here.
QString TemplateStartFolder();

// A plot batch's report: CMyWord on the template, repeated so that the key stands once per
// picture (the texts of each picture then fill the first keys left, copy by copy). On failure
// the person has been told and nullptr comes back.
std::unique_ptr<CMyWord> StartPlotReport(const std::string& templatePath, const std::string& key, int copies);
// Saves the batch's report as template stem + "_1.docx" and closes it; the saved path, or
// empty after a failure (told).
std::string FinishPlotReport(CMyWord& report, const std::string& templatePath);

// "Winword Ausgabe": the template (typed or browsed) and one of its keys; "Start Ausgabe" is
// enabled once the template gave keys. The picture size comes from the key ("#+Bild\160x90+#"
// is 160 x 90 mm); 0 x 0 when the key names none.
class CWordAusgabeDia : public QDialog {
  Q_OBJECT
 public:
  explicit CWordAusgabeDia(QWidget* parent = nullptr);
  std::string GetTemplatePath() const;
  std::string GetKey() const;
  std::pair<int, int> GetPictureSize() const;  // width, height in mm

  QLineEdit* templateEdit() const { return m_template; }
  QComboBox* keyBox() const { return m_keys; }
  QPushButton* startButton() const { return m_start; }

 private:
  void LoadKeys();
  QLineEdit* m_template;
  QComboBox* m_keys;
  QPushButton* m_start;
  CWordTemplateChoice m_choice;
};

}  // namespace kvgui
