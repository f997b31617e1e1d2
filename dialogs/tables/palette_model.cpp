// The palette dialog's swatches and colour choice.
#include "dialogs/tables/palette_model.h"

#include <array>
#include <string>

#include "core/display/display_context.h"
#include "core/display/draw_tools.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/colour_dialog.h"

namespace zev {
namespace {

constexpr int kSwatchW = 18, kSwatchH = 14, kPitchX = 20, kPitchY = 16, kMargin = 7;
// Rounded up to whole rows: 96 swatches give (96 + 9) / 10 = 10 rows, the last holding six.
constexpr int kRows = (kPaletteSwatches + 9) / 10;
// With ten swatches a row this is 14 + 180 + 18 = 212. The close button then sits at y 7 + 144 +
// 14 + 8 = 173, and the height is 173 + 14 + 7 = 194.
constexpr int kWidth = kMargin * 2 + kPitchX * 9 + kSwatchW;
constexpr int kCloseY = kMargin + kPitchY * (kRows - 1) + kSwatchH + 8;
constexpr int kHeight = kCloseY + 14 + kMargin;

// Built at compile time, with one entry more than there are swatches for the close button. Swatch
// index 95 gets id 1936, column 5 and row 9, so x 107 and y 151.
constexpr auto MakeControls() {
  std::array<DlgControl, kPaletteSwatches + 1> c{};
  for (int i = 0; i < kPaletteSwatches; ++i)
    c[i] = {DlgKind::PushButton, kPaletteFirstSwatch + i, 0, kMargin + (i % 10) * kPitchX, kMargin + (i / 10) * kPitchY,
            kSwatchW, kSwatchH};
  c[kPaletteSwatches] = {DlgKind::DefPushButton, kPaletteCloseId, kStrPaletteClose, kWidth - kMargin - 50, kCloseY, 50, 14};
  return c;
}
constexpr auto kControls = MakeControls();

}  // namespace

const DlgTemplate kPaletteTemplate{kPaletteDialogId, kDlgFontPGothic, 9, kWidth, kHeight, kStrPaletteCaption,
                                   kControls.data(), static_cast<int>(kControls.size())};

// The colour is filled first, then three frames are drawn over each other and the number goes on
// top. The null brush keeps the frames from painting over the fill.
void DrawPaletteSwatch(plat::Dc* dc, const plat::Rect& r, int n, bool pressed, plat::ColorRef window) {
  DSP_SelectDesignPalette(dc);
  const plat::GdiObject oldPen = dc->SelectObject(plat::GetStockObject(plat::BLACK_PEN));
  const plat::GdiObject oldBrush = dc->SelectObject(plat::GetStockObject(plat::NULL_BRUSH));
  dc->SetBkColor(n ? LbPaletteColour(n) : window);
  dc->ExtTextOut(r.left, r.top, plat::ETO_OPAQUE, &r, "");

  // Later frames cover earlier ones, so the order grey, white, black makes the bevel. Raised,
  // black starts a pixel further up and left, which leaves white on the left and top and grey just
  // inside the right and bottom. Pressed, the offsets are mirrored and so are the edges.
  const plat::GdiObject grey = plat::CreatePen(plat::PS_SOLID, 1, plat::Rgb(128, 128, 128));
  dc->SelectObject(grey);
  if (pressed)
    dc->Rectangle(r.left + 1, r.top + 1, r.right, r.bottom);
  else
    dc->Rectangle(r.left, r.top, r.right - 1, r.bottom - 1);
  dc->SelectStockObject(plat::WHITE_PEN);
  dc->Rectangle(r.left, r.top, r.right, r.bottom);
  dc->SelectStockObject(plat::BLACK_PEN);
  if (pressed)
    dc->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
  else
    dc->Rectangle(r.left - 1, r.top - 1, r.right, r.bottom);

  const int shift = pressed ? 1 : 0;
  const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
  dc->SetTextColor(plat::Rgb(0, 0, 0));
  const std::string number = std::to_string(n);
  constexpr unsigned kFormat = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX;
  // A pressed swatch moves its number one pixel right and down along with the bevel.
  const plat::Rect text{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
  dc->DrawText(number, text, kFormat);
  // Written twice, a pixel apart, the number reads bold.
  if (n != 0) dc->DrawText(number, {text.left + 1, text.top, text.right + 1, text.bottom}, kFormat);
  dc->SetBkMode(oldMode);

  // The caller gets its own pen and brush back. The grey pen left the context when the white one
  // was selected, so it can be deleted.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  plat::DeleteObject(grey);
}

uint32_t PaletteModel::CurrentRgb(int n) const { return DDM_GetRealRGB(state_.Context(), LbPaletteColour(n)); }

// Ids outside 1841..1936 are refused before the chooser opens. Cancelling leaves the palette
// untouched, and a zero from DDM_SetRealRGB also counts as no change.
bool PaletteModel::ChooseColour(int id, plat::Hwnd owner) {
  const int n = PaletteColourOfSwatch(id);
  if (id < kPaletteFirstSwatch || id > kPaletteLastSwatch) return false;
  plat::ColourDialogCall call;
  call.owner = owner;
  call.custom.fill(plat::Rgb(255, 255, 255));
  call.initial = CurrentRgb(n);
  plat::ColorRef chosen = 0;
  if (!plat::RunColourDialog(call, &chosen)) return false;
  return DDM_SetRealRGB(state_.Context(), LbPaletteColour(n), chosen, n) != 0;
}

}  // namespace zev
