// The group length list without its window.
//
// A length report finds its net through the map net number -> working-copy
// entry made when the list opened, so one report costs one row rebuild of the
// current group and never a walk of the design's names. The list reads the
// settings block afresh at each refresh: the registration dialog and the
// group buttons change it in the design.
#include "editor/exchange/group_length_list_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_lengths.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// Keeps the row list of one net group in step with the design's settings and lengths, and paints
// its rows. An opened model copies the settings and builds a working copy; later calls reload the
// settings copy and rebuild the current group's rows from both. Drawing, tips and the row lookup
// read that prepared state and never open the design, so a successful Open has to come first. The
// last reported net's name is kept between calls and picks the green row. The free functions at
// the end keep the window's place in spare bytes behind a path text.
constexpr size_t kPlaceAt = 2970 - offsetof(EnvironTable, binPath);  // inside the program-folder text
// Pins the text's offset, which makes kPlaceAt 2970 - 2790 = 180. A changed table layout stops the
// build instead of moving the stored place.
static_assert(offsetof(EnvironTable, binPath) == 2790);

enum CellKind { kName, kLength, kTotal };
struct Cell {
  CellKind kind;
  int column;  // 0-2 for names and lengths
  int chars;
};

// Fills out in drawing order and returns the count. The most is three names, three lengths and the
// total, so out needs room for 7. A net takes 16 characters either way (10 + 6 with its length, 16
// without), so switching lengths on or off moves neither the next net nor the total: two nets and
// the total make 38 characters, three make 54.
int Cells(const GroupLengthSettings& s, Cell* out) {
  const bool lengths = s.showLengths != 0, net3 = s.showNet3 != 0;
  int n = 0;
  for (int c = 0; c < (net3 ? 3 : 2); ++c) {
    out[n++] = {kName, c, lengths ? 10 : 16};
    if (lengths) out[n++] = {kLength, c, 6};
  }
  out[n++] = {kTotal, 0, 6};
  return n;
}

int32_t RightAligned(const GroupLengthSettings& s, int c) {
  return c == 0 ? s.rightAlign1 : c == 1 ? s.rightAlign2 : s.rightAlign3;
}

// Rounds to two decimals; the trailing space keeps the digits off the cell's right edge.
std::string Mm2(int32_t units) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2lf ", units / kUnitsPerMm);
  return buf;
}

}  // namespace

GroupListLayout GroupListLayoutFor(bool showNet3) {
  return showNet3 ? GroupListLayout{400, 270, 330, 320, true, 460, 448}
                  : GroupListLayout{270, 270, 330, 190, false, 330, 318};
}

// Keeps the list 90 below the window height, within 73 to 403. A client height of 600 gives window
// 500 and list 403; a height of 100 gives 170 and 80; 300 stays and gives 210. Feeding a corrected
// height back in returns it unchanged, which the window's resize handler needs to come to rest.
GroupListSize GroupListSizeFor(bool showNet3, int windowHeight, int clientHeight) {
  GroupListSize s{GroupListLayoutFor(showNet3).windowWidth, windowHeight, 0};
  if (clientHeight > 492) s.height = 500;
  else if (windowHeight < 162) s.height = 170;
  s.listHeight = s.height > 493 ? 403 : s.height < 163 ? 73 : s.height - 90;
  return s;
}

// Both limits count as inside: a total equal to min or max keeps the normal colour. Two zero
// limits mean the group has none.
plat::ColorRef GroupRowColour(int32_t total, int32_t min, int32_t max, plat::ColorRef normal) {
  if (min == 0 && max == 0) return normal;
  // An unset MAX (0) is below every positive total: "MIN only" marks those red.
  if (total > max) return kGlRed;
  if (total < min) return kGlBlue;
  return normal;
}

void GroupLengthListModel::Load(DDMContext* ctx) {
  if (GroupLengthSettings* s = GroupSettings(ctx)) {
    // Written through the pointer, so the design's own settings are corrected too and not just the
    // copy. Later code uses the group less one as an array index.
    if (s->currentGroup < 1 || s->currentGroup > kGroupCount) s->currentGroup = 1;
    settings_ = *s;
  } else {
    settings_ = GroupLengthSettings{};
    settings_.currentGroup = 1;
  }
}

