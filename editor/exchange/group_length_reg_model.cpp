// The registration dialog without its window.
//
// Copies and deletions touch only the pending assignment and the pending
// limits; the settings boxes and group buttons write the design's settings
// at once (a cancel keeps them), as the list shows them right away. "登録"
// writes the records and the limits.
#include "editor/exchange/group_length_reg_model.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "editor/common/net_name_model.h"
#include "editor/shell/editor_strings.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

// Shared by every model in the process. Filter stores it only for an id it handles, and Open
// replays it.
int g_lastFilter = 0;  // the filter button used last in this run (0 none)

// Keeps bytes of 0x80 and above away from isalnum, whose answer for them depends on the C locale.
bool Ascii(unsigned char c) { return c < 0x80; }


}  // namespace

int GroupRegLastFilter() { return g_lastFilter; }
void GroupRegResetFilter() { g_lastFilter = 0; }

GroupLengthRegModel::GroupLengthRegModel(GroupLengthWork* work, DDMContext* ctx, GroupRegUi ui)
    : work_(work), ctx_(ctx), ui_(std::move(ui)) {}

// Without stored settings the callers get one shared static block, so they need no null test; what
// they write there never reaches a design.
GroupLengthSettings* GroupLengthRegModel::Settings() const {
  static GroupLengthSettings none{};
  GroupLengthSettings* s = GroupSettings(ctx_);
  return s ? s : &none;
}

// Repairs the settings before using them: the group must be within 1 to kGroupCount before g - 1
// can index the limits.
void GroupLengthRegModel::Open() {
  GroupLengthSettings* s = Settings();
  if (s->currentGroup < 1 || s->currentGroup > kGroupCount) s->currentGroup = 1;
  if (!(s->sortFlags & kGroupSortOn)) s->shortestFirst = 0;
  if (!(uint32_t(s->sortFlags) & (kGroupSortNet1 | kGroupSortNet2 | kGroupSortNet3)))
    s->sortFlags = int32_t(uint32_t(s->sortFlags) | kGroupSortTotal);
  // With no filter used yet, the shown list stays as the work copy holds it.
  if (g_lastFilter) Filter(g_lastFilter);
  const int g = s->currentGroup;
  work_->currentMin = s->limits[g - 1][0];
  work_->currentMax = s->limits[g - 1][1];
}

// Packs the matching names into fixed slots of kGroupNameBytes. The buffer is sized for all
// netCount names, which is enough because no filter takes a name twice.
void GroupLengthRegModel::Filter(int id) {
  const int32_t n = work_->netCount;
  std::vector<char>& out = work_->shownNames;
  out.assign(size_t(n) * kGroupNameBytes, '\0');
  int32_t k = 0;
  auto take = [&](int32_t i) { std::memcpy(&out[size_t(k++) * kGroupNameBytes], work_->Name(i), kGroupNameBytes); };
  bool sort = true;
  if (id >= kGrFilterA && id <= kGrFilterZ) {
    // The ids run parallel to the character codes: 1015 - 950 = 65 is 'A' and 1040 - 950 = 90 is
    // 'Z'.
    const char capital = char(id - 950);
    for (int32_t i = 0; i < n; ++i)
      if (work_->Name(i)[0] == capital) take(i);
    // Small letters lie 32 above the capitals, so the button for 'A' (65) also takes names
    // starting with 'a' (97).
    for (int32_t i = 0; i < n; ++i)
      if (work_->Name(i)[0] == capital + 32) take(i);
  } else if (id == kGrDigits) {
    for (int32_t i = 0; i < n; ++i)
      if (std::isdigit(static_cast<unsigned char>(work_->Name(i)[0]))) take(i);
  } else if (id == kGrSymbols) {
    // Takes whatever does not start with an ASCII letter or digit, which includes empty names and
    // names starting with a Shift-JIS double-byte character.
    for (int32_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(work_->Name(i)[0]);
      if (!(Ascii(c) && std::isalnum(c))) take(i);
    }
  } else if (id == kGrAllSorted || id == kGrInputOrder) {
    for (int32_t i = 0; i < n; ++i) take(i);
    sort = id == kGrAllSorted;
  } else {
    return;
  }
  // Only the first k slots hold names; the zeroed rest must stay out of the sort.
  if (sort && k > 0) NameListSort65(k, out.data());
  work_->shownCount = k;
  g_lastFilter = id;
}

std::string GroupLengthRegModel::ShownName(int32_t i) const {
  if (i < 0 || i >= work_->shownCount) return "";
  return &work_->shownNames[size_t(i) * kGroupNameBytes];
}

