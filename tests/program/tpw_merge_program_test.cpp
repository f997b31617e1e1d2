// ＴＰＷ合成 in the running program: the notice, the file dialog, the point
// and the question answered as a user would; the other design's parts and
// nets arrive at the picked point with their clashing names changed, and a
// merge that fails leaves the design as it was once the command restored it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "core/base/grid/grid.h"
#include "core/db/files/design_file.h"
#include "core/db/files/tpw_format.h"
#include "core/db/parts/part_class.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_name.h"
#include "core/nets/sym_pages_internal.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "tests/core/exchange/merge_designs.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

// The other design: two parts of one shape and three nets.
bool OtherDesign(DDMContext* ctx) {
  if (!PDP_ModuleInit(ctx)) return false;
  DAMHandle* dam = DDM_GetDamHandle(ctx);
  DataPH* s = merge_frame_test::MergeTwoPadShape(dam, "SHP");
  const DAMPageNo shape = s->pageNo;
  return merge_frame_test::MergePlace(ctx, s, "R1", 0, 0) &&
         merge_frame_test::MergePlace(ctx, dAM_GetPage(dam, shape), "R2", 2 * kMm, 0) && merge_frame_test::MergeNet(ctx, 1, "N1") &&
         merge_frame_test::MergeNet(ctx, 2, "N2") && merge_frame_test::MergeNet(ctx, 3, "N3");
}

// The open design: a part R1 and a net N1 of its own.
bool OpenDesign(DDMContext* ctx) {
  if (!PDP_ModuleInit(ctx)) return false;
  return merge_frame_test::MergePlace(ctx, merge_frame_test::MergeTwoPadShape(DDM_GetDamHandle(ctx), "SHP"), "R1", 5 * kMm,
                                5 * kMm) &&
         merge_frame_test::MergeNet(ctx, 1, "N1");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Found {
  bool part = false;
  int32_t x = 0, y = 0;
  bool net = false;
};

Found Look(const char* assign, const char* net) {
  Found f;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  char name[32] = {};
  std::strncpy(name, assign, sizeof name - 1);
  if (SymPlace* p = DDM_GetSymFromName(ctx, name)) {
    f.part = true;
    f.x = p->originX;
    f.y = p->originY;
  }
  f.net = DDM_GetNetGrpData_Name(ctx, net) != nullptr;
  DDM_Close(ctx);
  return f;
}

// The open design as the design-file writer puts it, at a fixed time.
std::string Written(const char* name) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  EnvPathFile p{};
  std::strncpy(p.folder, plat::WindowsPath(tolva::test::TempDir()).c_str(), sizeof p.folder - 1);
  std::strncpy(p.file, name, sizeof p.file - 1);
  EXPECT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
  DDM_Close(ctx);
  return ReadBytes(tolva::test::TempDir() + name);
}

// The pages of a written design by number: code, counts, keys, area and
// data. Left out is what a reload renews without the design changing: the
// work-file block links of every header, and the pages that hold in-process
// tokens or addresses (environment, common figure settings, value-input
// parameters, check parameters).
std::map<DAMPageNo, std::string> DesignPages(const std::string& file) {
  std::map<DAMPageNo, std::string> pages;
  for (int i = 0; i < kTpwDirEntries; ++i) {
    TPWDirEntry e;
    std::memcpy(&e, file.data() + kTpwHeaderBytes + 16 * i, sizeof e);
    for (uint64_t at = e.offset, k = 0; k < uint64_t(e.count) && at + kDataPHBytes <= file.size(); ++k) {
      DataPH h;
      std::memcpy(&h, file.data() + at, sizeof h);
      const uint32_t code = h.dataCode & ~0xFu;
      h.prevBlock = h.nextBlock = 0;
      std::string image(reinterpret_cast<const char*>(&h), sizeof h);
      if (code != 0x2100 && code != 0x23B0 && code != 0x20E0 && code != 0x23D0)
        image.append(file, at + kDataPHBytes, h.pageSize - kDataPHBytes);
      pages[h.pageNo] = image;
      at += h.pageSize;
    }
  }
  return pages;
}

// Accepts the notice before the merge whenever it is up.
struct NoticeAccepter {
  QTimer poll;
  NoticeAccepter() {
    QObject::connect(&poll, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    poll.start(10);
  }
};

// The menu, the file (native, whole path), the point: waits for the
// question at the point.
bool StartMergeOf(Editor& editor, const std::string& path, QPoint at) {
  FileDialogScript::Answer(plat::WindowsPath(path));
  if (!editor.Menu("ＴＰＷ合成")) return false;
  if (!editor.WaitRequest(DIN_REQ_POINT)) return false;
  editor.MouseMove(at);
  editor.Click(at);
  return editor.WaitRequest(DIN_REQ_CLICK);
}

bool StartMerge(Editor& editor, const std::string& file, QPoint at) {
  return StartMergeOf(editor, tolva::test::TempDir() + file, at);
}

// The via table's rows: all of them, and those past the fixed ones.
struct ViaRows {
  int32_t used = 0;
  int32_t generated = 0;
};

int PlacedParts() {
  int n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) ++n;
  return n;
}

ViaRows CountViaRows() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  void* table = DDM_Open_ViaTable(ctx);
  ViaRows r;
  r.used = table ? TVT_Get_ViaTbl_UseNum(table) : -1;
  r.generated = r.used >= 1024 ? r.used - 1023 : 0;
  DDM_Close(ctx);
  return r;
}

