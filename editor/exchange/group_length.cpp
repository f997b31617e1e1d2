// Equal-length groups: the working copy, the rows of a group and the group
// length file.
//
// The working copy is taken from the design when the list opens and is never
// half built: every array is sized before the design is read, so a failed
// allocation leaves it empty. Net counts and per-net arrays are 32-bit (the
// earlier 16-bit count wrapped above 32,767 nets).
//
// Rows: one pass over the nets per build; a cell keeps the first net in net
// order that claims it. The sort keeps the exchange sort's order exactly (ties
// included; no stable sort gives it), swapping keys and positions instead of
// whole rows and skipping only work that cannot swap.
#include "editor/exchange/group_length.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/net_lengths.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "platform/clock.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// The cell lies inside bytes that the record declares as reserved, so it is reached by offset and
// memcpy. The assertion pins the stored layout: group at 80, column at 84, row at 88.
constexpr size_t kCellAt = offsetof(NetGrpData, reserved80);
static_assert(kCellAt == 80 && sizeof(GroupCell) == 12);

// Only the blank and its terminator are written, so older bytes may remain behind them in the
// name. The leading blank is the mark that RowEmpty looks for.
void EmptyRow(GroupLengthRow* r) {
  r->total = 0;
  for (int c = 0; c < 3; ++c) {
    r->length[c] = 0;
    r->name[c][0] = ' ';
    r->name[c][1] = '\0';
  }
}

// Looks at the first byte of each name only; a net whose name starts with a blank therefore counts
// as an empty cell.
bool RowEmpty(const GroupLengthRow& r) { return r.name[0][0] == ' ' && r.name[1][0] == ' ' && r.name[2][0] == ' '; }

// With several key flags set the first match wins: total, then net 3, then net 2. Net 1 is what
// remains, so its own flag is not tested here.
int64_t Key(const GroupLengthSettings& s, const GroupLengthRow& r) {
  const uint32_t f = uint32_t(s.sortFlags);
  if (f & kGroupSortTotal) return r.total;
  if (f & kGroupSortNet3) return r.length[2];
  if (f & kGroupSortNet2) return r.length[1];
  return r.length[0];
}

// The on flag alone is not enough: without a key flag too, the rows keep their row numbers' order.
bool Sorting(const GroupLengthSettings& s) {
  const uint32_t f = uint32_t(s.sortFlags);
  return (f & kGroupSortOn) && (f & (kGroupSortTotal | kGroupSortNet1 | kGroupSortNet2 | kGroupSortNet3));
}

std::string Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

GroupCell GroupCellOf(const NetGrpData& grp) {
  GroupCell c;
  std::memcpy(&c, reinterpret_cast<const char*>(&grp) + kCellAt, sizeof c);
  return c;
}

void GroupCellSet(NetGrpData* grp, const GroupCell& cell) {
  std::memcpy(reinterpret_cast<char*>(grp) + kCellAt, &cell, sizeof cell);
}


// The member client hears of every change to the settings block and to a
// net's equal-length fields (the block whole, a net by its number).
void GroupSettingsReport(const GroupLengthSettings& s) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodePdsCommon, 0, 0, 0, 0, 0, 0, int32_t(sizeof s), &s);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

// The result points into the settings page itself, so a write through it changes the design's
// block. The size test covers header and structure together, so a page too short for the block
// gives null.
GroupLengthSettings* GroupSettings(DDMContext* ctx) {
  DataPH* h = ctx ? DDM_Open_PDSCommon(ctx) : nullptr;
  if (!h || h->pageSize < kDataPHBytes + sizeof(PdsCommon)) return nullptr;
  return &static_cast<PdsCommon*>(DAM_GetPageData(h))->groupLength;
}

