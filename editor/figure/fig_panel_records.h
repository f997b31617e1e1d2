// The value records of the figure and taper option panels as they lie in the
// panels' record words (PanelRecord, editor/shell/main_state.h), and their
// field access.
//
// The panels write these fields on the UI thread while the commands read
// them on the command thread, so every field is read and written on its own,
// relaxed: a 32-bit field as its word, a double as one 64-bit access to the
// two words it covers (always an even word index of an 8-aligned record), a
// 16-bit field as its whole word (its low half is the field; the upper half
// is padding of the layout).
//
// Records and their panels:
//   FigPanelValues    one record shared by the circle, chamfer, fillet,
//                     oval, offset, corner and clearance panels and the two
//                     level designation panels (panel 7's record)
//   TaperPanelValues  one record shared by the arc-taper panels and the
//                     surface-mount taper panel (panel 16's record)
//   LineJoinValues    the line-join panel's own record (panel 22)
//   intersection mode word 0 of the intersection panel's own record (54)
//
// Usage: PanelGet(rec, fig_values::kCircleR), PanelSet(rec, ..., value), or a
// whole copy read field by field with FigPanelValuesGet and friends.
#pragma once
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "editor/shell/main_state.h"

// The circle, chamfer, fillet, oval and offset values, the corner panel's
// line select and the clearance ring, and the level designation switches.
// Lengths in millimetres; modes 1 single, 2 BOX.
struct FigPanelValues {
  double circleR;
  double filletR;
  double chamferLen;
  double ovalWidth;
  double offsetDist;
  int32_t chamferMode;
  int32_t filletMode;
  int32_t lineSelectState;       // 1 off, 2 on
  int32_t autoScale;             // 0/1
  int32_t autoLock;              // 0/1
  int32_t designatedLevelCount;
  int32_t clearanceOn;           // 0/1
  double clearanceValue;         // mm, the ring beyond half the line width
};
static_assert(offsetof(FigPanelValues, circleR) == 0);
static_assert(offsetof(FigPanelValues, filletR) == 8);
static_assert(offsetof(FigPanelValues, chamferLen) == 16);
static_assert(offsetof(FigPanelValues, ovalWidth) == 24);
static_assert(offsetof(FigPanelValues, offsetDist) == 32);
static_assert(offsetof(FigPanelValues, chamferMode) == 40);
static_assert(offsetof(FigPanelValues, filletMode) == 44);
static_assert(offsetof(FigPanelValues, lineSelectState) == 48);
static_assert(offsetof(FigPanelValues, autoScale) == 52);
static_assert(offsetof(FigPanelValues, autoLock) == 56);
static_assert(offsetof(FigPanelValues, designatedLevelCount) == 60);
static_assert(offsetof(FigPanelValues, clearanceOn) == 64);
static_assert(offsetof(FigPanelValues, clearanceValue) == 72);
static_assert(sizeof(FigPanelValues) == 80);

// The arc-taper and surface-mount taper values.
struct TaperPanelValues {
  int32_t mode;           // 0 the value field shows the taper length, 1 the radius
  double taperLength;     // mm
  double taperRadius;     // mm
  int32_t viaKind;        // 0 via number, 1 defined-via number
  int32_t viaNo;          // 0: every via
  int32_t lineNo;         // 0: every line
  int32_t selectionMode;  // 0 single, 2 BOX
  int32_t taperWidth;     // design units
  int32_t errorOutput;    // 0/1
  int16_t errorLevel;     // level of the error lines
  int32_t errorLineNo;    // line-table row of the error lines
};
static_assert(offsetof(TaperPanelValues, mode) == 0);
static_assert(offsetof(TaperPanelValues, taperLength) == 8);
static_assert(offsetof(TaperPanelValues, taperRadius) == 16);
static_assert(offsetof(TaperPanelValues, viaKind) == 24);
static_assert(offsetof(TaperPanelValues, viaNo) == 28);
static_assert(offsetof(TaperPanelValues, lineNo) == 32);
static_assert(offsetof(TaperPanelValues, selectionMode) == 36);
static_assert(offsetof(TaperPanelValues, taperWidth) == 40);
static_assert(offsetof(TaperPanelValues, errorOutput) == 44);
static_assert(offsetof(TaperPanelValues, errorLevel) == 48);
static_assert(offsetof(TaperPanelValues, errorLineNo) == 52);
static_assert(sizeof(TaperPanelValues) == 56);

// The line join's two figures: 1 on, 0 off; both on when the panel is made.
struct LineJoinValues {
  int32_t figure1On;
  int32_t figure2On;
};
static_assert(sizeof(LineJoinValues) == 8);

