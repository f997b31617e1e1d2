// The level table editor's copies and what the dialog does with them.
//
// Via display lists: the items are "設定なし" and one per via-layer row with a
// layer, and each item remembers its row, so a row without a layer does not
// shift the items of the rows after it.
#include "dialogs/tables/level_table_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/part_records.h"
#include "core/db/pages/environ_table.h"
#include "core/base/heap/heap.h"
#include "core/db/store/page_lists.h"
#include "core/nets/rats_count.h"
#include "core/nets/sig_string_levels.h"
#include "core/nets/sig_via_numbers_used.h"
#include "core/select/rats_collect.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_layer_table.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Holds the level table editor's working copies and carries out its commands on them. The
// constructor opens the copies, repairs values out of range, computes the placement marks and
// fills the via lists, then takes the snapshot against which "unchanged" is judged; WriteBack()
// hands the copies to the update functions. What the via lists display is kept twice, as flags on
// the via-layer rows and as slots with level and colour: RefillViaLists() derives flags from
// slots, RefillSlotsFromFlags() the reverse, so the side just changed decides which one must run.
// The free functions make the cell texts and draw a row from them.
constexpr int kTypes = 13;
constexpr uint32_t kRecordDeleted = 0x80000000u;
constexpr uint16_t kPageStatusOff = 0x8000;

// strnlen stops at the field's end, so a name that fills its field without a terminating zero is
// still read correctly.
std::string Utf8Name(const char* sjis, size_t max) { return plat::FromSjis(std::string_view(sjis, strnlen(sjis, max))); }

// A look into the via table copy, which it does not own. Three 32-bit words precede the rows, the
// first of them the count; a null copy or a negative count gives an empty view, so searches simply
// find nothing.
struct ViaCopyView {
  int32_t count = 0;
  QNViaTblRec* rows = nullptr;
};
ViaCopyView ViewVias(void* copy) {
  if (!copy) return {};
  auto* head = static_cast<int32_t*>(copy);
  return {std::max(0, head[0]), reinterpret_cast<QNViaTblRec*>(head + 3)};
}

// The via row of via number n (row n - 1 first, as the copy is dense on a new table).
const QNViaTblRec* ViaRowOf(const ViaCopyView& v, int32_t n) {
  if (n >= 1 && n <= v.count && v.rows[n - 1].viaNo == n) return &v.rows[n - 1];
  // Needed once numbers and positions have drifted apart, for instance when via 7 sits at index 3.
  for (int32_t i = 0; i < v.count; ++i)
    if (v.rows[i].viaNo == n) return &v.rows[i];
  return nullptr;
}

// Rec must begin with its 32-bit status word, because the first four bytes of each record are read
// as such. The search stops at the first record without the deleted bit.
template <typename Rec>
bool PageHasLiveRecord(const DataPH* page) {
  const int32_t n = FigPageRecordCount(page, sizeof(Rec));
  const auto* recs = reinterpret_cast<const char*>(page) + kDataPHBytes;
  for (int32_t i = 0; i < n; ++i) {
    uint32_t status;
    std::memcpy(&status, recs + size_t(i) * sizeof(Rec), sizeof status);
    if (!(status & kRecordDeleted)) return true;
  }
  return false;
}

template <typename Rec>
bool LevelHasLiveRecord(int kind, int16_t level) {
  for (DataPH* p = dam_NextPage(nullptr, kind, 1, level); p; p = dam_NextPage(p, kind, 1, level))
    if (PageHasLiveRecord<Rec>(p)) return true;
  return false;
}

// Planes are judged by the page's own status; unlike lines and texts, their records are not looked
// at.
bool LevelHasLivePlanePage(int16_t level) {
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 1, level); p; p = dam_NextPage(p, kKindPlanes, 1, level))
    if (!(dam_Get_status_of_DataPH(p) & kPageStatusOff)) return true;
  return false;
}

// The distinct via numbers (1 and up) of the live records of every page of a
// kind, sorted; pick sorts each record's number into one of two lists.
template <typename Pick>
void LiveViaNumbers(int kind, Pick pick) {
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
    const int32_t n = FigPageRecordCount(p, sizeof(QNFigRec));
    const auto* recs = reinterpret_cast<const QNFigRec*>(reinterpret_cast<const char*>(p) + kDataPHBytes);
    // Numbers of 0 or less are left out. Repeated numbers do reach pick; the caller removes them
    // with SortUnique().
    for (int32_t i = 0; i < n; ++i)
      if (!(recs[i].status & kRecordDeleted) && recs[i].tableNo > 0) pick(recs[i]);
  }
}

