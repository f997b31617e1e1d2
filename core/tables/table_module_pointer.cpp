// Process-wide table pointers kept current by the page store (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Every pointer registers itself once, at static initialisation; the one
//     observer walks them under a mutex. The page store calls the observer
//     from the thread that moves the page, which holds the database lock
//     while it grows a shared table, so a reader on another thread sees the
//     old or the new address, never a freed one it has not been told about.
#include "core/tables/table_module_pointer.h"

#include <mutex>
#include <vector>

#include "core/db/store/page_store_internal.h"

namespace {

std::mutex g_mutex;
std::vector<TableModulePointer*>& Pointers() {
  static auto* v = new std::vector<TableModulePointer*>;
  return *v;
}

void OnPageMoved(WPSHandle, DAMPageNo no, void* oldData, void* newData) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (TableModulePointer* p : Pointers()) {
    if (no == 0) {
      p->Set(nullptr);
      continue;
    }
    void* oldHeader = DAM_GetPageHeader(oldData);
    p->Moved(oldHeader, newData ? DAM_GetPageHeader(newData) : nullptr);
  }
}

}  // namespace

TableModulePointer::TableModulePointer() {
  static const bool observing = (DAM_AddPageMoveObserver(OnPageMoved), true);
  (void)observing;
  std::lock_guard<std::mutex> lock(g_mutex);
  Pointers().push_back(this);
}

void TableModulePointer::Moved(void* oldHeader, void* newHeader) {
  void* expected = oldHeader;
  ptr_.compare_exchange_strong(expected, newHeader);
}
