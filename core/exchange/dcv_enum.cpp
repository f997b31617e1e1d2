// The exchange interface's enumeration: board lines, arcs, vias, texts and
// planes by level page; placed parts and their own data; shapes of the shape
// library and theirs. One record per call into the caller's record; the walk
// state lives in the caller's condition, which goes back to the start when a
// walk ends.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/font/font.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/dcv_internal.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

// Text angles count in thousandths of a degree, so a quarter turn is 90000.
constexpr int32_t kFullTurn = 360000;

// An empty page number and a page that can't be had both come back as null, so callers need a
// single test.
DataPH* PageOf(DDMContext* ctx, DAMPageNo no) { return IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx->dam, no); }

// The net rule: the net's name, else its digits for 0 or more, else "".
void NetText(DDMContext* ctx, int32_t net, char (&slot)[32]) {
  char name[256] = {};
  // Net 7 gives its name when one is found and "7" when not; net 0 is never looked up and gives
  // "0"; -1 gives an empty text. DcvPutText cuts a long name to the 31 bytes the slot can hold.
  if (net >= 1 && SigLin_GetNameFromNetNo(ctx, net, name) == 1) {
    DcvPutText(slot, sizeof slot, name);
  } else if (net >= 0) {
    std::snprintf(slot, sizeof slot, "%d", net);
  } else {
    slot[0] = '\0';
  }
}

// The pin rule: the name of the first record of the condition's pin page
// with that pin number, for numbers of 1 or more.
void PinText(DDMContext* ctx, const DcvCondition* cond, int32_t pinNo, char (&slot)[32]) {
  // Cleared first, so every early return and a search without a match leave an empty text rather
  // than what the slot held before.
  slot[0] = '\0';
  // DDM_DCV_GetNextShape sets pinPage to the first pin page of the shape it delivers. Pin numbers
  // below 1 do not reach the page at all.
  DataPH* h = pinNo >= 1 ? PageOf(ctx, cond->pinPage) : nullptr;
  if (!h) return;
  const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
  for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
    if (recs[i].pinNo != pinNo) continue;
    // The name is taken as 14 bytes with no terminator of its own; the 15th byte stays zero and
    // ends the string.
    char name[15] = {};
    std::memcpy(name, recs[i].u.via.name, 14);
    DcvPutText(slot, sizeof slot, name);
    return;
  }
}

// Which texts a record's walk fills.
enum class Texts { Nets, None, Pin };

// Fills the line or arc record from a figure record; other kinds leave both
// records and the kind as they were.
void DeliverLine(DDMContext* ctx, const DcvCondition* cond, const QNFigRec& r, int32_t level, Texts texts,
                 dcv_i32* kind, DcvLine* line, DcvArc* arc) {
  // Zeroed at full slot size: the copies below always move 32 bytes, and texts that the mode
  // leaves out go to the caller as empty strings.
  char net1[32] = {}, net2[32] = {}, pin[32] = {};
  if (texts == Texts::Nets) {
    NetText(ctx, r.phNet, net1);
    NetText(ctx, r.lgNet, net2);
    PinText(ctx, cond, r.pinNo, pin);
  } else if (texts == Texts::Pin) {
    PinText(ctx, cond, r.pinNo, pin);
  }
  if (r.kind == kFigKindLine) {
    *kind = 0;
    line->level = level;
    line->lineNo = r.tableNo;
    line->x1 = r.u.ends.x1;
    line->y1 = r.u.ends.y1;
    line->x2 = r.u.ends.x2;
    line->y2 = r.u.ends.y2;
    std::memcpy(line->net1, net1, 32);
    std::memcpy(line->net2, net2, 32);
    std::memcpy(line->pin, pin, 32);
    line->zero120 = 0;
    line->pinNo = 0;
    line->status = int32_t(r.status);
  } else if (r.kind == kFigKindArcCw || r.kind == kFigKindArcCcw) {
    *kind = 1;
    arc->level = level;
    arc->lineNo = r.tableNo;
    // For arcs the record's length field carries the radius.
    arc->radius = r.length;
    arc->cx = r.p.centre.x;
    arc->cy = r.p.centre.y;
    // Every arc goes out counterclockwise: a clockwise one runs from its end.
    const bool cw = r.kind == kFigKindArcCw;
    // A clockwise arc from (10,0) to (0,10) is delivered as starting at (0,10) and ending at
    // (10,0): the same curve, read counterclockwise. Both coordinates of both ends have to be
    // swapped together.
    arc->x1 = cw ? r.u.ends.x2 : r.u.ends.x1;
    arc->y1 = cw ? r.u.ends.y2 : r.u.ends.y1;
    arc->x2 = cw ? r.u.ends.x1 : r.u.ends.x2;
    arc->y2 = cw ? r.u.ends.y1 : r.u.ends.y2;
    std::memcpy(arc->net1, net1, 32);
    std::memcpy(arc->net2, net2, 32);
    std::memcpy(arc->pin, pin, 32);
    arc->zero132 = 0;
    arc->pinNo = 0;
    arc->status = int32_t(r.status);
  }
}