// std::unique drops only neighbouring equals, hence the sort first: 7, 3, 7 becomes 3, 7, 7 and
// then 3, 7.
void SortUnique(std::vector<int32_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Whether any via of these numbers has an aperture on via-layer row vl.
bool AnyPadOn(const std::vector<int32_t>& numbers, const ViaCopyView& vias, const ViaLayerRec* vl) {
  // The layer row's number is used as an index into the via's aperture array, so it has to lie
  // from 1 to kViaLayerRows - 1. A level without a via layer comes in as null and has no pads.
  if (!vl || vl->number < 1 || vl->number >= kViaLayerRows) return false;
  for (int32_t no : numbers)
    if (const QNViaTblRec* v = ViaRowOf(vias, no); v && (v->apt[vl->number] & kViaAptNumberMask)) return true;
  return false;
}

}  // namespace

// The thirteen columns must keep the order of the strings in CellTexts(), and column 0 must remain
// the number column: clicks there toggle nothing, and DrawLevelRow() paints it again for the
// active level. The all-zero entry closes the table.
const LBColumn kLevelColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},     {8, 'L', 1154, kLbCellNormal, 0},  {6, 'R', 1142, kLbCellNormal, 0},
    {40, 'L', 1144, kLbCellNormal, 0}, {14, 'L', 1145, kLbCellNormal, 0}, {18, 'L', 1146, kLbCellNormal, 0},
    {6, 'R', 1147, kLbCellColour, 0},  {6, 'C', 1148, kLbCellNormal, 0},  {6, 'C', 1149, kLbCellNormal, 0},
    {16, 'L', 1150, kLbCellNormal, 0}, {6, 'R', 1151, kLbCellNormal, 0},  {6, 'R', 1143, kLbCellNormal, 0},
    {6, 'R', 1152, kLbCellNormal, 0},  {0, 0, 0, 0, 0},
};

// Bit i selects letter i, so marks 5 (bits 0 and 2) gives "FP".
std::string LevelMarksText(uint32_t marks) {
  std::string s;
  const char* letters = "FLPTR";
  for (int i = 0; i < 5; ++i)
    if (marks & (1u << i)) s += letters[i];
  return s;
}

// The low four bits of a level code are the usage and the next four the type: 0x25 is usage 5,
// type 2.
std::string LevelUsageName(uint32_t code) { return ZevLoadString(kStrLvlUsageFirst + int(code & 0xF)); }
// Four bits can hold 0 to 15 but there are kTypes names; codes 13 to 15 give an empty text instead
// of loading a string that belongs to something else.
std::string LevelTypeName(uint32_t code) {
  const int t = int((code >> 4) & 0xF);
  return t < kTypes ? ZevLoadString(kStrLvlTypeFirst + t) : "";
}
std::string LevelPolarityName(uint32_t flags) {
  switch (flags & 3) {
    case 0: return ZevLoadString(kStrLvrPosi);
    case 1: return ZevLoadString(kStrLvrNega);
    case 2: return ZevLoadString(kStrLvrUndefined);
    default: return "";
  }
}

// 12 becomes "１２"; a character that is no digit, such as a minus sign, is kept as it is.
std::string FullWidthNumber(int n) {
  static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string s;
  for (char c : std::to_string(n)) s += c >= '0' && c <= '9' ? kDigits[c - '0'] : std::string(1, c);
  return s;
}

// Finds a via-layer row by its number, trying index n - 1 before scanning all 128 rows that follow
// the two leading words. Refusing n below 1 also keeps a level without a via layer from matching
// an unused row whose number is 0.
ViaLayerRec* ViaLayerRowOf(void* copy, int32_t n) {
  if (!copy || n < 1) return nullptr;
  auto* rows = reinterpret_cast<ViaLayerRec*>(static_cast<int32_t*>(copy) + 2);
  if (n <= 128 && rows[n - 1].number == n) return &rows[n - 1];
  for (int i = 0; i < 128; ++i)
    if (rows[i].number == n) return &rows[i];
  return nullptr;
}

