// The part registration command: a box collects the figure VIAs, lines,
// editable texts and fills inside it; after the summary is confirmed and the
// origin picked, the part file is written and the data are taken off the
// board.
//
// NOTES ON THE DESIGN
// (1) Steps: 0 the box, 1 the origin. Between the confirmed summary and the
//     end of step 1 the collected data are held.
// (2) The data are deleted only after the part file was written; a failed
//     write keeps them held and the origin asked again.
// (3) The collected lines, vias, texts and fills are held in one edit
//     batch from the summary to the end of the origin step: a back or a
//     declined summary takes it back (each let go, then the members' redraw
//     request), a written part deletes them and commits it. Lines are held
//     by their marking's one lock; the locks of a box are closed by one
//     redraw request. Records held by another designer carry the deleted
//     bit and are never collected.
// (4) Each kind is limited to 32000 elements; more refuses the box.
// (5) The picked origin is marked on the view while the file is asked; the
//     mark is erased, then the whole view repainted (the erase paints over
//     what it crossed), whatever the answer.
#include "editor/nets/part_regist_cmd.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_list.h"
#include "core/display/paint.h"
#include "core/editops/chi_writer.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_holds.h"
#include "core/editops/edit_batch_plane.h"
#include "core/editops/part_regist_data.h"
#include "editor/common/step_command.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/nets_remembered.h"
#include "editor/parts/chi_out_dialog.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_regist_services.h"
#include "editor/parts/text_pick.h"
#include "editor/planes/plane_box_list.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kStepBox = 0, kStepOrigin = 1;
constexpr int kRegistHeight = 1910;
constexpr char kCaption[] = "部品登録";
constexpr int32_t kOriginMarkSize = 16;
constexpr uint32_t kOriginMarkColour = 0xFFFFFF;

// The collected data; the lists the writer reads point into the vectors.
struct Collected {
  std::vector<PartRegistRef> vias, lines, texts, splitTexts, planes;
  std::vector<int16_t> planeSerials;  // the fills' pages, as the batch holds them
  std::vector<void*> splitBlocks;  // text pieces to free
  PartRegistList viaList{}, lineList{}, textList{}, splitList{}, planeList{};
  PartRegistData data{};

  static const PartRegistList* Fill(PartRegistList& list, std::vector<PartRegistRef>& refs) {
    if (refs.empty()) return nullptr;
    list = {static_cast<int32_t>(refs.size()), refs.data()};
    return &list;
  }
  void Link() {
    data.viaMode = 0;
    data.vias = Fill(viaList, vias);
    data.lines = Fill(lineList, lines);
    data.texts = Fill(textList, texts);
    data.splitTexts = Fill(splitList, splitTexts);
    data.planes = Fill(planeList, planes);
  }
  bool Empty() const { return vias.empty() && lines.empty() && texts.empty() && planes.empty(); }
  void Clear() {
    for (void* b : splitBlocks) MemFree(nullptr, b, "CMD_PartRegist");
    *this = Collected{};
  }
};

// What a run keeps between its steps (FUNC_RunState).
struct RegistState {
  Collected c;
  EditBatch held;  // the collected data while the origin is asked (note 3)

  RegistState() = default;
  RegistState(const RegistState&) = delete;
  RegistState& operator=(const RegistState&) = delete;
  // A run ended by the engine rather than by its own end frees its text pieces here.
  ~RegistState() { c.Clear(); }
};

template <typename K>
void FromCatch(PdlCatchList* list, std::vector<PartRegistRef>& out) {
  if (!list) return;
  for (int32_t i = 0; i < list->count; ++i) {
    const by_flag::Found f = list->entries[i];
    DataPH* page = f.serial < 0 ? nullptr : dam_GetDataInPage(K::kKind, f.serial);
    if (auto* rec = by_flag::RecordAt<K>(f)) out.push_back({page, rec});
  }
  MemFree(nullptr, list, "CMD_PartRegist");
}

// A text pick list's entries hold the page and the record; the pieces of a
// registration pick are heap blocks, one per text, which 'blocks' takes.
void FromPicks(ElemPickList* list, std::vector<PartRegistRef>& out, std::vector<void*>* blocks) {
  if (!list) return;
  for (int32_t i = 0; i < list->count; ++i) {
    const ElemPickEntry& e = list->entries[i];
    auto* rec = reinterpret_cast<TextRec*>(e.pins);
    out.push_back({e.part, rec});
    if (!blocks || !rec) continue;
    const auto* first = static_cast<const TextRec*>(DAM_GetPageData(e.part));
    const bool inPage = e.part && rec >= first && rec < first + dam_Get_cnt_of_DataPH(e.part);
    const bool follows = i > 0 && rec == reinterpret_cast<TextRec*>(list->entries[i - 1].pins) + 1;
    if (!inPage && !follows) blocks->push_back(rec);
  }
  MemFree(nullptr, list, "CMD_PartRegist");
}

