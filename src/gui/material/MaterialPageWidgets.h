#pragma once
// The tab pages of the material database dialog. Every page is a set of text fields by control
// id; what they show of a data set, and when they count as edited, is decided over their texts
// by the field tables of core/material.
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "core/material/MaterialPages.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class CDialogBeanspruchungsart;
class CDialogTypCode;
class CDialogWerkstoffklasse;

class CFieldPage : public QWidget {
  Q_OBJECT
 public:
  CFieldPage(int resourceId, QWidget* parent);
  int resourceId() const { return m_resourceId; }
  QWidget* Control(int id) const;
  QLineEdit* Field(int id) const;
  // The texts of every field of the page, and putting texts into them.
  FieldTexts Texts() const;
  void SetTexts(const FieldTexts& texts);
  // The fields of a table filled from a set.
  template <class Set>
  void Show(const std::vector<PageField<Set>>& table, const Set& set) {
    FieldTexts texts;
    ShowFields(table, set, texts);
    SetTexts(texts);
  }

  // Pages laid out as a column of labelled fields, from their field table.
  template <class Set>
  static CFieldPage* FromTable(int resourceId, const std::vector<PageField<Set>>& table,
                               QWidget* parent) {
    auto* page = new CFieldPage(resourceId, parent);
    page->addRows(table, 0, table.size(), nullptr);
    return page;
  }

 protected:
  // Rows [from, to) of a table as label + field, in a group box when a title is given.
  template <class Set>
  QGridLayout* addRows(const std::vector<PageField<Set>>& table, std::size_t from, std::size_t to,
                       const char* groupTitle) {
    QGridLayout* grid = beginGroup(groupTitle);
    for (std::size_t i = from; i < to; ++i) {
      const PageField<Set>& f = table[i];
      addField(grid, static_cast<int>(i - from), 0, f.id, f.label, f.format == FieldFormat::Fixed,
               static_cast<int>(f.width));
    }
    return grid;
  }
  QGridLayout* beginGroup(const char* title);
  QLineEdit* addField(QGridLayout* grid, int row, int column, int id, const char* label,
                      bool readOnly, int maxLength);
  QLineEdit* addEdit(QGridLayout* grid, int row, int column, int id);

  QVBoxLayout* m_layout;
  QVBoxLayout* m_target;  // where the next group goes; the page's column unless a page splits it
  std::map<int, QWidget*> m_widgets;
  std::vector<int> m_fieldIds;

 private:
  int m_resourceId;
};

// Page 131 "F - Allgemein": the material class may be picked from its list.
class CPgFestAllg : public CFieldPage {
  Q_OBJECT
 public:
  explicit CPgFestAllg(QWidget* parent);
  // Runs the material class picker; the program's modal run unless a test sets another.
  std::function<void(CDialogWerkstoffklasse&)> runPicker;
  void OnPickMaterialClass();
};

// Page 106 "F - E-Modul": static and cyclic linear data side by side, and the bilinear modulus.
CFieldPage* CreateModulusPage(QWidget* parent);
// Page 136 "F - zyklisch-stabilisiert".
CFieldPage* CreateCyclicPage(QWidget* parent);
// Page 133 "F - Werte": one column per loading kind.
CFieldPage* CreateStrengthValuesPage(QWidget* parent);

// Page 137 "F - E-Modul (nichtlinear)": the points of the multilinear elastic modulus, edited
// as rows of a list.
class CPgFestNichtLinEModul : public CFieldPage {
  Q_OBJECT
 public:
  explicit CPgFestNichtLinEModul(QWidget* parent);
  void ClearPoints();
  void AddPoint(int number, double stress, double strain);
  int GetPointCount() const;
  double GetStress(int row) const;
  double GetStrain(int row) const;
  std::vector<std::string> Rows() const;
  void SetRows(const std::vector<std::string>& rows);
  void Edit(PointEdit edit);

 private:
  void onRowSelected();
  QListWidget* m_list;
};

// Page 141 "W - Daten": one curve of the S-N set at a time.
class CPgWLDaten : public CFieldPage {
  Q_OBJECT
 public:
  explicit CPgWLDaten(QWidget* parent);

  void SetSet(DWoehlerlinien* set);
  DWoehlerlinien* Set() const { return m_set; }
  void ShowCurve(int index);
  void StoreCurve(int index);
  bool IsCurveChanged(int index) const;
  static int ParseCurveNumber(const QString& text);
  void SetModelLabels(int typeCode);
  // The 1-based number of the curve shown (0: none).
  int ShownCurve() const;
  void Step(CurveStep step);

  // Set when a step has stored a changed curve; the dialog reads and clears it.
  bool changed = false;
  std::function<void(CDialogTypCode&)> runTypePicker;
  std::function<void(CDialogBeanspruchungsart&)> runKindPicker;

 private:
  const DWLDaten* curve(int index) const;
  DWoehlerlinien* m_set = nullptr;
  QLineEdit* m_caption;
  std::vector<QLabel*> m_modelLabels;
};
