// The matrix plot of a counting result: the working copy that spares the counting file, the
// omission and the matrix editor written into that copy, the cells drawn where the geometry
// puts them in the colour of their class, and the damage table command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <numeric>

#include "core/counting/MatrixColourScale.h"
#include "core/counting/MatrixResultFiles.h"
#include "core/dataio/File.h"
#include "core/dataio/RPCFile.h"
#include "gui/counting/Woehler.h"
#include "gui/plots/3DimView.h"
#include "gui/shell/TestScreens.h"
#include "office/TextDocument.h"
#include "office/ZipArchive.h"
#include "platform/UserReport.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace {

using matrixtest::ResultSpec;

constexpr std::size_t kE = 5;  // n = 4

// A rainflow result of one channel, n = 4, with the given cells (index from + to * 5).
std::string rainflow(std::vector<std::pair<std::size_t, std::uint64_t>> cells, std::string fileType = {}) {
  ResultSpec spec;
  spec.n = 4;
  spec.fileType = std::move(fileType);
  std::vector<std::uint64_t> m(kE * kE, 0);
  for (const auto& [k, v] : cells) m[k] = v;
  spec.matrices = {m};
  return matrixtest::CountingResult(spec);
}

std::vector<std::uint64_t> storedCounts(const std::filesystem::path& p) {
  CRPCFile f{CFilename(p.string())};
  EXPECT_TRUE(f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false));
  EXPECT_TRUE(f.ReadHeader(0));
  std::vector<std::uint64_t> cells(static_cast<std::size_t>(f.CellCount()), 0);
  f.ReadCountMatrix(1, 0, nullptr, nullptr, cells.data());
  return cells;
}

// The device pixel of a panel point of panel 1.
QPoint devicePoint(const kvgui::C3DimView& view, MatrixPoint p) {
  const CBlattInfo& sheet = view.matrixDoc().m_sheet;
  const MatrixPoint o = view.LastGeometry().PanelOrigin(1);
  return {static_cast<int>((p.x - o.x) / sheet.XScale()), static_cast<int>((o.y - p.y) / sheet.YScale())};
}

}  // namespace

TEST(C3DimPlotDocument, WorksOnACopyAndNeverWritesTheCountingFile) {
  kvtest::TempDir dir;
  // Five cells whose damage shares grow with their range.
  const std::string bytes = rainflow({{0 + 1 * kE, 50}, {0 + 2 * kE, 10}, {0 + 3 * kE, 3}, {1 + 4 * kE, 2}, {0 + 4 * kE, 1}});
  kvtest::writeBytes(dir / "R.RAI", bytes);
  {
    kvgui::C3DimDocument doc;
    ASSERT_TRUE(doc.onOpenDocument(QString::fromStdString((dir / "R.RAI").string())));
    C3DimPlot& m = doc.matrix();
    EXPECT_TRUE(m.HasMatrix());
    // The working copy lies in a folder of its own, not beside the counting file.
    EXPECT_TRUE(std::filesystem::exists(m.EditCopy()));
    EXPECT_NE(std::filesystem::path(m.EditCopy()).parent_path(), dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir / "R_edit.RAI"));
    EXPECT_EQ(m.Data().usedCells, 5);
    EXPECT_EQ(m.Data().totalCount, 66.0);
    EXPECT_NEAR(std::accumulate(m.Data().damage.begin(), m.Data().damage.end(), 0.0), 100.0, 1e-9);

    // Omission of the smallest damage shares: the copy loses them, the source keeps them.
    const std::vector<int> order = m.Data().order;
    ASSERT_EQ(order.size(), 5u);
    m.m_omission = m.Data().damage[static_cast<std::size_t>(order[0])] + m.Data().damage[static_cast<std::size_t>(order[1])] + 1e-9;
    ASSERT_TRUE(m.BuildMatrix());
    EXPECT_EQ(m.m_omission, 0.0);
    const std::vector<std::uint64_t> copy = storedCounts(m.EditCopy());
    EXPECT_EQ(copy[static_cast<std::size_t>(order[0])], 0u);
    EXPECT_EQ(copy[static_cast<std::size_t>(order[1])], 0u);
    EXPECT_EQ(copy[static_cast<std::size_t>(order[2])], static_cast<std::uint64_t>(m.Data().counts[static_cast<std::size_t>(order[2])]));
    EXPECT_EQ(m.Data().usedCells, 3);  // the cell that ended the sum stays with the others

    // Saving is refused and writes nothing.
    EXPECT_FALSE(doc.onSaveDocument(QString::fromStdString((dir / "R.RAI").string())));
    EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), bytes);
  }
  // The copy goes with the document when its changes are not kept.
  EXPECT_FALSE(std::filesystem::exists(dir / "R_edit.RAI"));
  EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), bytes);
}

