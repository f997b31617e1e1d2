// The text-to-figure-lines command and its two steps (the line number of the
// text line's base size, the strokes as lines).
//
// NOTES ON THE DESIGN
// (1) The glyph walk never reads past a glyph: point 0 is the advance, the
//     stroke points follow; a pen lift (x of 45) only raises the pen, so a
//     lift at the end, two lifts in a row or a glyph with no stroke point
//     make no line and read nothing more.
// (2) Confirmed with Yes, the text is deleted even when none of its
//     characters has a glyph (no lines are made then).
// (3) The pick holds the text through a batch (the members told to repaint
//     it at once); No takes the batch back, Yes deletes the text in it and
//     commits. The lines made are stored (and told) by the store; the commit
//     repaints the whole view, over which they spread.
#include "editor/nets/text_to_lines.h"

#include <cstdio>

#include "core/base/font/font.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/edit_batch.h"
#include "core/db/pages/text_line_rect.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "editor/common/step_command.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_pick_list.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr char kTitle[] = "文字の図形線化";
constexpr char kCaption[] = "CMD_TextToFigLine";

void Pick(DDMContext* ctx, DinRequest* req) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  ElemPickList* list = PdtPick(x, y);
  if (!list || list->count < 1 || !PdtEntryRecord(list->entries[0])) {
    if (list) MemFree(nullptr, list, kCaption);
    SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
    return;
  }
  const ElemPickEntry& e = list->entries[0];
  TextRec& t = *PdtEntryRecord(e);
  plat::Hwnd view = SHELL_Port().ViewWindow();
  EditBatch batch(view);
  batch.Touch(ctx, PdtEntryPage(e), &t, 0, EditBatch::TextTold{1, false});
  batch.AskRedraw();
  int32_t lineNo = 0, width = 0;
  if (!TextFigLineFind(ctx, t.textLineNo, &lineNo, &width)) {
    SHELL_Port().ViewMessageBox(
        view, "選択した文字と同じ基準サイズ番号を設定したライン番号がありません。処理を中止します。", kTitle,
        plat::MB_ICONWARNING);
    batch.TakeBack(ctx);
  } else {
    char question[200];
    std::snprintf(question, sizeof question, "ライン番号%d　ライン幅%7.4lf で図形線化します。　よろしいですか？",
                  lineNo, width / kUnitsPerMm);
    if (SHELL_Port().ViewMessageBox(view, question, kTitle, plat::MB_YESNO) == plat::IDYES) {
      TextToFigLines(ctx, PdtEntryLevel(e), t, lineNo);
      batch.DeleteText(ctx, 0);
      batch.RepaintWhole();
      batch.Commit(ctx);
    } else {
      batch.TakeBack(ctx);
    }
  }
  MemFree(nullptr, list, kCaption);
}

}  // namespace

bool TextFigLineFind(DDMContext* ctx, int32_t textLineNo, int32_t* lineNo, int32_t* width) {
  void* texts = TTL_Of(ctx);
  void* lines = TLL_Of(ctx);
  if (!texts || !lines) return false;
  const int32_t base = TTL_Get_AptNo(texts, textLineNo);
  for (int32_t i = 1, n = TLL_Get_ZLinTbl_UseNum(lines); i <= n; ++i) {
    if (TLL_Get_AptNo(lines, i) != base) continue;
    *lineNo = i;
    *width = Get_TextLine_Size(ctx, textLineNo);
    return true;
  }
  return false;
}

int32_t TextToFigLines(DDMContext* ctx, int16_t level, const TextRec& text, int32_t lineNo) {
  const double scale = TTL_GetWidthScale(ctx, text.textLineNo);
  const int gap = TTL_GetFontGap(ctx, text.textLineNo);
  const FmtXY origin{text.x, text.y};
  const int count = text.count < 0 ? 0 : text.count > kTextMaxCodes ? kTextMaxCodes : text.count;
  auto place = [&](FontPoint p, FmtXY pen) {
    const FmtXY q = FNT_ConvFntPoint(p.x, p.y, text.height, scale, pen.x, pen.y, text.flags);
    return FmtXY{q.x + origin.x, q.y + origin.y};
  };
  int32_t made = 0;
  FmtXY pen{0, 0};
  for (int i = 0; i < count; ++i) {
    FontGlyph* glyph = FNT_GetFontInformation(text.codes[i]);
    if (!glyph || glyph->count < 1) continue;  // no glyph: no lines, no advance
    bool penUp = true;
    FmtXY at{};
    for (int k = 1; k < glyph->count; ++k) {
      const FontPoint p = glyph->points[k];
      if (p.x == kFntPenLift) {
        penUp = true;
        continue;
      }
      const FmtXY q = place(p, pen);
      if (!penUp) {
        QNFigRec line{};
        PDL_MakeNewQNLine(kFigKindLine, &line, lineNo, -1, -1, -1, at.x, at.y, q.x, q.y);
        DataPH* page = nullptr;
        if (PDL_InsertNewData(level, &line, &page)) ++made;
      }
      at = q;
      penUp = false;
    }
    const FontPoint adv = glyph->points[0];
    pen = FNT_ConvFntPoint(adv.x + gap, adv.y, text.height, scale, pen.x, pen.y, text.flags);
  }
  return made;
}

int CMD_TextToFigLine(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = [] {
    StepCommand d;
    d.dataKind = BAR_DATA_TEXTS;
    d.passOn = FUNC_NO_MENU_SELECT;
    d.start = [](StepCmd& c, int) {
      c.Push(DIN_REQ_POINT, PROMPT_TEXT_TO_FIGURE, 0);
      return StepNext::kStay;
    };
    d.steps = {{.step = 0, .input = [](StepCmd& c, const StepAns& a) {
                  Pick(c.ctx, a.req);
                  return StepNext::kStay;
                }}};
    return d;
  }();
  return StepCommandCall(row, flag, req, cmd);
}
