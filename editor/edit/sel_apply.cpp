#include "editor/edit/sel_apply.h"

#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/via_kind.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_inverse.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_search.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_marked.h"
#include "editor/planes/plane_marked.h"

namespace {

// A line the level step re-inserted: its copy took the line's taper link,
// and a take-back hands the link back before the line is restored, so a
// taper page never has two owners.
struct LinkHandOver {
  by_flag::Found line, copy;
};
using HandOvers = std::vector<LinkHandOver>;

void HandTaperLinksBack(const HandOvers& list) {
  for (const LinkHandOver& h : list) {
    QNFigRec* line = by_flag::RecordAt<FigLineKind>(h.line);
    QNFigRec* copy = by_flag::RecordAt<FigLineKind>(h.copy);
    if (!line || !copy || !(line->status & kFigDeleted) || line->taperPage != DAMPageNo{}) continue;
    line->taperPage = copy->taperPage;
    copy->taperPage = DAMPageNo{};
  }
}

// The level step of a move or copy: marked lines and texts on other levels
// are re-inserted on 'level' (the old records deleted). Only edit types 3-6.
// The lines whose taper links went to their copies.
HandOvers LevelStep(int16_t level, const SelKindFilter& f) {
  HandOvers handed;
  if (f.editType < kEditCopyAll || f.editType > kEditMoveKind) return handed;
  const uint32_t mark = f.editType >= kEditMoveAll ? kSelMark : kSelNewMark;
  if (f.kinds[kSelLine])
    by_flag::LevelStep<FigLineKind>(mark, level, [&handed](by_flag::Found line, by_flag::Found copy) {
      QNFigRec* old = by_flag::RecordAt<FigLineKind>(line);
      if (!old || old->taperPage == DAMPageNo{}) return;
      old->taperPage = DAMPageNo{};
      handed.push_back({line, copy});
    });
  if (f.kinds[kSelText]) by_flag::LevelStep<TextMarkKind>(mark, level);
  if (f.kinds[kSelPlane]) PzbLevelMove(mark, level);
  return handed;
}

// del 1 deletes, 0 restores, every element carrying the mark.
void DeleteByMark(DDMContext* ctx, plat::Hwnd view, int which, int del) {
  const uint32_t mask = which == 1 ? kSelMark : kSelNewMark;
  PdvDeleteByFlag(mask, del);
  PdlDeleteByFlag(ctx, mask, del, 1);
  PdtDeleteMarkedSel(mask, del);
  PzbDeleteSelect(mask, del);
  PdpSymDeleteMarked(ctx, mask, del);
  SelMarkSetAll(ctx, view, which == 1 ? 3 : 5);
}

// A move of (dx, dy) taken back: the records its level step deleted come
// back and their copies go, then everything moves back by (-dx, -dy).
void MoveBack(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, const SelKindFilter& f,
              const HandOvers& handed) {
  SelMarkSetAll(ctx, view, 3);
  if (f.kinds[kSelLine]) {
    HandTaperLinksBack(handed);
    PdlDeleteByFlag(ctx, kFigDeleted | kSelMark, 0, 0);
    PdlDeleteByFlag(ctx, kSelNewMark, 1, 0);
  }
  if (f.kinds[kSelText]) {
    PdtDeleteMarkedSel(kTextDeleted | kSelMark, 0);
    PdtDeleteMarkedSel(kSelNewMark, 1);
  }
  if (f.kinds[kSelPlane]) {
    PzbDeleteSelect(kPlanePageDeleted | kSelMark, 0);
    PzbDeleteSelect(kSelNewMark, 1);
  }
  SelMarkSetAll(ctx, view, 4);
  if (f.kinds[kSelVia]) PdvMoveByFlag(kSelMark, dx, dy, 1);
  if (f.kinds[kSelLine]) PdlMoveByFlag(ctx, kSelMark, dx, dy, 1, 1, 0);
  if (f.kinds[kSelText]) PdtMoveMarkedSel(kSelMark, dx, dy, 1);
  if (f.kinds[kSelPlane]) PzbMoveSelect(kSelMark, 0, dx, dy);
  if (f.kinds[kSelPart]) PdpSymMoveMarked(ctx, kSelMark, 0, dx, dy);
  SelMarkSetAll(ctx, view, 1);
}

// 1 when every point stays in the area at every repeat.
bool Fits(const FmtXY* pts, int n, int32_t dx, int32_t dy, int32_t count) {
  for (int32_t k = 1; k <= count; ++k)
    for (int i = 0; i < n; ++i)
      if (!WorkAreaCheckShifted(pts[i].x, pts[i].y, k, dx, dy)) return false;
  return true;
}

// Walks the marked records of a kind until one leaves the area.
template <typename K, typename Points>
bool KindFits(int32_t dx, int32_t dy, int32_t count, Points points) {
  bool fits = true;
  by_flag::ForEachRecord<K>([&](DataPH*, int16_t, typename K::Rec& r) {
    if (!(r.status & kSelMark)) return true;
    FmtXY pts[5];
    const int n = points(r, pts);
    fits = Fits(pts, n, dx, dy, count);
    return fits;
  });
  return fits;
}

// The same over the pages of a kind whose page status (planes) or record
// (parts) holds the selection mark.
template <typename Points>
bool PagesFit(int kind, int32_t dx, int32_t dy, int32_t count, Points points) {
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
    FmtXY pts[5];
    const int n = points(p, pts);
    if (n && !Fits(pts, n, dx, dy, count)) return false;
  }
  return true;
}

}  // namespace

