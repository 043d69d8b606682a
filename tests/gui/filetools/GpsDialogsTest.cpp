// Dialogs 362 and 368 as a person fills them: the detected channels pre-selected, entry errors
// keeping the dialog open, the file's own time clearing the date, the export written and shown.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "core/documents/KolvarDoc.h"
#include "core/filetools/FiletoolsFixture.h"
#include "gui/filetools/GpsDialogs.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"
#include "gui/framework/UserInput.h"

namespace {

// Writes an RPC file with five channels, four of them position, clock and date, for the two
// dialogs to work on. The export dialog picks channels by their names and units, checks the
// entries on OK, writes the KML and passes its path to showInViewer. The time plot's dialog
// instead takes four channel indices by pointer and changes them when its entries are accepted. In
// both, a refused OK adds one message and keeps the window open, so the tests mend the entry and
// press again.
struct GpsDoc {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  GpsDoc() {
    ftest::writeFloatRpc(dir / "drive.rsp", {"Kraft", "Länge", "Breite", "Uhrzeit", "Datum"},
                         {"kN", "Grad", "deg", "hh:mm:ss", "ddmmyy"}, 1024, 10.0, [](std::uint64_t s, int c) {
                           // Channels count from 1, so the first entry only fills index 0. Länge
                           // rises slowly, 8.401 at sample 100, while Breite stays fixed. The
                           // clock value 120000 is read by its unit as 12:00:00.
                           const double v[] = {0, 1.0 * s, 8.4 + 1e-5 * s, 48.7, 120000.0, 150324.0};
                           return v[c];
                         });
    doc.m_folder = dir.path().string() + "/";
    CInputfileinfo r;
    r.FileName = "drive.rsp";
    r.FormatCode = 300;
    doc.m_files.push_back(r);
    doc.m_channels = {0, 1, 2, 3, 4, 5};
  }
};

using kvtest::ui::typeInto;
using kvtest::ui::press;

template <typename W>
W* control(const CGPS_CONVERT& d, int id) {
  return qobject_cast<W*>(d.Control(id));
}

TEST(GpsWindows, ExportDialogChecksEntriesThenWritesAndShowsTheKml) {
  GpsDoc g;
  kv::ScriptedUserReport report;
  CGPS_CONVERT dialog(g.doc, nullptr, &report);
  const QString out = QString::fromStdString((g.dir / "tour.kml").string());
  dialog.chooseOutput = [&](QWidget*) { return out; };
  QString shown;
  dialog.showInViewer = [&](const QString& p) { shown = p; };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  // "Kraft" is none of them; Länge/Breite in degrees, the clock and the date found.
  EXPECT_EQ(control<QComboBox>(dialog, 1131)->currentIndex(), 1);
  // Entries count from 0 and channels from 1, so Breite, the third channel, is entry 2.
  EXPECT_EQ(control<QComboBox>(dialog, 1133)->currentIndex(), 2);
  // No channel is in minutes, so this choice stays empty.
  EXPECT_EQ(control<QComboBox>(dialog, 1134)->currentText(), "keine Auswahl");
  EXPECT_EQ(control<QComboBox>(dialog, 1144)->currentIndex(), 3);
  EXPECT_EQ(control<QComboBox>(dialog, 1145)->currentIndex(), 4);
  EXPECT_EQ(control<QComboBox>(dialog, 1146)->currentText(), "1 Min.");
  EXPECT_EQ(control<QComboBox>(dialog, 1144)->count(), 7);  // five channels, none, from the file
  EXPECT_EQ(control<QSlider>(dialog, 1137)->value(), 255);

  // The checks run in turn and stop at the first failure: one message appears, about the missing
  // file.
  press(dialog, QDialogButtonBox::Ok);  // no output file yet
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Bitte *.kml File angeben");
  QTest::mouseClick(control<QPushButton>(dialog, 1136), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(dialog, 1143)->text(), out);
  typeInto(control<QLineEdit>(dialog, 1142), "0");
  press(dialog, QDialogButtonBox::Ok);
  // The first message is still in the list, so the new one is at index 1.
  ASSERT_EQ(report.requests().size(), 2u);
  EXPECT_EQ(report.requests()[1].text, "Bitte Abtastfrequenz >0 angeben");
  EXPECT_TRUE(dialog.isVisible());

  typeInto(control<QLineEdit>(dialog, 1142), "2");
  // Entries 0 to 4 are the channels and 5 is no choice, which makes 6 the file's own time.
  control<QComboBox>(dialog, 1144)->setCurrentIndex(6);  // "Aus Datenfile berechnen"
  // The date channel found earlier is dropped, because the time no longer comes from a clock
  // channel.
  EXPECT_EQ(control<QComboBox>(dialog, 1145)->currentText(), "keine Auswahl");
  control<QSlider>(dialog, 1138)->setValue(128);
  // The click goes to the left edge, where the box is drawn. The middle of a wide check box can
  // lie beyond its text and miss.
  QTest::mouseClick(control<QCheckBox>(dialog, 1141), Qt::LeftButton, {}, QPoint(6, 6));
  kvtest::SaveScreen(&dialog, "GpsConvert");
  press(dialog, QDialogButtonBox::Ok);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Still two, so the last OK raised no further message.
  EXPECT_EQ(report.requests().size(), 2u);
  EXPECT_EQ(shown, out);
  const std::string kml = kvtest::readBytes(g.dir / "tour.kml");
  // KML orders colour bytes as alpha, blue, green, red. The slider values 128 and 255 appear as 80
  // and ff.
  EXPECT_NE(kml.find("<color>800080ff</color>"), std::string::npos);
  EXPECT_NE(kml.find("<styleUrl>#kolvariconstyle</styleUrl>"), std::string::npos);
  EXPECT_NE(kml.find("<name>drive.rsp</name>"), std::string::npos);
}

TEST(GpsWindows, ChannelChoiceOfTheTimePlot) {
  GpsDoc g;
  CRPCFile file{CFilename(g.dir / "drive.rsp")};
  ASSERT_TRUE(file.Open(ftest::kRead, false) && file.ReadHeader(0));
  // These are entry numbers from 0. With five channels, 5 is one past the last and shows as no
  // choice.
  int latDeg = 2, latMin = 5, lonDeg = 1, lonMin = 5;
  kv::ScriptedUserReport report;
  CTimeViewGPS dialog(file, &latDeg, &latMin, &lonDeg, &lonMin, nullptr, &report);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  EXPECT_EQ(dialog.Combo(1158)->currentText(), "Breite");
  EXPECT_EQ(dialog.Combo(1160)->currentText(), "keine Auswahl");
  kvtest::SaveScreen(&dialog, "TimeViewGPS");
  dialog.Combo(1158)->setCurrentIndex(5);  // no latitude at all
  press(dialog, QDialogButtonBox::Ok);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(report.requests().size(), 1u);
  // The caller's values change only once OK is accepted.
  EXPECT_EQ(latDeg, 2);  // nothing taken yet
  // One latitude is enough, in degrees or in minutes, so this choice satisfies the check.
  dialog.Combo(1160)->setCurrentIndex(3);
  press(dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // No choice is handed back as -1, although it may come in as 5.
  EXPECT_EQ(latDeg, -1);
  EXPECT_EQ(latMin, 3);
  EXPECT_EQ(lonDeg, 1);
  EXPECT_EQ(lonMin, -1);
  // The test opened the file and lent it to the dialog, so the test closes it.
  file.Close();
}

}  // namespace
