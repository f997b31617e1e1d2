// The physical net display panel's list and field (see phys_net_panel_data.h).
#include "editor/nets/phys_net_panel_data.h"

#include <utility>

// Each access takes the lock for one whole test, copy or move, so no caller keeps a reference into
// the list or the field.
bool PhysNetPanelData::HasList() const {
  std::lock_guard<std::mutex> g(lock_);
  return list_ != nullptr;
}

void PhysNetPanelData::SetList(std::unique_ptr<NetNameList> list) {
  std::lock_guard<std::mutex> g(lock_);
  list_ = std::move(list);
}

void PhysNetPanelData::FreeList() { SetList(nullptr); }

bool PhysNetPanelData::CopyList(NetNameList* out) const {
  std::lock_guard<std::mutex> g(lock_);
  if (!list_) return false;
  *out = *list_;
  return true;
}

// Tests again under the lock: a view handed back after FreeList must not revive the list.
void PhysNetPanelData::KeepList(const NetNameList& list) {
  std::lock_guard<std::mutex> g(lock_);
  if (list_) *list_ = list;
}

void PhysNetPanelData::SetField(std::string sjis) {
  std::lock_guard<std::mutex> g(lock_);
  field_ = std::move(sjis);
}

std::string PhysNetPanelData::Field() const {
  std::lock_guard<std::mutex> g(lock_);
  return field_;
}

// Built at the first call; C++ makes that initialisation thread-safe.
PhysNetPanelData& NETS_PhysNetPanel() {
  static PhysNetPanelData data;
  return data;
}
