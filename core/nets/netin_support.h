// What the editor's net input needs around a run: clearing the marks a net
// input leaves on part pins, pin references and their file indexes, the
// signal-line settings of every net, and the status of the pin reference
// behind a picked part pin.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

inline constexpr uint32_t kPinRefAllNetinMarks = 0x300C0000;

#pragma pack(push, 1)
struct NetinSigLinEntry {
  char netName[kNetNameBytes];  // trailing blanks cut
  int16_t ratsLevel;
  int32_t ratsLineNo;
  int32_t routeLineNo;
  int32_t ruleNo;
};
// A heap block: count, then count entries.
struct NetinSigLinTbl {
  int32_t count;
};
#pragma pack(pop)
static_assert(sizeof(NetinSigLinEntry) == 46);

inline NetinSigLinEntry* NetinSigLinEntries(NetinSigLinTbl* t) { return reinterpret_cast<NetinSigLinEntry*>(t + 1); }

// Clear the read-check mark, or the net-input marks, on the pins of every
// live part; the number of pins visited.
QNT_API int32_t DDM_AllSymPinReadChkStsClear(DDMContext* ctx);
QNT_API int32_t DDM_AllSymPinNetinStsClear(DDMContext* ctx);
// Clears the net-input marks of every pin reference (deleted ones too); the
// number of records.
QNT_API int32_t DDM_AllPinRefNetinStsClear(DDMContext* ctx);
// Sets the netlist-file index of every pin reference to 0; the number of
// records.
QNT_API int32_t DDM_NetinPinRefFileIdxClear(DDMContext* ctx);
// The signal-line settings of every net in list order; null for no net or a
// heap failure.
QNT_API NetinSigLinTbl* DDM_Netin_GetSigLinTbl(DDMContext* ctx, plat::Hwnd owner);
// The status of the live pin reference of the picked part pin (entry of the
// first group) of the part with that assign name; 0 when anything is missing.
QNT_API uint32_t DDM_GetPinRefSts(DDMContext* ctx, const char* assign, const SelectObj* pin, int32_t entry);
// ORs the bits into it; 1 (also when the pin reference is missing), 0 for no
// selection or an entry that is not a part pin.
QNT_API int DDM_SetPinRefSts(DDMContext* ctx, const char* assign, const SelectObj* pin, uint32_t bits,
                             int32_t entry);