TEST(C3DimPlotDocument, OlderRainflowLayoutIsConvertedInTheCopyOnly) {
  kvtest::TempDir dir;
  // Version 2.0 stores n (n + 1) cells in the same cell order.
  const std::string source = rainflow({{0 + 3 * kE, 7}}, "RAINFLOW VERSION 2.0");
  kvtest::writeBytes(dir / "old.RAI", source);
  ASSERT_EQ(C3DimPlot::CopyCountFile((dir / "old.RAI").string(), (dir / "old_edit.RAI").string()), 1);
  CRPCFile copy{CFilename((dir / "old_edit.RAI").string())};
  ASSERT_TRUE(copy.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false));
  ASSERT_TRUE(copy.ReadHeader(0));
  EXPECT_EQ(copy.Header().fileTypeText, "RAINFLOW VERSION 2.2");
  std::vector<std::uint64_t> cells(kE * kE, 0);
  copy.ReadCountMatrix(1, 0, nullptr, nullptr, cells.data());
  std::vector<double> values(kE * kE, 0.0);
  copy.UnpackRainflowMatrix(1, cells.data(), values.data(), nullptr);
  EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0.0), 7.0);
  EXPECT_EQ(kvtest::readBytes(dir / "old.RAI"), source);
}

namespace {

// A matrix view over one occupied cell (12 cycles from class 1 to class 3), read from R.RAI.
class C3DimViewPainting : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::writeBytes(dir / "R.RAI", rainflow({{1 + 3 * kE, 12}}));
    ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "R.RAI").string())));
    view.resize(800, 900);
  }

  kvtest::TempDir dir;
  std::unique_ptr<kvgui::C3DimDocument> owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
  kvgui::C3DimDocument* doc = owned.get();
  kvgui::C3DimView view{doc};
};

}  // namespace

TEST_F(C3DimViewPainting, OneOccupiedCellIsDrawnExactlyInTheTopClass) {
  // Cells only: the legend's own class boxes would be purple too.
  doc->plot().m_flags &= ~(kvgui::k3DimGrid | kvgui::k3DimCaptions);
  const QImage image = view.RenderImage(view.size());
  const MatrixPlotGeometry g = view.LastGeometry();
  const QColor purple(153, 0, 204);
  const MatrixCellRect r = g.CellRect(g.CellToPoint(1, 3).x, g.CellToPoint(1, 3).y);
  const QPoint topLeft = devicePoint(view, {r.left, r.top});
  const QPoint bottomRight = devicePoint(view, {r.right, r.bottom});
  int inside = 0, outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != purple) continue;
      const bool in = x >= topLeft.x() && x <= bottomRight.x() && y >= topLeft.y() && y <= bottomRight.y();
      (in ? inside : outside) += 1;
    }
  const int area = (bottomRight.x() - topLeft.x() - 2) * (bottomRight.y() - topLeft.y() - 2);
  EXPECT_GT(area, 100);
  EXPECT_GE(inside, area);
  EXPECT_EQ(outside, 0);
  // The centre of every other cell stays white.
  const QPoint empty = devicePoint(view, g.CellToPoint(2, 2));
  EXPECT_EQ(image.pixelColor(empty), QColor(Qt::white));
  // A click on the cell's centre finds that cell.
  EXPECT_EQ(view.CellAt(devicePoint(view, g.CellToPoint(1, 3))), QPoint(1, 3));

  doc->plot().m_flags |= kvgui::k3DimGrid | kvgui::k3DimCaptions;
  view.show();
  kvtest::SaveScreen(&view, "C3DimView");
}

