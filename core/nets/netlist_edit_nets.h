// Nets and pins added to and removed from the design by the netlist edit,
// with the signal data of a removed net.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Creates the net when no net group has the name (a number from
// DDM_EdtNetList_GetNewNetNo), then DDM_EdtNetList_AddPin; 1, or 0 when the
// net group could not be made.
QNT_API int DDM_EdtNetList_AddNet(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName,
                                  int16_t level, int32_t lineNo, int32_t* next);
// Adds every pin of the assigned name to the net: a pin reference, the pin
// tied to the net and, with a level and line number above 0, a rats to the
// nearest other pin of the net. 1 when a pin was added; 0 when none was
// found or a store failed (pins added before stay).
QNT_API int DDM_EdtNetList_AddPin(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName,
                                  int16_t level, int32_t lineNo, int32_t* next);
// The same for the first pin of the name, its rats running to (x, y).
QNT_API int DDM_EdtNetList_AddPin2(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName,
                                   int32_t x, int32_t y, int16_t level, int32_t lineNo, int32_t* next);
// Removes the net of that name: its pins untied, its signal data erased from
// the view, its pages and net group deleted, the root's list slots of gone
// pages emptied. 1 (also for an unknown name); 0 when a page deletion failed.
QNT_API int DDM_EdtNetList_DelNet(DDMContext* ctx, plat::Hwnd owner, const char* netName);
// Draws (0), erases (1) or repaints as they are (else) the net's rats,
// strings with their tapers and vias.
QNT_API void DDM_EdtNetList_NetDataDisp(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int stringMode,
                                        int viaMode, int ratsMode);
// Marks the chosen signal data of the net deleted (string tapers taken out);
// nothing repainted or reported.
QNT_API void DDM_EdtNetList_DeleteQVData(DDMContext* ctx, int32_t netNo, int strings, int vias, int rats);
// 1 when a net of that name has a live signal string.
QNT_API int DDM_EdtNetList_CountQVLine(DDMContext* ctx, const char* netName);