bool GroupLengthRegModel::Copy(int c, const std::vector<int32_t>& selected, int row) {
  if (c < 1 || c > 3) return false;
  // The marks cover one copy only: they tell which nets this call has already placed.
  std::fill(work_->placed.begin(), work_->placed.end(), 0);
  const int64_t k = int64_t(selected.size());
  if (row < 0) {
    ui_.box(EDT_LoadString(EDS_GLEN_NO_ROW), EDT_LoadString(EDS_GLEN_REG_CAPTION), plat::MB_OK);
    return false;
  }
  // Checked before any cell is written, so a refused copy changes no assignment. With 10 nets and
  // row 8, two names fit (8 + 2 = 10) and three are refused.
  if (row + k > work_->netCount) {
    ui_.box(EDT_LoadString(EDS_GLEN_TOO_FEW_ROWS), EDT_LoadString(EDS_GLEN_REG_CAPTION), plat::MB_OK);
    return false;
  }
  const int g = CurrentGroup();
  int32_t l = row;
  for (int32_t entry : selected) {
    const std::string name = ShownName(entry);
    std::snprintf(work_->currentName, sizeof work_->currentName, "%s", name.c_str());
    GroupLengthRow& cell = work_->full[l];
    // Kept as a copy because the next line overwrites the cell, and the displaced net must still
    // be found by name.
    const std::string displaced = cell.name[c - 1];
    std::snprintf(cell.name[c - 1], kGroupNameBytes, "%s", name.c_str());
    const int32_t old = GroupNetFind(*work_, displaced.c_str());
    // A displaced net loses its assignment unless this same copy has just placed it. With A and B
    // in rows 1 and 2, copying B and C to row 1 first frees A and moves B up; C then displaces the
    // old B, and without the mark B's new cell would be wiped.
    if (old >= 0 && !work_->placed[old]) work_->pending[old] = GroupCell{0, 0, 0};
    const int32_t net = GroupNetFind(*work_, name.c_str());
    if (net >= 0) {
      GroupCell& p = work_->pending[net];
      // Tells the user when the net leaves another cell; copying it onto its own cell stays
      // silent. The answer is not used, so the move happens either way. Rows are 0-based here but
      // 1-based in GroupCell, hence l + 1.
      if (p.group != 0 && !(p.group == g && p.row == l + 1 && p.column == c)) {
        char buf[1024];
        std::snprintf(buf, sizeof buf, EDT_LoadString(EDS_GLEN_MOVED), plat::FromSjis(name).c_str(), p.group,
                      p.column, p.row, g, c, l + 1);
        ui_.box(buf, EDT_LoadString(EDS_GLEN_CAPTION), plat::MB_OK);
      }
      p = GroupCell{g, c, l + 1};
      work_->placed[net] = 1;
    }
    ++l;
  }
  // Runs once after the loop, when pending holds the final cell of every copied net.
  GroupRowsBuildPending(work_, g);
  return true;
}

void GroupLengthRegModel::Delete(int c, int row) {
  if (c < 1 || c > 3 || row < 0 || row >= work_->netCount) return;
  GroupLengthRow& r = work_->full[row];
  // The net has to be looked up before the name is blanked, since the name is the only link from
  // the cell to its pending entry.
  const int32_t net = GroupNetFind(*work_, r.name[c - 1]);
  if (net >= 0) work_->pending[net] = GroupCell{0, 0, 0};
  std::strcpy(r.name[c - 1], " ");
  r.length[c - 1] = 0;
}

// Converts to database units, dropping any fraction toward zero. MIN and MAX are not compared
// here, so they can be entered in either order; Register does the check.
void GroupLengthRegModel::SetLimit(int which, double mm) {
  const auto units = static_cast<int32_t>(std::trunc(mm * kUnitsPerMm));
  const int g = CurrentGroup();
  work_->pendingLimits[g - 1][which] = units;
  (which == 0 ? work_->currentMin : work_->currentMax) = units;
  // The callback is optional, so a model built without one still takes limits.
  if (ui_.answer) ui_.answer(7, which == 0 ? kGrMin : kGrMax);
}

std::string GroupLengthRegModel::LimitText(int which, const char* format) const {
  const int32_t v = which == 0 ? work_->currentMin : work_->currentMax;
  // Zero stands for no limit and shows as a blank instead of a number.
  return v == 0 ? " " : GroupLimitText(v, format);
}

// Falls back to group 1 without writing the setting, so callers can index with g - 1 even when the
// stored value is out of range.
int GroupLengthRegModel::CurrentGroup() const {
  const int g = Settings()->currentGroup;
  return g >= 1 && g <= kGroupCount ? g : 1;
}

