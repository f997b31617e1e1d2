/*
 * Checks where the folders for designs, part libraries and templates come from and where setting
 * them leaves a value. Without an environment table the getters fall back to defaults or to
 * dozar.are, and the setters write the folder to the per-user settings. With a table the pair is
 * stored in it; the design and library setters write the user setting as well, the template setter
 * does not. Several tests expect a setting to be absent that another test writes, so they rely on
 * the settings starting empty each time.
 */
#include "core/db/pages/env_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/base/settings/registry.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/db/pages/design_fixture.h"

namespace {

using tolva::test::NewEnvTable;

using EnvPaths = tolva::test::DesignFixture;

// The per-user value 'name', or "<none>".
std::string UserValue(const char* name) {
  std::string v;
  return plat::ReadStringSetting(plat::SettingsRoot::kUser, kEnvRegistryKey, name, &v) == 1 ? v : "<none>";
}

// Copies without a length check, so both texts must fit their 260-byte fields, terminator
// included.
EnvPathFile Pair(const char* folder, const char* file) {
  EnvPathFile p{};
  std::strcpy(p.folder, folder);
  std::strcpy(p.file, file);
  return p;
}

TEST(EnvPathsWithoutDesign, PartLibraryDefaultsAndLeavesItsFolderInTheSettings) {
  EnvPathFile* p = ENV_GetPLBpathfile(nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->folder, "c:\\tolva\\parts");
  EXPECT_STREQ(p->file, "*.plb");
  EXPECT_EQ(UserValue("PLB Path"), "c:\\tolva\\parts");
  EXPECT_STREQ(ENV_GetPLBpathname(nullptr), "c:\\tolva\\parts");
}

TEST(EnvPathsWithoutDesign, TemplateDefaults) {
  EnvPathFile* p = ENV_GetTQPpathfile(nullptr);
  EXPECT_STREQ(p->folder, "c:\\tolva\\Template\\");
  EXPECT_STREQ(p->file, "*.tqp");
  EXPECT_EQ(UserValue("TQP Path"), "c:\\tolva\\Template\\");
}

TEST(EnvPathsWithoutDesign, DesignFolderIsTheProgramFoldersPcbWhenDozarHasNone) {
  EnvPathFile* p = ENV_GetPCBpathfile(nullptr);
  std::string expect = plat::ProgramFolderWindows() + "PCB\\";
  EXPECT_EQ(std::string(p->folder), expect);
  EXPECT_STREQ(p->file, "*.tpw");
  EXPECT_EQ(UserValue("TPW Path"), expect);
  EXPECT_EQ(std::string(ENV_GetBinPath()), plat::ProgramFolderWindows());
  // The program folder must end in a backslash, because "PCB\\" is appended to it directly.
  EXPECT_EQ(ENV_GetBinPath()[std::strlen(ENV_GetBinPath()) - 1], '\\');
}

TEST(EnvPathsWithoutDesign, DesignFolderComesFromTheLastPcbpathLineOfDozar) {
  // The last line has no line end and must still count, whole.
  std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary)
      << "%wpssize:256\r\n%pcbpath:c:\\old\\\r\n%PCBPATH:d:\\boards\\";
  EnvPathFile* p = ENV_GetPCBpathfile(nullptr);
  EXPECT_STREQ(p->folder, "d:\\boards\\");
  EXPECT_EQ(UserValue("TPW Path"), "<none>");
}

TEST(EnvPathsWithoutDesign, SettersWriteTheFolderAndGiveThePairBack) {
  EnvPathFile pair = Pair("c:\\libs\\", "*.chi");
  // Without a table there is nowhere to store the pair, so the caller's own pointer comes back; a
  // null pair gives null.
  EXPECT_EQ(ENV_SetPLBpathfile(nullptr, &pair), &pair);
  EXPECT_EQ(UserValue("PLB Path"), "c:\\libs\\");
  EnvPathFile tqp = Pair("c:\\tq\\", "a.tqp");
  EXPECT_EQ(ENV_SetTQPpathfile(nullptr, &tqp), &tqp);
  EXPECT_EQ(UserValue("TQP Path"), "c:\\tq\\");
  EXPECT_EQ(ENV_SetPCBpathfile(nullptr, nullptr), nullptr);
}

