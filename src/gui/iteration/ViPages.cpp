/*
 * Builds the pages of the drive-iteration window and moves their entries between the widgets and
 * the dialog's ViConfig. Show and Refresh write the record into the widgets, Store, StoreGrid and
 * ReadShapeGrid write the widgets back, and the handlers mark the configuration as modified. While
 * a page fills itself, m_showing is set through quietly, so that signals caused by the program are
 * not taken for entries of the person. The tab control stores the grids of the page being left
 * before it shows the next one, because the channel and noise pages redraw from the record. Model
 * files are read on a worker thread, and a generation counter decides whether its result still
 * fits the chosen solver.
 */
#include "gui/iteration/ViPages.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

#include "core/iteration/SolverSettings.h"
#include "core/iteration/ViPaths.h"
#include "core/iteration/WhiteNoise.h"
#include "gui/framework/QtText.h"
#include "gui/iteration/ViDialog.h"
#include "gui/iteration/ViText.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

using namespace kv::vi;

using kvgui::vi::Q;
using kvgui::vi::S;
using kvgui::vi::quietly;

namespace {
// Accepts the German decimal comma as well as the point: "0,5" and "0.5" both give 0.5.
double number(const QString& s) { return kv::parseDouble(S(QString(s).replace(',', '.'))); }
QString g8(double v) { return Q(kv::format("%.8g", v)); }

// A block size that the save would refuse is marked where it stands, with the reason as tip.
void markFftSize(QComboBox* box, const std::string& text) {
  // An empty box counts as not yet filled in and stays unmarked; FftSizeFault judges other texts
  // only.
  const std::string fault = kv::trim(text).empty() ? std::string() : FftSizeFault(text);
  // Starting from the style's own palette, not from the box's current one, takes the red away
  // again once the entry is corrected.
  QPalette palette = box->style()->standardPalette();
  if (!fault.empty()) palette.setColor(QPalette::Base, QColor(255, 200, 200));
  box->setPalette(palette);
  // Only an editable combo box has a line edit, hence the check; the edit field gets the palette
  // too, since it covers the text area.
  if (box->lineEdit()) box->lineEdit()->setPalette(palette);
  box->setToolTip(Q(kv::trim(fault)));
  // The state is also kept as a property, so that it can be asked for without comparing colours.
  box->setProperty("faulty", !fault.empty());
}

// A QTableWidget has no item in a cell until one is set. This makes the missing one on first use,
// and the table then owns it, so callers can write to the result without a null check.
QTableWidgetItem* cell(QTableWidget* t, int r, int c) {
  QTableWidgetItem* i = t->item(r, c);
  if (!i) {
    i = new QTableWidgetItem;
    t->setItem(r, c, i);
  }
  return i;
}

}  // namespace

// ---- Solver settings ----------------------------------------------------------------------------

