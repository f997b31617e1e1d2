// The page store: every page of a design, named by a page number that stays
// the same for the page's whole life, with the 112-byte header DataPH in front
// of its data, the per-code page directory, the chain of the pages of one DAM
// code, the four key chains, and the DAM errors with their messages.
//
// DAM_ functions take and return data pointers (header + 112); dAM_ functions
// take and return headers. A pointer into a page stays valid until that page is
// re-sized or deleted or the store is cleared; keep {page number, index} across
// such calls and look the page up again (two indexed steps, no search).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/work_file.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Page number: DAM code in bits 0-9, serial in bits 10-31; 0 is empty.
using DAMPageNo = uint32_t;

constexpr uint32_t kDamCodeBits = 10;
constexpr uint32_t kDamCodeMask = 0x3FF;
constexpr uint32_t kDamMaxSerial = 4194303;  // 22 bits
constexpr int kDamCodesWithPages = 256;      // codes 256..1023 have no slot and no pages
constexpr uint32_t kDataPHBytes = 112;

// DAM codes in use.
enum : int {
  kDamTables = 0, kDamFigVias = 1, kDamFigLines = 2, kDamTexts = 3, kDamPlanes = 4,
  kDamShapes = 5, kDamParts = 6, kDamPartPins = 7, kDamEditLists = 8, kDamWorkList = 9,
  kDamRoot = 10, kDamShapeLib = 11, kDamRoot12 = 12, kDamRoot13 = 13,
};

// DAM errors (string resource 200 + code).
enum : int {
  kDamErrNone = 0, kDamErrNoRoom = 1, kDamErrNoPap = 2, kDamErrPageCode = 3,
  kDamErrNoPage = 4, kDamErrFull = 5,
};

#pragma pack(push, 4)
// One key of a page: its value and the neighbours with the same value.
struct DataPHKey {
  int32_t value;
  DAMPageNo newer;  // next newer page of the key chain, 0 for the newest
  DAMPageNo older;  // next older page of the key chain, 0 for the oldest
};

// The page header. Its layout is also that of a page image in a design file.
struct DataPH {
  DAMPageNo pageNo;
  uint32_t pageSize;   // bytes of the whole page, header included
  uint32_t prevBlock;  // work-file offset of the block allocated before
  uint32_t nextBlock;  // work-file offset of the block allocated after, 0 for the newest
  uint32_t reserved16;
  uint32_t dataCode;   // page code; version nibble 0 in the store
  uint32_t reserved24;
  uint32_t status;
  int32_t max;
  int32_t cnt;
  DAMPageNo newerPage;  // code chain
  DAMPageNo olderPage;
  DataPHKey key[4];
  int32_t area[4];  // min x, min y, max x, max y
};
#pragma pack(pop)

static_assert(sizeof(DataPH) == kDataPHBytes);
static_assert(offsetof(DataPH, pageSize) == 4);
static_assert(offsetof(DataPH, prevBlock) == 8);
static_assert(offsetof(DataPH, nextBlock) == 12);
static_assert(offsetof(DataPH, dataCode) == 20);
static_assert(offsetof(DataPH, status) == 28);
static_assert(offsetof(DataPH, max) == 32);
static_assert(offsetof(DataPH, cnt) == 36);
static_assert(offsetof(DataPH, newerPage) == 40);
static_assert(offsetof(DataPH, olderPage) == 44);
static_assert(offsetof(DataPH, key) == 48);
static_assert(offsetof(DataPH, key[1]) == 60);
static_assert(offsetof(DataPH, key[2]) == 72);
static_assert(offsetof(DataPH, key[3]) == 84);
static_assert(offsetof(DataPH, area) == 96);

// A handle on a store: the store, the owner window of DAM messages and the
// slot group (always 1: the first 256 chain and 256 directory slots).
struct DAMHandle {
  WPSHandle store;
  plat::Hwnd owner;
  int32_t slotGroup;
};