bool GroupLengthListModel::Open(DDMContext* ctx) {
  Load(ctx);
  // A name reported on an earlier opening must not mark a row in this one.
  reported_.clear();
  if (!GroupLengthWorkCreate(ctx, &settings_, &work_)) return false;
  GroupRowsRefresh(settings_, &work_, settings_.currentGroup);
  return true;
}

void GroupLengthListModel::Refresh(DDMContext* ctx) {
  Load(ctx);
  GroupRowsRefresh(settings_, &work_, settings_.currentGroup);
}

void GroupLengthListModel::SelectGroup(DDMContext* ctx, int g) {
  // A number outside 1 to kGroupCount changes nothing, which also keeps the limits index below in
  // range.
  if (g < 1 || g > kGroupCount) return;
  if (GroupLengthSettings* s = GroupSettings(ctx)) {
    s->currentGroup = g;
    GroupSettingsReport(*s);
  }
  Refresh(ctx);
  // Taken after Refresh, because that call has just replaced settings_. Index 0 of a group's pair
  // is MIN, 1 is MAX.
  work_.currentMin = settings_.limits[g - 1][0];
  work_.currentMax = settings_.limits[g - 1][1];
}

// Needs no row rebuild: the flag decides which cells DrawRow lays out, not what the rows hold. The
// caller repaints.
void GroupLengthListModel::SetShowLengths(DDMContext* ctx, bool on) {
  if (GroupLengthSettings* s = GroupSettings(ctx)) {
    s->showLengths = on ? 1 : 0;
    GroupSettingsReport(*s);
  }
  Load(ctx);
}

void GroupLengthListModel::AfterRegistration(DDMContext* ctx) {
  Load(ctx);
  // The working copy's limits come from the settings just loaded, so this has to follow Load.
  GroupLimitsLoad(settings_, &work_);
  GroupRowsRefresh(settings_, &work_, settings_.currentGroup);
}

// Returns the first shown row that has the last reported net in one of its three columns. The name
// outlives the call: a (0, 0) report or an unknown net number leaves it as it was, so the row
// returned may belong to an earlier report.
int GroupLengthListModel::Report(DDMContext* ctx, int32_t netNo, int32_t length) {
  if (netNo != 0 || length != 0) {
    const auto it = work_.indexOfNet.find(netNo);
    if (it != work_.indexOfNet.end()) {
      work_.length[it->second] = length;
      reported_ = work_.Name(it->second);
    }
  } else if (ctx) {
    // One pass over the design gives the sums by net number; a net without an entry gets 0 rather
    // than its old length.
    const std::unordered_map<int32_t, int32_t> sums = GroupNetLengths(ctx);
    for (int32_t i = 0; i < work_.netCount; ++i) {
      const auto len = sums.find(work_.netNo[i]);
      work_.length[i] = len == sums.end() ? 0 : len->second;
    }
  }
  // Rebuilt before the search, since a new length can change the order of the rows.
  GroupRowsRefresh(settings_, &work_, settings_.currentGroup);
  if (reported_.empty()) return -1;
  for (int32_t r = 0; r < work_.shownRows; ++r)
    for (int c = 0; c < 3; ++c)
      if (reported_ == work_.shown[r].name[c]) return r;
  return -1;
}

std::string GroupLengthListModel::MaxText() const {
  return "MAX=" + GroupLimitText(work_.currentMax);
}

std::string GroupLengthListModel::RowTip(int i) const {
  if (i < 0 || i >= work_.shownRows) return "";
  const GroupLengthRow& r = work_.shown[i];
  std::string names[3];
  // A name starting with a space stands for an empty column and is shown as the "none" text. The
  // others go from Shift_JIS to the UTF-8 of the string table.
  for (int c = 0; c < 3; ++c)
    names[c] = r.name[c][0] == ' ' ? std::string(EDT_LoadString(EDS_GLEN_NONE)) : plat::FromSjis(r.name[c]);
  char buf[1024];
  // The format from the string table has to take a text and a double three times, then one more
  // double for the total.
  std::snprintf(buf, sizeof buf, EDT_LoadString(EDS_GLEN_TIP_ROW), names[0].c_str(), r.length[0] / kUnitsPerMm,
                names[1].c_str(), r.length[1] / kUnitsPerMm, names[2].c_str(), r.length[2] / kUnitsPerMm,
                r.total / kUnitsPerMm);
  return buf;
}

