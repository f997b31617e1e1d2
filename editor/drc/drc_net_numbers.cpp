// Net number assignment: closing the physical net table to final numbers,
// writing them back into the design, and the order of the net comparison
// files.
//
// Every closing operation reads and writes the entries of the flattened
// table directly (DrcNet_Flatten first); an entry once in state 0x10 holds
// its final number in 'group' and is never changed again. The net-file
// command's pin numbers are kept here, beside the records, instead of in a
// field of the pin records, so the command leaves the design as it was.
#include "editor/drc/drc_net_numbers.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_check_shapes.h"
#include "core/tables/check_levels.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_net_files.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_run.h"

namespace {

constexpr int32_t kFirstNewNetNo = 20000;
constexpr int32_t kFirstPlainNetNo = 1000;  // physical nets without net comparison
constexpr int kVoteNets = 50;
constexpr int32_t kLogicNetListMax = 10000;

int32_t g_newNetNo = kFirstNewNetNo;
DDMLHead* g_sigVias = nullptr;
std::unordered_map<const QNFigRec*, int32_t> g_pinTable;
int32_t g_logicNetsForTest = 0;

std::vector<DrcPhysNetEntry>& Entries() {
  DrcNet_Flatten();
  return DrcNet_Table().entries;
}

bool Valid(int32_t n) { return n >= 0 && n < static_cast<int32_t>(DrcNet_Table().entries.size()); }

// The final number of a table number; negative numbers stay.
int32_t Final(int32_t v) {
  if (v < 0) return v;
  int32_t group = -1;
  int16_t state = 0;
  DrcNet_GetGroup(v, &group, &state);
  return group;
}

// ---- Walks over the design's records ---------------------------------------------

template <typename Fn>
void ForEachRecord(int kind, int chain, int32_t key, Fn fn) {
  for (DataPH* p = dam_PrevPage(nullptr, kind, chain, key); p; p = dam_PrevPage(p, kind, chain, key)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(QNFigRec)); i < n; ++i)
      if (!FigIsDeleted(recs[i])) fn(recs[i]);
  }
}

template <typename Fn>
void ForEachPin(Fn fn) {
  ForEachRecord(kKindPartPins, 0, 0, fn);
}
template <typename Fn>
void ForEachFigureVia(Fn fn) {
  ForEachRecord(kKindFigVias, 0, 0, fn);
}
template <typename Fn>
void ForEachSignalVia(Fn fn) {
  if (!g_sigVias) return;
  DDMLRec* entries = DDML_Records(g_sigVias);
  for (int32_t i = 0; i < g_sigVias->count; ++i) fn(entries[i].fig);
}

// The check levels from 'first' up.
template <typename Fn>
void ForEachCheckLevel(DDMContext* ctx, int16_t first, Fn fn) {
  DataPH* levels = TLV_Of(ctx);
  if (!levels) return;
  const int32_t n = drcLevelsInUse(levels);
  for (int32_t k = first; k <= n; ++k)
    if (TLV_Get_DrcMode(levels, static_cast<int16_t>(k)) == 0) fn(static_cast<int16_t>(k));
}

// The live fill pages of a level, each with its page data.
template <typename Fn>
void ForEachFill(int16_t level, Fn fn) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 1, level); p; p = dam_PrevPage(p, kKindPlanes, 1, level)) {
    if ((p->status & kPlanePageDeleted) || FigPageRecordCount(p, sizeof(PzbRec)) < 1) continue;
    fn(p, static_cast<PzbRec*>(DAM_GetPageData(p))->head);
  }
}

void CloseAll() {
  DrcNet_CloseState(kDrcNetNoPin, -1);
  DrcNet_CloseState(kDrcNetOnePin, -1);
  DrcNet_CloseState(kDrcNetPinCopper, 0);
  DrcNet_CloseState(kDrcNetPins, -1);
}

void FinalRecNets(int32_t count) {
  std::vector<int32_t>& nets = DrcNet_RecNets();
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(nets.size()); ++k) nets[k] = Final(nets[k]);
}

// The signal lines of a level: their check shapes carry the table numbers;
// the final ones go back into the signal strings.
void ApplySignalLines(DDMContext* ctx, int16_t level) {
  DrcTable<DRCLA> lines;
  DrcSLinConv_Lin(ctx, level, &lines);
  for (int32_t i = 0; i < lines.count; ++i) {
    const int32_t net = Final(lines[i].net);
    lines[i].net = net < 0 ? -1 : net;
  }
  if (lines.count > 0) DDM_DrcRefrectToSigLine(ctx, lines.data(), 0, lines.count - 1);
}