// ---- Page numbers -------------------------------------------------------

QNT_API DAMPageNo MakeDAMPageNo(uint32_t damCode, uint32_t serial);
QNT_API uint32_t DAM_GetDamCode(DAMPageNo no);
QNT_API uint32_t DAM_GetSerial(DAMPageNo no);
QNT_API int IsPagenoEmpty(DAMPageNo no);
QNT_API int IsEqualPageNo(DAMPageNo a, DAMPageNo b);

// ---- Handles and the global store ----------------------------------------

// A new handle on 'store' (null for a null store or without memory). Also
// records 'owner' as the process-wide owner of the page-list calls.
QNT_API DAMHandle* DAM_Open(WPSHandle store, plat::Hwnd owner);
QNT_API int DAM_Close(DAMHandle* h);
QNT_API plat::Hwnd DAM_GetOwnerWindow();
// Empties the whole store; every page pointer and number is gone. Returns 1.
QNT_API int DAM_Clear(DAMHandle* h);
QNT_API void DAM_SetStoreHandle(WPSHandle store, intptr_t fileHandle, intptr_t mappingHandle, void* view);
QNT_API WPSHandle DAM_GetStoreHandle();

// ---- Pages ---------------------------------------------------------------

// A new zero-filled page of 'dataSize' data bytes with keys 0 in no key chain,
// or null. A DAM code without a slot (256 and above) is refused (DAM error 3);
// a full store shows the DAM message (caption "DAM:AllocPage").
QNT_API void* DAM_CreatePage(DAMHandle* h, uint32_t damCode, uint32_t pageCode, uint32_t dataSize);
// The same with four key values: for each key the page joins the chain of the
// older pages of its code with the same data code and the same key value.
QNT_API void* DAM_CreateKeyedPage(DAMHandle* h, uint32_t damCode, uint32_t pageCode, uint32_t dataSize,
                                  const int32_t keys[4]);
// The serial the next page of 'damCode' will get (0 for a code without a slot),
// so callers with narrower serials can refuse before creating.
QNT_API uint32_t DAM_PeekNextSerial(DAMHandle* h, uint32_t damCode);
// Loads a page image under its stored page number: header bytes 16-111 come
// from the image, the data when given. Null when the number is taken, empty,
// of a code without a slot, or the store is full. Later pages of the code get
// higher serials.
QNT_API void* DAM_AllocPageIndirect(DAMHandle* h, const DataPH* image, const void* data, uint32_t dataSize);
// Gives the page a new data size: the number, header fields, keys and key
// chains stay, min(old, new) data bytes are kept (growth is zero-filled). The
// page moves: the result is its new data pointer and every old pointer is stale.
// When oldCopy is given it receives a heap copy of the old data (MemFree it).
// Null on failure; the page is then unchanged and *oldCopy null.
QNT_API void* DAM_ReSizePage(DAMHandle* h, void* data, uint32_t newDataSize, void** oldCopy);
// 1, or 0 with DAM error 4 when the number names no page.
QNT_API int DAM_DeletePage(DAMHandle* h, DAMPageNo no);
// Header / data of a page number, or null with DAM error 4.
QNT_API DataPH* dAM_GetPage(DAMHandle* h, DAMPageNo no);
QNT_API void* DAM_GetPage(DAMHandle* h, DAMPageNo no);
// The page of 'damCode' with data code 'pageCode' and the lowest number, or null.
QNT_API void* DAM_OpenPage(DAMHandle* h, uint32_t damCode, uint32_t pageCode);
QNT_API DAMPageNo DAM_GetPageNo(DAMHandle* h, const void* data);
QNT_API DAMPageNo DAM_GetHeaderPageNo(DAMHandle* h, const DataPH* header);
QNT_API DataPH* DAM_GetPageHeader(const void* data);
QNT_API void* DAM_GetPageData(const DataPH* header);
QNT_API uint32_t DAM_GetPageCode(const void* data);
QNT_API uint32_t dAM_GetPageCode(const DataPH* header);
// The whole page size, header included; 0 for null.
QNT_API uint32_t DAM_GetPageSize(DAMHandle* h, const void* data);
// Sets key n (1..4) to 'value' and moves the page into the key chain of that
// value. 1, or 0 for another n.
QNT_API int DAM_SetPageKey(DAMHandle* h, void* data, int n, int32_t value);
// Rebuilds the code and key chains of DAM codes 4, 5 and 6 in allocation order.
QNT_API int DAM_RebuildChains(DAMHandle* h);
// Makes every key chain of the live pages sound again after pages came in
// with stored links: a link stays only when both of its pages name each
// other (never itself), and a chain that closes on itself is opened, so every
// walk along a chain ends. 1, or 0 for null.
QNT_API int DAM_RepairKeyChains(DAMHandle* h);
// Raises the serial counter of the number's code to at least its serial, so
// no page made later takes a number a file names. 1, or 0 for a code without
// a slot.
QNT_API int DAM_ClaimPageNo(DAMHandle* h, DAMPageNo no);
// More than the number of live pages the store can hold: the step limit of
// every walk along a chain or list. 0 for null.
QNT_API uint32_t DAM_PageBound(WPSHandle store);