// A printed page, portrait and landscape, with and without the damage matrix: the
// information block under the lowest matrix ends above the page's bottom margin, with its last
// line (the equivalent amplitude) drawn.
TEST_F(C3DimViewPainting, InformationBlockStaysOnThePrintedPage) {
  CMyPlotDoc& plot = doc->plot();
  plot.m_flags |= kvgui::k3DimGrid | kvgui::k3DimCaptions;
  auto dark = [](const QImage& img, QRect r) {
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
      for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
        if (img.pixelColor(x, y).lightness() < 128) return true;
    return false;
  };
  for (const auto& [orientation, damage] : {std::pair{1, false}, std::pair{2, false}, std::pair{1, true}, std::pair{2, true}}) {
    SCOPED_TRACE(orientation * 10 + damage);
    plot.m_orientation = orientation;
    doc->matrix().m_showDamage = damage;
    QImage page(orientation == 1 ? 827 : 1169, orientation == 1 ? 1169 : 827, QImage::Format_RGB32);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    {
      QPainter p(&page);
      p.setRenderHint(QPainter::Antialiasing, false);
      view.DrawSheet(p, true, {});
    }
    const CBlattInfo& sheet = plot.m_sheet;
    const int bottom = static_cast<int>(sheet.Bottom() / sheet.YScale());
    const int left = static_cast<int>(sheet.Left() / sheet.XScale());
    EXPECT_FALSE(dark(page, QRect(0, page.height() - bottom + 1, page.width(), bottom)));
    // The block's last lines stand just above the margin, at the left of the plot.
    const int band = static_cast<int>(2000 / sheet.YScale());
    EXPECT_TRUE(dark(page, QRect(left, page.height() - bottom - band, page.width() / 2, band)));
    if (orientation == 1 && damage) kvtest::SaveScreen(&view, "C3DimView-screen");
    page.save(QString(KOLVAR_TEST_SCREENS) + QString("/C3DimView-page-%1%2.png").arg(orientation).arg(damage ? "-damage" : ""));
  }
}

TEST(C3DimViewCommands, EditorChangesGoIntoTheWorkingCopyAndTheDamageTable) {
  kvtest::TempDir dir;
  const std::string bytes = rainflow({{0 + 4 * kE, 4}, {1 + 2 * kE, 9}});
  kvtest::writeBytes(dir / "R.RAI", bytes);
  auto owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
  auto* doc = owned.get();
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "R.RAI").string())));
  kvgui::C3DimView view(doc);
  view.resize(800, 900);
  view.show();
  (void)view.RenderImage(view.size());
  const MatrixPlotGeometry g = view.LastGeometry();

  // The commands of time-at-level matrices are off for a rainflow matrix.
  kvgui::CommandState state;
  view.dispatchUpdate(kvgui::kCmd3DimTime, state);
  EXPECT_FALSE(state.enabled);
  view.dispatchUpdate(kvgui::kCmd3DimEditMatrix, state);
  EXPECT_TRUE(state.enabled);

  view.dispatch(kvgui::kCmd3DimEditMatrix);
  ASSERT_TRUE(view.editor());
  QTest::mouseClick(&view, Qt::LeftButton, {}, devicePoint(view, g.CellToPoint(1, 2)));
  EXPECT_EQ(view.editor()->From(), 1);
  EXPECT_EQ(view.editor()->To(), 2);
  EXPECT_EQ(view.editor()->countEdit()->text().toDouble(), 9.0);
  kvtest::SaveScreen(view.editor(), "C3DimView-ClassEdit");
  view.editor()->countEdit()->setText("5");
  QTest::mouseClick(view.editor()->saveButton(), Qt::LeftButton);
  EXPECT_FALSE(view.editor());
  EXPECT_TRUE(doc->matrix().m_edited);
  EXPECT_EQ(doc->matrix().Data().counts[1 + 2 * kE], 5.0);
  EXPECT_EQ(storedCounts(doc->matrix().EditCopy())[1 + 2 * kE], 5u);
  EXPECT_EQ(storedCounts(doc->matrix().EditCopy())[0 + 4 * kE], 4u);
  EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), bytes);

  const std::string table = view.WriteDamageInfoFile();
  EXPECT_EQ(std::filesystem::path(table).filename(), "R_edit.FIN");
  const std::string text = kvtest::readBytes(table);
  EXPECT_EQ(text.rfind("range\tfrom\tto\tcount\tfatigue val.\tfatigue sum\r\n", 0), 0u);
  EXPECT_NE(text.find("2 classes from 2 are used (100.000000 percent)\r\n"), std::string::npos);
}

