// 信号線合成 in the running program: the file dialog, the point and the
// answer as a user gives them; the other design's strings and vias arrive at
// the picked point under the open design's nets of the same names, and a
// design that names a net the open design lacks leaves it as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/files/design_file.h"
#include "core/db/files/tpw_format.h"
#include "core/db/parts/part_class.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/core/exchange/merge_designs.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

// Gives rows 1 and 2 of the level table the same number, layer and level code. Both design
// builders call it first, so the two designs agree on the levels their wiring uses. It takes no
// context and writes straight into the table page that TLV_Get_TlvClass() returns.
void WiringLevels() {
  auto* rows = reinterpret_cast<LevelRec*>(static_cast<char*>(DAM_GetPageData(TLV_Get_TlvClass())) + kLevelRowsOffset);
  for (int16_t k = 1; k <= 2; ++k) {
    rows[k].number = k;
    rows[k].layer = k;
    rows[k].levelCode = 2;
    rows[k].flags = 0;
  }
}

// The other design: GND numbered 3 with a string and a via; 'extra' adds a
// net the open design lacks.
bool OtherDesign(DDMContext* ctx, bool extra) {
  WiringLevels();
  if (!merge_frame_test::MergeNet(ctx, 3, "GND")) return false;
  const FmtXY pts[] = {{0, 0}, {kMm, 0}, {kMm, kMm}};
  // The buffer holds a 54-byte head and 26 bytes for each of the three points, 132 bytes in all.
  // It has to grow with pts.
  std::vector<uint8_t> s(size_t(54 + 26 * 3));
  DDM_MakeFmtSigLine(ctx, 1, 1, -1, 0, 3, 3, pts, s.data());
  if (DDM_RegistorSigLine(ctx, s.data(), 3, "GND", "") <= 0) return false;
  SigVia v{};
  // The via sits on the string's corner at (kMm, 0), an offset the first test looks for again
  // relative to the picked point.
  DDM_MakeFmtSigVia(ctx, 1, -1, 0, kMm, 0, &v);
  if (!DDM_RegistorSigVia(ctx, &v, 3, "GND", "", nullptr)) return false;
  return !extra || merge_frame_test::MergeNet(ctx, 4, "SIG");
}

// The open design: VCC numbered 3 and GND numbered 7.
bool OpenDesign(DDMContext* ctx) {
  WiringLevels();
  // VCC takes the number 3 that GND has in the other design, so a merge that went by number
  // instead of name would put the wiring on VCC and show up in Look(3).
  return merge_frame_test::MergeNet(ctx, 3, "VCC") && merge_frame_test::MergeNet(ctx, 7, "GND");
}

struct NetData {
  int strings = 0;
  std::vector<FmtXY> vias;
};

// Counts a net's string pages and collects the positions of its live vias from the work store. A
// net that is not found gives zero strings and no vias.
NetData Look(int32_t net) {
  NetData out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (const NetGrpData* g = DDM_GetNetGrpData(ctx, net)) {
    for (int32_t i = 0; i < NetGrpListRoom(g); ++i) {
      if (NetGrpDataPage(ctx, g, i, kPageCodeSigString)) ++out.strings;
      if (void* page = NetGrpDataPage(ctx, g, i, kPageCodeSigVia))
        for (int32_t k = 0, n = SigPageCount(ctx, page); k < n; ++k)
          if (auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, k)); v && !(v->status & 1))
            out.vias.push_back({v->x, v->y});
    }
  }
  DDM_Close(ctx);
  return out;
}