void GroupLimitsLoad(const GroupLengthSettings& s, GroupLengthWork* w) {
  std::memcpy(w->pendingLimits, s.limits, sizeof w->pendingLimits);
  // The stored group number becomes an array index below, so it is forced into 1 to 7: a stored 0
  // reads the limits of group 1, a stored 9 those of group 7.
  const int g = std::clamp<int>(s.currentGroup, 1, kGroupCount);
  w->currentMin = s.limits[g - 1][0];
  w->currentMax = s.limits[g - 1][1];
}

std::unordered_map<int32_t, int32_t> GroupNetLengths(DDMContext* ctx) {
  std::unordered_map<int32_t, int32_t> sums;
  PCBInfData* root = ctx ? DDM_Open_PCBInfData(ctx) : nullptr;
  if (!root) return sums;
  const int32_t listed = std::max<int32_t>(0, root->lists[1].count);
  for (int32_t g = 0; g < listed; ++g) {
    const DAMPageNo no = DDM_PCBInf_GetEntry(root, 1, g);
    DataPH* page = IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx->dam, no);
    // The page code and size are checked before the cast, since the record is read straight from
    // the page; an entry that fails is skipped and the walk goes on.
    if (!page || dAM_GetPageCode(page) != kPageCodeNetGroup || page->pageSize < kDataPHBytes + sizeof(NetGrpData))
      continue;
    const auto* grp = static_cast<const NetGrpData*>(DAM_GetPageData(page));
    if (grp->netNo < 1) continue;
    // The page list: no more slots than the group claims or its page holds.
    const int64_t room = (int64_t(page->pageSize) - kDataPHBytes - int64_t(sizeof(NetGrpData))) / 4;
    // With capacity 8, count 5 and only 12 bytes left after the record, room is 3 and three slots
    // are read. A negative count reads none.
    const int64_t slots = std::min<int64_t>({room, grp->capacity, grp->count});
    // A new net number starts at 0, and records that share a number add to the same sum. A net
    // without any signal strings still gets an entry of 0.
    int32_t& sum = sums[grp->netNo];
    int32_t pieces = 0;
    for (int64_t i = 0; i < slots; ++i) {
      DAMPageNo data;
      std::memcpy(&data, reinterpret_cast<const char*>(grp) + sizeof(NetGrpData) + size_t(i) * 4, sizeof data);
      void* p = IsPagenoEmpty(data) ? nullptr : DAM_GetPage(ctx->dam, data);
      // The sum so far is passed in and the new sum comes back, so the length grows from string to
      // string.
      if (p && DAM_GetPageCode(p) == kPageCodeSigString) sum = ddm_DrcSignalLineDistCalc(ctx, p, &pieces, sum);
    }
  }
  return sums;
}

bool GroupLengthWorkCreate(DDMContext* ctx, const GroupLengthSettings* settings, GroupLengthWork* work) {
  *work = GroupLengthWork{};
  PCBInfData* root = ctx ? DDM_Open_PCBInfData(ctx) : nullptr;
  std::vector<const NetGrpData*> nets;
  if (root) {
    const int32_t listed = std::max<int32_t>(0, root->lists[1].count);
    for (int32_t i = 0; i < listed; ++i) {
      const DAMPageNo no = DDM_PCBInf_GetEntry(root, 1, i);
      DataPH* page = IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx->dam, no);
      if (!page || dAM_GetPageCode(page) != kPageCodeNetGroup || page->pageSize < kDataPHBytes + sizeof(NetGrpData))
        continue;
      nets.push_back(static_cast<const NetGrpData*>(DAM_GetPageData(page)));
    }
  }
  const int32_t n = int32_t(nets.size());
  try {
    // Everything is filled in this local copy and moved to the caller at the end, so an allocation
    // that throws in this block cannot leave the caller with half-filled arrays.
    GroupLengthWork w;
    w.netCount = n;
    w.names.assign(size_t(n) * kGroupNameBytes, '\0');
    w.saved.resize(n);
    w.length.resize(n);
    w.placed.assign(n, 0);
    w.netNo.resize(n);
    w.full.resize(size_t(n) + 1);
    w.shown.resize(size_t(n) + 1);
    w.indexOfNet.reserve(size_t(n));
    const std::unordered_map<int32_t, int32_t> sums = GroupNetLengths(ctx);
    for (int32_t i = 0; i < n; ++i) {
      const NetGrpData& g = *nets[i];
      // The block was zeroed above, so a name shorter than 65 bytes keeps a terminator although
      // only its used bytes are copied.
      std::memcpy(&w.names[size_t(i) * kGroupNameBytes], g.netName, strnlen(g.netName, sizeof g.netName));
      w.saved[i] = GroupCellOf(g);
      w.netNo[i] = g.netNo;
      // emplace does not replace an existing key, so a repeated net number keeps pointing to its
      // first entry.
      w.indexOfNet.emplace(g.netNo, i);
      const auto len = sums.find(g.netNo);
      w.length[i] = len == sums.end() ? 0 : len->second;
    }
    w.pending = w.saved;
    w.shownNames = w.names;
    w.shownCount = n;
    for (auto& r : w.full) EmptyRow(&r);
    if (settings) GroupLimitsLoad(*settings, &w);
    *work = std::move(w);
  } catch (const std::bad_alloc&) {
    *work = GroupLengthWork{};
    return false;
  }
  // A null context or an absent root page also arrives here, with no nets and a true result.
  return true;
}

