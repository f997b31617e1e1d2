// The page step of the merge's information read: what each page of the
// other design tells the merge (origin, defined vias, via-table fit, the
// extent of its data, the largest bulletin-board number) and the same-name
// shape check against the open design. Record counts and sizes come from the
// file, so each is checked against the page's bytes before a record is read.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/grid/grid.h"
#include "core/base/records/next_data.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/merge_read.h"
#include "core/exchange/merge_strings.h"
#include "core/exchange/tpw_merge.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

// Judges one page of the other design at a time. MergeRead_CheckPage picks a handler by page code;
// the handler proves that the records fit the page, skips deleted ones, and widens the extent in
// info or fills another of its fields. A nonzero result ends the walk. Shapes are the one case
// that spans pages: an index page records the open design's pin count in the shared state, and the
// pin page that follows is compared with it, so the file order of the pages matters.
constexpr int32_t kRowsAlwaysFit = 1023;  // an open design with this many via rows takes any via table
// Where the shape name starts within the data of a shape index page, counted after the page
// header.
constexpr int kShapeNameAt = 12;
// How many different via numbers the land question lists by number; a further one only adds the
// closing text.
constexpr int kLandListMax = 3;
// Status bit of a plane page whose header area is not to be counted into the extent.
constexpr uint32_t kPlaneNoArea = 0x8000;

int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Grows the extent to take in a rectangle. The limits arrive in 64 bits because callers add half
// sizes to coordinates: 2147483600 + 100 would overflow 32 bits, and is clamped to 2147483647
// instead.
void Widen(TpwMergeInfo* info, int64_t minx, int64_t miny, int64_t maxx, int64_t maxy) {
  MinMaxRect r{info->extentMin.x, info->extentMin.y, info->extentMax.x, info->extentMax.y};
  AreaMinMaxPointMarge(&r, Clamp(minx), Clamp(miny), Clamp(maxx), Clamp(maxy));
  info->extentMin = {r.minx, r.miny};
  info->extentMax = {r.maxx, r.maxy};
}

// Copies the value out, so the offset need not be aligned for T. Nothing is checked here: the
// caller must already know that offset + sizeof(T) lies within the data.
template <typename T>
T Get(const void* data, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(data) + offset, sizeof v);
  return v;
}

int Broken(plat::Hwnd owner, const char* caption) {
  plat::MessageBox(owner, QNT_LoadString(kStrTpwBroken), caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
  return kMergeReadPageBroken;
}

// The page's record count when count records of 'bytes' each, from 'first',
// lie within the page; -1 otherwise.
int32_t FixedCount(const MergePage& page, uint32_t first, uint32_t bytes) {
  const int32_t n = page.header->cnt;
  // Testing first against the page size here keeps the unsigned subtraction below from wrapping.
  if (n < 0 || first > page.dataBytes) return -1;
  // The product is formed in 64 bits so that a huge count cannot wrap into a small one. Ten
  // records of 24 bytes from offset 16 need 256 bytes; with 255 only 239 remain for 240, and the
  // result is -1.
  if (uint64_t{static_cast<uint32_t>(n)} * bytes > page.dataBytes - first) return -1;
  return n;
}

// A via's pad size: its row's largest aperture when the row is in use in the
// open design, else none.
FmtXY PadSize(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  // The number comes from the other design but is looked up in the open design's table, so it may
  // lie beyond the rows in use there.
  if (viaNo < 0 || viaNo > TVT_Get_ViaTbl_UseNum(vias)) return {0, 0};
  return PDV_GetViaMaxSize(ctx, viaNo);
}

// Widens by the larger of pad and hole on each axis, halved around the via's position. A 600 x 600
// pad with a 300 x 300 hole at (1000, 2000) covers 700 to 1300 in x and 1700 to 2300 in y. A via
// whose row is missing or names no drill adds nothing.
void WidenFigureVia(DDMContext* ctx, TpwMergeInfo* info, const QNFigRec& via) {
  const FmtXY pad = PadSize(ctx, via.tableNo);
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), via.tableNo);
  const int32_t drill = row ? TVT_Get_DrlNo(row) : 0;
  if (drill <= 0) return;
  const HoleTblRec* hole = THL_Get_HoleTblRec(ctx, drill);
  const FmtXY size = hole ? THL_GetHoleSize(ctx, hole) : FmtXY{0, 0};
  const int64_t hx = std::max(pad.x, size.x) / 2, hy = std::max(pad.y, size.y) / 2;
  Widen(info, int64_t{via.p.pos.x} - hx, int64_t{via.p.pos.y} - hy, int64_t{via.p.pos.x} + hx,
        int64_t{via.p.pos.y} + hy);
}

