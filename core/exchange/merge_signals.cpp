// The merge's transfer of the other design's signal data: pin references,
// signal tapers, vias, strings and rats. In a plain merge each record is
// placed at the pick point and registered under the new net of its net group;
// in a figure-line merge it becomes figure data; in a merge as one part it
// becomes lines, arcs and vias of the new shape.
//
// The pages come from a file: every record is reached by a bounded walk over
// the page's bytes, and a string's points are read only when they lie within
// its record.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/records/next_data.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_read.h"
#include "core/exchange/merge_sig_convert.h"
#include "core/exchange/merge_strings.h"
#include "core/exchange/merge_transfer_strings.h"
#include "core/nets/net_group.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "platform/msgbox.h"

namespace {

// Carries one page of signal data at a time from the other design into the open one, the taper,
// via and string functions branching on pass and mode. Pass 5 and the merge as one part run a
// converter through AsPart, the figure-line merge runs it through RegisterFigures, and the plain
// merge places and registers record by record. The plain path finds its target through
// run.currentNet, which must be set before a group's pages arrive. Taper pages must come before
// string pages, because strings look up the page pairs that the tapers leave behind.
// MergeRehearseData judges a page without storing it.
constexpr uint32_t kSigViaMergeMark = 0x8000;
constexpr uint16_t kTaperMarks = kSigPtTaperOnEndingSeg | kSigPtTaperOnStartingSeg;

// Calls fn(record) for each record of a signal page within its bytes and its
// count; stops (false) when fn does.
template <typename Fn>
bool EachRecord(const DataPH* h, const void* data, Fn fn) {
  // A page too short to reach its first record counts as success with nothing visited, so callers
  // that must refuse an empty page test cnt themselves. True means that no callback refused a
  // record, not that cnt records were seen.
  const uint32_t bytes = MergeDataBytes(h);
  if (bytes < kSigPageFirstRecord || h->cnt <= 0) return true;
  auto* begin = const_cast<uint8_t*>(static_cast<const uint8_t*>(data));
  DdmRecordWalk walk(begin + kSigPageFirstRecord, begin + bytes, h->cnt);
  while (const uint8_t* rec = walk.Next())
    if (!fn(rec)) return false;
  return true;
}

// Copies a record into its struct only when its length word covers the whole struct. A longer
// record is accepted and its tail ignored; a shorter one is refused before a byte is copied.
template <typename T>
bool Read(const uint8_t* rec, T* out) {
  if (DataLengthWord(rec) < static_cast<int16_t>(sizeof(T))) return false;
  std::memcpy(out, rec, sizeof(T));
  return true;
}

// The open design's net that takes the records of the current net group.
const MergeNetEntry* NewNet(const MergeRun& run) {
  // The entry counts only once its net group page exists and still carries the net group code.
  // Null makes the caller fail its page, so nothing is registered under a net that was not
  // created.
  const MergeNetEntry* e = MergeNetAt(run, DDM_TPWMarge_FindNet(run, run.currentNet, 0));
  if (!e || IsPagenoEmpty(e->newPage)) return nullptr;
  const void* page = DAM_GetPage(run.dam, e->newPage);
  return page && DAM_GetPageCode(page) == kPageCodeNetGroup ? e : nullptr;
}

// A merge as one part leaves the offset at (0, 0), so shape coordinates are not moved to the pick
// point. Both net numbers keep their default of -1 in every mode.
MergeConvertArgs ConvertArgs(const MergeRun& run) {
  MergeConvertArgs a;
  a.placement = run.optionWord;
  a.mode = run.mode;
  if (run.mode != kMergeAsPart) a.offset = {run.pickX, run.pickY};
  return a;
}

// The level of the first live string or taper of the page, else 0.
int16_t FirstLevel(const DataPH* h, const void* data, size_t levelAt) {
  int16_t level = 0;
  // Here false means "found": it ends the walk after the first record long enough to hold a level,
  // and EachRecord's result is ignored for that reason. Shorter records are passed over.
  EachRecord(h, data, [&](const uint8_t* rec) {
    if (DataLengthWord(rec) < static_cast<int16_t>(levelAt + 2)) return true;
    std::memcpy(&level, rec + levelAt, sizeof level);
    return false;
  });
  return level;
}

using Converter = DDMLHead* (*)(DDMContext*, const TpwMergeInfo*, const MergeConvertArgs&, DDMLHead*, int32_t,
                                const void*, uint32_t);

// The page converted to figure records, or null.
DDMLHead* Convert(const MergeRun& run, Converter fn, const DataPH* h, const void* data) {
  // The null list makes the converter create one, so a page that yields nothing gives an empty
  // list while null means failure. The caller owns the list and has to free it.
  return fn(run.ctx, run.info, ConvertArgs(run), nullptr, h->cnt, data, MergeDataBytes(h));
}

// The level comes from the file and indexes the per-level counters, so it is held to 0 up to
// kMergeLevelSlots - 1. A level outside that range fails the page.
bool AddLines(MergeRun& run, int16_t level, int32_t n) {
  if (level < 0 || level >= kMergeLevelSlots) return false;
  MergeCounts(run.info)->lines[level] += n;
  return true;
}

// The figure-line merge: the converted records registered as figure data.
bool RegisterFigures(MergeRun& run, Converter fn, const DataPH* h, const void* data) {
  DDMLHead* list = Convert(run, fn, h, data);
  if (!list) return false;
  DDM_RegistQNFigList(run.ctx, list);
  MemFree(nullptr, list, "DDM_TPWMarge");
  return true;
}

// The merge as one part: lines and arcs into the new shape's line page of
// 'level', vias into its via page.
bool WriteIntoShape(MergeRun& run, DDMLHead* list, int16_t level) {
  // Takes over the list and frees it on success and failure alike, so callers must not touch it
  // afterwards. Writing stops at the first refusal, and records written before that are not taken
  // back here.
  bool ok = true;
  for (int32_t i = 0; ok && i < list->count; ++i) {
    // Works on a copy of the record. Taper page, work value and element number are cleared
    // whatever the converter put there, so the shape's record carries none of them.
    QNFigRec r = DDML_Records(list)[i].fig;
    r.taperPage = MakeDAMPageNo(0, 0);
    r.work = 0;
    r.elementNo = 0;
    if (r.kind == kFigKindVia) {
      int32_t number = 0;  // the record is packed: its field by value
      // When no number is found, ok turns false and the record, now holding number 0, is not
      // written.
      ok = MergeShapeViaNumber(run, r.tableNo, &number);
      r.tableNo = number;
      ok = ok && MergeShapeWrite(run, 1, 0, &r, sizeof r);
    } else {
      // Only lines and arcs lose status bit 24; a via keeps its status as converted.
      r.status &= ~(1u << 24);
      ok = MergeShapeWrite(run, 2, level, &r, sizeof r);
    }
  }
  MemFree(nullptr, list, "DDM_TPWMarge");
  return ok;
}

// Pass 5 and the merge as one part for a page that converts to figures.
bool AsPart(MergeRun& run, Converter fn, const DataPH* h, const void* data, int16_t level, bool vias) {
  // Counting and writing use the same converter, so the pass 5 totals match the records that are
  // written later for the same page. On the counting path the list is freed here, which is why its
  // count is read first; on the other path WriteIntoShape frees it.
  DDMLHead* list = Convert(run, fn, h, data);
  if (!list) return false;
  if (run.pass == 5) {
    const int32_t n = list->count;
    MemFree(nullptr, list, "DDM_TPWMarge");
    // Vias go into one total and ignore the level, while lines are all counted under the one level
    // given for the page.
    if (vias) {
      MergeCounts(run.info)->vias += n;
      return true;
    }
    return AddLines(run, level, n);
  }
  return WriteIntoShape(run, list, level);
}

// A new element number (records are packed: the number goes in by value).
int32_t NewElementNo() {
  int32_t n = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &n, 1);
  return n;
}

}  // namespace

