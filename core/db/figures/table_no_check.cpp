// NOTES ON THE DESIGN
// (1) Storing a repaired rats or string may grow (and move) its net's pages,
//     and inserting a figure record may grow a level page: the records to
//     repair are collected first, as {page number, index}, and repaired after
//     the walk, each resolved again at its turn.
#include "core/db/figures/table_no_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/pages/repair_log.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/db/store/record_bytes.h"
#include "platform/sjis.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"

namespace {

// The highest via row a repair may assign. RepairedVia caps its result here, so a repair cannot
// hand out a number from kFirstGeneratedVia (1024) upwards.
constexpr int32_t kLastUserVia = 1023;

// A record found through its page: resolved again when it is repaired.
struct Found {
  DAMPageNo page;
  // Place of the record within its page, with deleted records counted too. Plane pages are
  // repaired as a whole and store 0 here.
  int32_t index;
  int16_t level;  // level-page records: the page's level
  // Set by CheckNets alone, which needs the net's number and names to register the repaired copy.
  // Records found on level pages carry null.
  const NetGrpData* grp;
};

// State shared by all the checks of one run: the row counts to compare with, the coordinate origin
// for the log, the log itself and the result.
struct Check {
  DDMContext* ctx;
  plat::Hwnd owner;
  RepairLog log;
  // Stays 1 while nothing is found. A written finding, a broken plane page or a log that fails to
  // close turns it to 0, and nothing sets it back.
  int result = 1;
  FmtXY origin{};
  int32_t lines = 0, textLines = 0, planeLines = 0, levels = 0, vias = 0;
  void* viaTable = nullptr;
  bool usesDefinedVias = false;

  // Reads the row counts once, before any repair, so every check of the run compares with the same
  // limits. The via table stays open in viaTable because BadVia and RepairedVia look at its rows
  // as well as its count.
  Check(DDMContext* c, plat::Hwnd o) : ctx(c), owner(o) {
    usesDefinedVias = DDM_GetDefViaUse(c) != 0;
    if (const GrdObject* grid = SYS_GetGridBlock(c)) origin = GRD_GetGenten(grid, 0);
    // A design without a table has no row in it: every number is outside.
    if (void* t = TLL_Of(ctx)) lines = TLL_Get_ZLinTbl_UseNum(t);
    if (void* t = TTL_Of(ctx)) textLines = TTL_Get_TLtbl_UseNum(t);
    if (void* t = TPL_Of(ctx)) planeLines = TPL_Get_PlnTbl_UseNum(t);
    if (const DataPH* t = TLV_Of(ctx)) levels = TLV_Get_Level_UseNum(t);
    viaTable = DDM_Open_ViaTable(ctx);
    vias = viaTable ? TVT_Get_ViaTbl_UseNum(viaTable) : 0;
  }
  // Log coordinates are in millimetres from the grid origin. The subtraction is done in 64 bits,
  // since two distant 32-bit coordinates can differ by more than 32 bits hold.
  double X(int32_t x) const { return (int64_t{x} - origin.x) / kUnitsPerMm; }
  double Y(int32_t y) const { return (int64_t{y} - origin.y) / kUnitsPerMm; }

  // Table numbers start at 1 and the last used row is still valid: with 5 rows, 1 to 5 pass while
  // 0 and 6 are outside. With a count of 0 every number is outside.
  static bool Outside(int32_t no, int32_t used) { return no < 1 || no > used; }
  bool BadLine(int32_t no) const { return Outside(no, lines); }
  bool BadTextLine(int32_t no) const { return Outside(no, textLines); }
  bool BadLevel(int32_t no) const { return Outside(no, levels); }
  bool BadPlaneLine(int32_t no) const { return Outside(no, planeLines); }
  // A via number can be in range and still be bad, when its row is free. The range test must come
  // first: without a via table the count is 0, so it returns before the null table is used.
  bool BadVia(int32_t no) const {
    if (Outside(no, vias)) return true;
    const QNViaTblRec* row = TVT_Get_QNViaTblRec(viaTable, no);
    return !row || row->setMode == kViaSetFree;
  }
  // Repairs take the maximum from the system table, whereas BadLine compares with the rows in use.
  // The two figures come from different calls and need not be equal.
  int32_t LineMax() const { return SYS_GetTblMax(ctx, 0x2080); }
  int32_t TextLineMax() const { return SYS_GetTblMax(ctx, 0x20A0); }
  int16_t LevelMax() const { return static_cast<int16_t>(SYS_GetTblMax(ctx, 0x2030)); }
  // The via table's maximum, at most the last user row; that row counts as set.
  int32_t RepairedVia() const {
    // A table maximum of 2000 gives 1023, one of 500 gives 500.
    const int32_t v = std::min(SYS_GetTblMax(ctx, 0x2070), kLastUserVia);
    // BadVia rejects free rows, so the row has to be marked as set or the number just assigned
    // would count as bad again. This changes the via table itself, and later checks in the run see
    // the row as set.
    if (QNViaTblRec* row = viaTable ? TVT_Get_QNViaTblRec(viaTable, v) : nullptr) row->setMode = kViaSetUser;
    return v;
  }

