/*
 * Counts the lines, texts or planes of the open design by table number and turns the counts into
 * list cells and CSV text. DataCount_Build walks the design's own pages, the pages of its parts'
 * shapes or both, drops the levels the filter leaves out, and gathers rows through a Counter. It
 * then sorts the rows, adds aperture data and appends a total row, on which the cell and CSV
 * functions rely. Counting also deletes texts without characters, so it can change the design. The
 * models share one scope and one filter, and each keeps the table of its last collection.
 */
#include "editor/info/data_count.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch_in_place.h"
#include "core/nets/sig_lines.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/text_line_table.h"
#include "editor/exchange/all_nets.h"
#include "editor/info/elem_frame.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kTextPageCode = 0x34020;

struct Kinds {
  int design, part;
};
// Indexed by the list kind, so the order must stay lines, texts, planes.
constexpr Kinds kKinds[] = {{kKindFigLines, kKindShapeLine}, {kKindTexts, kKindShapeText}, {kKindPlanes, kKindShapePlane}};

// Rows by table number while counting; the last hit first, since records of
// one number tend to follow each other. The empty texts a count deletes are
// noted in the collection's edit batch.
class Counter {
 public:
  Counter(DataCountTable* rows, InPlaceEditKind& deleted) : deleted(deleted), rows_(rows) {}
  // Numbers 5, 5, 3, 5 give a row 5 with count 3 and a row 3 with count 1; only the third and
  // fourth call leave the quick path. The level is stored when the row is created, and later hits
  // with another level do not change it.
  void Add(int32_t tableNo, int16_t level = 0) {
    // The size test covers the first call, when last_ is 0 and there is no row yet.
    if (last_ < rows_->size() && (*rows_)[last_].tableNo == tableNo) {
      ++(*rows_)[last_].count;
      return;
    }
    for (size_t i = 0; i < rows_->size(); ++i)
      if ((*rows_)[i].tableNo == tableNo) {
        last_ = i;
        ++(*rows_)[i].count;
        return;
      }
    DataCountRow r;
    r.tableNo = tableNo;
    r.level = level;
    r.count = 1;
    rows_->push_back(r);
    last_ = rows_->size() - 1;
  }

  InPlaceEditKind& deleted;

 private:
  DataCountTable* rows_;
  size_t last_ = 0;
};

struct Design {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  // Depends on ctx, so it must stay declared after it: members are initialised in the order of
  // declaration.
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  Design() = default;
  // A copy would close the same context a second time.
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
};

// One page of the kind, its level already checked.
void CountPage(int listKind, DataPH* page, int16_t level, Counter& counter) {
  void* data = DAM_GetPageData(page);
  if (!data) return;
  switch (listKind) {
    case kDataLines: {
      const auto* recs = static_cast<const QNFigRec*>(data);
      for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i)
        if (!(recs[i].status & kFigDeleted)) counter.Add(recs[i].tableNo);
      break;
    }
    case kDataTexts: {
      auto* recs = static_cast<TextRec*>(data);
      const int32_t n = FigPageRecordCount(page, sizeof(TextRec));
      // A text without characters cannot be shown or picked: it goes.
      for (int32_t i = 0; i < n; ++i)
        if (recs[i].count == 0 && !(recs[i].status & kTextDeleted)) {
          recs[i].status |= kTextDeleted;
          // Noted here and committed by DataCount_Build once all walks are over.
          counter.deleted.Deleted(kTextPageCode, recs[i].elementNo);
        }
      for (int32_t i = 0; i < n; ++i)
        if (!(recs[i].status & kTextDeleted)) counter.Add(recs[i].textLineNo);
      break;
    }
    case kDataPlanes:
      if (dam_Get_status_of_DataPH(page) & kPlanePageDeleted) break;
      // Guards the read of the first record below.
      if (FigPageRecordCount(page, sizeof(PzbRec)) <= 0) break;
      // A plane page counts as one plane however many records it holds, and its first record
      // supplies the table number.
      counter.Add(static_cast<const PzbRec*>(data)[0].head.lineNo, level);
      break;
  }
}

void CollectDesign(const Design& d, int listKind, const LevelFilter& filter, Counter& counter) {
  const int kind = kKinds[listKind].design;
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
    // The second page key is the level, so one test settles the whole page. Pages left out are not
    // touched, and their empty texts stay.
    const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
    if (!LevelFilter_LeftOut(filter, level)) CountPage(listKind, p, level, counter);
  }
  if (listKind != kDataLines || !d.ctx) return;
  // The design's signal lines count with its figure lines.
  const AllNets nets(d.ctx);
  if (!nets.nets()) return;
  DDMLHead* list = DDM_SigToDDML(d.ctx, nets.nets(), 0, 0);
  if (!list) return;
  const DDMLRec* r = DDML_Records(list);
  // Signal lines of many levels come in one list, so here the filter is applied to each line
  // instead of each page.
  for (int32_t i = 0; i < list->count; ++i)
    if (!LevelFilter_LeftOut(filter, r[i].level)) counter.Add(r[i].fig.tableNo);
  // The list is the caller's to free, and the records r points to go with it.
  MemFree(nullptr, list, nullptr);
}