// Tells whether a string may be stored on this level of the open design, and shows the user a
// message when it may not. Callers stop their walk at the first false, so a page brings up one
// message at most.
bool MergeStringLevelOk(const MergeRun& run, int16_t level) {
  DataPH* levels = DDM_Open_LevelTable(run.ctx);
  // Without a level table the type is 0, which is refused as not a wiring level. That also keeps
  // the polarity test below from being reached with a null table.
  const uint32_t type = levels ? TLV_GetLevCode_DatType(levels, level) : 0;
  int text = 0;
  if (type != 2 && type != 15) {
    text = kStrMergeNotWiringLevel;
  } else if (TLV_GetPosiNega(levels, level) != 0) {
    text = kStrMergeNegativeLevel;
  }
  if (text == 0) return true;
  char message[256];
  std::snprintf(message, sizeof message, QNT_LoadString(text), int{level});
  plat::MessageBox(run.owner, message, QNT_LoadString(kIdsMergeLandCaption), plat::MB_OK);
  return false;
}

// The caller must have checked that 'used' points lie within the string's record, and out must
// have room for as many. On false, out is only partly filled and must not be used.
bool MergePlaceStringPoints(const MergeRun& run, const void* string, int32_t used, SigPoint* out,
                            bool clearUnlinked) {
  const auto* points = static_cast<const uint8_t*>(string) + kSigStringHeadBytes;
  // Bits 0 and 1 each mirror one axis. A low pair of 1 or 2 reverses the sense of arcs; 3 does
  // not, since two mirrors amount to a half turn, and neither does 0.
  const bool flips = ((run.optionWord & 1) != 0) != ((run.optionWord & 2) != 0);
  for (int32_t k = 0; k < used; ++k) {
    SigPoint p;
    std::memcpy(&p, points + size_t(k) * kSigPointBytes, sizeof p);
    // Only the kinds listed have their x and y placed; a point of any other kind keeps both values
    // as read.
    switch (p.kind) {
      case kSigPointFirst:
      case kSigPointLine:
      case kSigPointFillet:
      case kSigPointChamfer:
      case kSigPointArcCentre1:
      case kSigPointArcCentre2: {
        const FmtXY at = MergePlace(run, p.x, p.y);
        p.x = at.x;
        p.y = at.y;
        break;
      }
      default: break;
    }
    // An arc's sense turns with a mirror of one axis.
    if (flips && p.kind == kSigPointArcCentre1) {
      // The two swaps must stay joined by else. As separate tests, a Centre1 just turned into
      // Centre2 would be turned straight back.
      p.kind = kSigPointArcCentre2;
    } else if (flips && p.kind == kSigPointArcCentre2) {
      p.kind = kSigPointArcCentre1;
    }
    const bool linePoint = p.kind == kSigPointFirst || p.kind == kSigPointLine;
    if (linePoint || p.kind == kSigPointFillet) {
      // A taper link holds a page number of the other design, which means nothing in the open one.
      // It is translated through the pairs recorded with the tapers, and a link without a pair
      // refuses the whole string rather than keep a foreign page number.
      if (!IsPagenoEmpty(p.taperPage)) {
        const DAMPageNo to = DDM_TPWMarge_GetNewPageNo(run, kMergeSigTapers, p.taperPage);
        if (IsPagenoEmpty(to)) return false;
        p.taperPage = to;
      } else if (linePoint && clearUnlinked) {
        // Asked for by the signal-line merge but not by the plain merge. A first or line point
        // without a taper page then loses its taper marks; a fillet point keeps them.
        p.furtherMarks &= static_cast<uint16_t>(~kTaperMarks);
      }
    }
    out[k] = p;
  }
  return true;
}