// Turns a text record into the caller's slot. Board and part texts pass false for reduceTurn and
// keep their angle as stored; shape texts pass true.
void DeliverText(const TextRec& t, int32_t level, bool reduceTurn, DcvText* out) {
  std::memset(out, 0, sizeof *out);
  out->level = level;
  out->textLineNo = t.textLineNo;
  out->x = t.x;
  out->y = t.y;
  // One word packs the angle above bit 8 and the mirrors in bits 1 and 0. For example 0x015F9002
  // gives angle 90000, mirrorY 1 and mirrorX 0. The cast to a signed type before the shift keeps
  // negative angles negative.
  out->angle = int32_t(t.flags) >> 8;
  // At most one turn comes off: 360000 becomes 0 and 450000 becomes 90000. Negative angles pass
  // through.
  if (reduceTurn && out->angle >= kFullTurn) out->angle -= kFullTurn;
  out->mirrorY = (t.flags >> 1) & 1;
  out->mirrorX = t.flags & 1;
  out->height = t.height;
  out->width = t.width;
  // The stored count is bounded before use, because it sets how far the local arrays below are
  // read and written.
  const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
  // This is the record's count of codes, not the length of the delivered text, which may be cut
  // shorter below.
  out->count = count;
  // Room for the worst case of two bytes for each code, plus the terminator.
  char bytes[2 * kTextMaxCodes + 1] = {};
  uint16_t codes[kTextMaxCodes];
  std::memcpy(codes, t.codes, sizeof codes);
  Short2Char(bytes, codes, count);
  // The slot holds 63 bytes: a longer text is cut before the double-byte
  // character that would not fit whole.
  size_t len = 0;
  // Measures the bytes by the codes, one up to 0xFF and two above, so the cut falls between
  // characters. With 40 double-byte codes it stops after 31, at 62 bytes, since the next would
  // need 64.
  for (int i = 0; i < count && codes[i] != 0; ++i) {
    const size_t w = codes[i] > 0xFF ? 2 : 1;
    if (len + w > sizeof out->text - 1) break;
    len += w;
  }
  std::memcpy(out->text, bytes, len);
  out->text[len] = '\0';
}

// ---- Planes ----

struct PlaneRecs {
  // Points into the page's own data and owns nothing; n of 0 stands for a missing or empty plane.
  const PzbRec* recs = nullptr;
  int32_t n = 0;
};

PlaneRecs PlaneOf(DDMContext* ctx, DAMPageNo no) {
  DataPH* h = PageOf(ctx, no);
  if (!h) return {};
  return {static_cast<const PzbRec*>(DAM_GetPageData(h)), FigPageRecordCount(h, sizeof(PzbRec))};
}

// Vertex records of all components: the heads' counts, up to a head whose
// count is below 1.
int32_t VertexCount(const PlaneRecs& p) {
  // Summed in 64 bits so that large head counts can't overflow on the way; the result is capped
  // when it is returned.
  int64_t sum = 0;
  for (int64_t i = 0; i < p.n;) {
    const PzbHead& h = p.recs[i].head;
    if (!PzbIsHead(h.kind) || h.n < 1) break;
    sum += h.n;
    // Steps over the head and its vertices to the next head. With a head of 4 at record 0 and a
    // head of 3 at record 5, the walk visits 0, 5 and 9 and the sum is 7.
    i += int64_t(h.n) + 1;
  }
  return int32_t(std::min<int64_t>(sum, INT32_MAX));
}