int32_t GroupNetFind(const GroupLengthWork& w, const char* name) {
  for (int32_t i = 0; i < w.netCount; ++i)
    if (std::strncmp(w.Name(i), name, kGroupNameBytes) == 0) return i;
  return -1;
}

// Rebuilds 'full' from nothing for one group. It only places the cells; sorting and compacting are
// separate steps that must follow in that order.
void GroupRowsBuild(GroupLengthWork* w, int g, bool pending) {
  const int32_t n = w->netCount;
  for (int32_t r = 0; r < n; ++r) EmptyRow(&w->full[r]);
  const std::vector<GroupCell>& cells = pending ? w->pending : w->saved;
  // filled[r * 3 + c]: the first net in net order has taken the cell.
  std::vector<uint8_t> filled(size_t(n) * 3, 0);
  for (int32_t i = 0; i < n; ++i) {
    const GroupCell& c = cells[i];
    // A cell from the design may hold any numbers, so each is checked before it is used as an
    // index. Rows above the net count are dropped, as 'full' is cleared and totalled only that
    // far.
    if (c.group != g || c.column < 1 || c.column > 3 || c.row < 1 || c.row > n) continue;
    // Three cells to a row: row 3, column 2 gives 2 * 3 + 1 = 7.
    const size_t at = size_t(c.row - 1) * 3 + size_t(c.column - 1);
    if (filled[at]) continue;
    filled[at] = 1;
    GroupLengthRow& row = w->full[c.row - 1];
    std::memcpy(row.name[c.column - 1], w->Name(i), kGroupNameBytes);
    row.length[c.column - 1] = w->length[i];
  }
  for (int32_t r = 0; r < n; ++r) {
    GroupLengthRow& row = w->full[r];
    row.total = row.length[0] + row.length[1] + row.length[2];
  }
}

// Equal keys do not swap with each other but can still change order. Ascending keys 2a, 2b, 1
// become 1, 2b, 2a, because the 1 changes places with 2a; a stable sort would give 1, 2a, 2b.
void GroupRowsExchangeSort(const GroupLengthSettings& s, GroupLengthRow* rows, int32_t count) {
  if (!Sorting(s)) return;
  // Any value other than 1 sorts the longest first.
  const bool up = s.shortestFirst == 1;
  for (int32_t i = 0; i + 1 < count; ++i) {
    int64_t ki = Key(s, rows[i]);
    for (int32_t j = i + 1; j < count; ++j) {
      const int64_t kj = Key(s, rows[j]);
      if (up ? kj < ki : kj > ki) {
        std::swap(rows[i], rows[j]);
        ki = kj;
      }
    }
  }
}

