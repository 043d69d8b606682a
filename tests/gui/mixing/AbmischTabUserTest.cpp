// The user pages driven as a person drives them: the channel count typed digit by digit, damage
// values and targets typed into the table, the fit, the target and damage-values files, the
// channel selection, the collective project; on the results-file page the target results
// file, dialog 410 and the files' group means (results files written by h5py).
#include "gui/mixing/AbmischTabUser.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <fstream>
#include <thread>
#include <sstream>

#include "../shell/TestScreens.h"
#include "core/project/ProjektDoc.h"
#include "core/general/PythonCheck.h"
#include "core/mixing/MixingFiles.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/mixing/KolvarGroupDlg.h"
#include "platform/Codepage.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kv::mixing;

struct UserProject {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  UserProject() {
    for (const char* name : {"north.rsp", "south.rsp", "hill.rsp"}) {
      CInputfileinfo r;
      r.Directory = CFilename(dir.path().string() + "/");
      r.FileName = name;
      r.ChannelCount = 2;
      r.SampleCount = r.EndSample = 360000;  // one hour at 100 Hz
      r.SampleRate = 100;
      doc.m_files.push_back(r);
    }
    doc.m_folder = dir.path().string() + "/";
    doc.m_projectPath = (dir / "Tracks.PRJ").string();
    doc.m_channels = {0, 1, 2};
  }
  std::string path(const char* name) const { return (dir / name).string(); }
};

void typeUserCell(kvgui::CGridDlg& t, int row, int col, const std::string& text) {
  t.SetItemText(row, col, text);
  emit t.Grid->notification(0x300, CCellID(row, col));
}

std::string slurpFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Page {
  explicit Page(UserProject& p, bool resultsFile = false) : page(p.doc, resultsFile) {
    kv::Profile::user().removeKey("Last_used", "user_channels");
    page.resize(1200, 640);
    page.InitChannelNames();
    page.Create({0, 1, 2});
    page.chooseFile = [this](bool save, const QString&, const QString&, const QString& name) {
      lastDefault = name;
      lastSave = save;
      return next;
    };
  }
  // Types a channel count as a person does: the old text erased, the new one key by key.
  void typeCount(const char* text, bool finish) {
    QLineEdit* e = page.channelCountEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    if (finish) QTest::keyClick(e, Qt::Key_Return);
  }
  CAbmischTab_User page;
  QString next, lastDefault;
  bool lastSave = false;
};

TEST(CAbmischTab_User, ChannelCountIsTakenWhenTypedAndKeepsTheValues) {
  UserProject p;
  Page u(p);
  EXPECT_EQ(u.page.channels().channels, 1);
  EXPECT_EQ(u.page.channels().names, (std::vector<std::string>{"Channel 1"}));
  u.typeCount("2", true);
  ASSERT_EQ(u.page.channels().channels, 2);
  auto& t = u.page.table();
  // Row 1..3: the files; channel k in column k + 5.
  typeUserCell(t, 1, 5, "1e-3");
  typeUserCell(t, 2, 6, "2,5e-3");
  EXPECT_EQ(u.page.channels().damage[0][0], 1e-3);
  EXPECT_EQ(u.page.channels().damage[1][1], 2.5e-3);
  typeUserCell(t, 6, 5, "4e-3");  // target row n + 3
  // "12" typed digit by digit: nothing happens before Enter, then the two channels stay.
  u.typeCount("12", false);
  EXPECT_EQ(u.page.channels().channels, 2);
  EXPECT_EQ(u.page.channels().damage[1][1], 2.5e-3);
  QTest::keyClick(u.page.channelCountEdit(), Qt::Key_Return);
  ASSERT_EQ(u.page.channels().channels, 12);
  EXPECT_EQ(u.page.channels().damage[0][0], 1e-3);
  EXPECT_EQ(u.page.channels().damage[1][1], 2.5e-3);
  EXPECT_EQ(u.page.model().targets[0], 4e-3);
  EXPECT_EQ(u.page.channels().names[1], "Channel_02");
  EXPECT_EQ(u.page.channels().names[11], "Channel_12");
  EXPECT_EQ(t.GetItemText(0, 5 + 11), "Channel_12");
  u.typeCount("x", true);
  EXPECT_EQ(u.page.channels().channels, 1);
  EXPECT_EQ(u.page.channelCountEdit()->text(), "1");
}