// The part list and the pin-record file; the record count.
uint32_t PinRecords(plat::Hwnd owner, bool pinTable) {
  std::vector<DrcPartEntry> parts;
  DrcNet_CollectParts(&parts, 0);
  return pinTable ? DrcNet_WriteNetTmp2(owner, 1, parts) : DrcNet_WriteNetTmp(owner, 0, parts);
}

// The open entries of one state by group and by logical net, so that
// closing every group of a run costs one pass over the table instead of one
// per group. Lists hold entry numbers in ascending order; an entry closed or
// robbed of its logical net since stays listed and is skipped by its state
// and net.
class GroupIndex {
 public:
  GroupIndex(std::vector<DrcPhysNetEntry>& t, uint16_t state) : t_(t), state_(state) {
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].state != state) continue;
      members_[t[i].group].push_back(static_cast<int32_t>(i));
      if (t[i].logicalNet >= 0) byNet_[t[i].logicalNet].push_back(static_cast<int32_t>(i));
    }
  }

  // Closes e's group as 'value'; -1 when e has no group or another state.
  int Renumber(int32_t e, int32_t value) {
    const int32_t group = OpenGroup(e);
    if (group < 0) return -1;
    Close(group, value);
    return 0;
  }

  // Closes every open entry of e's logical net as that net; -1 when e has no
  // logical net or another state.
  int ByLogicNet(int32_t e) {
    if (e < 0 || e >= static_cast<int32_t>(t_.size())) return -1;
    const DrcPhysNetEntry& at = t_[static_cast<size_t>(e)];
    const int32_t net = at.logicalNet;
    if (net < 0 || at.state != state_) return -1;
    for (int32_t i : byNet_[net]) {
      DrcPhysNetEntry& x = t_[static_cast<size_t>(i)];
      if (x.state == state_ && x.logicalNet == net) x = {kDrcNetNumbered, net, x.logicalNet};
    }
    return 0;
  }

  // Closes e's group as its pins' majority logical net (ties: the net met
  // first in table order; none: a new number) and takes that net from every
  // other open entry, so no later group wins it too.
  int Vote(int32_t e, int32_t* newNetNo) {
    const int32_t group = OpenGroup(e);
    if (group < 0) return -1;
    struct Tally {
      int32_t net, count;
    };
    std::vector<Tally> tally;
    const int32_t pinMax = DrcNet_PinNetMax();
    for (int32_t i : members_[group]) {
      const DrcPhysNetEntry& x = t_[static_cast<size_t>(i)];
      if (i > pinMax || x.state != state_ || x.logicalNet < 0) continue;
      auto it = std::find_if(tally.begin(), tally.end(), [&](const Tally& c) { return c.net == x.logicalNet; });
      if (it != tally.end())
        ++it->count;
      else if (static_cast<int>(tally.size()) < kVoteNets)
        tally.push_back({x.logicalNet, 1});
    }
    int32_t winner;
    if (tally.empty()) {
      winner = (*newNetNo)++;
    } else {
      const Tally* best = &tally[0];
      for (const Tally& c : tally)
        if (c.count > best->count) best = &c;
      winner = best->net;
    }
    Close(group, winner);
    const auto robbed = byNet_.find(winner);
    if (robbed != byNet_.end())
      for (int32_t i : robbed->second) {
        DrcPhysNetEntry& x = t_[static_cast<size_t>(i)];
        if (x.state == state_ && x.logicalNet == winner) x.logicalNet = -1;
      }
    return 0;
  }

 private:
  int32_t OpenGroup(int32_t e) const {
    if (e < 0 || e >= static_cast<int32_t>(t_.size())) return -1;
    const DrcPhysNetEntry& x = t_[static_cast<size_t>(e)];
    return x.group >= 0 && x.state == state_ ? x.group : -1;
  }
  void Close(int32_t group, int32_t value) {
    for (int32_t i : members_[group]) {
      DrcPhysNetEntry& x = t_[static_cast<size_t>(i)];
      if (x.state == state_ && x.group == group) x = {kDrcNetNumbered, value, x.logicalNet};
    }
  }

  std::vector<DrcPhysNetEntry>& t_;
  uint16_t state_;
  std::unordered_map<int32_t, std::vector<int32_t>> members_;
  std::unordered_map<int32_t, std::vector<int32_t>> byNet_;
};

}  // namespace

int32_t& DrcNet_NewNetNo() { return g_newNetNo; }

void DrcNet_SetSignalViaList(DDMLHead* list) { g_sigVias = list; }

// ---- Closing the table ------------------------------------------------------------

