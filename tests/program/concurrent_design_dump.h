// The design of the running editor as one line a live record, for comparing
// what the members of one concurrent design hold: figure lines, vias, texts,
// rats, signal vias and strings (by data code and element number, the
// marking and work words left out), placed parts and planes. Records deleted
// or held show as the count of held ones, not as lines: a delete leaves the
// record marked in one member and gone in another.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/system_table.h"
#include "editor/parts/part_marked.h"
#include "tests/core/concurrent/apply/tzm_design_ops.h"

namespace concurrent_dump {

struct Dump {
  int held = 0;
  std::vector<std::string> lines;
  std::string Text() const {
    std::string out = "held " + std::to_string(held) + "\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }
};

inline std::string Hex(const unsigned char* p, size_t n) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) out += hex[p[i] >> 4], out += hex[p[i] & 15];
  return out;
}

inline Dump Take(DDMContext* ctx) {
  Dump d;
  const tzm_scripts::Model model = tzm_design::Snapshot(ctx);
  d.held = model.Held();
  for (const auto& [key, r] : model.recs) {
    if (r.status & tzm_scripts::DeletedBit(r.kind)) continue;
    char head[48];
    std::snprintf(head, sizeof head, "%05x %d ", key.first, key.second);
    d.lines.push_back(head + Hex(r.bytes.data(), r.bytes.size()));
  }
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec* s = PdpSymRecord(p);
    if (!s) continue;
    if (s->head & kPdpHeldByOther) ++d.held;
    if (s->head & kPdpDeleted) continue;
    char line[200];
    std::snprintf(line, sizeof line, "part %d %.*s %d %d side %d placement %08x", s->elementNo,
                  int(sizeof s->assignName), s->assignName, s->x, s->y, s->side, s->placement);
    d.lines.push_back(line);
  }
  tzm_design::ForLevelPages(ctx, kPageCodePlanePage, [&](DataPH* p) {
    if (p->status & 0x6000u) return;
    const size_t n = std::min<size_t>(size_t(std::max(p->cnt, 0)), PageDataBytes(p) / sizeof(PzbRec));
    if (n == 0) return;
    std::vector<unsigned char> rec(reinterpret_cast<unsigned char*>(PageDataOf(p)),
                                   reinterpret_cast<unsigned char*>(PageDataOf(p)) + n * sizeof(PzbRec));
    PzbHead head;
    std::memcpy(&head, rec.data(), sizeof head);
    head.work = 0;
    std::memcpy(rec.data(), &head, sizeof head);
    d.lines.push_back("plane " + std::to_string(head.elementNo) + " " + std::to_string(n) + " " +
                      Hex(rec.data(), rec.size()));
  });
  // The level table less each designer's own choices (active level, display
  // switches, colours, list marks): the levels and the display sets.
  if (DataPH* t = DDM_Open_LevelTable(ctx)) {
    int32_t n = 0;
    const LevelRec* rows = TLV_LevelRows(t, &n);
    for (int32_t k = 1; rows && k <= n; ++k) {
      if (rows[k].number == 0) continue;
      LevelRec r = rows[k];
      r.dispSts = 0;
      r.colour = 0;
      r.status &= ~(kLevStatusListed | kLevStatusRatsListed | kLevStatusSelected | kLevStatusListPos);
      d.lines.push_back("level " + Hex(reinterpret_cast<const unsigned char*>(&r), sizeof r));
    }
    const auto* head = static_cast<const LevelTableHead*>(DAM_GetPageData(t));
    d.lines.push_back("level sets " + Hex(reinterpret_cast<const unsigned char*>(head->presets), sizeof head->presets));
  }
  // The tables every member edits alike: sizes, lines, plane and text
  // lines, rules, the palette.
  TablePageList* list = DDM_Open_TablePageList(ctx);
  for (int32_t i = 0, n = list ? DDM_TablePageList_Count(list) : 0; i < n; ++i) {
    const DataPH* p = dAM_GetPage(ctx->dam, TablePageListEntries(list)[i]);
    if (!p) continue;
    const uint32_t code = p->dataCode & ~0xFu;
    // The palette's colours, from the system table.
    if (code == 0x2000 && p->pageSize >= kDataPHBytes + sizeof(SystemTable)) {
      const auto* palette = reinterpret_cast<const unsigned char*>(DAM_GetPageData(p)) + offsetof(SystemTable, palette);
      d.lines.push_back("palette " + Hex(palette, sizeof(SystemTable::palette)));
      continue;
    }
    if (code != 0x2040 && code != 0x2080 && code != 0x2090 && code != 0x20A0 && code != 0x20B0) continue;
    std::vector<unsigned char> data(reinterpret_cast<const unsigned char*>(p) + kDataPHBytes,
                                    reinterpret_cast<const unsigned char*>(p) + p->pageSize);
    // The line tables' active row is each designer's own choice.
    if ((code == 0x2080 || code == 0x2090 || code == 0x20A0) && data.size() >= 16)
      std::fill(data.begin() + 12, data.begin() + 16, 0);
    char head[64];
    std::snprintf(head, sizeof head, "table %05x cnt %d ", code, p->cnt);
    d.lines.push_back(head + Hex(data.data(), data.size()));
  }
  std::sort(d.lines.begin(), d.lines.end());
  return d;
}

}  // namespace concurrent_dump