TEST(CAbmischTab_User, TypedDamagesFitAndGoToTheFiles) {
  UserProject p;
  Page u(p);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  u.typeCount("2", true);
  auto& t = u.page.table();
  const double d[3][2] = {{1e-3, 2e-3}, {2e-3, 1e-3}, {1e-3, 1e-3}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) typeUserCell(t, 1 + i, 5 + k, kv::format("%g", d[i][k]));
  typeUserCell(t, 6, 5, "5e-3");
  typeUserCell(t, 6, 6, "5e-3");
  ASSERT_TRUE(u.page.button(1181)->isEnabled());
  QTest::mouseClick(u.page.button(1181), Qt::LeftButton);
  ASSERT_EQ(u.page.model().results.size(), 1u) << (report.texts().empty() ? "" : report.texts().front());
  double mixed0 = 0, mixed1 = 0;
  for (int i = 0; i < 3; ++i) {
    mixed0 += d[i][0] * u.page.model().actual[static_cast<std::size_t>(i)];
    mixed1 += d[i][1] * u.page.model().actual[static_cast<std::size_t>(i)];
  }
  EXPECT_NEAR(mixed0, 5e-3, 1e-9);
  EXPECT_NEAR(mixed1, 5e-3, 1e-9);
  kvtest::SaveScreen(&u.page, "mixing_user_input");
  QTest::mouseClick(u.page.button(1190), Qt::LeftButton);
  EXPECT_GT(std::filesystem::file_size(p.dir / "Result_overview.XLSX"), 0u);

  // The target file and the damage-values file, byte for byte.
  u.next = QString::fromStdString(p.path("t.EFA"));
  QTest::mouseClick(u.page.button(1185), Qt::LeftButton);
  EXPECT_EQ(u.lastDefault, "Tracks_Target.EFA");
  EXPECT_EQ(slurpFile(p.path("t.EFA")), "Target Damage + \r\nSUM  \t1000\t0.005\t0.005\t\r\n");
  u.next = QString::fromStdString(p.path("d.EFA"));
  QTest::mouseClick(u.page.button(1191), Qt::LeftButton);
  EXPECT_EQ(slurpFile(p.path("d.EFA")),
            "Damage values+ \r\nFile \tDummy\tChannel 1\tChannel_02\t\r\n"
            "north.rsp \t1000\t0.001\t0.002\t\r\nsouth.rsp \t1000\t0.002\t0.001\t\r\n"
            "hill.rsp \t1000\t0.001\t0.001\t\r\nSUM  \t1000\t0.005\t0.005\t\r\n");

  // Changed on the page, then read back from the file.
  typeUserCell(t, 1, 5, "9");
  typeUserCell(t, 6, 5, "7");
  QTest::mouseClick(u.page.button(1189), Qt::LeftButton);
  EXPECT_EQ(u.page.channels().damage[0][0], 1e-3);
  EXPECT_EQ(u.page.model().targets[0], 5e-3);
  EXPECT_EQ(u.page.damageLabel()->text().toStdString(), "d.EFA");
  EXPECT_EQ(u.page.damageLabel()->toolTip().toStdString(), p.path("d.EFA"));
  typeUserCell(t, 6, 5, "7");
  u.next = QString::fromStdString(p.path("t.EFA"));
  QTest::mouseClick(u.page.button(1180), Qt::LeftButton);
  EXPECT_EQ(u.page.model().targets[0], 5e-3);
  EXPECT_EQ(u.page.targetLabel()->text().toStdString(), "t.EFA");
  EXPECT_EQ(u.page.targetLabel()->toolTip().toStdString(), p.path("t.EFA"));
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "TargetPath", ""), p.dir.path().string() + "/");

  // Cancel in the open dialog reads nothing again; an MFA file is refused.
  typeUserCell(t, 6, 5, "7");
  u.next.clear();
  QTest::mouseClick(u.page.button(1180), Qt::LeftButton);
  EXPECT_EQ(t.GetItemDouble(6, 5), 7.0);
  ASSERT_TRUE(WriteTextFile(p.path("t.MFA"), slurpFile(p.path("t.EFA"))));
  u.next = QString::fromStdString(p.path("t.MFA"));
  report.clear();
  QTest::mouseClick(u.page.button(1180), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es wird kein anderes Format unterstützt!");
}

