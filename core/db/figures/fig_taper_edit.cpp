/*
 * Keeps a line's tapers in step with the line when it is selected, moved or copied. The three
 * operations reach the tapers through TaperPage, which tells a line naming no page (nothing to do,
 * success) from one whose page is missing or empty (move and copy then answer 0). A move reports
 * through the caller's sink, while a copy sends its own register messages.
 */
#include "core/db/figures/fig_taper_edit.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/store/page_store.h"

namespace {

// The line's taper page and its count; null when it names none, or a
// missing or empty page (*bad then tells the two apart).
void* TaperPage(DDMContext* ctx, const QNFigRec* line, int32_t* count, bool* bad) {
  *count = 0;
  *bad = false;
  if (!ctx || !line || line->taperPage == DAMPageNo{}) return nullptr;
  void* page = drcLineTaperData(ctx, *line, count);
  *bad = page == nullptr || *count < 1;
  return *bad ? nullptr : page;
}

void Shift(FigTaperRec& t, int32_t dx, int32_t dy) {
  t.ax += dx, t.ay += dy, t.bx += dx, t.by += dy, t.padX += dx, t.padY += dy;
  // The centre has a meaning only for arc forms, so a straight taper keeps its values. Lengths and
  // widths do not change in a shift.
  if (t.lineForm != kFigTaperStraight) t.cx += dx, t.cy += dy;
}

}  // namespace

EditNote FigTaperNote(const FigTaperRec& t, int16_t level, int32_t lineNo) {
  EditNote n;
  n.code = kPageCodeFigTaper;
  n.level = level;
  n.elementNo = t.elementNo;
  n.v1 = lineNo;
  n.bytes = kFigTaperBytes;
  // The note points at the taper instead of holding a copy, so the taper must outlive every use of
  // the note.
  n.payload = &t;
  return n;
}

int DDM_CripFigTaperInuse(DDMContext* ctx, const QNFigRec* line, int select, int highlight) {
  int32_t n = 0;
  bool bad = false;
  void* page = TaperPage(ctx, line, &n, &bad);
  for (int32_t i = 0; page && i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    // Both bits are cleared first, so a zero argument takes the selection or highlight away.
    t->status = (t->status & ~(kFigTaperSelected | kFigTaperHighlighted)) | (select ? kFigTaperSelected : 0) |
                (highlight ? kFigTaperHighlighted : 0);
  }
  return 1;
}

int DDM_Edit_CripFigTaperMove(DDMContext* ctx, const QNFigRec* line, EditSink& sink, int32_t dx, int32_t dy,
                              int16_t level) {
  int32_t n = 0;
  bool bad = false;
  void* page = TaperPage(ctx, line, &n, &bad);
  if (bad) return 0;
  for (int32_t i = 0; page && i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    // A level of 0 or less leaves each taper on its own level.
    if (level > 0) t->level = level;
    Shift(*t, dx, dy);
    sink.Changed(FigTaperNote(*t, t->level, line->elementNo));
  }
  return 1;
}

int DDM_Edit_CripFigTaperCopy(DDMContext* ctx, const QNFigRec* source, QNFigRec* copy, int32_t dx, int32_t dy,
                              int16_t level) {
  if (!copy) return 0;
  // An empty link makes the first store create a new page. With the source's number still in it,
  // the copies would be added to the source's page.
  copy->taperPage = DAMPageNo{};
  int32_t n = 0;
  bool bad = false;
  void* page = TaperPage(ctx, source, &n, &bad);
  if (bad) return 0;
  if (!page) return 1;
  // Storing may create a page: keep the source's tapers apart first.
  FigTaperRec tapers[kFigTaperSlots];
  // The page count is limited to the slots, so the tapers fit this array.
  for (int32_t i = 0; i < n; ++i) tapers[i] = *FigTaperPageRecord(page, i);
  for (int32_t i = 0; i < n; ++i) {
    FigTaperRec t = tapers[i];
    if (level > 0) t.level = level;
    Shift(t, dx, dy);
    // The number is set before storing, so the stored record and the message both carry it.
    TZMC_ReqElementNo(TZMC_GetClient(), &t.elementNo, 1);
    if (!DDM_RegistorFigTaper(ctx, &t, t.level, &copy->taperPage)) return 0;
    // The message names the line by copy's element number, so that must be set before this
    // function is called.
    const EditNote n = FigTaperNote(t, t.level, copy->elementNo);
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, n.code, 0, n.level, n.elementNo, n.v1, 0, 0, n.bytes, &t);
  }
  return 1;
}