void GroupRowsSort(const GroupLengthSettings& s, GroupLengthWork* w) {
  if (!Sorting(s)) return;
  const bool up = s.shortestFirst == 1;
  const int32_t n = w->netCount;
  // Stays -1 when every row is empty with key 0; a descending sort then has a span of 0 and moves
  // nothing.
  int32_t last = -1;
  std::vector<int64_t> key(n);
  int64_t lowest = 0, highest = 0;
  for (int32_t r = 0; r < n; ++r) {
    key[r] = Key(s, w->full[r]);
    if (!RowEmpty(w->full[r]) || key[r] != 0) last = r;
    lowest = r ? std::min(lowest, key[r]) : key[r];
    highest = r ? std::max(highest, key[r]) : key[r];
  }
  // The same swaps as the exchange sort, on keys and positions. Descending
  // with no key below 0, the empty rows past 'last' (key 0) never move; and a
  // pass stops once it holds the extreme key, as nothing can replace it.
  const int32_t span = !up && lowest >= 0 ? last + 1 : n;
  const int64_t extreme = up ? lowest : highest;
  std::vector<int32_t> at(span);
  for (int32_t r = 0; r < span; ++r) at[r] = r;
  for (int32_t i = 0; i + 1 < span; ++i) {
    int64_t ki = key[i];
    for (int32_t j = i + 1; j < span && ki != extreme; ++j) {
      const int64_t kj = key[j];
      if (up ? kj < ki : kj > ki) {
        std::swap(key[i], key[j]);
        std::swap(at[i], at[j]);
        ki = kj;
      }
    }
  }
  // The rows are gathered in a second array because copying within 'full' would overwrite rows
  // still to be read. Rows past the span stay where they are.
  std::vector<GroupLengthRow> sorted(static_cast<size_t>(span));
  for (int32_t r = 0; r < span; ++r) sorted[r] = w->full[at[r]];
  std::copy(sorted.begin(), sorted.end(), w->full.begin());
}

// Keeps the order of 'full'. Entries of 'shown' from shownRows on are left over from earlier
// builds and must not be read.
void GroupRowsCompact(GroupLengthWork* w) {
  int32_t k = 0;
  for (int32_t r = 0; r < w->netCount; ++r)
    if (!RowEmpty(w->full[r])) w->shown[k++] = w->full[r];
  w->shownRows = k;
}

void GroupRowsRefresh(const GroupLengthSettings& s, GroupLengthWork* w, int g) {
  GroupRowsBuildSaved(w, g);
  GroupRowsSort(s, w);
  GroupRowsCompact(w);
}

// Uses the same ranges as GroupRowsBuild, so a cell that the build would drop does not count as
// registered.
bool GroupAnyRegistered(const GroupLengthWork& w) {
  for (int32_t i = 0; i < w.netCount; ++i) {
    const GroupCell& c = w.saved[i];
    // A net whose name begins with a blank makes no row.
    if (c.group >= 1 && c.group <= kGroupCount && c.column >= 1 && c.column <= 3 && c.row >= 1 &&
        c.row <= w.netCount && w.Name(i)[0] != ' ')
      return true;
  }
  return false;
}

// "12.5000" becomes "12.5" and "3.0000" becomes "3". The text must have a decimal point, since the
// zeros of a whole number would be cut as well: "100" would end as "1".
void TrimDecimalZeros(char* text) {
  for (size_t i = std::strlen(text); i > 1; --i) {
    char& c = text[i - 1];
    if (c == '0') {
      c = '\0';
      continue;
    }
    if (c == '.') c = '\0';
    break;
  }
}

std::string GroupLimitText(int32_t units, const char* format) {
  std::string t = Fmt(format, units / kUnitsPerMm);
  TrimDecimalZeros(t.data());
  // Trimming only writes terminators into the buffer and leaves the string's size alone; going
  // through c_str() makes a result that ends at the first of them.
  return t.c_str();
}

