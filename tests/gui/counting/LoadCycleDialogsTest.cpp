// The load cycle creation windows filled as a person does: a collective typed as blocks and
// saved, the creation dialog loading it, running, and what its run wrote.
#include <QTest>
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <sstream>

#include "../shell/TestScreens.h"
#include "gui/counting/LoadCycleDialogs.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

void lcrClick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, 4)); }

// Types into a field and leaves it, as the Tab key does.
void lcrType(QLineEdit* e, const QString& text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  emit e->editingFinished();
}

std::string lcrSlurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(CLCRErstellDlg, BlocksTypedSavedAndLoadedAgain) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  CLCRErstellDlg d;
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.edit(932)->text(), "64");
  EXPECT_TRUE(d.edit(227)->isReadOnly());
  lcrType(d.edit(1017), "Kraft");
  d.unitBox()->setCurrentText("kN");
  lcrType(d.edit(932), "10");
  lcrType(d.edit(228), "20");
  lcrType(d.edit(229), "0");
  // The mean first: an amplitude about the mean 0 would widen the limits to -5.
  lcrType(d.edit(438), "10");
  lcrType(d.edit(563), "5");
  lcrType(d.edit(231), "1000");
  EXPECT_EQ(d.edit(235)->text(), "2");
  EXPECT_EQ(d.edit(234)->text(), "8");
  EXPECT_EQ(d.edit(237)->text(), "6");
  EXPECT_EQ(d.edit(238)->text(), "4");
  EXPECT_EQ(d.edit(239)->text(), "16");
  // The next block: a new empty one, then a second load.
  d.blockNumber()->stepUp();
  EXPECT_EQ(d.blockNumber()->value(), 2);
  EXPECT_EQ(d.edit(563)->text(), "0");
  lcrType(d.edit(438), "12");
  lcrType(d.edit(563), "-2");  // kept as its absolute value
  lcrType(d.edit(231), "-7");  // refused: the block keeps 0
  EXPECT_EQ(d.edit(563)->text(), "2");
  EXPECT_EQ(d.edit(231)->text(), "0");
  lcrType(d.edit(231), "250");
  // A class count above 1023 is refused with a message.
  lcrType(d.edit(932), "2000");
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Klassenanzahl zu groß");
  lcrType(d.edit(932), "10");
  kvtest::SaveScreen(&d, "CLCRErstellDlg");

  // A cancelled save keeps the dialog open and writes nothing.
  d.chooseSaveFile = [](QWidget*) { return QString(); };
  lcrClick(d.okButton());
  EXPECT_TRUE(d.isVisible());
  const QString path = QString::fromStdString((dir / "BLOCKS.fko").string());
  d.chooseSaveFile = [&](QWidget*) { return path; };
  lcrClick(d.okButton());
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.FileTitle(), "BLOCKS");
  const std::string text = lcrSlurp(dir / "BLOCKS.fko");
  EXPECT_EQ(text.rfind(" 1.Channel : Kraft\nMinimum    :     0.0000 kN\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n    6\t     2\t     8\t           1000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t            250\n\nResidu\n"), std::string::npos) << text;

  CLCRErstellDlg again;
  again.onInitDialog();
  again.show();
  again.chooseOpenFile = [&](QWidget*) { return path; };
  lcrClick(again.button(513));
  EXPECT_EQ(again.edit(1017)->text(), "Kraft");
  EXPECT_EQ(again.edit(563)->text(), "6");
  EXPECT_EQ(again.edit(438)->text(), "10");
  EXPECT_EQ(again.Collective().blocks.size(), 3u);
  // A file that cannot be opened is said so.
  again.chooseOpenFile = [&](QWidget*) { return QString::fromStdString((dir / "none.fko").string()); };
  lcrClick(again.button(513));
  EXPECT_EQ(report.texts().back(), "Konnte Datei nicht öffnen");
}