TEST(CAbmischTab_User, SelectionAndCollective) {
  UserProject p;
  Page u(p);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  u.typeCount("3", true);
  auto& t = u.page.table();
  t.Grid->SetCheck(4, 6, false);
  emit t.Grid->notification(0x300, CCellID(4, 6));
  QTest::mouseClick(u.page.button(1188), Qt::LeftButton);
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "used_mixing_channels_user", ""), "1 3 ");
  kv::Profile::user().writeString("Last_used", "used_mixing_channels_user", "2 9 ");
  QTest::mouseClick(u.page.button(1187), Qt::LeftButton);
  EXPECT_EQ(u.page.channels().useFlags, (std::vector<int>{0, 1, 0}));
  EXPECT_TRUE(t.Grid->GetCheck(4, 6));

  typeUserCell(t, 1, 4, "0");
  typeUserCell(t, 2, 4, "3");
  typeUserCell(t, 3, 4, "2x");
  CFilename opened;
  u.page.openCollective = [&](const CFilename& path, const std::vector<unsigned>&, bool) { opened = path; };
  QTest::mouseClick(u.page.button(1219), Qt::LeftButton);
  ASSERT_EQ(std::string(opened), p.path("Tracks_KOL.PRJ"));
  CProjektDoc back;
  ASSERT_TRUE(back.OnOpenDocument(opened, report));
  ASSERT_EQ(back.m_files.size(), 2u);
  EXPECT_EQ(std::string(back.m_files[0].FileName), "south.rsp");
  EXPECT_DOUBLE_EQ(back.m_files[0].Factor, 1.0);  // the user pages keep the files' factors
}

const char* kKrsScript = R"PY(
import sys, os
import numpy as np, h5py
d = sys.argv[1]
f32 = np.float32
def string_attr(obj, name, text):
    b = text.encode()
    tid = h5py.h5t.C_S1.copy(); tid.set_size(len(b)); tid.set_strpad(h5py.h5t.STR_NULLTERM)
    aid = h5py.h5a.create(obj.id, name.encode(), tid, h5py.h5s.create(h5py.h5s.SCALAR))
    aid.write(np.array(b, dtype='S%d' % len(b)), mtype=tid)
