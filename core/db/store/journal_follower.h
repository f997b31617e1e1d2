// What an index kept beside the store (the redraw's, the picks') needs to
// follow the store's change journal (store_journal.h): the pages it read,
// each with what the index made of it and a hash of its fields and data, so
// that on its next use it reads again only the pages written since.
//
// A use: sync first (WPS_JournalSync, before anything is read), then either
// build (record the lookups, Watch or Drain what each owner read, Built) or
// Follow the journal to the sync, indexing again the owners whose pages
// changed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/db/store/page_store.h"
#include "core/db/store/store_journal.h"

class JournalFollower {
 public:
  // What a page was read for: the lists the index walked (a change builds
  // it again), or an owner of the index's own (a use >= 0 and a position).
  static constexpr int32_t kLists = -1;

  explicit JournalFollower(WPSHandle store);
  WPSHandle Store() const { return store_; }
  // False once the store was opened, cleared or closed since this was made:
  // nothing read of it before is used again.
  bool Current() const;

  // Records the pages this thread looks up while alive, for Drain.
  class Recording {
   public:
    explicit Recording(JournalFollower& f);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
  };
  // Watches page p for (use, at). A page read for the lists and then owned
  // (own) is the owner's; one read for two owners is the lists'.
  void Watch(const DataPH* p, int32_t use, int32_t at, bool own);
  // Watches the pages looked up since the last drain for (use, at).
  void Drain(int32_t use, int32_t at);

  // The build is over; it read the store as of journal generation
  // 'journal' (0: the store is not watched, Follow always fails).
  void Built(uint64_t journal);
  // Before Built: what is watched now was read by the build.
  bool Building() const { return !built_; }
  // Brings the watched pages up to generation 'journal' (just synced):
  // redo(use, at) once for each owner a written page of which changed, with
  // the lookups recorded (drain them for the owner). False when the index
  // must be built again: the journal cannot tell, a page of the lists
  // changed, a watched page is gone, or redo said so.
  bool Follow(uint64_t journal, const std::function<bool(int32_t use, int32_t at)>& redo);
  // The last Follow found the store written anywhere since the sync before
  // (watched or not): what the index does not watch may have changed.
  bool StoreWritten() const { return written_; }

 private:
  struct Watched {
    int32_t use;
    int32_t at;
    uint32_t from = 0, to = 0;  // where the page lay when read
    uint64_t hash = 0;
  };
  std::vector<DAMPageNo> PagesIn(const std::vector<WpsRange>& ranges) const;

  WPSHandle store_;
  uint64_t generation_;
  uint64_t journal_ = 0;
  bool built_ = false;
  bool written_ = true;
  std::vector<DataPH*> seen_;  // pages looked up since the last drain
  std::unordered_map<DAMPageNo, Watched> watched_;
  std::vector<std::pair<uint32_t, DAMPageNo>> byOffset_;  // as built, ascending
  std::map<uint32_t, DAMPageNo> movedTo_;                 // pages found moved or watched since
};