int16_t DrcNet_GetGroup(int32_t n, int32_t* group, int16_t* state) {
  if (!Valid(n)) {
    *group = -1;
    *state = 0;
    return -1;
  }
  const DrcPhysNetEntry& e = Entries()[static_cast<size_t>(n)];
  *group = e.group;
  *state = static_cast<int16_t>(e.state);
  return 0;
}

void DrcNet_CloseState(int16_t state, int16_t value) {
  for (DrcPhysNetEntry& e : Entries())
    if (e.state == static_cast<uint16_t>(state)) e = {kDrcNetNumbered, value, e.logicalNet};
}

int DrcNet_RenumberGroup(int16_t state, int32_t e, int32_t value) {
  if (!Valid(e)) return -1;
  return GroupIndex(Entries(), static_cast<uint16_t>(state)).Renumber(e, value);
}

int DrcNet_GroupByLogicNet(int16_t state, int32_t e, int32_t) {
  if (!Valid(e)) return -1;
  return GroupIndex(Entries(), static_cast<uint16_t>(state)).ByLogicNet(e);
}

int DrcNet_VoteLogicNet(int16_t state, int32_t e, int32_t* newNetNo) {
  if (!Valid(e)) return -1;
  return GroupIndex(Entries(), static_cast<uint16_t>(state)).Vote(e, newNetNo);
}

int DrcNet_AssignLogicNets(int32_t count) {
  const std::vector<int32_t>& nets = DrcNet_RecNets();
  GroupIndex open(Entries(), kDrcNetPins);
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(nets.size()); ++k)
    if (nets[k] >= 0) open.ByLogicNet(nets[k]);
  CloseAll();
  FinalRecNets(count);
  return 0;
}

int DrcNet_AssignPhysNets(int32_t count, bool compare) {
  const std::vector<int32_t>& nets = DrcNet_RecNets();
  GroupIndex open(Entries(), kDrcNetPins);
  int32_t numbered = 0;
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(nets.size()); ++k) {
    if (nets[k] < 0) continue;
    if (compare)
      open.Vote(nets[k], &DrcNet_NewNetNo());
    else if (open.Renumber(nets[k], kFirstPlainNetNo + numbered) == 0)
      ++numbered;
  }
  CloseAll();
  FinalRecNets(count);
  return 0;
}

// ---- The design's records ---------------------------------------------------------

void DrcNet_ApplyNetNumbers(DDMContext* ctx) {
  auto apply = [](QNFigRec& r) { r.phNet = Final(r.phNet); };
  ForEachPin(apply);
  ForEachFigureVia(apply);
  ForEachSignalVia(apply);
  if (!ctx) return;
  ForEachCheckLevel(ctx, 1, [&](int16_t level) {
    ForEachRecord(kKindFigLines, 1, level, apply);
    ApplySignalLines(ctx, level);
  });
  ForEachCheckLevel(ctx, 0, [](int16_t level) {
    ForEachFill(level, [](DataPH*, PzbHead& head) { head.phNet = Final(head.phNet); });
  });
}

void DrcNet_ClearPhysNets(DDMContext* ctx) {
  auto clear = [](QNFigRec& r) { r.phNet = -1; };
  ForEachFigureVia(clear);
  ForEachSignalVia(clear);
  ForEachCheckLevel(ctx, 1, [&](int16_t level) { ForEachRecord(kKindFigLines, 1, level, clear); });
}

int DrcNet_UpdateLogicNets(DDMContext* ctx, int32_t errorCount) {
  if (errorCount == 0) {
    ForEachFigureVia([](QNFigRec& r) {
      if (r.phNet > 0) r.lgNet = r.phNet;
    });
    ForEachCheckLevel(ctx, 0, [](int16_t level) {
      ForEachRecord(kKindFigLines, 1, level, [](QNFigRec& r) {
        if (r.phNet >= 0) r.lgNet = r.phNet;
      });
    });
  }
  if (!ctx) return 1;
  ForEachCheckLevel(ctx, 0, [&](int16_t level) {
    ForEachFill(level, [&](DataPH* page, PzbHead& head) {
      // The key moves the page into its key chain; the walk follows the level chain.
      if (head.phNet >= 0) DAM_SetPageKey(ctx->dam, DAM_GetPageData(page), 3, head.phNet);
    });
  });
  return 1;
}

