/*
 * Builds the reporting dialog from two tab pages, the general settings with channel and file
 * tables, and the time plot table. Each page widget owns a model that works on tables placed over
 * placeholder widgets. CReportTop links the models: when the settings model reports its first file
 * through firstFile, the names go to every page. Saving passes the same list of models to the
 * configuration routine, while starting merely closes the dialog with Accepted.
 */
#include "gui/reports/ReportTop.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/framework/WindowTexts.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {


// The minimum size keeps the area usable in the layout, and the id marks the place where a table
// is created.
QWidget* placeholder(QWidget* parent, int id) {
  auto* w = new QWidget(parent);
  SetControlId(w, id);
  w->setMinimumSize(200, 120);
  return w;
}

// Keeps the trailing separator: "data/run1.dat" gives "data/", and a bare "run1.dat" gives an
// empty string. Both kinds of slash count.
std::string folderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

CReportEinstellungen::CReportEinstellungen(QWidget* parent)
    : QWidget(parent), m_channelPlace(placeholder(this, 1071)), m_filePlace(placeholder(this, 1058)),
      m_template(new QLineEdit(this)), m_compare(new QCheckBox("Dateien vergleichen", this)) {
  SetControlId(m_template, 1041);
  SetControlId(m_compare, 1072);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_channelPlace, 1);
  layout->addWidget(m_filePlace, 1);
  auto* row = new QHBoxLayout;
  QPushButton* load = MakeDialogButton(this, 657, QString::fromUtf8("Datei(en) laden"));
  QPushButton* remove = MakeDialogButton(this, 775, QString::fromUtf8("markierte Datei(en) entfernen"));
  QPushButton* word = MakeDialogButton(this, 1061, QString::fromUtf8("Wordvorlage"));
  row->addWidget(load);
  row->addWidget(remove);
  row->addWidget(word);
  row->addWidget(m_template, 1);
  layout->addLayout(row);
  layout->addWidget(m_compare);
  // The tables are put on their placeholders before their Grid is used and before InitTables sets
  // them up, so this order must stay.
  m_channels.CreateOnControl(m_channelPlace, this);
  m_files.CreateOnControl(m_filePlace, this);
  m_channels.Grid->setProperty(kStoredHeadingsProperty, true);  // written to the configuration
  m_model.InitTables();
  // The pickers are replaceable functions. An empty result means cancelled, and the handlers then
  // leave the model and the profile untouched.
  chooseFiles = [this] {
    kv::Profile& p = kv::Profile::user();
    std::vector<std::string> out;
    for (const QString& f : QFileDialog::getOpenFileNames(this, QString(), QString::fromStdString(p.getString("Last_used", "Path")),
                                                          QCoreApplication::translate("kolvar", "Alle Dateien (*)")))
      out.push_back(f.toStdString());
    return out;
  };
  chooseTemplate = [this] {
    return QFileDialog::getOpenFileName(this, QString(),
                                        QString::fromStdString(kv::Profile::user().getString("Last_used", "Path")),
                                        QCoreApplication::translate("kolvar", "Word-Dokumente (*.doc *.docx);;Alle Dateien (*)"))
        .toStdString();
  };
  connect(load, &QPushButton::clicked, this, &CReportEinstellungen::loadFiles);
  connect(remove, &QPushButton::clicked, this, &CReportEinstellungen::removeMarkedFile);
  connect(word, &QPushButton::clicked, this, &CReportEinstellungen::chooseWordTemplate);
  connect(m_compare, &QCheckBox::toggled, this, [this](bool on) { m_model.CompareFiles = on; });
  connect(m_channels.Grid, &GridWidget::notification, this, [this](int code, CCellID cell) {
    // Only an edit in the last column updates the plot columns. The column count is asked for at
    // each notification, so the test stays right when the number of columns changes.
    if (code == kGridCellModified && cell.col == m_channels.GetColumnCount() - 1) m_model.UpdatePlotColumns();
  });
}

