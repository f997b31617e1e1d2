// Figure lines and signal lines of a level as line primitives of the design
// rule check (see drc_conv_lines.h). Tapers are split into their pieces, each
// kept in the run's taper shape buffer (the primitives point at them), which
// holds at most 32,000: both figure line conversions stop there, since a line
// check without all tapers would miss conflicts.
#include <cstdio>

#include "core/base/check/check_strings.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_check_shapes.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr char kHeapCaption[] = "DRC";
constexpr uint32_t kLineTypeMask = 0x3;
constexpr uint32_t kLineTypeDashed = 2;

struct LineWalk {
  DDMContext* ctx;
  plat::Hwnd owner;
  int16_t level;
  DrcTable<DRCLA>* items;
  bool wiring;      // the wiring and keep-out form (DrcZLinConv_Lin2)
  bool skipDashed;
  bool noTaper;
  int32_t* warning;
  const char* reportPath;
};

DRCLA Primitive(DDMContext* ctx, const QNFigRec& rec) {
  DRCLA d{};
  drcPdlDataSet(ctx, &d, &rec);
  return d;
}

void ShowTaperOverflow(plat::Hwnd owner) {
  SHELL_Port().MessageBeep(plat::MB_OK);
  SHELL_Port().MessageBox(owner, EDT_LoadString(EDS_DRC_TAPER_OVERFLOW), QNT_LoadString(kIdsDrcCaption),
                          plat::MB_OK | plat::MB_ICONERROR);
}

// The line's tapers, piece by piece; false when the buffer became full.
bool AddTapers(const LineWalk& w, const QNFigRec& rec) {
  int32_t count = 0;
  void* page = drcLineTaperData(w.ctx, rec, &count);
  if (!page) return true;
  DrcTable<QNFigRec>& buffer = DrcRun_State().shapes.taperShapes;
  buffer.Reserve(kDrcTaperShapeMax);  // never moves: primitives point into it
  for (int32_t i = 0; i < count; ++i) {
    DDMLHead* list = DDM_FigTaper2ddml(w.ctx, FigTaperPageRecord(page, i), nullptr);
    if (!list) continue;
    const DDMLRec* pieces = DDML_Records(list);
    bool full = false;
    for (int32_t k = 0; k < list->count && !full; ++k) {
      QNFigRec& copy = buffer.Append();
      copy = pieces[k].fig;
      DRCLA d = Primitive(w.ctx, copy);
      d.level = w.level;
      if (w.wiring) {
        d.net = rec.phNet;
        d.flags &= kDrclaFlagArc;  // no status bits of the taper; an arc stays an arc
        d.rule = 0;
      }
      w.items->Append() = d;
      full = buffer.count >= kDrcTaperShapeMax;
    }
    MemFree(w.ctx->owner, list, kHeapCaption);
    if (full) {
      ShowTaperOverflow(w.owner);
      return false;
    }
  }
  return true;
}

// Appends the bad arc's line to the report; false when it could not be
// written (the file services have shown why).
bool ReportBadArc(const LineWalk& w, const DRCLA& arc) {
  const GrdObject* grid = SYS_GetGridBlock(w.ctx);
  const FmtXY o = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
  char line[256];
  std::snprintf(line, sizeof line, EDT_LoadString(EDS_DRC_BAD_ARC), w.level, (arc.x1 - o.x) / kUnitsPerMm,
                (arc.y1 - o.y) / kUnitsPerMm, (arc.x2 - o.x) / kUnitsPerMm, (arc.y2 - o.y) / kUnitsPerMm);
  DrcHandle h = DrcFile_Open(w.owner, w.reportPath, false);
  if (!h) return false;
  const int written = DrcFile_Write(w.owner, h, plat::ToSjis(line).c_str());
  return DrcFile_Close(w.owner, h) != 0 && written != 0;
}

// One figure line record; false when the conversion must stop.
bool AddLine(const LineWalk& w, const QNFigRec& rec) {
  const bool dashed = (TLL_GetLineType(w.ctx, rec.tableNo) & kLineTypeMask) == kLineTypeDashed;
  if (dashed && w.skipDashed) return true;
  if (dashed && w.warning) *w.warning = 1;
  DRCLA d = Primitive(w.ctx, rec);
  if (w.wiring && d.kind == kDrclaArc && DrcArcStructCheck_noLimit(&d) == 0) {
    if (!ReportBadArc(w, d)) return false;
    if (w.warning) *w.warning = 2;
  }
  d.level = w.level;
  if (w.wiring) d.rule = 0;
  w.items->Append() = d;
  return w.noTaper || AddTapers(w, rec);
}

int Convert(const LineWalk& w) {
  for (DataPH* page = dam_PrevPage(nullptr, kKindFigLines, 1, w.level); page;
       page = dam_PrevPage(page, kKindFigLines, 1, w.level)) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
      if (FigIsDeleted(recs[i]) || !FigKindIsLineOrArc(recs[i].kind)) continue;
      if (!AddLine(w, recs[i])) return 0;
    }
  }
  return 1;
}

}  // namespace

int DrcZLinConv_Lin(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items, int skipDashed, int noTaper) {
  return Convert(LineWalk{ctx, SHELL_Port().ViewWindow(), level, items, false, skipDashed != 0, noTaper != 0,
                          nullptr, nullptr});
}

int DrcZLinConv_Lin2(DDMContext* ctx, plat::Hwnd owner, int32_t* warning, int16_t level, DrcTable<DRCLA>* items,
                     const char* reportPath) {
  return Convert(LineWalk{ctx, owner, level, items, true, false, false, warning, reportPath});
}

int DrcSLinConv_Lin(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items) {
  int32_t count = 0;
  DRCLA* array = DDM_SigToDRCLA_forHat(ctx, level, nullptr, &count);
  for (int32_t i = 0; array && i < count; ++i) items->Append() = array[i];
  if (array) MemFree(ctx->owner, array, kHeapCaption);
  return 1;
}