// The defined-via land question of one figure-via page: -14 when declined.
int LandQuestion(plat::Hwnd owner, const QNFigRec* vias, int32_t n) {
  // One slot more than is listed: the fourth different number only proves that there are more, and
  // the loop stops on it, so the array cannot overrun.
  int32_t seen[kLandListMax + 1];
  int found = 0;
  for (int32_t i = 0; i < n && found <= kLandListMax; ++i) {
    const QNFigRec& v = vias[i];
    // Deleted vias and numbers below kViaFirstGenerated raise no question.
    if (FigIsDeleted(v) || v.tableNo < kViaFirstGenerated) continue;
    if (std::find(seen, seen + found, v.tableNo) == seen + found) seen[found++] = v.tableNo;
  }
  if (found == 0) return 0;
  std::string list;
  for (int k = 0; k < std::min(found, kLandListMax); ++k) {
    char item[24];
    // The third number gets no line break because it ends the list or is followed by the closing
    // text. Two numbers give "(a)\n(b)\n", three give "(a)\n(b)\n(c)".
    std::snprintf(item, sizeof item, k + 1 < kLandListMax ? "(%d)\n" : "(%d)", static_cast<int>(seen[k]));
    list += item;
  }
  if (found > kLandListMax) list += QNT_LoadString(kIdsMergeLandMore);
  char text[1024];
  std::snprintf(text, sizeof text, QNT_LoadString(kIdsMergeLandQuestion), list.c_str());
  const int answer = plat::MessageBox(owner, text, QNT_LoadString(kIdsMergeLandCaption), plat::MB_YESNO);
  // Only an explicit No declines. After any other answer the walk goes on, and a later page with
  // such vias asks again.
  return answer == plat::IDNO ? kMergeReadLandDeclined : 0;
}

// The extent is widened before the question is put, so after a declined question info already
// holds this page's vias.
int FigureVias(plat::Hwnd owner, DDMContext* ctx, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  const int32_t n = FixedCount(page, 0, sizeof(QNFigRec));
  if (n < 0) return Broken(owner, caption);
  const auto* vias = static_cast<const QNFigRec*>(page.data);
  for (int32_t i = 0; i < n; ++i) {
    if (!FigIsDeleted(vias[i])) WidenFigureVia(ctx, info, vias[i]);
  }
  return LandQuestion(owner, vias, n);
}

int FigureLines(plat::Hwnd owner, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  const int32_t n = FixedCount(page, 0, sizeof(QNFigRec));
  if (n < 0) return Broken(owner, caption);
  const auto* recs = static_cast<const QNFigRec*>(page.data);
  for (int32_t i = 0; i < n; ++i) {
    if (FigIsDeleted(recs[i])) continue;
    MinMaxRect r;
    PDL_GetMinMaxPoint(&r, &recs[i]);
    Widen(info, r.minx, r.miny, r.maxx, r.maxy);
  }
  return 0;
}

// Takes two things from each live text: the rectangle around its four corners, and its
// bulletin-board number when that is the highest so far.
int Texts(plat::Hwnd owner, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  const int32_t n = FixedCount(page, 0, sizeof(TextRec));
  if (n < 0) return Broken(owner, caption);
  constexpr int16_t kNeverCounted = 5000;
  for (int32_t i = 0; i < n; ++i) {
    TextRec t;
    std::memcpy(&t, static_cast<const char*>(page.data) + sizeof(TextRec) * i, sizeof t);
    if (t.status & kTextDeleted) continue;
    FmtXY corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = {t.corner[k].x, t.corner[k].y};
    LtrbRect r;
    PDT_GetRect(&r, corners);
    // The rectangle's bottom is passed as the lower y and its top as the upper one.
    Widen(info, r.left, r.bottom, r.right, r.top);
    // Keeps the maximum, leaving out numbers of 0 or less and 5000. Starting from 0, the numbers
    // 3, 5000 and 12 leave 12.
    if (t.bbsLine > 0 && t.bbsLine != kNeverCounted && t.bbsLine > info->bulletinData) info->bulletinData = t.bbsLine;
  }
  return 0;
}

