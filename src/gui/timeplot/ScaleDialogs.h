#pragma once
// The three axis-scale dialogs of the counting and spectrum plots: CScaleX_Allg (the x or y
// range of the one-dimensional counting plot), CScaleX (the frequency range of a spectrum
// plot, written straight into its document) and CScaleY (its value ranges by display mode).
// The rules they follow live in core (AxisScaleRules.h); the dialogs only show and take.
#include <array>
#include <memory>
#include <vector>

#include "core/documents/AxisScaleRules.h"
#include "gui/framework/DialogBase.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kvgui {

// The "Darstellung" group with "linear" (342) and "logarithmisch" (341), shared by the three.
struct DisplayRadios {
  QRadioButton* linear = nullptr;
  QRadioButton* logarithmic = nullptr;
};

class CScaleX_Allg : public DialogBase {
  Q_OBJECT
 public:
  CScaleX_Allg(const std::vector<std::unique_ptr<CScaleInfo>>& records, bool logarithmic, bool xAxis,
               QWidget* parent = nullptr);
  bool Logarithmic() const { return m_range.m_logarithmic; }
  // A new record: the merged one with the edit applied; the caller owns it.
  std::unique_ptr<CScaleInfo> GetScaleInfo() const { return std::make_unique<CScaleInfo>(m_range.GetScaleInfo()); }

  QLineEdit* minimumEdit() const { return m_min; }
  QLineEdit* maximumEdit() const { return m_max; }
  const DisplayRadios& radios() const { return m_radios; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void ShowPair(bool logarithmic);
  CScaleAxisRange m_range;
  DisplayRadios m_radios;
  QLineEdit* m_min = nullptr;
  QLineEdit* m_max = nullptr;
};

class CScaleX : public DialogBase {
  Q_OBJECT
 public:
  CScaleX(CMatrixScaleFields& doc, QWidget* parent = nullptr);
  QLineEdit* fromEdit() const { return m_from; }
  QLineEdit* toEdit() const { return m_to; }
  const DisplayRadios& radios() const { return m_radios; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  CMatrixScaleFields& m_doc;
  DisplayRadios m_radios;
  QLineEdit* m_from = nullptr;
  QLineEdit* m_to = nullptr;
};

class CScaleY : public DialogBase {
  Q_OBJECT
 public:
  CScaleY(const std::vector<std::unique_ptr<CScaleInfo>>& records, CMatrixScaleFields& doc, kv::Profile& profile,
          QWidget* parent = nullptr);
  std::unique_ptr<CScaleInfo> GetScaleInfo() const { return std::make_unique<CScaleInfo>(m_merged); }
  QLineEdit* edit(ScaleYEdit which) const { return m_edits[static_cast<std::size_t>(which)]; }
  const DisplayRadios& radios() const { return m_radios; }
  QCheckBox* autoScale() const { return m_auto; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void ShowEdits();
  CMatrixScaleFields& m_doc;
  kv::Profile& m_profile;
  int m_mode;
  CScaleInfo m_merged;
  DisplayRadios m_radios;
  std::array<QLineEdit*, ScaleYEdits::kCount> m_edits{};
  QCheckBox* m_auto = nullptr;
};

}  // namespace kvgui