  // Logging is what makes the run fail: each finding written here sets the result to 0, even if it
  // was repaired.
  void Write(const std::string& line) {
    result = 0;
    if (!RepairLogWrite(&log, line, owner)) result = 0;
  }
  // The line-number line and the level line of a repair, as each applies.
  template <typename... Where>
  void WriteRepair(int lineNoText, int levelText, bool badNo, bool badLevel, int32_t oldNo, int32_t newNo,
                   int32_t oldLevel, int32_t newLevel, Where... where) {
    // The level in the line-number message is the repaired one, where the record now lies. The old
    // level appears only in the level message. The arguments must keep the order of the text's
    // placeholders, with the position first.
    if (badNo) Write(RepairLogFormat(lineNoText, where..., int(newLevel), int(oldNo), int(newNo)));
    if (badLevel) Write(RepairLogFormat(levelText, where..., int(oldLevel), int(newLevel)));
  }
};

// A name may fill its whole field without a terminator, so the length is bounded by the field
// size.
std::string Names(const char* field, size_t bytes) { return std::string(field, strnlen(field, bytes)); }

// Registrations pass the record's bytes as payload; deletions pass null with 0 bytes and are
// identified by the code, level and element number.
void Report(int operation, uint32_t code, int16_t level, int32_t elementNo, int32_t bytes, const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), operation, code, 0, level, elementNo, 0, 0, 0, bytes, payload);
}

int32_t NewElementNo() {
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  return no;
}