void GroupLengthRegModel::SelectGroup(int g) {
  if (g < 1 || g > kGroupCount) return;
  Settings()->currentGroup = g;
  GroupSettingsReport(*Settings());
  GroupRowsBuildPending(work_, g);
  // Read from the pending limits, so values entered for one group and not yet registered are still
  // there after switching away and back.
  work_->currentMin = work_->pendingLimits[g - 1][0];
  work_->currentMax = work_->pendingLimits[g - 1][1];
}

void GroupLengthRegModel::SetRightAligned(int c, bool on) {
  GroupLengthSettings* s = Settings();
  (c == 1 ? s->rightAlign1 : c == 2 ? s->rightAlign2 : s->rightAlign3) = on ? 1 : 0;
  GroupSettingsReport(*s);
}
void GroupLengthRegModel::SetShowNet3(bool on) { Settings()->showNet3 = on ? 1 : 0; GroupSettingsReport(*Settings()); }
void GroupLengthRegModel::SetShortestFirst(bool on) { Settings()->shortestFirst = on ? 1 : 0; GroupSettingsReport(*Settings()); }

void GroupLengthRegModel::SetSorting(bool on) {
  GroupLengthSettings* s = Settings();
  uint32_t f = uint32_t(s->sortFlags);
  if (on) {
    f |= kGroupSortOn;
    if (!(f & (kGroupSortNet1 | kGroupSortNet2 | kGroupSortNet3))) f |= kGroupSortTotal;
  } else {
    // The key bits stay set, so turning sorting on again brings back the earlier key. Shortest
    // first is dropped with it, matching the rule Open applies.
    f &= ~kGroupSortOn;
    s->shortestFirst = 0;
  }
  s->sortFlags = int32_t(f);
  GroupSettingsReport(*s);
}

void GroupLengthRegModel::SetKey(int id) {
  const uint32_t bit = id == kGrKeyNet1 ? kGroupSortNet1 : id == kGrKeyNet2 ? kGroupSortNet2
                       : id == kGrKeyNet3 ? kGroupSortNet3 : kGroupSortTotal;
  GroupLengthSettings* s = Settings();
  // Keeps the low 16 bits and replaces everything above them with the one chosen bit, which makes
  // the keys exclusive. This relies on the key bits lying in the upper half and the sort-on bit in
  // the lower.
  s->sortFlags = int32_t((uint32_t(s->sortFlags) & 0xFFFFu) | bit);
  GroupSettingsReport(*s);
}

// Tests the nets in order and falls back to the total, so exactly one button results even if
// several bits are set or none.
int GroupLengthRegModel::KeyButton() const {
  const uint32_t f = uint32_t(Settings()->sortFlags);
  if (f & kGroupSortNet1) return kGrKeyNet1;
  if (f & kGroupSortNet2) return kGrKeyNet2;
  if (f & kGroupSortNet3) return kGrKeyNet3;
  return kGrKeyTotal;
}

bool GroupLengthRegModel::Sorting() const { return Settings()->sortFlags & kGroupSortOn; }
bool GroupLengthRegModel::ShortestFirst() const { return Settings()->shortestFirst == 1; }
bool GroupLengthRegModel::ShowNet3() const { return Settings()->showNet3 != 0; }
bool GroupLengthRegModel::RightAligned(int c) const {
  const GroupLengthSettings* s = Settings();
  return (c == 1 ? s->rightAlign1 : c == 2 ? s->rightAlign2 : s->rightAlign3) != 0;
}

