// The assign renumbering by placement: prefixes, the side test, collecting a
// side's parts, renumbering them in sweep order, the "#" marks of parts
// outside the side, and the closing message.
//
// NOTES ON THE DESIGN
// (1) Parts are the QN-form part records (page kind 101); a part's pins are
//     the pin pages keyed by the part's key 4, the first of them decides its
//     side.
// (2) A part numbered on side A carries the processed mark (kPdpCclProcessed)
//     until the run ends, so side B passes it over.
// (3) A part whose side is decided but that has no pin to give its box is
//     reported as undecidable: its box would be the empty extreme box.
// (4) Outside parts are compared with their assigns' trailing blanks cut in
//     a copy; the records keep their bytes (only named changes are reported
//     to the other designers, through DDM_ChangeSym_Assign).
// (5) An assign holds 17 characters: a new or "#"-marked name over that is
//     refused (logged, counted); when the mark of a colliding part is
//     refused, the part that would collide keeps its old name too, so no two
//     parts end with one name.
#include "editor/nets/assign_ccl.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_lists.h"
#include "core/nets/part_change.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/nets/assign_log.h"
#include "platform/sjis.h"

namespace {

// Gives the parts of the chosen prefixes new numbers in the order they lie on the board.
// CclPrefixCollect builds the prefix table the user picks from; CclRenumberRun then resets its
// counters and lets one SideRun work through side A and side B. Side splits the parts into those
// on the side and those outside, sorts the first group, and Renumber names them one by one against
// the second. The prefix counters and the processed marks in the part records carry state from one
// side to the next, so the sides must run in sequence between the two ClearMarks calls.
constexpr size_t kAssignChars = kSymAssignBytes - 1;

// Reads at most room bytes, so a field filled to its end without a terminator is handled; leading
// blanks stay.
std::string Trimmed(const char* field, size_t room) {
  std::string s(field, strnlen(field, room));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string AssignOf(const SymbolRec& s) { return Trimmed(s.assignName, sizeof s.assignName); }

// A page too small for its header plus one SymbolRec gives null, and ForEachPart passes over it.
SymbolRec* PartOf(DataPH* page) {
  if (!page || dam_Get_PageSize_of_DataPH(page) < kDataPHBytes + sizeof(SymbolRec)) return nullptr;
  return static_cast<SymbolRec*>(DAM_GetPageData(page));
}

// The pin records a page holds (its count kept within its bytes).
int32_t PinCount(const DataPH* page) {
  // Signed 64-bit arithmetic lets a page smaller than its header come out as zero or below instead
  // of wrapping to a huge count; the clamp then makes it 0.
  const int64_t room = (int64_t(dam_Get_PageSize_of_DataPH(page)) - int64_t(kDataPHBytes)) / int64_t(sizeof(QNFigRec));
  return int32_t(std::clamp<int64_t>(page->cnt, 0, std::max<int64_t>(room, 0)));
}
const QNFigRec* Pins(DataPH* page) { return static_cast<const QNFigRec*>(DAM_GetPageData(page)); }

// Deleted parts are handed over too, so each fn must test kPdpDeleted where it matters. The walk
// order is also the order in which Side fills its items, which bears on parts the sort ranks
// equal.
template <typename Fn>
void ForEachPart(Fn fn) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindParts, 0, 0); p; p = dam_PrevPage(p, kKindParts, 0, 0))
    if (SymbolRec* s = PartOf(p)) fn(p, *s);
}

// Answers the side test from the level and via tables. A table that did not open, or a level below
// 1 (no level chosen), reads as no pad, layer 0 and swap level 0.
class DesignPads : public CclPadLookup {
 public:
  explicit DesignPads(DDMContext* ctx) : levels_(DDM_Open_LevelTable(ctx)), vias_(DDM_Open_ViaTable(ctx)) {}
  bool Pad(int32_t viaNo, int16_t level) const override {
    const QNViaTblRec* row = vias_ && level >= 1 ? TVT_Get_QNViaTblRec(vias_, viaNo) : nullptr;
    return row && TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias_), row, level) > 0;
  }
  int16_t Layer(int16_t level) const override { return levels_ && level >= 1 ? TLV_Get_Layer(levels_, level) : 0; }
  int16_t Swap(int16_t level) const override { return levels_ && level >= 1 ? TLV_GetSwapLevel(levels_, level) : 0; }

 private:
  DataPH* levels_;
  void* vias_;
};

