/*
 * Checks text lookup by number, in the built-in table and with a translation file laid over it.
 */
#include <gtest/gtest.h>

#include "platform/StringTable.h"
#include "support/TempDir.h"

TEST(StringTable, BuiltInTextsByNumber) {
  EXPECT_EQ(kv::LoadString(35401), "Fehler! ");
  EXPECT_EQ(kv::LoadString(35402), ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(kv::LoadString(1609), "Error beim Öffnen der Eingabe - Datei: ");
  EXPECT_EQ(kv::LoadString(999999), "");
}

TEST(StringTable, EachNumberHasOneText) {
  EXPECT_EQ(kv::DuplicateStringIds(), std::vector<int>{});
}

TEST(StringTable, TranslationsOverrideSingleTexts) {
  kvtest::TempDir dir;
  // Two of four lines count: the # line and the one without a tab are skipped, and a trailing \r
  // is dropped.
  kvtest::writeBytes(dir / "en.txt",
                     "# English\r\n35401\tError! \r\n35460\tCancel\\nprocessing?\nbad line\n");
  EXPECT_EQ(kv::LoadStringOverrides(dir / "en.txt"), 2);
  EXPECT_EQ(kv::LoadString(35401), "Error! ");
  EXPECT_EQ(kv::LoadString(35460), "Cancel\nprocessing?");
  EXPECT_EQ(kv::LoadString(35402), ": konnte Datei nicht öffnen !!");
  // Overrides last until cleared; left in place, they would change what later tests read.
  kv::ClearStringOverrides();
  EXPECT_EQ(kv::LoadString(35401), "Fehler! ");
  EXPECT_EQ(kv::LoadStringOverrides(dir / "missing.txt"), -1);
}
