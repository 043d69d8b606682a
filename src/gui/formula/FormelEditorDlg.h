#pragma once
// The formula editor: one channel formula in a plain-text box with syntax colours, the matching
// parenthesis in bold and a keypad of insert buttons. OK accepts the text only when the parser
// builds a formula from it; otherwise the parser's message is shown and the caret goes to the
// fault.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QSyntaxHighlighter>
#include <cstdint>
#include <map>

#include "gui/framework/DialogBase.h"

class CFormulaHighlighter final : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& text) override;
};

class CFormelEditorDlg final : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CFormelEditorDlg(QWidget* parent = nullptr);

  void SetFormula(const QString& text) { m_formula = text; }
  void SetTableFolder(const QString& folder) { m_tableFolder = folder; }
  void SetChannelLimits(std::uint32_t limits) { m_limits = limits; }
  // After Accepted: the text exactly as typed.
  QString GetFormula() const { return m_formula; }

  bool onInitDialog() override;
  QPlainTextEdit* edit() const { return m_edit; }
  // The keypad button of a control id (720..754, 536), for the dialog's callers and tests.
  QPushButton* button(int id) const;
  QPushButton* okButton() const;

 protected:
  bool onOK() override;

 private:
  void insert(const QString& text);
  void highlightMatchingParenthesis();

  QPlainTextEdit* m_edit;
  CFormulaHighlighter* m_highlighter;
  std::map<int, QPushButton*> m_buttons;
  QString m_formula, m_tableFolder;
  std::uint32_t m_limits = 0;
};
