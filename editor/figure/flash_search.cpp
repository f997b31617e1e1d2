// Flash hit tests, search, pick lists and drawing (see flash_search.h).
//
// NOTES ON THE DESIGN
// (1) The cursor is the environment's flash cursor {page number, index}; a
//     cursor on a page of another kind or on a page that is gone is no
//     position. The first hit of a pick sequence is {page number, index}.
// (2) From no position one pass sees every record: the second pass is only
//     made when the walk began inside the pages.
// (3) Pick lists name pages by {kind, serial}, so they stay valid while the
//     copies they take make new pages.
#include "editor/figure/flash_search.h"

#include <cstddef>
#include <cstdlib>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_paint_scope.h"
#include "platform/dc.h"

namespace {

// Finds flashes by walking the pages of one kind, gathers them into pick lists, and moves,
// deletes, copies, marks and draws what the lists name. PdfFlashSearch gives one hit per call and
// keeps its place in the shared cursor and g_firstHit, so a sequence opens with a restart call and
// goes on with restart 0 until null; two sequences cannot be interleaved. PdfCollectAt runs such a
// sequence and stores page serials and indexes instead of pointers. The list functions turn these
// back into records through FlashPickRecord, passing over entries that no longer resolve.
constexpr uint32_t kSkipped = kFigDeleted | kFigInUse | kFigHeld;
constexpr uint16_t kLevelHidden = 0x8000;
constexpr int32_t kColourBackground = 0;
constexpr int32_t kColourHighlight = 2;
// Windows colour references with a high byte of 1 take the low 16 bits as a palette index, not as
// RGB.
constexpr plat::ColorRef kPaletteIndex = 0x1000000;

// ---- Geometry ------------------------------------------------------------------

struct Size {
  // Full extents; the tests and the drawing halve them in integers, so a width of 5 reaches 2 to
  // either side.
  int32_t w = 0, h = 0;
  int code = 0;
  // Codes 0, 2, 4 and 6 are round; the odd codes, and codes outside 0 to 7, are drawn as
  // rectangles.
  bool Round() const { return code >= 0 && code <= 7 && code % 2 == 0; }
};

// Fails without a table, with a table number below 1, without a row or with a width that is not
// positive; the size must not be used then.
bool SizeOf(DataPH* apertures, const QNFigRec& f, Size* s) {
  const TszTblRec* row = apertures && f.tableNo >= 1 ? TSZ_Get_TszTblRec(apertures, f.tableNo) : nullptr;
  if (!row) return false;
  const FmtXY wh = TSZ_Get_OutWidthXY(row);
  *s = {wh.x, wh.y, TSZ_Get_ShpCode(row)};
  // Round shapes go by their width alone, and a missing height means a square.
  if (s->Round() || s->h <= 0) s->h = s->w;
  return s->w > 0;
}

bool PointOn(const Size& s, const QNFigRec& f, FmtXY p) {
  if (s.code < 0 || s.code > 7) return true;
  // Taken in 64 bits, since the difference of two 32-bit coordinates can overflow.
  const int64_t dx = std::llabs(int64_t{p.x} - f.p.pos.x), dy = std::llabs(int64_t{p.y} - f.p.pos.y);
  if (dx > s.w / 2 || dy > s.h / 2) return false;
  // The box test alone would accept the corners of a round flash: at width 100 the offset (40, 40)
  // is within 50 on both axes but about 56 from the centre, so it is refused here.
  return !s.Round() || Distance_Pnt_to_Pnt(f.p.pos.x, f.p.pos.y, p.x, p.y) <= s.w / 2;
}

// Compares bounding boxes on both sides: the points count only by their extremes, and a round
// flash stands for its enclosing square.
bool InBox(const Size& s, const QNFigRec& f, int32_t n, const FmtXY* pts) {
  if (n < 1 || !pts) return false;
  MinMaxRect b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (int32_t i = 1; i < n; ++i) AreaMinMaxPointMarge(&b, pts[i].x, pts[i].y, pts[i].x, pts[i].y);
  const int32_t x = f.p.pos.x, y = f.p.pos.y;
  return !IsSeparateRect(LtrbRect{x - s.w / 2, y + s.h / 2, x + s.w / 2, y - s.h / 2},
                         LtrbRect{b.minx, b.maxy, b.maxx, b.miny});
}

// ---- The search ------------------------------------------------------------------

struct Mark {
  // Page 0 with index -1 matches no record, because the walk compares indexes from 0 up.
  DAMPageNo page = 0;
  int32_t index = -1;
};
Mark g_firstHit;
EnvSearchCursor g_spareCursor;  // a design without an environment table

// Falls back to the spare cursor, so the search can write through the result without a null check.
EnvSearchCursor* Cursor() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  EnvSearchCursor* c = env ? ENV_GetPdfVSearchPointer(env) : nullptr;
  return c ? c : &g_spareCursor;
}