// Works in two stages. Rats and strings with bad numbers are collected, then each is registered
// again as a corrected copy under a new element number and its old record marked deleted. Vias
// need no second stage, as their number is overwritten in place and no page grows.
void CheckNets(Check& c) {
  DDMContext* ctx = c.ctx;
  std::vector<Found> rats, strings;
  ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData* grp, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      const auto* r = static_cast<const Rats*>(SigFixedSlot(page, kRatsBytes, i));
      // The scan of a page ends at the first slot that is missing or holds another kind, even if
      // the page's count is higher.
      if (!r || r->kind != kSigKindRats) break;
      if (!(r->status & kSigStsDeleted) && (c.BadLine(r->lineNo) || c.BadLevel(r->level)))
        rats.push_back({DAM_GetPageNo(ctx->dam, page), i, 0, grp});
    }
    return false;
  });
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    int32_t i = 0;
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted) && (c.BadLine(s->lineNo) || c.BadLevel(s->level)))
        strings.push_back({DAM_GetPageNo(ctx->dam, page), i, 0, grp});
      // Counted for every string visited, bad or not, because the repair passes this ordinal to
      // DDM_GetSigStringData to find the string again.
      ++i;
      return false;
    });
    return false;
  });
  ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, i));
      if (!v || v->kind != kSigKindVia) break;
      if ((v->status & kSigStsDeleted) || !c.BadVia(v->viaNo)) continue;
      // Kept for the log, since the next statement overwrites the number.
      const int32_t old = v->viaNo;
      v->viaNo = c.RepairedVia();
      c.Write(RepairLogFormat(kStrLogVia, c.X(v->x), c.Y(v->y), int(old), int(v->viaNo)));
    }
    return false;
  });
  for (const Found& f : rats) {
    auto* r = static_cast<Rats*>(SigFixedSlot(DAM_GetPage(ctx->dam, f.page), kRatsBytes, f.index));
    if (!r) continue;
    // The repair works on a copy because registering may move the net's pages, after which r may
    // no longer point at the record.
    Rats copy = *r;
    const bool badNo = c.BadLine(r->lineNo), badLevel = c.BadLevel(r->level);
    if (badNo) copy.lineNo = c.LineMax();
    if (badLevel) copy.level = c.LevelMax();
    // The old record stays in its page, marked deleted, under its own number, so the copy needs a
    // different one.
    copy.elementNo = NewElementNo();
    DDM_RegistorRats(ctx, &copy, f.grp->netNo, Names(f.grp->netName, kNetNameBytes).c_str(),
                     Names(f.grp->secondName, kNetNameBytes).c_str());
    Report(kTzmcRegister, kPageCodeRats, copy.level, copy.elementNo, kRatsBytes, &copy);
    // Looked up again by page number and index, as the registration above may have moved the page.
    r = static_cast<Rats*>(SigFixedSlot(DAM_GetPage(ctx->dam, f.page), kRatsBytes, f.index));
    r->status |= kSigStsDeleted;
    Report(kTzmcDelete, kPageCodeRats, r->level, r->elementNo, 0, nullptr);
    // Apart from its status, the old record is unchanged, so it still supplies the old number, the
    // old level and the end points for the log.
    c.WriteRepair(kStrLogRatsLineNo, kStrLogRatsLevel, badNo, badLevel, r->lineNo, copy.lineNo, r->level, copy.level,
                  c.X(r->x1), c.Y(r->y1), c.X(r->x2), c.Y(r->y2));
  }
  for (const Found& f : strings) {
    auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(ctx->dam, f.page), f.index));
    if (!s) continue;
    // A string has no fixed size: its point data follows the header and s->length covers both. A
    // plain struct copy would lose the points, so all the bytes go into a buffer.
    std::vector<char> copy(static_cast<const char*>(static_cast<void*>(s)),
                           static_cast<const char*>(static_cast<void*>(s)) + s->length);
    // A view of the buffer's start: edits through it change the very bytes that are registered and
    // reported below.
    auto* head = reinterpret_cast<SigStringData*>(copy.data());
    const bool badNo = c.BadLine(s->lineNo), badLevel = c.BadLevel(s->level);
    const int32_t oldNo = s->lineNo;
    const int16_t oldLevel = s->level;
    if (badNo) head->lineNo = c.LineMax();
    if (badLevel) head->level = c.LevelMax();
    head->elementNo = NewElementNo();
    DDM_RegistorSigLine(ctx, copy.data(), f.grp->netNo, Names(f.grp->netName, kNetNameBytes).c_str(),
                        Names(f.grp->secondName, kNetNameBytes).c_str());
    Report(kTzmcRegister, kPageCodeSigString, head->level, head->elementNo, int32_t(copy.size()), copy.data());
    s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(ctx->dam, f.page), f.index));
    s->status |= kSigStsDeleted;
    // The deletion names the level the string was on, while the registration before it names the
    // repaired level.
    Report(kTzmcDelete, kPageCodeSigString, oldLevel, s->elementNo, 0, nullptr);
    // The list of points is built once and put in front of both messages, so a string with a bad
    // number and a bad level gives two lines with the same position text.
    std::string where = QNT_LoadString(kStrLogString);
    for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k)
      where += RepairLogFormat(kStrLogPoint, c.X(SigStringPoint(s, k)->x), c.Y(SigStringPoint(s, k)->y));
    if (badNo) c.Write(where + RepairLogFormat(kStrLogStringLineNo, int(head->level), int(oldNo), int(head->lineNo)));
    if (badLevel) c.Write(where + RepairLogFormat(kStrLogStringLevel, int(oldLevel), int(head->level)));
  }
}

// The entry kinds whose plane-line number is checked. PlaneLineBad and CopyPlane both filter with
// it, so that the entries repaired are the same ones that were tested.
bool PlaneEntry(uint16_t kind) {
  return kind == kPzbOutlineHead || kind == kPzbIslandHead || kind == kPzbStartPoint || kind == kPzbPoint ||
         kind == kPzbArcCw || kind == kPzbArcCcw;
}

// Whether an entry of the plane page has a plane-line number outside the
// table; the first such number through 'no'.
bool PlaneLineBad(const Check& c, const DataPH* h, int32_t* no = nullptr) {
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(h));
  for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(PzbRec)); i < n; ++i) {
    if (!PlaneEntry(r[i].head.kind) || !c.BadPlaneLine(r[i].head.lineNo)) continue;
    // Only the first bad number is handed back: with 5 plane lines and entries 3, 7 and 99 it is
    // 7. CopyPlane logs that one number, though it replaces them all.
    if (no) *no = r[i].head.lineNo;
    return true;
  }
  return false;
}