// The box of the part's named pins over all its pin pages; false without one.
bool PinBox(int32_t key, CclBox* box) {
  // The box starts inside out, so the first pin taken sets all four edges.
  CclBox b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  bool any = false;
  for (DataPH* p = dam_PrevPage(nullptr, kKindPartPins, 4, key); p; p = dam_PrevPage(p, kKindPartPins, 4, key)) {
    const QNFigRec* pins = Pins(p);
    for (int32_t i = 0, n = PinCount(p); i < n; ++i) {
      const QNFigRec& r = pins[i];
      // Unnamed pins are left out here but not in CclPartOnSide, so a part can be found on the
      // side and still get no box; Side then turns it into an undecidable one.
      if (FigIsDeleted(r) || r.pinNo == -1 || !r.u.via.name[0]) continue;
      b.minX = std::min(b.minX, r.p.pos.x), b.minY = std::min(b.minY, r.p.pos.y);
      b.maxX = std::max(b.maxX, r.p.pos.x), b.maxY = std::max(b.maxY, r.p.pos.y);
      any = true;
    }
  }
  *box = b;
  return any;
}

// The assign is a trimmed copy that Renumber updates when it marks the part, so later comparisons
// see the marked name.
struct Outside {
  std::string assign;
  DataPH* page;
};

// One object serves both sides, so numbering runs on: with start number 1 and three "R" parts on
// side A, side B begins at R4.
struct SideRun {
  DDMContext* ctx;
  TextLog* log;
  std::vector<CclPrefixEntry>& prefixes;
  CclResult& result;
  bool marked = false;

  void Line(const std::string& first, const std::string& second, int kind) {
    CclLog_WriteLine(log, first.c_str(), second.c_str(), kind);
  }
  void Refused(const std::string& from, const std::string& to) {
    TextLog_WriteLine(log, plat::ToSjis("#アサインが１７文字を超えるため変更できません ") + from + " " + to);
    ++result.refused;
  }

  // Collects first and renames afterwards, because Renumber needs the complete list of outside
  // parts before it gives out the first name.
  void Side(const CclBox& board, int16_t level, int16_t other, int direction, int dip, int32_t w, int32_t h) {
    const CclGrid grid = CclGridMake(board, w, h, direction);
    const DesignPads pads(ctx);
    std::vector<CclItem> items;
    std::vector<Outside> outside;
    ForEachPart([&](DataPH* page, SymbolRec& s) {
      if (s.head & (kPdpDeleted | kPdpCclProcessed)) return;
      if (CclPrefixIndex(s.assignName, prefixes.data(), int(prefixes.size())) < 0) return;
      // Key 4 in the page calls is index 3 in the array.
      const int32_t key = page->key[3].value;
      DataPH* first = dam_PrevPage(nullptr, kKindPartPins, 4, key);
      CclSide side = first && PinCount(first) > 0 ? CclPartOnSide(Pins(first), PinCount(first), level, other, dip, pads)
                                                  : kCclUndecidable;
      CclItem item{};
      if (side == kCclOnSide && !PinBox(key, &item.pins)) side = kCclUndecidable;
      if (side != kCclOnSide) {
        // Undecidable parts are listed as outside as well, so a new name equal to theirs is still
        // noticed.
        outside.push_back({AssignOf(s), page});
        if (side == kCclUndecidable) {
          Line(AssignOf(s), "", 2);
          result.undecidable = true;
        }
        return;
      }
      // Set when the part is collected, not when it is renamed, so a part whose new name is
      // refused is passed over by side B too.
      s.head |= kPdpCclProcessed;
      std::memcpy(item.assign, s.assignName, sizeof item.assign);
      // The record's field may have no terminator; the copy gets one at its last place.
      item.assign[kAssignChars] = '\0';
      item.page = page;
      CclCellOf(grid, item.pins, direction, &item.column, &item.row);
      items.push_back(item);
    });
    // Sorting must come before the loop, since Renumber hands out numbers in the order it is
    // called.
    CclCombSort(items.data(), items.size(), direction);
    for (CclItem& item : items) Renumber(item, outside);
  }

