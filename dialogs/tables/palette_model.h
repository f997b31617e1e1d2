// The palette dialog without its window: the 96 swatches of the display
// colours 4 to 99, how a swatch is drawn, and the choice of a new colour,
// which takes effect at once in the display palette and the design's system
// table (there is nothing to write back on closing).
#pragma once
#include <cstdint>

#include "dialogs/dialog_template.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"
#include "platform/dc.h"
#include "platform/msgbox.h"

struct WpsHeader;

namespace zev {

inline constexpr int kPaletteDialogId = 365;
inline constexpr int kPaletteFirstSwatch = 1841;  // colour 4
inline constexpr int kPaletteLastSwatch = 1936;   // colour 99
inline constexpr int kPaletteSwatches = kPaletteLastSwatch - kPaletteFirstSwatch + 1;
inline constexpr int kPaletteCloseId = 1;

// Template 365: the swatches ten a row and "閉じる".
extern const DlgTemplate kPaletteTemplate;

// The colour number a swatch shows.
constexpr int PaletteColourOfSwatch(int id) { return id - 1837; }

// Draws a swatch of colour number n (0: the window colour, no number) in rect,
// raised or pressed; window is the window colour.
void DrawPaletteSwatch(plat::Dc* dc, const plat::Rect& rect, int n, bool pressed,
                       plat::ColorRef window = plat::Rgb(255, 255, 255));

class PaletteModel {
 public:
  PaletteModel(DDMContext* ctx, int limitLevel) : state_(ctx, limitLevel) {}
  TableEditorState& State() { return state_; }
  // The current colour (RGB) of colour number n.
  uint32_t CurrentRgb(int n) const;
  // A click on swatch id: the colour chooser (owned by owner) starts on the
  // current colour with 16 white custom colours; a chosen colour is stored
  // at once. True when a colour was stored.
  bool ChooseColour(int id, plat::Hwnd owner);

 private:
  TableEditorState state_;
};

}  // namespace zev

// The palette editor on the work file: 1 when closed with "閉じる", 0 with
// Escape; either way every chosen colour is already in effect.
extern "C" ZEVDLG_API int DLG_Palette(WpsHeader* wps);