void GroupLengthListModel::DrawRow(plat::Dc& dc, int i, const plat::Rect& rect, int avgChar,
                                   const GroupListColours& colours) const {
  if (i < 0 || i >= work_.shownRows) return;
  const GroupLengthRow& row = work_.shown[i];
  bool reported = false;
  // One matching column is enough to colour the whole row green; an empty reported name matches
  // nothing.
  for (int c = 0; c < 3 && !reported_.empty() && !reported; ++c) reported = reported_ == row.name[c];
  const plat::ColorRef back = reported ? kGlGreen : colours.window;
  dc.SetBkColor(back);
  // An opaque output of no text fills the row's rectangle with the background colour. The texts
  // then go on top in transparent mode.
  dc.ExtTextOut(rect.left, rect.top, plat::ETO_OPAQUE, &rect, "");
  dc.SetTextColor(GroupRowColour(row.total, work_.currentMin, work_.currentMax, colours.buttonText));
  dc.SetBkMode(plat::TRANSPARENT);
  Cell cells[7];
  const int n = Cells(settings_, cells);
  int x = rect.left;
  const int half = avgChar / 2;
  for (int k = 0; k < n; ++k) {
    const Cell& cell = cells[k];
    const int w = cell.chars * avgChar;
    // Draws the cell's bottom line and right side; the neighbouring cells supply the other edges.
    dc.MoveTo(x, rect.bottom - 1);
    dc.LineTo(x + w - 1, rect.bottom - 1);
    dc.LineTo(x + w - 1, rect.top - 1);
    // Leaves half a character free on both sides. With avgChar 8 a 10-character cell is 80 wide
    // and its text gets 4 to 76.
    const plat::Rect inner{x + half, rect.top, x + w - half, rect.bottom};
    const unsigned line = plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX;
    if (cell.kind == kName) {
      const bool right = RightAligned(settings_, cell.column) != 0;
      dc.DrawText(plat::FromSjis(row.name[cell.column]), inner, line | (right ? plat::DT_RIGHT : plat::DT_LEFT));
    } else if (cell.kind == kLength) {
      // A length wider than its cell runs into the margin rather than lose digits.
      if (row.name[cell.column][0] != ' ')
        dc.DrawText(Mm2(row.length[cell.column]), inner, line | plat::DT_RIGHT | plat::DT_NOCLIP);
    } else {
      dc.DrawText(Mm2(row.total), inner, line | plat::DT_RIGHT | plat::DT_NOCLIP);
    }
    x += w;
  }
}

bool GroupListPlaceUsable(const EnvironTable* env) {
  // The text's terminator must be at byte 179 or earlier, as byte 180 already belongs to the
  // stored left. The bound of 181 ends the scan there when no terminator is found.
  return env && strnlen(env->binPath, kPlaceAt + 1) < kPlaceAt;
}

// On false the outputs are left untouched, so callers set their defaults beforehand.
bool GroupListPlaceGet(const EnvironTable* env, int32_t* left, int32_t* top, int32_t* width, int32_t* height) {
  if (!GroupListPlaceUsable(env)) return false;
  int32_t v[4];
  // Copied bytewise because the source is part of a char array, not four int32_t objects.
  std::memcpy(v, env->binPath + kPlaceAt, sizeof v);
  *left = v[0], *top = v[1], *width = v[2], *height = v[3];
  return true;
}

void GroupListStorePosition(EnvironTable* env, int32_t left, int32_t top) {
  if (!GroupListPlaceUsable(env)) return;
  const int32_t v[2] = {left, top};
  std::memcpy(env->binPath + kPlaceAt, v, sizeof v);
}

void GroupListStoreSize(EnvironTable* env, int32_t width, int32_t height) {
  if (!GroupListPlaceUsable(env)) return;
  const int32_t v[2] = {width, height};
  // Width and height follow left and top, 8 bytes further on. Position and size are stored
  // separately because the window saves them at different moments.
  std::memcpy(env->binPath + kPlaceAt + 8, v, sizeof v);
}
