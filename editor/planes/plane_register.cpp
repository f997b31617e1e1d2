// Plane registration.
//
// NOTES ON THE DESIGN
// (1) A plane that outgrew its page is first written onto a new page and
//     only then is the old page deleted: a store that cannot append leaves
//     the edited plane where it was.
// (2) The check runs on an image of the page to be (a heap block laid out
//     like the page), so a refusal touches nothing in the design.
// (3) Only a new plane takes an element number here; every plane stored is
//     announced and repainted by the edit batch of the command that stores
//     it (a new one through the plane kind's New).
#include "editor/planes/plane_register.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/db/planes/plane_class.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"

namespace {

constexpr int32_t kFirstPageBytes = 512;
constexpr uint32_t kNewPlaneBits = 0x4000 | 0x2000;
constexpr int16_t kCheckLevel = 1;

struct Image {
  DataPH* page = nullptr;
  explicit Image(int32_t bytes)
      : page(static_cast<DataPH*>(MemAlloc(SHELL_Port().ViewWindow(), size_t(bytes), "Plane Drc"))) {
    if (page) page->pageSize = uint32_t(bytes);
  }
  ~Image() {
    if (page) MemFree(SHELL_Port().ViewWindow(), page, "PlaneDrc");
  }
};

}  // namespace

int32_t PzbPageCapacity(int32_t bytes) { return bytes > int32_t(kDataPHBytes) ? (bytes - int32_t(kDataPHBytes)) / 40 : 0; }

int32_t PzbPageBytes(int32_t records) {
  int32_t bytes = kFirstPageBytes;
  while (PzbPageCapacity(bytes) < records && bytes < (1 << 30)) bytes *= 2;
  return bytes;
}

int PzbEditRegister(int32_t page, int16_t* outPage, int16_t mode) {
  PzbEditWork& w = PzbEditGet();
  if (!w.copy) return 0;
  DataPH& copy = *w.copy;
  if (TZMC_JoinedMembers(TZMC_GetClient()) > 1 && copy.cnt > kPzbConcurrentMaxRecords) {
    VIEW_MessageBox(SHELL_Port().ViewWindow(), "並行設計での塗り込み最大構成数を超えた為登録できません", "並行設計",
                    plat::MB_OK);
    return 0;
  }
  const int32_t use = page > 0 ? page : w.page;
  const bool existing = use > 0;
  DataPH* old = nullptr;
  int32_t angle = 0;
  int32_t bytes = 0;
  bool fresh = !existing;
  int32_t key3 = -1;
  if (existing) {
    old = dam_GetDataInPage(kKindPlanes, int16_t(use));
    if (!old) return 0;
    PzbEditRecalcArea(0);
    angle = dam_Get_cnt_of_DataPH(old) > 0 ? static_cast<const PzbRec*>(DAM_GetPageData(old))[0].head.hatchAngle : 0;
    bytes = dam_GetDataSize(kKindPlanes, int16_t(use));
    if (copy.cnt > PzbPageCapacity(bytes)) {
      fresh = true;
      while (PzbPageCapacity(bytes) < copy.cnt) bytes *= 2;
      key3 = dam_Get_key_of_DataPH(&copy, 3);
    }
  } else {
    PzbEditRecalcArea(1);
    angle = PzbGetHatchAngle(PZB_Get_PzbClass());
    bytes = PzbPageBytes(copy.cnt);
    copy.status |= kNewPlaneBits;
    PzbSetPlaneSerial(PZB_Get_PzbClass(), PzbGetPlaneSerial(PZB_Get_PzbClass()) + 1);
  }
  const int32_t lineNo = copy.cnt > 0 ? PzbEditRecs()[0].head.lineNo : w.lineNo;
  const int16_t level = int16_t(dam_Get_key_of_DataPH(&copy, 1));

  {
    Image image(bytes);
    if (!image.page) return 0;
    image.page->dataCode = kPageCodePlanePage;
    for (int k = 1; k <= 4; ++k) dam_Set_key_of_DataPH(image.page, k, dam_Get_key_of_DataPH(&copy, k));
    if (!PzbEditStore(image.page)) return 0;
    if (mode != kPzbRegisterNoCheck && PlaneDrc(image.page, kCheckLevel, lineNo, mode) == 1) return 0;
  }

  DataPH* target = old;
  int16_t serial = 0;
  if (fresh) {
    target = dam_AppendPage(kKindPlanes, bytes, level, 0, key3, 0, &serial);
    if (!target) return 0;
  }
  copy.max = PzbPageCapacity(bytes);
  PzbEditSetHatchAngle(angle);
  if (!PzbEditStore(target)) {
    if (fresh) dam_DeletePage(kKindPlanes, serial);
    return 0;
  }
  if (fresh) {
    // The old page goes only once the new one holds the plane.
    if (existing && dam_DeletePage(kKindPlanes, int16_t(use)) < 0) {
      dam_DeletePage(kKindPlanes, serial);
      return 0;
    }
    target = dam_GetDataInPage(kKindPlanes, serial);
    w.page = serial;
    if (outPage) *outPage = serial;
  }
  if (mode == kPzbRegisterNew) {
    int32_t no = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
    static_cast<PzbRec*>(DAM_GetPageData(target))[0].head.elementNo = no;
    PzbEditRecs()[0].head.elementNo = no;
  }
  w.target = *target;
  return 1;
}