// Places the taper's three points in the record itself. Each offset is read as two adjacent 32-bit
// values, so in SigTaper the y of each point must directly follow its x.
void MergePlaceTaper(const MergeRun& run, SigTaper* t) {
  // The record is packed: each point by value.
  for (size_t at : {offsetof(SigTaper, farX), offsetof(SigTaper, padX), offsetof(SigTaper, cx)}) {
    int32_t xy[2];
    std::memcpy(xy, reinterpret_cast<char*>(t) + at, sizeof xy);
    const FmtXY p = MergePlace(run, xy[0], xy[1]);
    xy[0] = p.x;
    xy[1] = p.y;
    std::memcpy(reinterpret_cast<char*>(t) + at, xy, sizeof xy);
  }
}

// Numbers below 1024 pass unchanged. Above that, the defined via number of the matching row goes
// into the upper 16 bits and the source number into the lower 16: source 1030 (0x406) with
// defViaNo 3 gives 0x00030406, or 197638. Without a row, *out is left untouched.
bool MergeShapeViaNumber(const MergeRun& run, int32_t source, int32_t* out) {
  if (source < 1024) {
    *out = source;
    return true;
  }
  const void* row = DDM_TPWMarge_GetGenViaRow(MergeList(run.info, kMergeGenVias), source);
  if (!row) return false;
  QNViaTblRec r;
  std::memcpy(&r, row, sizeof r);  // the list's rows are not aligned
  *out = static_cast<int32_t>((static_cast<uint32_t>(r.defViaNo) << 16) | (static_cast<uint32_t>(source) & 0xFFFF));
  return true;
}

