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
// (3) Holds, releases and deletions are reported, then flushed; lines are
//     reported by the in-use marking they go through. Records held by
//     another designer carry the deleted bit and are never collected.
// (4) Each kind is limited to 32000 elements; more refuses the box.
// (5) The picked origin is marked on the view while the file is asked; the
//     mark is erased, then the view repainted (the erase paints over what it
//     crossed), whatever the answer.
#include "editor/nets/part_regist_cmd.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_list.h"
#include "core/display/paint.h"
#include "core/editops/chi_writer.h"
#include "core/editops/part_regist_data.h"
#include "editor/edit/cmd_requests.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/chi_out_dialog.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_regist_services.h"
#include "editor/parts/text_pick.h"
#include "editor/planes/plane_box_list.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

constexpr int kPromptBox = 61, kPromptOrigin = 62;
constexpr int kStepBox = 0, kStepOrigin = 1;
constexpr int kRegistHeight = 1910;
constexpr char kCaption[] = "部品登録";
constexpr int32_t kOriginMarkSize = 16;
constexpr uint32_t kOriginMarkColour = 0xFFFFFF;

// The collected data; the lists the writer reads point into the vectors.
struct Collected {
  std::vector<PartRegistRef> vias, lines, texts, splitTexts, planes;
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

struct RegistState {
  int depth = 0;
  Collected c;
};
RegistState g;
char g_location[520];  // the last part file's folder and name, kept for the program run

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

void Collect(DDMContext* ctx, FmtXY a, FmtXY b) {
  g.c.Clear();
  FromCatch<FigViaKind>(PdvCatchToList(ctx, a.x, a.y, b.x, b.y), g.c.vias);
  FromCatch<FigLineKind>(PdlCatchToList(ctx, a.x, a.y, b.x, b.y, 0, 0, 0, 0), g.c.lines);
  FromPicks(PdtBoxPickList(a.x, a.y, b.x, b.y), g.c.texts, nullptr);
  FromPicks(PdtBoxPickListRegist(a.x, a.y, b.x, b.y), g.c.splitTexts, &g.c.splitBlocks);
  for (int16_t serial : PzbGetListInBox(a, b))
    if (DataPH* page = dam_GetDataInPage(kKindPlanes, serial)) g.c.planes.push_back({page, nullptr});
  g.c.data.height = PART_Settings().partHeight.load(std::memory_order_relaxed);
  g.c.Link();
}

// The limit message of the first kind over the limit, or null.
const char* OverLimit() {
  auto over = [](const std::vector<PartRegistRef>& v) { return v.size() > size_t(kPartRegistMax); };
  if (over(g.c.vias)) return "ＶＩＡデータが32000を超えたので処理を中止します";
  if (over(g.c.lines)) return "ラインデータが32000を超えたので処理を中止します";
  if (over(g.c.texts) || over(g.c.splitTexts)) return "文字データが32000を超えたので処理を中止します";
  if (over(g.c.planes)) return "塗り込みデータが32000を超えたので処理を中止します";
  return nullptr;
}

void Report(int op, uint32_t code, int16_t level, int32_t elementNo) {
  TZMC_UpdateData(TZMC_GetClient(), op, code, 0, level, elementNo, 0, 0, 0, 0, nullptr);
}
void Flush() { Report(kTzmcUpdate, 0, 0, 0); }

int16_t LevelOf(const DataPH* page) { return page ? static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)) : 0; }

int32_t PlaneElement(const DataPH* page) {
  return page && dam_Get_cnt_of_DataPH(page) > 0 ? static_cast<const PzbHead*>(DAM_GetPageData(page))->elementNo : 0;
}

// The vias, texts and fills reported with the operation (note 3); lines too
// when 'lines'.
void ReportAll(int op, bool lines) {
  for (const PartRegistRef& r : g.c.vias) Report(op, kPageCodeFigViaPage, 0, static_cast<QNFigRec*>(r.record)->elementNo);
  if (lines)
    for (const PartRegistRef& r : g.c.lines)
      Report(op, kPageCodeFigLinePage, LevelOf(r.page), static_cast<QNFigRec*>(r.record)->elementNo);
  for (const PartRegistRef& r : g.c.texts)
    Report(op, kPageCodeTextPage, LevelOf(r.page), static_cast<TextRec*>(r.record)->elementNo);
  for (const PartRegistRef& r : g.c.planes) Report(op, kPageCodePlanePage, LevelOf(r.page), PlaneElement(r.page));
  Flush();
}

void Hold(DDMContext* ctx, int on) {
  PartRegist_SetInuse(ctx, SHELL_Port().ViewWindow(), &g.c.data, on);
  ReportAll(on ? kTzmcLock : kTzmcUnlock, false);
  FigRepaintView();
}

void EnableHeight(int on) { PANEL_EnableControl(PANEL_Window(MAIN_GetState(), kPartRegistPanelNo), kRegistHeight, on); }