// Fills the plane record from a plane page and makes it the current plane.
void DeliverPlane(DDMContext* ctx, DcvCondition* cond, DataPH* h, int32_t level, bool board, DcvPlane* out) {
  // Used for board planes as well as planes of parts and shapes. Only board planes get physNet,
  // and only the others get a pin name.
  const PlaneRecs p = {static_cast<const PzbRec*>(DAM_GetPageData(h)), FigPageRecordCount(h, sizeof(PzbRec))};
  std::memset(out, 0, sizeof *out);
  out->level = level;
  if (p.n > 0) {
    const PzbHead& head = p.recs[0].head;
    out->lineNo = head.lineNo;
    out->word = head.hatchAngle;
    NetText(ctx, head.phNet, out->net);
    if (!board) PinText(ctx, cond, head.pinNo, out->pin);
  }
  out->vertices = VertexCount(p);
  // The physical net of a board plane comes from the page's third key, not from the head record.
  if (board) NetText(ctx, h->key[2].value, out->physNet);
  cond->plane = h->pageNo;
  // Prepares the component walk: -1 means the outline, whose head is record 0 and whose first
  // vertex is record 1. The cursor starts at 2 because ComponentStep hands out the first vertex
  // last, as the closing point.
  cond->componentHead = -1;
  cond->componentStart = 1;
  cond->recordCursor = 2;
}

DcvPoint PointOf(const PzbPoint& r, int32_t ox, int32_t oy) {
  // The sign carries the direction: positive for a counterclockwise arc, negative for a clockwise
  // one, 0 for a point without an arc.
  const int32_t radius = r.kind == kPzbArcCcw ? r.length : r.kind == kPzbArcCw ? -r.length : 0;
  // Added as unsigned numbers so that extreme coordinates wrap instead of overflowing a signed
  // integer, which C++ leaves undefined.
  return {int32_t(uint32_t(r.x) + uint32_t(ox)), int32_t(uint32_t(r.y) + uint32_t(oy)), radius};
}

bool IsVertex(uint16_t kind) {
  return kind == kPzbStartPoint || kind == kPzbPoint || kind == kPzbArcCw || kind == kPzbArcCcw;
}

// One step of the component walk: 2 a vertex, 1 a component closed with
// another following, 0 the plane closed.
int ComponentStep(DDMContext* ctx, DcvCondition* cond, DcvPoint* out, bool fromPlaneBase) {
  // Looked up anew on each call, since the condition keeps only the page number between calls.
  const PlaneRecs p = PlaneOf(ctx, cond->plane);
  auto reset = [&] {
    cond->componentStart = cond->recordCursor = 0;
    return 0;
  };
  // Here 0 comes back without a point being written, unlike the 0 at the end of a plane with
  // vertices, which carries the closing point.
  if (p.n == 0) return reset();
  // Coordinates are relative to a head's origin. Board and part planes use the origin of the
  // current void's own head; the outline, and every component when fromPlaneBase is set, use that
  // of record 0.
  const bool voidBase = !fromPlaneBase && cond->componentHead > 0 && cond->componentHead < p.n;
  const PzbHead& base = p.recs[voidBase ? cond->componentHead : 0].head;
  int32_t rc = std::max(cond->recordCursor, 0);
  for (; rc < p.n; ++rc) {
    const uint16_t kind = p.recs[rc].pt.kind;
    // The head of the next void ends the current component. Other records that are no vertices are
    // passed over.
    if (kind == kPzbIslandHead) break;
    if (!IsVertex(kind)) continue;
    *out = PointOf(p.recs[rc].pt, base.ox, base.oy);
    cond->recordCursor = rc + 1;
    return 2;
  }
  // The component closes on its first vertex.
  if (cond->componentStart > 0 && cond->componentStart < p.n)
    *out = PointOf(p.recs[cond->componentStart].pt, base.ox, base.oy);
  // Take a head at 0, vertices 1 to 4, a void head at 5 and vertices 6 to 8. The calls give 2 for
  // records 2, 3 and 4, 1 for record 1, 2 for records 7 and 8, then 0 for record 6. The head moves
  // on only after the closing point is computed, so that point still uses the origin of the
  // component it closes.
  if (rc < p.n) {
    cond->componentHead = rc;
    cond->componentStart = rc + 1;
    cond->recordCursor = rc + 2;
    return 1;
  }
  return reset();
}

// ---- Walks ----

