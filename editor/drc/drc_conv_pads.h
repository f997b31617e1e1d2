// Pad, part copper and VIA conversion of the design rule check: for the layer
// under check, the placed parts' pins become pad records (DrcPinPadTbl),
// their shape lines line primitives (DrcPartLineTbl) and their shape fills
// fill pieces (DrcPartFillSet), and the figure and signal VIAs pad records
// (DrcViaPadTbl), all in the run's shapes.
//
// Pads of one pin (one name, or one number, on one part) share the pin
// number and the nets of the first pad seen; those nets are written back
// into the pin records of the design, which the net files read later.
//
// Every placed part is converted, however many the design holds.
//
// Via layers A and B are via-layer rows: A that of the level under check, B
// that of a second level on the same layer (0 none).
#pragma once
#include <cstdint>

#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "platform/msgbox.h"

struct DrcRunState;

// Pins, part lines and part fills of every placed part on 'layer'. Split
// mode (the silk and resist check) gives a pad whose drill is larger than
// its copper as a pad record followed by a hole record; hatching mode (the
// hatched-fill check) only logs parts with unnumbered copper. 1 done; 0
// stopped by a part fill that could not be converted (its box shown).
int16_t DrcFlashConv_Pin(DrcRunState& run, plat::Hwnd owner, int16_t viaA, int16_t viaB, int16_t layer,
                         int16_t split, int16_t hatching);
// The pins of the plane continuity check: copper only, no holes; a pin
// without copper on the layer gives no record. 1.
int16_t DrcPinConv_Continuity(DrcRunState& run, plat::Hwnd owner, int16_t viaA, int16_t viaB, int16_t layer);

// The VIA conversions put their records in the run's shapes and read the
// design under check (run.ctx).
// Figure VIAs, then the signal VIAs of 'sigVias' (the list DDM_SigToDDMV
// gives; null or empty for none). 1.
int16_t DrcFlashConv_Via(DrcRunState& run, plat::Hwnd owner, int16_t viaA, int16_t viaB, const DDMLHead* sigVias);
// The silk and resist check's VIAs: a VIA whose drill is larger than its
// copper gives a pad record and then a hole record; no net rules. 1.
int16_t DrcFlashConv_Via2(DrcRunState& run, int16_t viaA, int16_t viaB, const DDMLHead* sigVias);
// The keep-out check's VIAs on one via layer; layer 0 takes each VIA's
// widest aperture over all via layers (clearance apertures passed over). No
// net rules. 1.
int16_t DrcViaConv_KeepOut(DrcRunState& run, int16_t layer, int16_t viaLayer, const DDMLHead* sigVias);
// The plane continuity check's VIAs: signal VIAs with copper on the layer
// only, no holes. 1.
int16_t DrcViaConv_Continuity(DrcRunState& run, plat::Hwnd owner, int16_t viaA, int16_t viaB,
                              const DDMLHead* sigVias);

// Writes the parts of the unnumbered-part log into the report and shows the
// hatching warning: 1 when the log is empty, else 0 after writing (also when
// a write failed, the file services having shown their box).
int DrcLog_UnnumberedParts(plat::Hwnd owner, const char* reportPath);