TEST(C3DimViewCommands, TimeAtLevelModesDamagePanelAndGroupStepping) {
  kvtest::TempDir dir;
  // Two groups of two channels, n = 4; group 1 has one cell, group 2 two cells.
  ResultSpec spec;
  spec.type = 502;
  spec.n = 4;
  spec.channels = 4;
  std::vector<std::uint64_t> g1(kE * kE, 0), g2(kE * kE, 0);
  g1[3 + 1 * kE] = 720000;  // two hours at 100 Hz
  g2[1 + 3 * kE] = 100;
  g2[3 + 3 * kE] = 300;
  spec.matrices = {g1, g2};
  kvtest::writeBytes(dir / "T.VW2", matrixtest::CountingResult(spec));
  auto owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
  auto* doc = owned.get();
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "T.VW2").string())));
  kvgui::C3DimView view(doc);
  view.resize(800, 1000);
  C3DimPlot& m = doc->matrix();
  EXPECT_EQ(m.m_matrixType, 502);
  EXPECT_EQ(m.Data().usedCells, 1);

  kvgui::CommandState state;
  view.dispatchUpdate(kvgui::kCmd3DimEditMatrix, state);
  EXPECT_FALSE(state.enabled);
  view.dispatchUpdate(kvgui::kCmd3DimNextClass, state);
  EXPECT_FALSE(state.enabled);
  view.dispatchUpdate(kvgui::kCmd3DimTime, state);
  EXPECT_TRUE(state.enabled);
  view.dispatch(kvgui::kCmd3DimTime);
  EXPECT_EQ(m.m_displayMode, kMatrixShowTime);
  view.dispatch(kvgui::kCmd3DimDamageMatrix);
  EXPECT_TRUE(m.m_showDamage);

  // Stepping the groups wraps in both directions: 2 groups of 2 channels.
  view.StepChannel(+1);
  EXPECT_EQ(m.m_curves[0] >> 16, 2u);
  EXPECT_EQ(m.Data().usedCells, 2);
  EXPECT_EQ(m.Data().totalCount, 400.0);
  view.StepChannel(+1);
  EXPECT_EQ(m.m_curves[0] >> 16, 1u);
  view.StepChannel(-1);
  EXPECT_EQ(m.m_curves[0] >> 16, 2u);

  // File stepping with a single file only tells why.
  kv::ScriptedUserReport report;
  {
    kv::ScopedUserReport scope(report);
    view.OnNextFile();
  }
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "File-Scrolling ist nur bei einem Projekt mit mehr als einem File möglich!!");

  view.show();
  doc->plot().m_flags &= ~(kvgui::k3DimGrid | kvgui::k3DimCaptions);
  // Both occupied cells are drawn; the largest of them (300) in the top class.
  const QImage image = view.RenderImage(view.size());
  const MatrixPlotGeometry g = view.LastGeometry();
  EXPECT_EQ(image.pixelColor(devicePoint(view, g.CellToPoint(3, 3))), QColor(153, 0, 204));
  // The smaller (100) is the smallest positive value: class 1, white inside a black outline.
  EXPECT_EQ(image.pixelColor(devicePoint(view, g.CellToPoint(1, 3))), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(devicePoint(view, g.CellToPoint(2, 2))), QColor(Qt::white));
  doc->plot().m_flags |= kvgui::k3DimGrid | kvgui::k3DimCaptions;
  kvtest::SaveScreen(&view, "C3DimView-time-at-level");
}

namespace {

// The view with the batch's channel choice and the printer answered by the test.
class BatchView : public kvgui::C3DimView {
 public:
  using C3DimView::C3DimView;
  std::vector<unsigned> groups;
  std::string pdf;
  int printers = 0;

 protected:
  bool ChooseOutputGroups(std::vector<unsigned>& g) override {
    g = groups;
    return true;
  }
  bool ChoosePrinter(QPrinter& printer) override {
    ++printers;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  }
};

}  // namespace

