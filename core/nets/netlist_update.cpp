/*
 * Compares a netlist read in again with the nets of the design and then applies the differences.
 * DDM_NetListUpdate_NetCompare runs once for each new net, picks the design net sharing the most
 * pins and records pin changes and renumbering; DDM_NetListUpdate_DelNetCheck then lists the
 * design nets that none of them picked. The passes share their findings through status bits on net
 * groups, pin references and new pins, and through the two lists in NetListUpdParam. Entries for a
 * kept net carry its new name while net deletions carry the design's name, so the delete phase
 * belongs before DDM_NetListUpdate_NameChange and the add phase after it.
 */
#include "core/nets/netlist_update.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/nets/comb_sort_internal.h"
#include "core/nets/counted_block_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_group_siglin.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/netlist_edit_delpin.h"
#include "core/nets/netlist_edit_nets.h"
#include "core/nets/netlist_edit_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

struct NetListPinIndex {
  std::unordered_map<std::string, std::vector<int32_t>> groups;  // pin key -> net-list positions, in order
};

namespace {

constexpr const char* kCaption = "DDM_NetListUpdate";
constexpr size_t kKeyAssignBytes = 16;

// Reads at most the given bytes, so a field without a terminator is fine. Trailing blanks go,
// leading ones stay.
std::string Cut(const char* field, size_t bytes) {
  std::string s(field, strnlen(field, bytes));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The fixed width of 16 keeps the two names apart: without it "U1" with pin "23" and "U12" with
// pin "3" would both give "U123". It also makes keys from the new netlist and from the design
// comparable although their fields differ in size.
std::string Key(const char* assign, size_t assignBytes, const char* pin, size_t pinBytes) {
  std::string a = Cut(assign, assignBytes);
  a.resize(kKeyAssignBytes, ' ');
  return a + Cut(pin, pinBytes);
}

std::string NewPinKey(const NetListNewPin& p) {
  return Key(p.assignName, kNewPinAssignBytes, p.pinName, kNewPinNameBytes);
}

// "assign-pin" of the cut names, cut at a character boundary to the field.
void AssPinText(char* field, const std::string& assign, const std::string& pin) {
  const std::string joined = assign + "-" + pin;
  std::memset(field, 0, kNetChgTextBytes);
  NetNameCopy(field, kNetChgTextBytes, joined.c_str());
}

bool AddChange(NetListUpdParam* p, int32_t kind, const char* netName, const char* assPinName) {
  NetListChangeEntry* e = CountedBlockAppend<NetListChangeEntry>(p->change, nullptr, kCaption);
  if (!e) return false;
  e->kind = kind;
  NetNameCopy(e->netName, sizeof e->netName, netName);
  // Copies the full field width, so the caller must pass a buffer of kNetChgTextBytes, as
  // AssPinText fills it, and not a shorter string.
  if (assPinName) std::memcpy(e->assPinName, assPinName, kNetChgTextBytes);
  e->number = p->change->count;
  return true;
}

bool AddRename(NetListUpdParam* p, const NetGrpData& from, const NetListNewNet& to) {
  NetListRenameEntry* e = CountedBlockAppend<NetListRenameEntry>(p->rename, nullptr, kCaption);
  if (!e) return false;
  e->oldNo = from.netNo;
  NetNameCopy(e->oldName, sizeof e->oldName, NetGrpNameText(from.netName).c_str());
  e->newNo = to.netNo;
  NetNameCopy(e->newName, sizeof e->newName, Cut(to.netName, kNetNameBytes).c_str());
  return true;
}

// The design pin's key, "" when its part or part pin is missing; *assign and
// *pin get the cut names.
std::string DesignKey(DDMContext* ctx, const PinRef& ref, std::string* assign, std::string* pin) {
  if (!DDM_GetSymPinRec(ctx, ref)) return {};
  char a[kAssPinAssignBytes + 1] = {}, p[kAssPinPinBytes + 1] = {};
  if (!dDM_GetAssPinNameSplit(ctx, ref, a, p)) return {};
  if (assign) *assign = Cut(a, sizeof a);
  if (pin) *pin = Cut(p, sizeof p);
  // The padding makes this at least 16 bytes long, so an empty result can only mean a missing pin,
  // even when the assign name itself is empty.
  return Key(a, sizeof a, p, sizeof p);
}

// Chooses the design net that continues the new net and marks it matched, so that a later new net
// cannot take it as well. Expects the new net's pins sorted, since DDM_NetListUpdate_MatchPins
// relies on it.
NetGrpData* FindNet(DDMContext* ctx, const NetListUpdParam* param, NetListNewNet* net) {
  NetGrpData* best = nullptr;
  int32_t bestCount = 0, bestTotal = 0;
  // The nets to look at: all, or those sharing a pin key with the new net.
  std::vector<int32_t> order;
  const int32_t nets = NetListCount(ctx);
  if (param && param->pinIndex) {
    for (int32_t k = 0; k < net->pinCount; ++k) {
      const auto found = param->pinIndex->groups.find(NewPinKey(NewNetPins(net)[k]));
      if (found != param->pinIndex->groups.end()) order.insert(order.end(), found->second.begin(), found->second.end());
    }
    // A net sharing several pins with the new one was collected once per pin. Sorting and removing
    // repeats restores net-list order, on which the choice between equal candidates depends.
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
  } else {
    for (int32_t g = 0; g < nets; ++g) order.push_back(g);
  }
  for (int32_t g : order) {
    NetGrpData* grp = g < nets ? NetListGroup(ctx, g) : nullptr;
    if (!grp || (grp->status & kNetGrpMatched)) continue;
    int32_t total = 0;
    const int32_t count = DDM_NetListUpdate_MatchPins(ctx, net, grp, &total);
    // All new pins found ends the search at once, even when the design net has further pins;
    // DDM_NetListUpdate_NetCompare records those for deletion.
    if (count == net->pinCount) {
      grp->status |= kNetGrpMatched;
      return grp;
    }
    if (count <= 0) continue;
    // More matched pins win; on a tie the net whose record total is closer to the new pin count
    // wins, and the earlier one if that is equal too. For a new net of 5 pins, 3 matches among 6
    // records (off by 1) beat 3 among 8 (off by 3), but 4 among 20 beat both.
    const bool better = !best || count > bestCount ||
                        (count == bestCount && (bestTotal == 0 || std::abs(total - net->pinCount) <
                                                                      std::abs(bestTotal - net->pinCount)));
    if (better) {
      best = grp;
      bestCount = count;
      bestTotal = total;
    }
  }
  if (best) best->status |= kNetGrpMatched;
  return best;
}

bool HasKind(const NetListChange* c, int32_t kind) {
  for (int32_t i = 0; c && i < c->count; ++i)
    if (ChangeEntries(const_cast<NetListChange*>(c))[i].kind == kind) return true;
  return false;
}

bool Ask(plat::Hwnd owner, int text) {
  return plat::MessageBox(owner, QNT_LoadString(text), QNT_LoadString(kStrNetEdtCaption), plat::MB_OKCANCEL) ==
         plat::IDOK;
}

}  // namespace

NetListPinIndex* DDM_NetListUpdate_IndexBuild(DDMContext* ctx) {
  auto* index = new NetListPinIndex;
  for (int32_t g = 0, nets = ctx ? NetListCount(ctx) : 0; g < nets; ++g)
    if (NetGrpData* grp = NetListGroup(ctx, g))
      ForEachLivePinRefOf(ctx, grp, [&](int32_t, int32_t, PinRef& ref) {
        const std::string key = DesignKey(ctx, ref, nullptr, nullptr);
        std::vector<int32_t>& at = index->groups[key];
        // Groups are walked in rising order, so comparing with the last position is enough to
        // enter a net once per key. Pins without a key get no position.
        if (!key.empty() && (at.empty() || at.back() != g)) at.push_back(g);
        return false;
      });
  return index;
}

// Clear a pinIndex that still holds this pointer, because FindNet reads through it whenever it is
// not null.
void DDM_NetListUpdate_IndexFree(NetListPinIndex* index) { delete index; }

int DDM_NetListUpdate_PinKeyCmp(const char* assignA, const char* pinA, const char* assignB, const char* pinB) {
  return Key(assignA, kNewPinAssignBytes, pinA, kNewPinNameBytes)
      .compare(Key(assignB, kNewPinAssignBytes, pinB, kNewPinNameBytes));
}

void DDM_NetListUpdate_PinSort(NetListNewNet* net) {
  if (!net) return;
  NetListNewPin* pins = NewNetPins(net);
  EdtCombSort(
      net->pinCount,
      [&](int32_t i, int32_t j) {
        return DDM_NetListUpdate_PinKeyCmp(pins[i].assignName, pins[i].pinName, pins[j].assignName,
                                           pins[j].pinName) > 0;
      },
      [&](int32_t i, int32_t j) { std::swap(pins[i], pins[j]); });
}

// Needs the pins sorted by key. Besides counting, it rewrites the matched bits of the new pins and
// the kPinRefNotInNew bits of the group's references, so both describe the latest call only.
int32_t DDM_NetListUpdate_MatchPins(DDMContext* ctx, NetListNewNet* net, NetGrpData* grp, int32_t* records) {
  NetListNewPin* pins = NewNetPins(net);
  for (int32_t k = 0; k < net->pinCount; ++k) pins[k].flags &= ~kNewPinMatched;
  int32_t count = 0, total = 0;
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef)) total += SigPageCount(ctx, page);
  ForEachLivePinRefOf(ctx, grp, [&](int32_t, int32_t, PinRef& ref) {
    const std::string key = DesignKey(ctx, ref, nullptr, nullptr);
    if (key.empty()) return false;
    ref.status |= kPinRefNotInNew;
    for (int32_t k = 0; k < net->pinCount; ++k) {
      const int cmp = key.compare(NewPinKey(pins[k]));
      // A new pin already taken is not counted twice, but a second design reference with the same
      // key is still cleared of kPinRefNotInNew and so not recorded for deletion.
      if (pins[k].flags & kNewPinMatched) {
        if (cmp == 0) ref.status &= ~kPinRefNotInNew;
        continue;
      }
      if (cmp == 0) {
        ref.status &= ~kPinRefNotInNew;
        pins[k].flags |= kNewPinMatched;
        ++count;
        break;
      }
      // The new pins rise by key, so no later one can be equal. With new pins A-1, A-2 and B-1,
      // design pin A-3 passes the first two, stops at B-1 and keeps kPinRefNotInNew.
      if (cmp < 0) break;
    }
    return false;
  });
  if (records) *records = total;
  return count;
}