// Follows a chain: the level's viaLayerIdx finds the via-layer row, whose defViaLevel is a 1-based
// index into the names. A break at any step gives an empty text. The const_cast is for the
// lookup's signature; nothing is written.
std::string DefViaLevelNameOf(const LevelRec& row, const void* viaLayerCopy, const void* defViaNames) {
  const ViaLayerRec* v = ViaLayerRowOf(const_cast<void*>(viaLayerCopy), row.viaLayerIdx);
  if (!v || !defViaNames) return "";
  const auto* names = static_cast<const DefViaLevelNames*>(defViaNames);
  const int k = v->defViaLevel;
  if (k < 1 || k > int(std::size(names->entries))) return "";
  return Utf8Name(names->entries[k - 1].name, sizeof names->entries[0].name);
}

// Gives one bit set per row of the level copy, in row order. The first loop asks for each row what
// lies on its level; the walks over placed parts, signal strings and rats lines then go the other
// way, from the item to its level, and add bits through markLevel().
std::vector<uint32_t> ComputePlacementMarks(DDMContext* ctx, const LevelCopyHead* levels, void* viaLayerCopy,
                                            void* viaCopy) {
  std::vector<uint32_t> marks;
  if (!levels) return marks;
  const int count = std::max(0, levels->levelUseNum);
  marks.assign(size_t(count), 0);
  const auto* rows = reinterpret_cast<const LevelRec*>(levels + 1);
  const ViaCopyView vias = ViewVias(viaCopy);
  // With 32768 entries each positive 16-bit level number has its own index, and -1 stands for a
  // level that no row holds. If two rows share a number, the later one is found.
  std::vector<int> rowOf(32768, -1);
  for (int i = 0; i < count; ++i)
    if (rows[i].number > 0) rowOf[size_t(rows[i].number)] = i;
  auto rowOfLevel = [&](int32_t level) { return level > 0 && level < int32_t(rowOf.size()) ? rowOf[size_t(level)] : -1; };

  // What carries pads, by via number, found once: the searches per level then
  // look at each distinct number once. A pin of a mirrored part with a user
  // via has its pads on the pair levels' via layers.
  std::vector<int32_t> figVias, pins, mirroredPins;
  LiveViaNumbers(kKindFigVias, [&](const QNFigRec& r) { figVias.push_back(r.tableNo); });
  LiveViaNumbers(kKindSymPin, [&](const QNFigRec& r) {
    ((r.status & kPdpMirrorX) && r.tableNo < kViaFirstGenerated ? mirroredPins : pins).push_back(r.tableNo);
  });
  // Large designs repeat few via numbers many times, so the searches per level run on short lists.
  for (auto* v : {&figVias, &pins, &mirroredPins}) SortUnique(*v);
  const std::vector<int32_t> sigVias = DDM_SigViaNumbersUsed(ctx);

  for (int i = 0; i < count; ++i) {
    const LevelRec& r = rows[i];
    uint32_t m = 0;
    const ViaLayerRec* vl = ViaLayerRowOf(viaLayerCopy, r.viaLayerIdx);
    if (AnyPadOn(figVias, vias, vl) || AnyPadOn(sigVias, vias, vl) || AnyPadOn(pins, vias, vl)) m |= kMarkPad;
    // Mirrored pins are tried only when nothing else has given the pad mark. If level 1 is paired
    // with level 8, row 1 is checked against the via layer of level 8's row; a level without a
    // pair is checked against its own.
    if (!(m & kMarkPad) && !mirroredPins.empty()) {
      const int pairRow = rowOfLevel(r.pairLevel > 0 ? r.pairLevel : r.number);
      if (pairRow >= 0 && AnyPadOn(mirroredPins, vias, ViaLayerRowOf(viaLayerCopy, rows[pairRow].viaLayerIdx)))
        m |= kMarkPad;
    }
    if (LevelHasLiveRecord<QNFigRec>(kKindFigLines, r.number)) m |= kMarkLine;
    if (LevelHasLivePlanePage(r.number)) m |= kMarkPlane;
    if (LevelHasLiveRecord<TextRec>(kKindTexts, r.number)) m |= kMarkText;
    // Assigned, not merged, so this loop must be finished before markLevel() starts adding bits.
    marks[size_t(i)] = m;
  }
  // Placed parts: the lines, planes and texts of their shapes' pages, lines
  // and planes on the pair level when the part is mirrored. A shape placed
  // many times is walked once per side.
  auto markLevel = [&](int32_t level, uint32_t bit) {
    // Levels out of range or without a row are dropped silently.
    if (level > 0 && level < int32_t(rowOf.size()) && rowOf[size_t(level)] >= 0) marks[size_t(rowOf[size_t(level)])] |= bit;
  };
  std::set<std::pair<int32_t, bool>> shapesDone;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    // A page too short for a whole symbol record is passed over, since the copy below would read
    // past its end.
    if (p->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    SymbolRec part;
    std::memcpy(&part, reinterpret_cast<const char*>(p) + kDataPHBytes, sizeof part);
    if (part.head & kRecordDeleted) continue;
    const bool mirrored = (part.placement & kPlaceMirrorX) != 0;
    // insert() reports false for a pair already seen. A shape placed 50 times, 20 of them
    // mirrored, is thus walked twice: once as drawn and once with levels swapped.
    if (!shapesDone.insert({part.shapeKey, mirrored}).second) continue;
    for (auto [kind, bit] : {std::pair{kKindShapeText, kMarkText}, {kKindShapeLine, kMarkLine}, {kKindShapePlane, kMarkPlane}}) {
      for (DataPH* h = dam_NextPage(nullptr, kind, 4, part.shapeKey); h; h = dam_NextPage(h, kind, 4, part.shapeKey)) {
        if (dam_Get_status_of_DataPH(h) & kPageStatusOff) continue;
        int32_t level = dam_Get_key_of_DataPH(h, 1);
        // On a mirrored part a line on level 1 paired with level 8 marks level 8. Texts keep their
        // level, and so does a level whose pair is 0.
        if (mirrored && kind != kKindShapeText && level > 0 && level < int32_t(rowOf.size()) && rowOf[size_t(level)] >= 0)
          if (const int16_t pair = rows[rowOf[size_t(level)]].pairLevel; pair > 0) level = pair;
        markLevel(level, bit);
      }
    }
  }
  // Signal strings: the first live one of each string page.
  for (int16_t level : DDM_SigStringPageLevels(ctx)) markLevel(level, kMarkLine);
  // Rats lines: one entry per level and line number that has live ones.
  int32_t entries = 0;
  if (void* rats = cFM_Rats_CollectLineData(ctx, nullptr, nullptr, &entries)) {
    const RatsCountEntry* e = RatsCountEntries(rats);
    // Bounded by both the returned count and the count in the block's first word, so the smaller
    // one decides. The block is released here after its marks are taken.
    for (int32_t j = 0; j < std::min(entries, *static_cast<int32_t*>(rats)); ++j)
      markLevel(int16_t(e[j].level), kMarkRats);
    MemFree(nullptr, rats, nullptr);
  }
  return marks;
}