CVI_Einstellungen::CVI_Einstellungen(CVI_Dialog& dialog) : m_dialog(dialog) {
  auto* form = new QFormLayout(this);
  solver = new QComboBox;
  // The position in kSolverNames is the solver index used throughout: in the record, for FieldsOf
  // and CreateSolverAdapter, and in the comparisons with 0, 1 and 6 on the other pages. The list
  // must keep its order.
  for (std::string_view n : kSolverNames) solver->addItem(Q(std::string(n)));
  call = new QLineEdit;
  init = new QLineEdit;
  batchFile = new QLineEdit;
  batchButton = new QPushButton(QStringLiteral("..."));
  host = new QLineEdit;
  user = new QLineEdit;
  shell = new QComboBox;
  for (std::string_view n : kShellNames) shell->addItem(Q(std::string(n)));
  modelFile = new QLineEdit;
  modelButton = new QPushButton(QStringLiteral("..."));
  remoteModel = new QLineEdit;
  remoteModelLabel = new QLabel(kvgui::text::T(RemoteModelLabel(0).c_str()));
  database = new QLineEdit;
  databaseButton = new QPushButton(QStringLiteral("..."));
  form->addRow(QStringLiteral("Simulationsprogramm"), solver);
  form->addRow(QStringLiteral("Aufruf"), call);
  form->addRow(QStringLiteral("Initialisierung"), init);
  auto* batchRow = new QHBoxLayout;
  batchRow->addWidget(batchFile);
  batchRow->addWidget(batchButton);
  form->addRow(QStringLiteral("Batchdatei"), batchRow);
  auto* remote = new QGroupBox(QStringLiteral("Remote-Zugriff"));
  auto* rf = new QFormLayout(remote);
  rf->addRow(QStringLiteral("Server/Hostname"), host);
  rf->addRow(QStringLiteral("Benutzername"), user);
  // Remote hosts are reached by key only: the page has no password field.
  rf->addRow(QStringLiteral("Shell"), shell);
  form->addRow(remote);
  auto* model = new QGroupBox(QStringLiteral("Modell"));
  auto* mf = new QFormLayout(model);
  auto* modelRow = new QHBoxLayout;
  modelRow->addWidget(modelFile);
  modelRow->addWidget(modelButton);
  mf->addRow(QStringLiteral("Modelldatei"), modelRow);
  mf->addRow(remoteModelLabel, remoteModel);
  auto* dbRow = new QHBoxLayout;
  dbRow->addWidget(database);
  dbRow->addWidget(databaseButton);
  mf->addRow(QStringLiteral("Database Verzeichnis"), dbRow);
  form->addRow(model);

  // currentIndexChanged also comes when Show sets the index. Without the guard, opening a
  // configuration would create an adapter and mark the configuration as modified.
  connect(solver, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_showing) UpdateSolverPage(true);
  });
  // textEdited comes from typing and not from setText, so these fields need no m_showing guard.
  // Their text reaches the record with Store.
  for (QLineEdit* e : {call, init, batchFile, host, user, remoteModel})
    connect(e, &QLineEdit::textEdited, this, [this] { m_dialog.SetModified(true); });
  connect(database, &QLineEdit::textEdited, this, [this] {
    m_dialog.SetModified(true);
    m_dialog.UpdateInfo();
  });
  connect(shell, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_showing) m_dialog.SetModified(true);
  });
  // textChanged, unlike textEdited, also reacts to setText. A path chosen with the button
  // therefore passes through onModelFileChanged just like a typed one, and the guard holds back
  // the path set by Show.
  connect(modelFile, &QLineEdit::textChanged, this, [this] {
    if (!m_showing) onModelFileChanged();
  });
  // The click handlers call the file dialog through this member, so another function put in its
  // place can answer without a window.
  chooseFile = [this](const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(this, QString(), start, filter);
  };
  connect(modelButton, &QPushButton::clicked, this, [this] {
    const QString path = chooseFile(modelFile->text(), kvgui::text::QtFileFilter(ModelFileFilter(solver->currentIndex())));
    if (path.isEmpty()) return;
    // The order matters. With the database field emptied first, onModelFileChanged, which setText
    // runs at once, fills in the name belonging to the new model. It also puts the path into the
    // record, where StartModelReading picks it up.
    database->clear();
    modelFile->setText(path);
    StartModelReading();
  });
  connect(batchButton, &QPushButton::clicked, this, [this] {
    const QString path = chooseFile(batchFile->text(), kvgui::text::QtFileFilter(BatchFileFilter()));
    if (path.isEmpty()) return;
    batchFile->setText(path);
    // setText gives no textEdited, so the change has to be reported here by hand.
    m_dialog.SetModified(true);
  });
  chooseFolder = [this](const QString& start) {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("Zielverzeichnis:"), start);
  };
  connect(databaseButton, &QPushButton::clicked, this, [this] {
    const CFilename model = S(modelFile->text());
    // The database folder is kept relative to the model's folder, so without a model there is
    // nothing to choose from.
    if (model.empty()) return;
    const QString start = Q(FolderOf(model)) + database->text().trimmed();
    const QString chosen = chooseFolder(start);
    if (chosen.isEmpty()) return;
    std::string relative;
    // On success the call leaves the path relative to the model in relative. A folder that is
    // refused brings a message, and the field keeps its former text.
    if (!DatabaseFolderBelowModel(model, S(chosen), relative)) {
      m_dialog.Report().show(kDatabaseOutsideModel, "KOLVAR-Lab", kv::MsgIcon::None);
      return;
    }
    database->setText(Q(relative));
    m_dialog.SetModified(true);
    m_dialog.UpdateInfo();
  });
  connect(&m_watcher, &QFutureWatcher<std::shared_ptr<ModelChannelLists>>::finished, this, [this] {
    // The worker's lists are taken over here, on the user-interface thread.
    std::shared_ptr<ModelChannelLists> lists = m_watcher.result();
    // A result counts only if the solver has not been set anew since the reading began. If a
    // reading starts at generation 3 and the person changes the solver, the counter stands at 4
    // and the lists are dropped. A null result means that there was nothing to read or that the
    // reading failed.
    if (lists && m_readGeneration == m_generation) {
      m_dialog.tabs()->inOut->modelLists = std::move(*lists);
      m_dialog.tabs()->inOut->FillModelChannelLists();
    }
    // Runs for dropped and failed readings too; otherwise the button that StartModelReading
    // switched off would stay off.
    m_dialog.EnableSimulateButton(true);
  });
}

// Waits for a reading still at work, so destroying the page can take as long as the adapter needs
// to finish.
CVI_Einstellungen::~CVI_Einstellungen() { m_watcher.waitForFinished(); }

void CVI_Einstellungen::onModelFileChanged() {
  // The path goes into the record at once and not first with Store, because StartModelReading
  // takes it from there.
  m_dialog.Config().files.model = S(modelFile->text());
  if (modelFile->text().isEmpty()) {
    database->setEnabled(false);
  } else {
    database->setEnabled(true);
    // A folder name is proposed only where the field is empty and the solver uses a database, so
    // an entry of the person is kept. The proposal is the model's file name without its extension,
    // followed by ".data_base".
    if (database->text().isEmpty() && FieldsOf(solver->currentIndex()).database)
      database->setText(Q(CFilename(S(modelFile->text())).GetFileName().RemoveExtension(false)) +
                        QStringLiteral(".data_base"));
  }
  m_dialog.SetModified(true);
  m_dialog.UpdateInfo();
}

// Sets which fields can be used with the solver and the caption of the remote model path. A field
// that is switched off keeps its text, and Store still takes it into the record.
void CVI_Einstellungen::applyEnables(int index) {
  const SolverFields f = FieldsOf(index);
  call->setEnabled(f.call);
  init->setEnabled(f.init);
  batchFile->setEnabled(f.batchFile);
  batchButton->setEnabled(f.batchButton);
  host->setEnabled(f.remoteAccess);
  user->setEnabled(f.remoteAccess);
  shell->setEnabled(f.remoteAccess);
  modelFile->setEnabled(f.modelFile);
  modelButton->setEnabled(f.modelFile);
  remoteModel->setEnabled(f.remoteModel);
  database->setEnabled(f.database);
  databaseButton->setEnabled(f.databaseButton);
  remoteModelLabel->setText(kvgui::text::T(RemoteModelLabel(index).c_str()));
}

void CVI_Einstellungen::showSettings(const SolverSettings& s) {
  // The shell box would report a change on setCurrentIndex; quietly keeps that from marking the
  // configuration as modified.
  quietly(m_showing, [&] {
    call->setText(Q(s.call));
    init->setText(Q(s.init));
    batchFile->setText(Q(s.batchFile));
    database->setText(Q(s.database));
    host->setText(Q(s.host));
    user->setText(Q(s.user));
    shell->setCurrentIndex(s.shell);
    remoteModel->setText(Q(s.remoteModelPath));
  });
}