int EndWalk(DcvCondition* cond) {
  // Filters, page code and the current part, shape and plane stay as they are, so the next call
  // repeats the same walk from its start.
  cond->pageCursor = cond->dataPageCursor = cond->recordCursor = 0;
  return 0;
}

// The board walk: level pages from the page cursor, their data pages of the
// condition's page code from the data-page cursor. For record walks 'each'
// is called with the page and record index of the next record of the
// page from the record cursor on and says whether to deliver it; for page
// walks (recordBytes 0) with the page alone.
template <typename LevelOk, typename Take>
int BoardWalk(DDMContext* ctx, DcvCondition* cond, uint32_t recordBytes, LevelOk levelOk, Take take) {
  // A missing root counts as no levels, so the loop never touches the null pointer.
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  const int32_t levels = root ? std::max(root->lists[2].count, 0) : 0;
  // Resuming enters the loops with the saved cursors, as the inner ones are cleared only when an
  // outer one advances. Clearing them on entry instead would deliver the same record again and
  // again.
  for (; cond->pageCursor < levels; ++cond->pageCursor, cond->dataPageCursor = 0) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, cond->pageCursor)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage || !levelOk(lp->level)) continue;
    for (; cond->dataPageCursor < FigLevelPageEntryCount(lp); ++cond->dataPageCursor, cond->recordCursor = 0) {
      DataPH* h = PageOf(ctx, DDM_LevelPage_GetEntry(lp, cond->dataPageCursor));
      // The same walk serves every board figure; the caller's page code decides which data pages
      // are looked at, so it has to match the record type of the function called.
      if (!h || h->dataCode != cond->pageCode) continue;
      if (recordBytes == 0) {
        // Moved on before the callback, so a delivered page is not met again. The step is taken
        // back on refusal because the loop makes it too. Returning at once also keeps the
        // recordCursor that DeliverPlane has just set for the component walk.
        ++cond->dataPageCursor;
        if (take(lp->level, h, 0)) return 1;
        --cond->dataPageCursor;
        continue;
      }
      for (const int32_t n = FigPageRecordCount(h, recordBytes); cond->recordCursor < n; ++cond->recordCursor) {
        if (!take(lp->level, h, cond->recordCursor)) continue;
        // The cursor must pass the delivered record before the return, else the next call would
        // find it again.
        ++cond->recordCursor;
        return 1;
      }
    }
  }
  return EndWalk(cond);
}

// The walk over the pages of the current part or shape: pages of 'code'
// from the data-page cursor, records from the record cursor (or the page
// alone when recordBytes is 0).
template <typename Take>
int ListWalk(DDMContext* ctx, DcvCondition* cond, const DAMPageNo* pages, int32_t count, uint32_t code,
             uint32_t recordBytes, Take take) {
  // Lines, pins, texts and planes of one part or shape share these two cursors. Run one walk to
  // its 0 before starting another, or the second begins in the middle of the list.
  for (; cond->dataPageCursor < count; ++cond->dataPageCursor, cond->recordCursor = 0) {
    DataPH* h = PageOf(ctx, pages[cond->dataPageCursor]);
    if (!h || h->dataCode != code) continue;
    if (recordBytes == 0) {
      ++cond->dataPageCursor;
      take(h, 0);
      return 1;
    }
    for (const int32_t n = FigPageRecordCount(h, recordBytes); cond->recordCursor < n; ++cond->recordCursor) {
      if (!take(h, cond->recordCursor)) continue;
      ++cond->recordCursor;
      return 1;
    }
  }
  // The page cursor is left alone, because it belongs to the outer walk over parts or shapes;
  // clearing it here would send that walk back to its first entry.
  cond->dataPageCursor = cond->recordCursor = 0;
  return 0;
}

// The page list of a part or shape page: its numbers, bounded by its bytes.
struct PageList {
  const DAMPageNo* pages = nullptr;
  int32_t count = 0;
};

// The numbers follow the head directly. The size test comes first so that the head can be read,
// and the stored count is then held to what the page has room for: a count of 12 on a page with
// room for 10 gives 10.
template <typename Head>
PageList ListOf(DDMContext* ctx, DAMPageNo no) {
  DataPH* h = PageOf(ctx, no);
  if (!h || h->pageSize < kDataPHBytes + sizeof(Head)) return {};
  const auto* head = static_cast<const Head*>(DAM_GetPageData(h));
  const int64_t held = (int64_t(h->pageSize) - kDataPHBytes - int64_t(sizeof(Head))) / int64_t(sizeof(DAMPageNo));
  return {reinterpret_cast<const DAMPageNo*>(head + 1), int32_t(std::clamp<int64_t>(head->count, 0, held))};
}