int DDM_NetListUpdate_NetCompare(DDMContext* ctx, NetListUpdParam* param, NetListNewNet* net) {
  if (!ctx || !param || !net) return -1;
  DDM_NetListUpdate_PinSort(net);
  NetGrpData* grp = FindNet(ctx, param, net);
  const std::string name = Cut(net->netName, kNetNameBytes);
  NetListNewPin* pins = NewNetPins(net);
  char text[kNetChgTextBytes];
  if (!grp) {
    // An entry without pin text heads the new net and one entry per pin follows, so a net of three
    // pins gives four entries.
    if (!AddChange(param, kNetChgAddNet, name.c_str(), nullptr)) return -1;
    for (int32_t k = 0; k < net->pinCount; ++k) {
      AssPinText(text, Cut(pins[k].assignName, kNewPinAssignBytes), Cut(pins[k].pinName, kNewPinNameBytes));
      if (!AddChange(param, kNetChgAddNet, name.c_str(), text)) return -1;
    }
    return 1;
  }
  // FindNet may have tried other groups after the chosen one, which leaves the new pins' matched
  // bits describing the last group tried. Matching once more sets them for the chosen group before
  // they are read.
  DDM_NetListUpdate_MatchPins(ctx, net, grp, nullptr);
  for (int32_t k = 0; k < net->pinCount; ++k) {
    if (pins[k].flags & kNewPinMatched) continue;
    AssPinText(text, Cut(pins[k].assignName, kNewPinAssignBytes), Cut(pins[k].pinName, kNewPinNameBytes));
    if (!AddChange(param, kNetChgAddPin, name.c_str(), text)) return -1;
  }
  const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
  bool failed = ForEachLivePinRefOf(ctx, grp, [&](int32_t, int32_t, PinRef& ref) {
    if (!(ref.status & kPinRefNotInNew)) return false;
    std::string assign, pin;
    if (DesignKey(ctx, ref, &assign, &pin).empty()) return false;
    // A pin whose part has no assign name cannot be named in a change entry, so its reference is
    // marked deleted right here, without waiting for the user's confirmation.
    if (assign.empty()) {
      ref.status |= kSigStsDeleted;
      return false;
    }
    AssPinText(text, assign, pin);
    // True stops the walk, so failed ends up set exactly when an entry could not be added.
    return !AddChange(param, kNetChgDelPin, name.c_str(), text);
  });
  grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
  if (!failed && grp->netNo != net->netNo) failed = !AddRename(param, *grp, *net);
  return failed ? -1 : 0;
}

