// Followers of process-wide page pointers (see the header), fed by the page
// store's move observer.
//
// NOTES ON THE DESIGN
// (1) Followers are called outside the registry's lock, so a follower may
//     register again without deadlock. The page store tells the observer from
//     the thread that moves the page, which holds the database lock while it
//     grows a shared table, so a reader on another thread sees the old or the
//     new address, never a freed one it has not been told about.
// (2) A cleared or closed store ends every registration into that store and
//     no other.
#include "core/db/store/page_followers.h"

#include <mutex>
#include <vector>

#include "core/db/store/page_store_internal.h"
#include "core/db/store/work_file_internal.h"

namespace {

struct Follow {
  void* key;
  DamPageFollower follower;
  WPSHandle store;
  DAMPageNo no;
};

std::mutex& Mutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::vector<Follow>& Follows() {
  static auto* v = new std::vector<Follow>;
  return *v;
}

void OnPageMoved(WPSHandle store, DAMPageNo no, void*, void* newData) {
  struct Call {
    void* key;
    DamPageFollower follower;
    void* data;
  };
  std::vector<Call> calls;
  {
    std::lock_guard<std::mutex> g(Mutex());
    auto& v = Follows();
    for (auto it = v.begin(); it != v.end();) {
      bool cleared = (no == 0);
      if (it->store == store && (cleared || it->no == no)) {
        void* now = cleared ? nullptr : newData;
        calls.push_back({it->key, it->follower, now});
        if (!now) {
          it = v.erase(it);
          continue;
        }
      }
      ++it;
    }
  }
  for (const Call& c : calls) c.follower(c.key, c.data);
}

}  // namespace

void DAM_FollowPage(void* key, DamPageFollower follower, const void* data) {
  static std::once_flag once;
  std::call_once(once, [] { DAM_AddPageMoveObserver(OnPageMoved); });
  WPSHandle store = data ? WPS_StoreOf(data) : nullptr;
  std::lock_guard<std::mutex> g(Mutex());
  auto& v = Follows();
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->key == key) {
      v.erase(it);
      break;
    }
  if (!store || !follower) return;
  v.push_back({key, follower, store, DAM_GetPageHeader(data)->pageNo});
}

void PagePointer::Set(void* header) {
  ptr_.store(header);
  DAM_FollowPage(this, Follow, header ? DAM_GetPageData(static_cast<DataPH*>(header)) : nullptr);
}

void PagePointer::Follow(void* key, void* newData) {
  static_cast<PagePointer*>(key)->ptr_.store(newData ? DAM_GetPageHeader(newData) : nullptr);
}
