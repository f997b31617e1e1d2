// The picks of the number-update commands (see no_update_picks.h).
//
// NOTES ON THE DESIGN
// (1) Every pick is held in the command's edit batch, by page and index
//     (pages may move between handler calls): signal data in SigShownKind,
//     figure vias in FigToldKind, pins in PinEditKind. The core's number
//     updates tell the members of each change they make, so the kinds tell
//     the holds alone.
// (2) Box pins carry the mark bit 2 from the box to the release; the bit is
//     cleared from every pin before the next box and at the release.
// (3) The refusals tell the counts as the operations give them: the
//     selected count and the count that cannot take the number.
// (4) Picked signal data (vias, line sections, a chain) is highlighted and
//     locked at the pick, marked in use for the change, and at the release
//     unmarked, sent with its records and released. Figure vias and pins
//     are highlighted and locked at the pick, marked in use for the change
//     (no second lock) and let go at the release; figure vias and the
//     single pin then ask the members to redraw, a box of pins is told by
//     its locks alone.
#include "editor/routing/no_update_picks.h"

#include <algorithm>
#include <cstdio>

#include "core/base/heap/heap.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch_fig_told.h"
#include "core/editops/edit_batch_holds.h"
#include "core/editops/edit_batch_pin.h"
#include "core/editops/edit_batch_sig_shown.h"
#include "core/editops/def_via_number_update.h"
#include "core/editops/line_number_update.h"
#include "core/editops/via_number_update.h"
#include "core/select/box_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr uint32_t kMark = 2;
constexpr const char* kDefCaption = "定義Ｖ番号更新";
constexpr const char* kViaCaption = "ＶＩＡ番号更新";
constexpr const char* kLockCaption = "VIA番号更新";
constexpr const char* kLineCaption = "ライン番号更新";

bool Caught(const SelectObj* sel) { return sel && sel->grpNum > 0 && sel->grp[0] && sel->grp[0]->count > 0; }
int32_t Count(const SelectObj* sel) { return Caught(sel) ? sel->grp[0]->count : 0; }

std::string Counted(const char* format, int32_t selected, int32_t failing) {
  char b[256];
  std::snprintf(b, sizeof b, format, static_cast<int>(selected), static_cast<int>(failing));
  return b;
}

// A picked figure via: locked, its change made and told by the core's
// number update.
constexpr FigToldKind::Told kViaHold{true, false};

}  // namespace

int32_t FigViaListFilterDefViaNo(const SelCondition* cond, std::vector<by_flag::Found>& list) {
  const int32_t target = cond ? cond->number : 0;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const by_flag::Found& f) {
                              const QNFigRec* v = by_flag::RecordAt<FigViaKind>(f);
                              // Figure vias keep their defined-via number in
                              // the physical-net word.
                              if (!v || v->pinNo <= 0) return true;
                              if (target == 0) return false;
                              return !(v->phNet == target || (target == -1 && v->phNet <= 0));
                            }),
             list.end());
  return static_cast<int32_t>(list.size());
}

int32_t PinBoxMarkByNo(DDMContext* ctx, const SelCondition* cond, int defVia, int clear, FmtXY a, FmtXY b,
                       uint32_t mask) {
  const MinMaxRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const int32_t target = cond ? cond->number : 0;
  const int32_t n = PdpPinBoxMarkLevel(ctx, clear, box, mask, defVia, target);
  by_flag::ForEach<PinKind>(mask, by_flag::Match::Any,
                            [&](DataPH*, int16_t, QNFigRec& pin) { PinEditKind::TellMarked(pin); });
  return n;
}

void NoPick::Message(const char* text, const char* caption) const {
  SHELL_Port().ViewMessageBox(c.view, text, caption, plat::MB_OK);
}

FmtXY NoPick::Tolerance() const { return RouteTolerance(c); }

void NoPick::HoldSignal(SelectObj* sel) {
  s.sel = sel;
  s.batch = EditBatch(c.view);
  s.batch.Kind<SigShownKind>().ShowPlain(c.ctx, c.view, sel, SigMarks{SigMarker::kNone, 0, 1, 1},
                                         SigShownKind::Tell::kLocks);
}

bool NoPick::Holding() const { return s.sel || !s.batch.Empty(); }

