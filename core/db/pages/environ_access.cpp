// Field accessors of the environment table.
//
// NOTES ON THE DESIGN
//
// (1) Each accessor reads or writes one field with a plain load or store; the
//     table is shared by the command thread, the UI thread and the
//     concurrent-design thread without a lock, each field being a switch or a
//     value that one writer sets at a time.
//     The coordinate-mode switches are the exception: a command's end clears
//     them on the command thread while the menus and the point input set them
//     on the UI thread, so they are read and written as relaxed atomics.
// (2) The families differ only in how the table is reached and what their
//     setter returns; each is spelt once, as a macro that defines the getter
//     and the setter of a field.
#include "core/db/pages/environ_access.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#include "core/base/settings/bounded_text_internal.h"

namespace {

EnvironTable* Table(DDMContext* ctx) { return DDM_Open_EnvironTable(ctx); }
EnvironTable* Table(EnvironTable* env) { return env; }

constexpr auto kRelaxed = std::memory_order_relaxed;
// An i32 field of the packed table, reached by its offset (a packed member's
// address may not be taken as an aligned pointer).
std::atomic_ref<int32_t> SharedI32(EnvironTable* env, size_t offset) {
  return std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(env) + offset));
}

}  // namespace

// The getter and setter of a field, for a table or a design context ('Arg');
// the setter returns 'Result': 'old' (the previous value), 'v' (the new one) or 1.
#define ENV_ACCESSORS(Name, field, T, Arg, Result) \
  T ENV_Get##Name(Arg a) {                         \
    EnvironTable* env = Table(a);                  \
    return env ? env->field : T{};                 \
  }                                                \
  T ENV_Set##Name(Arg a, T v) {                    \
    EnvironTable* env = Table(a);                  \
    if (!env) return T{};                          \
    T old = env->field;                            \
    env->field = v;                                \
    (void)old;                                     \
    return Result;                                 \
  }

// The same for an i32 field of the table that two threads write, returning
// the previous value. The table lies at the start of a page, so a field at a
// multiple of 4 is aligned for the atomic access.
#define ENV_ATOMIC_ACCESSORS(Name, field)                                     \
  static_assert(offsetof(EnvironTable, field) % alignof(int32_t) == 0);       \
  int32_t ENV_Get##Name(EnvironTable* env) {                                  \
    return env ? SharedI32(env, offsetof(EnvironTable, field)).load(kRelaxed) : 0; \
  }                                                                           \
  int32_t ENV_Set##Name(EnvironTable* env, int32_t v) {                       \
    return env ? SharedI32(env, offsetof(EnvironTable, field)).exchange(v, kRelaxed) : 0; \
  }

ENV_ACCESSORS(DefRate, defRate, int32_t, EnvironTable*, old)
ENV_ACCESSORS(WinZoom, winZoom, int32_t, EnvironTable*, old)
ENV_ACCESSORS(Zoom, zoom, double, EnvironTable*, old)
ENV_ACCESSORS(Center, center, FmtXY, EnvironTable*, old)
ENV_ACCESSORS(Leadin, leadin, int32_t, EnvironTable*, old)
ENV_ACCESSORS(Edge, edge, int32_t, EnvironTable*, old)
ENV_ACCESSORS(Lock, lock, int32_t, EnvironTable*, old)
ENV_ACCESSORS(LockAngle, lockAngle, int32_t, EnvironTable*, old)
ENV_ATOMIC_ACCESSORS(AbsZahyou, absZahyou)
ENV_ATOMIC_ACCESSORS(RelZahyou, relZahyou)
ENV_ACCESSORS(RelBasePnt, relBasePnt, FmtXY, EnvironTable*, old)
ENV_ACCESSORS(AssInZahyou, assInZahyou, int32_t, EnvironTable*, old)
ENV_ACCESSORS(LineLenMin, lineLenMin, int32_t, EnvironTable*, old)
ENV_ACCESSORS(Layers, layers, int16_t, EnvironTable*, old)
ENV_ACCESSORS(PinPin_Lines, pinPinLines, int16_t, EnvironTable*, old)
ENV_ACCESSORS(EdgeLeadinInvalid, edgeLeadinInvalid, int32_t, EnvironTable*, old)

ENV_ACCESSORS(ViewMode, viewMode, int32_t, DDMContext*, old)
ENV_ACCESSORS(HoleDispMode, holeDispMode, int32_t, DDMContext*, old)
ENV_ACCESSORS(PinNoDispMode, pinNoDispMode, int32_t, DDMContext*, old)
ENV_ACCESSORS(CursorJump, cursorJump, int32_t, DDMContext*, old)
ENV_ACCESSORS(DrcParamDisp, drcParamDisp, int32_t, DDMContext*, old)
ENV_ACCESSORS(HaichiIchiran, haichiIchiran, int32_t, DDMContext*, old)
ENV_ACCESSORS(LockCopyON, lockCopyOn, int32_t, DDMContext*, old)
ENV_ACCESSORS(ViaSymAreaFix, viaSymAreaFix, int32_t, DDMContext*, old)
ENV_ACCESSORS(ViaSymAreaLevel, viaSymAreaLevel, int32_t, DDMContext*, old)

ENV_ACCESSORS(PinNo, pinNo, int16_t, EnvironTable*, v)
ENV_ACCESSORS(AssignDisp, assignDisp, int32_t, EnvironTable*, v)
ENV_ACCESSORS(PinNameDisp, pinNameDisp, int32_t, EnvironTable*, v)
ENV_ACCESSORS(RatsDisp, ratsDisp, int32_t, EnvironTable*, v)
ENV_ACCESSORS(Fraction, fraction, int32_t, EnvironTable*, v)
ENV_ACCESSORS(TextHeight, textHeight, int32_t, EnvironTable*, v)
ENV_ACCESSORS(ScaleManualChange, scaleManualChange, int32_t, EnvironTable*, v)
ENV_ACCESSORS(GridVisible, gridVisible, int32_t, EnvironTable*, v)
ENV_ACCESSORS(GentenVisible, gentenVisible, int32_t, EnvironTable*, v)

