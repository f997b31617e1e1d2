// Collecting a loaded shape's records for writing it to a part-library file
// again: the editor's writer walks these lists. In memory only.
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

#pragma pack(push, 4)
struct ChiOutRef {
  DataPH* page;
  void* record;
};
struct ChiOutList {
  int32_t count;
  int32_t pad;
  ChiOutRef entries[];
};
// A text entry: its page and record, then room for the writer's split pieces.
struct ChiOutText {
  DataPH* page;
  TextRec* record;
  char room[164];
};
struct ChiOutTextList {
  int32_t count;
  int32_t pad;
  ChiOutText entries[];
};
struct ChiOutPlaneList {
  int32_t count;
  int32_t pad;
  DataPH* pages[];
};
// Owned by the caller, zeroed before use; each list a MemAlloc block the
// caller frees with MemFree.
struct ChiOutCollect {
  int32_t kind;  // 2 once collected
  ChiOutList* vias;
  ChiOutList* lines;
  ChiOutTextList* texts;
  void* splitTexts;  // the writer's own
  ChiOutPlaneList* planes;
  int32_t height;
};
#pragma pack(pop)
static_assert(sizeof(ChiOutText) == 180);

// For the index page named by the first entry of the selection: the height
// of its shape page (PdpCHIOutHeight) or its records appended (the pad
// collector also sets the kind to 2). 1; 0 when the shape is not found.
QNT_API int PdpCHIOutHeight(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c);
QNT_API int DDM_PdpCHIOutVia(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c);
QNT_API int DDM_PdpCHIOutLin(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c);
QNT_API int DDM_PdpCHIOutTxt(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c);
QNT_API int DDM_PdpCHIOutPln(plat::Hwnd owner, const SelectObj* sel, DDMContext* ctx, ChiOutCollect* c);
// All four collections of the shape with that key (the height is not set).
QNT_API int cFM_SymHeight_CHIOutCollect(plat::Hwnd owner, int32_t shapeKey, DDMContext* ctx, ChiOutCollect* c);
