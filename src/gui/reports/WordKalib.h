#pragma once
// "Kalibrierung in WinWord": the template of a calibration sheet and the four texts that go on
// it (load cell serial number, lever arm length, measuring system, technician). The texts are
// kept in the profile (section "Wordausgabe") and offered again next time. "Ausgabe" is enabled
// once a readable template is chosen.
#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {
class Profile;
}

namespace kvgui {

class CWordKalib : public QDialog {
  Q_OBJECT
 public:
  explicit CWordKalib(kv::Profile& profile, QWidget* parent = nullptr);

  // Read after OK.
  const std::string& GetTemplatePath() const { return m_templatePath; }
  // Load cell serial number, lever arm length, measuring system, technician.
  const std::array<std::string, 4>& Texts() const { return m_texts; }

  // The template: typed (or chosen with "Document Vorlage:") into this line.
  QLineEdit* templateEdit() const { return m_template; }
  QLineEdit* textEdit(int i) const { return m_edits[static_cast<std::size_t>(i)]; }
  QPushButton* outputButton() const { return m_output; }
  QLabel* fileLabel() const { return m_fileName; }

 private:
  void TakeTemplate(const std::string& path);
  void Accept();

  kv::Profile& m_profile;
  std::string m_templatePath;
  std::array<std::string, 4> m_texts;
  QLineEdit* m_template;
  QLabel* m_fileName;
  std::array<QLineEdit*, 4> m_edits{};
  QPushButton* m_output;
};

}  // namespace kvgui
