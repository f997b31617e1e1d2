// Accessors of the figure-line class page: one getter and one setter per
// setting the figure commands and their option panels share.
//
// NOTES ON THE DESIGN
// (1) The page's fields are packed (offsets 46, 50 and 82 are unaligned);
//     they are read and written through the packed record, never through a
//     reference or pointer to a field.
#include "editor/figure/fig_class.h"

#include "core/db/figures/figure_line.h"
#include "core/db/store/page_store.h"

namespace {

PdlClass* Cls(DataPH* p) { return p ? static_cast<PdlClass*>(DAM_GetPageData(p)) : nullptr; }
const PdlClass* Cls(const DataPH* p) { return Cls(const_cast<DataPH*>(p)); }

}  // namespace

// The four size settings answer the page.
#define PDL_SIZE_SETTING(Get, Set, field)                         \
  int32_t Get(const DataPH* cls) { return cls ? Cls(cls)->field : 0; } \
  DataPH* Set(DataPH* cls, int32_t v) {                           \
    if (cls) Cls(cls)->field = v;                                 \
    return cls;                                                   \
  }

// The others answer the old value.
#define PDL_OLD_SETTING(Type, Get, Set, field)                     \
  Type Get(const DataPH* cls) { return cls ? Cls(cls)->field : Type{0}; } \
  Type Set(DataPH* cls, int32_t v) {                               \
    if (!cls) return 0;                                            \
    const Type old = Cls(cls)->field;                              \
    Cls(cls)->field = static_cast<Type>(v);                        \
    return old;                                                    \
  }

PDL_SIZE_SETTING(PdlGetFilletR, PdlSetFilletR, filletSize)
PDL_SIZE_SETTING(PdlGetChamferLen, PdlSetChamferLen, chamferSize)
PDL_SIZE_SETTING(PdlGetCircleR, PdlSetCircleR, sizePanel1)
PDL_SIZE_SETTING(PdlGetOvalWidth, PdlSetOvalWidth, sizePanel2)
PDL_OLD_SETTING(int32_t, PdlGetArcTaperMode, PdlSetArcTaperMode, taperMode)
PDL_OLD_SETTING(int32_t, PdlGetArcTaperLength, PdlSetArcTaperLength, taperLength)
PDL_OLD_SETTING(int32_t, PdlGetArcTaperR, PdlSetArcTaperR, taperRadius)
PDL_OLD_SETTING(int32_t, PdlGetArcTaperViaNo, PdlSetArcTaperViaNo, taperViaNo)
PDL_OLD_SETTING(int32_t, PdlGetArcTaperLineNo, PdlSetArcTaperLineNo, taperLineNo)
PDL_OLD_SETTING(int32_t, PdlGetArcTaperErrOut, PdlSetArcTaperErrOut, errorOutput)
PDL_OLD_SETTING(int16_t, PdlGetArcTaperErrLevel, PdlSetArcTaperErrLevel, errorLevel)
PDL_OLD_SETTING(int32_t, PdlGetArcTaperErrLineNo, PdlSetArcTaperErrLineNo, errorLineNo)
PDL_OLD_SETTING(int32_t, PdlGetCOffset, PdlSetCOffset, setting50)