  // Takes the next number of the item's prefix, moves outside parts with that name out of the way
  // by a "#", then renames the part.
  void Renumber(CclItem& item, std::vector<Outside>& outside) {
    const int at = CclPrefixIndex(item.assign, prefixes.data(), int(prefixes.size()));
    if (at < 0) return;
    CclPrefixEntry& e = prefixes[size_t(at)];
    char number[16];
    std::snprintf(number, sizeof number, "%u", unsigned(e.counter));
    const std::string name = std::string(e.prefix, strnlen(e.prefix, sizeof e.prefix)) + number;
    const std::string old = Trimmed(item.assign, sizeof item.assign);
    // Advanced before any refusal, so a number is used up even when its name is not given: if R5
    // is blocked, the next "R" part gets R6.
    ++e.counter;
    // A 15-character prefix fits with "99" (17 characters) but is refused with "100" (18).
    if (name.size() > kAssignChars) {
      Refused(old, name);
      return;
    }
    bool blocked = false;
    // The loop goes on after a match, because several outside parts may share one assign; two
    // parts named R1 both become R1#.
    for (Outside& o : outside) {
      if (o.assign != name) continue;
      const std::string mark = o.assign + "#";
      if (mark.size() > kAssignChars) {
        Refused(o.assign, mark);
        blocked = true;
        continue;
      }
      DDM_ChangeSym_Assign(ctx, &o.page, mark.c_str());
      o.assign = mark;
      Line(mark, " ", 1);
      marked = true;
    }
    // A part that already has its name, apart from letter case, is neither logged nor counted.
    // This comes before the blocked test, so such a part is not reported as refused.
    if (plat::SjisCompareNoCase(old.c_str(), name.c_str()) == 0) return;
    if (blocked) {
      Refused(old, name);
      return;
    }
    DDM_ChangeSym_Assign(ctx, &item.page, name.c_str());
    Line(old, name, 0);
    ++result.changed;
  }
};

// Spans the bodies of the live parts; without one, the inside-out start values become 0 so that
// the grid gets an empty board instead of extreme edges.
CclBox BoardBox() {
  CclBox b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  ForEachPart([&](DataPH*, SymbolRec& s) {
    if (s.head & kPdpDeleted) return;
    b.minX = std::min(b.minX, s.body[0]), b.minY = std::min(b.minY, s.body[1]);
    b.maxX = std::max(b.maxX, s.body[4]), b.maxY = std::max(b.maxY, s.body[5]);
  });
  if (b.minX > b.maxX) b.minX = b.maxX = 0;
  if (b.minY > b.maxY) b.minY = b.maxY = 0;
  return b;
}

// Runs before the sides as well as after them: a mark left in a record would make Side skip that
// part.
void ClearMarks() {
  ForEachPart([](DataPH*, SymbolRec& s) { s.head &= ~uint32_t(kPdpCclProcessed); });
}

// Looks at the records again because a mark can vanish during the run: a part marked R1# during
// side A still has prefix "R", and side B may rename it to R7.
bool AnyMarkLeft() {
  bool any = false;
  ForEachPart([&](DataPH*, SymbolRec& s) {
    const std::string a = AssignOf(s);
    if (!(s.head & kPdpDeleted) && !a.empty() && a.back() == '#') any = true;
  });
  return any;
}

}  // namespace

// The prefix is converted from Shift-JIS to UTF-8 first; the width of 16 counts bytes, so a
// multibyte prefix gets fewer leading blanks.
std::string CclPrefixLine(const CclPrefixEntry& e) {
  char line[64];
  const std::string prefix = plat::FromSjis(std::string(e.prefix, strnlen(e.prefix, sizeof e.prefix)));
  std::snprintf(line, sizeof line, "%16s%10s", prefix.c_str(), e.selected ? "ON" : "OFF");
  return line;
}

int32_t CclCellFromMm(double mm) {
  const double units = mm * kUnitsPerMm;
  // Written as a negated comparison so that NaN also ends as 1, along with zero and negative
  // sizes. For example, 1.5 mm gives 150000.
  if (!(units >= 1.0)) return 1;
  if (units >= double(INT32_MAX)) return INT32_MAX;
  return int32_t(units);
}

// With only side A chosen and its DIP off, the second test is true and the message is returned;
// with both sides chosen, DIP does not matter here.
const char* CclRunError(const CclSettings& s) {
  if (s.levelA < 1 && s.levelB < 1) return "対象レベルが選択されていません";
  if ((s.levelA >= 1) != (s.levelB >= 1) && !(s.levelA >= 1 ? s.dipA : s.dipB))
    return "片面のみ処理する場合は、ＤＩＰもオンにしてください";
  return nullptr;
}

