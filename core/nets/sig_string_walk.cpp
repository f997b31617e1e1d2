/*
 * Hands a page's string records to a plain callback, and measures a string without trusting its
 * counts. The box test takes its point count from the same bounded figure, so neither reads beyond
 * the record's length.
 */
#include "core/nets/sig_string_walk.h"

#include <algorithm>

#include "core/nets/sig_string.h"
#include "core/nets/string_record_walk_internal.h"

void SIG_ForEachStringRecord(DDMContext* ctx, void* page, void (*fn)(void* string, void* user), void* user) {
  ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) {
    fn(s, user);
    // False keeps the walk going, so the callback cannot end it early.
    return false;
  });
}

int32_t SIG_StringPoints(const void* string) {
  const auto* s = static_cast<const SigStringData*>(string);
  const int32_t room = s->length > kSigStringHeadBytes ? (s->length - kSigStringHeadBytes) / kSigPointBytes : 0;
  // The smallest of the three limits wins, and a negative count becomes 0.
  return std::max(std::min({s->used, s->capacity, room}), 0);
}

bool SIG_PlainStringBox(const void* string, int64_t grow, int64_t box[4]) {
  const int32_t n = SIG_StringPoints(string);
  if (n < 1) return false;
  int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;
  for (int32_t k = 0; k < n; ++k) {
    const SigPoint* p = SigStringPoint(string, k);
    const bool plain = p->kind == kSigPointFirst || p->kind == kSigPointLine || p->kind == kSigPointChamfer ||
                       p->kind == kSigPointFillet;
    // One point that is not plain refuses the whole string, and box is left unwritten.
    if (!plain || p->taperPage || (p->furtherMarks & (kSigPtTaperOnEndingSeg | kSigPtTaperOnStartingSeg)) != 0)
      return false;
    x1 = std::min<int64_t>(x1, p->x), x2 = std::max<int64_t>(x2, p->x);
    y1 = std::min<int64_t>(y1, p->y), y2 = std::max<int64_t>(y2, p->y);
  }
  box[0] = x1 - grow, box[1] = y1 - grow, box[2] = x2 + grow, box[3] = y2 + grow;
  return true;
}
