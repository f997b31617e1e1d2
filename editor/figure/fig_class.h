// The working values of the figure commands kept in the design's figure-line
// class page (core/db/figures/figure_line.h, PDL_Get_PdlClass): corner radius,
// chamfer length, circle radius, oval width, the arc-taper options and the
// offset distance. Each getter takes the class page header and returns the
// field (0 without a page). The first four setters return the page; the
// others return the old value. Values are design units unless noted.
#pragma once
#include <cstdint>

struct DataPH;

int32_t PdlGetFilletR(const DataPH* cls);
DataPH* PdlSetFilletR(DataPH* cls, int32_t v);
int32_t PdlGetChamferLen(const DataPH* cls);
DataPH* PdlSetChamferLen(DataPH* cls, int32_t v);
int32_t PdlGetCircleR(const DataPH* cls);
DataPH* PdlSetCircleR(DataPH* cls, int32_t v);
int32_t PdlGetOvalWidth(const DataPH* cls);
DataPH* PdlSetOvalWidth(DataPH* cls, int32_t v);

// 0 taper length, 1 taper radius.
int32_t PdlGetArcTaperMode(const DataPH* cls);
int32_t PdlSetArcTaperMode(DataPH* cls, int32_t v);
int32_t PdlGetArcTaperLength(const DataPH* cls);
int32_t PdlSetArcTaperLength(DataPH* cls, int32_t v);
int32_t PdlGetArcTaperR(const DataPH* cls);
int32_t PdlSetArcTaperR(DataPH* cls, int32_t v);
// 0: every via.
int32_t PdlGetArcTaperViaNo(const DataPH* cls);
int32_t PdlSetArcTaperViaNo(DataPH* cls, int32_t v);
// 0: every line.
int32_t PdlGetArcTaperLineNo(const DataPH* cls);
int32_t PdlSetArcTaperLineNo(DataPH* cls, int32_t v);
// Error output of the arc tapers: on (non-zero) or off, its level (16 bits
// stored) and line number.
int32_t PdlGetArcTaperErrOut(const DataPH* cls);
int32_t PdlSetArcTaperErrOut(DataPH* cls, int32_t v);
int16_t PdlGetArcTaperErrLevel(const DataPH* cls);
int16_t PdlSetArcTaperErrLevel(DataPH* cls, int32_t v);
int32_t PdlGetArcTaperErrLineNo(const DataPH* cls);
int32_t PdlSetArcTaperErrLineNo(DataPH* cls, int32_t v);
// Offset distance of the closed-outline offset command.
int32_t PdlGetCOffset(const DataPH* cls);
int32_t PdlSetCOffset(DataPH* cls, int32_t v);
