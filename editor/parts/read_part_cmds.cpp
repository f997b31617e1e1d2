// The read HD and read PCB commands.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 choosing the shape (the file, the part or, by symbol, the
//     keyboard box outside any request), 1 the position, 2 the undo question.
// (2) Each click copies the shape (core/editops/shape_expand.h) and leaves
//     the copy pending: the next click, a change of shape, a no to the
//     question or the end commits it; a yes to the question undoes it.
// (3) The placement word and the defined-VIA choice start at 0 in every run
//     and go from one shape to the next within it.
// (4) Read HD loads the file as a shape of a reserved name for each copy and
//     deletes it again, so the design keeps no shape of its own for it.
#include "editor/parts/read_part_cmds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_box_rubber.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_delete.h"
#include "core/editops/shape_expand.h"
#include "editor/edit/cmd_requests.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_pick.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepChoose = 0, kStepPosition = 1, kStepBack = 2;
constexpr int kPromptPosition = 15, kPromptBack = 24, kPromptFile = 47, kPromptPart = 48;
constexpr int kSymbolMax = 64;
constexpr char kCaption[] = "ReadPart";

enum class Source { kFile, kPick, kSymbol };

struct ReadState {
  int depth = 0;
  DataPH* shape = nullptr;  // read PCB: the shape copied
  EnvPathFile file{};       // read HD: the file chosen
  PlaceFlags flags = 0;
  int defVia = 0;
  MinMaxRect box{};
  ElemPickList* pick = nullptr;  // read PCB by pick: the part held
  bool pending = false;
  std::string status;  // Shift-JIS
  char symbol[kSymbolMax + 1] = {};
};
ReadState g;

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }
void ErrorBeep() { SHELL_Port().MessageBeep(plat::MB_ICONHAND); }
void Status() { SHELL_Port().SetStatusText(g.status.c_str()); }

void Flush() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }
void Commit() {
  if (!g.pending) return;
  g.pending = false;
  FigDataWorkFlagSettle(0);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kReadCommitCode, kReadCommitSubMode, 0, 0, 0, 0, 0, 0, nullptr);
}
void Undo() {
  g.pending = false;
  FigDataWorkFlagSettle(1);
}

RubberList* Band() { return PdpMakeBoxRubber(g.box.minx, g.box.miny, g.box.maxx, g.box.maxy, FmtXY{0, 0}, g.flags); }

void SettingsFromState() {
  PartSettings& s = PART_Settings();
  s.placeAngle.store(PlaceRotation(g.flags) / 1000.0, std::memory_order_relaxed);
  s.placeMirror.store(int32_t(g.flags & 1), std::memory_order_relaxed);
  s.placeFlag2.store(int32_t((g.flags >> 1) & 1), std::memory_order_relaxed);
  s.defViaConv.store(g.defVia, std::memory_order_relaxed);
}
void StateFromSettings() {
  const PartSettings& s = PART_Settings();
  const int32_t angle = dtol(s.placeAngle.load(std::memory_order_relaxed) * 1000);
  g.flags = ((PlaceFlags(angle) & 0xFFFFFFu) << 8) | (g.flags & 0xFCu);
  if (s.placeMirror.load(std::memory_order_relaxed)) g.flags |= 1;
  if (s.placeFlag2.load(std::memory_order_relaxed)) g.flags |= 2;
  g.defVia = s.defViaConv.load(std::memory_order_relaxed) == 1 ? 1 : 0;
}

std::string Trimmed(const char* s, size_t n) {
  std::string out(s, strnlen(s, n));
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}
std::string Prompt() { return DIN_GetMessage(kPromptPosition); }

// A shape chosen: the panel shows the run's placement, the position is asked
// with the shape's outline following the cursor.
void ShapeChosen(CmdRequests& r, const std::string& status) {
  SettingsFromState();
  PANEL_Show(kPartReadPanelNo);
  PANEL_Refresh(kPartReadPanelNo);
  r.Push(DIN_REQ_POINT, kPromptPosition, kStepPosition, 0, Band());
  g.status = status;
  Status();
}