NODES = [5, 1, 4, 2, 3]
def make(name, damage):
    with h5py.File(os.path.join(d, name), 'w') as h:
        h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(1, 11, dtype='i4'))
        gg = h.require_group('/Structure/Groups')
        for gid, gname, nodes in [(1, 'LAB front', [1, 9, 2]), (2, 'rear', [3, 4]), (3, 'ZDL all', NODES), (4, 'model', NODES)]:
            g = gg.create_group('%012d' % gid); string_attr(g, 'NAME', gname)
            g.create_dataset('NODES', data=np.array(nodes, dtype='i4'))
        r = h.require_group('/Results')
        r['analysisGroup'] = h['/Structure/Groups/000000000004']
        r['NODES'] = h['/Structure/Groups/000000000004/NODES']
        r.create_dataset('Set000', data=np.stack([np.ones(5, dtype=f32), np.array(damage, dtype=f32)], axis=1))
        r.create_dataset('ANALYSED', data=np.ones(5, dtype='i4'))
        r.create_dataset('RESULT_DESCRIPTIONS', data=np.array([b'SF', b'1/DAM', b'Damage'], dtype='S8'))
        t = h5py.vlen_dtype(np.dtype('S1'))
        a = np.empty(3, dtype=object)
        for i, x in enumerate(['Safety', 'Inverse(Damage)', 'Damage']): a[i] = np.frombuffer(x.encode() + b'\0', dtype='S1')
        r.create_dataset('RESULT_DESCRIPTIONS_FULL', data=a, dtype=t)
        r.create_dataset('RESULT_SELECTIONS', data=np.array([1, 2, 1], dtype='i4'))
        r.attrs.create('MINTYP', 0, dtype='i4')
# damage per row (labels 5, 1, 4, 2, 3)
make('target.krs', [5.0, 1.0, 4.0, 2.0, 3.0])
make('north.krs', [0.5, 0.1, 0.4, 0.2, 0.3])
# The group file (named after the first project file) has one dangling group among the good.
with h5py.File(os.path.join(d, 'north.krs'), 'a') as h:
    h['/Structure/Groups/000000000009'] = h5py.SoftLink('/nowhere')
make('south.krs', [50.0, 10.0, 40.0, 20.0, 30.0])
)PY";

