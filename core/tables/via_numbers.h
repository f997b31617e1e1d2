// Via numbers of defined vias: for a signal via or a pin of a placed part
// that stands for a defined via, the generated via row (number 1024 up)
// whose drill and pads realise the defined via on exactly the layers it
// connects. Each function computes the row from the defined-via, level,
// hole and via-layer tables and the lines (and planes) of the net at the
// via, finds an equal generated row or adds one, and gives its number.
//
// Results: 1 (or the via number) done, 0 not done (no row, no defined via,
// no drill covering the span, no level taking a pad), -1 the defined via
// lacks an aperture the via needs, -2 a via layer cannot be disconnected
// because a line of the net reaches the point there. Records are written
// only on success (and for the fallback numbers said below).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"
#include "core/tables/via_table.h"

// The plane test the via numbers ask on negative levels: non-zero when
// (x, y) lies inside a plane of the net on the level. The editing layer
// installs it at load; until then no point lies inside a plane.
using ViaPlaneTest = int (*)(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int16_t level, int32_t mode);
QNT_API void TVT_SetViaPlaneTest(ViaPlaneTest test);

// ---- Signal vias -----------------------------------------------------------------

// Recomputes the via's number for defined via d (below 1: the one of the
// via's current row). Without a defined via the fallback (when 1 or more)
// becomes the via's number and the result is 0. level (above 0) gets the
// connected pad whatever the lines say. With lineSwitch off every pad that
// is not fixed is the unconnected one; lineMode is the skip-marked flag of
// the line test.
QNT_API int DDM_SetViaNewViaNo(DDMContext* ctx, int32_t netNo, SigVia* via, int32_t d, int32_t fallback,
                               int16_t level, int32_t lineSwitch, int32_t lineMode);
// As DDM_SetViaNewViaNo; with planeSwitch 1 or more a level where a plane of
// the net holds the via connects it (a fixed connected pad).
QNT_API int DDM_SetViaNewViaNo_PlnCheck(DDMContext* ctx, int32_t netNo, SigVia* via, int32_t d, int32_t fallback,
                                        int16_t level, int32_t lineSwitch, int32_t planeSwitch, int32_t lineMode);
// For vias of defined via d (1 or more) on the check's conversions: 2 when
// the via's number changed, 1 when it stayed, 0, -1.
QNT_API int dRC_SetViaNewViaNo(DDMContext* ctx, int32_t netNo, SigVia* via, int32_t d, int32_t ignored,
                               int16_t level, int32_t lineSwitch, int32_t lineMode);

// ---- Pins (pin figure records of placed parts) ---------------------------------------

// As DDM_SetViaNewViaNo for a pin, which may connect one layer without a
// drill. Without a defined via the fallback (when 1 or more) is written and
// the result is 1. 2 when the pin's number changed, 1 when it stayed, 0, -1.
QNT_API int DDM_SetPinNewViaNo(DDMContext* ctx, int32_t netNo, QNFigRec* pin, int32_t d, int32_t fallback,
                               int16_t level, int32_t lineSwitch, int32_t lineMode);
// For pins made from check data: every level lies inside the drill; with
// padCheck on, the defined via must have an unconnected or clearance pad on
// some level. 1 (number written), 0, -1.
QNT_API int DDM_dRC_SetViaNewViaNo(DDMContext* ctx, int32_t netNo, QNFigRec* pin, int32_t d, int32_t ignored,
                                   int16_t level, int32_t lineSwitch, int32_t lineMode, int32_t padCheck);
// Refreshes a pin on a generated row: every pad inside the drill becomes
// the unconnected one. 1, 0, -1.
QNT_API int DDM_PinViaNoUpdate(DDMContext* ctx, QNFigRec* pin);

// ---- Numbers for points (nothing is written) --------------------------------------------

// A via of defined via d between levels a and b, both connected; the base
// via's row gives the starting pads (none below 1). The number, 0, -1.
QNT_API int32_t DDM_SigPlaceGetDefVia2ViaNo(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d,
                                            int32_t baseViaNo, int32_t lineSwitch, int16_t levelA, int16_t levelB);