// ---------------------------------------------------------------- model

LevelTableModel::LevelTableModel(DDMContext* ctx, int limitLevel)
    : state_(ctx, limitLevel), clicks_(kLevelColumns) {
  levelWriter = DDM_UpdateLevelTable;
  levels_ = static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx));
  viaLayers_ = DDM_OpenViaLayerTable(ctx);
  dispVia_ = DDM_OpenDispViaLevelTable(ctx);
  vias_ = DDM_OpenViaTable(ctx);
  defViaNames_ = DDM_OpenDefViaLevelTable(ctx);
  // Without the level copy there is nothing to repair, list or compare, and the methods below
  // treat a null levels_ as a table with no rows.
  if (!levels_) return;
  placementOn_ = ENV_GetHaichiIchiran(ctx) != 0;
  if (placementOn_) marks_ = ComputePlacementMarks(ctx, levels_, viaLayers_, vias_);
  // Repairs: not changes the user made (Cancel asks nothing for them).
  levels_->levelDispNum = std::clamp(levels_->levelDispNum, levels_->levelUseNum > 0 ? 1 : 0, LevelCount());
  for (int i = 0; i < LevelCount(); ++i) {
    LevelRec* r = Row(i);
    if (r->colour < 4 || r->colour > 99) r->colour = 4;
    // Both polarity bits are cleared when the second is set, so values 2 and 3 turn into 0,
    // positive.
    if (r->flags & 2) r->flags &= ~3u;
  }
  RefillViaLists();
  clicks_.Attach(levels_, ShownCount());
  // Has to follow the repairs and RefillViaLists(), which rewrites display flags that the snapshot
  // contains; taken earlier, an untouched table would look changed.
  opened_ = Snapshot();
  // The test captures this, so the model must stay at its address as long as state_ may call it.
  state_.SetUnchangedTest([this] { return Snapshot() == opened_; });
}

