#pragma once
// The Word reports of the plot windows without Word: CWordReport fills a copy of a .docx
// template (named template stem + "_<n>") with the texts and pictures the plot document hands
// it, and writes the copy when it is deleted, as the plot loops delete their report at their
// end. CWordAusgabeDia asks for the template and the key the pictures go to.
#include <QDialog>
#include <memory>
#include <string>

#include "core/documents/MyPlotDoc.h"
#include "core/tables/ChannelSelModel.h"
#include "office/TemplateReport.h"

class QComboBox;
class QLineEdit;

namespace kvgui {

class CWordReport : public CMyWord {
 public:
  // Opens the template for copy `number`; on failure the user is told "Could not start
  // Winword" and nullptr comes back.
  static std::unique_ptr<CWordReport> Start(const std::string& templatePath, int number = 1);
  ~CWordReport() override;

  void GoToFirstLine() override {}
  int ReplaceKey(const std::string& key, const std::string& text) override;
  // The picture file (any format Qt reads) goes in as PNG at its size: its pixels at its own
  // resolution, 96 pixels per inch when the file names none.
  bool InsertPicture(const std::string& key, const CFilename& picture) override;

  // Writes the copy now; its path, or empty after a failure or when already written.
  std::string Finish();

 private:
  CWordReport() = default;
  kv::office::TemplateReport m_report;
};

// "Word-Ausgabe": the template (typed or browsed) and one of its keys. The picture size comes
// from the key ("#+Bild\160x90+#" is 160 x 90 mm); 0 x 0 when the key names none.
class CWordAusgabeDia : public QDialog {
  Q_OBJECT
 public:
  explicit CWordAusgabeDia(QWidget* parent = nullptr);
  std::string GetTemplatePath() const;
  std::string GetKey() const;
  std::pair<int, int> GetPictureSize() const;  // width, height in mm

  QLineEdit* templateEdit() const { return m_template; }
  QComboBox* keyBox() const { return m_keys; }

 private:
  void LoadKeys();
  QLineEdit* m_template;
  QComboBox* m_keys;
  CWordTemplateChoice m_choice;
};

}  // namespace kvgui