TEST(C3DimViewOutputs, PicturesOfChosenGroupsAndOnePrintedPagePerGroup) {
  kvtest::TempDir dir;
  ResultSpec spec;
  spec.type = 502;
  spec.n = 4;
  spec.channels = 4;
  std::vector<std::uint64_t> g1(kE * kE, 0), g2(kE * kE, 0);
  g1[3 + 1 * kE] = 50;
  g2[1 + 3 * kE] = 70;
  spec.matrices = {g1, g2};
  kvtest::writeBytes(dir / "T.VW2", matrixtest::CountingResult(spec));
  auto owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
  auto* doc = owned.get();
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "T.VW2").string())));
  BatchView view(doc);
  view.resize(600, 700);
  view.groups = {2, 1};
  view.pdf = (dir / "all.pdf").string();
  // A single file: each chosen group once, the file never stepped (no message).
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  EXPECT_EQ(view.OnOutputWordOrGraphic(), 2);
  EXPECT_TRUE(report.texts().empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "T_VW2_1.GIF"));
  EXPECT_TRUE(std::filesystem::exists(dir / "T_VW2_2.GIF"));
  EXPECT_EQ(QImage(QString::fromStdString((dir / "T_VW2_2.GIF").string())).size(), view.size());

  view.OnPrintAllMatrices();
  EXPECT_EQ(view.printers, 1);
  const std::string pdf = kvtest::readBytes(dir / "all.pdf");
  ASSERT_FALSE(pdf.empty());
  // One page per channel group: four channels of a two-axis result are two groups.
  std::size_t pages = 0;
  for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1)) ++pages;
  if (pages == 0)
    for (std::size_t at = pdf.find("/Type/Page"); at != std::string::npos; at = pdf.find("/Type/Page", at + 1))
      if (pdf.compare(at, 11, "/Type/Pages") != 0) ++pages;
  EXPECT_EQ(pages, 2u);
}

// The Word half of the batch: a rainflow result of two channels, groups 2 and 1 chosen, into a
// template with the file, channel and picture keys. The report holds a copy of the template per
// picture, in the batch's order, each picture at its copy's key and sized as the key says; the
// template itself is not written.
TEST(C3DimViewOutputs, WordOutputPutsEachGroupsPictureAtItsCopysKey) {
  kvtest::TempDir dir;
  ResultSpec spec;
  spec.channels = 2;
  std::vector<std::uint64_t> m1(kE * kE, 0), m2(kE * kE, 0);
  m1[1 + 3 * kE] = 40;
  m2[0 + 4 * kE] = 9;
  spec.matrices = {m1, m2};
  kvtest::writeBytes(dir / "W.RAI", matrixtest::CountingResult(spec));
  kv::office::TextDocument templ;
  templ.addParagraph("Matrix #+filename+#");
  templ.addParagraph("#+Bild\\80x60+#");
  templ.addParagraph("Kanal #+channelname+# #+channelunit+#");
  ASSERT_TRUE(templ.save(dir / "Matrix.docx"));
  const std::string templateBytes = kvtest::readBytes(dir / "Matrix.docx");
  auto owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
  auto* doc = owned.get();
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "W.RAI").string())));
  BatchView view(doc);
  view.resize(600, 700);
  view.groups = {2, 1};
  // What the channel choice leaves in the document when Word output is chosen there.
  CMyPlotDoc& plot = doc->plot();
  plot.m_wordOutput = 1;
  plot.m_wordTemplate = (dir / "Matrix.docx").string();
  plot.m_wordKey = "#+Bild\\80x60+#";
  plot.m_pictureWidth = 80;
  plot.m_pictureHeight = 60;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  EXPECT_EQ(view.OnOutputWordOrGraphic(), 2);
  EXPECT_TRUE(report.texts().empty());
  EXPECT_EQ(plot.m_wordOutput, 0);
  EXPECT_EQ(plot.m_word, nullptr);
  const auto copy = dir / "Matrix_1.docx";
  EXPECT_EQ(view.lastReportPath(), copy.string());
  auto sheet = kv::office::TextDocument::open(copy);
  ASSERT_TRUE(sheet);
  std::vector<std::string> texts;
  for (const std::string& p : sheet->paragraphs())
    if (!p.empty()) texts.push_back(p);
  EXPECT_EQ(texts, (std::vector<std::string>{"Matrix W.RAI", "Kanal Kanal2 kN", "Matrix W.RAI", "Kanal Kanal1 kN"}));
  // The pictures in order: group 2's first, each the file the batch wrote, at 80 x 60 mm.
  std::vector<kv::office::ZipEntry> parts;
  ASSERT_TRUE(kv::office::readZip(copy, parts));
  const kv::office::ZipEntry* first = kv::office::findEntry(parts, "word/media/image1.gif");
  const kv::office::ZipEntry* second = kv::office::findEntry(parts, "word/media/image2.gif");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->bytes, kvtest::readBytes(dir / "W_RAI_2.GIF"));
  EXPECT_EQ(second->bytes, kvtest::readBytes(dir / "W_RAI_1.GIF"));
  const QImage picture(QString::fromStdString((dir / "W_RAI_2.GIF").string()));
  const double dpi = view.logicalDpiX();
  EXPECT_NEAR(picture.width(), 80 * dpi / 25.4, 1.0);
  const kv::office::ZipEntry* body = kv::office::findEntry(parts, "word/document.xml");
  ASSERT_NE(body, nullptr);
  const std::string& xml = body->bytes;
  EXPECT_EQ(xml.find("#+Bild"), std::string::npos);
  // Each picture stands between its copy's file line and channel line.
  std::size_t at = 0;
  for (const char* channel : {"Kanal Kanal2", "Kanal Kanal1"}) {
    SCOPED_TRACE(channel);
    const std::size_t file = xml.find("Matrix W.RAI", at);
    const std::size_t drawing = xml.find("<w:drawing", file);
    const std::size_t line = xml.find(channel, file);
    ASSERT_NE(line, std::string::npos);
    EXPECT_LT(drawing, line);
    at = line;
  }
  EXPECT_EQ(kvtest::readBytes(dir / "Matrix.docx"), templateBytes);

  // A template that is no document: the person is told, the pictures are written all the same.
  kvtest::writeBytes(dir / "alt.docx", "binary");
  plot.m_wordOutput = 1;
  plot.m_wordTemplate = (dir / "alt.docx").string();
  EXPECT_EQ(view.OnOutputWordOrGraphic(), 2);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].rfind("Could not start Winword", 0), 0u) << report.texts()[0];
  EXPECT_FALSE(std::filesystem::exists(dir / "alt_1.docx"));
  EXPECT_TRUE(view.lastReportPath().empty());
}