bool DDM_TPWMarge_PinRef(MergeRun& run, const DataPH* h, const void* data) {
  // Pin references are carried over only by a plain merge; the other modes skip the page and
  // report success.
  if (run.mode != kMergeAsIs) return true;
  if (h->cnt <= 0 || h->max <= 0) return false;
  // Computed in 64 bits because max comes from the file and a 32-bit product could wrap to a small
  // value that passes the test. Max is already known to be positive here, so the cast cannot turn
  // a negative into a huge number.
  const uint64_t need = kSigPageFirstRecord + uint64_t(h->max) * sizeof(PinRef);
  if (h->cnt > h->max || need > MergeDataBytes(h)) return false;
  const MergeNetEntry* net = NewNet(run);
  if (!net) return false;
  const int32_t newNet = net->newNet;
  const DAMPageNo newNetPage = net->newPage;
  auto* page = static_cast<char*>(DDM_PinRefPageCreate(run.ctx, h->max));
  if (!page) return false;
  DataPH* head = DAM_GetPageHeader(page);
  head->max = h->max;
  head->cnt = 0;
  // All max slots are copied, the unused ones included, but only the first cnt are relinked below.
  std::memcpy(page + kSigPageFirstRecord, static_cast<const char*>(data) + kSigPageFirstRecord,
              size_t(h->max) * sizeof(PinRef));
  for (int32_t i = 0; i < h->cnt; ++i) {
    PinRef r;
    char* at = page + kSigPageFirstRecord + size_t(i) * sizeof(PinRef);
    std::memcpy(&r, at, sizeof r);
    // The reference names a part's page in the other design, so the pairs for the parts must have
    // been recorded before this page is transferred.
    r.partPage = DDM_TPWMarge_GetNewPageNo(run, kMergeParts, r.partPage);
    std::memcpy(at, &r, sizeof r);
    ++head->cnt;
  }
  // The end mark follows the last of the max slots, not the last one in use, so the page needs
  // four more bytes behind its slots.
  const int16_t end[2] = {4, -1};
  std::memcpy(page + kSigPageFirstRecord + size_t(h->max) * sizeof(PinRef), end, sizeof end);
  const auto* grp = static_cast<const NetGrpData*>(DAM_GetPage(run.dam, newNetPage));
  if (!grp) return false;
  // The buffers have one byte more than the name fields and start zeroed, so a name that fills its
  // field completely still ends in a null.
  char name[kNetNameBytes + 1] = {}, name2[kNetNameBytes + 1] = {};
  std::memcpy(name, grp->netName, kNetNameBytes);
  std::memcpy(name2, grp->secondName, kNetNameBytes);
  return DDM_NetGrpAddDataPage(run.ctx, page, newNet, name, name2) > 0;
}

