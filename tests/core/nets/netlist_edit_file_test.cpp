/*
 * Tests the work file in which the netlist editor keeps one fixed-size record for each pin name of
 * a net. DDM_EdtNetList_WriteTemp takes the sorted net list and writes the records net after net;
 * each record holds its own place and that of the next one in its net, with -1 at the end. The
 * list entry keeps the place of the net's first record, so a net is read by following the places
 * from there. DDM_EdtNetList_LogPack takes out repeated names within a net.
 */
#include "core/nets/netlist_edit_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "platform/os_file.h"
#include "platform/temp_file.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/support/test_env.h"

namespace {

struct NetlistWorkFile : rats_test::RatsDesign {
  int fd = -1;
  NetObj* list = nullptr;
  void SetUp() override {
    RatsDesign::SetUp();
    const std::string path = plat::os::CreateTempFile("pac", "");
    ASSERT_FALSE(path.empty());
    fd = plat::os::OpenReadWrite(path, true);
    // The name goes at once, but the open descriptor keeps the file usable until TearDown closes
    // it, so nothing is left on disk.
    plat::os::Unlink(path);
  }
  void TearDown() override {
    MemFree(nullptr, list, "test");
    plat::os::CloseFile(fd);
    RatsDesign::TearDown();
  }
  // Counts whole records only; a partial record at the end would be cut off by the division.
  std::vector<EdtNetLogRec> Records() {
    std::vector<EdtNetLogRec> out(size_t(plat::os::FileSize(fd) / kEdtNetLogBytes));
    plat::os::ReadAt(fd, 0, out.data(), out.size() * sizeof(EdtNetLogRec));
    return out;
  }
};

TEST_F(NetlistWorkFile, WritesEachNetsRecordsOneAfterAnother) {
  NamedPart("U1", {{0, 0, 0, 5, 0}, {0, 100, 0, 5, 0}, {0, 200, 0, 5, 0}, {0, 300, 0, 6, 0}});
  // A second reference to U1's fourth pin in net 6: the same assigned name.
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, Refs(6)[0]->partPage, 3, -1);
  DDM_RegistorPinRef(ctx, &ref, 6, "N6", "");
  // Net 7's pin belongs to a part without assign name: no name can be built.
  AddPart({{0, 400, 0, 7, 0}});
  list = DDM_EdtNetList_NetObj_Create(ctx);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(DDM_EdtNetList_WriteTemp(ctx, view, fd, list), 1);
  const std::vector<EdtNetLogRec> recs = Records();
  // Net 5 gives three records and net 6 one, since its second reference has the same name; net 7
  // gives none.
  ASSERT_EQ(recs.size(), 4u);
  // Records are 94 bytes apart. The third and fourth each end their net, so their next place is
  // -1.
  const int32_t own[] = {0, 94, 188, 282}, next[] = {94, 188, -1, -1};
  const char* names[] = {"U1-P1", "U1-P2", "U1-P3", "U1-P4"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(recs[k].mark, 0);
    EXPECT_EQ(recs[k].ownOffset, own[k]) << k;
    EXPECT_EQ(recs[k].nextOffset, next[k]) << k;
    EXPECT_STREQ(recs[k].assPinName, names[k]);
    EXPECT_STREQ(recs[k].netName, k < 3 ? "N5" : "N6");
  }
  EXPECT_EQ(NetObjEntries(list)[0].fileOffset, 0);
  // Net 6 starts after the three records of net 5: 3 * 94 = 282. Net 7 wrote nothing and keeps -1.
  EXPECT_EQ(NetObjEntries(list)[1].fileOffset, 282);
  EXPECT_EQ(NetObjEntries(list)[2].fileOffset, -1);
  // Writing also deletes the reference for which no name could be built.
  EXPECT_TRUE(Refs(7)[0]->status & kSigStsDeleted);
}

TEST_F(NetlistWorkFile, PackingKeepsTheFirstOfEachNameAndRenumbersThePlaces) {
  EdtNetLogRec recs[4] = {};
  const char* names[] = {"A-1", "B-1", "A-1", "C-1"};
  for (int k = 0; k < 4; ++k) {
    // The block begins at 940, not 0, to show that packing renumbers from the first record's own
    // place.
    recs[k].ownOffset = 940 + 94 * k;
    recs[k].nextOffset = recs[k].ownOffset + 94;
    std::strcpy(recs[k].assPinName, names[k]);
  }
  ASSERT_EQ(DDM_EdtNetList_LogPack(recs, 4), 3);
  EXPECT_STREQ(recs[2].assPinName, "C-1");
  // "C-1" moves from the fourth slot to the third, so its place falls from 1222 to 1128 and the
  // record before it must point there.
  EXPECT_EQ(recs[2].ownOffset, 940 + 188);
  EXPECT_EQ(recs[1].nextOffset, 940 + 188);
  EXPECT_EQ(recs[2].nextOffset, -1);
}

TEST_F(NetlistWorkFile, AFailedWriteShowsTheSystemTextAndStops) {
  NamedPart("U1", {{0, 0, 0, 5, 0}});
  list = DDM_EdtNetList_NetObj_Create(ctx);
  tolva::test::MsgBoxScript::Expect("");
  EXPECT_EQ(DDM_EdtNetList_WriteTemp(ctx, view, -1, list), 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "ネットリスト編集");
}

}  // namespace