namespace {

// Two rainflow results of two channels, A.RAI and B.RAI, and the template P.docx with the file
// and channel keys and the picture key "#+plot+#".
void WriteTwoResultsAndTemplate(const std::filesystem::path& dir) {
  ResultSpec spec;
  spec.channels = 2;
  std::vector<std::uint64_t> m(kE * kE, 0);
  m[1 + 3 * kE] = 40;
  spec.matrices = {m, m};
  for (const char* name : {"A.RAI", "B.RAI"}) kvtest::writeBytes(dir / name, matrixtest::CountingResult(spec));
  kv::office::TextDocument templ;
  templ.addParagraph("#+filename+# #+channelname+#");
  templ.addParagraph("#+plot+#");
  ASSERT_TRUE(templ.save(dir / "P.docx"));
}

// The paragraphs of a written report that hold text; empty when it cannot be read.
std::vector<std::string> ReportParagraphs(const std::filesystem::path& file) {
  std::vector<std::string> out;
  auto sheet = kv::office::TextDocument::open(file);
  if (!sheet) return out;
  for (const std::string& p : sheet->paragraphs())
    if (!p.empty()) out.push_back(p);
  return out;
}

}  // namespace

// A project of two results: every chosen group of the first file, then those of the second;
// the report's copies follow that order and the batch ends on the first file again.
TEST(C3DimViewOutputs, ABatchOverAProjectTakesTheFilesOneAfterAnother) {
  kvtest::TempDir dir;
  WriteTwoResultsAndTemplate(dir.path());
  auto owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
  auto* doc = owned.get();
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "A.RAI").string())));
  BatchView view(doc);
  view.resize(500, 600);
  view.groups = {2, 1};
  CMyPlotDoc& plot = doc->plot();
  plot.m_fileTexts[0] = {(dir / "A.RAI").string(), (dir / "B.RAI").string()};
  plot.m_wordOutput = 1;
  plot.m_wordTemplate = (dir / "P.docx").string();
  plot.m_wordKey = "#+plot+#";
  EXPECT_EQ(view.OnOutputWordOrGraphic(), 4);
  for (const char* picture : {"A_RAI_1.GIF", "A_RAI_2.GIF", "B_RAI_1.GIF", "B_RAI_2.GIF"})
    EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
  EXPECT_EQ(ReportParagraphs(dir / "P_1.docx"),
            (std::vector<std::string>{"A.RAI Kanal2", "A.RAI Kanal1", "B.RAI Kanal2", "B.RAI Kanal1"}));
  EXPECT_NE(plot.m_fileNames.front().find("A.RAI"), std::string::npos);
}