TEST(CAbmischTab_User, ResultsFilePageLoadsGroupMeans) {
  UserProject p;
  ASSERT_EQ(kvtest::runPython(kKrsScript, {p.dir.path().string()}).status, 0);
  Page u(p, true);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  EXPECT_FALSE(u.page.channelCountEdit()->isEnabled());
  EXPECT_EQ(u.page.table().GetItemText(1, 1), "north.krs");
  // No target chosen yet: the target's file dialog is offered first, in the project's folder;
  // cancelled, message 37 says which files are looked for.
  u.page.chooseFile = [&](bool, const QString& filter, const QString& folder, const QString&) {
    EXPECT_EQ(folder.toStdString(), p.doc.m_folder);
    EXPECT_TRUE(filter.contains("*.krs"));
    return QString();
  };
  QTest::mouseClick(u.page.button(1199), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es konnten nicht alle Dateien geladen werden\n"
                               "Gesucht werden im Ordner der Ziel-KRS-Datei: north.krs, south.krs, hill.krs");
  u.page.chooseFile = [&u](bool, const QString&, const QString&, const QString&) { return u.next; };
  report.clear();
  // Dialog 410 as the person sees it: the preselected groups first; "rear" ticked as well.
  u.page.chooseGroups = [](std::vector<KrsGroupEntry>& groups) {
    CAbmischungKolvarGroupDlg dialog(groups);
    dialog.show();
    EXPECT_EQ(dialog.table().GetItemText(0, 0), "LAB front");
    EXPECT_EQ(dialog.table().GetItemText(1, 0), "ZDL all");
    EXPECT_TRUE(dialog.table().Grid->GetCheck(1, 1));
    EXPECT_FALSE(dialog.table().Grid->GetCheck(2, 1));
    dialog.table().Grid->SetCheck(2, 1, true);
    kvtest::SaveScreen(&dialog, "mixing_krs_groups");
    QTest::mouseClick(dialog.acceptButton(), Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
  };
  u.next = QString::fromStdString(p.path("target.krs"));
  QTest::mouseClick(u.page.button(1198), Qt::LeftButton);
  ASSERT_EQ(u.page.channels().channels, 3) << (report.texts().empty() ? "" : report.texts().front());
  // The dangling group is named before the dialog offers the others.
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], kv::LoadString(38) + "\nGruppe 000000000009 übergangen: die Verknüpfung führt ins Leere");
  report.clear();
  EXPECT_EQ(u.page.channels().names, (std::vector<std::string>{"LAB front", "ZDL all", "rear"}));
  EXPECT_EQ(u.page.channelCountEdit()->text(), "3");
  // Rows by label 5, 1, 4, 2, 3: "LAB front" (1, 9, 2) is the mean of nodes 1 and 2 (node 9
  // was not analysed), "rear" (3, 4) that of nodes 3 and 4, whatever the order of the rows.
  EXPECT_EQ(u.page.model().targets, (std::vector<double>{1.5, 3.0, 3.5}));
  EXPECT_TRUE(u.page.button(1199)->isEnabled());
  QTest::mouseClick(u.page.button(1199), Qt::LeftButton);
  // hill.krs is missing: message 37 naming it, the others are loaded.
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es konnten nicht alle Dateien geladen werden\n" + p.path("hill.krs") + ": die Datei fehlt");
  const auto& damage = u.page.channels().damage;
  EXPECT_NEAR(damage[0][0], 0.15, 1e-7);
  EXPECT_NEAR(damage[1][2], 35.0, 1e-5);
  EXPECT_EQ(damage[2], (std::vector<double>{0, 0, 0}));
  kvtest::SaveScreen(&u.page, "mixing_results_files");

  // "Ändere Gruppen" with the same number of groups: the rows of the old groups are emptied, and
  // a fit waits for "Lade Einzeldateien".
  report.clear();
  u.page.chooseGroups = [](std::vector<KrsGroupEntry>& groups) {
    for (auto& g : groups) g.selected = g.name == "model" || g.name == "rear" || g.name == "LAB front" ? 1 : 0;
    return true;
  };
  QTest::mouseClick(u.page.button(1717), Qt::LeftButton);
  ASSERT_EQ(u.page.channels().channels, 3);
  EXPECT_EQ(u.page.channels().names, (std::vector<std::string>{"LAB front", "rear", "model"}));
  EXPECT_EQ(damage[0], (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(u.page.model().targets, (std::vector<double>{1.5, 3.5, 3.0}));
  report.clear();
  QTest::mouseClick(u.page.button(1181), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], kv::LoadString(64408));
  EXPECT_TRUE(u.page.model().results.empty());
  report.clear();
  QTest::mouseClick(u.page.button(1199), Qt::LeftButton);
  EXPECT_NEAR(damage[1][2], 30.0, 1e-5);  // "model": every node, mean of 50, 10, 40, 20, 30
  // With the files there the page mixes (north and south are alike but for a factor 100, so
  // any mix of them meeting the targets will do); hill, whose results file could not be
  // loaded, is left out of the fit and named, even with a minimum of repeats.
  typeUserCell(u.page.table(), 3, 2, "7");
  report.clear();
  QTest::mouseClick(u.page.button(1181), Qt::LeftButton);
  EXPECT_EQ(report.texts(), std::vector<std::string>{"Ohne Schädigungswerte, nicht in der Abmischung:\nhill.rsp"});
  ASSERT_EQ(u.page.model().results.size(), 1u);
  const auto& actual = u.page.model().actual;
  ASSERT_EQ(actual.size(), 3u);
  EXPECT_GT(actual[0] + actual[1], 0u);
  EXPECT_EQ(actual[2], 0u);
  EXPECT_DOUBLE_EQ(u.page.model().totalTime, 3600.0 * (actual[0] + actual[1]));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(u.page.table().GetItemText(i + 1, 4), std::to_string(actual[static_cast<std::size_t>(i)]));
  EXPECT_GT(u.page.model().mixed[2], 0.0);
  report.clear();

  // A folder without the group file (named after the first project file): message 38.
  kvtest::TempDir other;
  std::filesystem::copy_file(p.dir / "south.krs", other / "south.krs");
  u.next = QString::fromStdString((other / "south.krs").string());
  report.clear();
  QTest::mouseClick(u.page.button(1198), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].substr(0, 40), std::string("Die Berechnungsgruppen konnten nicht gel"));
  EXPECT_EQ(u.page.channels().channels, 3);
}

}  // namespace