// What the user's changes can touch: the level copy (but its active level:
// a press in the number column marks nothing) and the via-layer rows'
// display flags.
std::vector<char> LevelTableModel::Snapshot() {
  // The result is a plain byte string, compared as a whole: the head, then the level rows, then
  // one byte for each of the 128 via-layer rows.
  std::vector<char> out;
  if (!levels_) return out;
  LevelCopyHead head = *levels_;
  head.activeLevel = 0;
  const char* h = reinterpret_cast<const char*>(&head);
  out.assign(h, h + sizeof head);
  for (int i = 0; i < LevelCount(); ++i) {
    const size_t at = out.size();
    out.resize(at + sizeof(LevelRec));
    std::memcpy(out.data() + at, Row(i), sizeof(LevelRec));
  }
  // Flags are reduced to 0 or 1, so two different nonzero values count as equal.
  if (const ViaLayerRec* vrows = ViaRows())
    for (int v = 0; v < 128; ++v) out.push_back(char(vrows[v].dispFlag != 0));
  return out;
}

LevelTableModel::~LevelTableModel() {
  DDMContext* ctx = state_.Context();
  if (dispVia_) DDM_CloseDispViaLevelTable(ctx, dispVia_);
  if (levels_) DDM_CloseLevelTable(ctx, levels_);
  if (viaLayers_) DDM_CloseViaLayerTable(ctx, viaLayers_);
  if (vias_) DDM_CloseViaTable(ctx, vias_);
}

int LevelTableModel::LevelCount() const { return levels_ ? std::max(0, levels_->levelUseNum) : 0; }
int LevelTableModel::ShownCount() const { return levels_ ? std::clamp(levels_->levelDispNum, 0, LevelCount()) : 0; }

// Rows lie directly behind the head. The result is null outside 0 to LevelCount() - 1, which is
// why loops over that range use it without a test.
LevelRec* LevelTableModel::Row(int row) {
  return row >= 0 && row < LevelCount() ? reinterpret_cast<LevelRec*>(levels_ + 1) + row : nullptr;
}
const LevelRec* LevelTableModel::Row(int row) const { return const_cast<LevelTableModel*>(this)->Row(row); }

// Turns a level number into a 0-based row, or -1. Position k - 1 is tried first, which hits at
// once while the numbers run 1, 2, 3 in row order.
int LevelTableModel::RowOfLevel(int k) const {
  if (k < 1) return -1;
  if (const LevelRec* r = Row(k - 1); r && r->number == k) return k - 1;
  for (int i = 0; i < LevelCount(); ++i)
    if (Row(i)->number == k) return i;
  return -1;
}

// marks_ is empty when the placement list is off, and each row then has no marks.
uint32_t LevelTableModel::Marks(int row) const {
  return row >= 0 && size_t(row) < marks_.size() ? marks_[size_t(row)] : 0;
}

std::vector<std::string> LevelTableModel::CellTexts(int row) const {
  const LevelRec* r = Row(row);
  if (!r) return std::vector<std::string>(13);
  // Zero shows as an empty cell: 0 gives a single blank and 12 gives "12 ", the blank keeping
  // right-aligned figures off the frame.
  auto numberOrEmpty = [](int32_t v) { return (v ? std::to_string(v) : std::string()) + " "; };
  return {
      std::to_string(r->number),
      placementOn_ ? " " + LevelMarksText(Marks(row)) : "  ",
      numberOrEmpty(r->layer),
      " " + Utf8Name(r->name, sizeof r->name),
      " " + LevelUsageName(r->levelCode),
      " " + LevelTypeName(r->levelCode),
      std::to_string(r->colour) + " ",
      ZevLoadString((r->flags & 3) == 1 ? kStrLvrNega : kStrLvrPosi),
      ZevLoadString((r->flags & kLevFlagDrc) ? kStrLvrOn : kStrLvrOff),
      " " + DefViaLevelNameOf(*r, viaLayers_, defViaNames_),
      numberOrEmpty(r->rule),
      numberOrEmpty(r->dbConvNo),
      std::to_string(r->pairLevel) + " ",
  };
}

