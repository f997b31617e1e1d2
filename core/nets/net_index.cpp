// The net-number index: net number -> positions of its net groups in the
// root's net list, one index per store, so finding a net's groups costs no
// walk of the list.
//
// NOTES ON THE DESIGN
//
// (1) The index is derived, never stored: it lives in this process beside
//     the store and is rebuilt from the list whenever the store was opened,
//     cleared (loading a design, a template, the pack) or closed since it was
//     built (the work file's generation tells).
// (2) Net groups join the list only at its end. The index remembers how many
//     entries it covers and takes in the new ones at the next look-up, so
//     adding a net costs one entry, not a rebuild.
// (3) A hit is checked against the list before it is trusted: the entry at
//     every position given must still name a net group of that number. A
//     list that was compacted, sorted or had an entry blanked fails the check
//     or has fewer entries than covered, and the index is rebuilt. Deleting a
//     net group therefore needs no call here. A net number is written into a
//     listed group only by the load fix-ups and the netlist update, which
//     forget the index.
// (5) One net number normally has one group; a design file may still carry
//     two, and a walk sees both, so the index keeps every position.
// (4) The list itself is never reordered here: walks see the nets in the
//     order they always did.
#include "core/nets/net_index_internal.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "core/db/store/root_pages.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/net_walk_internal.h"

namespace {

struct NetIndex {
  uint64_t generation = 0;  // WPS_Generation() when built
  DAMPageNo root = 0;       // the root page it was built from
  int32_t covered = 0;      // list entries taken in
  std::unordered_map<int32_t, std::vector<int32_t>> at;  // net number -> list positions, ascending
};

std::mutex g_mutex;
std::map<WPSHandle, NetIndex>& Indexes() {
  static auto* m = new std::map<WPSHandle, NetIndex>;
  return *m;
}

void Rebuild(NetIndex& index, DAMPageNo root) {
  index.generation = WPS_Generation();
  index.root = root;
  index.covered = 0;
  index.at.clear();
}

NetGrpData* GroupAt(DDMContext* ctx, PCBInfData* root, int32_t i) {
  return static_cast<NetGrpData*>(RootEntryPage(ctx, root, kRootNetList, i, kNetGrpPageList));
}

// Takes in the list entries from 'covered' on (note 2).
void CatchUp(DDMContext* ctx, PCBInfData* root, NetIndex& index) {
  int32_t count = root->lists[kRootNetList].count;
  for (int32_t i = index.covered; i < count; ++i) {
    if (const NetGrpData* grp = GroupAt(ctx, root, i)) index.at[grp->netNo].push_back(i);
  }
  index.covered = count;
}

}  // namespace

namespace {

// The index's positions of netNo, each checked against the list (note 3);
// false when the root is missing.
bool Positions(DDMContext* ctx, int32_t netNo, PCBInfData** rootOut, std::vector<int32_t>* out) {
  // The root is opened before the index is locked: under the lock only pages
  // are read, so the lock is never held around another one.
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  *rootOut = root;
  out->clear();
  if (!root) return false;
  DAMPageNo rootNo = DAM_GetPageNo(ctx->dam, root);
  std::lock_guard<std::mutex> lock(g_mutex);
  NetIndex& index = Indexes()[ctx->dam->store];
  if (index.generation != WPS_Generation() || index.root != rootNo || index.covered > root->lists[kRootNetList].count) {
    Rebuild(index, rootNo);
  }
  for (int pass = 0; pass < 2; ++pass) {
    CatchUp(ctx, root, index);
    auto it = index.at.find(netNo);
    if (it == index.at.end()) return true;
    bool current = true;
    for (int32_t i : it->second) {
      const NetGrpData* grp = GroupAt(ctx, root, i);
      current = current && grp && grp->netNo == netNo;
    }
    if (current || pass == 1) {
      if (current) *out = it->second;
      return true;
    }
    Rebuild(index, rootNo);  // note 3: the list changed under the index
  }
  return true;
}

}  // namespace

NetGrpData* NetIndexFind(DDMContext* ctx, int32_t netNo) {
  PCBInfData* root = nullptr;
  std::vector<int32_t> at;
  if (!Positions(ctx, netNo, &root, &at) || at.empty()) return nullptr;
  return GroupAt(ctx, root, at.front());
}

std::vector<int32_t> NetIndexPositions(DDMContext* ctx, int32_t netNo) {
  PCBInfData* root = nullptr;
  std::vector<int32_t> at;
  Positions(ctx, netNo, &root, &at);
  return at;
}

void NetIndexForget(DDMContext* ctx) {
  if (!ctx || !ctx->dam) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  Indexes().erase(ctx->dam->store);
}
