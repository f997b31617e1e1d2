// Process-wide table pointers that follow their page. The via, line,
// plane-line and text-line modules keep the table of the design initialised
// last for callers without a design context; the via page grows and moves,
// and any table page goes away when the store is cleared. A pointer kept here
// is told by the page store: it takes the page's new address when the page
// is re-sized and becomes null when the page is deleted or the store cleared.
#pragma once
#include <atomic>

// A pointer to a page header (the table handle of these modules).
class TableModulePointer {
 public:
  TableModulePointer();
  void* Get() const { return ptr_.load(); }
  void Set(void* header) { ptr_.store(header); }
  // Called by the page store's move observer.
  void Moved(void* oldHeader, void* newHeader);

 private:
  std::atomic<void*> ptr_{nullptr};
};
