// The part delete and part copy commands: one picked part deleted after a
// question, or copied a given number of times along a vector with new
// element numbers; the last deletion or the copies can be taken back until
// the next pick.
//
// NOTES ON THE DESIGN
// (1) Delete steps: 0 the pick, 1 the question. Back, finish or terminate
//     at the question cancel the pick as the declining answer does, so the
//     part is never left held or unreported, and nothing is undone or freed
//     under the open question.
// (2) Copy steps: 0 the pick, 1 source and destination, 2 the count. Every
//     check (work area, concurrent-design size) runs before any copy; a copy
//     that fails midway takes this call's copies back.
// (3) The concurrent-design size is measured on the stream the copy would
//     send, so no payload passes the 16-bit length of a packet.
// (4) The delete edits through a batch: the pick holds the part, the
//     declining answer takes the batch back, the confirmed delete commits
//     it with the part deleted (told by the delete, no unlock after it). The
//     back that brings the part back is an edit of its own: held, restored,
//     let go.
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/mem_blocks.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch_part.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "editor/common/cmd_requests.h"
#include "editor/parts/part_delete.h"
#include "editor/parts/part_delete_copy_cmds.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/parts_commands.h"
#include "editor/parts/pick_list_stream.h"
#include "editor/parts/pin_fig_lines.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int32_t kWorkArea = 150000000;
constexpr char kCaption[] = "CMD_PartCopy";

void Beep(unsigned kind) { SHELL_Port().MessageBeep(kind); }

// ---- Delete ------------------------------------------------------------------

// What each command's run keeps between its steps: its run's (FUNC_RunState).
struct DeleteState {
  int depth = 0;
  ElemPickList* pick = nullptr;
  bool deleted = false;
  EditBatch batch;  // the edit while the part is picked
  DeleteState() = default;
  DeleteState(const DeleteState&) = delete;
  DeleteState& operator=(const DeleteState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~DeleteState() {
    if (pick) MemFree(nullptr, pick, kCaption);
  }
};

void FreePick(ElemPickList*& l) {
  if (l) MemFree(nullptr, l, kCaption);
  l = nullptr;
}

// The question declined or cancelled: the part let go.
void DeleteCancel(CmdRequests& r, DDMContext* ctx) {
  DeleteState& ds = FUNC_RunState<DeleteState>(r.row);
  ds.batch.TakeBack(ctx);
  r.CloseTop();
}

void DeleteConfirmed(CmdRequests& r, DDMContext* ctx, plat::Hwnd view) {
  DeleteState& ds = FUNC_RunState<DeleteState>(r.row);
  ElemPickEntry& e = ds.pick->entries[0];
  if (DDM_SymPinNetInfCheck(ctx, e.part)) {
    Beep(plat::MB_ICONERROR);
    SHELL_Port().ViewMessageBox(view, "削除する部品のピンに信号線属性があります。\n　　　　この部品は削除できません。",
                                "部品削除（単）", plat::MB_OK);
    return DeleteCancel(r, ctx);
  }
  int32_t figCount = 0;
  if (ConnectFigLineEntry* figs = PdpPickPinFigLines(ctx, ds.pick, &figCount)) {
    MemFree(nullptr, figs, kCaption);
    Beep(plat::MB_ICONERROR);
    if (SHELL_Port().ViewMessageBox(view,
                                    "削除する部品のピンに図形線が接続されています。\n　　　この部品を削除してよろしいですか？",
                                    "部品削除（単）", plat::MB_YESNO) != plat::IDYES)
      return DeleteCancel(r, ctx);
  }
  ds.batch.Kind<PartEditKind>().Deleted(0);
  PdpSymDeleteOne(ctx, e.part, 1);
  e.opState = kPdpOpDeleted;
  ds.batch.Commit(ctx);
  ds.deleted = true;
  r.CloseTop();
}

int DeleteAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  DeleteState& ds = FUNC_RunState<DeleteState>(row);
  CmdRequests r{row, ds.depth};
  plat::Hwnd view = SHELL_Port().ViewWindow();
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      if (step != 0) return 0;
      FreePick(ds.pick);
      ds.deleted = false;
      int x = 0, y = 0;
      DIN_GetItemPoint(req, 1, &x, &y);
      DIN_DropLastItem(req);
      ds.pick = PdpSymPickUnlocked(view, x, y);
      if (!ds.pick) {
        Beep(plat::MB_ICONINFORMATION);
        return 0;
      }
      ds.batch = EditBatch(view);
      ds.batch.Kind<PartEditKind>().Touch(ctx, view, ds.pick->entries[0].part, 0);
      r.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 1);
      return 0;
    }
    case DIN_ANS_CLICK:
      if (step == 1 && ds.pick) DeleteConfirmed(r, ctx, view);
      return 0;
    case DIN_ANS_RCLICK:
      if (step == 1) DeleteCancel(r, ctx);
      return 0;
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1) {  // note 1
        DeleteCancel(r, ctx);
        FreePick(ds.pick);
        return 0;
      }
      if (ds.pick && ds.deleted) {  // note 4
        EditBatch back(view);
        DataPH* part = ds.pick->entries[0].part;
        back.Kind<PartEditKind>().Touch(ctx, view, part, 0);
        PdpSymDeleteOne(ctx, part, 0);
        ds.pick->entries[0].opState = 0;
        back.Commit(ctx);
      } else {
        r.End();
      }
      FreePick(ds.pick);
      ds.deleted = false;
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_TERMINATE:
      if (DIN_GetAnswerKind(req) == DIN_ANS_FINISH && FUNC_ResetZahyouModes() != 0 && step == 0) return 0;
      if (step == 1) DeleteCancel(r, ctx);
      FreePick(ds.pick);
      ds.deleted = false;
      r.End();
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, step == 0 ? 1 : 0);
      return 0;
    case DIN_ANS_PANEL:
      return 0;
    default:
      return 2;
  }
}