// Brings record, adapter and pages in line with the solver chosen in the box. With fromProfile the
// solver's settings are read from the profile as well; otherwise the entries on the page stay as
// they are.
void CVI_Einstellungen::UpdateSolverPage(bool markModified, bool fromProfile) {
  // A model reading still at work keeps the old adapter alive through its own reference, so the
  // adapter is only deleted once the worker has ended; what it reads then is dropped.
  ++m_generation;
  const int index = solver->currentIndex();
  ViConfig& c = m_dialog.Config();
  // The box gives -1 when nothing is selected; the record then holds solver 0, so the index can be
  // used without a further check.
  c.solverIndex = index < 0 ? 0 : index;
  m_adapter = CreateSolverAdapter(m_dialog, index);
  applyEnables(index);
  if (fromProfile) {
    // Store has to come first: it brings the page's current entries into the record, and the
    // profile's settings are then laid over them. The other way round, the old texts of the fields
    // would replace what was just read.
    Store(c);
    ReadSolverSettings(m_dialog.Profile(), c.solverIndex, c.solver);
    showSettings(c.solver);
  }
  // While the tab control is still being built, tabs() is null. Otherwise the channel pages are
  // drawn anew, because headings and ID cells depend on the solver. Their grids were put into the
  // record when that page was left, so the redraw loses no channel entry.
  m_dialog.tabs() ? m_dialog.tabs()->inOut->Show(c) : void();
  if (markModified) m_dialog.SetModified(true);
}

void CVI_Einstellungen::StartModelReading() {
  if (m_watcher.isRunning()) return;
  // Off until the finished handler switches it on again, so that no simulation is started from
  // here while the model is being read.
  m_dialog.EnableSimulateButton(false);
  // Remembers the generation at the start; the finished handler compares it with the current one.
  m_readGeneration = m_generation;
  // Adapter and model path are copied for the worker, so it touches no member of the page. Its own
  // reference keeps the adapter alive even if UpdateSolverPage replaces m_adapter meanwhile.
  std::shared_ptr<CMBS> adapter = m_adapter;
  const CFilename model = m_dialog.Config().files.model;
  m_watcher.setFuture(QtConcurrent::run([adapter, model]() -> std::shared_ptr<ModelChannelLists> {
    // Without adapter or model the worker returns null at once. The finished handler still runs
    // then and enables the button.
    if (!adapter || model.empty()) return nullptr;
    auto lists = std::make_shared<ModelChannelLists>();
    if (!adapter->ReadModelLists(model, *lists)) return nullptr;
    return lists;
  }));
}

// Fills the page without running the change handlers, which is why the enabling has to be called
// here by hand. m_adapter is left as it was; the adapter for the shown solver is made by
// UpdateSolverPage.
void CVI_Einstellungen::Show(const ViConfig& c) {
  quietly(m_showing, [&] {
    solver->setCurrentIndex(c.solverIndex);
    modelFile->setText(Q(c.files.model));
  });
  applyEnables(c.solverIndex);
  showSettings(c.solver);
}

void CVI_Einstellungen::Store(ViConfig& c) const {
  c.solverIndex = std::max(0, solver->currentIndex());
  c.solver.call = S(call->text());
  c.solver.init = S(init->text());
  c.solver.batchFile = S(batchFile->text());
  c.solver.database = S(database->text());
  c.solver.host = S(host->text());
  c.solver.user = S(user->text());
  c.solver.shell = shell->currentIndex();
  c.solver.remoteModelPath = S(remoteModel->text());
  c.files.model = S(modelFile->text());
}

// ---- Channel pages -----------------------------------------------------------------------------

CVI_input::CVI_input(CVI_Dialog& dialog, bool drive) : m_dialog(dialog), m_drive(drive) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(drive ? QStringLiteral("Input") : QStringLiteral("Output"));
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(12);
  title->setFont(bold);
  layout->addWidget(title);
  grid = new QTableWidget(1, 5);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(grid, 1);
  if (drive) {
    auto* row = new QHBoxLayout;
    useDriveFile = new QCheckBox(QStringLiteral("RPC Binärdatei verwenden"));
    driveFile = new QLineEdit;
    driveFile->setEnabled(false);
    driveButton = new QPushButton(QStringLiteral(".."));
    driveButton->setEnabled(false);
    row->addWidget(useDriveFile);
    row->addWidget(driveFile, 1);
    row->addWidget(driveButton);
    chooseDriveFile = [this](const QString& start) {
      return QFileDialog::getOpenFileName(this, QString(), start);
    };
    connect(driveButton, &QPushButton::clicked, this, [this] {
      kv::Profile& p = m_dialog.Profile();
      const QString chosen = chooseDriveFile(Q(p.getString("Last_used", "Iteration-Drive")));
      if (!chosen.isEmpty()) onDriveFileChosen(chosen);
    });
    layout->addLayout(row);
    asciiInput = new QCheckBox(QStringLiteral("Adams mit ASCII Inputdatei"));
    layout->addWidget(asciiInput);
    // Enabling the fields and setting up the ID column must follow the box also when Refresh ticks
    // it; only marking as modified is left to clicks of the person.
    connect(useDriveFile, &QCheckBox::toggled, this, [this](bool on) {
      driveFile->setEnabled(on);
      driveButton->setEnabled(on);
      ConfigureIdColumn(m_dialog.Config().solverIndex);
      if (!m_showing) m_dialog.SetModified(true);
    });
    connect(asciiInput, &QCheckBox::toggled, this, [this](bool on) {
      // This page is built before the noise page, and before the dialog knows its tab control, so
      // both pointers are checked.
      if (m_dialog.tabs() && m_dialog.tabs()->whiteNoise)
        m_dialog.tabs()->whiteNoise->UpdateSeveralRunsOption(on, m_dialog.Config().solverIndex);
      if (!m_showing) m_dialog.SetModified(true);
    });
  }
  connect(grid, &QTableWidget::cellChanged, this, [this] {
    if (!m_showing) m_dialog.SetModified(true);
  });
}

