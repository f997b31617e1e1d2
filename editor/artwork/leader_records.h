// One leader of a leader command's run: its points, size, text and figure
// records. The records are inserted as deleted placeholders (numbered and
// registered), filled in place once the leader's last point is given (each
// reported as an update with the record) and deleted with their reports
// when the leader is taken back, each time through an edit batch.
#pragma once
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/artwork/dim_records.h"
#include "platform/msgbox.h"

struct DDMContext;

// The longest text of a leader, in bytes.
inline constexpr int kLeaderTextMax = 61;

struct LeaderEntry {
  bool text = false;  // a text rides on the tail
  FmtXY s{}, b{}, e{}, t{};  // start, bend, end (no text), text point (then the text's origin)
  int32_t size = 0;   // pad size or arc radius
  int32_t hole = 0;   // hole size
  int32_t h = 0;      // text height, design units
  int digits = 2;
  std::string label;  // Shift-JIS
  DimRecords recs;
};

// Line counts of LeaderAddRecords: the arrowhead and the line alone, or with
// the tail.
enum : int { kLeaderNoTail = 1, kLeaderWithTail = 2 };

// Inserts the placeholders on the active level: three lines (kLeaderNoTail)
// or four, and a text when textWanted or the entry has one. False when a
// page could not be had.
bool LeaderAddRecords(DDMContext* ctx, int code, LeaderEntry* entry, bool textWanted);
// Fills the records from the entry's points (the text point becomes the
// text's origin) and shows them: repainted, the other members asked to
// redraw. 1.
int LeaderBuild(DDMContext* ctx, plat::Hwnd view, LeaderEntry* entry, bool textWanted);
// Stage 1: a line from the start point to the cursor. Stage 2: the
// arrowhead, the line to the bend and a line from the bend to the cursor,
// with the entry's text following the cursor. Null when memory is short.
RubberList* LeaderMakeRubber(DDMContext* ctx, int stage, const LeaderEntry& entry);
// Deletes the entry's records, reporting each deletion; repainted, the
// other members asked to redraw.
void LeaderErase(DDMContext* ctx, plat::Hwnd view, const LeaderEntry& entry);