bool DDM_TPWMarge_SigTaper(MergeRun& run, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  // One level, taken from the page's records, stands for the whole page when it is counted or
  // written into a shape. The plain merge below does not use it.
  const int16_t level = FirstLevel(h, data, offsetof(SigTaper, level));
  if (run.pass == 5 || run.mode == kMergeAsPart) return AsPart(run, DDM_TPWMarge_SigTaperToFig, h, data, level, false);
  if (run.mode == kMergeAsFigures) return RegisterFigures(run, DDM_TPWMarge_SigTaperToFig, h, data);
  const MergeNetEntry* net = NewNet(run);
  if (!net) return false;
  const int32_t newNet = net->newNet;
  // Handed to every registration and then recorded as the new page for this source page. This pair
  // is what MergePlaceStringPoints finds when a string refers to one of these tapers.
  DAMPageNo last = MakeDAMPageNo(0, 0);
  const bool ok = EachRecord(h, data, [&](const uint8_t* rec) {
    SigTaper t;
    if (!Read(rec, &t)) return false;
    // True moves on to the next record; false would end the walk and fail the page.
    if (t.status & kSigStsDeleted) return true;
    MergePlaceTaper(run, &t);
    t.elementNo = NewElementNo();
    return DDM_RegistorSigTaper(run.ctx, &t, newNet, &last) != nullptr;
  });
  return ok && MergeAddPagePair(run, kMergeSigTapers, h->pageNo, last);
}

bool DDM_TPWMarge_SigVia(MergeRun& run, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  if (run.pass == 5 || run.mode == kMergeAsPart) return AsPart(run, DDM_TPWMarge_SigViaToFig, h, data, 0, true);
  if (run.mode == kMergeAsFigures) return RegisterFigures(run, DDM_TPWMarge_SigViaToFig, h, data);
  const MergeNetEntry* net = NewNet(run);
  if (!net) return false;
  const int32_t newNet = net->newNet;
  return EachRecord(h, data, [&](const uint8_t* rec) {
    SigVia v;
    if (!Read(rec, &v)) return false;
    if (v.status & kSigStsDeleted) return true;
    const FmtXY p = MergePlace(run, v.x, v.y);
    v.x = p.x;
    v.y = p.y;
    v.physNet = -1;
    // Marks the via as brought in by a merge. The signal-line merge sets and clears the same bit
    // through its own constant of this name, so the two values must agree.
    v.status |= kSigViaMergeMark;
    v.elementNo = NewElementNo();
    return DDM_RegistorSigVia(run.ctx, &v, newNet, "", "", nullptr) != nullptr;
  });
}

// Stores one string under netNo, for the plain and the signal-line merge alike. Both check that
// the record is a string whose points fit before calling, and the point reads here depend on it.
bool MergeStoreString(const MergeRun& run, const uint8_t* rec, int32_t netNo, bool clearUnlinked) {
  SigStringData head;
  std::memcpy(&head, rec, sizeof head);
  // A string without points is dropped and counts as success.
  if (head.used <= 0) return true;
  std::vector<SigPoint> points(static_cast<size_t>(head.used));
  if (!MergePlaceStringPoints(run, rec, head.used, points.data(), clearUnlinked)) return false;
  int32_t first = 0;
  // Numbers for all points are requested in one run: with 3 points and a first number of 100 they
  // become 100, 101 and 102. The points are placed beforehand, so a string refused for its taper
  // link uses up no numbers.
  TZMC_ReqElementNo(TZMC_GetClient(), &first, head.used);
  for (SigPoint& p : points) p.elementNo = first++;
  // The new record is sized by the points in use, not by the length of the source record.
  std::vector<uint8_t> out(static_cast<size_t>(SigStringBytes(head.used)));
  const int32_t element = NewElementNo();
  std::memcpy(out.data() + offsetof(SigStringData, elementNo), &element, sizeof element);
  DDM_MakeFmtSigLine2(run.ctx, head.lineNo, head.level, -1, 0, head.used, head.used, points.data(), out.data());
  return DDM_RegistorSigLine(run.ctx, out.data(), netNo, "", "") > 0;
}