void Copy(DDMContext* ctx, DinRequest* req, Source source) {
  Commit();
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  if (source == Source::kFile) {
    DataPH* shape = ChiShapeLoadAs(ctx, g.file.folder, g.file.file, kReadHdShapeName, 1, nullptr);
    if (!shape) return;  // the loader has said why
    ChildShapeExpand(ctx, shape, x, y, g.flags, g.defVia);
    ChiShapeDelete(ctx, shape);
  } else {
    ChildShapeExpand(ctx, g.shape, x, y, g.flags, g.defVia);
  }
  VIEW_Invalidate(nullptr, 1, 1);
  Flush();
  g.pending = true;
}

void ReleasePick() {
  if (!g.pick) return;
  if (g.pick->count > 0) PdpSymSetEditFlags(View(), g.pick->entries[0], 0, 0, 1);
  MemFree(nullptr, g.pick, kCaption);
  g.pick = nullptr;
}

void End(CmdRequests& r) {
  FUNC_ResetZahyouModes();
  Commit();
  ReleasePick();
  PANEL_Hide();
  r.End();
  if (DinRequest* top = DIN_TopRequest()) SHELL_Port().SetStatusText(DIN_GetMessage(DIN_GetPromptNo(top)));
}

// ---- Choosing the shape -----------------------------------------------------------------

void FileChosen(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  Commit();
  if (req->items) g.file = *static_cast<const EnvPathFile*>(req->items);
  g.box = MinMaxRect{};
  if (!ChiFileCheck(ctx, g.file.folder, g.file.file)) return ErrorBeep();
  ChiShapeLoadAs(ctx, g.file.folder, g.file.file, kReadHdShapeName, 0, &g.box);
  char text[400];
  std::snprintf(text, sizeof text, plat::ToSjis("%s の展開配置位置を指定してください").c_str(),
                Trimmed(g.file.file, sizeof g.file.file).c_str());
  ShapeChosen(r, text);
}

void ShapeBox(DataPH* shape) {
  const ShapeRec& s = *PdpRecords<ShapeRec>(shape);
  g.box = MinMaxRect{s.body[0], s.body[1], s.body[2], s.body[3]};
}

void PartPicked(CmdRequests& r, DinRequest* req) {
  Commit();
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  ReleasePick();
  g.pick = PdpSymPickUnlocked(View(), x, y);
  g.shape = g.pick && g.pick->count > 0 ? PDP_GetSymUseShapeData(g.pick->entries[0].part) : nullptr;
  if (!g.shape) {
    if (g.pick) MemFree(nullptr, g.pick, kCaption);
    g.pick = nullptr;
    return ErrorBeep();
  }
  PdpSymSetEditFlags(View(), g.pick->entries[0], 0, 1, 1);
  ShapeBox(g.shape);
  const std::string name = Trimmed(PdpRecords<ShapeRec>(g.shape)->name, kShapeNameBytes);
  ShapeChosen(r, plat::ToSjis("ｼﾝﾎﾞﾙ名:") + name + plat::ToSjis("の") + Prompt());
}

// The symbol name typed and its shape found: 1; 0 cancelled; -1 no such
// shape (after the error beep).
int SymbolChosen(CmdRequests& r) {
  g.status = plat::ToSjis("シンボル名を入力してください");
  Status();
  std::memset(g.symbol, 0, sizeof g.symbol);
  if (QuilletString(View(), g.symbol, kSymbolMax, 0, 2) != 1) return 0;
  g.shape = PDP_SameShapeUseCheck(g.symbol, nullptr);
  if (!g.shape) {
    ErrorBeep();
    return -1;
  }
  ShapeBox(g.shape);
  ShapeChosen(r, std::string(g.symbol) + plat::ToSjis("の") + Prompt());
  return 1;
}

// Asks the next symbol; false when the command has ended (2 is then the
// handler's answer for a name without a shape).
int NextSymbol(CmdRequests& r) {
  const int got = SymbolChosen(r);
  if (got == 1) return 0;
  End(r);
  return got == 0 ? 0 : 2;
}

// ---- Leaving the shape -------------------------------------------------------------------

