/*
 * Saves a design and loads it back through DDM_LoadTPW_VB, which takes folder and file name
 * separately and returns 0 when either is too long.
 */
#include "core/db/files/load_tpw_vb.h"

#include <gtest/gtest.h>

#include <string>

#include "core/db/files/design_file.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

struct LoadTpwVb : DesignStore {};

TEST_F(LoadTpwVb, ReadsFolderAndNameAndRefusesWhatDoesNotFitItsField) {
  DdmPathRecord p = PathOf("vb.tpw");
  ASSERT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
  std::string folder = plat::WindowsPath(TempDir());
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();  // the separator is put back
  EXPECT_EQ(DDM_LoadTPW_VB(nullptr, ctx, folder.c_str(), "vb.tpw"), 1);
  const std::string longFolder = folder + "\\" + std::string(300, 'a');
  // One argument is too long at a time, so each of the two lengths is refused on its own.
  EXPECT_EQ(DDM_LoadTPW_VB(nullptr, ctx, longFolder.c_str(), "vb.tpw"), 0);
  EXPECT_EQ(DDM_LoadTPW_VB(nullptr, ctx, folder.c_str(), std::string(260, 'b').c_str()), 0);
}

}  // namespace
