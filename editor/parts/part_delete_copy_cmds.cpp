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
#include "editor/common/step_command.h"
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

DeleteState& DeleteOf(const StepCmd& c) { return FUNC_RunState<DeleteState>(c.row); }

// The question declined or cancelled: the part let go.
void DeleteCancel(StepCmd& c) {
  DeleteOf(c).batch.TakeBack(c.ctx);
  c.CloseTop();
}

void DeleteConfirmed(StepCmd& c) {
  DeleteState& ds = DeleteOf(c);
  ElemPickEntry& e = ds.pick->entries[0];
  if (DDM_SymPinNetInfCheck(c.ctx, e.part)) {
    Beep(plat::MB_ICONERROR);
    SHELL_Port().ViewMessageBox(c.view, "削除する部品のピンに信号線属性があります。\n　　　　この部品は削除できません。",
                                "部品削除（単）", plat::MB_OK);
    return DeleteCancel(c);
  }
  int32_t figCount = 0;
  if (ConnectFigLineEntry* figs = PdpPickPinFigLines(c.ctx, ds.pick, &figCount)) {
    MemFree(nullptr, figs, kCaption);
    Beep(plat::MB_ICONERROR);
    if (SHELL_Port().ViewMessageBox(c.view,
                                    "削除する部品のピンに図形線が接続されています。\n　　　この部品を削除してよろしいですか？",
                                    "部品削除（単）", plat::MB_YESNO) != plat::IDYES)
      return DeleteCancel(c);
  }
  ds.batch.Kind<PartEditKind>().Deleted(0);
  PdpSymDeleteOne(c.ctx, e.part, 1);
  e.opState = kPdpOpDeleted;
  ds.batch.Commit(c.ctx);
  ds.deleted = true;
  c.CloseTop();
}

StepNext DeletePick(StepCmd& c, const StepAns& a) {
  DeleteState& ds = DeleteOf(c);
  FreePick(ds.pick);
  ds.deleted = false;
  int x = 0, y = 0;
  DIN_GetItemPoint(a.req, 1, &x, &y);
  DIN_DropLastItem(a.req);
  ds.pick = PdpSymPickUnlocked(c.view, x, y);
  if (!ds.pick) {
    Beep(plat::MB_ICONINFORMATION);
    return StepNext::kStay;
  }
  ds.batch = EditBatch(c.view);
  ds.batch.Kind<PartEditKind>().Touch(c.ctx, c.view, ds.pick->entries[0].part, 0);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, 1);
  return StepNext::kStay;
}

// Back at the pick brings the part last deleted back (note 4); with none
// the command ends.
StepNext DeleteUndo(StepCmd& c, const StepAns&) {
  DeleteState& ds = DeleteOf(c);
  const bool restore = ds.pick && ds.deleted;
  if (restore) {
    EditBatch back(c.view);
    DataPH* part = ds.pick->entries[0].part;
    back.Kind<PartEditKind>().Touch(c.ctx, c.view, part, 0);
    PdpSymDeleteOne(c.ctx, part, 0);
    ds.pick->entries[0].opState = 0;
    back.Commit(c.ctx);
  }
  FreePick(ds.pick);
  ds.deleted = false;
  return restore ? StepNext::kStay : StepNext::kEnd;
}

// Every way out of the question lets the part go (note 1).
StepCommand PartDelete() {
  StepCommand d;
  d.steps = {{.step = 0, .input = DeletePick, .back = DeleteUndo},
             {.step = 1,
              .yes =
                  [](StepCmd& c, const StepAns&) {
                    if (DeleteOf(c).pick) DeleteConfirmed(c);
                    return StepNext::kStay;
                  },
              .no =
                  [](StepCmd& c, const StepAns&) {
                    DeleteCancel(c);
                    return StepNext::kStay;
                  },
              .leave =
                  [](StepCmd& c, const StepAns&) {
                    DeleteOf(c).batch.TakeBack(c.ctx);
                    FreePick(DeleteOf(c).pick);
                  }}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_PART_DELETE, 0);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    FreePick(DeleteOf(c).pick);
    DeleteOf(c).deleted = false;
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  return d;
}

// ---- Copy --------------------------------------------------------------------