// Several Word files: one report per outer item, whichever order the batch takes, saved as
// soon as its pictures are in — also with only one or two items, where nothing may be lost.
TEST(C3DimViewOutputs, SeveralWordFilesGiveOneReportPerFileOrGroup) {
  kvtest::TempDir dir;
  WriteTwoResultsAndTemplate(dir.path());
  using Texts = std::vector<std::string>;
  struct Case {
    const char* name;
    bool project;
    int filesFirst;
    std::vector<Texts> reports;
  };
  const Case cases[] = {
      {"groups first over two files", true, 0, {{"A.RAI Kanal2", "B.RAI Kanal2"}, {"A.RAI Kanal1", "B.RAI Kanal1"}}},
      {"files first over two files", true, 1, {{"A.RAI Kanal2", "A.RAI Kanal1"}, {"B.RAI Kanal2", "B.RAI Kanal1"}}},
      {"files first, one file", false, 1, {{"A.RAI Kanal2", "A.RAI Kanal1"}}},
      {"groups first, one file", false, 0, {{"A.RAI Kanal2"}, {"A.RAI Kanal1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* old : {"P_1.docx", "P_2.docx", "P_3.docx"}) std::filesystem::remove(dir / old);
    auto owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
    auto* doc = owned.get();
    ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "A.RAI").string())));
    BatchView view(doc);
    view.resize(500, 600);
    view.groups = {2, 1};
    CMyPlotDoc& plot = doc->plot();
    if (c.project) plot.m_fileTexts[0] = {(dir / "A.RAI").string(), (dir / "B.RAI").string()};
    plot.m_wordOutput = 1;
    plot.m_severalWordFiles = 1;
    plot.m_filesFirst = c.filesFirst;
    plot.m_wordTemplate = (dir / "P.docx").string();
    plot.m_wordKey = "#+plot+#";
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    EXPECT_EQ(view.OnOutputWordOrGraphic(), c.project ? 4 : 2);
    EXPECT_TRUE(report.texts().empty());
    EXPECT_EQ(plot.m_word, nullptr);
    ASSERT_EQ(view.reportPaths().size(), c.reports.size());
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
      const std::string name = "P_" + std::to_string(i + 1) + ".docx";
      EXPECT_EQ(view.reportPaths()[i], (dir / name).string());
      EXPECT_EQ(ReportParagraphs(dir / name), c.reports[i]) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / ("P_" + std::to_string(c.reports.size() + 1) + ".docx")));
  }
}

namespace {

// The view with the S-N dialog filled as a person would: an omission share and OK.
class SnView : public kvgui::C3DimView {
 public:
  using C3DimView::C3DimView;
  QString omission;

 protected:
  int RunWoehler(CWoehler& d) override {
    d.onInitDialog();
    d.show();
    d.edit(324)->setText(omission);
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    return d.result();
  }
};

}  // namespace

