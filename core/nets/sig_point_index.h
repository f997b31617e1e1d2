// Finding a point of a signal string by its element number: the key by which
// a segment's line-list form names the point it starts at. One search walks
// the strings of every net; a box run that asks for many keys builds the
// index once and asks it instead.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct SigStringData;

// The index of the first point, over the live strings of every net group in
// the root's net list (a string held by another designer counts as live),
// whose element number is the key; -1 when there is none. Element number 0
// names nothing.
QNT_API int32_t SigStringPointIndex(DDMContext* ctx, int32_t key);

// Where a point lies: its string page, the string's place among the page's
// string records, and the point's index in the string.
struct SigPointAt {
  DAMPageNo page;
  int32_t string;
  int32_t point;
};

// Every point of the live strings by element number, as the search above
// finds them (the first point of a key wins). Valid until a string is
// added, deleted or changes its points; marks may change meanwhile.
class QNT_API SigPointKeyIndex {
 public:
  explicit SigPointKeyIndex(DDMContext* ctx);
  // The point's index in its string, or -1.
  int32_t PointIndex(int32_t key) const;
  // Where the point lies, or null.
  const SigPointAt* Find(int32_t key) const;
  // The string holding the point, looked up afresh (its page may have
  // moved), or null.
  SigStringData* String(int32_t key) const;

 private:
  DDMContext* ctx_;
  std::unordered_map<int32_t, SigPointAt> at_;
};
