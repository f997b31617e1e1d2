// The assign text check of one board side: the texts of a level counted by
// mirror and angle, the parts of the side whose assign name no text on the
// level carries, the names written more than once and the texts mirrored
// against the side; marker lines from every part to its text on a marker
// level; and the jump targets of the result lists. Texts are Shift-JIS.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;

// Room of the tallies and lists; what goes past it is left out.
inline constexpr size_t kTextCheckAngles = 36000;
inline constexpr size_t kTextCheckListRows = 1000;
// Bytes of a list entry's text (and its end).
inline constexpr size_t kTextCheckEntryBytes = 64;

// Sides: 0 the parts without mirror ("表面"), 1 the mirrored ones ("裏面").
struct TextCheckCounts {
  int32_t unmirrored = 0, mirrored = 0;  // as seen from the side
  std::vector<std::pair<int32_t, int32_t>> angles;  // rotation (1/1000 degree), count; first met first
  bool full = false;  // a rotation was left out
};
TextCheckCounts TextCheckCount(int16_t level, int side);
// The angle list's lines, "%7.1lf:%7ld", in the list's text order.
std::vector<std::string> TextCheckAngleLines(const TextCheckCounts& counts);

struct TextCheckLists {
  std::vector<std::string> missing;    // assign names without a text
  std::vector<std::string> duplicate;  // names with two or more texts, once per text
  std::vector<std::string> mismatch;   // texts mirrored against the side
  bool full = false;  // an entry was left out
};
TextCheckLists TextCheckAssignLists(int16_t level, int side);
// Lines sorted by their first 64 bytes.
std::vector<std::string> TextCheckSorted(std::vector<std::string> lines);

// Deletes every live figure line and arc of the marker level, each reported,
// after the question when there is any (owner of the box); the members are
// then asked to redraw and the whole view is drawn again. 0 when the
// question was cancelled, else 1.
int TextCheckMarkersDelete(DDMContext* ctx, int16_t marker, plat::Hwnd owner);
// The old markers deleted as above, then a line from every part of the side
// to the first text on the level carrying its assign name, on the marker
// level with the line number, each stored reported; the members are then
// asked to redraw and the whole view is drawn again. 0 when cancelled.
int TextCheckMarkers(DDMContext* ctx, int16_t level, int16_t marker, int side, int32_t lineNo, plat::Hwnd owner);

// A jump target: the rectangle to centre the view on {x1, y1, x2, y2} and
// the point the rubber band starts at.
struct TextCheckJump {
  int32_t rect[4] = {};
  FmtXY point{};
};
// The first live part whose assign name equals the name (blanks cut, case
// ignored); false when there is none.
bool TextCheckFindPart(const std::string& name, TextCheckJump* out);
// The (k + 1)-th live text on the level whose string equals the name.
bool TextCheckFindText(int16_t level, const std::string& name, int k, TextCheckJump* out);

// The levels markers may go on: data type 0, 1 or 11, as {number, name}.
std::vector<std::pair<int16_t, std::string>> TextCheckMarkerLevels(DataPH* levels);
// The marker level kept in the design's environment.
int32_t TextCheck_MarkerLevel(const EnvironTable* env);
void TextCheck_SetMarkerLevel(EnvironTable* env, int32_t level);