static_assert(sizeof(FigPanelValues) <= sizeof(PanelRecord) && sizeof(TaperPanelValues) <= sizeof(PanelRecord));
static_assert(alignof(PanelRecord) >= alignof(int64_t), "doubles in panel records need 8-aligned records");

// One field of a record: its type and the index of its first word.
template <typename T>
struct PanelField {
  int word;
};

namespace panel_field_detail {
template <typename T>
constexpr PanelField<T> At(std::size_t offset) {
  return {static_cast<int>(offset / 4)};
}
}  // namespace panel_field_detail

#define TOLVA_PANEL_FIELD(Rec, field) \
  panel_field_detail::At<decltype(Rec::field)>(offsetof(Rec, field))

namespace fig_values {
inline constexpr auto kCircleR = TOLVA_PANEL_FIELD(FigPanelValues, circleR);
inline constexpr auto kFilletR = TOLVA_PANEL_FIELD(FigPanelValues, filletR);
inline constexpr auto kChamferLen = TOLVA_PANEL_FIELD(FigPanelValues, chamferLen);
inline constexpr auto kOvalWidth = TOLVA_PANEL_FIELD(FigPanelValues, ovalWidth);
inline constexpr auto kOffsetDist = TOLVA_PANEL_FIELD(FigPanelValues, offsetDist);
inline constexpr auto kChamferMode = TOLVA_PANEL_FIELD(FigPanelValues, chamferMode);
inline constexpr auto kFilletMode = TOLVA_PANEL_FIELD(FigPanelValues, filletMode);
inline constexpr auto kLineSelectState = TOLVA_PANEL_FIELD(FigPanelValues, lineSelectState);
inline constexpr auto kAutoScale = TOLVA_PANEL_FIELD(FigPanelValues, autoScale);
inline constexpr auto kAutoLock = TOLVA_PANEL_FIELD(FigPanelValues, autoLock);
inline constexpr auto kDesignatedLevelCount = TOLVA_PANEL_FIELD(FigPanelValues, designatedLevelCount);
inline constexpr auto kClearanceOn = TOLVA_PANEL_FIELD(FigPanelValues, clearanceOn);
inline constexpr auto kClearanceValue = TOLVA_PANEL_FIELD(FigPanelValues, clearanceValue);
}  // namespace fig_values

namespace taper_values {
inline constexpr auto kMode = TOLVA_PANEL_FIELD(TaperPanelValues, mode);
inline constexpr auto kTaperLength = TOLVA_PANEL_FIELD(TaperPanelValues, taperLength);
inline constexpr auto kTaperRadius = TOLVA_PANEL_FIELD(TaperPanelValues, taperRadius);
inline constexpr auto kViaKind = TOLVA_PANEL_FIELD(TaperPanelValues, viaKind);
inline constexpr auto kViaNo = TOLVA_PANEL_FIELD(TaperPanelValues, viaNo);
inline constexpr auto kLineNo = TOLVA_PANEL_FIELD(TaperPanelValues, lineNo);
inline constexpr auto kSelectionMode = TOLVA_PANEL_FIELD(TaperPanelValues, selectionMode);
inline constexpr auto kTaperWidth = TOLVA_PANEL_FIELD(TaperPanelValues, taperWidth);
inline constexpr auto kErrorOutput = TOLVA_PANEL_FIELD(TaperPanelValues, errorOutput);
inline constexpr auto kErrorLevel = TOLVA_PANEL_FIELD(TaperPanelValues, errorLevel);
inline constexpr auto kErrorLineNo = TOLVA_PANEL_FIELD(TaperPanelValues, errorLineNo);
}  // namespace taper_values

namespace line_join_values {
inline constexpr auto kFigure1On = TOLVA_PANEL_FIELD(LineJoinValues, figure1On);
inline constexpr auto kFigure2On = TOLVA_PANEL_FIELD(LineJoinValues, figure2On);
}  // namespace line_join_values

#undef TOLVA_PANEL_FIELD

// The intersection panel's mode: 1 single, 2 BOX; 1 when the panel is made.
inline constexpr PanelField<int32_t> kIntersectionMode{0};

static_assert(fig_values::kClearanceValue.word % 2 == 0 && taper_values::kTaperLength.word % 2 == 0 &&
              taper_values::kTaperRadius.word % 2 == 0 && fig_values::kOffsetDist.word % 2 == 0);

// Panels whose records these are (the others of a record share it).
inline constexpr int kFigValuesPanelNo = 7, kTaperValuesPanelNo = 16, kLineJoinPanelNo = 22,
                     kIntersectionPanelNo = 54;

