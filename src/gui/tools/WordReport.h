#pragma once
// The plots' Word reports without Word: CWordReport is the program's report document
// (CReportDocument) over the chosen template, repeated so the key stands once per picture, and
// written as a copy named template stem + "_1" when the plot loop deletes it at its end.
// CWordAusgabeDia asks for the template and the key the pictures go to. Time plots, counting
// plots and frequency plots share both.
#include <QDialog>
#include <memory>
#include <utility>
#include <string>

#include "core/documents/MyPlotDoc.h"
#include "core/tables/ChannelSelModel.h"
#include "core/documents/ReportDocument.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvgui {

// The picture size a key names, in millimetres ("#+Bild\160x90+#" is 160 x 90); 0 x 0 when
// it names none.
std::pair<int, int> KeyPictureSizeMm(const std::string& key);

class CWordReport : public CMyWord {
 public:
  // Opens the template and repeats its body `copies` times; on failure the user is told "Could
  // not start Winword" with the reason, and nullptr comes back.
  static std::unique_ptr<CWordReport> Start(const std::string& templatePath, int copies = 1);
  ~CWordReport() override;

  void GoToFirstLine() override {}
  int ReplaceKey(const std::string& key, const std::string& text) override { return m_doc->ReplaceKey(key, text); }
  bool InsertPicture(const std::string& key, const CFilename& picture) override {
    return m_doc->InsertPicture(key, picture);
  }

  // Writes the copy now; its path, or empty after a failure or when already written.
  std::string Finish();

 private:
  CWordReport(std::unique_ptr<CReportDocument> doc, std::string path) : m_doc(std::move(doc)), m_path(std::move(path)) {}
  std::unique_ptr<CReportDocument> m_doc;
  std::string m_path;
  bool m_written = false;
};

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