// Call it after the last new net was compared; a design net whose new net is still to come has no
// matched bit and would be listed for deletion.
int DDM_NetListUpdate_DelNetCheck(DDMContext* ctx, NetListUpdParam* param) {
  if (!ctx || !param) return 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    if (grp && !(grp->status & kNetGrpMatched) &&
        !AddChange(param, kNetChgDelNet, NetGrpNameText(grp->netName).c_str(), nullptr))
      return 0;
  }
  return 1;
}

// Each group and figure is looked up once by its old number, so swaps work: with 3 to 5 and 5 to
// 3, the group that becomes 5 is not visited again. Applying the same list a second time would map
// the numbers once more.
int DDM_NetListUpdate_NameChange(DDMContext* ctx, NetListUpdParam* param) {
  NetListRename* r = param ? param->rename : nullptr;
  if (!ctx || !r) return 1;
  auto NewNumber = [&](int32_t old) -> const NetListRenameEntry* {
    for (int32_t i = 0; i < r->count; ++i)
      if (RenameEntries(r)[i].oldNo == old) return &RenameEntries(r)[i];
    return nullptr;
  };
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    const NetListRenameEntry* e = grp ? NewNumber(grp->netNo) : nullptr;
    if (!e) continue;
    grp->netNo = e->newNo;
    std::memset(grp->netName, 0, kNetNameBytes);
    std::memset(grp->secondName, 0, kNetNameBytes);
    NetNameCopy(grp->netName, kNetNameBytes, Cut(e->newName, kNetNameBytes).c_str());
    NetNameCopy(grp->secondName, kNetNameBytes, Cut(e->newName, kNetNameBytes).c_str());
  }
  // Numbers have just changed, so a net index made before this point no longer fits the groups.
  NetIndexForget(ctx);
  // The pin figures follow their nets.
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k)
    if (SymPlace* part = SymPartAt(ctx, k))
      ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
        for (int32_t i = 0, m = PinRecCount(ctx, page); i < m; ++i) {
          auto* rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
          if (!rec || (rec->status & kFigDeleted) || rec->lgNet <= 0) continue;
          if (const NetListRenameEntry* e = NewNumber(rec->lgNet)) rec->lgNet = e->newNo;
        }
      });
  return 1;
}