int PartCorners(plat::Hwnd owner, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  // The page is read as a single placement, not by its record count, so the four x/y pairs of 32
  // bits each must fit.
  if (page.dataBytes < offsetof(SymPlace, corners) + sizeof(int32_t) * 8) return Broken(owner, caption);
  for (int k = 0; k < 4; ++k) {
    const int32_t x = Get<int32_t>(page.data, offsetof(SymPlace, corners) + 8 * k);
    const int32_t y = Get<int32_t>(page.data, offsetof(SymPlace, corners) + 8 * k + 4);
    if (x == kSymNoCoord || y == kSymNoCoord) continue;  // an unset corner is no point of the part
    Widen(info, x, y, x, y);
  }
  return 0;
}

// Signal pages keep their records behind a lead of kSigPageFirstRecord bytes, which the count
// check has to include.
int RatsPage(plat::Hwnd owner, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  const int32_t n = FixedCount(page, kSigPageFirstRecord, kRatsBytes);
  if (n < 0) return Broken(owner, caption);
  for (int32_t i = 0; i < n; ++i) {
    ::Rats r;
    std::memcpy(&r, static_cast<const char*>(page.data) + kSigPageFirstRecord + kRatsBytes * i, sizeof r);
    if (r.status & kSigStsDeleted) continue;
    // A rat's two ends come in no fixed order, so each axis is sorted before widening.
    Widen(info, std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2));
  }
  return 0;
}

// Unlike figure vias, these count by pad alone, and a via without a usable row still adds its
// centre point. A pad 500 wide at x = 100 covers -150 to 350.
int SignalVias(plat::Hwnd owner, DDMContext* ctx, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  const int32_t n = FixedCount(page, kSigPageFirstRecord, kSigViaBytes);
  if (n < 0) return Broken(owner, caption);
  for (int32_t i = 0; i < n; ++i) {
    SigVia v;
    std::memcpy(&v, static_cast<const char*>(page.data) + kSigPageFirstRecord + kSigViaBytes * i, sizeof v);
    if (v.status & kSigStsDeleted) continue;
    const FmtXY pad = PadSize(ctx, v.viaNo);
    Widen(info, int64_t{v.x} - pad.x / 2, int64_t{v.y} - pad.y / 2, int64_t{v.x} + pad.x / 2,
          int64_t{v.y} + pad.y / 2);
  }
  return 0;
}

int Strings(plat::Hwnd owner, DDMContext* ctx, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  // String records vary in length, so the count cannot be checked against a fixed size. It only
  // has to be non-negative; the walk below is also given the end of the bytes.
  if (page.header->cnt < 0 || page.dataBytes < kSigPageFirstRecord) return Broken(owner, caption);
  // A copy: the walk hands out writable records, the page data is not ours.
  std::string bytes(static_cast<const char*>(page.data), page.dataBytes);
  char* first = bytes.data() + kSigPageFirstRecord;
  DdmRecordWalk walk(first, bytes.data() + bytes.size(), page.header->cnt);
  while (const uint8_t* rec = walk.Next()) {
    if (DataKindWord(rec) != kSigKindString) continue;
    // Must come before the status and the points are read, because it shows that the record is
    // long enough for its head and its point slots.
    if (!MergeRead_StringFits(rec)) return Broken(owner, caption);
    if (Get<uint32_t>(rec, offsetof(SigStringData, status)) & kSigStsDeleted) continue;
    MinMaxRect r;
    DDM_GetStringMinMax(&r, ctx, rec);
    // A result whose minimum x exceeds its maximum covers nothing and is left out, so such a
    // string does not make the extent count as touched.
    if (r.minx <= r.maxx) Widen(info, r.minx, r.miny, r.maxx, r.maxy);
  }
  return 0;
}

int SystemTablePage(plat::Hwnd owner, const char* caption, TpwMergeInfo* info, const MergePage& page) {
  if (page.dataBytes < offsetof(SystemTable, grid) + sizeof(GrdObject)) return Broken(owner, caption);
  GrdObject grid;
  std::memcpy(&grid, static_cast<const char*>(page.data) + offsetof(SystemTable, grid), sizeof grid);
  // Replaces the (0, 0) that ReadInfo set beforehand; that value stays when the walk meets no
  // system table page.
  info->origin = GRD_GetGenten(&grid, 0);
  return 0;
}