// Walks the shape pages once for each part that is not deleted, so a shape counts as often as it
// is placed: 4 lines in a shape used by 3 parts add 12.
void CollectParts(const Design& d, int listKind, const LevelFilter& filter, Counter& counter) {
  const int kind = kKinds[listKind].part;
  for (DataPH* ph = dam_NextPage(nullptr, kKindParts, 0, 0); ph; ph = dam_NextPage(ph, kKindParts, 0, 0)) {
    const auto* part = static_cast<const SymbolRec*>(DAM_GetPageData(ph));
    if (!part || (part->head & kPdpDeleted)) continue;
    const bool swap = (part->placement & 1) != 0;
    for (DataPH* p = dam_NextPage(nullptr, kind, 4, part->shapeKey); p; p = dam_NextPage(p, kind, 4, part->shapeKey)) {
      auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
      // The swap comes before the filter, so that the filter judges the level the part's data
      // takes in the design and not the one stored in the shape.
      if (swap && d.levels) level = TLV_GetSwapLevel(d.levels, level);
      if (!LevelFilter_LeftOut(filter, level)) CountPage(listKind, p, level, counter);
    }
  }
}

// Returns 0 when the context or the table is missing, which DataCount_Build takes as having no
// aperture data for the row.
int32_t AptNo(const Design& d, int listKind, int32_t tableNo) {
  if (!d.ctx) return 0;
  switch (listKind) {
    case kDataLines:
      if (void* t = DDM_Open_LineLineTable(d.ctx)) return TLL_Get_AptNo(t, tableNo);
      break;
    case kDataTexts:
      if (void* t = DDM_Open_TextLineTable(d.ctx)) return TTL_Get_AptNo(t, tableNo);
      break;
    case kDataPlanes:
      if (void* t = DDM_Open_PlaneLineTable(d.ctx)) return TPL_Get_AptNo(t, tableNo);
      break;
  }
  return 0;
}

}  // namespace

bool LevelFilter_LeftOut(const LevelFilter& filter, int level) {
  // Levels count from 1 and entries from 0. With the filter {0, 1}, level 2 is left out, while
  // level 3 lies past the end and is counted, as is level 0.
  return level >= 1 && static_cast<size_t>(level) <= filter.size() && filter[level - 1] != 0;
}

DataCountTable DataCount_Build(int listKind, int scope, const LevelFilter& filter) {
  DataCountTable rows;
  // Keeps kKinds from being read out of range. The table returned here lacks even the total row.
  if (listKind < kDataLines || listKind > kDataPlanes) return rows;
  Design d;
  EditBatch batch;
  Counter counter(&rows, batch.Kind<InPlaceEditKind>());
  if (scope != kScopeParts) CollectDesign(d, listKind, filter, counter);
  if (scope != kScopeOwn) CollectParts(d, listKind, filter, counter);
  // One commit after both walks, so all texts deleted by this count belong to the same batch.
  batch.Commit(d.ctx);
  // Sorts by table number, and only now, because the Counter keeps an index into the rows. Each
  // number has one row, so there are no ties: 5, 3, 4 becomes 3, 5, 4 and then 3, 4, 5.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (rows[j].tableNo < rows[i].tableNo) std::swap(rows[i], rows[j]);
  DataPH* sizes = d.ctx ? DDM_Open_APSizeTable(d.ctx) : nullptr;
  int32_t total = 0;
  for (DataCountRow& r : rows) {
    total += r.count;
    const int32_t apt = AptNo(d, listKind, r.tableNo);
    // Such a row keeps its default code, width and shape but still counts in the total.
    if (apt == 0 || !sizes) continue;
    const TszTblRec* a = TSZ_Get_TszTblRec(sizes, apt);
    r.dcode = TszRec_GetDcode(a);
    r.width = TSZ_Get_OutWidthXY(a).x;
    const uint16_t shape = TSZ_Get_ShpCode(a);
    // Codes 0 and 1 have a symbol and a word of their own; all higher ones share the third.
    r.shape = shape <= 1 ? shape : 2;
  }
  // Appended after sorting so that it stays last. With nothing counted, it is the only row and
  // holds 0.
  DataCountRow totalRow;
  totalRow.count = total;
  rows.push_back(totalRow);
  return rows;
}

std::vector<std::string> DataCount_Cells(DataCountRow& row, bool total) {
  if (total) return {"合計", "", "", "", ElemFormat(" %ld ", static_cast<long>(row.count))};
  // Written back into the caller's row, so the table itself carries the positive code from here
  // on.
  row.dcode = static_cast<int16_t>(std::abs(row.dcode));
  static const char* const kShapes[] = {"○", "□", "－"};
  return {ElemFormat("%d ", row.tableNo),
          row.width ? ElemFormat("%8.3lf ", row.width / kUnitsPerMm) : std::string("----"),
          ElemFormat("%d ", row.dcode), kShapes[row.shape == 0 || row.shape == 1 ? row.shape : 2],
          ElemFormat(" %ld ", static_cast<long>(row.count))};
}

