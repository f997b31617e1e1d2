// What the design database reaches of the page store beyond its public calls.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/page_store.h"

// Told after a page of 'store' moved (re-sized: oldData its former, newData
// its new data pointer) or went away (deleted: newData null; store cleared:
// no 0 and both pointers null). Design contexts refresh the pointers they
// cache through it.
using DAMPageMoveObserver = void (*)(WPSHandle store, DAMPageNo no, void* oldData, void* newData);
void DAM_AddPageMoveObserver(DAMPageMoveObserver observer);
void DAM_RemovePageMoveObserver(DAMPageMoveObserver observer);
// Tells the observers that every page of 'store' is gone (the store closes).
void DAM_NotifyStoreGone(WPSHandle store);
// A count that grows whenever any page of any store moves or goes away (the
// observers' events): data pointers taken while it keeps one value are all
// still valid, so a walk may hold them instead of looking pages up again.
uint64_t DAM_MoveEpoch();

// The header of a live page of the store, or null (no DAM error set): the
// lookup every walker uses.
DataPH* DAM_LookupPage(WPSHandle store, DAMPageNo no);
// Appends every page this thread looks up by number from now on to *into,
// until called with null: what a reader that keeps what it derived watches.
void DAM_RecordLookups(std::vector<DataPH*>* into);

// The room loading pages into an empty store takes: their blocks and the
// directory blocks their numbers need. Counted before a load, so a design
// that cannot fit is refused before the store is cleared.
struct DamLoadRoom {
  uint64_t bytes = 0;
  std::vector<bool> dirBlocks;  // directory blocks already counted
};
void DAM_CountLoadRoom(DamLoadRoom* room, DAMPageNo no, uint32_t dataSize);

// What a load notes of each page as it makes it: where it lies, its number
// and its key links as they came, so the repair after the load need not
// visit the pages again.
struct DamLoadedPage {
  DataPH* page;
  DAMPageNo no;
  DAMPageNo older[4], newer[4];
};
// The notes of a load, each code's pages in the order they were made.
struct DamLoadedPages {
  std::vector<DamLoadedPage> byCode[kDamCodesWithPages];
  void Clear() {
    for (auto& code : byCode) code.clear();
  }
};
// Notes a page the load has just made (its code has a slot).
void DAM_NoteLoaded(DamLoadedPages* made, DataPH* page);
// DAM_RepairKeyChains for a store that was empty before a load: *made holds
// every page the load made, so each code's chain is known without walking
// it. The notes are used up (each code's turned round).
int DAM_RepairLoadedKeyChains(DAMHandle* h, DamLoadedPages* made);

// The head (newest page) of the code chain of 'damCode', or null.
DataPH* DAM_GetChainHead(WPSHandle store, uint32_t damCode);

// Tests: makes the store refuse as a full one does (DAM error "full" and its
// box) once 'after' more calls of the kind have succeeded, and every call of
// the kind from then on, until switched off with -1:
//   kDamFailCreate  page creation (DAM_CreatePage, DAM_CreateKeyedPage,
//                   DAM_AllocPageIndirect);
//   kDamFailResize  DAM_ReSizePage;
//   kDamFailBlock   any block the store allocates (pages made or re-sized,
//                   directory blocks).
enum DamFailKind : int { kDamFailCreate = 0, kDamFailResize = 1, kDamFailBlock = 2 };
void DAM_TestFailAfter(DamFailKind kind, int32_t after);
