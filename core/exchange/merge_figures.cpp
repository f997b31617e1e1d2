// The merge's transfer of the other design's board-level figure data: figure
// vias, lines and arcs, texts (the bulletin board among them), planes and
// figure tapers. In a plain or figure-line merge each record is placed at the
// pick point and inserted into the open design; in a merge as one part it
// becomes a record of the new shape, relative to the other design's origin.
#include <cstring>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_sig_convert.h"
#include "core/exchange/merge_strings.h"
#include "core/exchange/merge_transfer_strings.h"
#include "core/nets/sig_status.h"
#include "platform/msgbox.h"

namespace {

constexpr uint32_t kBit24 = 1u << 24;
constexpr uint32_t kLineBit20 = 1u << 20;
constexpr uint32_t kLineBit13 = 1u << 13;
constexpr uint32_t kPlaneSkipped = 0x8000;
constexpr uint32_t kPlaneNetBit = 0x1000;
// Size of one plane element; the byte offsets 6, 10, 16 and 28 used in DDM_TPWMarge_Plane lie
// within it.
constexpr int32_t kPlaneElementBytes = 40;
// A raised row of 1000 is the last one kept.
constexpr int16_t kBulletinFirstDropped = 1001;
constexpr int16_t kBulletinHeader = 5000;

// The difference is formed in 64 bits so that it cannot overflow on the way; the result still has
// to fit 32 bits.
FmtXY Relative(const MergeRun& run, int32_t x, int32_t y) {
  return {static_cast<int32_t>(int64_t{x} - run.info->origin.x), static_cast<int32_t>(int64_t{y} - run.info->origin.y)};
}

// A relative point turned by the option word and moved to the pick point.
FmtXY Turned(const MergeRun& run, FmtXY rel) {
  const FmtXY q = MrrAndRotAtGenten(rel.x, rel.y, run.optionWord);
  return PointOffset(q.x, q.y, run.pickX, run.pickY);
}

// A point of a record: relative in a merge as one part, else placed.
void PlaceAt(const MergeRun& run, void* rec, size_t at) {
  int32_t xy[2];
  std::memcpy(xy, static_cast<char*>(rec) + at, sizeof xy);
  // The origin goes first because the turn is about zero. With origin (100, 200), pick point
  // (1000, 1000) and no turn, (150, 260) becomes (50, 60) and then (1050, 1060).
  FmtXY p = Relative(run, xy[0], xy[1]);
  if (run.mode != kMergeAsPart) p = Turned(run, p);
  xy[0] = p.x;
  xy[1] = p.y;
  std::memcpy(static_cast<char*>(rec) + at, xy, sizeof xy);
}

// The records of a fixed-size page the walk handed over (the page check has
// seen that count records lie within the data).
template <typename T>
const T* Records(const void* data) {
  // Callers copy each record out before changing it, so the source data stays untouched.
  return static_cast<const T*>(data);
}

// Guards the per-level counters, which are indexed by the level directly, so it has to be asked
// before any of them is touched.
bool LevelSlot(int32_t level) { return level >= 0 && level < kMergeLevelSlots; }

// One mirror reverses the sense of rotation, while two together are a half turn and keep it: words
// 1 and 2 give true, 0 and 3 give false.
bool OddMirror(PlaceFlags word) { return ((word & 1) != 0) != ((word & 2) != 0); }

// A vector of a record turned and mirrored by the word, not moved.
void TurnAt(PlaceFlags word, void* rec, size_t at) {
  int32_t xy[2];
  std::memcpy(xy, static_cast<char*>(rec) + at, sizeof xy);
  const FmtXY q = MrrAndRotAtGenten(xy[0], xy[1], word);
  xy[0] = q.x;
  xy[1] = q.y;
  std::memcpy(static_cast<char*>(rec) + at, xy, sizeof xy);
}

// The end points keep their order when mirrored, so the arc would bulge to the wrong side unless
// its direction is swapped. A merge as one part does not turn its points and needs no swap.
void ArcSense(const MergeRun& run, QNFigRec& r) {
  const bool flips = OddMirror(run.optionWord);
  if (!flips || run.mode == kMergeAsPart) return;
  if (r.kind == kFigKindArcCw) {
    r.kind = kFigKindArcCcw;
  } else if (r.kind == kFigKindArcCcw) {
    r.kind = kFigKindArcCw;
  }
}

// The corners derive from position, flags and size, so this has to run after the last change to
// any of these.
void Corners(TextRec& t) {
  FmtXY c[4];
  FNT_CalcArea(t.flags, t.x, t.y, t.width, t.height, &c[0], &c[1], &c[2], &c[3]);
  for (int k = 0; k < 4; ++k) std::memcpy(&t.corner[k], &c[k], sizeof c[k]);
}

// What a level-0 text of a plain or figure-line merge becomes; false when it
// is dropped (marked deleted).
void Bulletin(MergeRun& run, TextRec& t) {
  // As an unsigned value a negative field becomes large and is dropped too; 0 to 3, 8 and 40 go
  // on.
  const uint16_t kind = static_cast<uint16_t>(t.bbsField);
  if (kind > 3 && kind != 8 && kind != 40) {
    t.status |= kFigDeleted;
    return;
  }
  const int32_t offset = run.info->bulletinRowMax;
  // With no offset, rows keep their numbers and the header row stays.
  if (offset == 0) return;
  if (t.bbsLine == kBulletinHeader) {
    t.status |= kFigDeleted;
    return;
  }
  if (run.info->bulletinData <= 0) return;
  // The sum is made in 32 bits, so the limit is tested on the true value. With an offset of 20,
  // row 980 becomes 1000 and stays, while row 990 becomes 1010 and is dropped.
  const int32_t raised = int32_t{t.bbsLine} + offset;
  t.bbsLine = static_cast<int16_t>(raised);
  if (raised < kBulletinFirstDropped) return;
  t.status |= kFigDeleted;
  // The flag lives in the run, so the message appears once however many rows are dropped.
  if (run.bulletinWarned) return;
  run.bulletinWarned = true;
  plat::MessageBox(run.owner, QNT_LoadString(kStrMergeBulletinFull), QNT_LoadString(kIdsMergeCaption), plat::MB_OK);
}

// Figure tapers converted for the counting pass and the merge as one part.
bool FigTaperAsPart(MergeRun& run, const DataPH* h, const void* data, int16_t level) {
  MergeConvertArgs a;
  a.placement = run.optionWord;
  // The counting pass converts in this mode as well, so that it counts the same figures a merge as
  // one part will write.
  a.mode = kMergeAsPart;
  DDMLHead* list = DDM_TPWMarge_FigTaperToFig(run.ctx, run.info, a, nullptr, h->cnt, data, MergeDataBytes(h));
  if (!list) return false;
  bool ok = LevelSlot(level);
  if (ok && run.pass == 5) {
    // The figures made are counted, not the tapers, since the two numbers need not be equal.
    MergeCounts(run.info)->lines[level] += list->count;
  } else {
    for (int32_t i = 0; ok && i < list->count; ++i) {
      QNFigRec r = DDML_Records(list)[i].fig;
      r.status &= ~kBit24;
      // In the shape these are plain figures, so their link to a taper page is emptied.
      r.taperPage = MakeDAMPageNo(0, 0);
      r.work = 0;
      r.elementNo = 0;
      ok = MergeShapeWrite(run, 2, level, &r, sizeof r);
    }
  }
  // The list belongs to this function and is freed after a bad level or a failed write too.
  MemFree(nullptr, list, "DDM_TPWMarge");
  return ok;
}

}  // namespace