// Each entry flips its row, so a row listed twice ends as it began. Rows out of range are skipped,
// and the table is marked modified only if some row was flipped.
void LevelTableModel::ToggleHidden(const std::vector<int>& rows) {
  bool any = false;
  for (int i : rows)
    if (LevelRec* r = Row(i)) r->dispSts ^= kLevDispHidden, any = true;
  if (any) state_.MarkModified();
}

// Inverts each level on its own, including those beyond the shown count: hidden, shown, shown
// becomes shown, hidden, hidden.
void LevelTableModel::ToggleAllHidden() {
  for (int i = 0; i < LevelCount(); ++i) Row(i)->dispSts ^= kLevDispHidden;
  state_.MarkModified();
}

void LevelTableModel::ShowAll() {
  for (int i = 0; i < LevelCount(); ++i) Row(i)->dispSts &= uint16_t(~kLevDispHidden);
  state_.MarkModified();
}

bool LevelTableModel::SetShownCount(int n) {
  if (!levels_ || n < 1 || n > LevelCount() || n == levels_->levelDispNum) return false;
  levels_->levelDispNum = n;
  // The click logic was given the old count and has to be attached again, or it would go on
  // working with the former number of rows.
  clicks_.Attach(levels_, ShownCount());
  state_.MarkModified();
  return true;
}

void LevelTableModel::RowEditorNotice(int flag) {
  // Flag 1 reports a mere move to another row, which changes nothing in the table.
  if (flag == 0) state_.MarkModified();
}

// The sense is the reverse of the field's name: 0 in registered means that the combination holds
// something, and PressCombination() writes 0 when it stores.
bool LevelTableModel::CombinationStored(int n) const {
  return levels_ && n >= 0 && n < kLevelCombinations && levels_->presets[n].registered == 0;
}

std::string LevelTableModel::CombinationName(int n) const {
  if (!levels_ || n < 0 || n >= kLevelCombinations) return "";
  const LevelDispSet& c = levels_->presets[n];
  return Utf8Name(c.name, sizeof c.name);
}

std::string LevelTableModel::CombinationLabel(int n) const {
  const std::string name = CombinationName(n);
  return name.empty() ? FullWidthNumber(n + 1) : name;
}

// One button, two actions: while registering, the present display state goes into combination n;
// otherwise combination n is brought back. True is returned only for a recall, where rows and via
// lists need redrawing.
bool LevelTableModel::PressCombination(int n) {
  if (!levels_ || n < 0 || n >= kLevelCombinations) return false;
  LevelDispSet& c = levels_->presets[n];
  // A combination has room for kLevelPresetLevels levels; rows beyond that are neither stored nor
  // recalled.
  const int rows = std::min(LevelCount(), kLevelPresetLevels);
  auto* slots = dispVia_ ? reinterpret_cast<ViaDispSlot*>(static_cast<int32_t*>(dispVia_) + 1) : nullptr;
  if (registering_) {
    for (int i = 0; i < rows; ++i) {
      c.dispSts[i] = int16_t(Row(i)->dispSts);
      c.colour[i] = Row(i)->colour;
    }
    // Without a slot table zeros are stored, the same as empty slots, so no old values stay behind
    // in the combination.
    for (int k = 0; k < kLevelViaLists; ++k) {
      c.viaSlots[k][0] = slots ? slots[k].level : 0;
      c.viaSlots[k][1] = slots ? slots[k].colour : 0;
    }
    c.registered = 0;
    // Registering lasts for one press; the next press on a combination recalls again.
    registering_ = false;
    state_.MarkModified();
    return false;
  }
  if (c.registered != 0) return false;
  // The environment setting decides whether a recall brings back the stored colours too or just
  // the display states.
  const bool keepColours = ENV_GetLevelCororKeep(state_.Context()) != 0;
  for (int i = 0; i < rows; ++i) {
    Row(i)->dispSts = uint16_t(c.dispSts[i]);
    if (keepColours) Row(i)->colour = c.colour[i];
  }
  // A via-layer row takes the colour of the stored slot that names its level. Unused rows and
  // empty slots, both marked by 0, are left out so that they do not match each other.
  if (keepColours && viaLayers_) {
    auto* vrows = ViaRows();
    for (int v = 0; v < 128; ++v)
      for (int k = 0; k < kLevelViaLists; ++k)
        if (vrows[v].number != 0 && c.viaSlots[k][0] > 0 && vrows[v].level == c.viaSlots[k][0])
          vrows[v].colour = c.viaSlots[k][1];
  }
  // The slots must be written before RefillViaLists(), which works out the flags and selections
  // from them.
  if (slots)
    for (int k = 0; k < kLevelViaLists; ++k) slots[k] = {c.viaSlots[k][0], c.viaSlots[k][1]};
  RefillViaLists();
  return true;
}