void CVI_input::onDriveFileChosen(const QString& path) {
  ViConfig& c = m_dialog.Config();
  // Entries typed into the grid go into the record before the file is read. If the reading fails,
  // they are kept, and neither the channel list nor the profile changes.
  StoreGrid(c);
  std::vector<ViChannel> list;
  if (!ReadDriveFileChannels(S(path), m_drive, list, m_dialog.Report())) return;
  kv::Profile& p = m_dialog.Profile();
  const CFilename file = S(path);
  p.writeString("Last_used", "DRVExtension", "*." + file.GetExtension(false));
  p.writeString("Last_used", "Iteration-Drive", FolderOf(file));
  // Compared before the list is moved into the record, since afterwards both counts would be the
  // same. With 4 drives so far, a file with 6 channels sets the flag; a file with 4 leaves it as
  // it was.
  if (list.size() != c.drives.size()) c.driveCountChanged = true;
  c.drives = std::move(list);
  // Each drive has its own noise shape, so the shapes have to follow the new number before the
  // noise page is shown.
  SetNumberOfChannels(c.shapes, static_cast<int>(c.drives.size()));
  c.useDriveFile = true;
  c.files.driveFile = file;
  // The pages draw from the record, so they are shown after it is complete. This also ticks the
  // drive-file box and sets the channel count without their handlers marking or counting anew.
  m_dialog.tabs()->inOut->Show(c);
  m_dialog.tabs()->whiteNoise->Show(c);
  m_dialog.SetModified(true);
  m_dialog.UpdateInfo();
}