int SelAreaCheck(DDMContext* ctx, int32_t dx, int32_t dy, const SelKindFilter& f, int32_t count) {
  if (f.kinds[kSelVia] && !KindFits<FigViaKind>(dx, dy, count, [&](const QNFigRec& v, FmtXY* p) {
        PdvPadBox(ctx, v, &p[0], &p[1]);
        return 2;
      }))
    return 0;
  if (f.kinds[kSelLine] && !KindFits<FigLineKind>(dx, dy, count, [](const QNFigRec& r, FmtXY* p) {
        if (r.kind == kFigKindLine) {
          p[0] = {r.u.ends.x1, r.u.ends.y1}, p[1] = {r.u.ends.x2, r.u.ends.y2};
        } else {
          PDL_Arc_MinMaxPointGet(&r, &p[0], &p[1]);
        }
        return 2;
      }))
    return 0;
  if (f.kinds[kSelText] && !KindFits<TextMarkKind>(dx, dy, count, [](const TextRec& t, FmtXY* p) {
        p[0] = {t.x, t.y};
        for (int i = 0; i < 4; ++i) p[i + 1] = {t.corner[i].x, t.corner[i].y};
        return 5;
      }))
    return 0;
  if (f.kinds[kSelPlane] && !PagesFit(kKindPlanes, dx, dy, count, [](DataPH* p, FmtXY* pts) {
        if (!(dam_Get_status_of_DataPH(p) & kSelMark)) return 0;
        int32_t a[4];
        dam_Get_area_of_DataPH(p, a);
        RectCornersMake(MinMaxRect{a[0], a[1], a[2], a[3]}, pts);
        return 4;
      }))
    return 0;
  if (f.kinds[kSelPart] && !PagesFit(kKindParts, dx, dy, count, [](DataPH* p, FmtXY* pts) {
        const SymbolRec& s = *PdpSymRecord(p);
        if (dam_Get_cnt_of_DataPH(p) < 1 || !(s.head & kSelMark)) return 0;
        for (int k = 0; k < 4; ++k) pts[k] = {s.body[2 * k], s.body[2 * k + 1]};
        pts[4] = {s.x, s.y};
        return 5;
      }))
    return 0;
  return 1;
}

int32_t SelCopyMarked(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, int32_t count,
                      const SelKindFilter& f, int16_t level, EditBatch& batch) {
  const int16_t target = f.levelEdit ? level : 0;
  int32_t lines = 0;
  if (f.kinds[kSelVia]) PdvCopyByFlag(kSelMark, dx, dy, count);
  if (f.kinds[kSelLine]) lines = PdlCopyByFlag(ctx, kSelMark, target, dx, dy, count, 1);
  if (f.kinds[kSelText]) PdtCopyMarkedSel(kSelMark, target, dx, dy, count);
  if (f.kinds[kSelPlane]) PzbCopySelect(kSelMark, target, dx, dy, count);
  if (f.kinds[kSelPart]) PdpSymCopyMarked(ctx, kSelMark, dx, dy, count);
  SelMarkSetAll(ctx, view, 4);
  // Taken back: the copies (new-data marked) deleted, the sources' work
  // marks cleared.
  batch.Kind<EditInverseKind>().Record([view](DDMContext* c) {
    SelMarkSetAll(c, view, 5);
    DeleteByMark(c, view, 2, 1);
    PdlClearWorkByFlag(kSelMark, 0);
  });
  return lines;
}

void SelMoveMarked(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, const SelKindFilter& f,
                   int16_t level, EditBatch& batch) {
  SelMarkSetAll(ctx, view, 3);
  if (f.kinds[kSelVia]) PdvMoveByFlag(kSelMark, dx, dy, 0);
  if (f.kinds[kSelLine]) PdlMoveByFlag(ctx, kSelMark, dx, dy, 0, 1, f.levelEdit ? level : 0);
  if (f.kinds[kSelText]) PdtMoveMarkedSel(kSelMark, dx, dy, 0);
  if (f.kinds[kSelPlane]) PzbMoveSelect(kSelMark, 1, dx, dy);
  if (f.kinds[kSelPart]) PdpSymMoveMarked(ctx, kSelMark, 1, dx, dy);
  SelMarkSetAll(ctx, view, 2);
  HandOvers handed;
  if (f.levelEdit) {
    handed = LevelStep(level, f);
    SelMarkSetAll(ctx, view, 4);
  }
  batch.Kind<EditInverseKind>().Record(
      [view, dx, dy, f, handed](DDMContext* c) { MoveBack(c, view, dx, dy, f, handed); });
}

void SelDeleteMarked(DDMContext* ctx, plat::Hwnd view, EditBatch& batch) {
  DeleteByMark(ctx, view, 1, 1);
  batch.Kind<EditInverseKind>().Record([view](DDMContext* c) { DeleteByMark(c, view, 1, 0); });
}
