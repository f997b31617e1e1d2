// Followers of module-wide page pointers (see the header), fed by the page
// store's move observer.
//
// NOTES ON THE DESIGN
// (1) Followers are called outside the registry's lock, so a follower may
//     register again (a module re-pointing itself) without deadlock.
// (2) A cleared or closed store drops every follower of that store.
#include "core/db/store/page_followers.h"

#include <mutex>
#include <vector>

#include "core/db/store/page_store_internal.h"

namespace {

struct Follow {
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
  std::vector<std::pair<DamPageFollower, void*>> calls;
  {
    std::lock_guard<std::mutex> g(Mutex());
    auto& v = Follows();
    for (auto it = v.begin(); it != v.end();) {
      bool cleared = (no == 0);
      if (it->store == store && (cleared || it->no == no)) {
        void* now = cleared ? nullptr : newData;
        calls.emplace_back(it->follower, now);
        if (!now) {
          it = v.erase(it);
          continue;
        }
      }
      ++it;
    }
  }
  for (auto& [f, data] : calls) f(data);
}

}  // namespace

void DAM_FollowPage(DamPageFollower follower, DAMHandle* h, const void* data) {
  static std::once_flag once;
  std::call_once(once, [] { DAM_AddPageMoveObserver(OnPageMoved); });
  std::lock_guard<std::mutex> g(Mutex());
  auto& v = Follows();
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->follower == follower) {
      v.erase(it);
      break;
    }
  if (!data || !h || !h->store) return;
  v.push_back({follower, h->store, DAM_GetPageNo(h, data)});
}