bool DDM_TPWMarge_FigVia(MergeRun& run, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  if (run.pass == 5) {
    // Deleted records are counted here but skipped in the transfer, so the count is an upper
    // bound.
    MergeCounts(run.info)->vias += h->cnt;
    return true;
  }
  const QNFigRec* src = Records<QNFigRec>(data);
  for (int32_t i = 0; i < h->cnt; ++i) {
    QNFigRec r;
    std::memcpy(&r, src + i, sizeof r);
    if (r.status & kFigDeleted) continue;
    r.phNet = -1;
    // Only a plain merge keeps the logical net; the physical net is dropped in each mode.
    if (run.mode != kMergeAsIs) r.lgNet = -1;
    if (run.mode == kMergeAsPart) {
      const FmtXY p = Relative(run, r.p.pos.x, r.p.pos.y);
      r.p.pos = {p.x, p.y};
      r.status &= ~kBit24;
      r.pinNo = -1;
      r.u.via.name[0] = 0;
      int32_t number = 0;  // the record is packed: its field by value
      if (!MergeShapeViaNumber(run, r.tableNo, &number)) return false;
      r.tableNo = number;
      if (!MergeShapeWrite(run, 1, 0, &r, sizeof r)) return false;
      continue;
    }
    PlaceAt(run, &r, offsetof(QNFigRec, p));
    DataPH* page = nullptr;
    if (!PDV_InsertNewData(&r, &page)) return false;
  }
  return true;
}