// Saves the work store under the given name in the test folder and returns the file's bytes, so
// that two states of the design can be compared.
std::string Written(const char* name) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  EnvPathFile p{};
  std::strncpy(p.folder, plat::WindowsPath(tolva::test::TempDir()).c_str(), sizeof p.folder - 1);
  std::strncpy(p.file, name, sizeof p.file - 1);
  EXPECT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
  DDM_Close(ctx);
  std::ifstream f(tolva::test::TempDir() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The pages of a written design by number, less what a reload renews
// without the design changing (block links, and the pages of in-process
// tokens and addresses).
std::map<DAMPageNo, std::string> DesignPages(const std::string& file) {
  std::map<DAMPageNo, std::string> pages;
  // Each 16-byte directory entry gives the offset of a run of blocks and their count. The blocks
  // lie end to end, so the walk steps by each block's own pageSize, and it stops early if a header
  // would run past the end of the file.
  for (int i = 0; i < kTpwDirEntries; ++i) {
    TPWDirEntry e;
    std::memcpy(&e, file.data() + kTpwHeaderBytes + 16 * i, sizeof e);
    for (uint64_t at = e.offset, k = 0; k < uint64_t(e.count) && at + kDataPHBytes <= file.size(); ++k) {
      DataPH h;
      std::memcpy(&h, file.data() + at, sizeof h);
      // The low four bits are dropped before the comparison, so 0x2103 counts as 0x2100.
      const uint32_t code = h.dataCode & ~0xFu;
      h.prevBlock = h.nextBlock = 0;
      std::string image(reinterpret_cast<const char*>(&h), sizeof h);
      // Pages of these four codes keep only their header in the image: their number, code and size
      // are still compared, their contents are not.
      if (code != 0x2100 && code != 0x23B0 && code != 0x20E0 && code != 0x23D0)
        image.append(file, at + kDataPHBytes, h.pageSize - kDataPHBytes);
      pages[h.pageNo] = image;
      at += h.pageSize;
    }
  }
  return pages;
}

// Accepts whatever modal QDialog is up, looking every 10 ms from the event loop, so a notice can't
// hold up the test's waits. It works for as long as the object is in scope.
struct NoticeAccepter {
  QTimer poll;
  NoticeAccepter() {
    QObject::connect(&poll, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    poll.start(10);
  }
};

// Takes the merge as far as its yes/no question and leaves that open; the caller's next click
// answers it. The file answer is queued before the menu is chosen because the command asks for the
// file first.
bool StartMerge(Editor& editor, const std::string& file, QPoint at) {
  FileDialogScript::Answer(plat::WindowsPath(tolva::test::TempDir() + file));
  if (!editor.Menu("信号線合成")) return false;
  if (!editor.WaitRequest(DIN_REQ_POINT)) return false;
  editor.MouseMove(at);
  editor.Click(at);
  return editor.WaitRequest(DIN_REQ_CLICK);
}

TEST(ProgramSignalLineMerge, StringsAndViasArriveAtThePickUnderTheOpenNetsOfTheirNames) {
  ASSERT_TRUE(SaveDesign([](DDMContext* c) { return OtherDesign(c, false); }, tolva::test::TempDir() + "lines.tpw"));
  ASSERT_TRUE(MakeWorkFile(OpenDesign));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  NoticeAccepter notice;
  const QPoint at = editor.Pixel(20 * kMm, 20 * kMm);
  int32_t x = 0, y = 0;
  editor.Design(at, &x, &y);
  // A pixel seldom falls exactly on a grid point, so the expected position is rounded to the input
  // grid before the vias are compared with it.
  const FmtXY pick = GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), x, y);
  ASSERT_TRUE(StartMerge(editor, "lines.tpw", at));
  editor.Click(at);  // yes: merge here
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const NetData gnd = Look(7);
  EXPECT_EQ(gnd.strings, 1);
  ASSERT_EQ(gnd.vias.size(), 1u);
  EXPECT_EQ(gnd.vias[0].x, pick.x + kMm);
  EXPECT_EQ(gnd.vias[0].y, pick.y);
  EXPECT_EQ(Look(3).strings, 0) << "VCC shares the other GND's number only";
  editor.Click(at, true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
}

TEST(ProgramSignalLineMerge, ANetTheOpenDesignLacksLeavesItAsItWas) {
  ASSERT_TRUE(SaveDesign([](DDMContext* c) { return OtherDesign(c, true); }, tolva::test::TempDir() + "extra.tpw"));
  ASSERT_TRUE(SaveDesign(OpenDesign, tolva::test::TempDir() + "open.tpw"));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  std::tm fixed{};
  fixed.tm_year = 126, fixed.tm_mon = 11, fixed.tm_mday = 15, fixed.tm_hour = 12;
  // Fixed before the editor starts, so that both saves run at the same clock time and a written
  // time can't make them differ.
  plat::FixClock(fixed);
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(tolva::test::TempDir() + "open.tpw"));
  editor.Settle();
  // Taken before the merge starts, as the state that the refused merge has to restore.
  const std::string before = Written("before.tpw");
  NoticeAccepter notice;
  const QPoint at = editor.Pixel(20 * kMm, 20 * kMm);
  ASSERT_TRUE(StartMerge(editor, "extra.tpw", at));
  // Both messages are queued before the click that answers the question, since that click sets off
  // the refusal.
  MsgBoxScript::Expect("ネット番号が一致しません。合成できません");
  MsgBoxScript::Expect("元のデータに戻します");
  editor.Click(at);
  ASSERT_TRUE(editor.WaitIdle());
  // GND exists in both designs, yet its string must not stay behind: one missing net undoes the
  // whole merge.
  EXPECT_EQ(Look(7).strings, 0);
  // Compared inside EXPECT_TRUE, as EXPECT_EQ would print the binary pages on a mismatch.
  EXPECT_TRUE(DesignPages(Written("after.tpw")) == DesignPages(before));
}

}  // namespace