namespace {

TEST(CAbmischTab_User, LoadedValuesKeepTheirDigitsThroughTheTable) {
  UserProject p;
  Page u(p);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  u.typeCount("2", true);
  ASSERT_TRUE(WriteTextFile(p.path("v.EFA"),
                            DamageValuesText({"a", "b"}, {"north.rsp", "south.rsp", "hill.rsp"},
                                             {{1.23456789e-3, 2e-3}, {2e-3, 1e-3}, {1e-3, 1e-3}},
                                             {5.12345678e-3, 5e-3})));
  u.next = QString::fromStdString(p.path("v.EFA"));
  QTest::mouseClick(u.page.button(1189), Qt::LeftButton);
  QTest::mouseClick(u.page.button(1181), Qt::LeftButton);
  // The table shows five digits; the computation keeps all of them.
  EXPECT_EQ(u.page.table().GetItemText(1, 5), "1.2346e-003");
  EXPECT_EQ(u.page.channels().damage[0][0], 1.23456789e-3);
  EXPECT_EQ(u.page.model().targets[0], 5.12345678e-3);
  // A typed value is taken as typed.
  typeUserCell(u.page.table(), 1, 5, "4e-3");
  QTest::mouseClick(u.page.button(1181), Qt::LeftButton);
  EXPECT_EQ(u.page.channels().damage[0][0], 4e-3);
}

}  // namespace

namespace {

// Groups whose first, middle or last node has no analysis row, and one with none: each mean
// is the plain mean over the group's analysed nodes (computed here in Python from the rows,
// which are out of label order), and the page and the project's log name each such group with
// how many of its nodes have no row.
const char* kCoverageScript = R"PY(
import sys, os
import numpy as np, h5py
d = sys.argv[1]
f32 = np.float32
def string_attr(obj, name, text):
    b = text.encode()
    tid = h5py.h5t.C_S1.copy(); tid.set_size(len(b)); tid.set_strpad(h5py.h5t.STR_NULLTERM)
    aid = h5py.h5a.create(obj.id, name.encode(), tid, h5py.h5s.create(h5py.h5s.SCALAR))
    aid.write(np.array(b, dtype='S%d' % len(b)), mtype=tid)
ANALYSED = [9, 2, 7, 4, 6, 3, 8]   # 1, 5 and 10 have no row
GROUPS = [(1, 'LAB first', [1, 3, 4]), (2, 'LAB middle', [6, 5, 2, 9]), (3, 'LAB last', [8, 10, 7]),
          (4, 'LAB none', [10, 1, 5]), (5, 'model', ANALYSED)]
def make(name, damage):
    with h5py.File(os.path.join(d, name), 'w') as h:
        h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(1, 21, dtype='i4'))
        gg = h.require_group('/Structure/Groups')
        for gid, gname, nodes in GROUPS:
            g = gg.create_group('%012d' % gid); string_attr(g, 'NAME', gname)
            g.create_dataset('NODES', data=np.array(nodes, dtype='i4'))
        r = h.require_group('/Results')
        r['analysisGroup'] = h['/Structure/Groups/000000000005']
        r['NODES'] = h['/Structure/Groups/000000000005/NODES']
        r.create_dataset('Set000', data=np.array(damage, dtype=f32).reshape(-1, 1))
        r.create_dataset('ANALYSED', data=np.ones(len(ANALYSED), dtype='i4'))
        r.create_dataset('RESULT_DESCRIPTIONS', data=np.array([b'Damage'], dtype='S8'))
        t = h5py.vlen_dtype(np.dtype('S1'))
        a = np.empty(1, dtype=object); a[0] = np.frombuffer(b'Damage\0', dtype='S1')
        r.create_dataset('RESULT_DESCRIPTIONS_FULL', data=a, dtype=t)
        r.create_dataset('RESULT_SELECTIONS', data=np.array([1], dtype='i4'))
        r.attrs.create('MINTYP', 0, dtype='i4')
