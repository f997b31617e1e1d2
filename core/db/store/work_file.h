// The work file: one memory-mapped file (or an anonymous mapping for a store
// in memory) that holds every page of the open design, with its header, the
// slot table that roots the page store, and the block allocator.
//
// A store is named by the address of its mapped view (its header). Positions
// inside the store are offsets from that address; offset 0 means none.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/qnt_api.h"

#pragma pack(push, 4)
// One slot of the header: a page number and a work-file offset.
struct WpsSlot {
  uint32_t pageNo;
  uint32_t offset;
};

// The header at offset 0 of every store. The three handle words are written
// as 0 and never read: offsets are turned into pointers against the view.
struct WpsHeader {
  uint32_t fileHandle;     // 0
  uint32_t mappingHandle;  // 0
  uint32_t viewAddress;    // 0
  uint32_t size;           // bytes of the file and of the view
  uint32_t used;           // offset of the first free byte
  uint32_t limit;          // end of the usable area (= size)
  uint32_t lastBlock;      // offset of the newest block, 0 when none
  uint32_t reserved;       // 0
  WpsSlot slots[1000];
};

// The first 16 bytes of every block the allocator hands out.
struct WpsBlockHeader {
  uint32_t pageNo;
  uint32_t size;       // the whole block, header included
  uint32_t prevBlock;  // offset of the block allocated before, 0 for the first
  uint32_t nextBlock;  // offset of the block allocated after, 0 for the newest
};
#pragma pack(pop)

static_assert(sizeof(WpsHeader) == 8032);
static_assert(offsetof(WpsHeader, size) == 12);
static_assert(offsetof(WpsHeader, used) == 16);
static_assert(offsetof(WpsHeader, limit) == 20);
static_assert(offsetof(WpsHeader, lastBlock) == 24);
static_assert(offsetof(WpsHeader, slots) == 32);
static_assert(sizeof(WpsBlockHeader) == 16);

// The store handle: the address of the mapped view.
using WPSHandle = WpsHeader*;

// Slots of the header: 0..255 the code chains, 256..511 the page directories,
// 512 the chain of deleted blocks.
constexpr int kWpsChainSlots = 256;
constexpr int kWpsDirectorySlot0 = 256;
constexpr int kWpsDeletedSlot = 512;
constexpr uint32_t kWpsHeaderBytes = sizeof(WpsHeader);
constexpr uint32_t kWpsMemoryStoreBytes = 268435456;  // a store in memory: 256 MB

// Opens the work file folder + name (stored form: CP932, backslashes; a
// backslash is put between them unless one is there; without a folder, the
// program folder). An existing file is
// mapped as it is, so the previous run's design is found again; a missing one
// is created at the size "%wpssize:" in "dozar.are" of its folder gives, with
// the space reserved on disk. Without a name the store lives in memory (256 MB).
// On success the store is also the process-wide work store (DAM_GetStoreHandle).
// A file another editor holds is refused: the system error and "同じTolvaが立ち
// 上がっています。\n起動できません" are shown (caption "WPS Open - ") and null
// is returned.
QNT_API WPSHandle WPS_Open(const char* folder, const char* name);

// Flushes and unmaps the store; the file stays on disk. 1, or 0 for null.
QNT_API int WPS_Close(WPSHandle store);

// Deletes folder + name (the program folder without a folder): 1 when
// deleted, 0 otherwise or for a null name.
QNT_API int WPS_Delete(const char* folder, const char* name);

// 1 when the disk of the work file has 'megabytes' free (byRequest set), or the
// room to grow the file to its ceiling (byRequest clear); 0 otherwise, for a
// store in memory, or when the free space cannot be read.
QNT_API int WPS_CheckDiskFreeSpace(WPSHandle store, int byRequest, uint32_t megabytes);

// Writes the view to the file and waits until it is on disk. Only the header
// and the blocks up to the used mark are written: nothing beyond it is part
// of the design. 1, or 0 for a null store.
QNT_API int WPS_FlushView(WPSHandle store);
// Starts writing the used part of the view to the file without waiting (the
// design-file writer's flush: the save promises the design file, which it
// syncs itself, not the work file). 1, or 0 for a null store.
QNT_API int WPS_StartFlush(WPSHandle store);

// Copies the work file to a new file folder + name (the work file's own
// folder when folder is null): the header and the blocks up to the used mark
// are written, the rest of the copy is a hole of the same length, so the copy
// is a work file of the same size that takes only the design's room on disk.
// The copy is flushed to disk before it counts as made. 1 on success; 0 when
// the target exists, the store lives in memory, or a write or the flush fails
// (a partial copy may stay).
QNT_API int WPS_CopyWorkFile(WPSHandle store, const char* folder, const char* name);

// Empties the store: no blocks, every slot {0, 0}. Returns 1.
QNT_API int WPS_Clear(WPSHandle store);
