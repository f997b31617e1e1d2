/*
 * Builds two count lists from the work design and formats them as cells and CSV text. Rats rows
 * are copied out of a collected table, while part rows are counted in a walk over the part pages
 * that also trims names in the records. The part list carries its total as a last row, which the
 * CSV writer relies on; the rats CSV adds up its own.
 */
#include "editor/info/rats_part_count.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch_in_place.h"
#include "core/nets/rats_count.h"
#include "core/select/rats_collect.h"
#include "editor/info/elem_frame.h"
#include "editor/info/part_name_trim.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"

std::vector<RatsCountRow> RatsCount_Build() {
  std::vector<RatsCountRow> rows;
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (ctx) {
    int32_t n = 0;
    if (void* table = cFM_Rats_CollectLineData(ctx, nullptr, nullptr, &n)) {
      const int32_t count = *static_cast<int32_t*>(table);
      const RatsCountEntry* e = RatsCountEntries(table);
      for (int32_t i = 0; i < count; ++i) {
        RatsCountRow r;
        std::memcpy(&r.level, &e[i].level, sizeof r.level);
        r.mark = e[i].kind;
        r.lineNo = e[i].lineNo;
        r.count = e[i].count;
        rows.push_back(r);
      }
      // The collected table is freed here once its rows have been copied.
      MemFree(nullptr, table, nullptr);
    }
    DDM_Close(ctx);
  }
  // Stable, so rows of the same level stay in the order of the table.
  std::stable_sort(rows.begin(), rows.end(), [](const RatsCountRow& a, const RatsCountRow& b) { return a.level < b.level; });
  if (rows.empty()) rows.push_back({0, 2, 0, 0});
  return rows;
}

std::vector<std::string> RatsCount_Cells(const RatsCountRow& row) {
  return {row.level ? ElemFormat("%d  ", row.level) : std::string(4, ' '),
          row.lineNo ? ElemFormat("%d ", row.lineNo) : std::string(5, ' '),
          ElemFormat(" %ld ", static_cast<long>(row.count))};
}

std::string RatsCount_CsvBody(const std::vector<RatsCountRow>& rows) {
  std::string out = ",,\n,,ﾚﾍﾞﾙ№,ﾗｲﾝ№,合計,\n";
  int32_t total = 0;
  for (const RatsCountRow& r : rows) {
    out += ElemFormat(",,%d,%d,%d\n", r.level, r.lineNo, r.count);
    total += r.count;
  }
  return out + ElemFormat(",,総合計,,%d,\n", total);
}

std::vector<PartCountRow> PartCount_Build() {
  std::vector<PartCountRow> rows;
  int32_t parts = 0;
  EditBatch trims;
  for (DataPH* ph = dam_NextPage(nullptr, kKindParts, 0, 0); ph; ph = dam_NextPage(ph, kKindParts, 0, 0)) {
    auto* part = static_cast<SymbolRec*>(DAM_GetPageData(ph));
    if (!part || (part->head & kPdpDeleted)) continue;
    // Trimmed before the name is compared, so names differing only in trailing blanks fall into
    // one row.
    PartName_Trim(part, trims.Kind<InPlaceEditKind>());
    const std::string name(part->partName);
    auto it = std::find_if(rows.begin(), rows.end(), [&](const PartCountRow& r) { return r.name == name; });
    if (it == rows.end()) it = rows.insert(rows.end(), PartCountRow{name, 0});
    ++it->count;
    ++parts;
  }
  // The walk holds no context: the kind needs none.
  trims.Commit(nullptr);
  // Leaves before the total is added, so no parts means no rows at all.
  if (rows.empty()) return rows;
  // Compares Shift-JIS bytes. Names are unique by now, so ties cannot occur.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (std::strcmp(rows[j].name.c_str(), rows[i].name.c_str()) < 0) std::swap(rows[i], rows[j]);
  // Added after the sort to stay last: names counted 3 and 2 times give a final row of 5.
  rows.push_back({plat::ToSjis(" 合 計"), parts});
  return rows;
}

std::vector<std::string> PartCount_Cells(const PartCountRow& row) {
  // Padded and cut to 40 bytes while still Shift-JIS, so a two-byte character takes two of the 40.
  return {plat::FromSjis(ElemFormat(" %-40.40s", row.name.c_str())), ElemFormat("%ld ", static_cast<long>(row.count))};
}

std::string PartCount_CsvBody(const std::vector<PartCountRow>& rows) {
  std::string out = ",,\n,,部品名,合計,\n";
  // Stops before the total row, which is written below under its own label. Written as i + 1
  // because size() - 1 would wrap round on an empty list.
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    out += ElemFormat(",,%s,%d,\n", plat::FromSjis(rows[i].name).c_str(), rows[i].count);
  return out + ElemFormat(",,%s,%d,\n", "総合計", rows.empty() ? 0 : rows.back().count);
}