// Back without a pending copy, or finish (hadCopy: a copy was pending).
int Leave(CmdRequests& r, Source source, bool finish, bool hadCopy) {
  switch (source) {
    case Source::kFile:
      PANEL_Hide();
      r.CloseTop();
      return 0;
    case Source::kPick:
      PANEL_Hide();
      ReleasePick();
      r.CloseTop();
      return 0;
    case Source::kSymbol:
      if (finish && !hadCopy) {
        End(r);
        return 0;
      }
      r.CloseTop();
      return NextSymbol(r);
  }
  return 0;
}

int Answer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req, Source source) {
  CmdRequests r{row, g.depth};
  const int step = req->step;
  const int kind = DIN_GetAnswerKind(req);
  switch (kind) {
    case DIN_ANS_INPUT:
      if (step == kStepChoose && source == Source::kFile) FileChosen(r, ctx, req);
      else if (step == kStepChoose && source == Source::kPick) PartPicked(r, req);
      else if (step == kStepPosition) Copy(ctx, req, source);
      return 0;
    case DIN_ANS_PANEL:
      if (step == kStepPosition) {
        StateFromSettings();
        RubberList* band = Band();
        DIN_LockStack();
        RubberList* old = req->rubber;
        req->rubber = band;
        DIN_UnlockStack();
        RubberListFree(nullptr, old, kCaption);
      }
      return 0;
    case DIN_ANS_CLICK:
      if (step != kStepBack) return 0;
      Undo();
      Flush();
      r.CloseTop();
      Status();
      VIEW_Invalidate(nullptr, 1, 1);
      return 0;
    case DIN_ANS_RCLICK:
      if (step != kStepBack) return 0;
      r.CloseTop();
      Commit();
      return 0;
    case DIN_ANS_BACK:
    case DIN_ANS_FINISH:
      if (step == kStepChoose) {
        End(r);
        return 0;
      }
      if (step != kStepPosition || FUNC_ResetZahyouModes() != 0) return 0;
      if (kind == DIN_ANS_BACK) {
        if (g.pending) {
          r.Push(DIN_REQ_CLICK, kPromptBack, kStepBack);
          return 0;
        }
        return Leave(r, source, false, false);
      } else {
        const bool hadCopy = g.pending;
        Commit();
        return Leave(r, source, true, hadCopy);
      }
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, step == kStepChoose ? 1 : 0);
      return 0;
    case DIN_ANS_TERMINATE:
      End(r);
      return 0;
    default:
      return 2;
  }
}

// A new run: no copy pending, placement 0.
void Fresh() {
  ReleasePick();
  g = ReadState{};
  FigDataClearWorkFlag();
}

}  // namespace

int CMD_ReadHd(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext*) {
    if (!FUNC_Begin(row)) return 0;
    Fresh();
    // The path buffer is the file request's value record and goes with it.
    auto* path = static_cast<EnvPathFile*>(MemAlloc(nullptr, sizeof(EnvPathFile), kCaption));
    if (path && DIN_PushStepRequest(row->funcNo, DIN_REQ_PART_FILE, 0, kPromptFile, 0, path, kStepChoose)) {
      ++g.depth;
      return 0;
    }
    FUNC_End(row);
    return 0;
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return Answer(row, ctx, req, Source::kFile); });
}

int CMD_ReadPcbPick(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext* ctx) {
    if (!FUNC_Begin(row)) return 0;
    Fresh();
    FUNC_CursorJump(ctx);
    CmdRequests r{row, g.depth};
    r.Push(DIN_REQ_POINT, kPromptPart, kStepChoose);
    return 0;
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return Answer(row, ctx, req, Source::kPick); });
}

int CMD_ReadPcbBySymbol(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext*) {
    if (!FUNC_Begin(row)) return 0;
    Fresh();
    CmdRequests r{row, g.depth};
    const int got = SymbolChosen(r);
    if (got == 1) return 0;
    FUNC_End(row);
    return got == 0 ? 0 : 2;
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return Answer(row, ctx, req, Source::kSymbol); });
}