// Goes through the pins until one decides. A pin without a pad at the tested level says nothing,
// and with dip off neither does one that has pads on both sides.
CclSide CclPartOnSide(const QNFigRec* pins, int32_t count, int16_t L, int16_t O, int dip, const CclPadLookup& pads) {
  if (L < 1) return kCclOtherSide;
  if (!pins || count < 1) return kCclUndecidable;
  for (int32_t i = 0; i < count; ++i) {
    const QNFigRec& p = pins[i];
    if (FigIsDeleted(p) || p.pinNo == -1) continue;
    const int32_t v = p.tableNo;
    int16_t first = L, second = O, check = pads.Layer(O);
    // For a mirrored pin in this range the test moves to the swap level of L, and L itself becomes
    // the opposite side.
    if (v < 1024 && (p.status & kFigMirrored)) {
      first = pads.Swap(L);
      check = pads.Layer(first);
      second = L;
    }
    if (!pads.Pad(v, first)) continue;
    if (dip) return kCclOnSide;
    // With no other level chosen, DesignPads gives layer 0 and an unmirrored pin ends here. That
    // is why CclRunError asks for DIP when one side runs alone.
    if (check < 1) return kCclOtherSide;
    if (second >= 1 && pads.Pad(v, second)) continue;  // through both sides: the next pin decides
    return kCclOnSide;
  }
  // Reached when no pin decided, for instance when each pin goes through both sides and dip is
  // off.
  return kCclOtherSide;
}

std::vector<CclPrefixEntry> CclPrefixCollect(bool* overflow) {
  std::vector<CclPrefixEntry> table;
  bool over = false;
  ForEachPart([&](DataPH*, SymbolRec& s) {
    if (s.head & kPdpDeleted) return;
    const std::string prefix = CclPrefixOf(std::string(s.assignName, strnlen(s.assignName, kAssignChars)).c_str());
    if (prefix.empty()) return;
    for (const CclPrefixEntry& e : table)
      if (prefix == e.prefix) return;
    // The limit applies in walk order, before the sort, so the prefixes kept are the first ones
    // met and not the first in the alphabet.
    if (table.size() >= size_t(kCclPrefixMax)) {
      over = true;
      return;
    }
    CclPrefixEntry e{};
    std::memcpy(e.prefix, prefix.data(), std::min(prefix.size(), sizeof e.prefix - 1));
    e.selected = 1;
    table.push_back(e);
  });
  // Comparing whole buffers works because the entries were zero-filled: equal names have equal
  // bytes to the end.
  std::sort(table.begin(), table.end(), [](const CclPrefixEntry& a, const CclPrefixEntry& b) {
    return std::memcmp(a.prefix, b.prefix, sizeof a.prefix) < 0;
  });
  if (overflow) *overflow = over;
  return table;
}

// The prefix table is taken by value, so the counters set here do not reach the caller's copy.
// Both sides share one board box.
CclResult CclRenumberRun(DDMContext* ctx, const CclSettings& s, std::vector<CclPrefixEntry> prefixes, TextLog* log) {
  CclResult result;
  ClearMarks();
  const CclBox board = BoardBox();
  for (CclPrefixEntry& e : prefixes) e.counter = s.startNo;
  SideRun run{ctx, log, prefixes, result};
  if (s.levelA >= 1)
    run.Side(board, int16_t(s.levelA), int16_t(s.levelB), s.directionA, s.dipA, s.cellWA, s.cellHA);
  if (s.levelB >= 1)
    run.Side(board, int16_t(s.levelB), int16_t(s.levelA), s.directionB, s.dipB, s.cellWB, s.cellHB);
  ClearMarks();
  result.marksRemain = run.marked && AnyMarkLeft();
  return result;
}

std::string CclReportText(const CclResult& r) {
  char text[512];
  if (r.marksRemain && r.undecidable)
    std::snprintf(text, sizeof text,
                  "更新個数 = %d\n　アサイン重複部品と配置レベルを認識できない部品がありましたので、ログファイルを確認してく"
                  "ださい\n （アサイン末尾に[＃]がついています）",
                  r.changed);
  else if (r.marksRemain)
    std::snprintf(text, sizeof text,
                  "更新個数 = %d\n　アサイン重複部品がありましたのでログファイルを確認してください\n "
                  "（アサイン末尾に[＃]がついています）",
                  r.changed);
  else if (r.undecidable)
    std::snprintf(text, sizeof text,
                  "更新個数 = %d\n　配置レベルを認識できない部品がありましたので、ログファイルを確認してください",
                  r.changed);
  else
    std::snprintf(text, sizeof text, "更新個数 = %d", r.changed);
  std::string out = text;
  // The refusal count is added to whichever message was chosen; text can be reused because out
  // already holds a copy.
  if (r.refused > 0) {
    std::snprintf(text, sizeof text, "\n　アサインが１７文字を超えるため変更できなかった部品 = %d", r.refused);
    out += text;
  }
  return out;
}

CclSettings& CclRunSettings() {
  static CclSettings settings;
  return settings;
}

std::string& CclRememberedLogName() {
  static std::string name;
  return name;
}