// Copies a plane page into a new one on the repaired level with its bad
// plane-line numbers repaired; the old page is marked deleted.
void CopyPlane(Check& c, const Found& f) {
  DataPH* old = dAM_GetPage(c.ctx->dam, f.page);
  if (!old) return;
  const bool badLevel = c.BadLevel(f.level);
  const int16_t level = badLevel ? c.LevelMax() : f.level;
  int32_t oldNo = 0;
  const bool badNo = PlaneLineBad(c, old, &oldNo);
  const int32_t repaired = SYS_GetTblMax(c.ctx, 0x2090);
  // The new page gets the old one's size and third key value, so all its records fit; only the
  // level key may differ.
  DataPH* copy = dam_AppendPage(kKindPlanes, static_cast<int32_t>(old->pageSize), level, 0, old->key[2].value, 0,
                                nullptr);
  // The append may move pages, so the old page is fetched again by number. If either page is
  // missing, the function returns with the old page not marked deleted and nothing logged.
  old = dAM_GetPage(c.ctx->dam, f.page);
  if (!copy || !old) return;
  copy->status = old->status;
  copy->max = old->max;
  copy->cnt = old->cnt;
  // The size cannot go below zero here: CheckLevelPages does not collect pages that are no larger
  // than their header.
  std::memcpy(DAM_GetPageData(copy), DAM_GetPageData(old), old->pageSize - kDataPHBytes);
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(copy));
  for (int32_t i = 0, n = FigPageRecordCount(copy, sizeof(PzbRec)); i < n; ++i)
    if (PlaneEntry(r[i].head.kind) && c.BadPlaneLine(r[i].head.lineNo)) r[i].head.lineNo = repaired;
  // The new page's area is computed from the entries it now holds and stored in its header.
  MinMaxRect area{};
  PZB_ReCalcArea(&area, copy);
  dam_Set_area_of_DataPH(copy, area.minx, area.miny, area.maxx, area.maxy, nullptr);
  // Marked only once the copy is complete, so an early return above leaves the original plane in
  // use.
  old->status |= kPlanePageDeleted;
  if (badNo) c.Write(RepairLogFormat(kStrLogPlaneLineNo, int(level), int(oldNo), int(repaired)));
  if (badLevel) c.Write(RepairLogFormat(kStrLogPlaneLevel, int(f.level), int(level)));
}

// What differs between storing again a text and a figure line or arc.
struct TextKind {
  using Rec = TextRec;
  static constexpr uint32_t kDeleted = kTextDeleted;
  static constexpr uint32_t kCode = kPageCodeTextPage;
  // Returned by reference because Reinsert both reads the number through it and writes the
  // repaired one.
  static int32_t& Number(Rec& r) { return r.textLineNo; }
  static bool Bad(const Check& c, int32_t no) { return c.BadTextLine(no); }
  static int32_t Max(const Check& c) { return c.TextLineMax(); }
  // PDT_InsertNewData also assigns a new element number, writes it into *r and reports the
  // registration, so Reinsert reports just the deletion.
  static void Insert(int16_t level, Rec* r) {
    DataPH* into = nullptr;
    PDT_InsertNewData(level, r, &into);
  }
  static void Log(Check& c, const Rec& old, bool badNo, bool badLevel, int32_t oldNo, int32_t newNo,
                  int16_t oldLevel, int16_t level) {
    c.WriteRepair(kStrLogTextLineNo, kStrLogTextLevel, badNo, badLevel, oldNo, newNo, oldLevel, level, c.X(old.x),
                  c.Y(old.y));
  }
};

