// Part pages and part pins: finding pins by part and pin name, the net and
// status words of part pins and pin figure records, and the whole-design
// clears and refreshes the net input runs. Selection lists handed out here
// are new lists the caller frees with DDM_SelectObjFree.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// The editor's picked-part entry as the display-level checks read it.
struct SymPartRef {
  void* word0;            // not read here
  DataPH* recordPage;     // the part's record page (legacy kind 101)
  DataPH* pinFigurePage;  // the part's pin figure page (legacy kind 102)
};

// ---- Pin lookups ---------------------------------------------------------------

// The first SymPin of the part that owns entry (g, c) (its owner page) whose
// pin name equals pinName (trailing blanks cut, case counts), as entry 0 of a
// new list with owner = page and index of the given list's entry 0; a list
// without entries when no pin matches; null for a null list, a missing entry
// or a missing part page.
QNT_API SelectObj* DDM_GetSymPinDataFromPinName2(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c,
                                                 const char* pinName);
// The part by assign name (first live part agreeing, trailing blanks cut and
// case ignored, in at most 17 bytes), then its first pin (or, for ...3, every
// pin) of that pin name, owner = the part page and index 0. Null when no part.
QNT_API SelectObj* DDM_GetSymPinDataFromAssignPin(DDMContext* ctx, const char* assign, const char* pinName);
QNT_API SelectObj* DDM_GetSymPinDataFromAssignPin3(DDMContext* ctx, const char* assign, const char* pinName);
// Every pin figure record of the part owning entry c whose pin name equals
// pinName, owner words copied from entry c. Null for a null or empty list or a
// missing part page.
QNT_API SelectObj* DDM_GetPinQnDataFromPinName(DDMContext* ctx, SelectObj* sel, const char* pinName, int16_t c);
QNT_API SelectObj* DDM_GetPinQnDataFromAssignPin(DDMContext* ctx, const char* ignored, const char* pinName,
                                                 SelectObj* sel, int16_t c);

// ---- Net words -----------------------------------------------------------------

// The net number of the pin's logical slot (0-3) of entry c; -1 for a null
// selection, a page that is not a pin page, an empty slot or a missing net.
QNT_API int32_t DDM_GetSymPinLGNet(DDMContext* ctx, SelectObj* sel, int32_t slot, int16_t c);
// Stores a pin reference of the pin of entry c in the net (made when missing)
// and puts the net group into the pin's slot. flag 0 (the net input) gives the
// reference the file index 'value' and the net-input marks. netNo -1 does
// nothing and gives 1; else 1, or 0 for a null selection, a bad slot or a
// page that is not a pin page (the reference then stays registered).
QNT_API int DDM_SetSymPinLGNet(DDMContext* ctx, SelectObj* sel, int32_t slot, int32_t netNo, const char* name,
                               const char* name2, int flag, int32_t value, int16_t c);
// The net of logical slot 0 of the pin of entry 0, with the pin's physical
// net and the net's names (32 bytes each). Outputs start as -1, -1, "", "".
// 1; 0 for a null selection, a missing page, an empty slot or a missing net;
// -1 when the page is not a pin page.
QNT_API int DDM_SelPindefDataNetno(DDMContext* ctx, SelectObj* sel, int32_t ignored1, int32_t ignored2,
                                   int32_t* netNo, int32_t* physNet, char* name, char* name2);
// Logical net of the pin figure record of entry (g, c); -1 when none.
QNT_API int32_t DDM_GetPinQnLGNet(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c);
// Writes the logical net into the record of entry (g, c) and every live
// record of entry 0's page with the same pin name. 1, or 0.
QNT_API int DDM_SetPinQnLGNet(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c, int32_t value);
QNT_API int32_t DDM_GetPinQnPHNet(DDMContext* ctx, SelectObj* sel);
QNT_API int DDM_SetPinQnPHNet(DDMContext* ctx, SelectObj* sel, int32_t value);

// ---- Status words --------------------------------------------------------------

QNT_API uint32_t DDM_GetSymPinSts(DDMContext* ctx, SelectObj* sel);
QNT_API int DDM_SetSymPinSts(DDMContext* ctx, SelectObj* sel, uint32_t bits);
QNT_API int DDM_GetSymPinStsClear(DDMContext* ctx, SelectObj* sel, uint32_t bits);
QNT_API int DDM_SetPinQnSts(DDMContext* ctx, SelectObj* sel, uint32_t bits, int16_t c);
QNT_API int DDM_PinQnStsClear(DDMContext* ctx, SelectObj* sel, uint32_t bits);

// ---- Whole design (every pin of every live part) -------------------------------

// Each returns the number of records visited.
QNT_API int32_t DDM_AllSymPinStsClear(DDMContext* ctx, uint32_t bits);
QNT_API int32_t DDM_AllSymPinPHNetnoClear(DDMContext* ctx, int32_t value);
// Empties logical slot 'slot' of every pin, all four for a negative slot.
QNT_API int32_t DDM_AllSymPinLGNetPagenoClear(DDMContext* ctx, int32_t slot);
QNT_API int32_t DDM_AllPinQnNetinStsClear(DDMContext* ctx);
QNT_API int32_t DDM_AllPinQnPHNetnoClear(DDMContext* ctx, int32_t value);
QNT_API int32_t DDM_AllPinQnLGNetnoClear(DDMContext* ctx, int32_t value);
// Refreshes via numbers and points of the part pins from the pin figure
// records: the k-th distinct pin (a pin number counted once; pin numbers 0
// and below not at all) updates the k-th SymPin. Returns 1.
QNT_API int DDM_UpdateAllSymPinPnt_QnPin(DDMContext* ctx);
// 1 when any pin of the part of this record page has a logical net.
QNT_API int DDM_SymPinNetInfCheck(DDMContext* ctx, const DataPH* partRecordPage);

// ---- Display levels --------------------------------------------------------------

// Non-zero when the part shows anything on a displayed level of ctx's design:
// its pins first, then its shape's line, plane and text pages. The form
// without a design reads the session's, for callers not yet given theirs.
QNT_API int16_t Symbol_DispLevel_Check(DDMContext* ctx, const SymPartRef* ref);
QNT_API int16_t Symbol_DispLevel_Check(const SymPartRef* ref);
// 1 when a pin pad lies on one of the first three via display levels (the
// first slot without a level ends the test), else 0.
QNT_API int16_t Symbol_DispLevel_Check_pin(DDMContext* ctx, const SymPartRef* ref);
// 1 when a non-empty page of the shape of that kind lies on a shown level
// (the swap level for a mirrored part), else 0.
QNT_API int16_t Symbol_DispLevel_Check_line(DDMContext* ctx, const SymPartRef* ref);
QNT_API int16_t Symbol_DispLevel_Check_plane(DDMContext* ctx, const SymPartRef* ref);
QNT_API int16_t Symbol_DispLevel_Check_text(DDMContext* ctx, const SymPartRef* ref);
// The last pin figure page of the key-4 chain of the part's record page (the
// oldest such page), or null.
QNT_API DataPH* DDM_GetSymUsePinData(const SymPartRef* ref);
