/*
 * Checks the table of solvers and the storing of their settings. Names and indices are converted
 * both ways, and the index decides which fields the settings page enables, the defaults and the
 * profile keys used. The profile tests write an ini file in a temporary folder and read it back
 * through ReadSolverSettings, whose defaults fill in for missing keys.
 */
#include "core/iteration/SolverSettings.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "platform/Profile.h"

using namespace kv::vi;

TEST(SolverSettings, NamesAndIndices) {
  for (int i = 0; i < kSolverCount; ++i) {
    EXPECT_EQ(SolverIndexFromName(SolverNameFromIndex(i)), i);
  }
  EXPECT_EQ(SolverNameFromIndex(6), "MotionSolve (local)");
  EXPECT_EQ(SolverIndexFromName("Simpack (local)"), 2);
  EXPECT_EQ(SolverIndexFromName("Simpack (remote)"), 3);
  EXPECT_EQ(SolverIndexFromName("adams (local)"), -1);
  EXPECT_EQ(SolverIndexFromName(""), -1);
  // An index outside the range falls back to the name of solver 0, while an unknown name gives -1.
  // Taking an unknown name to an index and back therefore ends at "Adams (local)".
  EXPECT_EQ(SolverNameFromIndex(-1), "Adams (local)");
  EXPECT_EQ(SolverNameFromIndex(7), "Adams (local)");
  EXPECT_EQ(FirstPollSeconds(6), 20);
  EXPECT_EQ(FirstPollSeconds(7), 20);
  EXPECT_EQ(FirstPollSeconds(0), 30);
  EXPECT_EQ(FirstPollSeconds(3), 30);
  EXPECT_EQ(RemoteModelLabel(1), "Pfad der Simulation auf dem Server");
  EXPECT_EQ(RemoteModelLabel(3), "Name des Modells auf dem Server");
}

TEST(SolverSettings, FieldsPerSolver) {
  // Columns: solvers 0..6; rows: the fields, as the settings page enables them.
  const char* table[] = {
      "1111001",  // call
      "0001000",  // init
      "0010110",  // batch file
      "0010100",  // batch button
      "0101010",  // remote access
      "1110101",  // model file
      "0101010",  // remote model
      "0011110",  // database
      "0010100",  // database button
  };
  for (int s = 0; s < kSolverCount; ++s) {
    const SolverFields f = FieldsOf(s);
    // The order here must follow the rows of the table, since both are compared by row number; a
    // new field needs an entry in each and a higher row count below.
    const bool got[] = {f.call,        f.init,      f.batchFile,   f.batchButton,   f.remoteAccess,
                        f.modelFile,   f.remoteModel, f.database, f.databaseButton};
    for (int row = 0; row < 9; ++row)
      EXPECT_EQ(got[row], table[row][s] == '1') << "solver " << s << " field " << row;
  }
  const SolverFields none = FieldsOf(-1);
  EXPECT_FALSE(none.call || none.modelFile || none.database || none.remoteAccess);
}

TEST(SolverSettings, ProfileDefaultsAndStoredValues) {
  kvtest::TempDir dir;
  kv::Profile p(dir / "profile.ini");
  SolverSettings s;
  // The stale texts show that reading replaces fields even where the solver has no stored value or
  // default, so one object can serve for several solvers in turn.
  s.init = s.batchFile = s.host = s.user = s.remoteModelPath = "stale";
  ReadSolverSettings(p, 0, s);
  EXPECT_EQ(s.call, "adams05r2");
  EXPECT_EQ(s.init, "");
  EXPECT_EQ(s.host, "");
  EXPECT_EQ(s.remoteModelPath, "");

  ReadSolverSettings(p, 3, s);
  EXPECT_EQ(s.call, "spckgui -s");
  EXPECT_EQ(s.init, "source $HOME/SIMPACK.8716/simpack_setup");
  EXPECT_EQ(s.remoteModelPath, "$HOME/model.sys");
  EXPECT_EQ(s.shell, 0);  // "sh" without a stored shell
  EXPECT_EQ(s.batchFile, "");

  ReadSolverSettings(p, 4, s);
  EXPECT_EQ(s.call, "");
  EXPECT_EQ(s.batchFile, "C:\\Program Files\\SIMPACK-9.3\\run\\bin\\win64\\simpack-post.exe -s");

  ReadSolverSettings(p, 6, s);
  EXPECT_EQ(s.call, "motionsolve.bat");

  // The MotionSolve host key keeps its old spelling.
  p.writeString(kProfileSection, "MotionsolveocalHostname", "mshost");
  p.writeInt(kProfileSection, "MotionsolveLocalShell", 2);
  ReadSolverSettings(p, 6, s);
  EXPECT_EQ(s.host, "mshost");
  EXPECT_EQ(s.shell, 2);

  SolverSettings w;
  // The blanks around the call are trimmed before it is stored; the one inside it stays.
  w.call = "  spckgui -s -x  ";
  w.init = "init";
  w.host = "host1";
  w.user = "me";
  w.shell = 1;
  w.remoteModelPath = "/home/me/car.sys";
  w.database = "db";
  WriteSolverSettings(p, 3, w, "/m/car.sys");
  EXPECT_EQ(p.getString(kProfileSection, "SimpackRemoteSolvercall"), "spckgui -s -x");
  // The fallback -9 is no value the test stores, so a missing key could not pass for the shell
  // written above.
  EXPECT_EQ(p.getInt(kProfileSection, "SimpackRemoteShell", -9), 1);
  // A fresh object, so the values below can come only from the profile.
  SolverSettings r;
  ReadSolverSettings(p, 3, r);
  EXPECT_EQ(r.call, "spckgui -s -x");
  EXPECT_EQ(r.host, "host1");
  EXPECT_EQ(r.user, "me");
  EXPECT_EQ(r.shell, 1);
  EXPECT_EQ(r.remoteModelPath, "/home/me/car.sys");
  EXPECT_EQ(r.database, "db");

  // The chosen batch file of SIMPACK 8 is the one shown.
  p.writeString(kProfileSection, "SimpackLocalSolverbatchfile", "a.bat");
  // With both keys present the "Select" one wins over the "Solver" one, b.bat over a.bat.
  p.writeString(kProfileSection, "SimpackLocalSelectbatchfile", "b.bat");
  ReadSolverSettings(p, 2, r);
  EXPECT_EQ(r.batchFile, "b.bat");
}

TEST(SolverSettings, NoPasswordIsKeptInTheProfile) {
  kvtest::TempDir dir;
  kv::Profile p(dir / "profile.ini");
  for (const char* key : {"AdamsRemotePassword", "SimpackRemotePassword", "MotionsolveLocalPassword"})
    p.writeString(kProfileSection, key, "secret");
  SolverSettings s;
  for (int i : {1, 3, 6}) ReadSolverSettings(p, i, s);
  // Every solver is written once, after which no key with "Password" in its name may be left in
  // the section, not even those stored above.
  for (int i = 0; i < kSolverCount; ++i) WriteSolverSettings(p, i, s, "model");
  for (const std::string& key : p.keys(kProfileSection))
    EXPECT_EQ(key.find("Password"), std::string::npos) << key;
  // The raw bytes are searched as well, which also covers text that the list of keys would not
  // show.
  EXPECT_EQ(kvtest::readBytes(p.path()).find("secret"), std::string::npos);
}
