// The analog fillet command (see analog_fillet_cmd.h). Steps: 1 and 2 the
// stroke across bundle 1, 3 and 4 the stroke across bundle 2 (the joins are
// checked and made), 5 the confirmation (No puts every line back).
//
// NOTES ON THE DESIGN
// (1) Every check runs before any end moves, so a refused fillet leaves the
//     design as it was.
// (2) Both bundles are held by one edit batch from their catch to the
//     confirmation: yes commits it (each joined line reported updated), no
//     gives every line back. The lines are drawn erased before their ends
//     move and highlighted after, so the view shows the joins while the
//     confirmation waits.
#include "editor/artwork/analog_fillet_cmd.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/figures/bundle_ops.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/select/select_obj.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/pin_search.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

enum Step { kS1 = 1, kE1 = 2, kS2 = 3, kE2 = 4, kConfirm = 5 };

int32_t Count(const SelectObj* sel) { return sel && sel->grpNum > 0 && sel->grp[0] ? sel->grp[0]->count : 0; }

// A figure VIA or a pin at the point on the level.
bool ViaOrPinAt(DDMContext* ctx, int16_t level, FmtXY p) {
  std::vector<int32_t> levels(1001, 0);
  if (level >= 0 && level < 1001) levels[level] = 1;
  DataPH* page = nullptr;
  QNFigRec* via = nullptr;
  if (DDM_Bundle_CatchViaFromPntFls(ctx, 0, 0, p, levels.data(), &page, &via) > 0 && via) return true;
  return PdpPinSearch(ctx, 1, level, 0, 1, &p, &page) != nullptr;
}

// Each line of a pair, its moving end to the crossing: -4 a VIA or pin at
// that end, -3 too short; else 0.
int CheckLine(DDMContext* ctx, const PdlJoinData& j, int k, int16_t level) {
  const QNFigRec* r = PdlJoinElement(ctx, j, k);
  if (!r) return kFilletNoneCross;
  const bool first = j.rec.line[k].nearFirst != 0;
  const FmtXY end = first ? FmtXY{r->u.ends.x1, r->u.ends.y1} : FmtXY{r->u.ends.x2, r->u.ends.y2};
  if (ViaOrPinAt(ctx, level, end)) return kFilletViaOrPin;
  if (!DDM_PdlJoinLine_CheckLength(ctx, &j.rec, 0, k)) return kFilletTooShort;
  return 0;
}

int16_t LevelOf(const DataPH* page) { return page ? static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)) : 0; }

// What a run keeps between its steps (FUNC_RunState).
struct FilletState {
  FmtXY s1{}, s2{};
  SelectObj* b1 = nullptr;
  SelectObj* b2 = nullptr;
  std::vector<PdlJoinData> joins;
  EditBatch batch;  // the bundles' lines, held until the confirmation is answered
  FilletState() = default;
  FilletState(const FilletState&) = delete;
  FilletState& operator=(const FilletState&) = delete;
  // A run ended by the engine rather than by its own end gives its picks back here.
  ~FilletState() {
    DDM_SelectObjFree(nullptr, b1);
    DDM_SelectObjFree(nullptr, b2);
  }
};

struct FilletRun {
  FigCmd& c;
  FilletState& s = FUNC_RunState<FilletState>(c.row);

  // Every line of the bundle held by the batch: highlighted, locked once.
  void Hold(const SelectObj* b) {
    for (int32_t i = 0; i < Count(b); ++i) {
      DataPH* page = nullptr;
      QNFigRec* rec = nullptr;
      if (DDM_Anl_Fillet_GetAdr(c.ctx, b, i, &page, &rec, nullptr))
        s.batch.Touch(c.ctx, page, rec, 0, EditBatch::Hold::kMarked);
    }
  }
  // The bundles let go: the batch committed (the joins reported, when
  // there are any) or given back.
  void Release(bool keep) {
    keep ? s.batch.Commit(c.ctx) : s.batch.TakeBack(c.ctx);
    s.batch = EditBatch(c.view);
  }
  void Free(SelectObj*& b) {
    if (b) DDM_SelectObjFree(c.ctx, b);
    b = nullptr;
  }
  void FreeAll() {
    Free(s.b1);
    Free(s.b2);
    s.joins.clear();
  }
  void ToFirst() {
    while (c.depth > 1) c.CloseTop();
  }

  SelectObj* Catch(FmtXY a, FmtXY b) {
    FilletCrossList* list = nullptr;
    SelectObj* sel = DDM_Anl_Fillet_Catch(c.view, c.ctx, a.x, a.y, b.x, b.y, &list);
    if (!sel) return nullptr;
    DDM_Anl_Fillet_CatchDataSort(list, sel);
    MemFree(c.view, list, kFilletCaption);
    return sel;
  }