const char* DataScope_Word(int scope) {
  return EDT_LoadString(scope == kScopeOwn ? EDS_ELST_SCOPE_OWN : scope == kScopeParts ? EDS_ELST_SCOPE_PART
                                                                                       : EDS_ELST_SCOPE_BOTH);
}

std::string DataCount_CsvBody(const DataCountTable& table, int scope, const LevelFilter& filter,
                              const std::vector<std::string>& levelNames) {
  std::string out = ElemFormat(",表示対象,%s,,,,,\n", DataScope_Word(scope));
  out += ",表示ﾚﾍﾞﾙ";
  std::vector<std::string> shown;
  for (size_t k = 1; k <= levelNames.size(); ++k) {
    if (LevelFilter_LeftOut(filter, static_cast<int>(k))) continue;
    const std::string& name = levelNames[k - 1];
    shown.push_back(ElemFormat(",%d  %s", static_cast<int>(k), name.empty() ? " " : plat::FromSjis(name).c_str()));
  }
  // Levels are written out only when some, but not all, are hidden. An empty list of names also
  // takes this branch.
  if (shown.size() == levelNames.size()) {
    out += ",全表示\n";
  } else if (shown.empty()) {
    out += "\n";  // every level left out: the line still ends
  } else {
    // Five levels go on a line. Each entry starts with its own comma, and the extra comma on later
    // lines stands for the label's column: with seven levels, the sixth begins the second line
    // under the first.
    for (size_t i = 0; i < shown.size(); i += 5) {
      if (i > 0) out += ",";
      for (size_t j = i; j < i + 5 && j < shown.size(); ++j) out += shown[j];
      out += "\n";
    }
  }
  out += ",,\n";
  out += ",,No.,ﾗｲﾝ幅,Dno,形状,数,\n";
  static const char* const kWords[] = {"円", "角", "未設定"};
  // Stops before the total row; written as i + 1 < size so that an empty table does not wrap below
  // zero.
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    const DataCountRow& r = table[i];
    const char* word = r.shape >= 0 && r.shape <= 2 ? kWords[r.shape] : "---";
    out += ElemFormat(",,%d,%.3lf,%d,%s,%d,\n", r.tableNo, r.width / kUnitsPerMm, r.dcode, word, r.count);
  }
  out += ElemFormat(",,合計,,,,%d,\n", table.empty() ? 0 : table.back().count);
  return out;
}

std::vector<std::string> DataCount_LevelNames() {
  std::vector<std::string> names;
  Design d;
  if (!d.ctx) return names;
  const int32_t max = SYS_GetTblMax(d.ctx, kPageCodeLevelTable);
  for (int32_t k = 1; k <= max; ++k) {
    // A level without a name still gets an empty entry, because the position in the list gives the
    // level number. The length is bounded by the field, which may lack a terminator.
    const char* name = d.levels ? TLV_Get_LevelName(d.levels, static_cast<int16_t>(k)) : nullptr;
    names.emplace_back(name ? std::string(name, strnlen(name, sizeof(LevelRec::name))) : std::string());
  }
  return names;
}

const char* DataCount_CsvName(int listKind) {
  static const char* const kNames[] = {"LINE-COUNT.CSV", "TXT-COUNT.CSV", "PLN-COUNT.CSV"};
  // A kind out of range falls back to the name for lines.
  return kNames[listKind >= 0 && listKind <= 2 ? listKind : 0];
}

const char* DataCount_Caption(int listKind) {
  static const int kIds[] = {EDS_ELST_LINE_CAPTION, EDS_ELST_TEXT_CAPTION, EDS_ELST_PLANE_CAPTION};
  return EDT_LoadString(kIds[listKind >= 0 && listKind <= 2 ? listKind : 0]);
}

namespace {
// Shared by all models, so the choice outlasts any one of them.
int gScope = kScopeBoth;
}  // namespace

int DataListModel::Scope() { return gScope; }
void DataListModel::ResetScope() { gScope = kScopeBoth; }

// Starts with every level counted. A change to it shows in a model only after that model's
// Recollect.
LevelFilter& DataListModel::Filter() {
  static LevelFilter filter(kLevelPresetLevels, 0);
  return filter;
}

DataListModel::DataListModel(int listKind) : kind_(listKind) { Recollect(); }

// Recollects this model only; another one alive at the time keeps its old table until it
// recollects itself.
bool DataListModel::SetScope(int scope) {
  if (scope == gScope) return false;
  gScope = scope;
  Recollect();
  return true;
}

void DataListModel::Recollect() {
  table_ = DataCount_Build(kind_, gScope, Filter());
  ++collections_;
}

// Combines the stored table with the scope and filter as they are now, so Recollect has to follow
// a filter change before this is called, or the heading would not match the counts.
std::string DataListModel::CsvBody() const { return DataCount_CsvBody(table_, gScope, Filter(), DataCount_LevelNames()); }