TEST(ProgramTpwMerge, TheOtherDesignsPartsAndNetsArriveAtThePickedPoint) {
  ASSERT_TRUE(SaveDesign(OtherDesign, tolva::test::TempDir() + "other.tpw"));
  ASSERT_TRUE(MakeWorkFile(OpenDesign));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  NoticeAccepter notice;
  const QPoint at = editor.Pixel(20 * kMm, 20 * kMm);
  int32_t x = 0, y = 0;
  editor.Design(at, &x, &y);
  const FmtXY pick = GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), x, y);
  ASSERT_TRUE(StartMerge(editor, "other.tpw", at));
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  editor.Click(at);  // yes: merge here
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  // The parts and the nets the merge brought registered as they are
  // stored; one repaint of the whole view, nothing marked.
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()), (std::vector<std::string>{"1@12336*3", "1@409744", "1@675840*2", "1@409744", "1@675840*2"}));
  EXPECT_EQ(port.wholes.load(), 1);
  EXPECT_EQ(port.parts.load(), 0);
  EXPECT_EQ(MarkedFigures(), 0);

  const Found r1 = Look("R1_1", "1000");
  EXPECT_TRUE(r1.part) << "R1 clashed with the open design's R1";
  EXPECT_EQ(r1.x, pick.x);
  EXPECT_EQ(r1.y, pick.y);
  const Found r2 = Look("R2", "N2");
  EXPECT_TRUE(r2.part);
  EXPECT_EQ(r2.x, pick.x + 2 * kMm);
  EXPECT_TRUE(r1.net) << "N1 clashed: it is named by its new number";
  EXPECT_TRUE(r2.net);
  EXPECT_TRUE(Look("R1", "N3").part && Look("R1", "N3").net);

  editor.Click(at, true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

TEST(ProgramTpwMerge, AFailedMergeLeavesTheDesignAsItWas) {
  ASSERT_TRUE(SaveDesign(OtherDesign, tolva::test::TempDir() + "other.tpw"));
  // The first part's part type is lost: the reading passes, the merge refuses.
  std::string file = ReadBytes(tolva::test::TempDir() + "other.tpw");
  bool spoilt = false;
  for (size_t at = kTpwFirstRecord; at + kDataPHBytes <= file.size();) {
    DataPH h;
    std::memcpy(&h, file.data() + at, sizeof h);
    if ((h.dataCode & ~0xFu) == kPageCodeSymPlace && !spoilt) {
      const DAMPageNo none = MakeDAMPageNo(11, 30000);
      std::memcpy(file.data() + at + kDataPHBytes + 154, &none, sizeof none);
      spoilt = true;
    }
    if (h.pageSize < kDataPHBytes) break;
    at += h.pageSize;
  }
  ASSERT_TRUE(spoilt);
  WriteBytes(tolva::test::TempDir() + "spoilt.tpw", file);
  // The open design as a load leaves it (a load numbers the elements anew,
  // as the command's restore does).
  ASSERT_TRUE(SaveDesign(OpenDesign, tolva::test::TempDir() + "open.tpw"));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  std::tm fixed{};
  fixed.tm_year = 126, fixed.tm_mon = 11, fixed.tm_mday = 15, fixed.tm_hour = 12;
  plat::FixClock(fixed);
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(tolva::test::TempDir() + "open.tpw"));
  editor.Settle();
  const std::string before = Written("before.tpw");
  NoticeAccepter notice;
  const QPoint at = editor.Pixel(20 * kMm, 20 * kMm);
  ASSERT_TRUE(StartMerge(editor, "spoilt.tpw", at));
  MsgBoxScript::Expect("部品情報データが見つかりません。");
  MsgBoxScript::Expect("元のデータに戻します");
  editor.Click(at);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_FALSE(Look("R2", "N3").part);
  EXPECT_FALSE(Look("R2", "N3").net);
  const auto after = DesignPages(Written("after.tpw")), was = DesignPages(before);
  std::string differing;
  for (const auto& [no, image] : was) {
    const auto it = after.find(no);
    if (it == after.end() || it->second != image) differing += " " + std::to_string(no);
  }
  EXPECT_EQ(after.size(), was.size());
  EXPECT_EQ(differing, "") << "pages that differ";
}

// A merge adds no more via rows than the other design brings: the sample
// board merged into itself, twice.
TEST(ProgramTpwMerge, AMergeAddsNoEmptyViaRows) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  const std::string sample = plat::ProgramFolder() + sample_board::kFileName;
  ASSERT_TRUE(editor.OpenDesign(sample));
  editor.Settle();
  NoticeAccepter notice;
  const ViaRows first = CountViaRows();
  const int parts = PlacedParts();
  ASSERT_GT(parts, 0);
  const QPoint at = editor.Pixel(20 * kMm, 20 * kMm);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(StartMergeOf(editor, sample, at));
    editor.Click(at);  // yes
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    EXPECT_EQ(PlacedParts(), (round + 1) * parts) << "the sample's parts arrived";
    const ViaRows now = CountViaRows();
    EXPECT_LE(now.generated - first.generated, round * first.generated) << "rows " << first.used << " -> " << now.used;
    editor.Click(at, true, true);  // finish
    ASSERT_TRUE(editor.WaitIdle());
  }
}

}  // namespace