  void Input(DinRequest* req, int step) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    if (step == kS1 || step == kS2) {
      (step == kS1 ? s.s1 : s.s2) = at;
      c.Push(DIN_REQ_POINT, step == kS1 ? PROMPT_BUNDLE1_END : PROMPT_BUNDLE2_END, step + 1, 0, PdlMakePlaceRubber(nullptr, at.x, at.y),
             &at);
      return;
    }
    if (step == kE1) {
      s.b1 = Catch(s.s1, at);
      if (!s.b1) return;
      s.batch = EditBatch(c.view);
      Hold(s.b1);
      c.Push(DIN_REQ_POINT, PROMPT_BUNDLE2_START, kS2);
      return;
    }
    s.b2 = Catch(s.s2, at);
    if (!s.b2) return;
    int result = 0;
    s.joins = AnlFilletMakeJoins(c.ctx, s.b1, s.b2, &result);
    if (result != kFilletAll) {
      Release(true);
      Refused(result);
      return;
    }
    Hold(s.b2);
    PdlJoinDrawHeld(c.ctx, s.batch, true);
    for (PdlJoinData& j : s.joins)
      if (j.crossCount > 0) DDM_PdlJoinLine_ChangePoint(c.ctx, &j.rec, 0, 1, 1);
    PdlJoinDrawHeld(c.ctx, s.batch, false);
    if (Count(s.b1) != Count(s.b2))
      VIEW_MessageBox(c.view, "指定した束線のなかに交差しない線が含まれています。", kFilletCaption, plat::MB_OK);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
  }

  void Refused(int result) {
    static const char* const kTexts[] = {
        "指定した束線は交差しません。",
        "指定した束線のなかに交差しない線が含まれています。",
        "ライン長が指定値未満になるものがあります。",
        "指定した束線にＶＩＡ、ＰＩＮが接続されています。",
        "作業エリアを超えました。強制終了します。",
        "異なるレベルのラインが選択されました。",
    };
    if (result <= -1 && result >= -6) VIEW_MessageBox(c.view, kTexts[-result - 1], kFilletCaption, plat::MB_OK);
    FreeAll();
    ToFirst();
  }

  void Confirmed(bool yes) {
    Release(yes);
    FreeAll();
    ToFirst();
  }

  // Finish, back and terminate after step 1: the bundles released.
  void ReleaseBundles(int step) {
    if (step == kConfirm) return Confirmed(false);
    Release(true);
    FreeAll();
  }

};

// Back closes the step's request: at the second start the first bundle is
// let go with it.
StepNext BackOne(StepCmd& c, const StepAns& a) {
  FilletRun r{c};
  if (a.step == kS2) {
    r.Release(true);
    r.Free(r.s.b1);
  }
  c.CloseTop();
  return StepNext::kStay;
}

StepCommand AnalogFillet() {
  const StepHook input = [](StepCmd& c, const StepAns& a) {
    FilletRun{c}.Input(a.req, a.step);
    return StepNext::kStay;
  };
  const StepHook answered = [](StepCmd& c, const StepAns& a) {
    FilletRun{c}.Confirmed(a.kind == DIN_ANS_CLICK);
    return StepNext::kStay;
  };
  const auto release = [](StepCmd& c, const StepAns& a) { FilletRun{c}.ReleaseBundles(a.step); };
  StepCommand d;
  d.steps = {{.step = kS1, .input = input, .leave = release, .closable = 1},
             {.step = kE1, .input = input, .back = BackOne, .leave = release, .closable = 1},
             {.step = kS2, .input = input, .back = BackOne, .leave = release, .closable = 1},
             {.step = kE2, .input = input, .back = BackOne, .leave = release, .closable = 1},
             {.step = kConfirm, .yes = answered, .no = answered, .back = answered, .leave = release, .closable = 0}};
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_BUNDLE1_START, kS1);
    return StepNext::kStay;
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

std::vector<PdlJoinData> AnlFilletMakeJoins(DDMContext* ctx, const SelectObj* b1, const SelectObj* b2, int* result) {
  const int32_t n = std::min(Count(b1), Count(b2));
  std::vector<PdlJoinData> joins(static_cast<size_t>(std::max(n, 0)));
  std::vector<FilletJoinRec> recs(joins.size());
  int32_t joinable = 0;
  auto fail = [&](int code) {
    *result = code;
    return std::vector<PdlJoinData>{};
  };
  for (int32_t i = 0; i < n; ++i) {
    PdlJoinData& j = joins[i];
    DDM_Anl_Fillet_MakeJoinDataFromSelObj(ctx, b1, b2, i, recs.data());
    j.rec = recs[i];
    if (PdlJoinCross(ctx, &j) == 0) continue;
    DDM_Anl_Fillet_MakeJoinDataFromKouten(ctx, j.rec.point[0][0], j.rec.point[0][1], 0, &j.rec);
    DataPH* pages[2] = {};
    PdlJoinElement(ctx, j, 0, &pages[0]);
    PdlJoinElement(ctx, j, 1, &pages[1]);
    for (int k = 0; k < 2; ++k)
      if (const int rc = CheckLine(ctx, j, k, LevelOf(pages[k]))) return fail(rc);
    if (LevelOf(pages[0]) != LevelOf(pages[1])) return fail(kFilletLevels);
    if (!WorkAreaCheckXY(j.rec.point[0][0], j.rec.point[0][1])) return fail(kFilletOutOfArea);
    ++joinable;
  }
  if (n > 0 && joinable == n) {
    *result = kFilletAll;
    return joins;
  }
  return fail(joinable == 0 ? kFilletNoneCross : kFilletSomeMiss);
}

int CMD_AnalogFillet(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = AnalogFillet();
  return StepCommandCall(row, flag, req, d);
}
