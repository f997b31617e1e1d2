// The design context: what every access to the design goes through. It holds
// a DAM handle on the work store, caches the pointers of the design's singleton
// pages as they are first asked for, and owns the edit copies of tables that a
// table editor works on. Open one per handler call or dialog and close it
// before returning or waiting for input; contexts are not shared by threads.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Cached singleton pages, in the order of the context.
enum DdmPageSlot : int {
  kDdmTablePageList, kDdmPCBInfData, kDdmSLIBInfData, kDdmCode12Root, kDdmCode13Root, kDdmWorkList,
  kDdmSystemTable, kDdmWinDispMode, kDdmEnvironTable, kDdmRuleTable, kDdmAPSizeTable, kDdmLevelTable,
  kDdmViaTable, kDdmDefViaTable, kDdmLineLineTable, kDdmTextLineTable, kDdmPlaneLineTable, kDdmHoleTable,
  kDdmInnerTable, kDdmSignalTable, kDdmCCC, kDdmClassPlaneLine, kDdmClassFigLine, kDdmClassFigVia,
  kDdmClassPlane, kDdmClassPlaneText, kDdmClassText, kDdmClassPart, kDdmPartCommon, kDdmDRCParam,
  kDdmQuilletParam, kDdmWindowMap,
  kDdmPageSlotCount
};

// Edit copies, in the order of the context.
enum DdmCopySlot : int {
  kDdmCopyRule, kDdmCopyAPSize, kDdmCopyLevel, kDdmCopyDefVia, kDdmCopyDefViaLevel, kDdmCopyVia,
  kDdmCopyViaLayer, kDdmCopyDispViaLevel, kDdmCopyLine, kDdmCopyPlaneLine, kDdmCopyTextLine, kDdmCopyHole,
  kDdmCopyInner, kDdmCopySignal, kDdmCopyDRCParam,
  kDdmCopySlotCount
};

// One cached page: the pointer handed out (data or header, as the page's
// opener caches it). The page store keeps it current when the page moves.
struct DdmCachedPage {
  std::atomic<void*> ptr;
  std::atomic<bool> isHeader;
};

struct DDMContext {
  plat::Hwnd owner;
  void* ownerInstance;
  DAMHandle* dam;
  DdmCachedPage pages[kDdmPageSlotCount];
  void* copies[kDdmCopySlotCount];
  uint64_t serial;  // the context event of its opening (see DDM_ContextEvents)
  bool reader;      // opened by DDM_OpenReader
};

// A new context on 'store' with empty caches, or null (no store, no memory).
QNT_API DDMContext* DDM_Open(WPSHandle store);
// The same for code that writes no signal string record through it (the
// view's paint): its opening and closing are no context events.
QNT_API DDMContext* DDM_OpenReader(WPSHandle store);
// Frees the handle, every edit copy that is set, and the context; nothing is
// written back. 1, or 0 for null.
QNT_API int DDM_Close(DDMContext* ctx);
// Stores the owner window (and, the first time a window is given, its instance).
QNT_API plat::Hwnd DDM_SetOwnerWnd(DDMContext* ctx, plat::Hwnd wnd);
QNT_API plat::Hwnd DDM_GetOwnerWnd(DDMContext* ctx);
QNT_API DAMHandle* DDM_GetDamHandle(DDMContext* ctx);
QNT_API DAMPageNo DDM_GetPageNo(DDMContext* ctx, const void* data);
QNT_API int DDM_FlushFileBuffers(DDMContext* ctx);
QNT_API int DDM_CopyWorkFile(DDMContext* ctx, const char* folder, const char* name);
// Empties the whole store and this context (caches and edit copies). 1, or 0 for null.
QNT_API int DDM_ClearContext(DDMContext* ctx);
// After importing a board: marks one-point signal strings deleted and reports
// every string, sets key 1 of level-listed data pages to their level, and
// rebuilds the chains of DAM codes 4-6. The result of DAM_RebuildChains.
QNT_API int DDM_DataVerify(DDMContext* ctx);

// The cached page of 'slot' (null when not cached yet).
QNT_API void* DDM_GetCachedPage(DDMContext* ctx, DdmPageSlot slot);
// Caches 'ptr' (a data pointer, or a header when isHeader) in 'slot'; returns ptr.
QNT_API void* DDM_SetCachedPage(DDMContext* ctx, DdmPageSlot slot, void* ptr, bool isHeader);

// Every write to the design is made through an open context, so the events
// of contexts tell a reader that keeps what it read across calls whether
// anyone else can have written meanwhile. Each opening and each closing of
// a context, on any store and thread, is one event; a reader's are none.
struct DdmContextEvents {
  uint64_t events;       // events so far
  int32_t open;          // contexts open now on the store asked about, readers left out
  uint64_t closedAt;     // the event of the last closing (0: none yet)
  uint64_t closedSerial; // the serial of the context it closed
  uint64_t mine;         // events so far of the calling thread
};
QNT_API DdmContextEvents DDM_ContextEvents(WPSHandle store);
