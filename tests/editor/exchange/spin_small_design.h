// The design a routed result is read into by the fuzz target and the
// benchmark: levels 1 and 2 on layers 1 and 2, line rows 1 and 2 of 0.2 and
// 0.1 mm, via rows 1 ("VIA") and 2 ("VIA12") with lands on both, and nets
// "N0".."N<count-1>" (numbers 1 up), each made by a string on level 20.
#pragma once
#include <string>

#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"

namespace spin_test {

inline void SmallSpinDesign(DDMContext* ctx, int nets) {
  DataPH* levels = TLV_Get_TlvClass();
  LevelRec* rows = levels ? LevTbl_GetRowArray(levels) : nullptr;
  for (int32_t i = 1; rows && i <= TLV_Get_Level_UseNum(levels); ++i) {
    rows[i].layer = rows[i].number <= 2 ? rows[i].number : 0;
    rows[i].viaLayerIdx = rows[i].number;
  }
  void* lines = DDM_Open_LineLineTable(ctx);
  LineTbl_SetEntry(lines, 1, 0);
  LineTbl_SetWidth(lines, 1, 20000);
  LineTbl_SetEntry(lines, 2, 0);
  LineTbl_SetWidth(lines, 2, 10000);
  void* vias = DDM_Open_ViaTable(ctx);
  for (int32_t k = 1; k <= 2; ++k) {
    QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k);
    if (!r) continue;
    r->viaNo = k;
    r->setMode = kViaSetUser;
    r->convTarget = k == 1 ? 1 : 12;
    r->apt[1] = r->apt[2] = 3;
  }
  std::vector<char> s(size_t(SigStringBytes(2)));
  for (int n = 0; n < nets; ++n) {
    auto* head = reinterpret_cast<SigStringData*>(s.data());
    *head = SigStringData{};
    head->length = uint16_t(SigStringBytes(2));
    head->kind = kSigKindString;
    head->capacity = 2;
    head->used = 2;
    head->level = 20;
    SigStringPoint(s.data(), 0)->kind = kSigPointFirst;
    SigStringPoint(s.data(), 1)->kind = kSigPointLine;
    SigStringPoint(s.data(), 1)->y = 100;
    DAMPageNo no{};
    DDM_RegistorSigLine2(ctx, s.data(), n + 1, ("N" + std::to_string(n)).c_str(), "", &no);
  }
}

}  // namespace spin_test
