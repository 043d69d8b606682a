#pragma once
// Small modal dialogs through which a command asks for one or a few values. The caller presets
// the public members, runs doModal and reads them back after Accepted; the dialogs store
// nothing themselves, except CKeepparam, whose single setting lives in the profile.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/FieldDialog.h"

class QCheckBox;
class QLabel;

// Pulls the start and end of the active channels to zero over a transition.
class CAnfang : public CFieldDialog {
  Q_OBJECT
 public:
  explicit CAnfang(QWidget* parent = nullptr);
  std::uint32_t m_nPoints = 100;  // transition length in points, at least 2
};

// The orders of the polynomial approximation; several may be chosen.
class CApproxDia : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CApproxDia(QWidget* parent = nullptr);
  // The highest chosen order, 0 when none is chosen.
  int GetHighestOrder() const;
  std::array<bool, 10> m_bOrder{};

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  std::array<QCheckBox*, 10> m_checks{};
};

// The label text of a plot.
class CBeilage : public CFieldDialog {
  Q_OBJECT
 public:
  explicit CBeilage(const QString& label, QWidget* parent = nullptr);
  QString m_strGiven;
  QString m_strLabel;

 protected:
  bool onInitDialog() override;
};

// The decibel display: 20·log(value / base) + constant style settings.
class CDezibel : public CFieldDialog {
  Q_OBJECT
 public:
  CDezibel(float constant, float base, QWidget* parent = nullptr);
  float m_fConstant;
  float m_fBase;
};

// Whether a new RPC III file takes over the header parameters of the file it came from.
class CKeepparam : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CKeepparam(QWidget* parent = nullptr);

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  QCheckBox* m_check;
};

// Marking of static stretches of a time history.
class CMarkStatisch : public CFieldDialog {
  Q_OBJECT
 public:
  explicit CMarkStatisch(QWidget* parent = nullptr);
  double m_dMaxAmplitude = 0;
  double m_dWindow = 0;  // seconds
};

// The line width of a plot.
class CLine_Width : public CFieldDialog {
  Q_OBJECT
 public:
  explicit CLine_Width(QWidget* parent = nullptr);
  int m_nWidth = 0;
};

// The number of response files the automatic iteration monitor watches.
class CWatchIter : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CWatchIter(QWidget* parent = nullptr);
  int m_nFiles = 0;

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  QLineEdit* m_edit;
};

// The dialogs below exist with their forms, but no command of the program opens them yet.

// How many points of an approximation are stored.
class CApproxpunkte : public CFieldDialog {
  Q_OBJECT
 public:
  explicit CApproxpunkte(QWidget* parent = nullptr);
  std::uint32_t m_nPoints = 0;  // at least 2
};

// A time base from a start to an end; the two edits carry no values of their own.
class CZeit : public CFieldDialog {
  Q_OBJECT
 public:
  explicit CZeit(QWidget* parent = nullptr);
};

// A time difference in seconds.
class CZeit_Unterschied : public CFieldDialog {
  Q_OBJECT
 public:
  explicit CZeit_Unterschied(QWidget* parent = nullptr);
  float m_fZeit = 0;
};

class QListWidget;
class QListWidgetItem;

// The frequency weightings of the k-factor: entries are moved from the offered list to the
// chosen one and back. OK hands the chosen entries on; with none chosen it acts as Cancel.
class CWindType : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CWindType(QWidget* parent = nullptr);
  // Receives the chosen entries on OK; the caller points it at its array before doModal.
  std::vector<std::string>* m_pSelected = nullptr;

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void Move(QListWidget* from, QListWidget* to);
  QListWidget* m_offered;
  QListWidget* m_chosen;
};

class CPropertyPage;

// A page "Probe" of a property sheet, with no settings of its own.
class CPropAchs : public QWidget {
  Q_OBJECT
 public:
  explicit CPropAchs(QWidget* parent = nullptr);
  static constexpr int kResourceId = 1541;
};

namespace kvgui {
class CGridDlg;
}

// A table of 30 rows and 15 columns to try the grid with: headings and the products of the
// row and column numbers; OK shows some of the cells in a message.
class CTestDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CTestDlg(QWidget* parent = nullptr);
  ~CTestDlg() override;
  kvgui::CGridDlg& Table() { return *m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  std::unique_ptr<kvgui::CGridDlg> m_table;
  QWidget* m_placeholder;
};
