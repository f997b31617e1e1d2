/*
 * Stores a dimension's lines and text as deleted records, fills them in place, and shows or
 * deletes them in one batch. Placeholders must be inserted before a fill, and filled before
 * DimShowRecords, which passes over records still deleted. Records are held as page number and
 * index and looked up again at each use; a fill whose reference finds no record does nothing.
 * Erased slots keep their references, so a turned dimension can fill them again.
 */
#include "editor/artwork/dim_records.h"

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_filled.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"

namespace {

template <typename Rec>
DimRef RefOf(DataPH* page, const Rec* rec) {
  if (!page || !rec) return {};
  // The index is the distance from the page's first record, so rec must lie in that very page.
  return {dam_GetPageNo(page), static_cast<int32_t>(rec - static_cast<const Rec*>(DAM_GetPageData(page)))};
}

template <typename Rec>
Rec* At(int kind, const DimRef& r, DataPH** out) {
  if (r.Empty()) return nullptr;
  DataPH* p = dam_GetDataInPage(kind, r.page);
  // The index is checked against the page's count; on failure out is left alone, which is why
  // callers start with a null page.
  if (!p || r.index >= dam_Get_cnt_of_DataPH(p)) return nullptr;
  if (out) *out = p;
  return static_cast<Rec*>(DAM_GetPageData(p)) + r.index;
}

// Keeps what the insertion gave the slot (number, taper link) over a new fill.
void Fill(QNFigRec* slot, QNFigRec rec) {
  // The assignment replaces the whole slot, so these two are carried over first. The status is
  // not, so the deleted mark gives way to the new record's status.
  rec.elementNo = slot->elementNo;
  rec.taperPage = slot->taperPage;
  *slot = rec;
}

}  // namespace

bool DimInsertPlaceholders(int16_t level, int n, DimRecords* out, bool withText) {
  *out = {};
  // Counts above kDimLineSlots are cut without an error: 10 asked for gives 8.
  for (int i = 0; i < n && i < kDimLineSlots; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 0, -1, -1, -1, 0, 0, 0, 0);
    // Set after the record is made and before it is inserted, so the line is never stored live
    // without its geometry.
    r.status = kFigDeleted;
    DataPH* page = nullptr;
    QNFigRec* slot = PDL_InsertNewData(level, &r, &page);
    // References gathered so far stay in out; the later entries remain empty.
    if (!slot) return false;
    out->lines[i] = RefOf(page, slot);
  }
  if (!withText) return true;
  TextRec t{};
  t.status = kTextDeleted;
  t.kind = 0x3300;
  DataPH* page = nullptr;
  TextRec* slot = PDT_InsertNewData(level, &t, &page);
  if (!slot) return false;
  out->text = RefOf(page, slot);
  return true;
}

int16_t DimActiveLevel(DDMContext* ctx) {
  DataPH* t = TLV_Of(ctx);
  return t ? TLV_GetActiveLevel(t) : 0;
}
int32_t DimActiveLineNo(DDMContext* ctx) {
  void* t = TLL_Of(ctx);
  return t ? TLL_GetActiveLTblNo(t) : 0;
}
int32_t DimActiveTextLine(DDMContext* ctx) {
  // The context is tested before the table is opened, and a missing context or table gives row 0.
  void* t = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  return t ? TTL_GetActiveLTblNo(t) : 0;
}

QNFigRec* DimLineAt(const DimRef& r, DataPH** page) { return At<QNFigRec>(kKindFigLines, r, page); }
TextRec* DimTextAt(const DimRef& r, DataPH** page) { return At<TextRec>(kKindTexts, r, page); }

void DimFillLine(const DimRef& r, int32_t tableNo, FmtXY a, FmtXY b) {
  QNFigRec* slot = DimLineAt(r);
  if (!slot) return;
  QNFigRec rec{};
  PDL_MakeNewQNLine(kFigKindLine, &rec, tableNo, -1, -1, -1, a.x, a.y, b.x, b.y);
  Fill(slot, rec);
}

void DimFillArc(const DimRef& r, int32_t tableNo, FmtXY start, FmtXY end, FmtXY centre, int32_t radius) {
  QNFigRec* slot = DimLineAt(r);
  if (!slot) return;
  QNFigRec rec{};
  // The counterclockwise kind matches the order in which DimBuildAngleGeom gives the arc's start
  // and end.
  PDL_MakeNewQNArc(kFigKindArcCcw, &rec, tableNo, -1, -1, -1, kPdlArcGiven, &start, &end, nullptr, &centre, &radius);
  Fill(slot, rec);
}

void DimFillText(DDMContext* ctx, const DimRef& r, const std::string& sjis, FmtXY at, int32_t textLineNo,
                 int32_t angle, int32_t height) {
  TextRec* slot = DimTextAt(r);
  if (!slot) return;
  TextRec rec{};
  PDT_SetNewData(ctx, &rec, sjis.c_str(), at.x, at.y, textLineNo, MakePlaceFlags(0, angle), height);
  // The number given at insertion survives the refill, while status 0 removes kTextDeleted and
  // makes the text live.
  rec.elementNo = slot->elementNo;
  rec.status = 0;
  *slot = rec;
}

void DimShowRecords(DDMContext* ctx, plat::Hwnd view, const DimRecords& recs) {
  EditBatch batch(view);
  // The fills told nothing: the commit tells each record what it became.
  FilledKind& filled = batch.Kind<FilledKind>();
  for (const DimRef& ref : recs.lines) {
    DataPH* page = nullptr;
    QNFigRec* rec = DimLineAt(ref, &page);
    // The first reference without a record ends the lines: a distance dimension uses seven of the
    // eight slots, so the loop stops at the eighth. A deleted record is merely skipped.
    if (!rec) break;
    if (FigIsDeleted(*rec)) continue;
    batch.Added(ctx, page, rec);
    filled.Filled(ctx, page, rec);
  }
  DataPH* page = nullptr;
  TextRec* text = DimTextAt(recs.text, &page);
  // A set inserted without text has an empty reference here, which yields null.
  if (text && !(text->status & kTextDeleted)) {
    batch.Added(ctx, page, text);
    filled.Filled(ctx, page, text);
  }
  batch.Commit(ctx);
}

void DimEraseRecords(DDMContext* ctx, plat::Hwnd view, const DimRecords& recs) {
  EditBatch batch(view);
  for (const DimRef& ref : recs.lines) {
    DataPH* page = nullptr;
    QNFigRec* rec = DimLineAt(ref, &page);
    if (!rec) break;
    // Followed, not touched: the run's own line is held by nobody.
    if (FigIsDeleted(*rec) || !batch.Follow(ctx, page, rec)) continue;
    // Follow has just put the record at the end of the batch, so the last index is its own. The
    // text below relies on the same rule after Added.
    batch.Delete(ctx, batch.Count() - 1);
  }
  DataPH* page = nullptr;
  TextRec* text = DimTextAt(recs.text, &page);
  // The run's own text joins as what the run stored, so that no lock is
  // reported for it; deleting it reports the delete.
  if (text && !(text->status & kTextDeleted) && batch.Added(ctx, page, text)) batch.DeleteText(ctx, batch.Count() - 1);
  // Lines and text share this one commit, so the dimension goes as a single edit.
  batch.Commit(ctx);
}
