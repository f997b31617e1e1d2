// The highest bulletin row in use.
#include "core/db/figures/bulletin_rows.h"

#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/text_record.h"

namespace {
constexpr int16_t kBulletinRowReserved = 5000;
}  // namespace

int32_t FIG_BulletinRowMax(DDMContext* ctx) {
  int32_t best = 0;
  if (!ctx) return 0;
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void*) {
    // The page code has to be tested before the records are read as TextRec.
    if (level != 0 || h->dataCode != kPageCodeTextPage) return;
    ForEachLive<TextRec>(h, kTextDeleted, [&](TextRec& t) {
      // Rows 3, 5000 and 12 give 12; counted in, the reserved row would hide the lower ones.
      if (t.bbsLine > 0 && t.bbsLine != kBulletinRowReserved && t.bbsLine > best) best = t.bbsLine;
    });
  });
  return best;
}