ENV_ACCESSORS(AssignNameHeight, assignNameHeight, int32_t, DDMContext*, v)
ENV_ACCESSORS(PinNameHeight, pinNameHeight, int32_t, DDMContext*, v)
ENV_ACCESSORS(PopUpTime, popUpTime, double, DDMContext*, v)

int16_t ENV_IncPinNo(EnvironTable* env) {
  return env ? ENV_SetPinNo(env, static_cast<int16_t>(env->pinNo + 1)) : 0;
}

int16_t ENV_DecPinNo(EnvironTable* env) {
  return env ? ENV_SetPinNo(env, static_cast<int16_t>(env->pinNo - 1)) : 0;
}

int32_t ENV_SetFontGap(EnvironTable* env, int32_t v) {
  if (!env) return 0;
  env->fontGap = v;
  return v;
}

EnvSizeLimit ENV_GetSizeLimit(EnvironTable* env, int n) {
  if (!env || n < 0 || n >= kEnvSizeLimits) return {0, 0};
  return env->sizeLimit[n];
}

EnvSizeLimit ENV_SetSizeLimit(EnvironTable* env, int n, int32_t max, int32_t min) {
  if (!env || n < 0 || n >= kEnvSizeLimits) return {0, 0};
  env->sizeLimit[n] = {max, min};
  return env->sizeLimit[n];
}

ENV_ACCESSORS(EdgeCatchMode, edgeCatchMode, int32_t, EnvironTable*, 1)

FmtXY ENV_GetCsrJmpXY(DDMContext* ctx) {
  EnvironTable* env = Table(ctx);
  return env ? env->csrJmpXY : FmtXY{0, 0};
}

int ENV_SetCsrJmpXY(DDMContext* ctx, const FmtXY* point) {
  EnvironTable* env = Table(ctx);
  if (!env || !point) return 0;
  env->csrJmpXY = *point;
  return 1;
}

ENV_ACCESSORS(LevelCororKeep, levelColorKeep, int32_t, DDMContext*, 1)
ENV_ACCESSORS(NetNameGamenDisp, netNameGamenDisp, int32_t, DDMContext*, 1)

// ---- Fields that answer without a table ------------------------------------------

// The getter answers 'fallback' without a table and, when 'storeDefault',
// stores it over a 0; the setter gives -v without a table, else v.
#define ENV_DEFAULTED(Getter, Setter, field, fallback, storeDefault) \
  int32_t Getter(DDMContext* ctx) {                                  \
    EnvironTable* env = Table(ctx);                                  \
    if (!env) return fallback;                                       \
    if ((storeDefault) && env->field == 0) env->field = fallback;    \
    return env->field;                                               \
  }                                                                  \
  int32_t Setter(DDMContext* ctx, int32_t v) {                       \
    EnvironTable* env = Table(ctx);                                  \
    if (!env) return static_cast<int32_t>(0u - static_cast<uint32_t>(v)); \
    env->field = v;                                                  \
    return v;                                                        \
  }

ENV_DEFAULTED(ENV_GetDispLevelIgnoreMode, ENV_SetDispLevelIgnoreMode, dispLevelIgnoreMode, 0, false)
ENV_DEFAULTED(ENV_IsHDCheckManual, ENV_SetHDCheckManual, hdCheckManual, 0, false)
ENV_DEFAULTED(ENV_GetHDCheckSize, ENV_SetHDCheckSize, hdCheckSize, 30, true)
ENV_DEFAULTED(ENV_GetHDCheckTime, ENV_SetHDCheckTime, hdCheckTime, 10, true)

// ---- Texts ---------------------------------------------------------------------

#define ENV_TEXT(Name, field)                                                   \
  char* ENV_Get##Name(EnvironTable* env) { return env ? env->field : nullptr; } \
  char* ENV_Set##Name(EnvironTable* env, const char* text) {                    \
    return env ? SjisCopyBounded(env->field, sizeof env->field, text) : nullptr; \
  }

ENV_TEXT(PCBname, pcbName)
ENV_TEXT(Zuban, zuban)
ENV_TEXT(CreateDate, createDate)
ENV_TEXT(Designer, designer)
ENV_TEXT(Comment, comment)

char* ENV_GetCurrentDir(EnvironTable* env) { return env ? env->currentDir : nullptr; }

// ---- Search cursors ----------------------------------------------------------------

namespace {
EnvSearchCursor* Cursor(EnvironTable* env, EnvSearchKind kind) { return env ? &env->searchCursor[kind] : nullptr; }
}  // namespace

EnvSearchCursor* ENV_GetPdlSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchFigLines); }
EnvSearchCursor* ENV_GetPdvSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchFigVias); }
EnvSearchCursor* ENV_GetPdfVSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchFlashVias); }
EnvSearchCursor* ENV_GetPdfPSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchFlashPins); }
EnvSearchCursor* ENV_GetPdtSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchTexts); }
EnvSearchCursor* ENV_GetPdpSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchParts); }
EnvSearchCursor* ENV_GetPdppinSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchPartPins); }
EnvSearchCursor* ENV_GetPzbSearchPointer(EnvironTable* env) { return Cursor(env, kEnvSearchPlanes); }

int ENV_ClearSerchPointer(EnvironTable* env) {
  if (!env) return 0;
  std::memset(env->searchCursor, 0, sizeof env->searchCursor);
  return 1;
}