// The counterpart for figure lines and arcs: the number is tableNo, and the log gives both end
// points where a text gives one position.
struct LineKind {
  using Rec = QNFigRec;
  static constexpr uint32_t kDeleted = kFigDeleted;
  static constexpr uint32_t kCode = kPageCodeFigLinePage;
  static int32_t& Number(Rec& r) { return r.tableNo; }
  static bool Bad(const Check& c, int32_t no) { return c.BadLine(no); }
  static int32_t Max(const Check& c) { return c.LineMax(); }
  static void Insert(int16_t level, Rec* r) {
    DataPH* into = nullptr;
    PDL_InsertNewData(level, r, &into);
  }
  static void Log(Check& c, const Rec& old, bool badNo, bool badLevel, int32_t oldNo, int32_t newNo,
                  int16_t oldLevel, int16_t level) {
    c.WriteRepair(kStrLogLineLineNo, kStrLogLineLevel, badNo, badLevel, oldNo, newNo, oldLevel, level,
                  c.X(old.u.ends.x1), c.Y(old.u.ends.y1), c.X(old.u.ends.x2), c.Y(old.u.ends.y2));
  }
};

// Stores the record again with its repaired numbers (numbered and reported)
// and marks the old one deleted.
template <typename Kind>
void Reinsert(Check& c, const Found& f) {
  using Rec = typename Kind::Rec;
  DataPH* h = dAM_GetPage(c.ctx->dam, f.page);
  if (!h) return;
  // A copy by value, since inserting may move pages, and because the insertion writes the new
  // element number into the record it is given.
  Rec copy = static_cast<Rec*>(DAM_GetPageData(h))[f.index];
  const int32_t oldNo = Kind::Number(copy);
  const bool badNo = Kind::Bad(c, oldNo), badLevel = c.BadLevel(f.level);
  const int16_t level = badLevel ? c.LevelMax() : f.level;
  if (badNo) Kind::Number(copy) = Kind::Max(c);
  Kind::Insert(level, &copy);
  // The index is still right even if the copy went into this same page: records are appended at
  // the page's count and existing ones do not shift.
  Rec& old = static_cast<Rec*>(DAM_GetPageData(dAM_GetPage(c.ctx->dam, f.page)))[f.index];
  old.status |= Kind::kDeleted;
  // The element number must come from the old record; the copy already carries the new one.
  Report(kTzmcDelete, Kind::kCode, f.level, old.elementNo, 0, nullptr);
  Kind::Log(c, old, badNo, badLevel, oldNo, Kind::Number(copy), f.level, level);
}

// Walks every level page once. Texts, lines and planes are collected and stored again after the
// walk, while figure vias get their new number during it.
void CheckLevelPages(Check& c) {
  DDMContext* ctx = c.ctx;
  std::vector<Found> texts, lines, planes;
  bool stopped = false;  // the level's check ended at a broken plane page
  int16_t stoppedLevel = 0;
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void*) {
    const DAMPageNo no = h->pageNo;
    // After a broken plane page the remaining entries of that level are skipped, and the walk goes
    // on with other levels. Records collected before the break are still repaired.
    if (stopped && stoppedLevel == level) return;
    if (h->dataCode == kPageCodePlanePage) {
      if (h->status & kPlanePageDeleted) return;
      // A plane page with no data area, no capacity or no entries counts as broken. It sets the
      // result to 0 without a log line. Deleted pages are passed over before this test.
      if (h->pageSize <= kDataPHBytes || h->max <= 0 || h->cnt <= 0) {
        c.result = 0;
        stopped = true;
        stoppedLevel = level;
        return;
      }
      if (PlaneLineBad(c, h) || c.BadLevel(level)) planes.push_back({no, 0, level, nullptr});
    } else if (h->dataCode == kPageCodeTextPage) {
      auto* recs = static_cast<TextRec*>(DAM_GetPageData(h));
      // The level belongs to the page, so a bad level collects every live text on it with bbsLine
      // below 1. Texts with bbsLine of 1 or more are left as they are.
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(TextRec)); i < n; ++i)
        if (!(recs[i].status & kTextDeleted) && recs[i].bbsLine < 1 &&
            (c.BadTextLine(recs[i].textLineNo) || c.BadLevel(level)))
          texts.push_back({no, i, level, nullptr});
    } else if (h->dataCode == kPageCodeFigLinePage) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i)
        if (!FigIsDeleted(recs[i]) && (c.BadLine(recs[i].tableNo) || c.BadLevel(level)))
          lines.push_back({no, i, level, nullptr});
    } else if (h->dataCode == kPageCodeFigViaPage) {
      // Via pages have no level key, so just the via number is tested.
      ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& v) {
        if (!c.BadVia(v.tableNo)) return;
        const int32_t old = v.tableNo;
        v.tableNo = c.RepairedVia();
        c.Write(RepairLogFormat(kStrLogVia, c.X(v.p.pos.x), c.Y(v.p.pos.y), int(old), int(v.tableNo)));
      });
    }
  });
  for (const Found& f : texts) Reinsert<TextKind>(c, f);
  for (const Found& f : lines) Reinsert<LineKind>(c, f);
  for (const Found& f : planes) CopyPlane(c, f);
}

