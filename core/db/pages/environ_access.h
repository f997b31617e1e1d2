// Getters and setters of the environment table's fields.
//
// Two styles, as the callers have them: most take the table (ENV_Of of the
// caller's context) first; the rest take a design context and look the table
// up. Getters return the field, a point as one 64-bit value (x in the low
// half), a text or cursor as its address. Setters return what their group
// below says. A null table (or a design without one) gives 0 and stores
// nothing, except where noted.
#pragma once
#include <cstdint>

#include "core/db/pages/environ_table.h"
#include "core/qnt_api.h"

// ---- Setters that return the previous value ---------------------------------

QNT_API int32_t ENV_GetDefRate(EnvironTable* env);
QNT_API int32_t ENV_SetDefRate(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetWinZoom(EnvironTable* env);
QNT_API int32_t ENV_SetWinZoom(EnvironTable* env, int32_t v);
QNT_API double ENV_GetZoom(EnvironTable* env);
QNT_API double ENV_SetZoom(EnvironTable* env, double v);
QNT_API FmtXY ENV_GetCenter(EnvironTable* env);
QNT_API FmtXY ENV_SetCenter(EnvironTable* env, FmtXY v);
QNT_API int32_t ENV_GetLeadin(EnvironTable* env);
QNT_API int32_t ENV_SetLeadin(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetEdge(EnvironTable* env);
QNT_API int32_t ENV_SetEdge(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetLock(EnvironTable* env);
QNT_API int32_t ENV_SetLock(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetLockAngle(EnvironTable* env);
QNT_API int32_t ENV_SetLockAngle(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetAbsZahyou(EnvironTable* env);
QNT_API int32_t ENV_SetAbsZahyou(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetRelZahyou(EnvironTable* env);
QNT_API int32_t ENV_SetRelZahyou(EnvironTable* env, int32_t v);
QNT_API FmtXY ENV_GetRelBasePnt(EnvironTable* env);
QNT_API FmtXY ENV_SetRelBasePnt(EnvironTable* env, FmtXY v);
QNT_API int32_t ENV_GetAssInZahyou(EnvironTable* env);
QNT_API int32_t ENV_SetAssInZahyou(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetLineLenMin(EnvironTable* env);
QNT_API int32_t ENV_SetLineLenMin(EnvironTable* env, int32_t v);
QNT_API int16_t ENV_GetLayers(EnvironTable* env);
QNT_API int16_t ENV_SetLayers(EnvironTable* env, int16_t v);
QNT_API int16_t ENV_GetPinPin_Lines(EnvironTable* env);
QNT_API int16_t ENV_SetPinPin_Lines(EnvironTable* env, int16_t v);
QNT_API int32_t ENV_GetEdgeLeadinInvalid(EnvironTable* env);
QNT_API int32_t ENV_SetEdgeLeadinInvalid(EnvironTable* env, int32_t v);

QNT_API int32_t ENV_GetViewMode(DDMContext* ctx);
QNT_API int32_t ENV_SetViewMode(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetHoleDispMode(DDMContext* ctx);
QNT_API int32_t ENV_SetHoleDispMode(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetPinNoDispMode(DDMContext* ctx);
QNT_API int32_t ENV_SetPinNoDispMode(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetCursorJump(DDMContext* ctx);
QNT_API int32_t ENV_SetCursorJump(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetDrcParamDisp(DDMContext* ctx);
QNT_API int32_t ENV_SetDrcParamDisp(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetHaichiIchiran(DDMContext* ctx);
QNT_API int32_t ENV_SetHaichiIchiran(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetLockCopyON(DDMContext* ctx);
QNT_API int32_t ENV_SetLockCopyON(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetViaSymAreaFix(DDMContext* ctx);
QNT_API int32_t ENV_SetViaSymAreaFix(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetViaSymAreaLevel(DDMContext* ctx);
QNT_API int32_t ENV_SetViaSymAreaLevel(DDMContext* ctx, int32_t v);

// ---- Setters that return the new value ---------------------------------------

QNT_API int16_t ENV_GetPinNo(EnvironTable* env);
QNT_API int16_t ENV_SetPinNo(EnvironTable* env, int16_t v);
// Add or subtract 1 in 16 bits (32767 + 1 is -32768).
QNT_API int16_t ENV_IncPinNo(EnvironTable* env);
QNT_API int16_t ENV_DecPinNo(EnvironTable* env);
QNT_API int32_t ENV_GetAssignDisp(EnvironTable* env);
QNT_API int32_t ENV_SetAssignDisp(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetPinNameDisp(EnvironTable* env);
QNT_API int32_t ENV_SetPinNameDisp(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetRatsDisp(EnvironTable* env);
QNT_API int32_t ENV_SetRatsDisp(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_SetFontGap(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetFraction(EnvironTable* env);
QNT_API int32_t ENV_SetFraction(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetTextHeight(EnvironTable* env);
QNT_API int32_t ENV_SetTextHeight(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetScaleManualChange(EnvironTable* env);
QNT_API int32_t ENV_SetScaleManualChange(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetGridVisible(EnvironTable* env);
QNT_API int32_t ENV_SetGridVisible(EnvironTable* env, int32_t v);
QNT_API int32_t ENV_GetGentenVisible(EnvironTable* env);
QNT_API int32_t ENV_SetGentenVisible(EnvironTable* env, int32_t v);
// Limit n (0..10) as {maximum, minimum}; another n gives {0, 0} and stores nothing.
QNT_API EnvSizeLimit ENV_GetSizeLimit(EnvironTable* env, int n);
QNT_API EnvSizeLimit ENV_SetSizeLimit(EnvironTable* env, int n, int32_t max, int32_t min);

QNT_API int32_t ENV_GetAssignNameHeight(DDMContext* ctx);
QNT_API int32_t ENV_SetAssignNameHeight(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetPinNameHeight(DDMContext* ctx);
QNT_API int32_t ENV_SetPinNameHeight(DDMContext* ctx, int32_t v);
QNT_API double ENV_GetPopUpTime(DDMContext* ctx);
QNT_API double ENV_SetPopUpTime(DDMContext* ctx, double v);

// ---- Setters that return 1 -------------------------------------------------------

QNT_API int32_t ENV_GetEdgeCatchMode(EnvironTable* env);
QNT_API int32_t ENV_SetEdgeCatchMode(EnvironTable* env, int32_t v);
QNT_API FmtXY ENV_GetCsrJmpXY(DDMContext* ctx);
QNT_API int ENV_SetCsrJmpXY(DDMContext* ctx, const FmtXY* point);
QNT_API int32_t ENV_GetLevelCororKeep(DDMContext* ctx);
QNT_API int32_t ENV_SetLevelCororKeep(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetNetNameGamenDisp(DDMContext* ctx);
QNT_API int32_t ENV_SetNetNameGamenDisp(DDMContext* ctx, int32_t v);

// ---- Without a table these answer the defaults and the setters give -value ------
// (ignore mode and manual check 0, check size 30, check interval 10). With a
// table the size and interval getters store their default over a 0; the
// setters return the new value.

QNT_API int32_t ENV_GetDispLevelIgnoreMode(DDMContext* ctx);
QNT_API int32_t ENV_SetDispLevelIgnoreMode(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_IsHDCheckManual(DDMContext* ctx);
QNT_API int32_t ENV_SetHDCheckManual(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetHDCheckSize(DDMContext* ctx);
QNT_API int32_t ENV_SetHDCheckSize(DDMContext* ctx, int32_t v);
QNT_API int32_t ENV_GetHDCheckTime(DDMContext* ctx);
QNT_API int32_t ENV_SetHDCheckTime(DDMContext* ctx, int32_t v);

// ---- Texts: the setters copy at most 15 bytes (a design text) or 259 (a
// folder), never half a double-byte character, and return the field --------------

QNT_API char* ENV_GetCurrentDir(EnvironTable* env);
QNT_API char* ENV_GetPCBname(EnvironTable* env);
QNT_API char* ENV_SetPCBname(EnvironTable* env, const char* text);
QNT_API char* ENV_GetZuban(EnvironTable* env);
QNT_API char* ENV_SetZuban(EnvironTable* env, const char* text);
QNT_API char* ENV_GetCreateDate(EnvironTable* env);
QNT_API char* ENV_SetCreateDate(EnvironTable* env, const char* text);
QNT_API char* ENV_GetDesigner(EnvironTable* env);
QNT_API char* ENV_SetDesigner(EnvironTable* env, const char* text);
QNT_API char* ENV_GetComment(EnvironTable* env);
QNT_API char* ENV_SetComment(EnvironTable* env, const char* text);

// ---- Search cursors ------------------------------------------------------------

QNT_API EnvSearchCursor* ENV_GetPdlSearchPointer(EnvironTable* env);
QNT_API EnvSearchCursor* ENV_GetPdvSearchPointer(EnvironTable* env);
QNT_API EnvSearchCursor* ENV_GetPdfVSearchPointer(EnvironTable* env);
QNT_API EnvSearchCursor* ENV_GetPdfPSearchPointer(EnvironTable* env);
QNT_API EnvSearchCursor* ENV_GetPdtSearchPointer(EnvironTable* env);
QNT_API EnvSearchCursor* ENV_GetPdpSearchPointer(EnvironTable* env);
QNT_API EnvSearchCursor* ENV_GetPdppinSearchPointer(EnvironTable* env);
QNT_API EnvSearchCursor* ENV_GetPzbSearchPointer(EnvironTable* env);
// Zeroes all eight cursors. 1, or 0 for null.
QNT_API int ENV_ClearSerchPointer(EnvironTable* env);