void CVI_input::Refresh(const ViConfig& c) {
  quietly(m_showing, [&] {
    const std::vector<ViChannel>& list = m_drive ? c.drives : c.responses;
    // With solvers 0, 1 and 6 a channel is addressed by an ID on both sides. With the others the
    // drive side has an input number, and the response side needs no entry.
    const bool adams = c.solverIndex == 0 || c.solverIndex == 1 || c.solverIndex == 6;
    QString id = m_drive ? (adams ? QStringLiteral("Spline ID") : QStringLiteral("Input Nr."))
                         : (adams ? QStringLiteral("Request ID") : QStringLiteral("Output Nr."));
    // Set anew with every refresh, so in the program's language here rather than as the window shows.
    using kvgui::text::T;
    grid->setHorizontalHeaderLabels({T("Nr."), id, T("Kanalbezeichnung"), T("Dyn. Bereich +/-"), T("Einheit")});
    grid->setRowCount(static_cast<int>(list.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
      const ViChannel& v = list[static_cast<std::size_t>(r)];
      QTableWidgetItem* nr = cell(grid, r, 0);
      nr->setText(QString::number(r + 1));
      nr->setFlags(nr->flags() & ~Qt::ItemIsEditable);
      QTableWidgetItem* idCell = cell(grid, r, 1);
      // On the response side of the other solvers the ID cell is empty, grey and locked. The
      // record keeps its ID all the same, because StoreGrid reads the cell only if it can be
      // edited; it appears again after a change back.
      idCell->setText(!m_drive && !adams ? QString() : Q(v.id));
      const bool readOnly = !m_drive && !adams;
      idCell->setFlags(readOnly ? idCell->flags() & ~Qt::ItemIsEditable : idCell->flags() | Qt::ItemIsEditable);
      // The empty brush takes the grey away again when the same cell becomes editable with another
      // solver.
      idCell->setBackground(readOnly ? QColor(225, 225, 225) : QBrush());
      cell(grid, r, 2)->setText(Q(v.name));
      cell(grid, r, 3)->setText(Q(kv::format("%.6g", v.halfRange)));
      cell(grid, r, 4)->setText(Q(v.unit));
    }
    if (m_drive) {
      useDriveFile->setChecked(c.useDriveFile);
      driveFile->setText(Q(c.files.driveFile));
      asciiInput->setChecked(c.useInputFile);
      const bool adamsOnly = c.solverIndex == 0 || c.solverIndex == 1;
      // Hidden boxes keep their state, and StoreGrid still takes it over, so changing the solver
      // does not lose the setting.
      useDriveFile->setVisible(adamsOnly);
      driveFile->setVisible(adamsOnly);
      asciiInput->setVisible(adamsOnly);
    }
  });
  // setChecked gives no signal when the box already has that state, so the ID column cannot rely
  // on the toggled handler and is set up here as well.
  ConfigureIdColumn(c.solverIndex);
}

// Writes the grid into the existing entries of one side's list. It adds and removes no channels;
// their number is changed by SetChannelCount or by reading a drive file. The dialog's tab control
// must already exist, because the model's channel lists lie on its In/Out page.
void CVI_input::StoreGrid(ViConfig& c) const {
  std::vector<ViChannel>& list = m_drive ? c.drives : c.responses;
  // Grid and record can differ in length, for example before the first Refresh, when the grid has
  // its single starting row. The smaller number keeps both accesses in range.
  const int rows = std::min(grid->rowCount(), static_cast<int>(list.size()));
  // Until the side has its channel-definition file, a model ID typed into a row without a name
  // brings the model channel's name and unit along.
  const CFilename definition = m_drive ? c.files.driveDefinition : c.files.responseDefinition;
  const bool noDefinition = definition.empty() || !IterationFileExists(c.configFolder, definition);
  const kv::vi::ModelChannelLists& model = m_dialog.tabs()->inOut->modelLists;
  const std::vector<ViChannel>& fromModel = m_drive ? model.driveHeaders : model.responseHeaders;
  for (int r = 0; r < rows; ++r) {
    ViChannel& v = list[static_cast<std::size_t>(r)];
    const auto text = [&](int col) { return grid->item(r, col) ? grid->item(r, col)->text() : QString(); };
    std::string name = S(text(2).trimmed()), unit = S(text(4).trimmed());
    if (grid->item(r, 1) && (grid->item(r, 1)->flags() & Qt::ItemIsEditable)) {
      const std::string id = S(text(1).trimmed());
      // The ID must differ from the recorded one, so a name that was deliberately emptied is not
      // filled in again at the next storing. If ID 12 is typed into a row without a name, the row
      // takes name and unit of the first model channel with ID 12. They go into the record; the
      // grid shows them with the next Refresh.
      if (noDefinition && name.empty() && id != v.id)
        for (const ViChannel& m : fromModel)
          if (m.id == id) {
            name = m.name;
            unit = m.unit;
            break;
          }
      v.id = id;
      // The number is derived from the text each time the ID is stored, so the two stay in step.
      v.idNumber = static_cast<int>(kv::parseInt(v.id));
    }
    v.name = name;
    v.halfRange = number(text(3));
    v.unit = unit;
  }
  if (m_drive) {
    c.useDriveFile = useDriveFile->isChecked();
    c.files.driveFile = S(driveFile->text());
    c.useInputFile = asciiInput->isChecked();
  }
}

CVI_in_out::CVI_in_out(CVI_Dialog& dialog) : m_dialog(dialog) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("In/Out Definition"));
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(12);
  title->setFont(bold);
  layout->addWidget(title);
  auto* top = new QGridLayout;
  sampleRate = new QComboBox;
  // Editable, so the listed rates are proposals and other values can be typed.
  sampleRate->setEditable(true);
  sampleRate->addItems({"102.4", "128", "204.8", "256", "409.6", "512", "1024", "2048", "4096"});
  fftSize = new QComboBox;
  fftSize->setEditable(true);
  fftSize->addItems({"512", "1024", "2048", "4096"});
  floating = new QCheckBox(QStringLiteral("Floating"));
  driveCount = new QSpinBox;
  driveCount->setRange(1, 256);
  responseCount = new QSpinBox;
  responseCount->setRange(1, 256);
  top->addWidget(new QLabel(QStringLiteral("Abtastrate")), 0, 0);
  top->addWidget(sampleRate, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("FFT-Blockgröße")), 1, 0);
  top->addWidget(fftSize, 1, 1);
  auto* format = new QGroupBox(QStringLiteral("RPC Datenformat"));
  (new QVBoxLayout(format))->addWidget(floating);
  top->addWidget(format, 0, 2, 2, 1);
  top->addWidget(new QLabel(QStringLiteral("Anzahl Input Kanäle")), 0, 3);
  top->addWidget(driveCount, 0, 4);
  top->addWidget(new QLabel(QStringLiteral("Anzahl Output Kanäle")), 1, 3);
  top->addWidget(responseCount, 1, 4);
  layout->addLayout(top);
  io = new QTabWidget;
  input = new CVI_input(dialog, true);
  output = new CVI_input(dialog, false);
  io->addTab(input, QStringLiteral("Input"));
  io->addTab(output, QStringLiteral("Output"));
  layout->addWidget(io, 1);

  connect(sampleRate, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (m_showing) return;
    ViConfig& c = m_dialog.Config();
    // Compared before the record is overwritten. The flag is only set here, so going back to the
    // old value does not clear it.
    if (S(t) != c.sampleRate) c.sampleRateChanged = true;
    c.sampleRate = S(t);
    m_dialog.SetModified(true);
    m_dialog.UpdateInfo();
  });
  connect(fftSize, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (m_showing) return;
    ViConfig& c = m_dialog.Config();
    if (S(t) != c.fftSize) c.fftSizeChanged = true;
    c.fftSize = S(t);
    // The signal comes with each keystroke, so the mark follows the typing: on the way to "1024"
    // the texts "1", "10" and "102" are judged as well.
    markFftSize(fftSize, c.fftSize);
    m_dialog.SetModified(true);
    m_dialog.UpdateInfo();
  });
  connect(floating, &QCheckBox::toggled, this, [this] {
    if (!m_showing) m_dialog.SetModified(true);
  });
  for (bool drive : {true, false}) {
    QSpinBox* box = drive ? driveCount : responseCount;
    connect(box, &QSpinBox::valueChanged, this, [this, drive](int n) {
      if (m_showing) return;
      ViConfig& c = m_dialog.Config();
      (drive ? input : output)->StoreGrid(c);
      if (SetChannelCount(c, drive, n)) {
        m_dialog.SetModified(true);
        (drive ? input : output)->Refresh(c);
        // The noise page shows one shape per drive and names the drive in its label, so it is
        // redrawn for a new number of drives but not of responses.
        if (drive) m_dialog.tabs()->whiteNoise->Show(c);
        m_dialog.UpdateInfo();
      }
    });
  }
}

void CVI_in_out::Show(const ViConfig& c) {
  // Without quietly, setValue on the counts would run the handler above, which stores the grids
  // and changes the channel lists while they are being shown.
  quietly(m_showing, [&] {
    sampleRate->setCurrentText(Q(c.sampleRate));
    fftSize->setCurrentText(Q(c.fftSize));
    markFftSize(fftSize, c.fftSize);
    floating->setChecked(c.floating);
    driveCount->setValue(static_cast<int>(c.drives.size()));
    responseCount->setValue(static_cast<int>(c.responses.size()));
  });
  // Both channel pages guard themselves with their own m_showing, so they need not lie inside the
  // block above.
  input->Refresh(c);
  output->Refresh(c);
}

void CVI_in_out::Store(ViConfig& c) const {
  c.sampleRate = S(sampleRate->currentText().trimmed());
  c.fftSize = S(fftSize->currentText().trimmed());
  c.floating = floating->isChecked();
  input->StoreGrid(c);
  output->StoreGrid(c);
}

// ---- White noise -------------------------------------------------------------------------------

