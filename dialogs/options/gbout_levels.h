// The level page (132) of the Gerber output dialog without its window: the
// design's levels, the VIA level and the output levels of the shown setting's
// file row, and its GB name. The row is looked up through the host's shown
// index on every access.
#pragma once
#include <string>
#include <vector>

#include "platform/msgbox.h"

namespace zev {

class GbOutModel;

inline constexpr int kGbLevelsPageId = 132;

enum GbLevelsControlId : int {
  kGbOutClear = 1011,
  kGbViaClear = 1057,
  kGbNoVia = 1086,
  kGbHeadNumber = 1243,
  kGbHeadLayer = 1142,
  kGbHeadName = 1144,
  kGbHeadUse = 1145,
  kGbHeadPn = 1146,
  kGbLevelList = 1507,
  kGbOutList = 1520,
  kGbViaName = 1154,
  kGbViaLayer = 1155,
  kGbViaNumber = 1156,
  kGbGbNameClear = 1676,
  kGbGbName = 1677,
  kGbOpVia = 1716,
  kGbOpOut = 1717,
  kGbOutGroup = 1718,
  kGbViaGroup = 1719,
};

class GbLevelsModel {
 public:
  explicit GbLevelsModel(GbOutModel& host) : host_(host) {}

  void Show();

  // The design's levels 1 to n.
  int LevelCount() const;
  // The five column texts of level k (1-based), UTF-8: number, layer, name,
  // use and polarity.
  std::vector<std::string> Columns(int k) const;

  // The operation: picks set the VIA level (true) or add output levels.
  bool ViaOperation() const { return viaOp_; }
  void SetOperation(bool via);
  bool NoVia() const { return noVia_; }
  void SetNoVia(bool on);
  // The VIA fields 1156, 1155, 1154 (UTF-8).
  std::string ViaText(int id) const;

  // The items of the output-level list, sorted (UTF-8).
  const std::vector<std::string>& Outputs() const { return outputs_; }
  // A level (1-based) picked in the level list.
  void Pick(int k);
  // "クリア": deletes the selected items (indices into Outputs()).
  void DeleteOutputs(std::vector<int> selected);

  std::string GbName() const;  // UTF-8
  bool EnterGbName(plat::Hwnd owner);
  void ClearGbName();

 private:
  std::string ItemText(int level) const;
  void SetVia(int level);
  void Rebuild();

  GbOutModel& host_;
  bool viaOp_ = false;
  bool noVia_ = true;
  std::vector<std::string> outputs_;
};

}  // namespace zev