// Free and part flashes share one DAM code: the page code tells them apart.
DataPH* PageOf(int kind, DAMPageNo no) {
  int32_t dam = -1;
  uint32_t code = 0;
  dam_GetKindCodes(kind, &dam, &code);
  if (IsPagenoEmpty(no) || dam < 0 || (no & kDamCodeMask) != uint32_t(dam)) return nullptr;
  const uint32_t serial = DAM_GetSerial(no);
  // Checked before the serial is narrowed to 16 bits below, where a larger one would name another
  // page.
  if (serial > uint32_t(kDamKindMaxSerial)) return nullptr;
  DataPH* p = dam_GetDataInPage(kind, int16_t(serial));
  return p && dam_Get_DataCode_of_DataPH(p) == code ? p : nullptr;
}

// Limits the stored count to the records that fit behind the page header, so a walk stays inside
// the page; a negative count reads as empty.
int32_t CountOf(const DataPH* p) {
  const int32_t n = dam_Get_cnt_of_DataPH(p);
  const int32_t room = (int32_t(p->pageSize) - int32_t(kDataPHBytes)) / int32_t(sizeof(QNFigRec));
  return n < 0 ? 0 : (n > room ? room : n);
}

bool Passes(DataPH* apertures, const QNFigRec& f, int exactCentre, int test, const FmtXY* pts) {
  if (test != kFlashTestPoint && test != kFlashTestBox) return true;
  if (!pts) return false;
  // Comes before the size lookup, so an exact centre is found even when the flash has no usable
  // aperture row.
  if (test == kFlashTestPoint && exactCentre) return f.p.pos.x == pts->x && f.p.pos.y == pts->y;
  Size s;
  if (!SizeOf(apertures, f, &s)) return false;
  // The box test reads four points, so its caller must pass an array of four.
  return test == kFlashTestPoint ? PointOn(s, f, *pts) : InBox(s, f, 4, pts);
}

QNFigRec* Records(DataPH* p) { return static_cast<QNFigRec*>(DAM_GetPageData(p)); }

// ---- Pick lists ------------------------------------------------------------------

size_t BytesFor(int32_t n) { return offsetof(FlashPickList, entries) + sizeof(FlashPickEntry) * size_t(n < 1 ? 1 : n); }

// The list with one more entry, or null (the list is left as it was).
FlashPickList* Grow(FlashPickList* list, const FlashPickEntry& e, const char* caption) {
  // The block may move when it grows, so the caller has to go on with the returned pointer.
  const int32_t n = list ? list->count : 0;
  auto* out = static_cast<FlashPickList*>(list ? MemReAlloc(nullptr, list, BytesFor(n + 1), caption)
                                               : MemAlloc(nullptr, BytesFor(n + 1), caption));
  if (!out) return nullptr;
  out->entries[n] = e;
  out->count = n + 1;
  return out;
}

// The index is a pointer difference, so the record must lie in the given page.
FlashPickEntry EntryOf(int kind, DataPH* page, const QNFigRec* rec) {
  return {kind, dam_GetPageNo(page), int32_t(rec - Records(page)), kFlashPickCollected};
}

template <typename Fn>
void ForEachListed(const FlashPickList* list, Fn fn) {
  for (int32_t i = 0; list && i < list->count; ++i) {
    DataPH* page = nullptr;
    if (QNFigRec* r = FlashPickRecord(list, i, &page)) fn(list->entries[i], page, *r);
  }
}

}  // namespace

int PdvFlashSize(int32_t, FmtXY point, const QNFigRec* flash) {
  Size s;
  return flash && SizeOf(TSZ_Get_TszClass(), *flash, &s) && PointOn(s, *flash, point) ? 1 : 0;
}

int PdfFlashInBox(int32_t, int32_t n, const FmtXY* points, const QNFigRec* flash) {
  Size s;
  return flash && SizeOf(TSZ_Get_TszClass(), *flash, &s) && InBox(s, *flash, n, points) ? 1 : 0;
}

