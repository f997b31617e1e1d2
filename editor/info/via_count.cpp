/*
 * Counts vias and part pins by via number and status, and turns the groups into list cells or CSV
 * text. A Collector opens the tables, takes in the records and signal vias the mode asks for, and
 * hands out sorted groups with a total row at the end. ViaListModel keeps the result for one
 * opening. The chosen mode and level sit in two file-wide variables, which must be set before
 * Collect reads them.
 */
#include "editor/info/via_count.h"

#include <cstdlib>
#include <utility>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/nets/sig_lines.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/exchange/all_nets.h"
#include "editor/info/data_count.h"
#include "editor/info/elem_frame.h"
#include "editor/common/via_detail_rec.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kIgnoredFlags = 0x1000000 | 0x3;
// These bits are kept in a group's flags but left out when records are matched to it.
constexpr uint32_t kGroupIgnored = 0x2000000 | 0x10 | 0xF;
constexpr int32_t kFirstDefinedVia = 1024;

class Collector {
 public:
  explicit Collector(int16_t level) : level_(level) {
    if (ctx_) {
      levels_ = DDM_Open_LevelTable(ctx_);
      vias_ = DDM_Open_ViaTable(ctx_);
      sizes_ = DDM_Open_APSizeTable(ctx_);
      viaLayers_ = vias_ ? TVT_Get_TvtViaLayerTbl(vias_) : nullptr;
    }
  }
  ~Collector() {
    if (ctx_) DDM_Close(ctx_);
  }
  // A copy would close the same context a second time in its destructor.
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  void Records(int kind) {
    for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      // A page without data gives a count of 0 and is passed over.
      for (int32_t i = 0, n = recs ? FigPageRecordCount(p, sizeof(QNFigRec)) : 0; i < n; ++i) {
        if (recs[i].status & kFigDeleted) continue;
        Count(recs[i].status & ~kIgnoredFlags, recs[i].tableNo, true);
      }
    }
  }

  void SignalVias() {
    if (!ctx_) return;
    const AllNets nets(ctx_);
    if (!nets.nets()) return;
    // The list belongs to this method and is freed after the count; the entries keep only plain
    // values from it.
    DDMLHead* list = DDM_SigToDDMV(ctx_, nets.nets());
    if (!list) return;
    const DDMLRec* r = DDML_Records(list);
    for (int32_t i = 0; i < list->count; ++i) Count(r[i].fig.status & ~0x1000000u, r[i].fig.tableNo, false);
    MemFree(nullptr, list, nullptr);
  }

  // Call this once, last: it moves the entries out of the collector. With nothing counted the
  // result is a single total row with count 0.
  std::vector<ViaCountEntry> Finish() {
    std::vector<ViaCountEntry>& e = entries_;
    for (size_t i = 0; i + 1 < e.size(); ++i)
      for (size_t j = i + 1; j < e.size(); ++j)
        if (e[i].viaNo > e[j].viaNo) std::swap(e[i], e[j]);
    // Runs after the sort, when groups of the same number are neighbours, and moves an unmarked
    // group ahead of a marked one.
    for (size_t i = 0; i + 1 < e.size(); ++i)
      if (e[i].viaNo == e[i + 1].viaNo && !e[i + 1].Marked()) std::swap(e[i], e[i + 1]);
    // The total has via number 0 and is added after sorting, since the sort would put it first.
    ViaCountEntry total;
    for (const ViaCountEntry& x : e) total.count += x.count;
    e.push_back(total);
    return std::move(e);
  }

 private:
  // records: figure vias and pins group with some status bits ignored;
  // signal vias only with the same flags.
  void Count(uint32_t flags, int32_t viaNo, bool records) {
    ViaCountEntry* hit = nullptr;
    for (ViaCountEntry& x : entries_) {
      if (x.viaNo != viaNo) continue;
      // With records, 0x8010 joins a group of 0x8000 because bit 0x10 is ignored. A signal via
      // with those flags would start a group of its own.
      if (records ? (x.flags & ~kGroupIgnored) == (flags & ~kGroupIgnored) : x.flags == flags) {
        hit = &x;
        break;
      }
    }
    // A new group keeps the flags of its first member and starts at 0, so the line below counts
    // that member too.
    if (!hit) hit = &entries_.emplace_back(Make(flags, viaNo));
    ++hit->count;
  }

  ViaCountEntry Make(uint32_t flags, int32_t viaNo) {
    ViaCountEntry x;
    x.flags = flags;
    x.levelMark = (flags & kViaSwapFlag) ? kViaSwapFlag : static_cast<uint16_t>(level_);
    x.viaNo = viaNo;
    const QNViaTblRec* row = vias_ && viaNo > 0 ? TVT_Get_QNViaTblRec(vias_, viaNo) : nullptr;
    if (!row) return x;  // no via row: sizes, shape, use and D-code stay blank
    x.defViaNo = TVT_Get_DefViaNo(row);
    const ViaHoleSize hole = SigVia_GetHoleSize(viaNo);
    x.drillX = hole.x, x.drillY = hole.y;
    int16_t level = level_;
    // Only numbers below 1024 with the swap flag take their aperture from the swapped level.
    // Defined vias are looked up on the chosen level even when marked.
    if (viaNo < kFirstDefinedVia && (flags & kViaSwapFlag) && levels_) level = TLV_GetSwapLevel(levels_, level);
    const int32_t apt = viaLayers_ ? TVT_Get_AptNo_Level(viaLayers_, row, level) : -1;
    // Leaves with the drill sizes already set, so a via with no aperture on this level still shows
    // its hole.
    if (apt <= 0 || !sizes_) return x;
    const TszTblRec* a = TSZ_Get_TszTblRec(sizes_, apt);
    x.hasAperture = true;
    const FmtXY size = TSZ_Get_OutWidthXY(a);
    x.sizeX = size.x;
    x.sizeY = size.y;
    x.shape = static_cast<int16_t>(TSZ_Get_ShpCode(a));
    x.use = static_cast<int32_t>(TSZ_Get_Classification(a) & 7);
    x.dcode = TszRec_GetDcode(a);
    return x;
  }

  int16_t level_;
  // Opened before the constructor body runs, which is why the body can test it. Without a work
  // store it stays null, the tables stay closed and records are still counted, but without sizes.
  DDMContext* ctx_ = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  DataPH* levels_ = nullptr;
  void* vias_ = nullptr;
  DataPH* sizes_ = nullptr;
  ViaLayerRec* viaLayers_ = nullptr;
  std::vector<ViaCountEntry> entries_;
};