inline int32_t PanelGet(const PanelRecord* rec, PanelField<int32_t> f) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(rec->words[f.word])).load(std::memory_order_relaxed);
}
inline void PanelSet(PanelRecord* rec, PanelField<int32_t> f, int32_t v) {
  std::atomic_ref<int32_t>(rec->words[f.word]).store(v, std::memory_order_relaxed);
}
inline int16_t PanelGet(const PanelRecord* rec, PanelField<int16_t> f) {
  return static_cast<int16_t>(PanelGet(rec, PanelField<int32_t>{f.word}));
}
inline void PanelSet(PanelRecord* rec, PanelField<int16_t> f, int16_t v) {
  PanelSet(rec, PanelField<int32_t>{f.word}, v);
}
inline double PanelGet(const PanelRecord* rec, PanelField<double> f) {
  auto* w = reinterpret_cast<int64_t*>(const_cast<int32_t*>(&rec->words[f.word]));
  return std::bit_cast<double>(std::atomic_ref<int64_t>(*w).load(std::memory_order_relaxed));
}
inline void PanelSet(PanelRecord* rec, PanelField<double> f, double v) {
  auto* w = reinterpret_cast<int64_t*>(&rec->words[f.word]);
  std::atomic_ref<int64_t>(*w).store(std::bit_cast<int64_t>(v), std::memory_order_relaxed);
}

// Whole copies, each field read or written on its own as above.
inline FigPanelValues FigPanelValuesGet(const PanelRecord* rec) {
  using namespace fig_values;
  return {PanelGet(rec, kCircleR),        PanelGet(rec, kFilletR),          PanelGet(rec, kChamferLen),
          PanelGet(rec, kOvalWidth),      PanelGet(rec, kOffsetDist),       PanelGet(rec, kChamferMode),
          PanelGet(rec, kFilletMode),     PanelGet(rec, kLineSelectState),  PanelGet(rec, kAutoScale),
          PanelGet(rec, kAutoLock),       PanelGet(rec, kDesignatedLevelCount), PanelGet(rec, kClearanceOn),
          PanelGet(rec, kClearanceValue)};
}
inline void FigPanelValuesPut(PanelRecord* rec, const FigPanelValues& v) {
  using namespace fig_values;
  PanelSet(rec, kCircleR, v.circleR);
  PanelSet(rec, kFilletR, v.filletR);
  PanelSet(rec, kChamferLen, v.chamferLen);
  PanelSet(rec, kOvalWidth, v.ovalWidth);
  PanelSet(rec, kOffsetDist, v.offsetDist);
  PanelSet(rec, kChamferMode, v.chamferMode);
  PanelSet(rec, kFilletMode, v.filletMode);
  PanelSet(rec, kLineSelectState, v.lineSelectState);
  PanelSet(rec, kAutoScale, v.autoScale);
  PanelSet(rec, kAutoLock, v.autoLock);
  PanelSet(rec, kDesignatedLevelCount, v.designatedLevelCount);
  PanelSet(rec, kClearanceOn, v.clearanceOn);
  PanelSet(rec, kClearanceValue, v.clearanceValue);
}
inline TaperPanelValues TaperPanelValuesGet(const PanelRecord* rec) {
  using namespace taper_values;
  TaperPanelValues v{};
  v.mode = PanelGet(rec, kMode);
  v.taperLength = PanelGet(rec, kTaperLength);
  v.taperRadius = PanelGet(rec, kTaperRadius);
  v.viaKind = PanelGet(rec, kViaKind);
  v.viaNo = PanelGet(rec, kViaNo);
  v.lineNo = PanelGet(rec, kLineNo);
  v.selectionMode = PanelGet(rec, kSelectionMode);
  v.taperWidth = PanelGet(rec, kTaperWidth);
  v.errorOutput = PanelGet(rec, kErrorOutput);
  v.errorLevel = PanelGet(rec, kErrorLevel);
  v.errorLineNo = PanelGet(rec, kErrorLineNo);
  return v;
}
inline void TaperPanelValuesPut(PanelRecord* rec, const TaperPanelValues& v) {
  using namespace taper_values;
  PanelSet(rec, kMode, v.mode);
  PanelSet(rec, kTaperLength, v.taperLength);
  PanelSet(rec, kTaperRadius, v.taperRadius);
  PanelSet(rec, kViaKind, v.viaKind);
  PanelSet(rec, kViaNo, v.viaNo);
  PanelSet(rec, kLineNo, v.lineNo);
  PanelSet(rec, kSelectionMode, v.selectionMode);
  PanelSet(rec, kTaperWidth, v.taperWidth);
  PanelSet(rec, kErrorOutput, v.errorOutput);
  PanelSet(rec, kErrorLevel, v.errorLevel);
  PanelSet(rec, kErrorLineNo, v.errorLineNo);
}
inline LineJoinValues LineJoinValuesGet(const PanelRecord* rec) {
  return {PanelGet(rec, line_join_values::kFigure1On), PanelGet(rec, line_join_values::kFigure2On)};
}
