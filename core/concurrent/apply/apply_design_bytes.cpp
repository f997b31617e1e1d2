// A design another member carried whole (kTzcDesignBytesCode): its pieces are
// gathered per member, in order; once all are here the design goes in place
// of this member's, under the data lock the application holds, element
// numbers as written. Each designer's own choices stay: the active level,
// each level's display switch, colour and list marks (for the levels the
// carried table has too), and the line tables' active rows.
//
// NOTES ON THE DESIGN
//
// (1) A piece out of order (not the next offset of the transfer being
//     gathered, another size) ends that transfer: nothing of it is applied.
//     A piece at offset 0 starts a transfer afresh.
// (2) The file is checked whole before anything of the design changes: a
//     file that fails leaves this member's design as it was.
// (3) A member sends its design whole only while no other member holds
//     records and its own only command is the one that sends.
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "core/concurrent/apply/apply_internal.h"
#include "core/concurrent/design_carry.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/table_changes.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_reader.h"
#include "core/db/files/design_reader_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/table_pattern.h"

namespace {

struct Gathering {
  int32_t transfer = 0;
  uint32_t total = 0;
  std::vector<unsigned char> bytes;
};

std::mutex g_mutex;
std::map<int16_t, Gathering> g_gathering;  // by the sending member

// What of the design each designer keeps: of the level table the active
// level and each level's display switch, colour and list marks; the line
// tables' active rows.
struct OwnLevel {
  int16_t number;
  uint16_t dispSts;
  int16_t colour;
  uint32_t marks;
};
struct Own {
  bool levels = false;
  int16_t activeLevel = 0;
  std::vector<OwnLevel> levelRows;
  std::vector<std::pair<uint32_t, std::vector<unsigned char>>> rows;  // table page code, its active row
};
constexpr uint32_t kOwnLevelMarks = kLevStatusListed | kLevStatusRatsListed | kLevStatusSelected | kLevStatusListPos;

constexpr uint32_t kLineTables[] = {0x2080, 0x2090, 0x20A0};

uint32_t DataBytes(const DataPH* p) { return p && p->pageSize > kDataPHBytes ? p->pageSize - kDataPHBytes : 0; }

Own KeepOwn(DDMContext* ctx) {
  Own own;
  if (DataPH* t = DDM_Open_LevelTable(ctx)) {
    own.levels = true;
    own.activeLevel = TLV_GetActiveLevel(t);
    int32_t n = 0;
    const LevelRec* rows = TLV_LevelRows(t, &n);
    for (int32_t k = 1; rows && k <= n; ++k)
      if (rows[k].number != 0)
        own.levelRows.push_back({rows[k].number, rows[k].dispSts, rows[k].colour, rows[k].status & kOwnLevelMarks});
  }
  for (uint32_t code : kLineTables) {
    const TzcCarriedTable* c = TZMC_CarriedTable(code);
    auto* data = static_cast<const unsigned char*>(TBL_FindTablePage(ctx, code));
    if (!c || !data || DataBytes(DAM_GetPageHeader(data)) < c->keepTo) continue;
    own.rows.emplace_back(code, std::vector<unsigned char>(data + c->keepFrom, data + c->keepTo));
  }
  return own;
}

void PutOwn(DDMContext* ctx, const Own& own) {
  if (DataPH* t = DDM_Open_LevelTable(ctx); t && own.levels) {
    int32_t n = 0;
    LevelRec* rows = TLV_LevelRows(t, &n);
    // Levels of the carried table that this member has too, by number.
    std::map<int16_t, LevelRec*> byNumber;
    for (int32_t k = 1; rows && k <= n; ++k)
      if (rows[k].number != 0) byNumber[rows[k].number] = &rows[k];
    for (const OwnLevel& o : own.levelRows) {
      const auto it = byNumber.find(o.number);
      if (it == byNumber.end()) continue;
      it->second->dispSts = o.dispSts;
      it->second->colour = o.colour;
      it->second->status = (it->second->status & ~kOwnLevelMarks) | o.marks;
    }
    if (byNumber.count(own.activeLevel)) TLV_SetActiveLevel(t, own.activeLevel);
  }
  for (const auto& [code, row] : own.rows) {
    const TzcCarriedTable* c = TZMC_CarriedTable(code);
    auto* data = static_cast<unsigned char*>(TBL_FindTablePage(ctx, code));
    if (c && data && DataBytes(DAM_GetPageHeader(data)) >= c->keepTo) std::memcpy(data + c->keepFrom, row.data(), row.size());
  }
}

// The transfer once its last piece arrived; empty while pieces are missing
// or when the piece ended it (note 1).
std::vector<unsigned char> Gather(const ApplyMsg& m, const char** refused) {
  const int32_t transfer = m.v[1], offset = m.v[2], total = m.v[3];
  std::lock_guard<std::mutex> g(g_mutex);
  Gathering& gather = g_gathering[m.permit];
  if (total <= 0 || uint32_t(total) > kTzcDesignMaxBytes || offset < 0 || m.payloadBytes <= 0 ||
      int64_t{offset} + m.payloadBytes > total) {
    *refused = "a piece outside the design's size";
    g_gathering.erase(m.permit);
    return {};
  }
  if (offset == 0) gather = Gathering{transfer, uint32_t(total), {}};
  if (gather.transfer != transfer || gather.total != uint32_t(total) || gather.bytes.size() != size_t(offset)) {
    *refused = "a piece out of order";
    g_gathering.erase(m.permit);
    return {};
  }
  gather.bytes.insert(gather.bytes.end(), m.payload, m.payload + m.payloadBytes);
  if (gather.bytes.size() < gather.total) return {};
  std::vector<unsigned char> whole = std::move(gather.bytes);
  g_gathering.erase(m.permit);
  return whole;
}

}  // namespace

void ApplyDesignBytes(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation != kTzmcUpdate) return;
  const char* refused = nullptr;
  const std::vector<unsigned char> file = Gather(m, &refused);
  if (refused) return ApplyRefuse(m, refused);
  if (file.empty()) return;
  TpwSource src;
  src.mem = file.data();
  src.size = file.size();
  if (!TPW_CheckWritten(src)) {
    ApplyRefuse(m, "not a whole design file");
    ApplyNotice(run, kTzcMsgDesignNotice, 0);
    return;
  }
  const Own own = KeepOwn(run.ctx);
  TpwReadOptions opt = TPW_Options(run.main, "", run.ctx, kTpwReadDesign);
  opt.quiet = true;
  const int ok = TPW_ReplaceDesign(src, opt);
  // The sender held nothing of anyone's and had no command at work (note 3):
  // the marks of its own finished work, which a child's reading takes for
  // its holds, are cleared as a design's own marks are at a load.
  DDM_Initialize(run.ctx, run.ctx->ownerInstance);
  if (ok) PutOwn(run.ctx, own);
  else ApplyRefuse(m, "the design did not fit the store");
  ApplyNotice(run, kTzcMsgDesignNotice, ok ? 1 : 0);
  ApplyInvalidate(run, true);
}