TEST(EnvPathsWithoutDesign, RecentFileRoundTrips) {
  EnvPathFile pair = Pair("c:\\x\\", "board.tpw");
  EXPECT_EQ(ENV_SetRecentFile(&pair), 1);
  // The old text "stale" shows that reading overwrites the buffer. Setting null counts as success
  // and clears the name, whereas reading into null returns 0.
  EnvPathFile back = Pair("", "stale");
  EXPECT_EQ(ENV_GetRecentFile(&back), 1);
  EXPECT_STREQ(back.file, "board.tpw");
  EXPECT_EQ(ENV_SetRecentFile(nullptr), 1);
  EXPECT_EQ(ENV_GetRecentFile(&back), 1);
  EXPECT_STREQ(back.file, "");
  EXPECT_EQ(ENV_GetRecentFile(nullptr), 0);
}

TEST_F(EnvPaths, TemplateSetterWithATableLeavesTheSettingsAlone) {
  EnvironTable* env = NewEnvTable(ctx);
  EnvPathFile pair = Pair("c:\\mine\\", "base.tqp");
  EnvPathFile* stored = ENV_SetTQPpathfile(env, &pair);
  EXPECT_EQ(reinterpret_cast<char*>(stored) - reinterpret_cast<char*>(env), 2180);
  EXPECT_STREQ(stored->file, "base.tqp");
  EXPECT_EQ(UserValue("TQP Path"), "<none>");
  EXPECT_EQ(ENV_GetTQPpathfile(env), stored);
}

TEST_F(EnvPaths, TemplateGetterWithAnEmptyFolderGivesTheDefaults) {
  EnvironTable* env = NewEnvTable(ctx);
  // An empty folder marks the stored pair as unset, so the getter returns a default pair held
  // outside the table and leaves the table's own as it is.
  env->tqp.folder[0] = '\0';
  EnvPathFile* p = ENV_GetTQPpathfile(env);
  EXPECT_NE(p, &env->tqp);
  EXPECT_STREQ(p->folder, "c:\\tolva\\Template\\");
}

TEST_F(EnvPaths, DesignAndLibrarySettersWithATableStoreAndWriteTheFolder) {
  EnvironTable* env = NewEnvTable(ctx);
  EnvPathFile pcb = Pair("c:\\work\\", "board.tpw");
  EnvPathFile* stored = ENV_SetPCBpathfile(env, &pcb);
  // Each pair takes 520 bytes, two fields of 260, so the design pair runs from 522 to 1042, where
  // the library pair starts.
  EXPECT_EQ(reinterpret_cast<char*>(stored) - reinterpret_cast<char*>(env), 522);
  EXPECT_STREQ(ENV_GetPCBfilename(env), "board.tpw");
  EXPECT_EQ(UserValue("TPW Path"), "c:\\work\\");
  EnvPathFile plb = Pair("c:\\parts2\\", "*.chi");
  EXPECT_EQ(ENV_SetPLBpathfile(env, &plb), &env->plb);
  EXPECT_STREQ(ENV_GetPLBpathname(env), "c:\\parts2\\");
  EXPECT_EQ(UserValue("PLB Path"), "c:\\parts2\\");
  EXPECT_EQ(ENV_GetPLBpathfile(env), &env->plb);
  EXPECT_EQ(ENV_GetPCBpathfile(env), &env->pcb);
}

TEST_F(EnvPaths, LongFoldersAreCutToTheField) {
  EnvironTable* env = NewEnvTable(ctx);
  std::string longFolder(400, 'a');
  EXPECT_EQ(std::strlen(ENV_SetPCBpathname(env, longFolder.c_str())), 259u);
  // A caller's pair without terminators inside its 260 bytes.
  EnvPathFile full;
  // No zero byte exists anywhere in the pair, so a copy that looked for one would run from folder
  // into file and then past the end. Each field must be cut by its own size, to 259 characters and
  // a terminator.
  std::memset(&full, 'b', sizeof full);
  ENV_SetPLBpathfile(env, &full);
  EXPECT_EQ(std::strlen(env->plb.folder), 259u);
  EXPECT_EQ(std::strlen(env->plb.file), 259u);
  EXPECT_EQ(ENV_SetBinPath(ctx, longFolder.c_str()), 1);
  EXPECT_EQ(std::strlen(env->binPath), 259u);
}

}  // namespace