void Collect(RegistState& s, DDMContext* ctx, FmtXY a, FmtXY b) {
  s.c.Clear();
  FromCatch<FigViaKind>(PdvCatchToList(ctx, a.x, a.y, b.x, b.y), s.c.vias);
  FromCatch<FigLineKind>(PdlCatchToList(ctx, a.x, a.y, b.x, b.y, 0, 0, 0, 0), s.c.lines);
  FromPicks(PdtBoxPickList(a.x, a.y, b.x, b.y), s.c.texts, nullptr);
  FromPicks(PdtBoxPickListRegist(a.x, a.y, b.x, b.y), s.c.splitTexts, &s.c.splitBlocks);
  for (int16_t serial : PzbGetListInBox(a, b))
    if (DataPH* page = dam_GetDataInPage(kKindPlanes, serial)) {
      s.c.planes.push_back({page, nullptr});
      s.c.planeSerials.push_back(serial);
    }
  s.c.data.height = PART_Settings().partHeight.load(std::memory_order_relaxed);
  s.c.Link();
}

// The limit message of the first kind over the limit, or null.
const char* OverLimit(RegistState& s) {
  auto over = [](const std::vector<PartRegistRef>& v) { return v.size() > size_t(kPartRegistMax); };
  if (over(s.c.vias)) return "ＶＩＡデータが32000を超えたので処理を中止します";
  if (over(s.c.lines)) return "ラインデータが32000を超えたので処理を中止します";
  if (over(s.c.texts) || over(s.c.splitTexts)) return "文字データが32000を超えたので処理を中止します";
  if (over(s.c.planes)) return "塗り込みデータが32000を超えたので処理を中止します";
  return nullptr;
}

plat::Hwnd View() { return SHELL_Port().ViewWindow(); }

// The collected data held: lines by their marking, vias, texts, then the
// fills marked as a box; one redraw request closes the locks.
void Hold(RegistState& s, DDMContext* ctx) {
  s.held = EditBatch(View());
  for (const PartRegistRef& r : s.c.lines)
    s.held.Touch(ctx, r.page, static_cast<QNFigRec*>(r.record), 0, EditBatch::Hold::kMarked);
  for (const PartRegistRef& r : s.c.vias) s.held.Touch(ctx, r.page, static_cast<QNFigRec*>(r.record), 0);
  for (const PartRegistRef& r : s.c.texts) s.held.Touch(ctx, r.page, static_cast<TextRec*>(r.record), 0);
  s.held.Kind<PlaneEditKind>().Touch(ctx, View(), s.c.planeSerials, PlaneEditKind::Hold::kMarked);
  EditBatch_RedrawRequest();
}

// Every held record let go as it was, then the members' redraw request.
void LetGo(RegistState& s, DDMContext* ctx) {
  s.held.AskRedraw();
  s.held.TakeBack(ctx);
}

// The held records taken off the board: each deleted, the edit committed
// with the whole view repainted under the erased origin mark (note 5).
void DeleteHeld(RegistState& s, DDMContext* ctx) {
  for (size_t i = 0; i < s.held.Count(); ++i)
    if (!s.held.DeleteText(ctx, i)) s.held.Delete(ctx, i);
  PlaneEditKind& planes = s.held.Kind<PlaneEditKind>();
  for (size_t i = 0; i < planes.Count(); ++i)
    if (DataPH* page = planes.Page(i)) page->status |= kPlanePageDeleted;
  s.held.RepaintWhole();
  s.held.Commit(ctx);
}

void EnableHeight(int on) { PANEL_EnableControl(PANEL_Window(MAIN_GetState(), kPartRegistPanelNo), kRegistHeight, on); }

void BoxGiven(RegistState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  FmtXY a{}, b{};
  DIN_GetItemPoint(req, 1, &a.x, &a.y);
  DIN_GetItemPoint(req, 2, &b.x, &b.y);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  ENV_ClearSerchPointer(ENV_Of(ctx));
  Collect(s, ctx, a, b);
  if (s.c.Empty()) return s.c.Clear();
  if (const char* limit = OverLimit(s)) {
    SHELL_Port().MessageBox(SHELL_Port().MainWindow(), limit, kCaption, plat::MB_OK);
    return s.c.Clear();
  }
  Hold(s, ctx);
  if (!PartRegist_SummaryMsg(ctx, &s.c.data)) {
    LetGo(s, ctx);
    return s.c.Clear();
  }
  r.Push(DIN_REQ_POINT, PROMPT_PART_ORIGIN, kStepOrigin);
  EnableHeight(0);
}