ViaLayerRec* LevelTableModel::ViaRows() {
  return viaLayers_ ? reinterpret_cast<ViaLayerRec*>(static_cast<int32_t*>(viaLayers_) + 2) : nullptr;
}

// The empty slot {0, 0} is a harmless answer for a missing table or a bad index, as RowOfLevel()
// finds no row for level 0.
ViaDispSlot LevelTableModel::Slot(int k) const {
  if (!dispVia_ || k < 0 || k >= kLevelViaLists) return {0, 0};
  return reinterpret_cast<const ViaDispSlot*>(static_cast<const int32_t*>(dispVia_) + 1)[k];
}

// Builds the items anew and derives display flags and selections from the slots. viaItems_ and
// viaItemRow_ run in parallel: item 0 is the "none" entry with row -1, and the others remember
// their via-layer row.
void LevelTableModel::RefillViaLists() {
  viaItems_.assign(1, ZevLoadString(kStrLvlViaNone));
  viaItemRow_.assign(1, -1);
  std::fill(std::begin(viaSelected_), std::end(viaSelected_), 0);
  ViaLayerRec* vrows = ViaRows();
  if (!vrows) return;
  for (int v = 0; v < 128; ++v) {
    // Cleared before the test below, so rows that get no item lose an old flag as well.
    vrows[v].dispFlag = 0;
    if (vrows[v].number == 0 || vrows[v].layer == 0) continue;
    // The longest 32-bit number, its sign, the blank and the closing zero take 13 bytes, so 16 are
    // enough.
    char head[16];
    std::snprintf(head, sizeof head, "%d ", vrows[v].layer);
    viaItems_.push_back(head + Utf8Name(vrows[v].name, sizeof vrows[v].name));
    viaItemRow_.push_back(v);
  }
  for (int k = 0; k < kLevelViaLists; ++k) {
    // A slot names a level, not a via-layer row. The two are matched by layer and usage: a level
    // on layer 2 with usage 1 selects the first item with layer 2 and usage 1.
    const int row = RowOfLevel(Slot(k).level);
    if (row < 0) continue;  // an empty slot, or a level no row holds
    const LevelRec* r = Row(row);
    for (size_t item = 1; item < viaItemRow_.size(); ++item) {
      ViaLayerRec& v = vrows[viaItemRow_[item]];
      if (v.layer == r->layer && (v.levelCode & 0xF) == (r->levelCode & 0xF)) {
        v.dispFlag = 1;
        viaSelected_[k] = int(item);
        break;
      }
    }
  }
}

// Rebuilds the slots from the flags in via-layer order, packed from the front: choices in lists 2
// and 5 land in slots 0 and 1. The slots are emptied first, so those left over stay {0, 0}.
void LevelTableModel::RefillSlotsFromFlags() {
  if (!dispVia_) return;
  auto* slots = reinterpret_cast<ViaDispSlot*>(static_cast<int32_t*>(dispVia_) + 1);
  for (int k = 0; k < kLevelViaLists; ++k) slots[k] = {0, 0};
  ViaLayerRec* vrows = ViaRows();
  if (!vrows) return;
  int k = 0;
  for (int v = 0; v < 128 && k < kLevelViaLists; ++v) {
    if (vrows[v].number == 0 || !vrows[v].dispFlag) continue;
    for (int i = 0; i < LevelCount(); ++i) {
      const LevelRec* r = Row(i);
      // A flagged row that matches no level uses up no slot, because k advances only on a match.
      if (r->layer == vrows[v].layer && (r->levelCode & 0xF) == (vrows[v].levelCode & 0xF)) {
        slots[k++] = {r->number, int16_t(vrows[v].colour)};
        break;
      }
    }
  }
}