int DefViaTablePage(plat::Hwnd owner, DDMContext* ctx, const char* caption, TpwMergeInfo* info,
                    const MergePage& page) {
  if (page.dataBytes < sizeof(DefViaTableHead)) return Broken(owner, caption);
  // Stored before the verdict, so info tells of the defined vias even when the merge is refused
  // for them.
  info->definedVias = DDM_GetDefViaUse2(ctx, page.data);
  // Refused only when the other design uses defined vias and the open one does not; the reverse
  // case passes. No message is shown here, the result alone carries the reason.
  return info->definedVias && !DDM_GetDefViaUse(ctx) ? kMergeDefinedViasRefused : 0;
}

int ViaTablePage(plat::Hwnd owner, DDMContext* ctx, const char* caption, const MergePage& page) {
  if (page.dataBytes < offsetof(ViaTableHead, dispNum)) return Broken(owner, caption);
  const int32_t theirs = Get<int32_t>(page.data, offsetof(ViaTableHead, useNum));
  const int32_t ours = TVT_Get_ViaTbl_UseNum(DDM_Open_ViaTable(ctx));
  // Only the numbers of rows in use are compared, not the rows. With 40 in the other design, 40
  // here passes, 41 is refused, and 1023 or more passes whatever the other has.
  return theirs == ours || ours >= kRowsAlwaysFit ? 0 : kMergeViaTableDiffers;
}

void ShowShapeMessage(plat::Hwnd owner, int textId, const std::string& name) {
  char text[512];
  std::snprintf(text, sizeof text, QNT_LoadString(textId), plat::FromSjis(name).c_str());
  plat::MessageBox(owner, text, QNT_LoadString(kIdsMergeCaption), plat::MB_OK | plat::MB_ICONSTOP);
}

std::string CutTrailingBlanks(const char* text, size_t room) {
  // strnlen bounds the read, since a name that fills its whole field has no terminating zero.
  std::string s(text, strnlen(text, room));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The same-name shape check at a shape index page of the other design:
// 1 pass, 0 a same-name shape still waits for its pin page, -1 the open
// design's shape of that name is used by no part.
int ShapePinCheck(DDMContext* ctx, const char* name) {
  MergeSameNameShape& same = MergeRead_SameNameShape();
  // The previous matching shape has not met its pin page yet. The state is left alone so that the
  // message can name that shape rather than the one on this page.
  if (same.state == 1) return 0;
  const FmtSymShape* shape = MergeRead_HasShapeLibrary(ctx) ? DDM_GetSymShape_name(ctx, name) : nullptr;
  if (!shape) {
    // The emptied name makes ShapePinPage pass over the pin pages of a shape the open design does
    // not have.
    same = MergeSameNameShape{};
    return 1;
  }
  // Set before the search for a part, because the message for the -1 result takes the name from
  // the shared state.
  same.name = CutTrailingBlanks(shape->name, sizeof shape->name);
  // Taken as unsigned 16 bits to compare with the part's 32-bit key: a stored -2 becomes 65534.
  const int32_t key = static_cast<uint16_t>(shape->shapeKey);
  const DataPH* part = nullptr;
  for (DataPH* p = dam_NextPage(nullptr, kKindParts, 0, 0); p; p = dam_NextPage(p, kKindParts, 0, 0)) {
    // A page too short for a whole part record is passed over, which keeps the two reads below
    // within the page.
    if (p->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    const auto head = Get<uint32_t>(p, kDataPHBytes + offsetof(SymbolRec, head));
    if (!(head & kPdpDeleted) && Get<int32_t>(p, kDataPHBytes + offsetof(SymbolRec, shapeKey)) == key) {
      part = p;
      break;
    }
  }
  if (!part) return -1;
  int32_t pins = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindShapeVia, 4, key); p; p = dam_NextPage(p, kKindShapeVia, 4, key))
    pins += p->cnt;
  same.pins = pins;
  // A shape with no pins in the open design awaits no pin page, so its absence is no clash. If one
  // does come, ShapePinPage still compares its count with 0.
  if (pins != 0) same.state = 1;
  return 1;
}

int ShapeIndexPage(plat::Hwnd owner, DDMContext* ctx, const char* caption, const MergePage& page) {
  if (page.dataBytes < kShapeNameAt + kShapeNameBytes) return Broken(owner, caption);
  // One byte longer than the field and cleared, so the name is terminated even when it uses every
  // byte.
  char name[kShapeNameBytes + 1] = {};
  std::memcpy(name, static_cast<const char*>(page.data) + kShapeNameAt, kShapeNameBytes);
  const int r = ShapePinCheck(ctx, name);
  if (r >= 1) return 0;
  ShowShapeMessage(owner, r == 0 ? kIdsMergeShapePins : kIdsMergeDeletedShape, MergeRead_SameNameShape().name);
  return kMergeReadShapeClash;
}