int DrcNet_ApplyPlaneNets(DDMContext* ctx) {
  ForEachCheckLevel(ctx, 1, [](int16_t level) {
    ForEachFill(level, [](DataPH* page, PzbHead& head) {
      const int32_t key = dam_Get_key_of_DataPH(page, 3);
      if (head.phNet < 0 || key < 1) return;
      DrcNet_RenumberGroup(kDrcNetNumbered, head.phNet, key);
      DrcNet_RenumberGroup(kDrcNetPinCopper, head.phNet, key);
    });
  });
  return 1;
}

int32_t DrcNet_CountPhysNets(plat::Hwnd, int32_t count) {
  const std::vector<int32_t>& nets = DrcNet_RecNets();
  count = std::clamp(count, 0, static_cast<int32_t>(nets.size()));
  std::vector<DrcNetNameEntry> names;
  DrcNet_MakeNetNameList(nullptr, nets.data(), count, &names, 0);
  return static_cast<int32_t>(names.size());
}

int32_t DrcNet_MaxLineWidth(DDMContext* ctx) {
  void* t = TLL_Of(ctx);
  int32_t most = 0;
  for (int32_t k = 1, n = t ? TLL_Get_ZLinTbl_UseNum(t) : 0; k <= n; ++k)
    most = std::max(most, TLL_Get_ZLinWidth(ctx, t, k));
  return most;
}

int32_t Drc_LogicNetCount() {
  if (g_logicNetsForTest > 0) return g_logicNetsForTest;
  auto* list = static_cast<int32_t*>(MemAlloc(nullptr, kLogicNetListMax * sizeof(int32_t), "Drc_LogicNetCount"));
  if (!list) return 0;
  int32_t count = 0;
  std::unordered_set<int32_t> seen;
  ForEachPin([&](QNFigRec& r) {
    if (r.lgNet == -1 || count >= kLogicNetListMax || !seen.insert(r.lgNet).second) return;
    list[count++] = r.lgNet;
  });
  MemFree(nullptr, list, "Drc_LogicNetCount");
  return count;
}

void Drc_SetLogicNetCountForTest(int32_t count) { g_logicNetsForTest = count; }

// ---- The files ------------------------------------------------------------------------

int DrcNet_OutputRunFiles(DDMContext* ctx, plat::Hwnd view, int, const DRCParam* param) {
  if (!param) return 0;
  DrcNet_SetWrapWidth(param->netListDigits);
  DrcNet_NewNetNo() = DrcRun_NewNetNo();
  const int32_t count = static_cast<int32_t>(PinRecords(view, false));
  if (count == 0) {
    DrcNet_RemoveTmp();
    return 0;
  }
  const bool compare = (param->flags & kDrcNetCompare) != 0;
  const int skipDuplicates = (param->flags & kDrcNoDuplicatePins) ? 1 : 0;
  DrcNet_AssignPhysNets(count, compare);
  const DrcOutputSlot* out = param->outputs;
  if (out[kDrcOutEmptyPins].on) DrcNet_WritePinFile(0, count, view, out[kDrcOutEmptyPins].path, skipDuplicates);
  if (out[kDrcOutIndex].on) DrcNet_WriteIdxFile(0, count, view, out[kDrcOutIndex].path);
  DrcNet_ApplyNetNumbers(ctx);
  if (out[kDrcOutNet].on) {
    DrcNet_WriteNetFile(view, 0, count, out[kDrcOutNet].path, skipDuplicates, compare ? 1 : 0);
    DrcNet_RememberNetFile(out[kDrcOutNet].path);
  }
  DrcNet_RemoveTmp();
  return 1;
}

int DrcNet_SetPinTable() {
  DrcNet_Reset();
  g_pinTable.clear();
  int32_t highest = -1;
  ForEachPin([&](QNFigRec& r) {
    const int32_t n = DrcNet_AddPin(r.pinNo, r.lgNet);
    if (r.pinNo >= 0) DrcNet_Table().entries[static_cast<size_t>(n)].state = kDrcNetPins;
    g_pinTable[&r] = n;
    highest = std::max(highest, r.lgNet);
  });
  g_newNetNo = std::max(kFirstNewNetNo, highest + 1);
  return 0;
}

int32_t DrcNet_PinTableNumber(const QNFigRec* pin) {
  const auto it = g_pinTable.find(pin);
  return it == g_pinTable.end() ? -1 : it->second;
}

int DrcNet_OutNetFile(plat::Hwnd owner, const char* path) {
  const int32_t count = static_cast<int32_t>(PinRecords(owner, true));
  if (count == 0) {
    DrcNet_RemoveTmp();
    return 0;
  }
  DrcNet_AssignLogicNets(count);
  DrcNet_WriteNetFile(owner, 1, count, path, 0, 1);
  DrcNet_RemoveTmp();
  return 1;
}