// ---- Header fields of a page given by its data pointer -------------------

QNT_API int32_t DAM_GetCount(DAMHandle* h, const void* data);
QNT_API int32_t DAM_SetCount(DAMHandle* h, void* data, int32_t v);
QNT_API int32_t DAM_AddCount(DAMHandle* h, void* data, int32_t v);
QNT_API int32_t DAM_GetMax(DAMHandle* h, const void* data);
QNT_API int32_t DAM_SetMax(DAMHandle* h, void* data, int32_t v);
QNT_API int32_t DAM_AddMax(DAMHandle* h, void* data, int32_t v);
QNT_API uint32_t DAM_GetStatus(DAMHandle* h, const void* data);
QNT_API uint32_t DAM_SetStatus(DAMHandle* h, void* data, uint32_t v);
// Applies '&', '^' or '|' with v; any other operator leaves the word. The new word.
QNT_API uint32_t DAM_OpStatus(DAMHandle* h, void* data, char op, uint32_t v);
// Copies the area {min x, min y, max x, max y} to rect. Returns 1.
QNT_API int DAM_GetArea(DAMHandle* h, const void* data, int32_t rect[4]);
// Sets the area and copies it to rect (when given). Returns 1.
QNT_API int DAM_SetArea(DAMHandle* h, void* data, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy,
                        int32_t rect[4]);
// Key n (1..4), 0 for another n.
QNT_API int32_t DAM_GetKey(DAMHandle* h, const void* data, int n);

// ---- Page codes ------------------------------------------------------------

enum : int {
  kPageCodeVersion = 1,      // current version of the code's row
  kPageCodeWithVersion = 2,  // the code with the current version
  kPageCodeBase = 3,         // the code without its version
  kPageCodeTemplate = 4,     // the row's template flag
  kPageCodeOwnVersion = 5,   // the version the code carries
};
// See the enum above. A code without a row (for 1, 2, 4) or another 'what'
// shows "DAM_GetPageCodeInfo(%08X)エラーです..." (caption "debug") and gives 0.
QNT_API uint32_t DAM_GetPageCodeInfo(uint32_t pageCode, int what);

// ---- Errors ----------------------------------------------------------------

QNT_API int DAM_SetDamError(int code);
QNT_API int DAM_GetDamError();
// Shows string 200 + code with the exclamation icon, owned by the handle's
// owner window, with 'caption' or "DAM_ErrorMessage()". The box's result.
QNT_API int DAM_ErrorMessage(DAMHandle* h, int code, const char* caption);
