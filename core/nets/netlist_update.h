// The netlist update: a netlist read in again is compared net by net with
// the design's nets; the nets and pins to delete and add go into a change
// list and the nets that change number into a rename list, which are applied
// after the user confirmed them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

inline constexpr uint32_t kNetGrpMatched = 0x10000000;   // a new net chose the group
inline constexpr uint32_t kPinRefNotInNew = 0x20000000;  // the pin is missing in the new net
inline constexpr uint32_t kNewPinMatched = 0x40000000;
inline constexpr size_t kNewPinAssignBytes = 18;
inline constexpr size_t kNewPinNameBytes = 34;
inline constexpr size_t kNetChgTextBytes = 50;

// Change kinds.
enum : int32_t { kNetChgDelNet = 1, kNetChgAddNet = 2, kNetChgDelPin = 3, kNetChgAddPin = 4 };

#pragma pack(push, 1)
struct NetListNewPin {
  uint32_t flags;
  char assignName[kNewPinAssignBytes];
  char pinName[kNewPinNameBytes];
};
// A net of the new netlist; pinCount NetListNewPin follow.
struct NetListNewNet {
  char netName[kNetNameBytes];
  int32_t netNo;
  int32_t pinCount;
};
struct NetListChangeEntry {
  int32_t kind;
  char netName[kNetNameBytes];
  char assPinName[kNetChgTextBytes];  // "assign-pin"; empty for kind 1 and a kind-2 net header
  char text2[kNetChgTextBytes];       // left empty here
  int32_t number;                     // from 1
  int32_t done;
};
struct NetListRenameEntry {
  int32_t oldNo;
  char oldName[kNetNameBytes];
  int32_t newNo;
  char newName[kNetNameBytes];
};
// Heap blocks: count, then count entries.
struct NetListChange {
  int32_t count;
};
struct NetListRename {
  int32_t count;
};
#pragma pack(pop)
static_assert(sizeof(NetListNewPin) == 56);
static_assert(sizeof(NetListChangeEntry) == 144);
static_assert(offsetof(NetListChangeEntry, assPinName) == 36);
static_assert(offsetof(NetListChangeEntry, text2) == 86);
static_assert(offsetof(NetListChangeEntry, number) == 136);
static_assert(offsetof(NetListChangeEntry, done) == 140);
static_assert(sizeof(NetListRenameEntry) == 72);
static_assert(offsetof(NetListRenameEntry, newNo) == 36);

inline NetListNewPin* NewNetPins(NetListNewNet* net) { return reinterpret_cast<NetListNewPin*>(net + 1); }
inline NetListChangeEntry* ChangeEntries(NetListChange* c) { return reinterpret_cast<NetListChangeEntry*>(c + 1); }
inline NetListRenameEntry* RenameEntries(NetListRename* r) { return reinterpret_cast<NetListRenameEntry*>(r + 1); }

// The live pin references of the design by pin key, for the comparison.
struct NetListPinIndex;

// The editor's netlist-update settings and the lists made here (the editor
// frees them).
struct NetListUpdParam {
  int32_t clearRoutes;  // nonzero: a pin deletion rebuilds its net; 1 also asks
  int16_t ratsLevel;    // defaults for a net without its own settings
  int32_t ratsLineNo;
  int32_t routeLineNo;
  int32_t ruleNo;
  NetListRename* rename;
  NetListChange* change;
  NetListPinIndex* pinIndex;  // null: every net is looked at for each new net
};

// Compares two pin keys (assign name cut and blank-padded to 16, then the
// pin name cut) byte for byte.
QNT_API int DDM_NetListUpdate_PinKeyCmp(const char* assignA, const char* pinA, const char* assignB,
                                        const char* pinB);
// Comb sort of the new net's pins by key.
QNT_API void DDM_NetListUpdate_PinSort(NetListNewNet* net);
// Matches the new pins against the group's live pins: the matched count;
// *records the group's pin-reference records, deleted ones included.
QNT_API int32_t DDM_NetListUpdate_MatchPins(DDMContext* ctx, NetListNewNet* net, NetGrpData* grp, int32_t* records);
// The index of the design's nets by the keys of their live pins, made before
// the comparisons; the comparison then looks only at nets sharing a pin with
// the new net, in net-list order, and finds what the full walk finds as long
// as no pin reference is added or renamed meanwhile.
QNT_API NetListPinIndex* DDM_NetListUpdate_IndexBuild(DDMContext* ctx);
QNT_API void DDM_NetListUpdate_IndexFree(NetListPinIndex* index);
// 1 when the new net was recorded for adding, 0 when a design net was
// matched (its changes and rename recorded), -1 when a list could not grow.
QNT_API int DDM_NetListUpdate_NetCompare(DDMContext* ctx, NetListUpdParam* param, NetListNewNet* net);
// Records every net not matched for deletion; 1, or 0 when the list could not
// grow.
QNT_API int DDM_NetListUpdate_DelNetCheck(DDMContext* ctx, NetListUpdParam* param);
// Applies the rename list to the net groups and the pin figure records; 1.
QNT_API int DDM_NetListUpdate_NameChange(DDMContext* ctx, NetListUpdParam* param);
// Applies the change list: the delete phase (deletePhase nonzero) asks first
// and deletes nets, the other phase adds nets and pins and deletes pins. 1
// when done or nothing to do; 0 when the user cancelled or a change failed.
QNT_API int DDM_NetListUpdate_DataUpdate(DDMContext* ctx, plat::Hwnd msgOwner, plat::Hwnd editOwner,
                                         NetListUpdParam* param, int deletePhase);