PageList PartPages(DDMContext* ctx, const DcvCondition* cond) { return ListOf<SymPlace>(ctx, cond->part); }
PageList ShapePages(DDMContext* ctx, const DcvCondition* cond) { return ListOf<FmtSymShape>(ctx, cond->shape); }

// Only the low 16 bits count, read as signed, so 65535 comes out as -1. The part and shape walks
// use the result as the level.
int32_t Key1(const DataPH* h) { return int16_t(h->key[0].value); }

// Does no range check: i must lie below the page's record count taken with the size of the same
// record type.
template <typename Rec>
const Rec& RecordAt(const DataPH* h, int32_t i) {
  return static_cast<const Rec*>(DAM_GetPageData(h))[i];
}

bool Gone(DDMContext* ctx, const DataPH* h, const void* rec) { return DDM_DataLockCheck(ctx, h, rec) != 0; }

// A filter of 0 lets every number pass, so number 0 can't be asked for by itself.
bool NumberOk(const DcvCondition* cond, int32_t number) {
  return cond->numberFilter == 0 || cond->numberFilter == number;
}

void DeliverPin(DDMContext* ctx, const QNFigRec& r, bool nets, DcvVia* out) {
  std::memset(out, 0, sizeof *out);
  // Pin records pack two numbers in tableNo: 0x00030012 gives viaNo 18 and defViaNo 3. Board vias
  // differ, as there the whole value is the via number.
  const uint32_t word = uint32_t(r.tableNo);
  out->viaNo = int32_t(word & 0xFFFF);
  out->defViaNo = int32_t(word >> 16);
  out->x = r.p.pos.x;
  out->y = r.p.pos.y;
  if (nets) {
    NetText(ctx, r.phNet, out->net1);
    NetText(ctx, r.lgNet, out->net2);
  }
  std::memcpy(out->name, r.u.via.name, sizeof r.u.via.name);
  out->name[sizeof r.u.via.name] = '\0';
}

// Goes through the board's part list until it finds a match, applying the same page checks as
// DDM_DCV_GetNextSymbol. A part that fails the lock check does not keep its shape in the result.
bool UsedByLivePart(DDMContext* ctx, DAMPageNo shape) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t i = 0, n = root ? std::max(root->lists[0].count, 0) : 0; i < n; ++i) {
    DataPH* h = PageOf(ctx, DDM_PCBInf_GetEntry(root, 0, i));
    if (!h || h->dataCode != kPageCodeSymPlace || h->pageSize < kDataPHBytes + sizeof(SymPlace)) continue;
    const auto* part = static_cast<const SymPlace*>(DAM_GetPageData(h));
    if (!DDM_DataLockCheck(ctx, nullptr, part) && part->shapeIndexPage == shape) return true;
  }
  return false;
}

}  // namespace

// ---- Board ----

dcv_i32 DDM_DCV_GetNextQNLine(DDMContext* ctx, DcvCondition* cond, dcv_i32* kind, DcvLine* line, DcvArc* arc) {
  return BoardWalk(
      ctx, cond, sizeof(QNFigRec), [&](int16_t lv) { return cond->levelFilter == 0 || lv == cond->levelFilter; },
      [&](int16_t lv, DataPH* h, int32_t i) {
        const QNFigRec& r = RecordAt<QNFigRec>(h, i);
        if (Gone(ctx, h, &r) || !NumberOk(cond, r.tableNo)) return false;
        DeliverLine(ctx, cond, r, lv, Texts::Nets, kind, line, arc);
        return true;
      });
}

