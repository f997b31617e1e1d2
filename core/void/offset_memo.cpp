#include "core/void/offset_memo.h"

#include <cstring>
#include <functional>
#include <new>

#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"

namespace {

// The bytes kept at most. The copies of the largest boards tried (some
// fourteen thousand plane pieces) take about a tenth of this; the limit only
// keeps a session of many designs or endless edits from growing without end.
constexpr size_t kPlaneOffsetMemoBytes = size_t{512} << 20;

template <typename T>
void Put(std::string& key, T v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

std::string OffsetMemoKey(const DataPH* page, int32_t width, bool inward) {
  const int32_t count = FigPageRecordCount(page, sizeof(PzbRec));
  std::string key;
  key.reserve(5 * sizeof(int32_t) + size_t(count) * sizeof(PzbRec));
  Put<int32_t>(key, inward ? 1 : 0);
  Put<int32_t>(key, width);
  Put<int32_t>(key, count);
  Put<int32_t>(key, page->key[0].value);
  Put<int32_t>(key, page->key[2].value);
  const size_t at = key.size();
  key.append(static_cast<const char*>(DAM_GetPageData(page)), size_t(count) * sizeof(PzbRec));
  // The net, work and element words of the contour heads are never read by
  // the offset, and the check renumbers the nets and the void sets them as
  // it stores a page: cleared, so that those pages keep their copies.
  for (int32_t i = 0; i < count; ++i) {
    PzbRec rec;
    std::memcpy(&rec, key.data() + at + size_t(i) * sizeof rec, sizeof rec);
    if (!PzbIsHead(rec.head.kind)) continue;
    rec.head.phNet = rec.head.work = rec.head.elementNo = 0;
    std::memcpy(key.data() + at + size_t(i) * sizeof rec, &rec, sizeof rec);
  }
  return key;
}

size_t OffsetMemo::DefaultHash(std::string_view key) { return std::hash<std::string_view>{}(key); }

OffsetMemo::OffsetMemo(size_t limitBytes, Hasher hash) : limit_(limitBytes), entries_(0, Hash{hash}) {}

DataPH* OffsetMemo::Find(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto at = entries_.find(key);
  if (at == entries_.end()) {
    ++counts_.misses;
    return nullptr;
  }
  Entry& e = at->second;
  void* copy = MemAllocUnfilled(nullptr, e.copy.size(), nullptr);
  if (!copy) return nullptr;
  std::memcpy(copy, e.copy.data(), e.copy.size());
  uses_.splice(uses_.begin(), uses_, e.use);
  ++counts_.hits;
  return static_cast<DataPH*>(copy);
}

void OffsetMemo::Keep(const std::string& key, const DataPH* copy) {
  if (!copy || key.size() + copy->pageSize > limit_) return;
  try {
    std::string bytes(reinterpret_cast<const char*>(copy), copy->pageSize);
    std::lock_guard<std::mutex> lock(mutex_);
    auto [at, added] = entries_.try_emplace(key);
    if (!added) {
      // Another thread made the same copy meanwhile: the one kept stands.
      uses_.splice(uses_.begin(), uses_, at->second.use);
      return;
    }
    try {
      uses_.push_front(&at->first);
    } catch (const std::bad_alloc&) {
      entries_.erase(at);
      throw;
    }
    at->second.copy = std::move(bytes);
    at->second.use = uses_.begin();
    counts_.bytes += Bytes(at->first, at->second);
    ++counts_.entries;
    while (counts_.bytes > limit_) DropOldest();
  } catch (const std::bad_alloc&) {
    // Not kept when memory is short; the caller has its copy all the same.
  }
}

void OffsetMemo::DropOldest() {
  auto at = entries_.find(*uses_.back());
  counts_.bytes -= Bytes(at->first, at->second);
  --counts_.entries;
  uses_.pop_back();
  entries_.erase(at);
}

void OffsetMemo::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  uses_.clear();
  counts_.bytes = 0;
  counts_.entries = 0;
}

void OffsetMemo::Follow(uint64_t generation) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation == generation_) return;
    generation_ = generation;
  }
  Clear();
}

OffsetMemoCounts OffsetMemo::Counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

OffsetMemo& PlaneOffsetMemo() {
  static OffsetMemo memo(kPlaneOffsetMemoBytes);
  return memo;
}