// Starts one past the cursor, runs to the last page and wraps round once. With hits at indexes 2,
// 5 and 9 of one page and the cursor on 2, a restart call gives 5, the next calls give 9 and 2,
// and the one after reaches 5 again and returns null.
QNFigRec* PdfFlashSearch(int kind, int restart, int16_t level, int visibleOnly, int exactCentre, int test,
                         const FmtXY* points, DataPH** outPage, int16_t* outLevel) {
  // Forgets the first hit but keeps the cursor, so repeated picks at one point step through
  // overlapping flashes.
  if (restart) g_firstHit = Mark{};
  DataPH* apertures = TSZ_Get_TszClass();
  DataPH* levels = TLV_Get_TlvClass();
  EnvSearchCursor* cur = Cursor();
  DataPH* page = PageOf(kind, cur->page);
  int32_t index = page ? cur->index + 1 : 0;
  const int passes = page ? 2 : 1;
  if (!page) page = dam_NextPage(nullptr, kind, 0, 0);
  for (int pass = 0; pass < passes; ++pass) {
    if (pass == 1) page = dam_NextPage(nullptr, kind, 0, 0), index = 0;
    for (; page; page = dam_NextPage(page, kind, 0, 0), index = 0) {
      const int16_t key1 = int16_t(dam_Get_key_of_DataPH(page, 1));
      // Written for each page walked, even one then passed over, so the value belongs to a flash
      // only when a hit is returned.
      if (outLevel) *outLevel = key1;
      if (level != 0 && key1 != level) continue;
      if (visibleOnly && levels && (TLV_Get_DispSts(levels, key1) & kLevelHidden)) continue;
      QNFigRec* recs = Records(page);
      for (int32_t i = index < 0 ? 0 : index; i < CountOf(page); ++i) {
        *cur = EnvSearchCursor{page->pageNo, i};
        // Tested before the status filter, so the sequence still ends here if its first hit has
        // been deleted or selected in the meantime.
        if (g_firstHit.page == page->pageNo && g_firstHit.index == i) return nullptr;
        const QNFigRec& f = recs[i];
        // Flashes that PdfListSetSelect has marked are passed over as well, until their bits are
        // cleared.
        if ((f.status & kSkipped) || !Passes(apertures, f, exactCentre, test, points)) continue;
        if (outPage) *outPage = page;
        if (restart) g_firstHit = Mark{page->pageNo, i};
        return recs + i;
      }
    }
  }
  *cur = EnvSearchCursor{};
  return nullptr;
}

void PdfSearchResetMarks() { g_firstHit = Mark{}; }

// Looks the page up afresh and checks its code and the index against the present count. A record
// marked deleted still resolves, since the status is not looked at.
QNFigRec* FlashPickRecord(const FlashPickList* list, int32_t i, DataPH** page) {
  if (page) *page = nullptr;
  if (!list || i < 0 || i >= list->count) return nullptr;
  const FlashPickEntry& e = list->entries[i];
  DataPH* p = e.serial >= 0 ? dam_GetDataInPage(e.kind, e.serial) : nullptr;
  int32_t dam = -1;
  uint32_t code = 0;
  dam_GetKindCodes(e.kind, &dam, &code);
  if (!p || dam_Get_DataCode_of_DataPH(p) != code || e.index < 0 || e.index >= CountOf(p)) return nullptr;
  if (page) *page = p;
  return Records(p) + e.index;
}

// Null means either no flash at the point or no memory; a partial list is freed, not returned.
// Level 0 in the calls takes in all levels.
FlashPickList* PdfCollectAt(int kind, int32_t, int visibleOnly, int exactCentre, FmtXY point) {
  FlashPickList* list = nullptr;
  DataPH* page = nullptr;
  for (QNFigRec* f = PdfFlashSearch(kind, 1, 0, visibleOnly, exactCentre, kFlashTestPoint, &point, &page, nullptr); f;
       f = PdfFlashSearch(kind, 0, 0, visibleOnly, exactCentre, kFlashTestPoint, &point, &page, nullptr)) {
    FlashPickList* grown = Grow(list, EntryOf(kind, page, f), "PdfCollectAt");
    if (!grown) {
      MemFree(nullptr, list, "PdfCollectAt");
      return nullptr;
    }
    list = grown;
  }
  return list;
}

// Puts the flashes on one absolute position, not by an offset. The new state also keeps
// PdfListCopy from copying these entries.
void PdfListMoveTo(FlashPickList* list, int32_t x, int32_t y) {
  ForEachListed(list, [&](const FlashPickEntry&, DataPH*, QNFigRec& f) { f.p.pos.x = x, f.p.pos.y = y; });
  for (int32_t i = 0; list && i < list->count; ++i) list->entries[i].state = kFlashPickMoved;
}

// Only sets a status bit; the record keeps its slot, so indexes held in other lists stay right.
void PdfListDelete(FlashPickList* list) {
  ForEachListed(list, [&](const FlashPickEntry&, DataPH*, QNFigRec& f) { f.status |= kFigDeleted; });
  for (int32_t i = 0; list && i < list->count; ++i) list->entries[i].state = kFlashPickDeleted;
}

