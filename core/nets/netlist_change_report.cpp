// The member-client reports of the netlist commands (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Records are matched by their page code and element number, the key the
//     other members know them by; unnumbered records cannot be named to them
//     and are left out. Pins are matched by their page and index: the
//     commands move no part.
// (2) Only the words the commands change for a pin are compared: status and
//     work words carry marks that are never reported. Signal records are
//     only made and deleted by these commands; what else changes in them
//     (hidden and edit marks while they are redrawn) is never reported.
// (3) A snapshot taken while no report would reach anyone (no other member,
//     no recorder) copies nothing, and its report sends the flush alone: a
//     designer working alone does not pay for two walks of every pin and
//     signal record.
#include "core/nets/netlist_change_report.h"

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

namespace {

constexpr size_t kPinRecElementNo = 56;

struct Rec {
  uint32_t code;
  int32_t net;
  int32_t elementNo;
  bool live;
  std::vector<unsigned char> bytes;
};

// What note 2 compares of a pin: its via number, physical net and nets.
using PinWords = std::array<unsigned char, 24>;

struct Pin {
  uint32_t code;  // part pin or pin figure
  uint64_t key;   // page and index (pin and figure pages are pages of their own)
  int32_t elementNo;
  PinWords words;
  const void* record;  // valid only while the design is unchanged
  int32_t bytes;
};

uint64_t Key(uint32_t a, int32_t b) { return (uint64_t{a} << 32) | uint32_t(b); }

std::vector<unsigned char> Bytes(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  return {b, b + n};
}

void AddRec(std::vector<Rec>& out, uint32_t code, int32_t net, int32_t elementNo, uint32_t status, const void* rec,
            int32_t bytes) {
  if (elementNo != 0) out.push_back({code, net, elementNo, !(status & kSigStsDeleted), Bytes(rec, size_t(bytes))});
}

std::vector<Rec> SignalRecords(DDMContext* ctx) {
  std::vector<Rec> out;
  ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData* grp, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i)
      if (const auto* r = static_cast<const Rats*>(SigFixedSlot(page, kRatsBytes, i)))
        AddRec(out, kPageCodeRats, grp->netNo, r->elementNo, r->status, r, kRatsBytes);
    return false;
  });
  ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData* grp, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i)
      if (const auto* v = static_cast<const SigVia*>(SigFixedSlot(page, kSigViaBytes, i)))
        AddRec(out, kPageCodeSigVia, grp->netNo, v->elementNo, v->status, v, kSigViaBytes);
    return false;
  });
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      AddRec(out, kPageCodeSigString, grp->netNo, s->elementNo, s->status, s, s->length);
      return false;
    });
    return false;
  });
  return out;
}

std::vector<Pin> Pins(DDMContext* ctx) {
  std::vector<Pin> out;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part || !SymIsLive(ctx, part)) continue;
    ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
      const uint32_t no = uint32_t(DAM_GetPageNo(ctx->dam, page));
      for (int32_t i = 0; const SymPin* pin = SymPinAt(page, i); ++i) {
        PinWords words{};
        std::memcpy(words.data(), &pin->viaNo, 4);
        std::memcpy(words.data() + 4, &pin->physNet, 4 + sizeof pin->netPages);
        out.push_back({kPageCodeSymPin, Key(no, i), pin->elementNo, words, pin, kSymPinBytes});
      }
    });
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      const uint32_t no = uint32_t(DAM_GetPageNo(ctx->dam, page));
      for (int32_t i = 0, m = PinRecCount(ctx, page); i < m; ++i) {
        const char* rec = PinRecAt(ctx, page, i);
        if (!rec) break;
        PinWords words{};
        std::memcpy(words.data(), rec + kPinRecViaNo, 4);
        std::memcpy(words.data() + 4, rec + kPinRecPhysNet, 8);
        out.push_back({kPageCodePinFigure, Key(no, i), RecGet<int32_t>(rec, kPinRecElementNo), words, rec,
                       kPinRecBytes});
      }
    });
  }
  return out;
}

int Send(int operation, uint32_t code, int32_t net, int32_t elementNo, const std::vector<unsigned char>& payload) {
  TZMC_UpdateData(TZMC_GetClient(), operation, code, 0, net, elementNo, 0, 0, 0, int32_t(payload.size()),
                  payload.data());
  return 1;
}

}  // namespace

struct NetChangeSnapshot {
  bool wanted = false;  // note 3
  std::vector<Rec> records;
  std::unordered_map<uint64_t, PinWords> pins;  // note 1
};

NetChangeSnapshot* DDM_NetChange_Take(DDMContext* ctx) {
  auto* s = new NetChangeSnapshot;
  s->wanted = TZMC_ReportsWanted(TZMC_GetClient()) != 0;
  if (!ctx || !s->wanted) return s;
  s->records = SignalRecords(ctx);
  const std::vector<Pin> pins = Pins(ctx);
  s->pins.reserve(pins.size());
  for (const Pin& p : pins) s->pins.emplace(p.key, p.words);
  return s;
}

int32_t DDM_NetChange_Report(DDMContext* ctx, NetChangeSnapshot* snapshot, bool newRats) {
  int32_t sent = 0;
  if (ctx && snapshot && snapshot->wanted) {
    for (const Pin& p : Pins(ctx)) {
      const auto before = snapshot->pins.find(p.key);
      if (before != snapshot->pins.end() && before->second != p.words)
        sent += Send(kTzmcUpdate, p.code, 0, p.elementNo, Bytes(p.record, size_t(p.bytes)));
    }
    std::unordered_map<uint64_t, const Rec*> was, now;
    for (const Rec& r : snapshot->records) was.try_emplace(Key(r.code, r.elementNo), &r);
    const std::vector<Rec> current = SignalRecords(ctx);
    for (const Rec& r : current) now.try_emplace(Key(r.code, r.elementNo), &r);
    for (const Rec& r : snapshot->records) {
      const auto after = now.find(Key(r.code, r.elementNo));
      if (r.live && (after == now.end() || !after->second->live))
        sent += Send(kTzmcDelete, r.code, r.net, r.elementNo, r.bytes);
    }
    for (const Rec& r : current) {
      if (!r.live) continue;
      const auto before = was.find(Key(r.code, r.elementNo));
      if ((before == was.end() || !before->second->live) && (r.code != kPageCodeRats || newRats))
        sent += Send(kTzmcRegister, r.code, r.net, r.elementNo, r.bytes);
    }
  }
  delete snapshot;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return sent;
}
