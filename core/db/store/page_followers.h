// Pointers into pages kept beyond one call.
//
// What a command keeps between its steps by address (the tapers it took off
// a line until its take-back) must follow its page when the page is re-sized
// and end when the page is deleted or its store cleared or closed; otherwise
// it dangles. Tables and class pages are never kept so: every caller looks
// them up on a design context (its own, or the session's).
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
