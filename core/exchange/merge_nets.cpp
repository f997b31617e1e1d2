// The merge's transfer of the other design's via-table rows above the plain
// rows and of its net groups: each source net becomes a new net of the open
// design, renamed by its new number when its name is taken.
#include <cstdio>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_name.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_status.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kFirstGeneratedRow = 1024;

// The next net number no net group of the open design has.
int32_t TakeNetNumber(MergeRun& run) {
  int32_t n = MergeNextNetNo(run.info)++;
  while (DDM_GetNetGrpData(run.ctx, n)) n = MergeNextNetNo(run.info)++;
  return n;
}

}  // namespace

bool DDM_TPWMarge_ViaTbl(MergeRun& run, const DataPH*, const void* data) {
  ViaTableHead head;
  std::memcpy(&head, data, sizeof head);
  if (head.useNum < kFirstGeneratedRow) return true;
  // Rows 1024 up to the rows-in-use count itself: a via of the last row
  // would otherwise find no row to take.
  void*& rows = MergeList(run.info, kMergeGenVias);
  const char* first = static_cast<const char*>(data) + sizeof(ViaTableHead);
  for (int32_t k = kFirstGeneratedRow; k <= head.useNum; ++k) {
    if (!MergeListAppend(run, rows, first + static_cast<size_t>(k) * sizeof(QNViaTblRec), sizeof(QNViaTblRec))) {
      MemFree(run.owner, rows, run.caption);
      rows = nullptr;
      return false;
    }
  }
  return true;
}

bool DDM_TPWMarge_NetGrp(MergeRun& run, const DataPH* h, const void* data) {
  if (run.mode != kMergeAsIs) return true;
  NetGrpData src;
  std::memcpy(&src, data, sizeof src);
  if (src.netNo < 0) return false;
  run.currentNet = src.netNo;
  if (run.pass != 1) return true;
  if (!MergeAddNet(run, src.netNo, h->pageNo)) return false;
  const int32_t entry = MergeListCount(MergeList(run.info, kMergeNets)) - 1;

  int32_t number = TakeNetNumber(run);
  char name[kNetNameBytes] = {};
  std::memcpy(name, src.netName, strnlen(src.netName, sizeof name - 1));
  if (DDM_GetNetGrpData_Name(run.ctx, name)) {
    std::snprintf(name, sizeof name, "%d", number);
    while (DDM_GetNetGrpData_Name(run.ctx, name)) {
      number = TakeNetNumber(run);
      std::snprintf(name, sizeof name, "%d", number);
    }
  }
  NetGrpData* grp = DDM_NetGrpCreate(run.ctx, number, name, "", src.count);
  if (!grp) return false;
  grp->ratsLevel = src.ratsLevel;
  grp->ratsLineNo = src.ratsLineNo;
  grp->routeLineNo = src.routeLineNo;
  grp->ruleNo = src.ruleNo;
  const DAMPageNo page = DAM_GetPageNo(run.dam, grp);
  if (DDM_PCBInf_AddNetPage(run.ctx, grp) == 0) {
    DAM_DeletePage(run.dam, page);
    return false;
  }
  grp = static_cast<NetGrpData*>(DAM_GetPage(run.dam, page));
  EditNote n;
  n.code = kPageCodeNetGroup;
  n.level = number;
  n.bytes = int32_t(sizeof *grp);
  n.payload = grp;
  run.sink->Added(n);
  MergeNetEntry* e = MergeNetAt(run, entry);
  if (!e) return false;
  e->newNet = number;
  e->newPage = page;
  return true;
}
