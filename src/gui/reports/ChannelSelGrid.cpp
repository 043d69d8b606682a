/*
 * Runs the channel chooser as a modal dialog, with a single grid in the channel modes and one tab
 * page with its own grid per file for a matrix plot. DoModal first lets onInitDialog check the
 * caller's arrays, open the files and fill the grids, and starts the event loop only if that
 * succeeded. The selection logic sits in m_model: the buttons hand it the current grid and then
 * repaint that grid, while counting, renumbering and storing work on the whole list from grids().
 * accept stores the choice before the dialog closes. The Word template and its key are kept apart
 * from this in m_word.
 */
#include "gui/reports/ChannelSelGrid.h"

#include <algorithm>

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

#include "gui/grid/GridDlg.h"
#include "gui/reports/WordReport.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }


}  // namespace

// The widgets are children of the dialog, so Qt deletes them and the destructor has nothing to
// release. No file is opened and no grid filled here. That waits for onInitDialog, which leaves
// the caller room to set the title layout, the file names and m_bWordOptions between construction
// and DoModal.
CChannelSelGrid::CChannelSelGrid(const CChannelSelDocument* document,
                                 std::vector<CChannelSelModel::SelectionMatrix>& matrices,
                                 const std::vector<CChannelSelModel::ChannelCounts>& counts,
                                 std::vector<std::uint32_t>* list, int mode, const std::string& fileName,
                                 const std::vector<std::string>* channelNames, QWidget* parent)
    : QDialog(parent), m_nMode(mode), m_model(document, matrices, counts, list, fileName, channelNames),
      m_grid(new CGridChanCtrl(this)), m_tab(new CXTabCtrl(this)), m_editInfo(new QLineEdit(this)),
      m_selectAll(MakeDialogButton(this, 799, QString::fromUtf8("Alle Auswählen"))), m_clearAll(MakeDialogButton(this, 798, QString::fromUtf8("Alle löschen"))),
      m_diagonal(MakeDialogButton(this, 1029, QString::fromUtf8("Diagnalelemente wählen"))),
      m_templateButton(MakeDialogButton(this, 1042, QString::fromUtf8("Winword Vorlage"))),
      m_output(MakeDialogButton(this, 1043, QString::fromUtf8("Ausgabe in Winword"))), m_ok(MakeDialogButton(this, 1, QString::fromUtf8("OK"))),
      m_cancel(MakeDialogButton(this, 2, QString::fromUtf8("Abbruch"))),
      m_allPerFile(new QCheckBox(QString::fromUtf8("Alle ausgewählten Kanäle je Datei"), this)),
      m_severalFiles(new QCheckBox(QString::fromUtf8("mehrere Worddateien anlegen"), this)),
      m_templateTitle(new QLineEdit(this)), m_keys(new QComboBox(this)), m_hidden(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Kanalauswahl"));
  SetControlId(m_grid, 683);
  SetControlId(m_tab, 1122);
  SetControlId(m_editInfo, 662);
  SetControlId(m_allPerFile, 1189);
  SetControlId(m_severalFiles, 1211);
  SetControlId(m_templateTitle, 1041);
  SetControlId(m_keys, 1031);
  SetControlId(m_hidden, 1030);
  m_editInfo->setReadOnly(true);
  m_ok->setDefault(true);
  m_output->hide();
  m_hidden->hide();
  resize(576, 696);  // 384 x 428 dialog units
  // Cancelling the file dialog yields a null QString, which becomes an empty std::string, the
  // value onWordTemplate takes as "nothing chosen".
  chooseTemplate = [this] {
    const QString folder = TemplateStartFolder();
    return QFileDialog::getOpenFileName(this, QString(), folder,
                                        QCoreApplication::translate("kolvar", "Word-Dokumente (*.doc *.docx);;Alle Dateien (*)"))
        .toStdString();
  };
  connect(m_selectAll, &QPushButton::clicked, this, &CChannelSelGrid::onSelectAll);
  connect(m_clearAll, &QPushButton::clicked, this, &CChannelSelGrid::onClearAll);
  connect(m_diagonal, &QPushButton::clicked, this, &CChannelSelGrid::onSelectDiagonal);
  connect(m_templateButton, &QPushButton::clicked, this, &CChannelSelGrid::onWordTemplate);
  connect(m_allPerFile, &QCheckBox::toggled, this, [this](bool on) { m_bAllChannelsPerFile = on ? 1 : 0; });
  connect(m_severalFiles, &QCheckBox::toggled, this, [this](bool on) { m_bSeveralWordFiles = on ? 1 : 0; });
  // activated reports only a choice made by the person. Filling the list or setting its index from
  // code does not emit it, so onWordTemplate can rebuild the box without triggering
  // onKeywordChange.
  connect(m_keys, qOverload<int>(&QComboBox::activated), this, &CChannelSelGrid::onKeywordChange);
  connect(m_ok, &QPushButton::clicked, this, &CChannelSelGrid::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CChannelSelGrid::reject);
}

CChannelSelGrid::~CChannelSelGrid() = default;