// ---- Copy --------------------------------------------------------------------

struct CopyState {
  int depth = 0;
  ElemPickList* pick = nullptr;
  // The picked part, then the copies: kept until the next pick or the end,
  // so that back takes the copies away.
  EditBatch batch;
  bool copied = false;
  FmtXY from{}, to{};
  CopyState() = default;
  CopyState(const CopyState&) = delete;
  CopyState& operator=(const CopyState&) = delete;
  // A run ended by the engine rather than by its own end gives its pick back here.
  ~CopyState() {
    if (pick) MemFree(nullptr, pick, kCaption);
  }
};

bool Outside(int64_t v) { return v < -kWorkArea || v > kWorkArea; }

// Whether a copy j of 1..n moved by j x (dx, dy) leaves the work area.
bool LeavesWorkArea(const SymbolRec& s, int64_t dx, int64_t dy, int32_t n) {
  for (int64_t j = 1; j <= n; ++j) {
    if (Outside(s.x + j * dx) || Outside(s.y + j * dy)) return true;
    for (int k = 0; k < 4; ++k)
      if (Outside(s.body[2 * k] + j * dx) || Outside(s.body[2 * k + 1] + j * dy)) return true;
  }
  return false;
}

void MovePoints(int32_t* xy, int count, int32_t dx, int32_t dy) {
  for (int k = 0; k < count; ++k) xy[2 * k] += dx, xy[2 * k + 1] += dy;
}

// The copies sent to the other members: the stream as one register, then
// the net records of every copy's pins.
void SendCopies(CopyState& cs, DDMContext* ctx, int32_t n) {
  MemBlocks* s = MBLK_Create(nullptr, 0);
  if (!s) return;
  PdpPickListStore(cs.pick, s);
  cs.batch.Kind<PartEditKind>().TellAdded(ctx, n, cs.from, cs.to, MBLK_GetBlock(s), MBLK_GetSize(s));
  MBLK_Release(s);
}

