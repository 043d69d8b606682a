#pragma once
// CWoehler "Wöhlerlinie/Omission": one S-N parameter record edited in place (endurance limit,
// knee-point cycles, slope, the tangents and the kind of mean-stress influence), and for the
// counting plot that opened it the Miner variant, the omission method and value and the draw
// flag. Button "Werkstoffdatenbank" takes a curve from the material database.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "gui/framework/DialogBase.h"

class CMainDamageParams;
class CWerkstoffdatenbank;
namespace kv {
class Profile;
}

class CWoehler : public kvgui::DialogBase {
  Q_OBJECT
 public:
  struct Options {
    bool tangentsEditable = true;
    bool omissionEditable = true;
    bool showDraw = true;
    bool meanStressEditable = true;
  };
  CWoehler(CMainDamageParams& record, double* omission, Options options, int* draw,
           kv::Profile& profile, QWidget* parent = nullptr);
  bool onInitDialog() override;
  // Button 471; `run` shows the database dialog (modally unless a test runs it its own way).
  void OnMaterialDatabase(const std::function<int(CWerkstoffdatenbank&)>& run = {});

  // What the caller reads after OK.
  int MinerBits() const { return m_miner; }
  int OmissionMethod() const { return m_omissionMethod; }
  void SetOmissionMethod(int method) { m_omissionMethod = method; }
  double OmissionValue() const { return m_omission; }
  int DrawFlag() const { return m_draw; }
  QString MaterialText() const { return m_material->text(); }

  QLineEdit* edit(int id) const;
  QRadioButton* radio(int id) const;
  QCheckBox* drawBox() const { return m_drawBox; }
  QPushButton* databaseButton() const { return m_database; }
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  QLineEdit* addEdit(int id);
  QLabel* addLabel(int id, const char* text);
  QRadioButton* addRadio(int id, const char* text);

  CMainDamageParams& m_record;
  double* m_omissionOut;
  Options m_options;
  int* m_drawOut;
  kv::Profile& m_profile;
  double m_omission = 0.0;
  int m_draw = 0;
  int m_miner = 2;
  int m_omissionMethod = 1;
  std::map<int, QLineEdit*> m_edits;
  std::map<int, QLabel*> m_labels;  // the name of each edit, for its messages
  std::map<int, QRadioButton*> m_radios;
  QCheckBox* m_drawBox;
  QLineEdit* m_material;
  QPushButton* m_database;
};