CVI_white_noise::CVI_white_noise(CVI_Dialog& dialog) : m_dialog(dialog) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Rauschgenerator"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  auto* top = new QGridLayout;
  blocks = new QLineEdit;
  repeats = new QLineEdit(QStringLiteral("0"));
  drive = new QRadioButton(QStringLiteral("Drive"));
  sequential = new QRadioButton(QStringLiteral("Sequentieller Drive"));
  drive->setChecked(true);
  signalLength = new QLabel(QStringLiteral("---"));
  suggest = new QPushButton(QStringLiteral("Vorschlag"));
  top->addWidget(new QLabel(QStringLiteral("Anzahl der Blöcke:")), 0, 0);
  top->addWidget(blocks, 0, 1);
  top->addWidget(suggest, 0, 2);
  top->addWidget(new QLabel(QStringLiteral("Wiederholungen der Blöcke:")), 1, 0);
  top->addWidget(repeats, 1, 1);
  top->addWidget(drive, 0, 3);
  top->addWidget(sequential, 1, 3);
  top->addWidget(new QLabel(QStringLiteral("Sekunden")), 2, 0);
  top->addWidget(signalLength, 2, 1);
  layout->addLayout(top);
  auto* channel = new QGroupBox(QStringLiteral("Kanal"));
  auto* cl = new QVBoxLayout(channel);
  auto* nav = new QHBoxLayout;
  previous = new QPushButton(QStringLiteral("Vorheriger Kanal"));
  next = new QPushButton(QStringLiteral("Nächster Kanal"));
  allSame = new QPushButton(QStringLiteral("Alle Kanäle gleich"));
  channelLabel = new QLabel(QStringLiteral("# 1"));
  nav->addWidget(previous);
  nav->addWidget(channelLabel, 1);
  nav->addWidget(next);
  nav->addWidget(allSame);
  cl->addLayout(nav);
  auto* amp = new QHBoxLayout;
  amplitude = new QLineEdit(QStringLiteral("1"));
  amp->addWidget(new QLabel(QStringLiteral("Maximale Amplitude des Signals im Zeitbereich")));
  amp->addWidget(amplitude);
  cl->addLayout(amp);
  shapeGrid = new QTableWidget(Cwhite_noise_channel::kBands, 5);
  // A table's headings are not among the texts a window translates as it shows: they are set in
  // the program's language here.
  const auto padded = [](int id) { return QStringLiteral("  %1  ").arg(Q(kv::LoadString(id))); };
  shapeGrid->setHorizontalHeaderLabels({kvgui::text::T("Nr."), padded(35681), padded(35682),
                                        kvgui::text::T("Filter Charaktakteristik"), QStringLiteral("Amplitude")});
  shapeGrid->verticalHeader()->hide();
  shapeGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int r = 0; r < Cwhite_noise_channel::kBands; ++r) {
    // Number and lower limit are locked, because a band begins where the one before it ends; the
    // lower limit follows from the upper limit in the row above.
    for (int col : {0, 1}) {
      QTableWidgetItem* i = cell(shapeGrid, r, col);
      i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    }
    cell(shapeGrid, r, 0)->setText(QString::number(r + 1));
    auto* kind = new QComboBox;
    for (std::string_view k : kShapeKinds) kind->addItem(Q(std::string(k)));
    // The filter kind is a widget in the cell and not an item, so it is read and set through
    // cellWidget, and a change does not arrive as cellChanged. That is why it has its own
    // connection.
    shapeGrid->setCellWidget(r, 3, kind);
    connect(kind, &QComboBox::currentIndexChanged, this, [this] {
      if (!m_showing) m_dialog.SetModified(true);
    });
  }
  cl->addWidget(shapeGrid, 1);
  layout->addWidget(channel, 1);
  auto* run = new QHBoxLayout;
  createNoise = new QPushButton(QStringLiteral("Erstelle Rauschsignal"));
  simulate = new QPushButton(QStringLiteral("Simuliere"));
  severalLicences = new QCheckBox(QStringLiteral("Mehrere Lizenzen"));
  run->addWidget(createNoise);
  run->addWidget(simulate);
  run->addWidget(severalLicences);
  run->addStretch();
  layout->addLayout(run);

  for (QLineEdit* e : {blocks, repeats})
    connect(e, &QLineEdit::textEdited, this, [this] {
      m_dialog.SetModified(true);
      UpdateSignalLength();
    });
  // The block count is corrected when the field is left and not while typing, so that a half-typed
  // number is not replaced under the person's hands.
  connect(blocks, &QLineEdit::editingFinished, this, [this] {
    blocks->setText(QString::number(CheckBlockCount(static_cast<int>(kv::parseInt(S(blocks->text()))))));
    UpdateSignalLength();
  });
  connect(amplitude, &QLineEdit::textEdited, this, [this] { m_dialog.SetModified(true); });
  // clicked comes from the person and not from setChecked, so Show can set the buttons without a
  // guard.
  for (QRadioButton* b : {drive, sequential})
    connect(b, &QRadioButton::clicked, this, [this] {
      m_dialog.SetModified(true);
      UpdateSignalLength();
    });
  connect(previous, &QPushButton::clicked, this, [this] { goToChannel(m_nCurrentChannel - 1); });
  connect(next, &QPushButton::clicked, this, [this] { goToChannel(m_nCurrentChannel + 1); });
  connect(allSame, &QPushButton::clicked, this, [this] {
    ViConfig& c = m_dialog.Config();
    // Takes over what is typed in the shown channel, so that the values on the screen are the ones
    // handed on.
    ReadShapeGrid(c);
    // A copy, since the loop also writes to the channel it comes from. Only scale factor and bands
    // are handed on; whatever else a shape holds stays with its channel.
    const Cwhite_noise_channel current = c.shapes[static_cast<std::size_t>(m_nCurrentChannel - 1)];
    for (Cwhite_noise_channel& s : c.shapes) {
      s.scaleFactor = current.scaleFactor;
      for (int b = 0; b < Cwhite_noise_channel::kBands; ++b)
        s.bands[static_cast<std::size_t>(b)] = current.bands[static_cast<std::size_t>(b)];
    }
    m_dialog.SetModified(true);
  });
  connect(suggest, &QPushButton::clicked, this, [this] {
    ViConfig& c = m_dialog.Config();
    // The suggestion is computed from the shapes in the record, so the shown channel has to be
    // stored first.
    ReadShapeGrid(c);
    const double s = SuggestBlockCount(c.shapes, number(Q(c.sampleRate)), number(Q(c.fftSize)),
                                       number(repeats->text()), sequential->isChecked() ? 1 : 0);
    blocks->setText(Q(kv::format("%g", s)));
    UpdateSignalLength();
  });
  // Connected after the table has been filled, so building it triggers no handler.
  connect(shapeGrid, &QTableWidget::cellChanged, this, &CVI_white_noise::onShapeCellChanged);
  connect(createNoise, &QPushButton::clicked, this, &CVI_white_noise::OnCreateNoise);
  setUpSimulate();
}