int CopyAnswer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  CopyState& cs = FUNC_RunState<CopyState>(row);
  CmdRequests r{row, cs.depth};
  plat::Hwnd view = SHELL_Port().ViewWindow();
  const int step = req->step;
  const int kind = DIN_GetAnswerKind(req);
  switch (kind) {
    case DIN_ANS_INPUT:
      if (step == 0) {
        cs.batch.Commit(ctx);  // the last copies stay: let go
        FreePick(cs.pick);
        cs.copied = false;
        int x = 0, y = 0;
        DIN_GetItemPoint(req, 1, &x, &y);
        DIN_DropLastItem(req);
        cs.batch = EditBatch(view);
        PartEditKind& parts = cs.batch.Kind<PartEditKind>();
        const bool lockCopy = ENV_GetLockCopyON(ctx);
        cs.pick = lockCopy ? PdpSymPickUnlocked(view, x, y) : PdpSymPick(ctx, parts, view, x, y);
        if (!cs.pick) {
          Beep(plat::MB_ICONINFORMATION);
          return 0;
        }
        // The pick holds it, told; a lock-copy pick takes it unheld.
        if (lockCopy) parts.Touch(ctx, view, cs.pick->entries[0].part, 0, false);
        r.Push(DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO, 1);
      } else if (step == 1) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        DIN_GetItemSnapPoint(req, 1, &x1, &y1);
        DIN_GetItemSnapPoint(req, 2, &x2, &y2);
        DIN_DropLastItem(req);
        DIN_DropLastItem(req);
        cs.from = {x1, y1}, cs.to = {x2, y2};
        if (DIN_PushStepRequest(row->funcNo, DIN_REQ_INTEGER, 0, PROMPT_ENTER_COPY_COUNT, 0, IntegerIO(0, 1, 999, 0), 2))
          ++cs.depth;
      } else if (step == 2) {
        const int32_t n = DIN_GetIntegerAnswer(req);
        const int64_t dx = int64_t{cs.to.x} - cs.from.x, dy = int64_t{cs.to.y} - cs.from.y;
        if (LeavesWorkArea(*PdpSymRecord(cs.pick->entries[0].part), dx, dy, n)) {
          SHELL_Port().ViewMessageBox(view, "作業エリアを超えました。強制終了します。", "警　告", plat::MB_OK);
          r.CloseTop();
          return 0;
        }
        const bool shared = TZMC_JoinedMembers(TZMC_GetClient()) >= 2;
        if (shared && PdpPickListStreamBytes(cs.pick, n) >= kStreamLimit) {  // note 3
          SHELL_Port().ViewMessageBox(view, "構成数オーバーの為　並行設計で複写できません", "平行設計", plat::MB_OK);
          r.CloseTop();
          return 0;
        }
        PartEditKind& held = cs.batch.Kind<PartEditKind>();
        held.LetGo(ctx, view, 0);
        if (!PdpPickListCopy(ctx, view, &cs.pick, cs.from, cs.to, n, &held)) {
          Beep(plat::MB_ICONERROR);
          return 0;
        }
        cs.copied = true;
        if (shared) SendCopies(cs, ctx, n);
        r.CloseTop();
        r.CloseTop();
      }
      return 0;
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == 1) {
        cs.batch.Commit(ctx);
        r.CloseTop();
      } else if (step == 2) {
        r.CloseTop();
      } else if (cs.pick) {
        // The copies taken away; the part was let go by the copy.
        if (cs.copied) cs.batch.TakeBack(ctx);
        else r.End();
        FreePick(cs.pick);
        cs.copied = false;
      } else {
        r.End();
      }
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_TERMINATE:
      if (kind == DIN_ANS_FINISH ? FUNC_ResetZahyouModes() != 0 : (FUNC_ResetZahyouModes(), false)) return 0;
      cs.batch.Commit(ctx);
      FreePick(cs.pick);
      cs.copied = false;
      r.End();
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      return 0;
    case DIN_ANS_PANEL:
      return 0;
    default:
      return 2;
  }
}

