/*
 * Builds the pages that show and edit material data. Each control is registered under a number,
 * and the line edits are also kept in a list of field ids, so that whole pages of text can be
 * read, written or compared by id. Field tables supply ids and labels and drive most of the
 * layout, which makes the order of their entries matter. The page of value pairs keeps its data as
 * the text of its list rows, while the curve page writes its fields back into the curve set it was
 * given before it steps to another curve.
 */
#include "gui/material/MaterialPageWidgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/material/MaterialPickers.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

using kvgui::text::Q;

}  // namespace

// m_target is the layout that receives new groups. It starts as the page's own layout, and a page
// with columns points it elsewhere for a while. It is initialised from m_layout, so m_layout must
// be declared before it.
CFieldPage::CFieldPage(int resourceId, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_target(m_layout), m_resourceId(resourceId) {}

// Returns null for an unknown id, so callers that pass ids from outside must check the result.
QWidget* CFieldPage::Control(int id) const {
  const auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

QLineEdit* CFieldPage::Field(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

// Field cannot return null here, because m_fieldIds holds only ids that addEdit registered
// together with their line edit. Controls entered in m_widgets alone, such as buttons, are left
// out.
FieldTexts CFieldPage::Texts() const {
  FieldTexts texts;
  for (int id : m_fieldIds) texts[id] = Field(id)->text().toStdString();
  return texts;
}

// Ids without a line edit on this page are skipped, and fields missing from texts keep what they
// show.
void CFieldPage::SetTexts(const FieldTexts& texts) {
  for (const auto& [id, text] : texts)
    if (QLineEdit* e = Field(id)) e->setText(Q(text));
}

// Appends to m_target, so the place of a group depends on where m_target points at the time of the
// call. Without a title the grid is added bare, without a frame.
QGridLayout* CFieldPage::beginGroup(const char* title) {
  auto* grid = new QGridLayout;
  if (!title) {
    m_target->addLayout(grid);
    return grid;
  }
  auto* box = new QGroupBox(T(title), this);
  box->setLayout(grid);
  m_target->addWidget(box);
  return grid;
}

// Both registrations are needed: m_widgets lets Field find the edit, and m_fieldIds makes it part
// of Texts.
QLineEdit* CFieldPage::addEdit(QGridLayout* grid, int row, int column, int id) {
  auto* e = new QLineEdit(this);
  m_widgets[id] = e;
  m_fieldIds.push_back(id);
  grid->addWidget(e, row, column);
  return e;
}

// Takes two grid columns, the label in column and the edit in column + 1, so fields side by side
// start at columns 0, 2, 4. A maxLength of 0 leaves Qt's own limit in place.
QLineEdit* CFieldPage::addField(QGridLayout* grid, int row, int column, int id, const char* label,
                                bool readOnly, int maxLength) {
  auto* text = new QLabel(T(label), this);
  text->setWordWrap(true);  // long labels wrap, so the fields keep their width
  grid->addWidget(text, row, column);
  grid->setColumnStretch(column + 1, 1);
  QLineEdit* e = addEdit(grid, row, column + 1, id);
  e->setReadOnly(readOnly);
  // A text longer than its columns in the file would shift the fields behind it.
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

CPgFestAllg::CPgFestAllg(QWidget* parent) : CFieldPage(131, parent) {
  const auto& table = StrengthGeneralFields();
  QGridLayout* grid = addRows(table, 0, table.size(), nullptr);
  // The button goes into grid row i, column 2, which relies on table entry i standing in row i
  // with its label and edit in columns 0 and 1.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].id != 1016) continue;
    auto* pick = new QPushButton("...", this);
    m_widgets[1042] = pick;
    grid->addWidget(pick, static_cast<int>(i), 2);
    connect(pick, &QPushButton::clicked, this, &CPgFestAllg::OnPickMaterialClass);
  }
  m_layout->addStretch(1);
  // The dialog is run through a replaceable function, so the code around it can work without a
  // modal window.
  runPicker = [](CDialogWerkstoffklasse& d) { d.doModal(); };
}

void CPgFestAllg::OnPickMaterialClass() {
  CDialogWerkstoffklasse picker(this);
  picker.code = ReadFieldInteger(Field(1016)->text().toStdString());
  runPicker(picker);
  // OK or Cancel: the field shows the picker's code, which Cancel has restored.
  Field(1016)->setText(QString::number(picker.code));
}

// Laid out by hand as a static and a cyclic column; the table is used only to look up labels by
// id.
CFieldPage* CreateModulusPage(QWidget* parent) {
  struct Page : CFieldPage {
    explicit Page(QWidget* p) : CFieldPage(106, p) {
      QGridLayout* grid = beginGroup(nullptr);
      grid->addWidget(new QLabel(T("lineare statische Daten"), this), 0, 1);
      grid->addWidget(new QLabel(T("lineare zyklische Daten"), this), 0, 2);
      const auto& table = StrengthModulusFields();
      const auto label = [&](int id) {
        for (const auto& f : table)
          if (f.id == id) return f.label;
        return "";
      };
      // Each pair is the static and the cyclic field of one row, which carries the label of the
      // static one. A cyclic id of 0 leaves that cell empty, as in the last two rows.
      const std::pair<int, int> rows[] = {{1018, 1023}, {1020, 1024}, {1022, 1025}, {1026, 1027},
                                          {1013, 1014}, {1015, 1016}, {1017, 0},    {1019, 0}};
      int r = 1;
      for (const auto& [staticId, cyclicId] : rows) {
        grid->addWidget(new QLabel(T(label(staticId)), this), r, 0);
        addEdit(grid, r, 1, staticId);
        if (cyclicId) addEdit(grid, r, 2, cyclicId);
        ++r;
      }
      QGridLayout* bilinear = beginGroup(" Bilineare Beschreibung des nichtlinearen E-Moduls ");
      int b = 0;
      for (int id : {1028, 1029, 1021}) addField(bilinear, b++, 0, id, label(id), false, 0);
      m_layout->addStretch(1);
    }
  };
  return new Page(parent);
}

CFieldPage* CreateCyclicPage(QWidget* parent) {
  struct Page : CFieldPage {
    explicit Page(QWidget* p) : CFieldPage(136, p) {
      const auto& table = StrengthCyclicFields();
      // The groups are cut by position: entries 0 to 6 go here and the rest into the second group.
      // An entry inserted near the front of the table would push another one across the border.
      addRows(table, 0, 7, "Kennzahlen des zyklisch stabilisierten Spannungs-Dehnungsdiagramms");
      addRows(table, 7, table.size(),
              "statistische Kennzahlen zu den zyklisch stabilisierten Materialdaten");
      m_layout->addStretch(1);
    }
  };
  return new Page(parent);
}

CFieldPage* CreateStrengthValuesPage(QWidget* parent) {
  struct Page : CFieldPage {
    explicit Page(QWidget* p) : CFieldPage(133, p) {
      QGridLayout* grid = beginGroup(nullptr);
      const char* kinds[] = {"Zug", "Druck", "Biegung", "Torsion"};
      for (int k = 0; k < 4; ++k) grid->addWidget(new QLabel(T(kinds[k]), this), 0, k + 1);
      const auto& table = StrengthValuesFields();  // four loading kinds per value, in order
      // Entry i goes to row i / 4 + 1 and column i % 4 + 1, as row 0 and column 0 hold the
      // headings. Entry 5 lands in row 2, column 2, under "Druck". The label comes from the first
      // entry of each four.
      for (std::size_t i = 0; i < table.size(); ++i) {
        const int row = static_cast<int>(i / 4) + 1;
        if (i % 4 == 0) grid->addWidget(new QLabel(T(table[i].label), this), row, 0);
        addEdit(grid, row, static_cast<int>(i % 4) + 1, table[i].id);
      }
      m_layout->addStretch(1);
    }
  };
  return new Page(parent);
}

CPgFestNichtLinEModul::CPgFestNichtLinEModul(QWidget* parent) : CFieldPage(137, parent) {
  QGridLayout* top = beginGroup(nullptr);
  addField(top, 0, 0, 1015, "Anzahl der Wertepaare für den multilinearen Elastizitätsmodul", true, 0);
  m_list = new QListWidget(this);
  m_list->setFont(QFont("Monospace"));
  m_widgets[1031] = m_list;
  m_layout->addWidget(m_list, 1);
  QGridLayout* fields = beginGroup(nullptr);
  addField(fields, 0, 0, 1035, "Punkt", true, 0);
  addField(fields, 0, 2, 1033, "Spannung", false, 0);
  addField(fields, 0, 4, 1034, "Dehnung", false, 0);
  auto* buttons = new QHBoxLayout;
  const std::tuple<int, const char*, PointEdit> edits[] = {
      {555, "ändern", PointEdit::Change},          {1037, "einfügen", PointEdit::Insert},
      {1038, "am Ende einfügen", PointEdit::Append}, {660, "löschen", PointEdit::Delete},
      {1040, "auf", PointEdit::Up},                 {1041, "ab", PointEdit::Down}};
  for (const auto& [id, text, edit] : edits) {
    auto* b = new QPushButton(T(text), this);
    m_widgets[id] = b;
    buttons->addWidget(b);
    // A structured binding cannot be captured by a lambda before C++20, so the value is copied
    // into a plain variable first.
    const PointEdit e = edit;
    connect(b, &QPushButton::clicked, this, [this, e] { Edit(e); });
  }
  m_layout->addLayout(buttons);
  connect(m_list, &QListWidget::currentRowChanged, this, &CPgFestNichtLinEModul::onRowSelected);
}

void CPgFestNichtLinEModul::ClearPoints() {
  m_list->clear();
  Field(1015)->setText("0");
}

// The formatted row text is the only place where the pair is kept, so GetStress and GetStrain
// return the values as precisely as the row shows them.
void CPgFestNichtLinEModul::AddPoint(int number, double stress, double strain) {
  m_list->addItem(Q(FormatPointRow(number, stress, strain)));
  Field(1015)->setText(QString::number(m_list->count()));
}

int CPgFestNichtLinEModul::GetPointCount() const { return m_list->count(); }

// The row must exist, from 0 to GetPointCount() - 1: QListWidget::item returns null outside that
// range, and the result is used unchecked.
double CPgFestNichtLinEModul::GetStress(int row) const {
  return ParsePointRow(m_list->item(row)->text().toStdString()).stress;
}

double CPgFestNichtLinEModul::GetStrain(int row) const {
  return ParsePointRow(m_list->item(row)->text().toStdString()).strain;
}

std::vector<std::string> CPgFestNichtLinEModul::Rows() const {
  std::vector<std::string> rows;
  for (int i = 0; i < m_list->count(); ++i) rows.push_back(m_list->item(i)->text().toStdString());
  return rows;
}

void CPgFestNichtLinEModul::SetRows(const std::vector<std::string>& rows) {
  // Clearing a list with a current row would emit currentRowChanged and run onRowSelected in the
  // middle of the rebuild.
  const QSignalBlocker block(m_list);
  m_list->clear();
  for (const std::string& r : rows) m_list->addItem(Q(r));
  Field(1015)->setText(QString::number(m_list->count()));
}

// Works on a copy of all rows and writes it back as a whole. The current row is read before
// SetRows, which clears the list and with it the selection.
void CPgFestNichtLinEModul::Edit(PointEdit edit) {
  std::vector<std::string> rows = Rows();
  const int selected = EditPointRows(rows, m_list->currentRow(), edit,
                                     ReadFieldNumber(Field(1033)->text().toStdString()),
                                     ReadFieldNumber(Field(1034)->text().toStdString()));
  SetRows(rows);
  // Selecting the row would otherwise call onRowSelected, which replaces the stress and strain the
  // user has typed by the reformatted values of that row.
  const QSignalBlocker block(m_list);
  m_list->setCurrentRow(selected);
}

void CPgFestNichtLinEModul::onRowSelected() {
  const int row = m_list->currentRow();
  // The current row is -1 when the list has been cleared; the fields then keep their last values.
  if (row < 0) return;
  const PointRow p = ParsePointRow(m_list->item(row)->text().toStdString());
  Field(1035)->setText(QString::number(row + 1));
  Field(1033)->setText(Q(FormatFieldNumber(FieldFormat::Fixed4, p.stress)));
  Field(1034)->setText(Q(FormatFieldNumber(FieldFormat::Exp4, p.strain)));
}

// The table is split by position: entries 0 to 7 go to the left column, 8 to 13 to the model
// parameters and the rest to the last group on the right. ShowCurve runs at the end because it
// uses the fields, pick buttons, caption and model labels created before it.
CPgWLDaten::CPgWLDaten(QWidget* parent) : CFieldPage(141, parent) {
  const auto& table = SnCurveFields();
  auto* stepping = new QGroupBox(T("Wöhlerlinie"), this);
  auto* line = new QHBoxLayout(stepping);
  const std::tuple<int, const char*, CurveStep> steps[] = {{1064, "<<", CurveStep::First},
                                                           {1065, "<", CurveStep::Previous},
                                                           {1066, ">", CurveStep::Next},
                                                           {1067, ">>", CurveStep::Last}};
  m_caption = new QLineEdit(this);
  m_caption->setReadOnly(true);
  m_caption->setAlignment(Qt::AlignCenter);
  // Registered as a control but not as a field, so the caption stays out of Texts and is neither
  // cleared nor disabled with the fields.
  m_widgets[1080] = m_caption;
  for (int i = 0; i < 4; ++i) {
    const auto& [id, text, step] = steps[i];
    auto* b = new QPushButton(text, this);
    m_widgets[id] = b;
    const CurveStep s = step;
    connect(b, &QPushButton::clicked, this, [this, s] { Step(s); });
    line->addWidget(b);
    // Places the caption between "<" and ">".
    if (i == 1) line->addWidget(m_caption, 1);
  }
  m_layout->addWidget(stepping);

  // Left the type code and loading kind with their pickers and the test conditions, right the
  // model parameters.
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  m_layout->addLayout(columns);
  // addRows adds its group to m_target, so it is set to the left column here, to the right one
  // further down, and finally back to the page's layout.
  m_target = left;
  QGridLayout* head = addRows(table, 0, 8, nullptr);
  left->addStretch(1);
  m_target = right;
  auto* typePick = new QPushButton("...", this);
  auto* kindPick = new QPushButton("...", this);
  m_widgets[1074] = typePick;
  m_widgets[1072] = kindPick;
  head->addWidget(typePick, 0, 2);
  head->addWidget(kindPick, 1, 2);
  QGridLayout* model = addRows(table, 8, 14, " Wöhlerliniendaten");
  // The first five of the six rows in this group have labels that change with the type code. They
  // are fetched from column 0 of the grid and kept in row order, which SetModelLabels relies on.
  const int labelIds[] = {1069, 1084, 1086, 1088, 1090};
  for (int i = 0; i < 5; ++i) {
    auto* l = qobject_cast<QLabel*>(model->itemAtPosition(i, 0)->widget());
    m_widgets[labelIds[i]] = l;
    m_modelLabels.push_back(l);
  }
  addRows(table, 14, table.size(), " Typ-Code=9 ");
  right->addStretch(1);
  m_target = m_layout;
  m_layout->addStretch(1);

  runTypePicker = [](CDialogTypCode& d) { d.doModal(); };
  runKindPicker = [](CDialogBeanspruchungsart& d) { d.doModal(); };
  // textChanged also fires when the program sets a different text, so a code taken from the picker
  // updates the labels just as a typed one does.
  connect(Field(1107), &QLineEdit::textChanged, this,
          [this](const QString& t) { SetModelLabels(ReadFieldInteger(t.toStdString())); });
  connect(typePick, &QPushButton::clicked, this, [this] {
    CDialogTypCode picker(this);
    picker.code = ReadFieldInteger(Field(1107)->text().toStdString());
    runTypePicker(picker);
    Field(1107)->setText(QString::number(picker.code));
  });
  connect(kindPick, &QPushButton::clicked, this, [this] {
    CDialogBeanspruchungsart picker(this);
    picker.code = ReadFieldInteger(Field(1108)->text().toStdString());
    runKindPicker(picker);
    Field(1108)->setText(QString::number(picker.code));
  });
  ShowCurve(0);
}

// Only the pointer is kept, so the set must live as long as the page uses it. The fields do not
// follow by themselves: ShowCurve has to be called next.
void CPgWLDaten::SetSet(DWoehlerlinien* set) { m_set = set; }

// The result is null without a set or curves, and also when the chosen slot is empty. The index is
// limited by both the curve count and kCurveSlots, so a count larger than the slots does not lead
// past them.
const DWLDaten* CPgWLDaten::curve(int index) const {
  if (!m_set || m_set->curveCount <= 0) return nullptr;
  index = ClampCurveIndex(index, std::min(m_set->curveCount, kCurveSlots));
  return m_set->curves[static_cast<std::size_t>(index)].get();
}

// Takes an index from 0, while the caption counts from 1. If there is no curve, fields and pick
// buttons are disabled and emptied or reset, so nothing can be typed that has no place to go.
void CPgWLDaten::ShowCurve(int index) {
  const DWLDaten* c = curve(index);
  // A set without curves shows none, and its curve line reads as curve 0.
  for (int id : m_fieldIds) Field(id)->setEnabled(c != nullptr);
  for (int id : {1072, 1074}) Control(id)->setEnabled(c != nullptr);
  if (!c) {
    m_caption->setText(Q(CurveCaption(-1, m_set ? m_set->curveCount : 0)));
    for (int id : m_fieldIds) Field(id)->clear();
    SetModelLabels(0);
    return;
  }
  const int count = m_set->curveCount;
  m_caption->setText(Q(CurveCaption(ClampCurveIndex(index, count), count)));
  Show(SnCurveFields(), *c);
  SetModelLabels(c->typeCode);
}

// curve() hands out a const pointer for reading; the cast lifts that for the one place that
// writes. Without a curve nothing is stored.
void CPgWLDaten::StoreCurve(int index) {
  if (const DWLDaten* c = curve(index)) StoreFields(SnCurveFields(), const_cast<DWLDaten&>(*c), Texts());
}

bool CPgWLDaten::IsCurveChanged(int index) const {
  const DWLDaten* c = curve(index);
  return c && FieldsDiffer(SnCurveFields(), *c, Texts());
}

// The leading :: is needed because this member hides the free function of the same name.
int CPgWLDaten::ParseCurveNumber(const QString& text) { return ::ParseCurveNumber(text.toStdString()); }

// The caption is the page's only record of which curve is shown, so its text must stay readable
// for ParseCurveNumber.
int CPgWLDaten::ShownCurve() const { return ParseCurveNumber(m_caption->text()); }

void CPgWLDaten::SetModelLabels(int typeCode) {
  const std::array<std::string, 5> labels = SnModelParameterLabels(typeCode);
  for (std::size_t i = 0; i < 5; ++i) m_modelLabels[i]->setText(T(labels[i].c_str()));
}

// The order matters: the comparison has to come before StoreCurve, after which fields and curve
// would agree, and the store before ShowCurve, which overwrites the fields. With curve 3 shown,
// index 2 is compared and stored. changed is only ever set here, so an edit to one curve is still
// remembered after further steps.
void CPgWLDaten::Step(CurveStep step) {
  const int n = ShownCurve();
  if (n < 1 || !m_set) return;
  if (IsCurveChanged(n - 1)) changed = true;
  StoreCurve(n - 1);
  ShowCurve(CurveStepTarget(step, n, m_set->curveCount));
}