void BoxGiven(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  FmtXY a{}, b{};
  DIN_GetItemPoint(req, 1, &a.x, &a.y);
  DIN_GetItemPoint(req, 2, &b.x, &b.y);
  DIN_DropLastItem(req);
  DIN_DropLastItem(req);
  ENV_ClearSerchPointer(ENV_GetENVClass());
  Collect(ctx, a, b);
  if (g.c.Empty()) return g.c.Clear();
  if (const char* limit = OverLimit()) {
    SHELL_Port().MessageBox(SHELL_Port().MainWindow(), limit, kCaption, plat::MB_OK);
    return g.c.Clear();
  }
  Hold(ctx, 1);
  if (!PartRegist_SummaryMsg(ctx, &g.c.data)) {
    Hold(ctx, 0);
    return g.c.Clear();
  }
  r.Push(DIN_REQ_POINT, kPromptOrigin, kStepOrigin);
  EnableHeight(0);
}

// Back from the origin to the box: the data released.
void LeaveOrigin(CmdRequests& r, DDMContext* ctx) {
  Hold(ctx, 0);
  g.c.Clear();
  r.CloseTop();
  EnableHeight(1);
}

// The part file at the chosen path (folder and name split at the last
// backslash), relative to the origin; false when the writer failed.
bool Write(DDMContext* ctx, const char* chosen, int x, int y) {
  const std::string path(chosen, strnlen(chosen, 260));
  size_t cut = path.size();
  while (cut > 0 && path[cut - 1] != '\\') --cut;
  const std::string folder = path.substr(0, cut), name = path.substr(cut);
  return ChiPartRegister(ctx, SHELL_Port().MainWindow(), folder.c_str(), name.c_str(), x, y, &g.c.data, 1, kCaption, 1,
                         nullptr) != 0;
}

void OriginGiven(CmdRequests& r, DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  const PaintMarker origin{0, x, y, kOriginMarkSize, kOriginMarkColour};
  DSP_Marking(SHELL_Port().ViewWindow(), &origin, 1);
  char chosen[520];
  std::memcpy(chosen, g_location, sizeof chosen);
  const bool written = PartRegist_ChiFileDialog(SHELL_Port().MainWindow(), chosen) && Write(ctx, chosen, x, y);
  DSP_Marking(SHELL_Port().ViewWindow(), &origin, 0);
  if (!written) return FigRepaintView();  // note 2; the erased mark may have crossed data
  std::memcpy(g_location, chosen, sizeof g_location);
  PartRegist_SetInuse(ctx, SHELL_Port().ViewWindow(), &g.c.data, 0);
  ReportAll(kTzmcUnlock, false);
  PartRegist_HideData(ctx, SHELL_Port().ViewWindow(), &g.c.data, 1);
  ReportAll(kTzmcDelete, true);
  FigRepaintView();
  g.c.Clear();
  r.CloseTop();
  EnableHeight(1);
}

void EndCommand(CmdRequests& r) {
  g.c.Clear();
  PANEL_Hide();
  r.End();
}

int Answer(const FuncTblRec* row, DDMContext* ctx, DinRequest* req) {
  CmdRequests r{row, g.depth};
  const int step = req->step;
  const int kind = DIN_GetAnswerKind(req);
  switch (kind) {
    case DIN_ANS_INPUT:
      if (step == kStepBox) BoxGiven(r, ctx, req);
      else if (step == kStepOrigin) OriginGiven(r, ctx, req);
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == kStepOrigin) return LeaveOrigin(r, ctx), 0;
      if (kind == DIN_ANS_BACK && DIN_GetItemCount(req) > 0) return DIN_DropLastItem(req), 0;
      EndCommand(r);
      return 0;
    case DIN_ANS_PANEL:
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, step == kStepBox ? 1 : 0);
      return 0;
    case DIN_ANS_TERMINATE:
      FUNC_ResetZahyouModes();
      if (step == kStepOrigin) LeaveOrigin(r, ctx);
      else EndCommand(r);
      return 0;
    default:
      return 2;
  }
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
  auto start = [&](DDMContext*) {
    if (!FUNC_Begin(row)) return 0;
    SHELL_Port().SetButtonBarDataKind(5);
    if (!g_location[0]) {
      const char* folder = ENV_GetPLBpathname(ENV_GetENVClass());
      if (folder) std::snprintf(g_location, 260, "%s", folder);
    }
    g.c.Clear();
    g.depth = 0;
    CmdRequests r{row, g.depth};
    if (!r.Push(DIN_REQ_BOX, kPromptBox, kStepBox)) {
      FUNC_End(row);
      return 0;
    }
    PANEL_Show(kPartRegistPanelNo);
    return 0;
  };
  return CmdCall(flag, req, start, [&](DDMContext* ctx) { return Answer(row, ctx, req); });
}