int DDM_NetListUpdate_DataUpdate(DDMContext* ctx, plat::Hwnd msgOwner, plat::Hwnd editOwner, NetListUpdParam* param,
                                 int deletePhase) {
  NetListChange* list = param ? param->change : nullptr;
  if (!ctx || !list || list->count <= 0) return 1;
  if (deletePhase) {
    // Pin deletions run in the other phase, but the question comes here, where cancelling still
    // leaves the design as it was.
    if (HasKind(list, kNetChgDelPin) && param->clearRoutes == 1 && !Ask(msgOwner, kStrNetUpdClearRoutes)) return 0;
    if (!Ask(msgOwner, kStrNetUpdStart)) return 0;
  }
  // Shared by all entries of the run, so the search for free net numbers goes on from where the
  // previous new net stopped.
  int32_t next = 1;
  for (int32_t i = 0; i < list->count; ++i) {
    NetListChangeEntry& e = ChangeEntries(param->change)[i];
    const std::string name = Cut(e.netName, kNetNameBytes);
    int16_t level = 0;
    int32_t lineNo = 0, routeLineNo = 0, ruleNo = 0;
    // The settings are read by name before the change and written back after it. A net without
    // any, such as one about to be made, gets the defaults from param.
    if (!DDM_GetNetGrpSigLinData(ctx, name.c_str(), &level, &lineNo, &routeLineNo, &ruleNo)) {
      level = param->ratsLevel;
      lineNo = param->ratsLineNo;
      routeLineNo = param->routeLineNo;
      ruleNo = param->ruleNo;
    }
    const std::string pin = Cut(e.assPinName, kNetChgTextBytes);
    int applied = -1;  // -1: not this phase
    int kind = 0;
    FmtXY end{};
    if (e.kind == kNetChgDelNet && deletePhase) {
      applied = DDM_EdtNetList_DelNet(ctx, editOwner, name.c_str());
    } else if (!deletePhase && e.kind == kNetChgAddNet) {
      // The heading entry makes no net. The first pin entry after it does, through
      // DDM_EdtNetList_AddNet, which adds later pins to the net it then finds.
      if (pin.empty()) e.done = 0;
      else applied = DDM_EdtNetList_AddNet(ctx, editOwner, name.c_str(), pin.c_str(), level, lineNo, &next);
    } else if (!deletePhase && e.kind == kNetChgDelPin) {
      applied = param->clearRoutes
                    ? DDM_EdtNetList_DelPin2(ctx, editOwner, name.c_str(), pin.c_str(), level, lineNo, &kind, &end)
                    : DDM_EdtNetList_DelPin(ctx, editOwner, name.c_str(), pin.c_str(), level, lineNo, &kind, &end);
    } else if (!deletePhase && e.kind == kNetChgAddPin) {
      applied = DDM_EdtNetList_AddPin(ctx, editOwner, name.c_str(), pin.c_str(), level, lineNo, &next);
    }
    // The first failure ends the run. Entries applied before it stay applied and keep done at 1,
    // while entries left to the other phase have applied at -1 and pass both tests.
    if (applied == 0) {
      plat::MessageBox(msgOwner, QNT_LoadString(kStrNetUpdFailed), QNT_LoadString(kStrNetEdtCaption), plat::MB_OK);
      return 0;
    }
    if (applied > 0) ChangeEntries(param->change)[i].done = 1;
    DDM_SetNetGrpSigLinData(ctx, name.c_str(), level, lineNo, routeLineNo, ruleNo);
  }
  return 1;
}