// Only level pages of level 0 are searched, and the level filter plays no role. Without a via
// table each record is refused and the walk ends with 0.
dcv_i32 DDM_DCV_GetNextQNVia(DDMContext* ctx, DcvCondition* cond, DcvVia* via) {
  void* table = DDM_Open_ViaTable(ctx);
  return BoardWalk(
      ctx, cond, sizeof(QNFigRec), [](int16_t lv) { return lv == 0; },
      [&](int16_t, DataPH* h, int32_t i) {
        const QNFigRec& r = RecordAt<QNFigRec>(h, i);
        if (Gone(ctx, h, &r) || !NumberOk(cond, r.tableNo)) return false;
        const QNViaTblRec* row = table && r.tableNo >= 0 ? TVT_Get_QNViaTblRec(table, r.tableNo) : nullptr;
        // Vias whose table row is marked free are skipped. The caller's record is cleared only
        // after this, so refused records leave it untouched.
        if (!row || TVT_Get_SetMode(row) == kViaSetFree) return false;
        std::memset(via, 0, sizeof *via);
        via->viaNo = r.tableNo;
        via->x = r.p.pos.x;
        via->y = r.p.pos.y;
        NetText(ctx, r.phNet, via->net1);
        NetText(ctx, r.lgNet, via->net2);
        std::memcpy(via->name, r.u.via.name, sizeof r.u.via.name);
        via->name[sizeof r.u.via.name] = '\0';
        via->defViaNo = TVT_Get_DefViaNo(row);
        return true;
      });
}

// Level 0 is left out even when the filter is 0 and thus admits every other level.
dcv_i32 DDM_DCV_GetNextQNText(DDMContext* ctx, DcvCondition* cond, DcvText* text) {
  return BoardWalk(
      ctx, cond, sizeof(TextRec),
      [&](int16_t lv) { return lv != 0 && (cond->levelFilter == 0 || lv == cond->levelFilter); },
      [&](int16_t lv, DataPH* h, int32_t i) {
        const TextRec& t = RecordAt<TextRec>(h, i);
        if (Gone(ctx, h, &t) || !NumberOk(cond, t.textLineNo)) return false;
        DeliverText(t, lv, false, text);
        return true;
      });
}

dcv_i32 DDM_DCV_GetNextQNPlane(DDMContext* ctx, DcvCondition* cond, DcvPlane* plane) {
  return BoardWalk(
      ctx, cond, 0, [&](int16_t lv) { return cond->levelFilter == 0 || lv == cond->levelFilter; },
      [&](int16_t lv, DataPH* h, int32_t) {
        if (DDM_DataLockCheck(ctx, nullptr, DAM_GetPageData(h))) return false;
        const PlaneRecs p{static_cast<const PzbRec*>(DAM_GetPageData(h)), FigPageRecordCount(h, sizeof(PzbRec))};
        // The number filter is compared with the line number in the first head, so a page without
        // records has to be refused before that head is read.
        if (p.n == 0 || !NumberOk(cond, p.recs[0].head.lineNo)) return false;
        DeliverPlane(ctx, cond, h, lv, true, plane);
        return true;
      });
}

// Works on the plane last delivered into this condition; call it until it returns 0 before asking
// for the next plane.
dcv_i32 DDM_DCV_EnumQNPlaneComponent(DDMContext* ctx, DcvCondition* cond, DcvPoint* point) {
  return ComponentStep(ctx, cond, point, false);
}

// ---- Placed parts ----

dcv_i32 DDM_DCV_GetNextSymbol(DDMContext* ctx, DcvCondition* cond, DcvSymbol* symbol) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  const int32_t n = root ? std::max(root->lists[0].count, 0) : 0;
  for (; cond->pageCursor < n; ++cond->pageCursor) {
    DataPH* h = PageOf(ctx, DDM_PCBInf_GetEntry(root, 0, cond->pageCursor));
    if (!h || h->dataCode != kPageCodeSymPlace || h->pageSize < kDataPHBytes + sizeof(SymPlace)) continue;
    const auto* part = static_cast<const SymPlace*>(DAM_GetPageData(h));
    if (DDM_DataLockCheck(ctx, nullptr, part)) continue;
    DataPH* data = PageOf(ctx, part->partRecordPage);
    // The level of a part is the first key of its record page, and 0 when that page is missing.
    const int16_t level = data ? int16_t(Key1(data)) : 0;
    const int16_t layer = TLV_GetLayerOfLevel(ctx, level);
    // For parts the filter is compared with the layer derived from the level, not with the level
    // itself.
    if (cond->levelFilter != 0 && layer != cond->levelFilter) continue;
    std::memset(symbol, 0, sizeof *symbol);
    symbol->level = level;
    symbol->layer = layer;
    symbol->angle = int32_t(part->placement) >> 8;
    symbol->mirrorY = (part->placement >> 1) & 1;
    symbol->mirrorX = part->placement & 1;
    symbol->x = part->originX;
    symbol->y = part->originY;
    // A missing or different page leaves the name empty, thanks to the clearing above; the part is
    // still delivered.
    if (DataPH* ih = PageOf(ctx, part->shapeInfoPage); ih && ih->dataCode == kPageCodeShapeInfo)
      DcvTakeName(symbol->partName, static_cast<const ShapeInfo*>(DAM_GetPageData(ih))->name, kShapeNameBytes,
                  kShapeNameBytes);
    if (DataPH* sh = PageOf(ctx, part->shapeIndexPage); sh && sh->dataCode == kPageCodeShapeIndex) {
      const auto* shape = static_cast<const FmtSymShape*>(DAM_GetPageData(sh));
      DcvTakeName(symbol->shapeName, shape->name, kShapeNameBytes, kShapeNameBytes);
      // The delivered pin count is read from the field named zero84.
      symbol->pins = int32_t(shape->zero84);
    }
    DcvTakeName(symbol->assign, part->assignName, sizeof part->assignName, sizeof symbol->assign - 1);
    // Makes this the current part for the line, pin, text and plane walks, and puts their shared
    // cursors at the start. The page cursor then moves on, so those walks can run between two
    // calls.
    cond->part = h->pageNo;
    cond->dataPageCursor = cond->recordCursor = 0;
    ++cond->pageCursor;
    return 1;
  }
  cond->part = 0;
  return EndWalk(cond);
}