struct CopyState {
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

CopyState& CopyOf(const StepCmd& c) { return FUNC_RunState<CopyState>(c.row); }

StepNext CopyPick(StepCmd& c, const StepAns& a) {
  CopyState& cs = CopyOf(c);
  cs.batch.Commit(c.ctx);  // the last copies stay: let go
  FreePick(cs.pick);
  cs.copied = false;
  int x = 0, y = 0;
  DIN_GetItemPoint(a.req, 1, &x, &y);
  DIN_DropLastItem(a.req);
  cs.batch = EditBatch(c.view);
  PartEditKind& parts = cs.batch.Kind<PartEditKind>();
  const bool lockCopy = ENV_GetLockCopyON(c.ctx);
  cs.pick = lockCopy ? PdpSymPickUnlocked(c.view, x, y) : PdpSymPick(c.ctx, parts, c.view, x, y);
  if (!cs.pick) {
    Beep(plat::MB_ICONINFORMATION);
    return StepNext::kStay;
  }
  // The pick holds it, told; a lock-copy pick takes it unheld.
  if (lockCopy) parts.Touch(c.ctx, c.view, cs.pick->entries[0].part, 0, false);
  c.Push(DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO, 1);
  return StepNext::kStay;
}

StepNext CopyVector(StepCmd& c, const StepAns& a) {
  CopyState& cs = CopyOf(c);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DIN_GetItemSnapPoint(a.req, 1, &x1, &y1);
  DIN_GetItemSnapPoint(a.req, 2, &x2, &y2);
  DIN_DropLastItem(a.req);
  DIN_DropLastItem(a.req);
  cs.from = {x1, y1}, cs.to = {x2, y2};
  c.Push(DIN_REQ_INTEGER, PROMPT_ENTER_COPY_COUNT, 2, 0, nullptr, nullptr, IntegerIO(0, 1, 999, 0));
  return StepNext::kStay;
}

StepNext CopyCount(StepCmd& c, const StepAns& a) {
  CopyState& cs = CopyOf(c);
  const int32_t n = DIN_GetIntegerAnswer(a.req);
  const int64_t dx = int64_t{cs.to.x} - cs.from.x, dy = int64_t{cs.to.y} - cs.from.y;
  if (LeavesWorkArea(*PdpSymRecord(cs.pick->entries[0].part), dx, dy, n)) {
    SHELL_Port().ViewMessageBox(c.view, "作業エリアを超えました。強制終了します。", "警　告", plat::MB_OK);
    c.CloseTop();
    return StepNext::kStay;
  }
  const bool shared = TZMC_JoinedMembers(TZMC_GetClient()) >= 2;
  if (shared && PdpPickListStreamBytes(cs.pick, n) >= kStreamLimit) {  // note 3
    SHELL_Port().ViewMessageBox(c.view, "構成数オーバーの為　並行設計で複写できません", "平行設計", plat::MB_OK);
    c.CloseTop();
    return StepNext::kStay;
  }
  PartEditKind& held = cs.batch.Kind<PartEditKind>();
  held.LetGo(c.ctx, c.view, 0);
  if (!PdpPickListCopy(c.ctx, c.view, &cs.pick, cs.from, cs.to, n, &held)) {
    Beep(plat::MB_ICONERROR);
    return StepNext::kStay;
  }
  cs.copied = true;
  if (shared) SendCopies(cs, c.ctx, n);
  c.CloseTop();
  c.CloseTop();
  return StepNext::kStay;
}

// Back at the pick takes the last copies away (the part was let go by the
// copy); with none the command ends.
StepNext CopyUndo(StepCmd& c, const StepAns&) {
  CopyState& cs = CopyOf(c);
  if (!cs.pick) return StepNext::kEnd;
  const bool copied = cs.copied;
  if (copied) cs.batch.TakeBack(c.ctx);
  FreePick(cs.pick);
  cs.copied = false;
  return copied ? StepNext::kStay : StepNext::kEnd;
}

StepCommand PartCopy() {
  StepCommand d;
  d.steps = {{.step = 0, .input = CopyPick, .back = CopyUndo, .closable = 1},
             {.step = 1, .input = CopyVector, .leave = [](StepCmd& c, const StepAns&) { CopyOf(c).batch.Commit(c.ctx); },
              .closable = 1},
             {.step = 2, .input = CopyCount, .closable = 1}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_PART_COPY, 0);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    CopyState& cs = CopyOf(c);
    cs.batch.Commit(c.ctx);
    FreePick(cs.pick);
    cs.copied = false;
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  return d;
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
  static const StepCommand d = PartDelete();
  return StepCommandCall(row, flag, req, d);
}

int CMD_PartCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = PartCopy();
  return StepCommandCall(row, flag, req, d);
}