// Back from the origin to the box: the data released.
void LeaveOrigin(RegistState& s, StepCmd& r, DDMContext* ctx) {
  LetGo(s, ctx);
  s.c.Clear();
  r.CloseTop();
  EnableHeight(1);
}

// The part file at the chosen path (folder and name split at the last
// backslash), relative to the origin; false when the writer failed.
bool Write(RegistState& s, DDMContext* ctx, const char* chosen, int x, int y) {
  const std::string path(chosen, strnlen(chosen, 260));
  size_t cut = path.size();
  while (cut > 0 && path[cut - 1] != '\\') --cut;
  const std::string folder = path.substr(0, cut), name = path.substr(cut);
  return ChiPartRegister(ctx, SHELL_Port().MainWindow(), folder.c_str(), name.c_str(), x, y, &s.c.data, 1, kCaption, 1,
                         nullptr) != 0;
}

void OriginGiven(RegistState& s, StepCmd& r, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  const PaintMarker origin{0, x, y, kOriginMarkSize, kOriginMarkColour};
  DSP_Marking(View(), &origin, 1);
  char chosen[520];
  std::memcpy(chosen, NETS_Remembered().registPath, sizeof chosen);
  const bool written = PartRegist_ChiFileDialog(SHELL_Port().MainWindow(), chosen) && Write(s, ctx, chosen, x, y);
  DSP_Marking(View(), &origin, 0);
  if (!written) return FigRepaintView();  // note 2; the erased mark may have crossed data
  std::memcpy(NETS_Remembered().registPath, chosen, sizeof chosen);
  DeleteHeld(s, ctx);
  s.c.Clear();
  r.CloseTop();
  EnableHeight(1);
}

RegistState& StateOf(const StepCmd& c) { return FUNC_RunState<RegistState>(c.row); }

StepNext Leave(StepCmd& c, const StepAns&) {
  LeaveOrigin(StateOf(c), c, c.ctx);
  return StepNext::kStay;
}

StepCommand RegistCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  d.start = [](StepCmd& c, int) {
    char* remembered = NETS_Remembered().registPath;
    if (!remembered[0]) {
      const char* folder = ENV_GetPLBpathname(ENV_Of(c.ctx));
      if (folder) std::snprintf(remembered, 260, "%s", folder);
    }
    if (!c.Push(DIN_REQ_BOX, PROMPT_PART_SOURCE_BOX, kStepBox)) return StepNext::kEnd;
    PANEL_Show(kPartRegistPanelNo);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { StateOf(c).c.Clear(); };
  d.steps = {
      {.step = kStepBox,
       .input = [](StepCmd& c, const StepAns& a) {
         BoxGiven(StateOf(c), c, c.ctx, a.req);
         return StepNext::kStay;
       },
       // Back drops a corner already given before it ends the command.
       .back = StepDropPointOrEnd,
       .closable = 1},
      // Every way out of the origin goes back to the box.
      {.step = kStepOrigin,
       .input = [](StepCmd& c, const StepAns& a) {
         OriginGiven(StateOf(c), c, c.ctx, a.req);
         return StepNext::kStay;
       },
       .finish = Leave,
       .back = Leave,
       .terminate = Leave,
       .closable = 0},
  };
  return d;
}

}  // namespace

void PathJoin(const char* folder, const char* name, char* out) {
  if (out) std::snprintf(out, 260, "%s\\%s", folder ? folder : "", name ? name : "");
}

int PdpCHIOutAll(plat::Hwnd owner, const SelectObj* shape, DDMContext* ctx, ChiOutCollect* out) {
  PdpCHIOutHeight(owner, shape, ctx, out);
  DDM_PdpCHIOutVia(owner, shape, ctx, out);
  DDM_PdpCHIOutLin(owner, shape, ctx, out);
  DDM_PdpCHIOutTxt(owner, shape, ctx, out);
  return DDM_PdpCHIOutPln(owner, shape, ctx, out);
}

int ChiOutDlg_Open(plat::Hwnd owner) {
  SHELL_Port().ViewReleaseCursor();
  ChiOutParam param{};
  ChiOutDlg_Proc(owner, &param);
  return 1;
}

int CMD_PartRegist(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = RegistCommand();
  return StepCommandCall(row, flag, req, cmd);
}
