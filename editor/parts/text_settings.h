// The design's text settings, kept in its text class page and saved with the
// design: height and angle word of new free texts, and the placement rules of
// the assign-name and part-name texts made at parts. Every call takes the
// class page (PDT_GetPDTClass()); a null page reads 0 and stores nothing.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"

// Placement direction modes of the assign-name and part-name texts.
enum PdtPlaceMode : int32_t {
  kPdtPlace0To90 = 0,
  kPdtPlace180To270 = 1,
  kPdtPlace0To270 = 2,
  kPdtPlace180To90 = 3,
  kPdtPlaceFree = 4,  // "指定なし"
};

int32_t PdtGetTextHeight(DataPH* cls);
uint32_t PdtGetTextAngle(DataPH* cls);
// The text place command's panel changes set them.
void PdtSetTextHeight(DataPH* cls, int32_t v);
void PdtSetTextAngle(DataPH* cls, uint32_t v);

// The five settings of one kind of part text: kind 0 assign names, 1 part names.
enum PdtTxKind : int { kPdtTxAssign = 0, kPdtTxPart = 1 };
struct PdtTxSettings {
  int32_t mode;
  uint32_t angle;  // packed angle word
  int32_t angleFixed;
  int32_t mirrorFixed;
  int32_t height;
};
PdtTxSettings PdtGetTxSettings(DataPH* cls, PdtTxKind kind);

int32_t PdtGetAsnTxPlaceMode(DataPH* cls);
uint32_t PdtGetAsnTxAngle(DataPH* cls);
int32_t PdtGetAsnTxAngleFixed(DataPH* cls);
int32_t PdtGetAsnTxMirrorFixed(DataPH* cls);
int32_t PdtGetAsnTxHeight(DataPH* cls);
void PdtSetAsnTxPlaceMode(DataPH* cls, int32_t v);
void PdtSetAsnTxAngle(DataPH* cls, uint32_t v);
void PdtSetAsnTxAngleFixed(DataPH* cls, int32_t v);
void PdtSetAsnTxMirrorFixed(DataPH* cls, int32_t v);
void PdtSetAsnTxHeight(DataPH* cls, int32_t v);

int32_t PdtGetPartTxPlaceMode(DataPH* cls);
uint32_t PdtGetPartTxAngle(DataPH* cls);
int32_t PdtGetPartTxAngleFixed(DataPH* cls);
int32_t PdtGetPartTxMirrorFixed(DataPH* cls);
int32_t PdtGetPartTxHeight(DataPH* cls);
void PdtSetPartTxPlaceMode(DataPH* cls, int32_t v);
void PdtSetPartTxAngle(DataPH* cls, uint32_t v);
void PdtSetPartTxAngleFixed(DataPH* cls, int32_t v);
void PdtSetPartTxMirrorFixed(DataPH* cls, int32_t v);
void PdtSetPartTxHeight(DataPH* cls, int32_t v);