// Net and pin texts of part lines are always empty.
dcv_i32 DDM_DCV_GetNextSymbolQNLine(DDMContext* ctx, DcvCondition* cond, dcv_i32* kind, DcvLine* line,
                                    DcvArc* arc) {
  const PageList l = PartPages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeShapeLine, sizeof(QNFigRec), [&](DataPH* h, int32_t i) {
    const QNFigRec& r = RecordAt<QNFigRec>(h, i);
    if (Gone(ctx, h, &r)) return false;
    DeliverLine(ctx, cond, r, Key1(h), Texts::None, kind, line, arc);
    return true;
  });
}

dcv_i32 DDM_DCV_GetNextSymbolQNVia(DDMContext* ctx, DcvCondition* cond, DcvVia* via) {
  const PageList l = PartPages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeSymPinRec, sizeof(QNFigRec), [&](DataPH* h, int32_t i) {
    const QNFigRec& r = RecordAt<QNFigRec>(h, i);
    if (Gone(ctx, h, &r)) return false;
    DeliverPin(ctx, r, true, via);
    return true;
  });
}

dcv_i32 DDM_DCV_GetNextSymbolQNText(DDMContext* ctx, DcvCondition* cond, DcvText* text) {
  const PageList l = PartPages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeShapeText, sizeof(TextRec), [&](DataPH* h, int32_t i) {
    const TextRec& t = RecordAt<TextRec>(h, i);
    if (Gone(ctx, h, &t)) return false;
    DeliverText(t, Key1(h), false, text);
    return true;
  });
}

// Unlike board planes, these pages are delivered without a lock check, and one without records
// goes out with 0 vertices.
dcv_i32 DDM_DCV_GetNextSymbolQNPlane(DDMContext* ctx, DcvCondition* cond, DcvPlane* plane) {
  const PageList l = PartPages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeShapePlane, 0, [&](DataPH* h, int32_t) {
    DeliverPlane(ctx, cond, h, Key1(h), false, plane);
    return true;
  });
}

dcv_i32 DDM_DCV_EnumSymbolQNPlaneComponent(DDMContext* ctx, DcvCondition* cond, DcvPoint* point) {
  return ComponentStep(ctx, cond, point, false);
}

// ---- Shapes ----

