/*
 * Lets the user pick two files, a Word template and channels, assigns a template key to each kind
 * of plot and writes the comparison into one Word report. The choices build on each other: the
 * first file unlocks the second, the second unlocks template and channels, and the template's keys
 * fill the lists. Ok then runs CompareStatisticsReport, which hands one open Word report to a
 * function per kind. Those functions walk the files of both selections pairwise, up to the shorter
 * one, and skip pairs whose data cannot be had. The profile keeps the last extensions, template
 * folder and channels for the next use.
 */
#include "gui/macro/Comp_Plot.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/plots/MyPlotDoc.h"
#include "core/plots/MatrixPlot.h"
#include "core/plots/OneDimPlot.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/ChannelSelection.h"
#include "core/general/FileFilter.h"
#include "core/services/MyWord.h"
#include "core/services/OfficeConversions.h"
#include "gui/framework/QtText.h"
#include "gui/plots/3DimView.h"
#include "gui/plots/MatrixView.h"
#include "gui/plots/OneDimView.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/ChannelSelGrid.h"
#include "gui/reports/WordReport.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

using kvgui::text::T;

namespace {

// The values index kKindLabels, the word lists in FillKeyLists, m_keyLists and the report's keys
// alike, so a new kind needs an entry in each table at the same position, and kKindCount has to
// stay last.
enum KeyKind { kTime, kPsd, kRainflow, kLcr, kRc, kStat, kKindCount };

const char* const kKindLabels[kKindCount] = {"Timeplot", "PSD", "Rainflow", "LCR", "RC", "Statistics"};

// The program's filter texts ("description|pattern|...|") as a file dialog takes them.
QString dialogFilter(const std::string& bars) {
  // The parts come in pairs of description and pattern: "Time (*.tim)|*.tim;*.rsp|" becomes "Time
  // (*.tim *.rsp)". Empty parts are dropped, so the closing bar adds nothing, and a last
  // description without a pattern is ignored.
  const QStringList parts = QString::fromStdString(bars).split('|', Qt::SkipEmptyParts);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    const int paren = name.indexOf('(');
    // The old pattern list in the description is cut off because the real one is appended below. A
    // description that begins with the parenthesis is kept whole, as nothing would be left of it.
    if (paren > 0) name = name.left(paren).trimmed();
    out << name + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  return out.join(";;");
}

// Accepts both separators, whatever the platform; a path without one is returned unchanged.
QString nameOf(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return QString::fromStdString(at == std::string::npos ? path : path.substr(at + 1));
}

std::string extensionWithDot(const std::string& path) {
  const std::string ext = CFilename(nameOf(path).toStdString()).GetExtension(true);
  return ext;
}

}  // namespace