std::string Mm(int32_t units, const char* fmt) { return ElemFormat(fmt, units / kUnitsPerMm); }

const char* UseWord(int32_t use) {
  switch (use) {
    case 1: return "ﾗﾝﾄﾞ";
    case 2: return "ｻｰﾏﾙ";
    case 3: return "ｸﾘｱ";
    default: return "---";
  }
}

const char* ShapeWord(int16_t shape) {
  switch (shape) {
    case 0: return "　円";
    case 1: return "　角";
    case 2: return "円中抜き";
    case 3: return "角中抜き";
    case 4:
    case 6: return "円ｻｰﾏﾙ";
    case 5:
    case 7: return "角ｻｰﾏﾙ";
    default: return "異形";
  }
}

// A size of 0 is shown as dashes, not as 0.000.
std::string ListSize(int32_t units) { return units ? Mm(units, "%8.3lf ") : std::string("--- "); }

}  // namespace

std::vector<ViaCountEntry> ViaCount_Collect(int mode, int16_t level) {
  // One collector serves both sources, so a part pin and a free via with the same number and
  // matching flags are counted in one group.
  Collector c(level);
  if (mode != kViaParts) {
    c.Records(kKindFigVias);
    c.SignalVias();
  }
  if (mode != kViaOwn) c.Records(kKindPartPins);
  return c.Finish();
}

