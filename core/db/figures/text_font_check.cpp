// The search for texts with codes the stroke font lacks.
#include "core/db/figures/text_font_check.h"

#include <algorithm>

#include "core/base/font/font.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/tables/level_table.h"

int32_t FIG_TextsWithMissingGlyph(DDMContext* ctx, void (*found)(const TextRec& text, int code, void* user),
                                  void* user) {
  if (!ctx || !found) return 0;
  const DataPH* table = DDM_Open_LevelTable(ctx);
  const int32_t levels = table ? TLV_Get_Level_UseNum(table) : 0;
  int32_t n = 0;
  // Each pass walks the level entries again and keeps just its own level's pages, so texts are
  // reported in level order whatever order the pages are listed in.
  for (int32_t level = 1; level <= levels; ++level) {
    ForEachLevelEntry(ctx, [&](int16_t l, DataPH* h, void*) {
      if (l != level || h->dataCode != kPageCodeTextPage) return;
      ForEachLive<TextRec>(h, kTextDeleted, [&](TextRec& t) {
        if (t.bbsLine > 0) return;
        // The count is stored data; the clamp keeps the loop inside the codes array.
        const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
        for (int i = 0; i < count; ++i)
          if (!FNT_GetFontInformation(t.codes[i])) {
            found(t, t.codes[i], user);
            ++n;
            // Leaves only this text's visit, so one with several missing codes is reported and
            // counted once.
            return;
          }
      });
    });
  }
  return n;
}