bool DDM_TPWMarge_FigLine(MergeRun& run, const DataPH* h, const void* data) {
  const int32_t level = h->key[0].value;
  if (h->cnt <= 0 || !LevelSlot(level)) return false;
  if (run.pass == 5) {
    MergeCounts(run.info)->lines[level] += h->cnt;
    return true;
  }
  const QNFigRec* src = Records<QNFigRec>(data);
  for (int32_t i = 0; i < h->cnt; ++i) {
    QNFigRec r;
    std::memcpy(&r, src + i, sizeof r);
    if (r.status & kFigDeleted) continue;
    // For a line, p holds the vector from one end to the other, not a point. It must not be moved,
    // and is worked out again once both ends are placed.
    const bool line = r.kind == kFigKindLine;
    r.phNet = -1;
    if (run.mode != kMergeAsIs) {
      r.status &= ~kBit24;
      r.lgNet = -1;
      r.pinNo = -1;
      if (run.mode == kMergeAsFigures && (r.status & kLineBit20)) r.status &= ~kLineBit13;
    }
    if (!line) PlaceAt(run, &r, offsetof(QNFigRec, p));
    PlaceAt(run, &r, offsetof(QNFigRec, u));
    // The union holds two points of 8 bytes each, and this is the second.
    PlaceAt(run, &r, offsetof(QNFigRec, u) + 8);
    // Taking the difference of the placed ends covers the turn as well: ends (1000, 1000) and
    // (1000, 1030) give (0, 30).
    if (line) r.p.d = {r.u.ends.x2 - r.u.ends.x1, r.u.ends.y2 - r.u.ends.y1};
    if (run.mode == kMergeAsPart) {
      r.taperPage = MakeDAMPageNo(0, 0);
      r.work = 0;
      if (!MergeShapeWrite(run, 2, static_cast<int16_t>(level), &r, sizeof r)) return false;
      continue;
    }
    ArcSense(run, r);
    // The lookup needs the page pair that DDM_TPWMarge_FigTaper notes under the same kind, so the
    // tapers have to be transferred before the lines that use them.
    if (!IsPagenoEmpty(r.taperPage)) r.taperPage = DDM_TPWMarge_GetNewPageNo(run, kMergeFigTapers, r.taperPage);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(static_cast<int16_t>(level), &r, &page)) return false;
  }
  return true;
}

bool DDM_TPWMarge_Text(MergeRun& run, const DataPH* h, const void* data) {
  const int32_t level = h->key[0].value;
  // Level 0 is the bulletin board. Without bulletin data its pages are passed over as a success,
  // but in a merge as one part such data fails the transfer.
  if (level == 0) {
    if (run.info->bulletinData == 0) return true;
    if (run.mode == kMergeAsPart) return false;
  }
  if (h->cnt <= 0 || !LevelSlot(level)) return false;
  if (run.pass == 5) {
    MergeCounts(run.info)->texts[level] += h->cnt;
    return true;
  }
  const TextRec* src = Records<TextRec>(data);
  for (int32_t i = 0; i < h->cnt; ++i) {
    TextRec t;
    std::memcpy(&t, src + i, sizeof t);
    if (t.status & kFigDeleted) continue;
    const FmtXY rel = Relative(run, t.x, t.y);
    t.x = rel.x;
    t.y = rel.y;
    if (run.mode == kMergeAsPart) {
      Corners(t);
      if (!MergeShapeWrite(run, 3, static_cast<int16_t>(level), &t, sizeof t)) return false;
      continue;
    }
    if (level != 0) {
      PlaceFlags word = t.flags;
      // Angle words of older designs are converted before they are combined, since both words must
      // use the same angle unit.
      if (run.info->version < kMergeTenthDegreeVersion) word = MergeOldAngleWord(word);
      t.flags = MergeCombineWord(word, run.optionWord);
      // The turn starts from the relative point saved above, and the corners follow only when
      // position and flags are final.
      const FmtXY p = Turned(run, rel);
      t.x = p.x;
      t.y = p.y;
      Corners(t);
    } else {
      // Bulletin texts are neither turned nor moved to the pick point; their rows are renumbered
      // instead.
      Bulletin(run, t);
    }
    DataPH* page = nullptr;
    if (!PDT_InsertNewData(static_cast<int16_t>(level), &t, &page)) return false;
  }
  return true;
}