TEST(CLCRDlg, CreatesLoadsRunsAndDrawsTheSequence) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  CLCRDlg d;
  ASSERT_TRUE(d.onInitDialog());
  d.resize(1000, 760);
  d.show();
  // Without an input the start button asks for a file and computes nothing.
  int asked = 0;
  d.chooseInputFile = [&](QWidget*) {
    ++asked;
    return QString();
  };
  lcrClick(d.button(1004));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "BLOCKS_LCC.TXT"));

  // "Eingabe erstellen": blocks typed into the creation dialog, saved, loaded.
  const QString path = QString::fromStdString((dir / "BLOCKS.fko").string());
  d.runDialog = [&](kvgui::DialogBase& sub) {
    auto* create = dynamic_cast<CLCRErstellDlg*>(&sub);
    if (!create) return int(QDialog::Rejected);
    create->onInitDialog();
    create->show();
    lcrType(create->edit(1017), "Kraft");
    lcrType(create->edit(932), "32");
    lcrType(create->edit(228), "320");
    lcrType(create->edit(229), "-320");
    const double blocks[][3] = {{300, 0, 1}, {200, 40, 12}, {100, -20, 150}, {40, 10, 800}};
    for (const auto& b : blocks) {
      lcrType(create->edit(563), QString::number(b[0]));
      lcrType(create->edit(438), QString::number(b[1]));
      lcrType(create->edit(231), QString::number(b[2]));
      create->blockNumber()->stepUp();
    }
    create->chooseSaveFile = [&](QWidget*) { return path; };
    lcrClick(create->okButton());
    return create->result();
  };
  lcrClick(d.button(1006));
  EXPECT_EQ(d.edit(425)->text(), path);
  EXPECT_EQ(d.edit(1005)->text(), "BLOCKS_LCC.TXT");
  EXPECT_EQ(d.edit(1017)->text(), "Kraft");
  EXPECT_EQ(d.edit(1036)->text(), "300");
  EXPECT_FALSE(d.edit(1008)->isEnabled());  // a rainflow table needs no reconstruction
  lcrType(d.edit(1014), "100");
  lcrClick(d.check(1043));  // "Methode KOLVAR-Lab"
  lcrClick(d.check(1042));  // leaves only "Schütz mit mod. Haigh"
  EXPECT_FALSE(d.check(1043)->isChecked());
  EXPECT_TRUE(d.check(1042)->isChecked());
  lcrClick(d.button(1004));
  const auto result = dir / "BLOCKS_LCC.TXT";
  ASSERT_TRUE(std::filesystem::exists(result));
  EXPECT_EQ(d.edit(1012)->text(), QString::number(1 + 12 + 150 + 800));
  EXPECT_EQ(d.edit(1025)->text(), "0");
  EXPECT_NE(d.edit(1011)->text(), "0");
  const std::string bytes = lcrSlurp(result);
  EXPECT_EQ(bytes.rfind("LOAD-CYCLE-CREATION\r\nDatentyp:           RAI\r\nKanalbezeichnung:   Kraft\r\n", 0), 0u);
  EXPECT_NE(bytes.find("Abtastrate:         100.000000\r\n"), std::string::npos);
  // A second run reads the table again: the same damage.
  const QString damage = d.edit(1011)->text();
  lcrClick(d.button(1004));
  EXPECT_EQ(d.edit(1011)->text(), damage);

  // The damage parameters: negative values take their defaults.
  d.runDialog = [&](kvgui::DialogBase& sub) {
    auto* form = dynamic_cast<CSchadParam*>(&sub);
    if (!form) return int(QDialog::Rejected);
    form->show();
    lcrType(form->edit(1036), "-5");
    lcrType(form->edit(1038), "7");
    lcrClick(form->okButton());
    return form->result();
  };
  lcrClick(d.button(1039));
  EXPECT_EQ(d.edit(1021)->text(), "1000");
  EXPECT_EQ(d.Session().data.slope, 7);
  EXPECT_TRUE(d.check(1253)->isChecked());
  lcrClick(d.button(1004));
  d.repaint();
  kvtest::SaveScreen(&d, "CLCRDlg");

  // The plot: the sequence's largest cycle reaches near the top and bottom of the plot area.
  const QImage img = d.plot()->grab().toImage();
  int top = img.height(), bottom = -1;
  for (int y = 3; y < img.height() - 3; ++y)
    for (int x = 3; x < img.width() - 3; ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 100) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  ASSERT_GE(bottom, 0) << "no curve drawn";
  EXPECT_LT(top, img.height() / 4);
  EXPECT_GT(bottom, img.height() / 2);
}