// Compares the page with the shape whose index page came last. If the open design has that shape
// with 2 pins, a count of 2 moves the state from 1 to 2 and the walk goes on, while a count of 3
// ends it with kMergeReadShapeClash. Only the header's count is used, so the data needs no size
// check.
int ShapePinPage(plat::Hwnd owner, const MergePage& page) {
  MergeSameNameShape& same = MergeRead_SameNameShape();
  if (same.name.empty()) return 0;
  same.state = 2;
  if (page.header->cnt == same.pins) return 0;
  ShowShapeMessage(owner, kIdsMergeShapePins, same.name);
  return kMergeReadShapeClash;
}

}  // namespace

bool MergeRead_HasShapeLibrary(DDMContext* ctx) {
  return DAM_OpenPage(DDM_GetDamHandle(ctx), kDamShapeLib, kPageCodeSLIBInf) != nullptr;
}

bool MergeRead_StringFits(const void* record) {
  const int32_t len = DataLengthWord(record);
  if (len < kSigStringHeadBytes) return false;
  SigStringData h;
  std::memcpy(&h, record, sizeof h);
  // The slot limit is found by division, so no product of a capacity from the file can overflow.
  // With 8-byte points and 50 bytes after the head, at most 6 slots would pass.
  return h.capacity >= 0 && h.capacity <= (len - kSigStringHeadBytes) / kSigPointBytes && h.used >= 0 &&
         h.used <= h.capacity;
}

MergeSameNameShape& MergeRead_SameNameShape() {
  // One state serves the whole process, so two readings must not overlap. ReadInfo clears it at
  // the start of each reading; it is not cleared here.
  static MergeSameNameShape state;
  return state;
}

// The limits start inverted so that the first point widened becomes both minimum and maximum.
// ExtentUntouched compares with exactly these values, so both must change together.
void MergeRead_ResetExtent(TpwMergeInfo* info) {
  info->extentMin = {INT32_MAX, INT32_MAX};
  info->extentMax = {INT32_MIN, INT32_MIN};
}

int MergeRead_CheckPage(plat::Hwnd owner, DDMContext* ctx, const char* caption, TpwMergeInfo* info,
                        const MergePage& page, bool signalOnly) {
  // The low four bits are masked off, so pages are told apart by the rest of the code alone.
  switch (page.header->dataCode & ~0xFu) {
    case kPageCodeSystemTable: return SystemTablePage(owner, caption, info, page);
    case kPageCodeDefViaTable: return DefViaTablePage(owner, ctx, caption, info, page);
    case kPageCodeViaTable: return ViaTablePage(owner, ctx, caption, page);
    case kPageCodeRats: return RatsPage(owner, caption, info, page);
    case kPageCodeSigString: return Strings(owner, ctx, caption, info, page);
    case kPageCodeSigVia: return SignalVias(owner, ctx, caption, info, page);
    default: break;
  }
  // The signal-only reading stops here. It never looks at shape pages, so the same-name state
  // stays cleared and ReadInfo skips its pending-shape test.
  if (signalOnly) return 0;
  switch (page.header->dataCode & ~0xFu) {
    case kPageCodeSymPlace: return PartCorners(owner, caption, info, page);
    case kPageCodeShapeIndex: return ShapeIndexPage(owner, ctx, caption, page);
    case kPageCodeShapeVia: return ShapePinPage(owner, page);
    case kPageCodeFigViaPage: return FigureVias(owner, ctx, caption, info, page);
    case kPageCodeFigLinePage: return FigureLines(owner, caption, info, page);
    case kPageCodeTextPage: return Texts(owner, caption, info, page);
    case kPageCodePlanePage:
      // Planes count by the area in the page header, in the order minimum x, minimum y, maximum x,
      // maximum y; their records are not read.
      if (!(page.header->status & kPlaneNoArea))
        Widen(info, page.header->area[0], page.header->area[1], page.header->area[2], page.header->area[3]);
      return 0;
    // A page of any other kind has nothing to tell the merge and does not stop the walk.
    default: return 0;
  }
}