bool DDM_TPWMarge_Plane(MergeRun& run, const DataPH* h, const void* data) {
  if (h->status & kPlaneSkipped) return true;
  const int32_t level = h->key[0].value;
  if (h->cnt <= 0 || h->max <= 0 || h->pageSize <= kDataPHBytes || !LevelSlot(level)) return false;
  if (run.pass == 5) {
    // A plane takes one page, so it counts as one whatever its number of elements.
    MergeCounts(run.info)->planes[level] += 1;
    return true;
  }
  const bool asPart = run.mode == kMergeAsPart;
  // A plane of a plain merge belongs to the new net of its source net.
  int32_t planeNet = -1;
  // The net stays -1 in the other modes, and also when the source net is below 1 or has no entry.
  if (run.mode == kMergeAsIs) {
    const MergeNetEntry* e = MergeNetAt(run, DDM_TPWMarge_FindNet(run, h->key[2].value, 0));
    if (e && h->key[2].value >= 1) planeNet = e->newNet;
  }
  int16_t serial = 0;
  DataPH* page = dam_AppendPage(asPart ? int{kKindShapePlane} : int{kKindPlanes}, static_cast<int32_t>(h->pageSize),
                                static_cast<int16_t>(level), 0, planeNet, asPart ? MergeNewShapeKey(run.info) : 0,
                                &serial);
  if (!page) return false;
  page->status = run.mode == kMergeAsIs ? h->status : h->status & ~kPlaneNetBit;
  page->max = h->max;
  const uint64_t bytes = uint64_t(h->cnt) * kPlaneElementBytes;
  // The bytes must fit the new page and also be present in the source: 10 elements need 400 bytes
  // on both sides.
  if (bytes > page->pageSize - uint64_t{kDataPHBytes} || bytes > MergeDataBytes(h)) return false;
  char* out = PdpRecords<char>(page);
  std::memcpy(out, data, bytes);
  for (int32_t i = 0; i < h->cnt; ++i) {
    char* e = out + size_t(i) * kPlaneElementBytes;
    uint16_t kind;
    std::memcpy(&kind, e, sizeof kind);
    switch (kind) {
      case kPzbOutlineHead:
      case kPzbIslandHead: {
        // The origin of the contour is the one real position, so it alone is placed; its points
        // follow from it.
        PlaceAt(run, e, 16);
        // Bytes of 0xFF make the 4-byte field -1. The 2-byte field at 6 gets the same outside a
        // plain merge.
        std::memset(e + 28, 0xFF, 4);
        if (run.mode != kMergeAsIs) std::memset(e + 6, 0xFF, 2);
        break;
      }
      case kPzbStartPoint:
      case kPzbPoint:
      case kPzbArcCw:
      case kPzbArcCcw:
        // Points count from their contour's origin: they turn with the
        // plane, and only the origin moves.
        if (!asPart) TurnAt(run.optionWord, e, 10);
        // As in ArcSense, an odd mirror swaps the arc's direction; here the kind is the first two
        // bytes of the element.
        if (!asPart && OddMirror(run.optionWord) && (kind == kPzbArcCw || kind == kPzbArcCcw)) {
          const uint16_t other = kind == kPzbArcCw ? kPzbArcCcw : kPzbArcCw;
          std::memcpy(e, &other, sizeof other);
        }
        break;
      default: break;
    }
  }
  // The count is set once the elements are final and before the area is worked out, which takes
  // the page as its input.
  page->cnt = h->cnt;
  MinMaxRect area{};
  PZB_ReCalcArea(&area, page);
  std::memcpy(page->area, &area, sizeof page->area);
  return true;
}

bool DDM_TPWMarge_FigTaper(MergeRun& run, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  int16_t level = 0;
  {
    // The level of the first taper stands for the whole page when it is counted or written to a
    // shape. The size check comes first, as even a count of 1 does not prove that the record is
    // there.
    FigTaperRec first;
    const uint32_t bytes = MergeDataBytes(h);
    if (bytes < kSigPageFirstRecord + sizeof first) return false;
    std::memcpy(&first, static_cast<const char*>(data) + kSigPageFirstRecord, sizeof first);
    level = first.level;
  }
  if (run.pass == 5 || run.mode == kMergeAsPart) return FigTaperAsPart(run, h, data, level);
  // Handed from one registration to the next, so that it ends as the page of the last taper
  // registered. It stays empty if each record was deleted.
  DAMPageNo last = MakeDAMPageNo(0, 0);
  const uint32_t bytes = MergeDataBytes(h);
  for (int32_t i = 0; i < h->cnt; ++i) {
    const uint64_t at = kSigPageFirstRecord + uint64_t(i) * sizeof(FigTaperRec);
    // The count alone is not relied on: each record must lie wholly within the data before it is
    // copied.
    if (at + sizeof(FigTaperRec) > bytes) return false;
    FigTaperRec t;
    std::memcpy(&t, static_cast<const char*>(data) + at, sizeof t);
    if (t.status & kSigStsDeleted) continue;
    PlaceAt(run, &t, offsetof(FigTaperRec, ax));
    PlaceAt(run, &t, offsetof(FigTaperRec, bx));
    PlaceAt(run, &t, offsetof(FigTaperRec, padX));
    // The point at cx is placed only for a form other than 0.
    if (t.lineForm != 0) PlaceAt(run, &t, offsetof(FigTaperRec, cx));
    t.elementNo = 0;
    if (!DDM_RegistorFigTaper(run.ctx, &t, t.level, &last)) return false;
  }
  // Notes which new page replaces the old one, so that DDM_TPWMarge_FigLine can redirect its taper
  // links.
  return MergeAddPagePair(run, kMergeFigTapers, h->pageNo, last);
}