// A new upper limit can move the limits of the bands below it, so the whole table is recalculated.
// Changes in the other columns affect no other cell and merely mark the configuration as modified.
void CVI_white_noise::onShapeCellChanged(int row, int column) {
  if (m_showing || column != 2) {
    if (!m_showing) m_dialog.SetModified(true);
    return;
  }
  const ViConfig& c = m_dialog.Config();
  ShapeTable t;
  for (int r = 0; r < Cwhite_noise_channel::kBands; ++r) {
    t.from[static_cast<std::size_t>(r)] = number(cell(shapeGrid, r, 1)->text());
    t.to[static_cast<std::size_t>(r)] = number(cell(shapeGrid, r, 2)->text());
  }
  // EditUpperLimit counts bands from 1, the table rows from 0. It gets the limits of the whole
  // table and changes them in place.
  EditUpperLimit(t, row + 1, number(cell(shapeGrid, row, 2)->text()), number(Q(c.sampleRate)),
                 static_cast<int>(kv::parseInt(c.fftSize)));
  // Writing the results back would fire cellChanged again and run this method from within itself;
  // quietly prevents that. Rows above the edited one are not written, nor is the edited row's
  // lower limit.
  quietly(m_showing, [&] {
    for (int r = row; r < Cwhite_noise_channel::kBands; ++r) {
      if (r > row) cell(shapeGrid, r, 1)->setText(g8(t.from[static_cast<std::size_t>(r)]));
      cell(shapeGrid, r, 2)->setText(g8(t.to[static_cast<std::size_t>(r)]));
    }
  });
  m_dialog.SetModified(true);
}

void CVI_white_noise::goToChannel(int channel) {
  ViConfig& c = m_dialog.Config();
  const int n = static_cast<int>(c.shapes.size());
  // Channels count from 1; a step before the first or past the last is ignored.
  if (channel < 1 || channel > n) return;
  // Has to come before the new number is set, because ReadShapeGrid stores the table under
  // m_nCurrentChannel. Otherwise the old channel's values would land in the new one.
  ReadShapeGrid(c);
  m_nCurrentChannel = channel;
  ShowShapeGrid(c);
}

// Shows one channel's shape from the record. c.shapes must hold at least one entry, since the
// channel number is at least 1 and is used as an index.
void CVI_white_noise::ShowShapeGrid(const ViConfig& c) {
  const int n = static_cast<int>(c.shapes.size());
  // The number of channels may have shrunk since the last call: with channel 6 shown and 4 left,
  // channel 4 is shown.
  m_nCurrentChannel = std::clamp(m_nCurrentChannel, 1, std::max(1, n));
  const Cwhite_noise_channel& s = c.shapes[static_cast<std::size_t>(m_nCurrentChannel - 1)];
  quietly(m_showing, [&] {
    QString label = QStringLiteral("# %1").arg(m_nCurrentChannel);
    // A shape without a drive of the same number gets the plain label "# n".
    if (m_nCurrentChannel <= static_cast<int>(c.drives.size())) {
      const ViChannel& d = c.drives[static_cast<std::size_t>(m_nCurrentChannel - 1)];
      label += QStringLiteral(" ; ") + Q(d.name) + QStringLiteral(" ; ") +
               Q(kv::format("%.6g", d.halfRange)) + QStringLiteral(" ") + Q(d.unit);
    }
    channelLabel->setText(label);
    amplitude->setText(Q(kv::format("%f", s.scaleFactor)));
    cell(shapeGrid, 0, 1)->setText(QStringLiteral("0"));
    for (int r = 0; r < Cwhite_noise_channel::kBands; ++r) {
      const Cwhite_noise_fa& b = s.bands[static_cast<std::size_t>(r)];
      cell(shapeGrid, r, 2)->setText(g8(b.to));
      // The lower limit is taken from the band before and not from the stored one. Upper limits of
      // 10 and 40 make the second band start at 10 and the third at 40; an upper limit of zero or
      // below gives 0.
      if (r + 1 < Cwhite_noise_channel::kBands) cell(shapeGrid, r + 1, 1)->setText(g8(b.to > 0 ? b.to : 0));
      static_cast<QComboBox*>(shapeGrid->cellWidget(r, 3))->setCurrentIndex(KindIndex(b.kind));
      cell(shapeGrid, r, 4)->setText(g8(b.amplitude));
    }
    previous->setEnabled(m_nCurrentChannel > 1);
    next->setEnabled(m_nCurrentChannel < n);
  });
}

