/*
 * Edits one formula as plain text and accepts it only when the core parser can build it. Formula,
 * table folder and channel limits must be set before the dialog runs, because onInitDialog copies
 * the formula into the edit and onOK passes the other two to the parser. Keypad and keyboard
 * change the same document, whose signals refresh the colours and the parenthesis marks. While the
 * dialog is open, the stored formula is replaced only by a successful onOK, so a cancelled dialog
 * still returns the text it was given.
 */
#include "gui/formula/FormelEditorDlg.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextBlock>

#include "core/formula/Formel.h"
#include "core/formula/FormulaSyntax.h"

void CFormulaHighlighter::highlightBlock(const QString& text) {
  // One character of the shown text per character of the scan; letters beyond Latin-1 are
  // never part of a token.
  const QByteArray latin = text.toLatin1();
  const auto colours = ColourFormula(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
  for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
    QColor c;
    switch (colours[static_cast<std::size_t>(i)]) {
      // The continue belongs to the for loop: a plain character skips setFormat, which would
      // otherwise get a colour that was never set.
      case FormulaColour::Plain: continue;
      case FormulaColour::Operator: c = QColor(255, 0, 0); break;
      case FormulaColour::Function: c = QColor(0, 0, 255); break;
      case FormulaColour::Conditional: c = QColor(210, 40, 255); break;
      case FormulaColour::Channel: c = QColor(0, 150, 0); break;
    }
    setFormat(i, 1, c);
  }
}

namespace {

struct Key {
  int id;
  const char* caption;
  const char* inserts;  // null: the caption
};

// The keypad: digits, point and PI insert their caption; functions add "("; the operators
// stand between blanks.
const Key kKeys[] = {
    {720, "1", nullptr}, {721, "2", nullptr}, {722, "3", nullptr}, {723, "4", nullptr},
    {724, "5", nullptr}, {725, "6", nullptr}, {726, "7", nullptr}, {727, "8", nullptr},
    {728, "9", nullptr}, {729, "0", nullptr}, {536, ".", nullptr}, {750, "PI", nullptr},
    {730, "sin", "sin("}, {731, "cos", "cos("}, {732, "tan", "tan("}, {733, "asin", "asin("},
    {734, "acos", "acos("}, {735, "atan", "atan("}, {736, "exp", "exp("}, {737, "ln", "ln("},
    {738, "log", "log("}, {739, "abs", "abs("}, {740, "sign", "sign("}, {741, "deg", "deg("},
    {742, "-", " - "}, {743, "*", " * "}, {744, "/", " / "}, {745, "+", " + "},
    {746, "Differenziere d", " DIF("}, {747, "Integriere i", " INT("},
    {748, "if ... then ... else ...", "if    then    else "}, {749, "Kanal-Nr. #...", "#"},
    {751, "Zähle bei Differenz...", "i(if (d#    >    ) then 1 else 0)"}, {752, "d#...", "d#"},
    {753, "i#...", "i#"}, {754, "#p", "#p"}};

// Picks the calculator keys for the large grid: the digits, the point and the four operators. PI
// is not among them and goes to the word keys.
bool bigKey(int id) { return (id >= 720 && id <= 729) || id == 536 || (id >= 742 && id <= 745); }

}  // namespace