rng = np.random.default_rng(11)
for name in ['target.krs', 'north.krs', 'south.krs']:
    dmg = (rng.random(len(ANALYSED)) * 1e-3 + 1e-4).astype(f32)
    dmg[ANALYSED.index(4)] = 0   # a zero inside 'LAB first': not counted
    make(name, dmg)
    means = []
    for gid, gname, nodes in GROUPS[:4]:
        vals = [np.float64(dmg[ANALYSED.index(n)]) for n in set(nodes) if n in ANALYSED]
        vals = [v for v in vals if v != 0]
        means.append(sum(vals) / len(vals) if vals else 0.0)
    print(name, ' '.join(repr(float(m)) for m in means))
)PY";

TEST(CAbmischTab_User, GroupsWithNodesWithoutAnalysisRowsAreMeanedOverTheRestAndNamed) {
  UserProject p;
  p.doc.m_title = "Tracks";
  p.doc.m_reportFlags = 1;
  const kvtest::PythonResult made = kvtest::runPython(kCoverageScript, {p.dir.path().string()});
  ASSERT_EQ(made.status, 0) << made.out;
  std::map<std::string, std::vector<double>> want;
  std::istringstream lines(made.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream ls(line);
    std::string name;
    ls >> name;
    for (double v; ls >> v;) want[name].push_back(v);
  }
  Page u(p, true);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  u.page.chooseGroups = [](std::vector<KrsGroupEntry>&) { return true; };  // the four LAB groups
  u.next = QString::fromStdString(p.path("target.krs"));
  QTest::mouseClick(u.page.button(1198), Qt::LeftButton);
  ASSERT_EQ(u.page.channels().names, (std::vector<std::string>{"LAB first", "LAB middle", "LAB last", "LAB none"}));
  const auto near = [](const std::vector<double>& got, const std::vector<double>& w, const std::string& what) {
    ASSERT_EQ(got.size(), w.size()) << what;
    for (std::size_t g = 0; g < w.size(); ++g) EXPECT_NEAR(got[g], w[g], w[g] * 1e-12) << what << " group " << g;
  };
  near(u.page.model().targets, want.at("target.krs"), "target");
  EXPECT_GT(u.page.model().targets[0], 0.0);
  EXPECT_EQ(u.page.model().targets[3], 0.0);
  const std::string named =
      "target.krs: Gruppe LAB first: 1 von 3 Knoten ohne Analysezeile, der Mittelwert ist der der übrigen\n"
      "target.krs: Gruppe LAB middle: 1 von 4 Knoten ohne Analysezeile, der Mittelwert ist der der übrigen\n"
      "target.krs: Gruppe LAB last: 1 von 3 Knoten ohne Analysezeile, der Mittelwert ist der der übrigen\n"
      "target.krs: Gruppe LAB none: keiner der 3 Knoten hat eine Analysezeile, die Schädigung ist 0";
  EXPECT_EQ(u.page.coverageView()->toPlainText().toStdString(), named);
  QTest::mouseClick(u.page.button(1199), Qt::LeftButton);
  near(u.page.channels().damage[0], want.at("north.krs"), "north");
  near(u.page.channels().damage[1], want.at("south.krs"), "south");
  const std::string shown = u.page.coverageView()->toPlainText().toStdString();
  for (const char* file : {"north.krs: Gruppe LAB middle: 1 von 4", "south.krs: Gruppe LAB none: keiner der 3"})
    EXPECT_NE(shown.find(file), std::string::npos) << file << " in\n" << shown;
  kvtest::SaveScreen(&u.page, "mixing_krs_groups_without_rows");
  // The log holds the lines of each load, with the files' paths (its text is Windows-1252, its
  // lines end in CR LF).
  std::string log = kv::cp1252ToUtf8(slurpFile(p.path("Tracks.LOG")));
  std::erase(log, '\r');
  EXPECT_NE(log.find("Schädigung aus KRS-Dateien, Gruppen mit Knoten ohne Analysezeile:\n" + p.path("target.krs") +
                     ": Gruppe LAB first: 1 von 3 Knoten ohne Analysezeile"),
            std::string::npos) << log;
  EXPECT_NE(log.find(p.path("south.krs") + ": Gruppe LAB last: 1 von 3 Knoten"), std::string::npos) << log;
}

