// A seeded board of parts, nets, strings and signal vias with every part's
// outline on a silk level: 1.5 mm beyond its end pads, 0.6 mm above and below
// their centres, so its long sides run across the part's pads, and an
// environment table as a design has. The silk-cut bench and the silk-cut
// walk tests use it.
#pragma once
#include <algorithm>
#include <climits>
#include <memory>
#include <tuple>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "core/tables/via_display_slots.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/part_panels.h"
#include "tests/support/seeded_board.h"

namespace silk_outline_board {

inline constexpr int16_t kSilkLevel = 6;
inline constexpr int32_t kSilkRow = 1;  // 0.2 mm

struct Design : void_passes_test::VoidDesign {
  void TestBody() override {}
};

struct SilkBoard {
  std::unique_ptr<Design> board;
  std::vector<MinMaxRect> outlines;
  std::vector<FmtXY> picks;  // a point on each part's upper outline side

  explicit SilkBoard(const seeded_board::Params& def, uint32_t storeBytes) {
    board = std::make_unique<Design>();
    board->storeBytes = storeBytes;
    board->SetUp();
    ENV_Initialize(board->ctx);  // as every design has it: the searches keep their positions there
    seeded_board::Build(*board, def);
    board->SetLevel(kSilkLevel, 0, 5);
    TblOut_SetItemKind(board->Vias(), 0, 1);  // the cut-target VIA layer: level 1
    PDL_ModuleInit(board->ctx);
    SilkSettings& s = SILK_Settings();
    s.viaPin = 1, s.cutTexts = 0, s.smdMode = 0, s.clearance = 0.2;
    for (DataPH* p = dam_PrevPage(nullptr, kKindPartPins, 0, 0); p; p = dam_PrevPage(p, kKindPartPins, 0, 0)) {
      MinMaxRect b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
      const auto* pins = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(p); ++i)
        b = {std::min(b.minx, pins[i].p.pos.x), std::min(b.miny, pins[i].p.pos.y), std::max(b.maxx, pins[i].p.pos.x),
             std::max(b.maxy, pins[i].p.pos.y)};
      if (b.minx <= b.maxx) outlines.push_back({b.minx - 150000, b.miny - 60000, b.maxx + 150000, b.maxy + 60000});
    }
    for (const MinMaxRect& o : outlines) {
      const FmtXY c[4] = {{o.minx, o.miny}, {o.maxx, o.miny}, {o.maxx, o.maxy}, {o.minx, o.maxy}};
      for (int k = 0; k < 4; ++k) {
        QNFigRec r{};
        PDL_MakeNewQNLine(kFigKindLine, &r, kSilkRow, -1, -1, -1, c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y);
        DataPH* page = nullptr;
        PDL_InsertNewData(kSilkLevel, &r, &page);
      }
      picks.push_back({o.minx + 150000 + 63500, o.maxy});
    }
  }
  ~SilkBoard() { board->TearDown(); }
};

// Every signal via of every net as the listing of vias gives them (status
// copied, the stored via as source).
inline std::vector<DDMLRec> ListedSigVias(DDMContext* ctx) {
  std::vector<DDMLRec> out;
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  if (any) DDM_DelSelCondition(ctx, any);
  DDMLHead* list = nets ? DDM_SigToDDMV2(ctx, nets) : nullptr;
  for (int32_t i = 0, n = list ? DDM_GetDDMLDataNum(list) : 0; i < n; ++i) out.push_back(DDML_Records(list)[i]);
  if (list) MemFree(nullptr, list, nullptr);
  if (nets) DDM_SelectObjFree(ctx, nets);
  return out;
}

// The live silk records as (kind, ends, status), oldest page first.
using SilkRec = std::tuple<int16_t, int32_t, int32_t, int32_t, int32_t, uint32_t>;
inline std::vector<SilkRec> LiveSilk() {
  std::vector<SilkRec> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (level == kSilkLevel && !(r.status & kFigDeleted))
      out.emplace_back(r.kind, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2, r.status);
    return true;
  });
  return out;
}

}  // namespace silk_outline_board