void LevelTableModel::SelectVia(int list, int item) {
  if (list < 0 || list >= kLevelViaLists || item < 0 || size_t(item) >= viaItems_.size()) return;
  viaSelected_[list] = item;
  ViaLayerRec* vrows = ViaRows();
  if (!vrows) return;
  for (size_t i = 1; i < viaItemRow_.size(); ++i) {
    // The flag depends on all the lists, not just the one changed: if item 3 is chosen in lists 0
    // and 4 and list 0 goes back to "none", its row stays flagged.
    const int32_t flag = std::any_of(std::begin(viaSelected_), std::end(viaSelected_),
                                     [&](int s) { return s == int(i); })
                             ? 1
                             : 0;
    ViaLayerRec& v = vrows[viaItemRow_[i]];
    // Choosing what was already displayed alters no flag and so does not mark the table as
    // modified.
    if (v.dispFlag != flag) v.dispFlag = flag, state_.MarkModified();
  }
  RefillSlotsFromFlags();
}

void LevelTableModel::ClearVias() {
  std::fill(std::begin(viaSelected_), std::end(viaSelected_), 0);
  if (ViaLayerRec* vrows = ViaRows())
    for (int v = 0; v < 128; ++v)
      if (vrows[v].dispFlag) vrows[v].dispFlag = 0, state_.MarkModified();
  // Runs after the flags are cleared, and with none left it empties the slots.
  RefillSlotsFromFlags();
}

bool LevelTableModel::WindowMapSwitch() const {
  const EnvironTable* env = DDM_Open_EnvironTable(state_.Context());
  return env && env->mapSecondRow != 0;
}

// Hands over the copies that could be opened; a null one is skipped. The window-map switch has no
// copy here and is set directly in the environment table, on request only.
void LevelTableModel::WriteBack(bool storeWindowMap, bool windowMap) {
  DDMContext* ctx = state_.Context();
  if (levels_) TableEditorState::ReportWrite(levelWriter(ctx, levels_), "DDM_UpdateLevelTable");
  if (viaLayers_) DDM_UpdateViaLayerTable(ctx, viaLayers_);
  if (vias_) DDM_UpdateViaTable(ctx, vias_);
  // Brings the slots in line with the flags just before the slot table is written.
  RefillSlotsFromFlags();
  if (dispVia_) DDM_UpdateDispViaLevelTable(ctx, dispVia_);
  if (storeWindowMap)
    if (EnvironTable* env = DDM_Open_EnvironTable(ctx)) env->mapSecondRow = windowMap ? 1 : 0;
}

void DrawLevelRow(plat::Dc* dc, LevelTableModel& model, int row, const plat::Rect& rect, bool selected,
                  const LbSysColours& sys) {
  const LevelRec* r = model.Row(row);
  if (!r) return;
  // A copy for this row alone, so the grey and red below do not carry over to the next row.
  LbSysColours colours = sys;
  if (r->dispSts & kLevDispHidden) colours.window = plat::Rgb(0x80, 0x80, 0x80);
  // The highlight text is changed as well, so a locked row stays red while selected.
  if (r->status & kLevStatusLock) colours.windowText = colours.highlightText = plat::Rgb(255, 0, 0);
  const std::vector<std::string> cells = model.CellTexts(row);
  LBDrawColumns(dc, kLevelColumns, LbTexts(cells).c_str(), {rect, selected}, r->colour, colours);
  // activeLevel is compared with the 1-based row position, not with the row's level number.
  if (model.Head()->activeLevel != row + 1) return;
  // The key cell again, inside its frame, with the number in red.
  const plat::Rect key{rect.left + 1, rect.top + 1, rect.left + kLevelColumns[0].width * kLbCharWidth - 1,
                       rect.bottom - 1};
  dc->SetBkColor(kLbGrey);
  // An empty text with ETO_OPAQUE fills the rectangle with the background colour, wiping the
  // number drawn before.
  dc->ExtTextOut(key.left, key.top, plat::ETO_OPAQUE, &key, "");
  // Transparent mode keeps the text from painting its own background; the old mode is restored at
  // the end because the next row uses the same context.
  const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
  dc->SetTextColor(plat::Rgb(255, 0, 0));
  dc->DrawText(cells[0], {key.left - 1, key.top, key.right, key.bottom},
               plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
  dc->SetBkMode(oldMode);
}

}  // namespace zev