// Stores the one channel on the screen. The others are already in the record, because goToChannel
// stores a channel before it leaves it.
void CVI_white_noise::ReadShapeGrid(ViConfig& c) const {
  // Makes sure there is a shape to write to; without one the clamp below would have an upper bound
  // of 0, smaller than its lower bound of 1.
  if (c.shapes.empty()) SetNumberOfChannels(c.shapes, 1);
  const int index = std::clamp(m_nCurrentChannel, 1, static_cast<int>(c.shapes.size())) - 1;
  Cwhite_noise_channel& s = c.shapes[static_cast<std::size_t>(index)];
  s.scaleFactor = number(amplitude->text());
  for (int r = 0; r < Cwhite_noise_channel::kBands; ++r) {
    Cwhite_noise_fa& b = s.bands[static_cast<std::size_t>(r)];
    b.from = number(shapeGrid->item(r, 1) ? shapeGrid->item(r, 1)->text() : QString());
    b.to = number(shapeGrid->item(r, 2) ? shapeGrid->item(r, 2)->text() : QString());
    // The kind is kept as text, and ShowShapeGrid turns it back into a position with KindIndex.
    b.kind = S(static_cast<QComboBox*>(shapeGrid->cellWidget(r, 3))->currentText());
    b.amplitude = number(shapeGrid->item(r, 4) ? shapeGrid->item(r, 4)->text() : QString());
  }
}

// Blocks and repeats come from the fields as they stand, sample rate and block size from the
// record, which the In/Out page updates while they are typed.
void CVI_white_noise::UpdateSignalLength() {
  const ViConfig& c = m_dialog.Config();
  double r = number(repeats->text());
  if (!RepeatsValid(r)) {
    m_dialog.Report().show(kRepeatsMessage, "Fehler! ", kv::MsgIcon::None, kv::MsgButtons::Ok);
    // An invalid number of repeats is reported and set to 0, and the length is then computed with
    // 0. setText gives no textEdited, so the correction does not call this method again.
    repeats->setText(QStringLiteral("0"));
    r = 0;
  }
  signalLength->setText(Q(SignalLengthText(number(blocks->text()), r, number(Q(c.fftSize)),
                                           number(Q(c.sampleRate)), sequential->isChecked() ? 1 : 0,
                                           static_cast<int>(c.shapes.size()))));
}

void CVI_white_noise::EnableSimulateButton(bool enable) {
  EnableSimulateButton(enable, kv::vi::kSimulateText);
}

void CVI_white_noise::Show(const ViConfig& c) {
  quietly(m_showing, [&] {
    blocks->setText(Q(c.numberBlocks));
    repeats->setText(Q(c.repeat));
    (c.kindOfDrive == 1 ? sequential : drive)->setChecked(true);
  });
  UpdateSeveralRunsOption(c.useInputFile, c.solverIndex);
  ShowShapeGrid(c);
  UpdateSignalLength();
  // Simulating needs a noise drive, so the button is enabled only if the record names one.
  EnableSimulateButton(!c.files.whiteNoiseDrive.empty());
}

void CVI_white_noise::UpdateSeveralRunsOption(bool asciiInput, int solverIndex) {
  // Several runs at once need a drive of their own per run: not with the one ASCII input file,
  // and MotionSolve runs its calls one after the other.
  severalLicences->setEnabled(!asciiInput);
  // The tick is removed as well, since a box that is merely disabled would still count as checked.
  if (asciiInput) severalLicences->setChecked(false);
  severalLicences->setVisible(solverIndex != 6);
}

void CVI_white_noise::Store(ViConfig& c) {
  ReadShapeGrid(c);
  c.numberBlocks = S(blocks->text().trimmed());
  c.repeat = S(repeats->text().trimmed());
  c.kindOfDrive = sequential->isChecked() ? 1 : 0;
}

// ---- Iteration ----------------------------------------------------------------------------------

CVI_TabCtrl::CVI_TabCtrl(CVI_Dialog& dialog) : m_dialog(dialog) {
  settings = new CVI_Einstellungen(dialog);
  inOut = new CVI_in_out(dialog);
  whiteNoise = new CVI_white_noise(dialog);
  frf = new CFRF(&dialog);
  iteration = new CIteration(dialog);
  addTab(settings, QStringLiteral("Einstellungen"));
  addTab(inOut, QStringLiteral("Input/Output"));
  addTab(whiteNoise, QStringLiteral("Rauschgenerator"));
  addTab(frf, QStringLiteral("Übertragungsfunktion"));
  addTab(iteration, QStringLiteral("Iteration"));
  // Connected after the pages are added: the first addTab already gives currentChanged, and
  // switchPage would then run while the control is still being built.
  connect(this, &QTabWidget::currentChanged, this, &CVI_TabCtrl::switchPage);
  // A click on the tab already shown changes no page and gives no currentChanged.
  connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
    // tabBarClicked comes before a change of page, so for another tab the index still differs from
    // the current one, and currentChanged does the work. A click beside the tabs gives -1.
    if (index >= 0 && index == currentIndex()) switchPage(index);
  });
}

void CVI_TabCtrl::switchPage(int index) {
  ViConfig& c = m_dialog.Config();
  // Qt has already changed the page when the signal arrives, so the one being left is known only
  // from m_current. For a click on the tab already shown it is the same page, which is then stored
  // and drawn again.
  QWidget* left = widget(m_current);
  if (left == inOut) {
    inOut->input->StoreGrid(c);
    inOut->output->StoreGrid(c);
  } else if (left == whiteNoise) {
    whiteNoise->ReadShapeGrid(c);
  }
  m_current = index;
  if (currentWidget() == inOut) {
    inOut->Show(c);
  } else if (currentWidget() == whiteNoise) {
    // Not the whole Show: blocks and repeats go into the record with Store and not on leaving the
    // page, so Show would replace typed values by older ones. Only the parts that depend on the
    // other pages are brought up to date.
    whiteNoise->UpdateSeveralRunsOption(c.useInputFile, c.solverIndex);
    whiteNoise->UpdateSignalLength();
    whiteNoise->ShowShapeGrid(c);
  }
}
