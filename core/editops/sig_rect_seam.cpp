// The record rectangle's access to the via table and the taper outline (see
// sig_rect_seam.h): the answers of a design without those modules.
#include "core/editops/sig_rect_seam.h"

FmtXY SigRectViaMaxSize(DDMContext*, int32_t) { return FmtXY{0, 0}; }
int SigRectTaperOutline(DDMContext*, const void*, MinMaxRect*) { return 0; }
