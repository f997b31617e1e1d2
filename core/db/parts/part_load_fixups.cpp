/*
 * Corrects angles and the shape list of a design as it is loaded. The angle pass walks the part
 * list, rescales old angle words first and wraps them by a full turn after that, because the wrap
 * counts in thousandths of a degree. Shape texts are reached through the shape key of the parts,
 * with the work field of a text as the mark against a second scaling. The list pass stands apart
 * and compares page numbers alone.
 */
#include "core/db/parts/part_load_fixups.h"

#include <unordered_set>

#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sym_walk_internal.h"

namespace {

constexpr int64_t kFullTurn = 360000;  // 1/1000 degree

// The angle field (a signed 24-bit number in bits 8-31) times 100; the low
// byte (mirror bits) kept.
uint32_t Hundredfold(uint32_t word) {
  // The shift carries the sign down, so 900 (90.0 degrees) becomes 90000 and -900 becomes -90000.
  const int64_t angle = static_cast<int32_t>(word) >> 8;
  return (static_cast<uint32_t>(angle * 100) << 8) | (word & 0xFFu);
}

int64_t AngleOf(uint32_t word) { return static_cast<int32_t>(word) >> 8; }

// Unsigned addition wraps, so a negative turn works too, and the low byte stays as it is.
uint32_t Turned(uint32_t word, int64_t by) { return word + (static_cast<uint32_t>(by) << 8); }

// Calls fn(text) for the live texts of every shape-text page, or of those of
// one shape key when key >= 0.
template <typename Fn>
void ForEachShapeText(int32_t key, Fn fn) {
  for (DataPH* h = dam_NextPage(nullptr, kKindShapeText, key < 0 ? 0 : 4, key); h;
       h = dam_NextPage(h, kKindShapeText, key < 0 ? 0 : 4, key))
    ForEachLive<TextRec>(h, kTextDeleted, fn);
}

}  // namespace

int FilLoad_SymRotCorrect(DDMContext* ctx, int32_t fileVersion) {
  if (!ctx) return 1;
  const bool old = fileVersion <= kLastTenthDegreeVersion;
  // A work value left over from the file would make the part loop skip that text, so all marks are
  // cleared before it.
  if (old) ForEachShapeText(-1, [](TextRec& t) { t.work = 0; });
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    DataPH* rec = part ? dAM_GetPage(ctx->dam, part->partRecordPage) : nullptr;
    if (!rec || rec->dataCode != kPageCodeSymbol || rec->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    SymbolRec* sym = PdpRecords<SymbolRec>(rec);
    if (sym->head & kPdpDeleted) continue;
    if (old) {
      part->placement = Hundredfold(part->placement);
      sym->placement = Hundredfold(sym->placement);
    }
    const int64_t angle = AngleOf(sym->placement);
    // -90000 gives 270000 and 360000 gives 0. The step comes from the symbol record's angle and is
    // added to both words.
    const int64_t by = angle < 0 ? kFullTurn : angle >= kFullTurn ? -kFullTurn : 0;
    part->placement = Turned(part->placement, by);
    sym->placement = Turned(sym->placement, by);
    if (old)
      ForEachShapeText(sym->shapeKey, [](TextRec& t) {
        if (t.work != 0) return;  // a shape shared with a part converted before
        t.flags = Hundredfold(t.flags);
        t.work = 1;
      });
  }
  if (old)
    ForEachLevelEntry(ctx, [](int16_t, DataPH* h, void*) {
      if (h->dataCode == kPageCodeTextPage) ForEachLive<TextRec>(h, kTextDeleted, [](TextRec& t) { t.flags = Hundredfold(t.flags); });
    });
  return 1;
}

int DDM_Load_SLIBCheck(DDMContext* ctx) {
  if (!ctx) return 1;
  std::unordered_set<DAMPageNo> later;
  // Walking backwards meets the last occurrence first: A, B, A becomes empty, B, A. Positions and
  // count stay the same.
  for (int32_t i = DDM_SLIB_GetCount(ctx, 0) - 1; i >= 0; --i) {
    const DAMPageNo no = DDM_SLIB_GetEntry(ctx, 0, i);
    if (IsPagenoEmpty(no)) continue;
    if (!later.insert(no).second) DDM_SLIB_SetEntry(ctx, 0, i, MakeDAMPageNo(0, 0));
  }
  return 1;
}
