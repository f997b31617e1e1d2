#include "editor/figure/fig_corner_geom.h"

int PdlSnapDirection(FmtXY, FmtXY*) { return kPdlDirSouth; }
int PdlCornerMoveGeom(FmtXY*, FmtXY*, FmtXY*) { return 0; }
int PdlCornerMovePoint(FmtXY, int32_t, QNFigRec* const*, FmtXY, FmtXY, FmtXY*) { return 0; }