template <typename State>
int Start(const FuncTblRec* row, DDMContext* ctx, int prompt) {
  if (!FUNC_Begin(row)) return 0;
  SHELL_Port().SetButtonBarDataKind(BAR_DATA_PARTS);
  CmdRequests r{row, FUNC_RunState<State>(row).depth};
  r.Push(DIN_REQ_POINT, prompt, 0);
  FUNC_CursorJump(ctx);
  return 0;
}

}  // namespace

int PdpPickListCopy(DDMContext* ctx, plat::Hwnd view, ElemPickList** list, FmtXY from, FmtXY to, int32_t n,
                    PartEditKind* held) {
  if (!list || !*list || (*list)->count < 1) return 1;
  const int32_t present = (*list)->count;
  const int32_t dx = to.x - from.x, dy = to.y - from.y;
  int32_t ox = 0, oy = 0;
  auto fail = [&] {
    // This call's copies go again: none stays unreported and outside undo.
    for (int32_t i = present; i < (*list)->count; ++i) PdpSymDeleteCopy(ctx, &(*list)->entries[i]);
    (*list)->count = present;
    return 0;
  };
  for (int32_t k = 1; k <= n; ++k) {
    ox += dx, oy += dy;
    for (int32_t i = 0; i < present; ++i) {
      const size_t bytes = sizeof(ElemPickList) + size_t((*list)->count) * sizeof(ElemPickEntry);
      auto* grown = static_cast<ElemPickList*>(MemReAlloc(nullptr, *list, bytes, kCaption));
      if (!grown) return fail();
      *list = grown;
      ElemPickEntry& src = (*list)->entries[i];
      DataPH* page = PDP_AllocNewDataArea_Sym();
      if (!page) return fail();
      src.opState = 0;
      dam_Set_cnt_of_DataPH(page, dam_Get_cnt_of_DataPH(src.part));
      SymbolRec& s = *PdpSymRecord(page);
      std::memcpy(&s, PdpSymRecord(src.part), sizeof s);
      s.x += ox, s.y += oy;
      MovePoints(s.body, 4, ox, oy);
      MovePoints(s.padArea, 4, ox, oy);
      std::memset(s.assignName, 0, sizeof s.assignName);
      TZMC_ReqElementNo(TZMC_GetClient(), &s.elementNo, 1);
      s.shapeKey = PdpSymRecord(src.part)->shapeKey;
      ElemPickEntry& e = (*list)->entries[(*list)->count];
      e = ElemPickEntry{};
      e.part = page;
      e.opState = kPdpOpNewCopy;
      PdpObj from{src.part, src.pins, {}}, into{page, nullptr, {}};
      if (src.pins && !PDP_SingleSymPinDataCopy(&from, &into, ox, oy)) {
        e.part = nullptr;
        PdpSymDeleteOne(ctx, page, 1);
        return fail();
      }
      e.pins = into.pins;
      DDM_OneSymAndShpEmulationQN(ctx, page);
      ++(*list)->count;
    }
  }
  // Each copy shown; with a batch, held by it for the take back.
  for (int32_t i = present; i < (*list)->count; ++i) {
    const ElemPickEntry& e = (*list)->entries[i];
    if (held) held->Added(ctx, view, e.part, e.pins);
    else PdpSymInvalidate(ctx, view, e.part);
  }
  return 1;
}

int CMD_PartDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  return CmdCall(
      flag, req, [&](DDMContext* ctx) { return Start<DeleteState>(row, ctx, PROMPT_PART_DELETE); },
      [&](DDMContext* ctx) { return DeleteAnswer(row, ctx, req); });
}

int CMD_PartCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  return CmdCall(
      flag, req, [&](DDMContext* ctx) { return Start<CopyState>(row, ctx, PROMPT_PART_COPY); },
      [&](DDMContext* ctx) { return CopyAnswer(row, ctx, req); });
}