dcv_i32 DDM_DCV_GetNextShape(DDMContext* ctx, DcvCondition* cond, DcvShape* out) {
  const int32_t n = DDM_SLIB_GetCount(ctx, 0);
  for (; cond->pageCursor < n; ++cond->pageCursor) {
    const DAMPageNo no = DDM_SLIB_GetEntry(ctx, 0, cond->pageCursor);
    DataPH* h = PageOf(ctx, no);
    if (!h || h->dataCode != kPageCodeShapeIndex || h->pageSize < kDataPHBytes + sizeof(FmtSymShape)) continue;
    // A negative number filter has its own meaning here: only shapes that some live part uses are
    // delivered. Any other value lets all shapes pass.
    if (cond->numberFilter < 0 && !UsedByLivePart(ctx, no)) continue;
    const auto* shape = static_cast<const FmtSymShape*>(DAM_GetPageData(h));
    std::memset(out, 0, sizeof *out);
    DcvTakeName(out->name, shape->name, kShapeNameBytes, kShapeNameBytes);
    out->pins = int32_t(shape->zero84);
    out->minX = shape->body[0];
    out->minY = shape->body[1];
    out->maxX = shape->body[2];
    out->maxY = shape->body[3];
    out->shapeNo = shape->shapeKey;
    // Cleared for each shape, so that one without pin pages doesn't take its pin names from the
    // shape before it.
    cond->pinPage = 0;
    const PageList l = ListOf<FmtSymShape>(ctx, no);
    for (int32_t i = 0; i < l.count; ++i) {
      DataPH* p = PageOf(ctx, l.pages[i]);
      if (!p) continue;
      const int32_t records = FigPageRecordCount(p, p->dataCode == kPageCodeShapeText ? sizeof(TextRec) : 60);
      switch (p->dataCode) {
        case kPageCodeShapeVia:
          // Pins are summed over all pin pages, but only the first such page is kept for looking
          // up names.
          out->pinRecords += records;
          if (!cond->pinPage) cond->pinPage = p->pageNo;
          break;
        case kPageCodeShapeLine:
          for (int32_t k = 0; k < records; ++k) {
            const int16_t kind = RecordAt<QNFigRec>(p, k).kind;
            // Each comparison adds 0 or 1. Both arc directions count as arcs, and other kinds
            // count as neither.
            out->lines += kind == kFigKindLine;
            out->arcs += kind == kFigKindArcCw || kind == kFigKindArcCcw;
          }
          break;
        case kPageCodeShapePlane: ++out->planes; break;
        case kPageCodeShapeText: out->texts += records; break;
        default: break;
      }
    }
    cond->shape = no;
    cond->dataPageCursor = cond->recordCursor = 0;
    ++cond->pageCursor;
    return 1;
  }
  cond->shape = 0;
  return EndWalk(cond);
}

// Nets stay empty, while the pin name comes from the pin page that DDM_DCV_GetNextShape noted.
dcv_i32 DDM_DCV_GetNextShapeQNLine(DDMContext* ctx, DcvCondition* cond, dcv_i32* kind, DcvLine* line,
                                   DcvArc* arc) {
  const PageList l = ShapePages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeShapeLine, sizeof(QNFigRec), [&](DataPH* h, int32_t i) {
    DeliverLine(ctx, cond, RecordAt<QNFigRec>(h, i), Key1(h), Texts::Pin, kind, line, arc);
    return true;
  });
}

// Shape pins carry no nets, and the library walks deliver their records without the lock check
// that part records go through.
dcv_i32 DDM_DCV_GetNextShapeQNVia(DDMContext* ctx, DcvCondition* cond, DcvVia* via) {
  const PageList l = ShapePages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeShapeVia, sizeof(QNFigRec), [&](DataPH* h, int32_t i) {
    DeliverPin(ctx, RecordAt<QNFigRec>(h, i), false, via);
    return true;
  });
}

dcv_i32 DDM_DCV_GetNextShapeQNText(DDMContext* ctx, DcvCondition* cond, DcvText* text) {
  const PageList l = ShapePages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeShapeText, sizeof(TextRec), [&](DataPH* h, int32_t i) {
    DeliverText(RecordAt<TextRec>(h, i), Key1(h), true, text);
    return true;
  });
}

dcv_i32 DDM_DCV_GetNextShapeQNPlane(DDMContext* ctx, DcvCondition* cond, DcvPlane* plane) {
  const PageList l = ShapePages(ctx, cond);
  return ListWalk(ctx, cond, l.pages, l.count, kPageCodeShapePlane, 0, [&](DataPH* h, int32_t) {
    DeliverPlane(ctx, cond, h, Key1(h), false, plane);
    return true;
  });
}

// Passing true measures every void from the origin of the plane's first head, where board and part
// planes use the void's own.
dcv_i32 DDM_DCV_EnumShapeQNPlaneComponent(DDMContext* ctx, DcvCondition* cond, DcvPoint* point) {
  return ComponentStep(ctx, cond, point, true);
}