int GroupLengthRegModel::Register() {
  // All groups are checked before anything is stored, so one bad pair leaves settings and records
  // untouched.
  for (int g = 0; g < kGroupCount; ++g) {
    const int32_t mn = work_->pendingLimits[g][0], mx = work_->pendingLimits[g][1];
    // A pair of zeros means unset and passes. Otherwise MIN must be below MAX: 0 and 5 pass, while
    // 5 and 5 or 5 and 0 are refused.
    if ((mn != 0 || mx != 0) && mn >= mx) {
      ui_.box(EDT_LoadString(EDS_GLEN_MIN_MAX), EDT_LoadString(EDS_GLEN_LIMIT_CAPTION), plat::MB_OK);
      return 0;
    }
  }
  GroupLengthSettings* s = Settings();
  std::memcpy(s->limits, work_->pendingLimits, sizeof s->limits);
  const int g = CurrentGroup();
  work_->currentMin = s->limits[g - 1][0];
  work_->currentMax = s->limits[g - 1][1];
  PCBInfData* root = ctx_ ? DDM_Open_PCBInfData(ctx_) : nullptr;
  // Without a context or root page the count is 0: the loop is skipped, and the limits are still
  // stored.
  const int32_t listed = root ? std::max<int32_t>(0, root->lists[1].count) : 0;
  for (int32_t i = 0; i < listed; ++i) {
    const DAMPageNo no = DDM_PCBInf_GetEntry(root, 1, i);
    DataPH* page = IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx_->dam, no);
    // Entries with no page, another page code or too little room for a NetGrpData are passed over
    // before the cast below.
    if (!page || dAM_GetPageCode(page) != kPageCodeNetGroup || page->pageSize < kDataPHBytes + sizeof(NetGrpData))
      continue;
    auto* grp = static_cast<NetGrpData*>(DAM_GetPageData(page));
    char name[kGroupNameBytes] = {};
    // strnlen stops at the end of the field, so a name that fills it without a terminator is not
    // read past.
    std::memcpy(name, grp->netName, strnlen(grp->netName, sizeof grp->netName));
    const int32_t net = GroupNetFind(*work_, name);
    if (net < 0) continue;
    // The old cell must be read before GroupCellSet overwrites it; the comparison below uses it to
    // report only nets whose cell changed.
    const GroupCell was = GroupCellOf(*grp), now = work_->pending[net];
    GroupCellSet(grp, now);
    // Keeps saved in step with the records, as Cancel restores from it.
    work_->saved[net] = now;
    if (std::memcmp(&was, &now, sizeof was) != 0)
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeNetGroup, 0, 0, grp->netNo, now.group, now.column,
                      now.row, 0, nullptr);
  }
  GroupSettingsReport(*s);
  return 1;
}

// Any answer but Yes leaves everything as it was and keeps the dialog open.
int GroupLengthRegModel::Cancel() {
  if (ui_.box(EDT_LoadString(EDS_GLEN_CANCEL_ASK), EDT_LoadString(EDS_GLEN_LIMIT_CAPTION), plat::MB_YESNO) !=
      plat::IDYES)
    return 0;
  work_->pending = work_->saved;
  return 1;
}

namespace {

void Fill(plat::Dc& dc, const plat::Rect& r, bool selected, const GroupLengthRegModel::Colours& c) {
  dc.SetBkColor(selected ? c.highlight : c.window);
  // An empty string with ETO_OPAQUE paints just the rectangle in the background colour. The
  // transparent mode set afterwards keeps the text from painting its own background over it.
  dc.ExtTextOut(r.left, r.top, plat::ETO_OPAQUE, &r, "");
  dc.SetTextColor(selected ? c.highlightText : c.windowText);
  dc.SetBkMode(plat::TRANSPARENT);
}

// DT_NOPREFIX draws an '&' in a net name as it is instead of underlining the next character.
constexpr unsigned kLine = plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX;

}  // namespace

void GroupLengthRegModel::DrawNet(plat::Dc& dc, int32_t i, const plat::Rect& r, int avgChar, bool selected,
                                  const Colours& c) const {
  if (i < 0 || i >= work_->shownCount) return;
  Fill(dc, r, selected, c);
  const plat::Rect inner{r.left + avgChar / 2, r.top, r.right - avgChar / 2, r.bottom};
  dc.DrawText(" " + plat::FromSjis(ShownName(i)), inner, kLine | plat::DT_LEFT);
}

void GroupLengthRegModel::DrawRow(plat::Dc& dc, int32_t row, const plat::Rect& r, int avgChar, bool selected,
                                  const Colours& c) const {
  if (row < 0 || row >= work_->netCount) return;
  Fill(dc, r, selected, c);
  const GroupLengthRow& g = work_->full[row];
  int x = r.left;
  const int half = avgChar / 2;
  for (int k = 0; k < 4; ++k) {
    // The number column is 4 characters wide and each name column 28. At avgChar 8 that is 32 and
    // 224 pixels, so the columns start at 0, 32, 256 and 480 and end at 704.
    const int w = (k == 0 ? 4 : 28) * avgChar;
    // Draws the cell's bottom edge, then its right edge upward; neighbouring cells supply the
    // other two sides.
    dc.MoveTo(x, r.bottom - 1);
    dc.LineTo(x + w - 1, r.bottom - 1);
    dc.LineTo(x + w - 1, r.top - 1);
    const plat::Rect inner{x + half, r.top, x + w - half, r.bottom};
    if (k == 0) dc.DrawText(std::to_string(row + 1), inner, kLine | plat::DT_RIGHT);
    else dc.DrawText(plat::FromSjis(g.name[k - 1]), inner, kLine | (RightAligned(k) ? plat::DT_RIGHT : plat::DT_LEFT));
    x += w;
  }
}