CFormelEditorDlg::CFormelEditorDlg(QWidget* parent) : DialogBase(1587, parent) {
  setWindowTitle(QString::fromUtf8("Formel Editor"));
  m_edit = new QPlainTextEdit(this);
  QFont mono("Courier New");
  mono.setPixelSize(16);
  mono.setStyleHint(QFont::Monospace);
  m_edit->setFont(mono);
  m_edit->setMinimumWidth(520);
  m_edit->setFixedHeight(90);
  // Owned by the document, which deletes it; the member is only a plain pointer.
  m_highlighter = new CFormulaHighlighter(m_edit->document());
  body()->addWidget(m_edit);

  QFont keyFont("Arial");
  keyFont.setPixelSize(30);
  keyFont.setBold(true);
  keyFont.setItalic(true);
  auto* keys = new QHBoxLayout;
  auto* digits = new QGridLayout;
  auto* words = new QGridLayout;
  int digit = 0, word = 0;
  for (const Key& k : kKeys) {
    auto* b = new QPushButton(QString::fromUtf8(k.caption), this);
    // A click must not take the focus from the edit, where the text goes in at the caret or over
    // the selection.
    b->setFocusPolicy(Qt::NoFocus);
    // Otherwise Enter could press a keypad button instead of OK.
    b->setAutoDefault(false);
    const QString text = QString::fromUtf8(k.inserts ? k.inserts : k.caption);
    // The text is captured by value because the local is gone when the click comes.
    connect(b, &QPushButton::clicked, this, [this, text] { insert(text); });
    m_buttons[k.id] = b;
    if (bigKey(k.id)) {
      b->setFont(keyFont);
      b->setFixedSize(52, 48);
      // The zero key is the red one.
      if (k.id == 729) b->setStyleSheet("color: rgb(255,0,0); background-color: rgb(255,0,0);");
      // Each grid has its own counter and fills four to a row: the point is the eleventh large
      // key, index 10, and lands in row 2, column 2.
      digits->addWidget(b, digit / 4, digit % 4);
      ++digit;
    } else {
      words->addWidget(b, word / 4, word % 4);
      ++word;
    }
  }
  keys->addLayout(digits);
  keys->addLayout(words, 1);
  body()->addLayout(keys);
  connect(m_edit, &QPlainTextEdit::cursorPositionChanged, this, &CFormelEditorDlg::highlightMatchingParenthesis);
  // Both signals are needed: deleting the character after the caret changes the text without
  // moving the caret.
  connect(m_edit, &QPlainTextEdit::textChanged, this, &CFormelEditorDlg::highlightMatchingParenthesis);
}

QPushButton* CFormelEditorDlg::button(int id) const {
  const auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

QPushButton* CFormelEditorDlg::okButton() const { return buttons()->button(QDialogButtonBox::Ok); }

bool CFormelEditorDlg::onInitDialog() {
  m_edit->setPlainText(m_formula);
  m_edit->setFocus();
  // textCursor() returns a copy, so the moved cursor has to be set back to take effect.
  QTextCursor c = m_edit->textCursor();
  c.movePosition(QTextCursor::End);
  m_edit->setTextCursor(c);
  return true;
}

void CFormelEditorDlg::insert(const QString& text) {
  // Replaces the selection as one undo step, and the typing goes on in the edit.
  m_edit->textCursor().insertText(text);
  m_edit->setFocus();
}

void CFormelEditorDlg::highlightMatchingParenthesis() {
  QList<QTextEdit::ExtraSelection> marks;
  const QTextCursor caret = m_edit->textCursor();
  // With a selection no pair is looked up, and the empty list passed on below removes the earlier
  // marks.
  if (!caret.hasSelection()) {
    const QByteArray latin = m_edit->toPlainText().toLatin1();
    const auto match = MatchingParenthesis(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())),
                                           static_cast<std::size_t>(caret.position()));
    if (match) {
      for (std::size_t at : {match->first, match->second}) {
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(m_edit->document());
        s.cursor.setPosition(static_cast<int>(at));
        // Keeping the anchor selects exactly one character: a parenthesis at 4 is covered from 4
        // to 5.
        s.cursor.setPosition(static_cast<int>(at) + 1, QTextCursor::KeepAnchor);
        s.format.setFontWeight(QFont::Bold);
        marks.append(s);
      }
    }
  }
  // Extra selections are painted over the text without changing the document, so they enter no
  // undo step and do not fire textChanged again.
  m_edit->setExtraSelections(marks);
}

bool CFormelEditorDlg::onOK() {
  const QString text = m_edit->toPlainText();
  // Starts as success; the parser signals a fault by setting it to 0. The formula object serves
  // only this check and is dropped on return.
  int status = 1;
  CFormel check(nullptr, 1, nullptr, m_limits, m_tableFolder.toStdString(), text.toStdString(),
                &status, 0);
  if (status == 0) {
    // The caret goes to the fault, so the correction starts there.
    QTextCursor c = m_edit->textCursor();
    // Clamped because a cursor cannot be set beyond the text: a fault reported at 7 in a text of 5
    // characters puts the caret at 5.
    c.setPosition(std::min(static_cast<int>(check.Error().position), static_cast<int>(text.size())));
    m_edit->setTextCursor(c);
    m_edit->setFocus();
    return false;
  }
  m_formula = text;
  return true;
}
