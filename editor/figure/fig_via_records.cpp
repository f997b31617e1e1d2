// Figure via records and their addition to the work list.
//
// NOTES ON THE DESIGN
// (1) The name field holds 14 bytes; every copy is bounded by it, so a name
//     read from a record without its zero never runs into the next field.
#include "editor/figure/fig_via_records.h"

#include <cstring>

#include "core/tables/via_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_work_list.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kNameBytes = sizeof(QNFigRec{}.u.via.name);

void PutName(QNFigRec* rec, const char* name) {
  char* out = rec->u.via.name;
  std::memset(out, 0, kNameBytes);
  if (!name) return;
  size_t n = 0;
  while (n < kNameBytes - 1 && name[n]) {
    const bool pair = plat::SjisIsLeadByte(static_cast<unsigned char>(name[n]));
    if (pair && (n + 1 >= kNameBytes - 1 || !name[n + 1])) break;
    n += pair ? 2 : 1;
  }
  std::memcpy(out, name, n);
}

}  // namespace

QNFigRec* PdvSetViaData(QNFigRec* rec, int32_t viaNo, int32_t attr1, int32_t attr2, FmtXY centre, const char* name,
                        int16_t level) {
  if (!rec) return rec;
  rec->tableNo = viaNo;
  rec->p.pos.x = centre.x;
  rec->p.pos.y = centre.y;
  PutName(rec, name);
  rec->phNet = attr1;
  rec->lgNet = attr2;
  rec->pinNo = level;
  return rec;
}

QNFigRec* PdvMakeNewVia(int16_t kind, QNFigRec* rec, int32_t viaNo, int32_t attr1, int32_t attr2, FmtXY centre,
                        const char* name, int16_t level) {
  if (!rec) return rec;
  const int32_t elementNo = rec->elementNo;
  *rec = QNFigRec{};
  rec->kind = kind;
  rec->elementNo = elementNo;
  return PdvSetViaData(rec, viaNo, attr1, attr2, centre, name, level);
}

int PdlWorkAddActiveVia(int32_t mode, int32_t attr1, int32_t attr2, FmtXY centre) {
  std::lock_guard hold(PdlWorkLock());
  void* vias = TVT_Get_TvtClass();
  QNFigRec rec{};
  PdvMakeNewVia(kFigKindVia, &rec, vias ? TVT_Get_ActiveQNViaNo(vias) : 0, attr1, attr2, centre, nullptr, -1);
  const int32_t at = PdlWorkAppend(rec, kFigKindVia, 0, 0, static_cast<int16_t>(mode));
  if (at < 0) return 0;
  PdlWorkList& w = PdlWorkGet();
  w.lastPosition = at;
  PdvPaintVia(nullptr, PdlWorkRecords(w) + at, 0);
  w.nextIndex = at + 1;
  return 1;
}