TEST(C3DimViewCommands, SnDialogOmissionReducesTheCopyAndAsksToKeepIt) {
  kvtest::TempDir dir;
  const std::string bytes = rainflow({{0 + 1 * kE, 50}, {0 + 4 * kE, 5}, {1 + 4 * kE, 2}});
  kvtest::writeBytes(dir / "R.RAI", bytes);
  auto owned = std::make_unique<kvgui::C3DimDocument>();  // outlives the view
  auto* doc = owned.get();
  ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((dir / "R.RAI").string())));
  const CMatrixPlotData& d = doc->matrix().Data();
  ASSERT_EQ(d.order.size(), 3u);
  const int smallest = d.order[0];
  const int largest = d.order[2];
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  {
    SnView view(doc);
    // Just above the smallest share: that cell alone is omitted.
    view.omission = QString::number(d.damage[static_cast<std::size_t>(smallest)] * 1.001, 'g', 12);
    view.OnShowSNCurve();
    EXPECT_TRUE(view.changed());
    EXPECT_EQ(doc->matrix().m_omission, 0.0);
    const std::vector<std::uint64_t> copy = storedCounts(doc->matrix().EditCopy());
    EXPECT_EQ(copy[static_cast<std::size_t>(smallest)], 0u);
    EXPECT_GT(copy[static_cast<std::size_t>(largest)], 0u);
    EXPECT_EQ(kvtest::readBytes(dir / "R.RAI"), bytes);
    report.queueAnswer(kv::MsgAnswer::Yes);
  }
  // Closing the view asks whether the changes are kept; yes keeps the working copy.
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back(), "Änderungen speichern?");
  EXPECT_TRUE(doc->matrix().m_edited);
  // The kept copy goes beside the counting file under a name nothing holds: a file the user
  // has there under the first name stays.
  kvtest::writeBytes(dir / "R_edit.RAI", "kept from before");
  const std::string working = doc->matrix().EditCopy();
  owned.reset();
  EXPECT_EQ(kvtest::readBytes(dir / "R_edit.RAI"), "kept from before");
  ASSERT_TRUE(std::filesystem::exists(dir / "R_edit2.RAI"));
  EXPECT_EQ(storedCounts(dir / "R_edit2.RAI")[static_cast<std::size_t>(smallest)], 0u);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(working).parent_path()));
}

// A kept edit whose copy cannot go beside the counting file (its folder is read-only): the
// person is told the file and the cause and offered another folder; the edit is saved where
// they chose, and the counting folder keeps what it held. Declining the offer keeps nothing
// and leaves no working copy.
TEST(C3DimViewCommands, AKeptEditOnAReadOnlyFolderIsOfferedAnotherFolder) {
  kvtest::TempDir dir;
  const std::filesystem::path counting = dir / "counting", chosen = dir / "chosen";
  std::filesystem::create_directories(counting);
  std::filesystem::create_directories(chosen);
  kvtest::SmallDisk disk(counting, 1u << 20);
  const std::string bytes = rainflow({{0 + 1 * kE, 50}, {0 + 4 * kE, 5}, {1 + 4 * kE, 2}});
  kvtest::writeBytes(counting / "R.RAI", bytes);
  // Root writes into any folder: the folder is a tmpfs mounted read-only again. Anyone else
  // finds a folder without write permission read-only.
  if (disk.mounted()) {
    ASSERT_EQ(::mount(nullptr, counting.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  } else {
    ASSERT_NE(::geteuid(), 0u);
    std::filesystem::permissions(counting, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  struct Writable {
    std::filesystem::path at;
    ~Writable() {
      std::error_code ec;
      std::filesystem::permissions(at, std::filesystem::perms::owner_all, ec);
    }
  } writable{counting};
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "another folder chosen" : "the offer declined");
    auto owned = std::make_unique<kvgui::C3DimDocument>();
    auto* doc = owned.get();
    ASSERT_TRUE(doc->onOpenDocument(QString::fromStdString((counting / "R.RAI").string())));
    const int smallest = doc->matrix().Data().order[0];
    QString offered;
    doc->chooseKeepFolder = [&](const QString& o) {
      offered = o;
      return QString::fromStdString(chosen.string());
    };
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    {
      SnView view(doc);
      view.omission = QString::number(doc->matrix().Data().damage[static_cast<std::size_t>(smallest)] * 1.001, 'g', 12);
      view.OnShowSNCurve();
      report.queueAnswer(kv::MsgAnswer::Yes);  // "Änderungen speichern?"
    }
    report.queueAnswer(accept ? kv::MsgAnswer::Yes : kv::MsgAnswer::No);  // another folder?
    const std::string working = doc->matrix().EditCopy();
    owned.reset();
    const auto texts = report.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find((counting / "R_edit.RAI").string()), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("In einem anderen Ordner speichern?"), std::string::npos) << texts[1];
    EXPECT_EQ(offered.isEmpty(), !accept);
    EXPECT_EQ(std::filesystem::exists(chosen / "R_edit.RAI"), accept);
    if (accept) EXPECT_EQ(storedCounts(chosen / "R_edit.RAI")[static_cast<std::size_t>(smallest)], 0u);
    EXPECT_EQ(kvtest::readBytes(counting / "R.RAI"), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(counting), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(working).parent_path())) << working;
    std::filesystem::remove(chosen / "R_edit.RAI");
  }
}