QNT_API int32_t DDM_SigPlaceGetDefVia2ViaNo_PlnCheck(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d,
                                                     int32_t baseViaNo, int32_t lineSwitch, int32_t planeSwitch,
                                                     int16_t levelA, int16_t levelB);
QNT_API int32_t DDM_SigPlaceGetDefVia2ViaNo2(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d,
                                             int32_t baseViaNo, int32_t lineSwitch);
// A via of defined via d placed at the point: levels selected in the level
// list connect where a plane of the net holds the point.
QNT_API int32_t DDM_SigTViaHaichi_GetViaNo(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d);
// Connects (connect 1) or disconnects (0) generated via viaNo on via layer
// t at the point; fixed 1 keeps that pad through later recomputations. The
// number, 0, -1, -2.
QNT_API int32_t DDM_Tdv_ViaNoUpdate_Pin(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t ignored,
                                        int32_t viaNo, int32_t t, int32_t connect, int32_t fixed);
// As DDM_Tdv_ViaNoUpdate_Pin for a signal via; through 1 asks for a drill
// through every layer.
QNT_API int32_t DDM_Tdv_ViaNoUpdate_Via(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t through,
                                        int32_t viaNo, int32_t t, int32_t connect, int32_t fixed);
// The row's defined via recomputed at (x, y) for the net. The number, 0, -1.
QNT_API int32_t DDM_Tdv_GetNewViaNo_ViaTbl(DDMContext* ctx, const QNViaTblRec* row, int32_t through, int32_t x,
                                           int32_t y, int32_t netNo);
// The row with the pads of defined via d refreshed (kinds kept). The number, 0.
QNT_API int32_t DDM_Tdv_MakeViaTblRec(DDMContext* ctx, int32_t d, const QNViaTblRec* row);

// What the concurrent-design client hands over with a pin: its second field
// is the pin figure record.
struct CmfPinHolder {
  void* owner;
  QNFigRec* pin;
};
// The row of the given pads with the defined via and drill of the pin's
// current row; a row that had to be added is reported to the member client.
// The number, 0.
QNT_API int32_t DDM_cmfTViaMakeNewVia(DDMContext* ctx, const uint32_t words[kViaLayerRows],
                                      const CmfPinHolder* holder);

// ---- Inner-layer connection of pins ------------------------------------------------------

#pragma pack(push, 4)
struct PinInnNetEntry {
  int32_t selected;
  DAMPageNo netPage;  // the net group's page
  char netName[64];   // trailing blanks cut
};
struct PinInnViaLayerEntry {
  int32_t selected;
  int32_t viaLayer;  // 1..128
  int16_t layer;
  char name[34];  // the via layer's name, trailing blanks cut
};
// A heap block: the counts, then count entries.
struct PinInnNetList {
  int32_t count;
  int32_t selectedCount;
  PinInnNetEntry entries[1];
};
struct PinInnViaLayerList {
  int32_t count;
  int32_t selectedCount;
  PinInnViaLayerEntry entries[1];
};
#pragma pack(pop)

// The request of the inner-layer connection: mode 1 connects with a thermal
// pad, 0 clears.
struct PinInnConnParam {
  int32_t mode;
  PinInnNetList* nets;
  PinInnViaLayerList* viaLayers;
};

// Non-zero when the request's via-layer list holds a chosen entry for via
// layer index vl.
QNT_API int DDM_PinInnNetExist(const PinInnConnParam* lists, int32_t vl);
// The pin's generated via viaNo with the chosen via layers of the request
// made thermal (mode 1) or clear (mode 0); counter grows by one per level
// changed. The number, 0, -1.
QNT_API int32_t DDM_PinInnConnect_GetNewViaNo(DDMContext* ctx, int32_t viaNo, const PinInnConnParam* lists,
                                              QNFigRec* pin, int32_t* counter);