bool DDM_TPWMarge_SigString(MergeRun& run, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  const int16_t level = FirstLevel(h, data, offsetof(SigStringData, level));
  if (run.pass == 5 || run.mode == kMergeAsPart)
    return AsPart(run, DDM_TPWMarge_SigStringToFig, h, data, level, false);
  if (run.mode == kMergeAsFigures) return RegisterFigures(run, DDM_TPWMarge_SigStringToFig, h, data);
  const MergeNetEntry* net = NewNet(run);
  if (!net) return false;
  const int32_t newNet = net->newNet;
  return EachRecord(h, data, [&](const uint8_t* rec) {
    // Both tests must precede the copy of the head, which reads a fixed number of bytes from the
    // record.
    if (DataKindWord(rec) != kSigKindString || !MergeRead_StringFits(rec)) return false;
    SigStringData head;
    std::memcpy(&head, rec, sizeof head);
    // Tested before the level, so a deleted string on an unsuitable level neither shows a message
    // nor stops the merge.
    if (head.status & kSigStsDeleted) return true;
    if (!MergeStringLevelOk(run, head.level)) return false;
    return MergeStoreString(run, rec, newNet, false);
  });
}

bool DDM_TPWMarge_Rats(MergeRun& run, const DataPH* h, const void* data) {
  // This comes before the count test, so a merge as one part accepts even an empty rats page, as
  // MergeRehearseData does.
  if (run.mode == kMergeAsPart) return true;
  if (h->cnt <= 0) return false;
  if (run.mode == kMergeAsFigures) return RegisterFigures(run, DDM_TPWMarge_RatsToFig, h, data);
  const MergeNetEntry* net = NewNet(run);
  if (!net) return false;
  const int32_t newNet = net->newNet;
  return EachRecord(h, data, [&](const uint8_t* rec) {
    ::Rats r;
    if (!Read(rec, &r)) return false;
    if (r.status & kSigStsDeleted) return true;
    const FmtXY a = MergePlace(run, r.x1, r.y1), b = MergePlace(run, r.x2, r.y2);
    r.x1 = a.x, r.y1 = a.y, r.x2 = b.x, r.y2 = b.y;
    r.elementNo = NewElementNo();
    return DDM_RegistorRats(run.ctx, &r, newNet, "", "") > 0;
  });
}

// Answers for a page whether its transfer would refuse it, without registering anything. The
// conditions for signal pages repeat those of the transfer functions above, so a change to one
// side has to be made on the other.
bool MergeRehearseData(const MergeRun& run, const DataPH* h, const void* data) {
  const bool asPart = run.mode == kMergeAsPart;
  switch (h->dataCode) {
    case kPageCodeFigVias:
    case kPageCodeFigLines:
    case kPageCodeSigVia:
    case kPageCodeSigTaper: return h->cnt > 0;
    case kPageCodeTextPage:
      // A text page whose first key is 0 is passed over when bulletin data is not wanted. When it
      // is wanted, such a page is refused in a merge as one part.
      if (h->key[0].value == 0 && run.info->bulletinData == 0) return true;
      return !(h->key[0].value == 0 && asPart) && h->cnt > 0;
    // Status bit 0x8000 lets a plane page through whatever its counts are.
    case kPageCodePlanePage: return (h->status & 0x8000) || (h->cnt > 0 && h->max > 0);
    case kPageCodeRats: return asPart || h->cnt > 0;
    case kPageCodePinRef:
      // The order matters: cnt above 0 and not above max proves max positive before it is cast to
      // 64 bits unsigned.
      return run.mode != kMergeAsIs ||
             (h->cnt > 0 && h->cnt <= h->max &&
              kSigPageFirstRecord + uint64_t(h->max) * sizeof(PinRef) <= MergeDataBytes(h));
    case kPageCodeSigString:
      if (h->cnt <= 0) return false;
      // Levels are checked for the plain merge only, since the other two modes turn strings into
      // figures without asking MergeStringLevelOk.
      if (run.mode != kMergeAsIs) return true;
      return EachRecord(h, data, [&](const uint8_t* rec) {
        if (DataKindWord(rec) != kSigKindString || !MergeRead_StringFits(rec)) return false;
        SigStringData head;
        std::memcpy(&head, rec, sizeof head);
        return (head.status & kSigStsDeleted) || MergeStringLevelOk(run, head.level);
      });
    default: return true;
  }
}