// "Lade Einzeldateien" over results files that read slowly: the page's own timer goes on while
// they are read, the progress window is up, its Cancel ends the step within a second, and the
// load keeps the files read before the Cancel (the others have no damages and are left out of a
// fit and named). Nothing is written.
TEST(CAbmischTab_User, LoadingTheResultsFilesRunsBehindItsProgressWindowAndStopsOnCancel) {
  UserProject p;
  ASSERT_EQ(kvtest::runPython(kKrsScript, {p.dir.path().string()}).status, 0);
  std::filesystem::copy_file(p.dir / "south.krs", p.dir / "hill.krs");
  Page u(p, true);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  u.page.chooseGroups = [](std::vector<KrsGroupEntry>&) { return true; };
  u.next = QString::fromStdString(p.path("target.krs"));
  QTest::mouseClick(u.page.button(1198), Qt::LeftButton);
  ASSERT_EQ(u.page.channels().channels, 2);
  report.clear();
  std::vector<std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(p.dir.path()))
    before.push_back(e.path().filename().string() + " " + std::to_string(std::filesystem::file_size(e.path())));
  std::sort(before.begin(), before.end());

  // Every results file takes half a second to read.
  u.page.reader()->SetBeforeEachFile([](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
  int ticks = 0;
  QTimer tick(&u.page);
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(20);
  bool windowUp = false;
  std::chrono::steady_clock::time_point cancelled;
  QTimer::singleShot(250, [&] {
    auto* w = u.page.findChild<kvgui::AbortWindow*>();
    windowUp = w && w->isVisible();
    if (!w) return;
    kvtest::SaveScreen(w, "mixing_krs_load_progress");
    // The person confirms the question of the Cancel.
    report.queueAnswer(kv::MsgAnswer::Yes);
    cancelled = std::chrono::steady_clock::now();
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
  });
  QTest::mouseClick(u.page.button(1199), Qt::LeftButton);
  const auto ended = std::chrono::steady_clock::now();
  tick.stop();
  EXPECT_TRUE(windowUp);
  EXPECT_GE(ticks, 8) << "the window's timer stood still while the files were read";
  ASSERT_NE(cancelled, std::chrono::steady_clock::time_point());
  EXPECT_LT(ended - cancelled, std::chrono::seconds(1));
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], kv::LoadString(35460));  // the question of the Cancel, nothing after it
  // north was read; south and hill, not reached, have no damages.
  const auto& damage = u.page.channels().damage;
  EXPECT_GT(damage[0][0], 0.0);
  EXPECT_EQ(damage[1], (std::vector<double>{0, 0}));
  EXPECT_EQ(damage[2], (std::vector<double>{0, 0}));
  std::vector<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(p.dir.path()))
    after.push_back(e.path().filename().string() + " " + std::to_string(std::filesystem::file_size(e.path())));
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  u.page.reader()->SetBeforeEachFile({});

  report.clear();
  QTest::mouseClick(u.page.button(1181), Qt::LeftButton);
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts()[0], "Ohne Schädigungswerte, nicht in der Abmischung:\nsouth.rsp\nhill.rsp");
  EXPECT_EQ(u.page.model().actual[1], 0u);
  EXPECT_EQ(u.page.model().actual[2], 0u);
}

}  // namespace
