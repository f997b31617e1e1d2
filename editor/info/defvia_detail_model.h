// The defined-via detail dialog without windows: one entry per via layer on
// which the element's via has an aperture, the connection state and the
// automatic or forced assignment chosen per layer, and OK turning the list
// into a via-table row for the element.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct DataPH;
struct QNFigRec;

struct DefViaLayerEntry {
  int16_t layer = 0;
  int16_t viaLayer = 0;  // 1..128
  int32_t aptNo = 0;
  int32_t use = 0;  // data type of the via layer
  int32_t outX = 0, outY = 0;
  int32_t cls = 0;    // 1 land, 2 thermal, 3 clear
  int32_t state = 0;  // 0 未結, 1 結線, 2 ｸﾘｱ, 3 ｻｰﾏﾙ
  int16_t dcode = 0;
  int32_t assign = 0;    // 0 automatic, 1 forced, 2 not applicable (ordinary via)
  int32_t polarity = 0;  // 0 positive, 1 negative
  bool changed = false;  // shown in the changed row's form
};

// What the radio buttons show for an entry.
struct DefViaRadios {
  bool connectOpen = false;     // "結線", "未結" enabled
  bool thermalClear = false;    // "ｻｰﾏﾙ", "ｸﾘｱ" enabled
  int state = 0;
  bool assignEnabled = false;
  int assign = 0;
};

class DefViaDetailModel {
 public:
  // guardNet: the signal via variant refuses changes on a locked net.
  DefViaDetailModel(DataPH* page, QNFigRec* rec, bool guardNet);
  const std::vector<DefViaLayerEntry>& Entries() const { return entries_; }
  std::vector<std::string> Rows() const;
  DefViaRadios Radios(int index) const;
  // A state button (state as the entry's): the defined via's aperture for
  // that pad kind, forced. False when refused (boxes shown) or no entry.
  bool SetState(plat::Hwnd owner, int index, int state);
  bool SetAssign(plat::Hwnd owner, int index, int assign);
  // OK: the via-table row of the edited list given to the element (reported
  // by the table when new). The via number stored, or 0 when nothing changed.
  int32_t Apply(plat::Hwnd owner);

 private:
  bool NetFree(plat::Hwnd owner, const char* text) const;
  DataPH* page_;
  QNFigRec* rec_;
  bool guardNet_;
  std::vector<DefViaLayerEntry> entries_;
};

std::string DefViaLayer_Row(const DefViaLayerEntry& e, bool blankState);