bool NoPick::Catch(FmtXY a, FmtXY b) {
  const bool box = s.mode == 2;
  const int32_t x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y), x2 = std::max(a.x, b.x), y2 = std::max(a.y, b.y);
  int32_t locked = 0;
  switch (Cmd().target) {
    case NoTarget::kSigVia: {
      SelectObj* sel = box ? DDM_SigViaCatch_Box(c.ctx, s.cond, x1, y1, x2, y2, Cmd().defVia, &locked)
                           : DDM_SigDispViaNotLockCatch(c.ctx, s.cond, a.x, a.y, &locked);
      if (locked && (box || !Caught(sel))) Message(box ? "ロックされた信号VIAがありました" : "ロックされています", kLockCaption);
      if (Caught(sel) && !box && !DDM_SigViaCatch_CheckSameViaNo(c.ctx, s.cond, &sel->grp[0]->data[0], Cmd().defVia)) {
        DDM_SelectObjFree(c.ctx, sel);
        sel = nullptr;
      }
      if (!Caught(sel)) {
        if (sel) DDM_SelectObjFree(c.ctx, sel);
        return false;
      }
      HoldSignal(sel);
      return true;
    }
    case NoTarget::kLine: {
      const FmtXY tol = Tolerance();
      SelectObj* sel = nullptr;
      if (box) {
        sel = DDM_SigLineCatch_Box(c.ctx, s.cond, x1, y1, x2, y2, tol.x, tol.y, &locked);
        if (locked) Message("ネットをロックされた信号線があります", kLineCaption);
      } else {
        sel = DDM_SigLineCatch_Single(c.ctx, s.cond, a.x, a.y, tol.x, tol.y, &locked);
        if (!Caught(sel) && locked) Message("ロックされています", kLineCaption);
        if (Caught(sel) && s.mode == 4) {
          // The whole net of the picked line, with the target when set.
          int32_t net = 0, word = 0;
          DDM_NetSelDataNetno(c.ctx, sel, 0, 0, &net, &word, nullptr, nullptr);
          DDM_SelectObjFree(c.ctx, sel);
          sel = DDM_SigDataUpdateNetLineCatch(c.ctx, net, TargetNo());
        }
      }
      if (!Caught(sel)) {
        if (sel) DDM_SelectObjFree(c.ctx, sel);
        return false;
      }
      HoldSignal(sel);
      return true;
    }
    case NoTarget::kFigVia: {
      std::vector<by_flag::Found> figs;
      if (box) {
        if (PdvCatchList* list = PdvCatchToList(c.ctx, x1, y1, x2, y2)) {
          const by_flag::Found* found = list->entries;
          for (int32_t i = 0; i < list->count; ++i) figs.push_back(found[i]);
          MemFree(nullptr, list, "NoPick");
        }
        FigViaListFilterDefViaNo(s.cond, figs);
      } else if (QnViaCatchBlock* hit = DDM_QnViaCatch_Single(c.ctx, s.cond, a.x, a.y)) {
        const QNFigRec* via = hit->via;
        MemFree(nullptr, hit, "NoPick");
        const by_flag::Found f = by_flag::FindFirst<FigViaKind>([&](int16_t, QNFigRec& r) { return &r == via; });
        if (f.serial >= 0) figs.push_back(f);
      }
      s.batch = EditBatch(c.view);
      FigToldKind& vias = s.batch.Kind<FigToldKind>();
      for (const by_flag::Found& f : figs)
        if (QNFigRec* v = by_flag::RecordAt<FigViaKind>(f))
          vias.Touch(c.ctx, c.view, dam_GetDataInPage(FigViaKind::kKind, f.serial), v, kViaHold);
      if (s.batch.Empty()) return false;
      EditBatch_RedrawRequest();
      return true;
    }
    case NoTarget::kPin: {
      if (box) {
        if (PinBoxMarkByNo(c.ctx, s.cond, Cmd().defVia, 1, a, b, kMark) < 1) {
          PdpPinClearStatus(kMark);
          return false;
        }
        s.pinsMarked = true;
        s.batch = EditBatch(c.view);
        by_flag::ForEach<PinKind>(kMark, by_flag::Match::Any, [&](DataPH* page, int16_t, QNFigRec& pin) {
          s.batch.Kind<PinEditKind>().Touch(c.ctx, c.view, page, &pin, false, PinEditKind::Told::kByMutator);
        });
        return true;
      }
      DataPH* page = nullptr;
      QNFigRec* pin = PdpPinSearchPoint(c.ctx, a.x, a.y, &page);
      if (!pin || !page) return false;
      if (const int32_t target = TargetNo()) {
        int32_t number = pin->tableNo;
        if (Cmd().defVia) {
          void* vias = DDM_Open_ViaTable(c.ctx);
          const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, pin->tableNo) : nullptr;
          number = row ? TVT_Get_DefViaNo(row) : 0;
        }
        if (number != target) return false;
      }
      s.batch = EditBatch(c.view);
      return s.batch.Kind<PinEditKind>().Touch(c.ctx, c.view, page, pin, true, PinEditKind::Told::kByMutator);
    }
  }
  return false;
}

