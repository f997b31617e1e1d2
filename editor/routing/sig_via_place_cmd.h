// Signal via placement's panel fields: the check boxes of the via placement
// panel and the net name of the defined-via placement panel. The handlers
// are in routing_commands.h.
#pragma once
#include <cstdint>
#include <string>

inline constexpr int kViaPlacePanelNo = 78, kDefViaPlacePanelNo = 101;
inline constexpr int kViaPlaceTemplate = 294, kDefViaPlaceTemplate = 427;
enum : int {
  kViaPlaceNetName = 1729,
  kViaPlaceNetButton = 1730,  // answers (7, 1730) with the chosen net number as data
  kViaPlaceKeep = 1761,
  kViaPlaceAutoScale = 1762,
};

// Shows (5) or hides (0) the check boxes "継続" and "ｵｰﾄｽｹｰﾙ" of the via
// placement panel; nothing while that panel has no window.
void SigViaPlacePanelShow(int show);
// The net's name (empty below 1) into the net-name field of the defined-via
// placement panel, which shows it at its next refresh; the field's text
// (Shift-JIS) for the panel.
void SigShowNetName(int32_t netNo);
std::string SigViaPlaceNetName();