std::vector<std::string> ViaCount_Cells(ViaCountEntry& e) {
  // This changes the caller's entry, so later readers of the same entry, the CSV body among them,
  // get the absolute value.
  e.dcode = static_cast<int16_t>(std::abs(e.dcode));
  std::vector<std::string> cells(10);
  cells[0] = e.viaNo ? ElemFormat(" %d ", e.viaNo) : std::string("合計");
  cells[9] = ElemFormat(" %ld ", static_cast<long>(e.count));
  // The total row has only its caption and count; the other cells stay empty.
  if (e.viaNo == 0) return cells;
  // From 1024 up the defined via's number is shown: via 1030 with defined via 7 gives A7.
  cells[1] = e.viaNo >= kFirstDefinedVia ? ElemFormat("A%d", e.defViaNo) : std::string(" ---");
  cells[6] = ListSize(e.drillX);
  cells[7] = ListSize(e.drillY);
  if (!e.hasAperture) return cells;
  cells[2] = ListSize(e.sizeX);
  cells[3] = ListSize(e.sizeY);
  cells[4] = ShapeWord(e.shape);
  cells[5] = UseWord(e.use);
  cells[8] = ElemFormat("%d ", e.dcode);
  return cells;
}

const char* ViaCount_ModeWord(int mode) { return DataScope_Word(mode == kViaOwn ? 0 : mode == kViaParts ? 1 : 2); }

std::string ViaCount_CsvBody(const std::vector<ViaCountEntry>& entries, int mode, const std::string& levelName) {
  std::string out = ElemFormat(",表示対象,%s,,,,,\n", ViaCount_ModeWord(mode));
  out += ElemFormat(",表示ﾚﾍﾞﾙ,%s,,,,,\n", plat::FromSjis(levelName).c_str());
  out += ",,\n";
  out += ",No.,ANo.,ｻｲｽﾞX,ｻｲｽﾞY,使途,ﾄﾞﾘﾙX,ﾄﾞﾘﾙY,Dno,数,\n";
  // The last entry is the total and is written after the loop. Writing the bound as i + 1 also
  // keeps an empty list from wrapping below zero.
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    const ViaCountEntry& e = entries[i];
    const std::string ano = e.viaNo >= kFirstDefinedVia ? ElemFormat("A%d", e.defViaNo) : std::string("----");
    const bool a = e.hasAperture;
    out += ElemFormat(",%s%d,%s,%s,%s,%s,%.3lf,%.3lf,%s,%d,\n", e.Marked() ? "*" : "", e.viaNo, ano.c_str(),
                      a ? Mm(e.sizeX, "%.3lf").c_str() : "", a ? Mm(e.sizeY, "%.3lf").c_str() : "",
                      a ? UseWord(e.use) : "", e.drillX / kUnitsPerMm, e.drillY / kUnitsPerMm,
                      a ? ElemFormat("%d", e.dcode).c_str() : "", e.count);
  }
  out += ElemFormat(",合計,,,,,,,%d,\n", entries.empty() ? 0 : entries.back().count);
  return out;
}

namespace {
int gViaMode = kViaBoth;
// Level 0 means none chosen yet; Collect then falls back on the model's own level.
int16_t gViaLevel = 0;
}  // namespace

int ViaListModel::Mode() { return gViaMode; }
void ViaListModel::ResetMode() { gViaMode = kViaBoth; }

ViaListModel::ViaListModel(int16_t activeLevel) : level_(activeLevel) {
  // Each opening overwrites the level left by the last one, while the mode is kept.
  gViaLevel = activeLevel;
  Collect();
}

void ViaListModel::Collect() {
  if (gViaLevel == 0) gViaLevel = level_;
  level_ = gViaLevel;
  // A mode that is neither of the two single ones is collected as both.
  entries_ = ViaCount_Collect(gViaMode == kViaOwn ? kViaOwn : gViaMode == kViaParts ? kViaParts : kViaBoth, level_);
}

bool ViaListModel::SetMode(int mode) {
  // An unchanged mode returns before Collect, so the entries are neither counted again nor
  // replaced.
  if (mode == gViaMode) return false;
  gViaMode = mode;
  Collect();
  return true;
}

void ViaListModel::SetLevelIndex(int index) {
  // The combo box counts from 0 and levels from 1, so index 0 is level 1.
  gViaLevel = static_cast<int16_t>(index + 1);
  Collect();
}
