// A small design for reading routed results back: levels 1 and 2 on layers
// 1 and 2, line rows of 0.2 and 0.1 mm, via rows "VIA" (1) and "VIA12" (2)
// with lands on both levels, nets A (7) and B (8); the file written into
// the test's folder and imported as the confirming click would.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "core/tables/line_table.h"
#include "editor/exchange/spin_cmd.h"
#include "tests/editor/exchange/dsn_structure_fixture.h"

namespace spin_test {

using tolva::test::MsgBoxScript;

struct Seg {
  int16_t level;
  int32_t lineNo, net, x1, y1, x2, y2;
  auto operator<=>(const Seg&) const = default;
};
struct ViaAt {
  int32_t viaNo, net, x, y;
  auto operator<=>(const ViaAt&) const = default;
};

struct SpinDesign : dsn_test::StructureDesign {
  SpinRun run;
  std::deque<int> answers;  // for the reader's questions, in order
  std::vector<std::string> asked;

  void SetUp() override {
    StructureDesign::SetUp();
    MsgBoxScript::Clear();
    LineWidth(1, 20000);
    LineWidth(2, 10000);
    Choose(1, kDsnSignal, 1);
    Choose(2, kDsnSignal, 2);
    Via(1, 1, {1, 2});
    Via(2, 12, {1, 2});
    Net(7, "A");
    Net(8, "B");
    run.ask = [this](const std::string& text, const std::string&, unsigned) {
      asked.push_back(text);
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return int(plat::IDNO);
      }
      const int a = answers.front();
      answers.pop_front();
      return a;
    };
  }
  void LineWidth(int32_t lineNo, int32_t width) {
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                           size_t(lineNo) * sizeof(ZLinTbl));
    row->aptNo = 0;
    row->width = width;
  }
  static std::string Path(const char* name = "in.spw") { return plat::WindowsPath(tolva::test::TempDir() + name); }
  static void WriteFile(const std::string& bytes, const char* name = "in.spw") {
    tolva::test::WriteFileBytes(tolva::test::TempDir() + name, bytes);
  }
  // Writes the file and imports it.
  void Import(const std::string& bytes) {
    WriteFile(bytes);
    SpIn_Import(ctx, nullptr, Path(), &run);
  }
  std::string Summary() { return Text("SpIn.sum"); }

  // The design's signal lines (the fixture's net strings on level 20 left
  // out) and vias, sorted.
  std::vector<Seg> Segments() {
    std::vector<Seg> out;
    Walk([&](const DDMLRec& r, bool) {
      const auto& e = r.fig.u.ends;
      if (r.level != 20) out.push_back({r.level, r.fig.tableNo, r.fig.lgNet, e.x1, e.y1, e.x2, e.y2});
    }, false);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<ViaAt> Vias() {
    std::vector<ViaAt> out;
    Walk([&](const DDMLRec& r, bool) { out.push_back({r.fig.tableNo, r.fig.lgNet, r.fig.p.pos.x, r.fig.p.pos.y}); },
         true);
    std::sort(out.begin(), out.end());
    return out;
  }
  template <typename Fn>
  void Walk(Fn fn, bool vias) {
    SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
    SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr;
    DDMLHead* list = nets ? (vias ? DDM_SigToDDMV(ctx, nets) : DDM_SigToDDML(ctx, nets, 0, 0)) : nullptr;
    for (int32_t i = 0; list && i < list->count; ++i) fn(DDML_Records(list)[i], vias);
    MemFree(nullptr, list, "test");
    if (nets) DDM_SelectObjFree(ctx, nets);
    if (cond) DDM_DelSelCondition(ctx, cond);
  }
  // Marks every signal line (but the fixture's) and via deleted.
  void DeleteWiring() {
    Walk([&](const DDMLRec& r, bool) {
      auto* s = static_cast<SigStringData*>(const_cast<void*>(r.source));
      if (s && r.level != 20) s->status |= kSigStsDeleted;
    }, false);
    Walk([&](const DDMLRec& r, bool) {
      if (auto* v = static_cast<SigVia*>(const_cast<void*>(r.source))) v->status |= kSigStsDeleted;
    }, true);
  }
};

}  // namespace spin_test
