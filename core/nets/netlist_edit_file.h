// The netlist edit's work file: each net of the net-object list written as
// records of its assigned pin names ("assign-pin"), one after another at the
// end of the file the editor's command opened.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/netlist_edit_names.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

inline constexpr int32_t kEdtNetLogBytes = 94;
inline constexpr size_t kEdtAssPinFieldBytes = 50;
// More records than this in one writing are announced for each later net.
inline constexpr int32_t kEdtNetLogLimit = 100000;

#pragma pack(push, 1)
struct EdtNetLogRec {
  int32_t mark;                         // written as 0
  int32_t ownOffset;                    // the record's place in the file
  int32_t nextOffset;                   // the net's next record, -1 for its last
  char netName[kNetNameBytes];          // zero-terminated
  char assPinName[kEdtAssPinFieldBytes];  // zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(EdtNetLogRec) == kEdtNetLogBytes);
static_assert(offsetof(EdtNetLogRec, ownOffset) == 4);
static_assert(offsetof(EdtNetLogRec, nextOffset) == 8);
static_assert(offsetof(EdtNetLogRec, netName) == 12);
static_assert(offsetof(EdtNetLogRec, assPinName) == 44);

// The records of the entry's net as one heap block, *count of them: one per
// live pin reference in page order, offsets from the file's current length
// (which becomes the entry's offset). A pin reference whose name cannot be
// built is marked deleted and gives none. Null (count 0) when none.
QNT_API EdtNetLogRec* DDM_EdtNetList_LogSet(DDMContext* ctx, int fd, NetObjEntry* entry, int32_t* count);
// Drops the later records repeating an assigned name exactly and closes the
// gaps, offsets following the places; the kept count.
QNT_API int32_t DDM_EdtNetList_LogPack(EdtNetLogRec* recs, int32_t count);
// Writes the records of every net of the list; 1, or 0 after the system's
// error text when a write failed (the later nets are not written).
QNT_API int DDM_EdtNetList_WriteTemp(DDMContext* ctx, plat::Hwnd owner, int fd, NetObj* list);