// A name field of a part (CP932, maybe unterminated) as UTF-8 without its
// trailing blanks.
std::string PartName(const char* field, size_t bytes) {
  // Trailing blanks are cut before the conversion. This is sound bytewise because the second byte
  // of a CP932 character is never a blank (0x20).
  std::string name(field, strnlen(field, bytes));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return plat::FromSjis(name);
}

// The part pin of pin figure record i: the n-th record with a pin number of
// its own (above 0, not met before); null for a further pad of a pin.
SymPin* PartPinOf(DDMContext* ctx, void* figs, int32_t i, void* pins) {
  std::unordered_set<int16_t> seen;
  int32_t n = 0;
  // Recounts from the page's first record each time, deleted records included. With pin numbers 1,
  // 1, 2, 0, 3, record 2 is the second distinct pin and gives slot 1, record 4 gives slot 2, and
  // record 1 repeats a pin and gives null.
  for (int32_t k = 0; k <= i; ++k) {
    const int16_t pinNo = RecGet<int16_t>(PinRecAt(ctx, figs, k), kPinRecPinNo);
    const bool distinct = pinNo > 0 && seen.insert(pinNo).second;
    if (k == i) return distinct && pins ? SymPinAt(pins, n) : nullptr;
    if (distinct) ++n;
  }
  return nullptr;
}

// A pin's via number is kept twice, in the pin figure record and in the part's pin. Both get the
// same repaired number so that they stay in agreement.
void CheckPartPins(Check& c) {
  DDMContext* ctx = c.ctx;
  ForEachLivePart(ctx, [&](SymPlace* part) {
    void* pins = nullptr;
    ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
      // Keeps the first pin page. If the part has none, pins stays null and just the figure record
      // is changed.
      if (!pins) pins = page;
    });
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* figs) {
      for (int32_t i = 0, n = PinRecCount(ctx, figs); i < n; ++i) {
        char* rec = PinRecAt(ctx, figs, i);
        const int32_t old = RecGet<int32_t>(rec, kPinRecViaNo);
        if ((RecGet<uint32_t>(rec, kPinRecStatus) & kPinRecDeleted) || !c.BadVia(old)) continue;
        const int32_t repaired = c.RepairedVia();
        RecPut<int32_t>(rec, kPinRecViaNo, repaired);
        // Null for a further pad of the same pin or a pin number below 1; the part's pin is then
        // left alone.
        if (SymPin* pin = PartPinOf(ctx, figs, i, pins)) pin->viaNo = repaired;
        c.Write(RepairLogFormat(kStrLogPinVia, PartName(part->assignName, sizeof part->assignName).c_str(),
                                PartName(rec + kPinRecName, 14).c_str(), int(old), int(repaired)));
      }
    });
  });
}

// Follows directly on kLastUserVia; the two constants must be changed together.
constexpr int32_t kFirstGeneratedVia = 1024;