// Returns the list to use from now on, as growing may move it. Out of memory or store, it returns
// what was copied so far.
FlashPickList* PdfListCopy(FlashPickList* list, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t n) {
  if (!list) return nullptr;
  const int64_t dx = int64_t{toX} - fromX, dy = int64_t{toY} - fromY;
  // Fixed before the list grows, so copies are not copied again. Copy j lies j steps from its
  // source: from (0, 0) to (10, 0) with n 3 gives shifts of 10, 20 and 30.
  const int32_t given = list->count;
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = 0; i < given; ++i) {
      if (list->entries[i].state != kFlashPickCollected) continue;
      DataPH* page = nullptr;
      const QNFigRec* src = FlashPickRecord(list, i, &page);
      if (!src) continue;
      QNFigRec copy = *src;
      copy.p.pos.x = int32_t(copy.p.pos.x + dx * j);
      copy.p.pos.y = int32_t(copy.p.pos.y + dy * j);
      // The level is a key of the page, not part of the record, so it is read from the source's
      // page.
      const int16_t level = int16_t(dam_Get_key_of_DataPH(page, 1));
      // Room in the list first, so a stored copy is always listed.
      FlashPickList* grown = Grow(list, FlashPickEntry{kKindEditListByLevel, -1, 0, kFlashPickCollected}, "PdfListCopy");
      if (!grown) return list;
      list = grown;
      DataPH* to = nullptr;
      const QNFigRec* stored = TmpList_Append(level, &copy, &to);
      if (!stored) {
        // Takes off the placeholder entry reserved above, whose serial -1 names no page.
        --list->count;
        return list;
      }
      list->entries[list->count - 1] = EntryOf(kKindEditListByLevel, to, stored);
    }
  return list;
}

void PdfListSetSelect(FlashPickList* list, int select, int highlight) {
  ForEachListed(list, [&](const FlashPickEntry&, DataPH*, QNFigRec& f) {
    // Both bits are rewritten together, so calling with 0 and 0 clears the selection.
    f.status = (f.status & ~(kFigInUse | kFigHeld)) | (select ? uint32_t{kFigInUse} : 0u) | (highlight ? uint32_t{kFigHeld} : 0u);
  });
}

void PdfListDraw(const FlashPickList* list, int mode) {
  ForEachListed(list, [&](const FlashPickEntry&, DataPH* page, QNFigRec& f) { PdvDrawFlash(page, &f, 0, mode); });
}

// The level argument counts only without a page; otherwise the page's key replaces it.
void PdvDrawFlash(const DataPH* page, const QNFigRec* rec, int16_t level, int mode) {
  if (!rec || rec->kind != kFigKindFlash) return;
  if (page) level = int16_t(dam_Get_key_of_DataPH(page, 1));
  FigPaintScope scope;
  if (!scope.Ready()) return;
  DataPH* levels = DDM_Open_LevelTable(scope.Ctx());
  const int32_t levelColour = levels ? TLV_Get_DispColor(levels, level) : 0;
  int32_t colour = levelColour;
  int rop = plat::R2_COPYPEN;
  if (mode != 0) {
    if (rec->status & kFigHeld) colour = kColourHighlight;
  } else if (rec->status & (kFigDeleted | kFigInUse)) {
    // In mode 0 a deleted or selected flash is painted over in the background colour, which erases
    // it.
    colour = kColourBackground;
  } else {
    // Merging ORs the colour into what is already on the screen instead of replacing it.
    rop = plat::R2_MERGEPEN;
  }
  Size s;
  if (!SizeOf(DDM_Open_APSizeTable(scope.Ctx()), *rec, &s)) return;
  DisplaySC* sc = scope.Sc();
  plat::Dc* dc = sc->dc;
  const plat::ColorRef paint = plat::ColorRef(colour & 0xFFFF) | kPaletteIndex;
  const plat::GdiObject brush = plat::CreateSolidBrush(paint);
  const plat::GdiObject pen = DSP_ExtCreatePen(sc, 0, 0, plat::LogBrush{plat::BS_SOLID, paint, 0}, 0, nullptr);
  const plat::GdiObject oldPen = dc->SelectObject(pen);
  const plat::GdiObject oldBrush = dc->SelectObject(brush);
  dc->SetROP2(rop);
  const int32_t x = rec->p.pos.x, y = rec->p.pos.y;
  if (s.Round())
    DSP_Ellipse(sc, x - s.w / 2, y + s.w / 2, x + s.w / 2, y - s.w / 2);
  else
    DSP_Rectangle(sc, x - s.w / 2, y + s.h / 2, x + s.w / 2, y - s.h / 2);
  // The old pen and brush go back first, because GDI objects must not be deleted while selected
  // into a device context.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  plat::DeleteObject(pen);
  plat::DeleteObject(brush);
}