void NoPick::Change() {
  const int32_t after = Cmd().getAfter();
  switch (Cmd().target) {
    case NoTarget::kSigVia: {
      s.batch.Kind<SigShownKind>().Remark(c.ctx, 0, 1, 1);
      const int32_t selected = Count(s.sel);
      if (Cmd().defVia) {
        const int32_t can = DDM_SigDataUpdateDefViaNo_Via(c.ctx, s.batch, 0, s.sel, after);
        // A box changes the vias that can take the number and says nothing
        // of the others.
        if (can > 0)
          DDM_SigDataUpdateDefViaNo_Via(c.ctx, s.batch, 1, s.sel, after);
        else if (s.mode == 2)
          Message(Counted("定義ＶＩＡ番号が更新できない(%d個選択中%d個)ため、処理を中止します。", selected, selected).c_str(),
                  kDefCaption);
        else
          Message("定義ＶＩＡ番号が更新できないため、処理を中止します。", kDefCaption);
        return;
      }
      const int32_t done = DDM_SigDataUpdateViaNo_Via(c.ctx, s.sel, after);
      if (s.mode == 2 && done != selected)
        Message(Counted("フラッシュの設定不良(%d個選択中%d個)により、未接続となります。処理を中止します。", selected,
                        selected - done)
                    .c_str(),
                kViaCaption);
      else if (s.mode != 2 && done < 1)
        Message("フラッシュの設定不良により、未接続となります。処理を中止します。", kViaCaption);
      return;
    }
    case NoTarget::kLine:
      s.batch.Kind<SigShownKind>().Remark(c.ctx, 0, 1, 1);
      DDM_SigDataUpdateLineNo_Line(c.ctx, c.view, after);
      return;
    case NoTarget::kFigVia: {
      FigToldKind& vias = s.batch.Kind<FigToldKind>();
      vias.MarkInUse(c.ctx, c.view);
      EditBatch_RedrawRequest();
      std::vector<char> block(sizeof(QnViaList) + vias.Count() * sizeof(QnViaListEntry));
      auto* list = reinterpret_cast<QnViaList*>(block.data());
      for (size_t i = 0; i < vias.Count(); ++i)
        if (QNFigRec* v = vias.Record(c.ctx, i)) QnViaListEntries(list)[list->count++] = {v, 0};
      DDM_SigDataUpdateDefViaNo_QnVia(c.ctx, s.batch, list, after);
      return;
    }
    case NoTarget::kPin: {
      s.batch.Kind<PinEditKind>().MarkInUse(c.ctx, c.view);
      if (s.pinsMarked) {
        int32_t failed = 0, refused = 0;
        if (Cmd().defVia) {
          const int32_t n = DDM_SigDataUpdateDefViaNo_PinBox(c.ctx, s.batch, 0, kMark, after, &failed);
          if (failed == 0)
            DDM_SigDataUpdateDefViaNo_PinBox(c.ctx, s.batch, 1, kMark, after, &failed);
          else
            Message(Counted("定義ＶＩＡ番号が更新できない(%d個選択中%d個)ため、処理を中止します。", n, failed).c_str(),
                    kDefCaption);
          return;
        }
        const int32_t n = DDM_SigDataUpdateViaNo_PinBox(c.ctx, kMark, after, &refused, &failed);
        if (refused > 0)
          Message(Counted("フラッシュの設定不良(%d個選択中%d個)により、未接続となります。処理を中止します。", n, refused)
                      .c_str(),
                  kViaCaption);
        PinEditKind::TellBoxViaUpdate(after);
        return;
      }
      DataPH* page = nullptr;
      QNFigRec* pin = s.batch.Kind<PinEditKind>().Pin(c.ctx, 0, &page);
      if (!pin) return;
      // The number updates find the pin's part by its records, not by the
      // page header the search gives.
      void* records = DAM_GetPageData(page);
      if (Cmd().defVia) {
        if (DDM_SigDataUpdateDefViaNo_PinSingle(c.ctx, s.batch, 0, after, records, pin))
          DDM_SigDataUpdateDefViaNo_PinSingle(c.ctx, s.batch, 1, after, records, pin);
        else
          Message("定義ＶＩＡ番号が更新できないため、処理を中止します。", kDefCaption);
      } else if (DDM_SigDataUpdateViaNo_PinSingle(c.ctx, after, records, pin) == -1) {
        Message("フラッシュの設定不良により、未接続となります。処理を中止します。", kViaCaption);
      }
      return;
    }
  }
}

void NoPick::Release() {
  if (!s.sel && !s.pinsMarked) s.batch.AskRedraw();
  s.batch.Commit(c.ctx);
  if (s.sel) {
    DDM_SelectObjFree(c.ctx, s.sel);
    s.sel = nullptr;
  }
  if (s.pinsMarked) {
    PdpPinClearStatus(kMark);
    s.pinsMarked = false;
  }
}
