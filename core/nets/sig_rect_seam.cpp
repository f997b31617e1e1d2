// The record rectangle's access to the taper outline (see sig_rect_seam.h):
// the answer for a taper without outline.
#include "core/nets/sig_rect_seam.h"

int SigRectTaperOutline(DDMContext*, const void*, MinMaxRect*) { return 0; }