// Searches all descendants, including buttons on the tab pages, and returns the first with this
// id, or null if there is none.
QPushButton* CChannelSelGrid::buttonById(int id) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (ControlIdOf(b) == id) return b;
  return nullptr;
}

// A failed preparation gives the same result as "Abbruch", and the window never appears.
int CChannelSelGrid::DoModal() {
  if (!onInitDialog()) return QDialog::Rejected;
  return exec();
}

bool CChannelSelGrid::onInitDialog() {
  std::string error;
  if (!m_model.Check(error)) {
    kv::userReport().show(error, kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  m_output->setEnabled(false);
  // The arrays have passed Check by now. A failure here ends the dialog without a further message
  // from this method.
  if (!m_model.OpenFiles()) return false;
  const bool matrix = m_model.IsMatrixPlot();
  m_grid->setVisible(!matrix);
  m_grid->setEnabled(!matrix);
  m_tab->setVisible(matrix);
  if (matrix) {
    // The order of this loop ties the indices together: tab t, m_pages[t], FileNames()[t] and the
    // model's tab t all mean the same file. currentTab() is used as an index into both the model
    // and m_pages, so pages must not be reordered or skipped.
    for (int t = 0; t < m_model.TabCount(); ++t) {
      auto* page = new CChannelSelGridDlg(m_tab);
      page->TabControl = m_tab;
      CGridChanCtrl& g = page->Grid();
      // These settings are made before BuildTab fills the grid, just as a caller sets them on the
      // single grid before DoModal.
      g.TitleLayoutKind = CChannelGrid::kVertical;
      g.FixedTitles = true;
      g.DocClass = "CMatrixPlot";
      g.SetInfoEdit(m_editInfo);
      m_model.BuildTab(t, g);
      // A change on one page renumbers across all pages, because the numbering is worked out over
      // every grid and not per tab.
      connect(page, &CChannelSelGridDlg::gridSelChanged, this, &CChannelSelGrid::renumberPages);
      m_pages.push_back(page);
      m_tab->AddTab(page, qs(CChannelSelModel::FileTitle(m_model.FileNames()[static_cast<std::size_t>(t)])));
    }
    m_tab->EnableTab(0, true);
  } else {
    m_model.BuildTab(0, *m_grid);
    m_grid->SetInfoEdit(m_editInfo);
    m_diagonal->hide();
  }
  // Comes after all tabs are built, since grids() collects the pages from m_pages. The grids are
  // initialized only once the preselection is in them.
  m_model.Preselect(grids());
  for (CGridChanCtrl* g : {m_grid}) g->Initialize();
  for (CChannelSelGridDlg* p : m_pages) p->Grid().Initialize();
  // toggled fires only when the state changes, so the member is set explicitly as well. A value
  // the caller gave m_bAllChannelsPerFile before DoModal is overwritten here.
  m_allPerFile->setChecked(true);
  m_bAllChannelsPerFile = 1;
  ArrangeControls(width(), height());
  return true;
}

// The position in the result is the tab index. Outside matrix mode the list holds exactly the one
// grid.
std::vector<CChannelGrid*> CChannelSelGrid::grids() const {
  std::vector<CChannelGrid*> out;
  if (m_model.IsMatrixPlot())
    for (CChannelSelGridDlg* p : m_pages) out.push_back(&p->Grid());
  else
    out.push_back(m_grid);
  return out;
}

// A negative index, as when no page is current, becomes 0. currentGrid then checks that number
// against m_pages, so an empty set of tabs leads to null and the buttons do nothing.
int CChannelSelGrid::currentTab() const { return m_model.IsMatrixPlot() ? std::max(0, m_tab->currentIndex()) : 0; }

CGridChanCtrl* CChannelSelGrid::currentGrid() const {
  if (!m_model.IsMatrixPlot()) return m_grid;
  const int t = currentTab();
  return t < static_cast<int>(m_pages.size()) ? &m_pages[static_cast<std::size_t>(t)]->Grid() : nullptr;
}

void CChannelSelGrid::onSelectAll() {
  if (CGridChanCtrl* g = currentGrid()) {
    m_model.SelectAll(currentTab(), *g);
    g->viewport()->update();
  }
}

void CChannelSelGrid::onClearAll() {
  if (CGridChanCtrl* g = currentGrid()) {
    m_model.ClearAll(currentTab(), *g);
    g->viewport()->update();
  }
}

void CChannelSelGrid::onSelectDiagonal() {
  if (CGridChanCtrl* g = currentGrid()) {
    m_model.SelectDiagonal(currentTab(), *g);
    g->viewport()->update();
  }
}

void CChannelSelGrid::renumberPages() {
  m_model.RenumberPages(grids());
  for (CChannelSelGridDlg* p : m_pages) p->Grid().viewport()->update();
}

void CChannelSelGrid::onWordTemplate() {
  const std::string chosen = chooseTemplate ? chooseTemplate() : std::string();
  // Cancelling before any template was loaded changes nothing. With a template already loaded, the
  // empty path goes on to Load, which decides what becomes of it.
  if (m_word.Template().empty() && chosen.empty()) return;
  // When Load fails, the title and the key list shown stay as they are.
  if (!m_word.Load(chosen, kv::userReport())) return;
  m_templateTitle->setText(qs(m_word.TemplateTitle()));
  // Emptied first so that no key of the previous template remains. Preselecting the first entry
  // does not call ChooseKey, so m_word keeps the key state it has after Load until the person
  // picks an entry.
  m_keys->clear();
  for (const std::string& k : m_word.KeyTexts()) m_keys->addItem(qs(k));
  if (m_keys->count() > 0) m_keys->setCurrentIndex(0);
  if (m_word.WordOutput()) m_output->setEnabled(true);
}

void CChannelSelGrid::onKeywordChange(int index) {
  if (index >= 0) m_word.ChooseKey(m_keys->itemText(index).toStdString());
}

void CChannelSelGrid::accept() {
  // Returning without QDialog::accept keeps exec running, so the dialog stays open after the
  // warning.
  if (m_model.CountForOk(grids()) == 0) {
    kv::userReport().show(kv::LoadString(291), kv::LoadString(35401), kv::MsgIcon::Warning);
    return;
  }
  // Must come before QDialog::accept: that call ends exec, and after DoModal the caller reads its
  // arrays.
  m_model.StoreSelection(grids());
  QDialog::accept();
}

void CChannelSelGrid::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ArrangeControls(event->size().width(), event->size().height());
}

void CChannelSelGrid::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The captions are in the program's language once the window shows: the row is placed anew
  // for their widths.
  ArrangeControls(width(), height());
}