std::string GroupLengthCsvText(const GroupLengthSettings& s, GroupLengthWork* w, const std::string& base,
                               const struct tm& t) {
  std::string out = plat::ToSjis("グループ線長リスト,") + "\n";
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%s.TPW  %d/%d/%d  %d:%d:%d,,,,,\n", base.c_str(), t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  out += buf;
  out += ",,,,,\n";
  const std::string heading =
      plat::ToSjis("ネット名１,ネット名１線長,ネット名２,ネット名２線長,ネット名３,ネット名３線長,合計線長,,") + "\n";
  for (int g = 1; g <= kGroupCount; ++g) {
    out += "\n" + plat::ToSjis("グループ") + std::to_string(g) + plat::ToSjis(",MIN制限,") +
           GroupLimitText(s.limits[g - 1][0]) + plat::ToSjis(",MAX制限,") + GroupLimitText(s.limits[g - 1][1]) +
           ",,\n";
    out += heading;
    // Each group is built in the shared 'full' and 'shown' tables, so after the export they hold
    // group 7. A caller that displays another group has to refresh it again.
    GroupRowsRefresh(s, w, g);
    for (int32_t r = 0; r < w->shownRows; ++r) {
      const GroupLengthRow& row = w->shown[r];
      std::snprintf(buf, sizeof buf, "%s,%.4lf,%s,%.4lf,%s,%.4lf,%.4lf,,\n", row.name[0], row.length[0] / kUnitsPerMm,
                    row.name[1], row.length[1] / kUnitsPerMm, row.name[2], row.length[2] / kUnitsPerMm,
                    row.total / kUnitsPerMm);
      out += buf;
    }
    out += ",,,,,,,\n";
  }
  return out;
}

int GroupLengthCsvSave(plat::Hwnd owner, DDMContext* ctx, GroupLengthWork* w) {
  GroupLengthSettings* s = GroupSettings(ctx);
  // Tested before the file is opened, so an earlier length_limit.csv is not touched when there is
  // nothing to write.
  if (!s || !GroupAnyRegistered(*w)) {
    VIEW_MessageBox(owner, EDT_LoadString(EDS_GLEN_NONE_REGISTERED), EDT_LoadString(EDS_GLEN_REG_CAPTION), plat::MB_OK);
    return 0;
  }
  std::string folder = Exchange_DesignFolder(ctx);
  // A design without a folder of its own has its list written to the program's folder.
  if (folder.empty()) folder = plat::ProgramFolderWindows();
  const std::string path = Exchange_InFolder(folder, "length_limit.csv");
  const int32_t current = s->currentGroup;
  const std::string text = GroupLengthCsvText(*s, w, Exchange_DesignName(ctx), plat::ClockLocalTime());
  s->currentGroup = current;
  const int fd = plat::os::OpenReadWrite(plat::NativePath(path), true);
  if (fd < 0) {
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_GLEN_SAVE_CAPTION));
    return 0;
  }
  // A short write is reported too (the earlier writer ended with its success
  // message); what was written stays.
  const long long wrote = plat::os::Write(fd, text.data(), text.size());
  // A short write need not set errno, so EIO stands in when it is 0. The value is taken before the
  // close, which may change errno.
  const int writeError = wrote == static_cast<long long>(text.size()) ? 0 : (errno ? errno : EIO);
  const bool closed = plat::os::CloseFile(fd);
  // The close runs even after a failed write, so the descriptor is released either way; its own
  // error is shown only if the write succeeded.
  if (writeError || !closed) {
    ErrMsgFormat(owner, writeError ? writeError : errno, EDT_LoadString(EDS_GLEN_SAVE_CAPTION));
    return 0;
  }
  VIEW_MessageBox(owner, EDT_LoadString(EDS_GLEN_CSV_DONE), EDT_LoadString(EDS_GLEN_CAPTION),
                  plat::MB_OK | plat::MB_ICONINFORMATION);
  return 1;
}
