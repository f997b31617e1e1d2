// Signal candidates of a box command in the edit batch.
#include "core/editops/edit_batch_sig_candidates.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/line_list.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_point_index.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

namespace {

// The live signal vias by element number, from one walk over the nets.
std::unordered_map<int32_t, SigVia*> ViasByNumber(DDMContext* ctx) {
  // Vias numbered 0 are left out, and if a number turns up twice the first via met keeps it, as
  // try_emplace does not overwrite.
  std::unordered_map<int32_t, SigVia*> out;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr;
  DDMLHead* vias = nets ? DDM_SigToDDMV(ctx, nets) : nullptr;
  const DDMLRec* r = vias ? DDML_Records(vias) : nullptr;
  for (int32_t i = 0, n = vias ? vias->count : 0; i < n; ++i)
    if (auto* v = static_cast<SigVia*>(const_cast<void*>(r[i].source)); v && v->elementNo != 0)
      out.try_emplace(v->elementNo, v);
  // The map took the source pointers out of the records, so the lists can go before it is used.
  if (vias) MemFree(ctx->owner, vias, "SigCandidateKind");
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (cond) DDM_DelSelCondition(ctx, cond);
  return out;
}

void Tell(int op, int32_t elementNo, int32_t bytes = 0, const void* data = nullptr) {
  TZMC_UpdateData(TZMC_GetClient(), op, kPageCodeSigString, 0, 0, elementNo, 0, 0, 0, bytes, data);
}

void AskRedraw() { TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr); }

// The string's record as it goes out.
void TellUpdated(const SigStringData* s, SigCandidateKind::Sent sent) {
  const int32_t used = SigCandidateKind::UsedBytes(*s);
  if (sent == SigCandidateKind::Sent::kUsed) return Tell(kTzmcUpdate, s->elementNo, used, s);
  // The buffer starts as zeros and is sized for two points more than are used: with 3 in use it
  // has room for 5, and the last two go out as zeros. The string itself is not enlarged.
  std::vector<char> payload(size_t(SigStringBytes(std::max(s->used, 0) + 2)), 0);
  std::memcpy(payload.data(), s, size_t(std::max(used, 0)));
  Tell(kTzmcUpdate, s->elementNo, int32_t(payload.size()), payload.data());
}

}  // namespace

SigCandidateKind::~SigCandidateKind() = default;

int32_t SigCandidateKind::UsedBytes(const SigStringData& s) {
  // A negative count is taken as 0, and the cap at length keeps a reader of the record inside it.
  return std::min<int32_t>(SigStringBytes(std::max(s.used, 0)), s.length);
}

bool SigCandidateKind::Hold(DDMContext* ctx, plat::Hwnd view, uint32_t mark, const std::vector<int32_t>& segments,
                            const std::vector<int32_t>& vias) {
  if (!ctx || (segments.empty() && vias.empty())) return false;
  // Set before any lookup, so the edit counts as held, and has to be ended, even if none of the
  // named elements is found.
  held_ = true;
  // One mark serves the whole kind: Commit clears this value from everything held, so calls to
  // Hold before the same end must pass the same mark.
  mark_ = mark;
  if (!vias.empty()) {
    const auto byNumber = ViasByNumber(ctx);
    for (const int32_t no : vias)
      if (auto it = byNumber.find(no); it != byNumber.end()) {
        it->second->status |= mark;
        vias_.push_back(no);
      }
  }
  if (!segments.empty()) {
    const SigPointKeyIndex points(ctx);
    std::unordered_set<const SigStringData*> done;
    for (const int32_t key : segments) {
      SigStringData* s = points.String(key);
      // Keys 11 and 12 on one string both lead to the same record; the second insert fails, so the
      // string is locked once and only 11 is kept to find it by.
      if (!s || !done.insert(s).second) continue;
      s->status |= mark;
      strings_.push_back(key);
      Tell(kTzmcLock, s->elementNo);
    }
  }
  EditBatchArea{}.Invalidate(view, true);
  AskRedraw();
  return true;
}

void SigCandidateKind::Changed(const SigStringData* s, int32_t point, Sent sent) {
  // The first call for a string decides: after (s, 11, kUsed), a call (s, 12, kSpareSlots) is
  // ignored, and the record goes out as kUsed, found by point 11.
  if (s && told_.insert(s->elementNo).second) changed_.push_back({point, sent});
}

bool SigCandidateKind::Commit(DDMContext* ctx, EditBatchArea&) {
  if (!held_) return false;
  // Built anew because records may have moved since Hold; a key that no longer leads to a string
  // is skipped without a notice.
  const SigPointKeyIndex points(ctx);
  for (const Change& c : changed_)
    if (const SigStringData* s = points.String(c.point)) TellUpdated(s, c.sent);
  if (!vias_.empty()) {
    const auto byNumber = ViasByNumber(ctx);
    for (const int32_t no : vias_)
      if (auto it = byNumber.find(no); it != byNumber.end()) it->second->status &= ~mark_;
  }
  for (const int32_t key : strings_)
    if (SigStringData* s = points.String(key)) {
      s->status &= ~mark_;
      Tell(kTzmcUnlock, s->elementNo);
    }
  // With the lists emptied as well, a second Commit returns false and sends nothing, and the kind
  // can hold again.
  held_ = false;
  strings_.clear();
  vias_.clear();
  changed_.clear();
  told_.clear();
  return true;
}

bool SigCandidateKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }
