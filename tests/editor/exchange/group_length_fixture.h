// A small design with nets for the equal-length group tests: nets by name
// with their group cells, the design's folder in the test's temporary folder
// and a fixed clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "editor/exchange/group_length.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/support/test_env.h"

namespace group_test {

// Gives the group tests two ways to get nets with group cells. GroupDesign fills a real design
// store: SetUp opens the store before it writes the folder to the environment table, fixes the
// clock and lets message boxes pass, and TearDown releases the clock and the boxes before the
// store goes. HandWork skips the store and fills a GroupLengthWork directly, and ShownNames turns
// the shown rows of either kind into text to compare.
struct NetDef {
  const char* name;
  GroupCell cell;
};

struct GroupDesign : tolva::test::DesignStore {
  void SetUp() override {
    DesignStore::SetUp();
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
    std::tm t{};
    // tm_mon counts from 0, so 11 is December; hour 9, minute 7 and second 3 appear unpadded as
    // 9:7:3 in the group file.
    t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 7, t.tm_sec = 3;
    plat::FixClock(t);
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    plat::ReleaseClock();
    tolva::test::MsgBoxScript::Clear();
    DesignStore::TearDown();
  }
  NetGrpData* Net(int32_t no, const char* name, GroupCell cell = {}) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, no, name, "", 4);
    GroupCellSet(g, cell);
    DDM_PCBInf_AddNetPage(ctx, g);
    return g;
  }
  // Numbers the nets from 1 in list order, so the tests can take net number n to be index n - 1 of
  // the working copy. A second call would start at 1 again.
  void Nets(const std::vector<NetDef>& defs) {
    int32_t no = 1;
    for (const NetDef& d : defs) Net(no++, d.name, d.cell);
  }
  GroupLengthSettings& S() { return *GroupSettings(ctx); }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : tolva::test::MsgBoxScript::Shown()) out.push_back(b.caption + ": " + b.text);
    return out;
  }
};

// A working copy made by hand: names with cells and lengths (design units).
struct HandNet {
  const char* name;
  GroupCell cell;
  int32_t length;
};
inline GroupLengthWork HandWork(const std::vector<HandNet>& nets) {
  GroupLengthWork w;
  w.netCount = int32_t(nets.size());
  // Names lie in one zero-filled buffer of fixed slots; name i starts at i * kGroupNameBytes, and
  // a longer name is cut to fit its slot.
  w.names.assign(nets.size() * kGroupNameBytes, '\0');
  for (size_t i = 0; i < nets.size(); ++i) {
    std::snprintf(&w.names[i * kGroupNameBytes], kGroupNameBytes, "%s", nets[i].name);
    w.saved.push_back(nets[i].cell);
    w.length.push_back(nets[i].length);
    w.netNo.push_back(int32_t(i) + 1);
    w.indexOfNet.emplace(int32_t(i) + 1, int32_t(i));
  }
  w.pending = w.saved;
  w.shownNames = w.names;
  w.shownCount = w.netCount;
  w.placed.assign(nets.size(), 0);
  // One row more than there are nets, as in a copy made from a design: three nets give four rows.
  w.full.resize(nets.size() + 1);
  w.shown.resize(nets.size() + 1);
  return w;
}

// "name1|name2|name3" of each shown row.
inline std::vector<std::string> ShownNames(const GroupLengthWork& w) {
  std::vector<std::string> out;
  for (int32_t r = 0; r < w.shownRows; ++r)
    out.push_back(std::string(w.shown[r].name[0]) + "|" + w.shown[r].name[1] + "|" + w.shown[r].name[2]);
  return out;
}

}  // namespace group_test
