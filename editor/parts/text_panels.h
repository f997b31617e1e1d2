// The text option panels: the text place panel, the text move panel and the
// two placement panels (assign-name and part-name texts) of one template.
// Their blocks are written on the UI thread and read by the text commands on
// theirs: every field relaxed. The placement panels write every change into
// the design's text settings (text_settings.h) before they answer.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/parts/text_settings.h"
#include "editor/shell/panel_proc.h"

inline constexpr int kTextPlacePanelNo = 1, kTextMovePanelNo = 63, kAsnTxPanelNo = 2, kPartTxPanelNo = 3;
inline constexpr int kTextPlaceTemplate = 274, kTextMoveTemplate = 148, kTxPlaceTemplate = 183;

struct TextPlaceSettings {
  std::atomic<double> height{0.0};  // mm
  std::atomic<double> angle{0.0};   // degrees
  std::atomic<int32_t> mirror{0};
};
struct TextMoveSettings {
  std::atomic<double> height{0.0}, angle{0.0};
  std::atomic<int32_t> mirror{0};
  std::atomic<int32_t> heightFixed{0}, angleFixed{0}, mirrorFixed{0};  // 0 free, 1 fixed
  std::atomic<int32_t> toActive{0};
};
struct TxPlaceSettings {
  std::atomic<int32_t> mode{kPdtPlaceFree};
  std::atomic<double> angle{0.0};
  std::atomic<int32_t> angleFixed{0}, mirrorX{0}, mirrorY{0}, mirrorFixed{0};
  std::atomic<double> height{0.0};
};

TextPlaceSettings& TEXT_PlaceSettings();
TextMoveSettings& TEXT_MoveSettings();
TxPlaceSettings& TEXT_TxSettings(PdtTxKind kind);

// The angle word the placement panels store: the angle in 1/1000 degree
// (truncated) in bits 8-31, mirror x in bit 0, mirror y in bit 1.
uint32_t TextPanel_AngleWord(double angle, int32_t mirrorX, int32_t mirrorY);

// The procedure of panel number n (1, 63, 2 or 3).
std::unique_ptr<PanelProc> TextPanelProc(int number);
void TextPanelWindows_Register();
