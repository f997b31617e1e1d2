// Getters and setters over the text class page's fields (a packed record:
// read and written by offset).
#include "editor/parts/text_settings.h"

#include <cstddef>
#include <cstring>

#include "core/db/figures/text_kind.h"

namespace {

// Offsets in a kind's group of five words.
enum Field : size_t { kMode = 0, kAngle = 4, kAngleFixed = 8, kMirrorFixed = 12, kHeight = 16 };

// A null page gives a null pointer, which Read and Write test before they touch memory; the offset
// itself is not checked against the page.
char* At(DataPH* cls, size_t offset) { return cls ? static_cast<char*>(DAM_GetPageData(cls)) + offset : nullptr; }
// Sums the start of the groups, the kind's whole groups and the field's bytes: kPdtTxPart with
// kHeight lands one group size plus 16 bytes past the first group. The kind is used unchecked, so
// it must be one of the enum's values.
size_t GroupAt(PdtTxKind kind, Field f) { return offsetof(PdtClass, group) + size_t(kind) * sizeof(PdtClassGroup) + f; }

int32_t Read(DataPH* cls, size_t offset) {
  int32_t v = 0;
  // Copied bytewise because a field of a packed record need not be aligned for an int32_t; with a
  // null page v keeps its 0.
  if (char* p = At(cls, offset)) std::memcpy(&v, p, sizeof v);
  return v;
}
void Write(DataPH* cls, size_t offset, int32_t v) {
  if (char* p = At(cls, offset)) std::memcpy(p, &v, sizeof v);
}

}  // namespace

// The class page has no named fields for these two: the height sits in word8 and the angle in
// word4, and getter and setter must agree on that.
int32_t PdtGetTextHeight(DataPH* cls) { return Read(cls, offsetof(PdtClass, word8)); }
uint32_t PdtGetTextAngle(DataPH* cls) { return static_cast<uint32_t>(Read(cls, offsetof(PdtClass, word4))); }
void PdtSetTextHeight(DataPH* cls, int32_t v) { Write(cls, offsetof(PdtClass, word8), v); }
void PdtSetTextAngle(DataPH* cls, uint32_t v) { Write(cls, offsetof(PdtClass, word4), static_cast<int32_t>(v)); }

PdtTxSettings PdtGetTxSettings(DataPH* cls, PdtTxKind k) {
  // The values fill PdtTxSettings by position, so their order must stay that of the struct's
  // members.
  return {Read(cls, GroupAt(k, kMode)), static_cast<uint32_t>(Read(cls, GroupAt(k, kAngle))),
          Read(cls, GroupAt(k, kAngleFixed)), Read(cls, GroupAt(k, kMirrorFixed)), Read(cls, GroupAt(k, kHeight))};
}

// Makes one getter and setter pair by pasting tokens: Asn with Height gives PdtGetAsnTxHeight and
// PdtSetAsnTxHeight. T must match the header's declaration, and the casts carry an angle's
// unsigned bits through the signed word.
#define PDT_TX_FIELD(Kind, kKind, Name, F, T)                                                          \
  T PdtGet##Kind##Tx##Name(DataPH* cls) { return static_cast<T>(Read(cls, GroupAt(kKind, F))); } \
  void PdtSet##Kind##Tx##Name(DataPH* cls, T v) { Write(cls, GroupAt(kKind, F), static_cast<int32_t>(v)); }

PDT_TX_FIELD(Asn, kPdtTxAssign, PlaceMode, kMode, int32_t)
PDT_TX_FIELD(Asn, kPdtTxAssign, Angle, kAngle, uint32_t)
PDT_TX_FIELD(Asn, kPdtTxAssign, AngleFixed, kAngleFixed, int32_t)
PDT_TX_FIELD(Asn, kPdtTxAssign, MirrorFixed, kMirrorFixed, int32_t)
PDT_TX_FIELD(Asn, kPdtTxAssign, Height, kHeight, int32_t)
PDT_TX_FIELD(Part, kPdtTxPart, PlaceMode, kMode, int32_t)
PDT_TX_FIELD(Part, kPdtTxPart, Angle, kAngle, uint32_t)
PDT_TX_FIELD(Part, kPdtTxPart, AngleFixed, kAngleFixed, int32_t)
PDT_TX_FIELD(Part, kPdtTxPart, MirrorFixed, kMirrorFixed, int32_t)
PDT_TX_FIELD(Part, kPdtTxPart, Height, kHeight, int32_t)
