#include "editor/figure/fig_corner_edit.h"

int PdlCornerAddCommit(DDMContext*, plat::Hwnd, FmtXY, DataPH*, QNFigRec*) { return 0; }
int PdlCornerMoveCommit(DDMContext*, plat::Hwnd, FmtXY, int32_t, DataPH* const*, QNFigRec* const*, FmtXY) {
  return 0;
}
bool PdlCornerDropCommit(DDMContext*, plat::Hwnd, DisplaySC*, FmtXY, DataPH* const[2], QNFigRec* const[2]) {
  return false;
}
int PdlChamferReplace(DDMContext*, plat::Hwnd, FmtXY, DataPH* const[2], QNFigRec* const[2]) { return 0; }
int PdlChamferInPlace(DDMContext*, plat::Hwnd, FmtXY, DataPH* const[2], QNFigRec* const[2]) { return 0; }
int PdlFilletGeom(DDMContext*, FmtXY, DataPH* const[2], QNFigRec* const[2], QNFigRec[3]) { return 0; }