void CChannelSelGrid::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  // Leaves the bottom 85 pixels in the dialog's own colour: at a height of 696 the white area is
  // 611 high. The maximum avoids a negative height in a very low window.
  p.fillRect(0, 0, width(), std::max(0, height() - 85), Qt::white);
}

void CChannelSelGrid::ArrangeControls(int W, int H) {
  // The button row keeps its pixel places, but a caption longer than its place (a translation)
  // widens its button and moves the rest along instead of being cut.
  int x = 5;
  // With captions that fit, the buttons start at 5, 110, 215, 350 and 455, and the row ends at
  // 555. If the first needs 140 pixels instead of 100, all later ones move right by 40. The place
  // of m_diagonal is kept even when it is hidden.
  const std::pair<QPushButton*, int> row[] = {{m_selectAll, 100}, {m_clearAll, 100}, {m_diagonal, 130}, {m_cancel, 100}, {m_ok, 100}};
  for (const auto& [button, place] : row) {
    const int w = std::max(place, button->sizeHint().width());
    button->setGeometry(x, H - 35, w, 25);
    x += w + 5;
  }
  QWidget* table = m_model.IsMatrixPlot() ? static_cast<QWidget*>(m_tab) : m_grid;
  // Without Word controls, at a height of 696, the table spans 10 to 576 and the info line starts
  // at 626. With them the info line moves up 35 pixels to make room for the extra row, and the
  // table shrinks by the same 35, ending at 541.
  if (!m_bWordOptions) {
    m_editInfo->setGeometry(5, H - 70, W - 10, 25);
    table->setGeometry(5, 10, W - 10, H - 130);
    for (QWidget* w : std::initializer_list<QWidget*>{m_output, m_templateButton, m_templateTitle, m_keys, m_hidden, m_allPerFile, m_severalFiles})
      w->hide();
  } else {
    // The row keeps its pixel places, but a caption longer than its place (fonts differ from
    // the ones the places were made for) moves the rest along instead of being covered, and
    // the dialog widens so that the keyword list is not cut off at the right.
    const int boxWidth = std::max(225, m_allPerFile->sizeHint().width());
    const int buttonWidth = std::max(100, m_templateButton->sizeHint().width());
    const int buttonX = 5 + boxWidth;
    const int titleX = buttonX + buttonWidth + 10;
    const int keysX = titleX + 140;
    m_allPerFile->setGeometry(5, H - 70, boxWidth, 25);
    m_templateButton->setGeometry(buttonX, H - 70, buttonWidth, 25);
    m_templateTitle->setGeometry(titleX, H - 70, 130, 20);
    m_keys->setGeometry(keysX, H - 70, 150, m_keys->sizeHint().height());
    const int severalX = keysX + 160;
    const int severalWidth = m_severalFiles->sizeHint().width();
    m_severalFiles->setGeometry(severalX, H - 70, severalWidth, 25);
    // With the smallest widths the parts start at 5, 230, 340, 480 and 640, so a last caption 180
    // wide asks for 825 pixels. Raising the minimum can resize the dialog and so call this method
    // again. The comparison is false the second time, which ends the recursion, and it also means
    // the minimum only grows.
    if (minimumWidth() < severalX + severalWidth + 5) setMinimumWidth(severalX + severalWidth + 5);
    m_keys->setMaxVisibleItems(6);  // a list of about 125 pixels
    for (QWidget* w : std::initializer_list<QWidget*>{m_allPerFile, m_templateButton, m_templateTitle, m_keys, m_severalFiles})
      w->show();
    m_hidden->hide();
    m_editInfo->setGeometry(5, H - 105, W - 10, 25);
    table->setGeometry(5, 10, W - 10, H - 165);
  }
  update();
}

}  // namespace kvgui