// Reports (without repair) the numbers outside their tables in the shape
// elements of one shape: pads, lines, texts and planes.
void ReportShape(Check& c, int32_t key, const std::string& name) {
  const char* shape = name.c_str();
  for (DataPH* h = dam_NextPage(nullptr, kKindShapeVia, 4, key); h; h = dam_NextPage(h, kKindShapeVia, 4, key)) {
    // Reset for each page, so a shape whose pads span several pages can get this message once per
    // page.
    bool bigReported = false;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& pad) {
      // One word holds two numbers: 0x00030005 is via 5 with defined via 3. The mask after the
      // shift removes the sign bits of a negative word.
      const int32_t via = pad.tableNo & 0xFFFF, defVia = (pad.tableNo >> 16) & 0xFFFF;
      // A pad that names a defined via takes its number from there, unless
      // the design uses none.
      if (defVia != 0 && c.usesDefinedVias) return;
      // This message is for pads without a defined via. A pad that names one reaches this point if
      // the design uses no defined vias, and its via number is then tested by BadVia.
      if (via >= kFirstGeneratedVia && defVia == 0) {
        if (!bigReported) c.Write(RepairLogFormat(kStrLogShapeBigVia, shape, int(via)));
        bigReported = true;
      } else if (c.BadVia(via)) {
        c.Write(RepairLogFormat(kStrLogShapePinVia, shape, PartName(pad.u.via.name, sizeof pad.u.via.name).c_str(),
                                int(via)));
      }
    });
  }
  for (DataPH* h = dam_NextPage(nullptr, kKindShapeLine, 4, key); h; h = dam_NextPage(h, kKindShapeLine, 4, key)) {
    // key[0] in the header is key 1 of the page lookup, here the level. A bad level is reported
    // for each live line on the page, so a page without live lines reports none.
    const int32_t level = h->key[0].value;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](QNFigRec& line) {
      if (c.BadLine(line.tableNo)) c.Write(RepairLogFormat(kStrLogShapeLineNo, shape, int(level), int(line.tableNo)));
      if (c.BadLevel(level)) c.Write(RepairLogFormat(kStrLogShapeLineLevel, shape, int(level)));
    });
  }
  for (DataPH* h = dam_NextPage(nullptr, kKindShapeText, 4, key); h; h = dam_NextPage(h, kKindShapeText, 4, key)) {
    const int32_t level = h->key[0].value;
    ForEachLive<TextRec>(h, kTextDeleted, [&](TextRec& t) {
      if (c.BadTextLine(t.textLineNo))
        c.Write(RepairLogFormat(kStrLogShapeTextLineNo, shape, int(level), int(t.textLineNo)));
      if (c.BadLevel(level)) c.Write(RepairLogFormat(kStrLogShapeTextLevel, shape, int(level)));
    });
  }
  for (DataPH* h = dam_NextPage(nullptr, kKindShapePlane, 4, key); h; h = dam_NextPage(h, kKindShapePlane, 4, key)) {
    const int32_t level = h->key[0].value;
    // The count is tested before the first record is read below, as an empty page has none.
    if ((h->status & kShapePlaneDeleted) || FigPageRecordCount(h, sizeof(PzbRec)) < 1) continue;
    // The page is judged by its first record's number, unlike PlaneLineBad, which goes through the
    // entries.
    const int32_t lineNo = static_cast<const PzbRec*>(DAM_GetPageData(h))->head.lineNo;
    if (c.BadPlaneLine(lineNo)) c.Write(RepairLogFormat(kStrLogShapePlaneLineNo, shape, int(level), int(lineNo)));
    if (c.BadLevel(level)) c.Write(RepairLogFormat(kStrLogShapePlaneLevel, shape, int(level)));
  }
}

// Every shape a live placed part uses, once.
void CheckShapes(Check& c) {
  DDMContext* ctx = c.ctx;
  std::unordered_set<int32_t> done;
  ForEachLivePart(ctx, [&](SymPlace* part) {
    // A part whose record page is missing or has another data code yields no shape and is skipped.
    DataPH* rec = dAM_GetPage(ctx->dam, part->partRecordPage);
    DataPH* shape = rec && rec->dataCode == kPageCodeSymbol ? PDP_GetSymUseShapeData(rec) : nullptr;
    // key[3] is the value ReportShape looks up as key 4. The null test comes before the insert, so
    // the shape is not read when there is none.
    if (!shape || !done.insert(shape->key[3].value).second) return;
    const ShapeRec* s = PdpRecords<ShapeRec>(shape);
    ReportShape(c, shape->key[3].value, PartName(s->name, sizeof s->name));
  });
}

}  // namespace

// Returns 1 when nothing was found, or at once for a null design; 0 after any finding or when the
// log cannot be opened or closed.
int DDM_TabalNoCheck(DDMContext* ctx, plat::Hwnd owner, const char* logName) {
  if (!ctx) return 1;
  Check c(ctx, owner);
  // Opened before the first check, so no record is repaired when there is no log to record it.
  if (!RepairLogOpen(&c.log, logName, true, owner)) return 0;
  // The order affects the findings: a via repair marks its row as set, so later checks accept that
  // number where they might have rejected it before.
  CheckNets(c);
  CheckLevelPages(c);
  CheckPartPins(c);
  CheckShapes(c);
  if (!RepairLogClose(&c.log, owner)) c.result = 0;
  return c.result;
}
