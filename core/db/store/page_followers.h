// Process-wide pointers into pages.
//
// Some modules keep one pointer into a page of the open design for callers
// without a design context (the environment, level, aperture, via and line
// tables' "class" pointers, the grid object inside the system table). Such a
// pointer must follow its page when the page is re-sized and become null when
// the page is deleted or its store cleared or closed; otherwise it dangles.
#pragma once
#include <atomic>

#include "core/db/store/page_store.h"

// Told the page's new data pointer, or null when the page is gone (the
// registration then ends). 'key' is what the follower was registered with.
using DamPageFollower = void (*)(void* key, void* newData);

// Follows the page whose data is 'data' (a page of an open store) for 'key';
// replaces the key's earlier registration. Null data (or an address in no open
// store) only ends the registration.
void DAM_FollowPage(void* key, DamPageFollower follower, const void* data);

// The common case: a pointer to a page header, kept current by the store.
class PagePointer {
 public:
  PagePointer() = default;
  PagePointer(const PagePointer&) = delete;
  PagePointer& operator=(const PagePointer&) = delete;
  ~PagePointer() { DAM_FollowPage(this, nullptr, nullptr); }

  void* Get() const { return ptr_.load(); }
  // Points at the page of 'header' (null: none) and follows it from now on.
  void Set(void* header);

 private:
  static void Follow(void* key, void* newData);
  std::atomic<void*> ptr_{nullptr};
};
