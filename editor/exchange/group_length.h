// Equal-length groups: the working copy that the group length list and the
// registration dialog share, the rows of one group (built, sorted, compacted)
// and the group length file "length_limit.csv".
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db/figures/via_kind.h"
#include "platform/msgbox.h"

struct DDMContext;
struct NetGrpData;

inline constexpr int kGroupCount = 7;
inline constexpr int kGroupNameBytes = 65;

// One row of one group: lengths in design units (0 for an empty cell), an
// empty cell's name is " ".
struct GroupLengthRow {
  int32_t total;
  int32_t length[3];
  char name[3][kGroupNameBytes];
};

// The assignment of a net: group 1-7 (0 none), column 1-3, row from 1.
struct GroupCell {
  int32_t group, column, row;
};

struct GroupLengthWork {
  char currentName[66] = {};
  int32_t netCount = 0;
  std::vector<char> names;       // netCount names of 65 bytes, net order
  int32_t shownCount = 0;
  std::vector<char> shownNames;  // the registration dialog's filtered list
  std::vector<GroupCell> saved, pending;
  std::vector<int32_t> length;
  std::vector<int32_t> placed;
  std::vector<int32_t> netNo;  // the net number of each entry, for the reports
  std::unordered_map<int32_t, int32_t> indexOfNet;  // net number -> first entry
  std::vector<GroupLengthRow> full, shown;
  int32_t shownRows = 0;
  int32_t pendingLimits[kGroupCount][2] = {};
  int32_t currentMin = 0, currentMax = 0;

  const char* Name(int32_t i) const { return &names[size_t(i) * kGroupNameBytes]; }
};

// The equal-length fields of a net-group record (data offsets 80, 84, 88).
GroupCell GroupCellOf(const NetGrpData& grp);
void GroupCellSet(NetGrpData* grp, const GroupCell& cell);

// Tells the member client of a change to the settings block.
void GroupSettingsReport(const GroupLengthSettings& s);
// The design's settings block, or null without a settings page.
GroupLengthSettings* GroupSettings(DDMContext* ctx);

// Every net's routed length (DDM_GetNetLength's sum) in one walk of the nets,
// by net number.
std::unordered_map<int32_t, int32_t> GroupNetLengths(DDMContext* ctx);
// Builds the working copy from the open design's nets (root net order); the
// limits from 'settings' (null: none). Never a partial copy: on failure to
// allocate, false and 'work' is left empty.
bool GroupLengthWorkCreate(DDMContext* ctx, const GroupLengthSettings* settings, GroupLengthWork* work);
// The pending and current limits again from the settings.
void GroupLimitsLoad(const GroupLengthSettings& s, GroupLengthWork* work);
// The first net whose name equals 'name' byte for byte, or -1.
int32_t GroupNetFind(const GroupLengthWork& work, const char* name);
// The full table for group g from the saved or the pending assignment.
void GroupRowsBuild(GroupLengthWork* work, int g, bool pending);
inline void GroupRowsBuildSaved(GroupLengthWork* w, int g) { GroupRowsBuild(w, g, false); }
inline void GroupRowsBuildPending(GroupLengthWork* w, int g) { GroupRowsBuild(w, g, true); }
// Sorts the full table as the sort flags say (the exchange sort's order).
void GroupRowsSort(const GroupLengthSettings& s, GroupLengthWork* work);
// The exchange sort itself over rows [0, count): kept for the comparison.
void GroupRowsExchangeSort(const GroupLengthSettings& s, GroupLengthRow* rows, int32_t count);
// The non-empty rows of the full table into the shown table.
void GroupRowsCompact(GroupLengthWork* work);
// Build, sort and compact the rows of group g from the saved assignment.
void GroupRowsRefresh(const GroupLengthSettings& s, GroupLengthWork* work, int g);
// True when some group has a non-empty row in the saved assignment.
bool GroupAnyRegistered(const GroupLengthWork& work);
// Cuts trailing zeros (and then the point) of a decimal text, never the
// first character.
void TrimDecimalZeros(char* text);
// "%.4lf" of a limit in millimetres, trimmed.
std::string GroupLimitText(int32_t units, const char* format = "%.4lf");

// The bytes of "length_limit.csv" (Shift-JIS, LF line ends); 'base' is the
// design's name, 'when' the local time.
std::string GroupLengthCsvText(const GroupLengthSettings& s, GroupLengthWork* work, const std::string& base,
                               const struct tm& when);
// Writes "length_limit.csv" into the design's folder. 1 when written (the
// message shown), 0 when nothing was registered or the file failed.
int GroupLengthCsvSave(plat::Hwnd owner, DDMContext* ctx, GroupLengthWork* work);
