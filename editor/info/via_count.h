// The VIA data list without windows: the vias (free and signal vias) and the
// pads of placed parts on one level, grouped by via number and status, with
// their aperture sizes, shape, use, drill and D-code; the row cells and the
// body of VIA-COUNT.CSV.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum ViaCountMode : int { kViaOwn = 0, kViaParts = 1, kViaBoth = 2 };

// A group's marker: the records carry the level-swap flag.
inline constexpr uint32_t kViaSwapFlag = 0x8000;

struct ViaCountEntry {
  uint32_t flags = 0;
  uint16_t levelMark = 0;  // kViaSwapFlag, or the level
  int32_t viaNo = 0;       // 0 in the total row
  int32_t sizeX = 0, sizeY = 0;
  int16_t shape = 0;
  int32_t use = 0;
  int32_t drillX = 0, drillY = 0;
  int16_t dcode = 0;
  int32_t count = 0;
  int32_t defViaNo = 0;
  bool hasAperture = false;  // false: no via row, or no aperture on the level
  bool Marked() const { return (levelMark & kViaSwapFlag) != 0; }
};

// The groups sorted by via number (an unmarked group before a marked one of
// the same number), then the total row.
std::vector<ViaCountEntry> ViaCount_Collect(int mode, int16_t level);

// The ten cells of a row (UTF-8); blank cells where the row has none. The
// D-code is made absolute in the entry.
std::vector<std::string> ViaCount_Cells(ViaCountEntry& entry);

const char* ViaCount_ModeWord(int mode);
// levelName: Shift-JIS.
std::string ViaCount_CsvBody(const std::vector<ViaCountEntry>& entries, int mode, const std::string& levelName);

// One opening of the VIA list: the mode and level are kept for the run; the
// level is the active level at each opening.
class ViaListModel {
 public:
  explicit ViaListModel(int16_t activeLevel);
  std::vector<ViaCountEntry>& Entries() { return entries_; }
  int16_t Level() const { return level_; }
  // The radio buttons: false when already that mode.
  bool SetMode(int mode);
  // The combo box: the level of that index (+1); always collects anew.
  void SetLevelIndex(int index);
  static int Mode();
  static void ResetMode();

 private:
  void Collect();
  std::vector<ViaCountEntry> entries_;
  int16_t level_;
};