CComp_Plot::CComp_Plot(QWidget* parent, kv::Profile* profile)
    : QDialog(parent), m_profile(profile ? *profile : kv::Profile::user()) {
  setWindowTitle(T("Vergleich von Dateien"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Builds one line of label, read-only field and button. The field is passed as a reference to
  // the member pointer, so the call itself sets the member. Being read-only, the fields show only
  // what the browse handlers have accepted.
  auto row = [&](int r, const char* label, QLineEdit*& edit, QPushButton** button) {
    grid->addWidget(new QLabel(T(label), this), r, 0);
    edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setMinimumWidth(260);
    grid->addWidget(edit, r, 1);
    auto* b = new QPushButton(QStringLiteral(".."), this);
    b->setFixedWidth(32);
    grid->addWidget(b, r, 2);
    if (button) *button = b;
    return b;
  };
  row(0, "Datei #1", m_file1, &m_browse1);
  row(1, "Datei #2", m_file2, &m_browse2);
  row(2, "Wordvorlage", m_template, &m_browseTemplate);
  row(3, "Kanalauswahl", m_channels, &m_browseChannels);
  // The boxes are appended in KeyKind order, below the four file rows, so the index in m_keyLists
  // is the kind.
  for (int k = 0; k < kKindCount; ++k) {
    grid->addWidget(new QLabel(T(kKindLabels[k]), this), 4 + k, 0);
    auto* box = new QComboBox(this);
    grid->addWidget(box, 4 + k, 1, 1, 2);
    m_keyLists.push_back(box);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Cancel)->setText(T("Abbrechen"));
  layout->addWidget(buttons);
  // Until a first file is chosen only its button is of use.
  m_browse2->setEnabled(false);
  m_browseTemplate->setEnabled(false);
  m_browseChannels->setEnabled(false);

  // The dialogs sit behind replaceable functions, so the handlers run without a window when others
  // are set. An empty path means the user cancelled.
  chooseFile = [this](const QString& filter, const QString& folder) {
    return QFileDialog::getOpenFileName(this, {}, folder, filter);
  };
  chooseTemplate = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, {}, folder, dialogFilter(kv::LoadString(35765)));
  };
  chooseChannels = [this](int n, std::vector<int>& channels) {
    // The grid gets one matrix with a single row of n columns, and the channels already chosen are
    // marked in it. Channel numbers start at 1 and have to lie within 1 to n, as c - 1 is used as
    // the index unchecked.
    std::vector<CChannelSelModel::SelectionMatrix> matrices{{std::vector<std::uint16_t>(static_cast<std::size_t>(n), 0)}};
    std::vector<std::uint32_t> cells;
    for (int c : channels) {
      matrices[0][0][static_cast<std::size_t>(c - 1)] = 1;
      // A cell packs the channel into the upper 16 bits and the row, here 1, into the lower:
      // channel 3 gives 0x00030001. Shifting right by 16 bits below recovers the 3.
      cells.push_back(static_cast<std::uint32_t>(c) << 16 | 1u);
    }
    const std::vector<CChannelSelModel::ChannelCounts> counts{{static_cast<unsigned>(n)}};
    CChannelSelGrid dlg(nullptr, matrices, counts, &cells, 0, "", nullptr, this);
    // On cancel the caller's list stays as it was, since it is cleared only after this test.
    if (dlg.DoModal() != QDialog::Accepted) return false;
    channels.clear();
    for (std::uint32_t cell : cells) channels.push_back(static_cast<int>(cell >> 16));
    return true;
  };

  connect(m_browse1, &QPushButton::clicked, this, &CComp_Plot::OnBrowseFile1);
  connect(m_browse2, &QPushButton::clicked, this, &CComp_Plot::OnBrowseFile2);
  connect(m_browseTemplate, &QPushButton::clicked, this, &CComp_Plot::OnBrowseTemplate);
  connect(m_browseChannels, &QPushButton::clicked, this, &CComp_Plot::OnSelectChannels);
  // Ok is not tied to accept: CompareStatisticsReport closes the dialog itself, so it can also
  // leave it open when Word does not start.
  connect(buttons, &QDialogButtonBox::accepted, this, &CComp_Plot::CompareStatisticsReport);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CComp_Plot::OnBrowseFile1() { BrowseFile(true); }
void CComp_Plot::OnBrowseFile2() { BrowseFile(false); }

// The selection judges the file first; a refused one leaves the fields, the buttons and the stored
// extension untouched. Each of the two files remembers its own extension.
void CComp_Plot::BrowseFile(bool first) {
  const char* key = first ? "Extension1" : "Extension2";
  const std::string filter = SplitBarList(kv::LoadString(35395), m_profile.getString("Last_used", key, "*.TIM"));
  const QString path = chooseFile(dialogFilter(filter), QDir::currentPath());
  if (path.isEmpty()) return;
  const std::string chosen = path.toStdString();
  kv::UserReport& report = kv::userReport();
  if (first) {
    if (!m_selection.ChooseFirst(chosen, report)) return;
    m_file1->setText(nameOf(chosen));
    // The channel text is taken from the selection again, because choosing a first file can change
    // it.
    m_channels->setText(QString::fromStdString(m_selection.ChannelText()));
    m_browse2->setEnabled(true);
  } else {
    if (!m_selection.ChooseSecond(chosen, report)) return;
    m_file2->setText(nameOf(chosen));
    m_browseTemplate->setEnabled(true);
    m_browseChannels->setEnabled(true);
  }
  m_profile.writeString("Last_used", key, extensionWithDot(chosen));
}

void CComp_Plot::OnBrowseTemplate() {
  const QString path = chooseTemplate(TemplateStartFolder());
  // A cancelled dialog keeps the earlier template and goes on with it; only when there has never
  // been one is there nothing to read.
  if (!path.isEmpty()) m_templatePath = path.toStdString();
  if (m_templatePath.empty()) return;
  std::vector<CKey_for_Word> keys;
  if (CollectWordTemplateKeys(CFilename(m_templatePath), keys) <= 0) return;
  m_template->setText(nameOf(m_templatePath));
  const std::size_t cut = m_templatePath.find_last_of("\\/");
  // The folder is stored with its trailing separator: "C:/reports/a.dot" leaves "C:/reports/".
  if (cut != std::string::npos) m_profile.writeString("Last_used", "TemplatePath", m_templatePath.substr(0, cut + 1));
  // The placeholder goes in only after the count was tested, so it cannot make a template without
  // keys look usable.
  keys.insert(keys.begin(), CKey_for_Word("----", 0, 0));
  FillKeyLists(keys);
}

void CComp_Plot::FillKeyLists(const std::vector<CKey_for_Word>& keys) {
  // Words by which a key is matched to its kind, in KeyKind order; LCR and RC have two each.
  static const std::initializer_list<const char*> kWords[kKindCount] = {{"TIME"}, {"PSD"}, {"RAIN"}, {"LCR", "LEVEL"},
                                                                        {"RANGE", "RC"}, {"STAT"}};
  std::vector<std::string> texts;
  for (const CKey_for_Word& k : keys) texts.push_back(k.GetKey());
  for (int kind = 0; kind < kKindCount; ++kind) {
    QComboBox* box = m_keyLists[static_cast<std::size_t>(kind)];
    // A new template's keys replace those of the one before.
    box->clear();
    for (const std::string& t : texts) box->addItem(QString::fromStdString(t));
    // The texts are in the same order as the box's entries, placeholder included, so the position
    // returned serves directly as the index.
    box->setCurrentIndex(PreselectedCompareKey(texts, kWords[kind]));
  }
}

void CComp_Plot::OnSelectChannels() {
  const int n = m_selection.ChannelCount();
  if (n < 1) return;
  std::vector<int> channels;
  ParseChannelList(m_profile.getString("Last_used", "File Compare", "1"), channels, n, true);
  // An empty choice is treated like a cancel; this also guarantees that the text below has a last
  // comma to remove.
  if (!chooseChannels(n, channels) || channels.empty()) return;
  std::string text, stored;
  for (int c : channels) {
    // Channels 1 and 3 give "1,3," for the selection, shortened to "1,3" below, and "1 3 " for the
    // profile, which ParseChannelList reads back next time.
    text += kv::format("%i,", c);
    stored += kv::format("%d ", c);
  }
  text.pop_back();
  if (!m_selection.ChooseChannels(text, kv::userReport())) return;
  m_channels->setText(QString::fromStdString(m_selection.ChannelText()));
  m_profile.writeString("Last_used", "File Compare", stored);
}

// Returns true if at least one pair was plotted. The report belongs to the caller and is only lent
// to each plot.
bool CComp_Plot::RunTimePlots(CMyWord& word, const std::string& key) {
  const auto& first = m_selection.First();
  const auto& second = m_selection.Second();
  const std::vector<unsigned>& channels = m_selection.Channels();
  bool any = false;
  for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    auto plot = std::make_unique<CTPlotDoc>(&m_profile);
    // The reference is taken before the pointer is moved into the document, as `plot` is empty
    // afterwards. It stays valid until the document is deleted.
    CTPlotDoc& doc = *plot;
    auto* document = new CTPlotDocument(std::move(plot));
    {
      // The view lives in its own block so that it is destroyed before the document it shows.
      CTPlotView view(document);
      view.resize(800, 560);
      const std::string a = first[i].GetPath(), b = second[i].GetPath();
      // The second file is added to the plot of the first, and is not tried when the first fails
      // to open.
      if (!doc.OpenByPath(a) || doc.OpenTimeFiles(b) == 0) {
        kv::userReport().show(a + " / " + b + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
        view.close();
      } else {
        // Both files' curves in one strip, one page per chosen channel.
        doc.m_layoutMode = kLayoutOneStrip;
        CTPlotDoc::AutoPlotTable& t = doc.m_autoPlot;
        t.perPlot = 1;
        t.rows.clear();
        // Element 0 of the channel list is no chosen channel, so the loop starts at 1; a list of
        // four elements gives three pages. The other kinds and the template count skip it in the
        // same way.
        for (std::size_t k = 1; k < channels.size(); ++k) t.rows.push_back({static_cast<int>(channels[k])});
        // One element more than there are channels, so that the channel number can be the index.
        t.scaleMin.assign(static_cast<std::size_t>(m_selection.ChannelCount()) + 1, 0.0);
        t.scaleMax = t.scaleMin;
        t.pictureOutput = true;
        doc.m_wordOutput = 1;
        doc.m_wordTemplate = m_templatePath;
        doc.m_wordKey = key;
        std::tie(doc.m_pictureWidth, doc.m_pictureHeight) = ParseImageSize(key);
        doc.m_word = &word;
        doc.m_unattendedOutput = 1;
        view.RunAutoPlot();
        // The plot lets go of the report before it is deleted; the caller goes on writing into it.
        doc.m_word = nullptr;
        any = true;
      }
    }
    delete document;
  }
  return any;
}

// Damage and level-crossing curves both come from the .RAI results lying beside the files, so one
// function serves both kinds and the flag only picks the view's command.
bool CComp_Plot::RunCountingPlots(CMyWord& word, const std::string& key, bool levelCrossings) {
  const auto& first = m_selection.First();
  const auto& second = m_selection.Second();
  bool any = false;
  for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    const std::string a = std::string(first[i].Directory) + CompareResultName(first[i].FileName, ".RAI");
    const std::string b = std::string(second[i].Directory) + CompareResultName(second[i].FileName, ".RAI");
    // A pair without its counting results is named and left out.
    const std::string& missing = !std::filesystem::exists(a) ? a : b;
    if (!std::filesystem::exists(a) || !std::filesystem::exists(b)) {
      // When both results are missing only the first is named, since `missing` refers to the
      // second path only if the first exists.
      kv::userReport().show(missing + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      continue;
    }
    auto* document = new C1DimDocument(std::make_unique<C1DimPlot>(&m_profile));
    {
      C1DimView view(document);
      view.resize(900, 700);
      if (document->onOpenDocument(QString::fromStdString(a)) &&
          document->oneDim().OpenRainflowFile(b, kv::userReport()) != 0) {
        // The curve type has to be set before OutputChannels, which draws what the view is
        // showing.
        view.dispatch(levelCrossings ? kCmd1LevelCrossing : kCmd1CumulativeDamage);
        OneDimOutputSettings s;
        for (std::size_t k = 1; k < m_selection.Channels().size(); ++k)
          s.channels.push_back(static_cast<int>(m_selection.Channels()[k]));
        s.perPlot = 1;
        s.pictures = false;
        s.word = true;
        s.wordTemplate = m_templatePath;
        s.wordKey = key;
        s.report = &word;
        const auto [w, h] = KeyPictureSizeMm(key);
        // A key that carries no size leaves the default picture size of the settings in place.
        if (w > 0 && h > 0) s.pictureWidthMm = w, s.pictureHeightMm = h;
        view.OutputChannels(s);
        any = true;
      }
    }
    delete document;
  }
  return any;
}

namespace {

// The matrix plot with the report's channels in place of its channel-group dialog.
class CompareMatrixView : public C3DimView {
 public:
  CompareMatrixView(C3DimDocument* doc, std::vector<unsigned> groups) : C3DimView(doc), m_groups(std::move(groups)) {}

 protected:
  // Answering true at once stands for a confirmed dialog, so the report runs without a question.
  bool ChooseOutputGroups(std::vector<unsigned>& groups) override {
    groups = m_groups;
    return true;
  }

 private:
  std::vector<unsigned> m_groups;
};

}  // namespace

// Works on the .PSD results of each pair, both loaded into one matrix plot, and writes one picture
// for each chosen channel.
bool CComp_Plot::RunSpectra(CMyWord& word, const std::string& key) {
  const auto& first = m_selection.First();
  const auto& second = m_selection.Second();
  bool any = false;
  for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    const std::string a = std::string(first[i].Directory) + CompareResultName(first[i].FileName, ".PSD");
    const std::string b = std::string(second[i].Directory) + CompareResultName(second[i].FileName, ".PSD");
    const std::string& missing = !std::filesystem::exists(a) ? a : b;
    if (!std::filesystem::exists(a) || !std::filesystem::exists(b)) {
      kv::userReport().show(missing + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      continue;
    }
    auto* document = new CMatrixDocument(&m_profile);
    {
      CMatrixView view(document);
      view.resize(900, 700);
      CMatrixPlot& plot = document->matrix();
      if (document->onOpenDocument(QString::fromStdString(a)) && plot.AddMatrixFile(b)) {
        document->setTitle(QStringLiteral("Matrix plot"));
        plot.m_wordOutput = 1;
        plot.m_wordTemplate = m_templatePath;
        plot.m_wordKey = key;
        std::tie(plot.m_pictureWidth, plot.m_pictureHeight) = KeyPictureSizeMm(key);
        plot.m_word = &word;
        // The auto spectrum of each chosen channel: the diagonal element of that number.
        for (std::size_t k = 1; k < m_selection.Channels().size(); ++k) {
          const int d = static_cast<int>(m_selection.Channels()[k]);
          // A channel beyond the diagonal is passed over and the rest still come out: with four
          // diagonal elements, channel 6 is skipped.
          if (d > plot.GetDiagonalCount()) continue;
          plot.ShowDiagonal(d);
          // The view has to take over the new element before the picture is saved, or it would
          // still show the one before.
          view.Reload();
          plot.m_unattendedOutput = 1;
          // Cleared for each channel, so that no file name is carried over from the picture
          // before.
          plot.m_pictureFile.clear();
          view.SaveMatrixPicture();
        }
        plot.m_unattendedOutput = 0;
        plot.m_wordOutput = 0;
        plot.m_word = nullptr;
        any = true;
      }
    }
    delete document;
  }
  return any;
}

// Only the first selection's matrices are drawn; the second merely limits the number of files.
bool CComp_Plot::RunRainflowMatrices(CMyWord& word, const std::string& key) {
  const auto& first = m_selection.First();
  // The channel list must hold its leading element even when no channel is chosen, as begin() + 1
  // would otherwise run past the end.
  const std::vector<unsigned> groups(m_selection.Channels().begin() + 1, m_selection.Channels().end());
  bool any = false;
  for (std::size_t i = 0; i < std::min(first.size(), m_selection.Second().size()); ++i) {
    const std::string a = std::string(first[i].Directory) + CompareResultName(first[i].FileName, ".RAI");
    if (!std::filesystem::exists(a)) {
      kv::userReport().show(a + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      continue;
    }
    auto document = std::make_unique<C3DimDocument>();
    // A file that exists but does not open is left out, and the loop goes on with the next.
    if (!document->onOpenDocument(QString::fromStdString(a))) continue;
    // Declared after the document, the view is destroyed first at the end of each pass.
    CompareMatrixView view(document.get(), groups);
    view.resize(800, 700);
    CMyPlotDoc& plot = document->plot();
    plot.m_wordOutput = 1;
    plot.m_wordTemplate = m_templatePath;
    plot.m_wordKey = key;
    plot.m_word = &word;
    view.OnOutputWordOrGraphic();
    plot.m_word = nullptr;
    any = true;
  }
  return any;
}

void CComp_Plot::CompareStatisticsReport() {
  std::string keys[kKindCount];
  bool anyKind = false;
  for (int k = 0; k < kKindCount; ++k) {
    keys[k] = m_keyLists[static_cast<std::size_t>(k)]->currentText().toStdString();
    // From here on an empty key means that the kind is not wanted; every test below relies on it.
    if (!CompareKeyChosen(keys[k])) keys[k].clear();
    anyKind = anyKind || !keys[k].empty();
  }
  // Files without a partner are ignored: three against two make two pairs.
  const std::size_t pairs = std::min(m_selection.First().size(), m_selection.Second().size());
  if (!anyKind || pairs == 0 || m_templatePath.empty()) {
    accept();  // nothing to compare
    return;
  }
  // The report is made here, so every kind writes into it whichever kinds were chosen.
  CMyWord word;
  // If Word cannot be started the dialog stays open with all choices kept.
  if (!word.StartWord(m_templatePath, 0, "")) return;
  std::string firstKey;
  // Finds the first wanted key in KeyKind order, which differs from the order in which the kinds
  // are written below.
  for (const std::string& k : keys)
    if (firstKey.empty()) firstKey = k;
  // One copy of the template per pair and chosen channel: two pairs and a channel list of four
  // elements give 2 * 3 = 6. The list must not be empty, as the unsigned subtraction would wrap.
  word.ReplicateTemplate(static_cast<int>(pairs * (m_selection.Channels().size() - 1)), firstKey);
  // The results of the plot functions are not looked at, so a kind that yields nothing does not
  // keep the others from being written.
  if (!keys[kTime].empty()) RunTimePlots(word, keys[kTime]);
  if (!keys[kStat].empty())
    WriteCompareStatistics(word, (std::filesystem::current_path() / "statistics.db").string(), m_selection, keys[kStat],
                           kv::userReport());
  if (!keys[kPsd].empty()) RunSpectra(word, keys[kPsd]);
  if (!keys[kRc].empty()) RunCountingPlots(word, keys[kRc], false);
  if (!keys[kLcr].empty()) RunCountingPlots(word, keys[kLcr], true);
  if (!keys[kRainflow].empty()) RunRainflowMatrices(word, keys[kRainflow]);
  word.SetVisible(1);
  // The report has to be saved before Word is closed; m_reportPath keeps the result of saving.
  m_reportPath = word.SaveDocument(m_templatePath, 1);
  word.CloseAndQuit();
  accept();
}

}  // namespace kvgui