void CReportEinstellungen::loadFiles() {
  const std::vector<std::string> chosen = chooseFiles ? chooseFiles() : std::vector<std::string>();
  if (chosen.empty()) return;
  for (const std::string& path : chosen) m_model.AddFile(path);
  kv::Profile& p = kv::Profile::user();
  // The folder of the last chosen file is where both the file picker and the template picker start
  // next time.
  p.writeString("Last_used", "Path", folderOf(chosen.back()));
  // The part after the last dot becomes a filter pattern: "run.1.dat" stores "*.dat". Without a
  // dot the stored extension stays as it was.
  const std::size_t dot = chosen.back().find_last_of('.');
  if (dot != std::string::npos) p.writeString("Last_used", "Extension", "*." + chosen.back().substr(dot + 1));
}

void CReportEinstellungen::removeMarkedFile() {
  const CGrid& g = *m_files.Grid;
  // Exactly one selected cell is required; with none or several nothing happens. The check also
  // makes it valid to dereference begin() below.
  if (g.GetSelectedCount() != 1) return;
  m_model.RemoveFileOfRow(g.GetSelectedCells().begin()->row);
}

void CReportEinstellungen::chooseWordTemplate() {
  const std::string path = chooseTemplate ? chooseTemplate() : std::string();
  // Cancelling keeps the template chosen earlier, in the model as well as in the line edit.
  if (path.empty()) return;
  m_model.WordTemplate = path;
  m_template->setText(QString::fromStdString(path));
  kv::Profile::user().writeString("Last_used", "Path", folderOf(path));
}

CReportTime::CReportTime(QWidget* parent) : QWidget(parent), m_place(placeholder(this, 683)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_place, 1);
  m_table.CreateOnControl(m_place, this);
  m_table.Grid->setProperty(kStoredHeadingsProperty, true);  // written to the configuration
  m_model.InitTable();
  // The plot is attached once the table exists and InitTable has run.
  AttachTimePlot(m_model, m_plot);
}

CReportTop::CReportTop(QWidget* parent)
    : QDialog(parent), m_tabs(new CXTabCtrl(this)), m_settings(new CReportEinstellungen), m_time(new CReportTime) {
  setWindowTitle(QStringLiteral("Reporting"));
  SetControlId(m_tabs, 1070);
  m_tabs->AddTab(m_settings, QString::fromStdString(kv::LoadString(1551)));
  m_tabs->AddTab(m_time, QString::fromStdString(kv::LoadString(35763)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs, 1);
  auto* row = new QHBoxLayout;
  QPushButton* save = MakeDialogButton(this, 3, QString::fromUtf8("Grundeinstellungen speichern"));
  QPushButton* start = MakeDialogButton(this, 1, QString::fromUtf8("Starte Berechnung"));
  QPushButton* cancel = MakeDialogButton(this, 2, QString::fromUtf8("Abbruch"));
  row->addWidget(save);
  row->addStretch(1);
  row->addWidget(start);
  row->addWidget(cancel);
  layout->addLayout(row);
  resize(640, 560);
  // The settings model is itself among pages(), so it receives the names too. The lambda captures
  // the dialog, which owns the members it reaches.
  m_settings->model().firstFile = [this](const std::vector<std::string>& names) {
    for (CReportTab* page : pages()) page->SetInputFile(names);
  };
  connect(save, &QPushButton::clicked, this, [this] {
    // After a failed save the message names the configuration path, and the dialog stays open with
    // its entries.
    if (!SaveBaseSettings())
      kv::userReport().show(ReportingConfigurationPath(kv::Profile::user()) + kv::LoadString(35402),
                            kv::LoadString(35401), kv::MsgIcon::Error);
  });
  connect(start, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Hands out pointers to models that belong to the page widgets, so they are valid only while those
// exist and must not be deleted. The settings model comes first, then the time model.
std::vector<CReportTab*> CReportTop::pages() { return {&m_settings->model(), &m_time->model()}; }

bool CReportTop::SaveBaseSettings() {
  return RoundTripReportingConfiguration(ReportingConfigurationPath(kv::Profile::user()), pages());
}

}  // namespace kvgui
