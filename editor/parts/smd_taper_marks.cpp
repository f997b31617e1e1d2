// The pad and part marks of the SMD taper commands (see smd_taper_marks.h).
// A part's pins live on its pin pages (key 4 = the part's key); the part mark
// sits in the head word of the placed part's record.
#include "editor/parts/smd_taper_marks.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick_one.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"

namespace {

// The records a pin page holds, kept within the page's bytes.
int32_t PinCount(const DataPH* p) {
  const int64_t room = (int64_t{dam_Get_PageSize_of_DataPH(p)} - int64_t{sizeof(DataPH)}) / int64_t{sizeof(QNFigRec)};
  return static_cast<int32_t>(std::clamp<int64_t>(dam_Get_cnt_of_DataPH(p), 0, std::max<int64_t>(room, 0)));
}
QNFigRec* Pins(DataPH* p) { return reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + sizeof(DataPH)); }

template <typename Fn>
void ForEachLivePin(int32_t partKey, Fn fn) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindPartPins, 4, partKey); p; p = dam_PrevPage(p, kKindPartPins, 4, partKey)) {
    QNFigRec* pins = Pins(p);
    for (int32_t i = 0, n = PinCount(p); i < n; ++i)
      if (!FigIsDeleted(pins[i]) && !fn(pins[i])) return;
  }
}

}  // namespace

int32_t PdpPartKey(const DataPH* part) { return dam_Get_key_of_DataPH(part, 4); }

std::vector<int16_t> PdpLivePartSerials() {
  std::vector<int16_t> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindSymbol, 0, 0); p; p = dam_PrevPage(p, kKindSymbol, 0, 0))
    if (!(PdpSymRecord(p)->head & kPdpDeleted)) out.push_back(dam_GetPageNo(p));
  return out;
}

DataPH* PdpPartBySerial(int16_t serial) { return dam_GetDataInPage(kKindSymbol, serial); }

int PdpPinSetMark(int32_t pinNo, int set, uint32_t mask, int32_t partKey) {
  ForEachLivePin(partKey, [&](QNFigRec& pin) {
    if (pin.pinNo != pinNo) return true;
    pin.status = set ? (pin.status & ~uint32_t{0x4}) | mask : pin.status & ~mask;
    return false;
  });
  return 0;
}

void PdpPinClearMarks(uint32_t mask, int32_t partKey) {
  ForEachLivePin(partKey, [&](QNFigRec& pin) {
    pin.status &= ~mask;
    return true;
  });
}

void PdpMarkedPartsClearPins(uint32_t mask) {
  for (int16_t serial : PdpLivePartSerials()) {
    DataPH* part = PdpPartBySerial(serial);
    if (part && (PdpSymRecord(part)->head & kSmdPartMark)) PdpPinClearMarks(mask, PdpPartKey(part));
  }
}

void PdpRedrawMarkedParts() {
  // A context of its own for the aperture sizes: the caller may hold none.
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  const plat::Hwnd view = SHELL_Port().ViewWindow();
  for (int16_t serial : PdpLivePartSerials()) {
    DataPH* part = PdpPartBySerial(serial);
    if (!part) continue;
    PdpPinClearMarks(kSmdPinMark, PdpPartKey(part));
    SymbolRec* s = PdpSymRecord(part);
    if (!(s->head & kSmdPartMark)) continue;
    s->head &= ~kSmdPartMark;
    PdpSymInvalidate(ctx, view, part);
  }
  if (ctx) DDM_Close(ctx);
}
