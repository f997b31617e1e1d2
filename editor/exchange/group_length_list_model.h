// The group length list (dialog 397) without its window: the working copy it
// owns, the length reports, the layout by the settings, the drawing of a row
// through plat::Dc and the window's place in the environment table.
#pragma once
#include <cstdint>
#include <string>

#include "editor/exchange/group_length.h"
#include "platform/dc.h"

struct EnvironTable;

// Control ids of dialog 397.
inline constexpr int kGlGroupIds[kGroupCount] = {1839, 1840, 1841, 1842, 1843, 1844, 1751};
inline constexpr int kGlRegister = 1848, kGlSave = 1854, kGlShowLengths = 1855, kGlMaxText = 1857, kGlRows = 1646,
                     kGlHead1 = 1916, kGlLen1 = 1917, kGlHead2 = 1918, kGlLen2 = 1919, kGlTotal = 1920,
                     kGlHead3 = 1921, kGlLen3 = 1922;
inline constexpr int kGlMessageReport = 1039;  // WM_USER + 15

// Where the headings and the registration button go for the show-net-3
// setting, and the fixed widths.
struct GroupListLayout {
  int totalX, head3X, len3X, registerX;
  bool net3Shown;
  int windowWidth, listWidth;
};
GroupListLayout GroupListLayoutFor(bool showNet3);

// The size handler's rule: the window's new size for a requested one (window
// height, client height and width), and the row list's height in it.
struct GroupListSize {
  int width, height, listHeight;
};
GroupListSize GroupListSizeFor(bool showNet3, int windowHeight, int clientHeight);

// The colours the list draws with (the system's window and button-text
// colours come from the window).
struct GroupListColours {
  plat::ColorRef window, buttonText;
};
inline constexpr plat::ColorRef kGlGreen = plat::Rgb(64, 255, 64), kGlRed = plat::Rgb(255, 0, 0),
                                kGlBlue = plat::Rgb(0, 0, 255);

// The text colour of a row with that total under the current limits.
plat::ColorRef GroupRowColour(int32_t total, int32_t min, int32_t max, plat::ColorRef normal);

class GroupLengthListModel {
 public:
  // Builds the working copy from the design (its current group 0 becomes 1).
  // False when the copy could not be made (the list then does not open).
  bool Open(DDMContext* ctx);
  GroupLengthWork& Work() { return work_; }
  const GroupLengthWork& Work() const { return work_; }
  // The settings copy the list draws and sorts by; Refresh reloads it.
  const GroupLengthSettings& Settings() const { return settings_; }
  int CurrentGroup() const { return settings_.currentGroup; }

  // Reads the settings again and refreshes the rows of the current group.
  void Refresh(DDMContext* ctx);
  // A group button: the settings' current group becomes g; rows and limits
  // follow.
  void SelectGroup(DDMContext* ctx, int g);
  // "表示": the show-lengths setting.
  void SetShowLengths(DDMContext* ctx, bool on);
  // After the registration dialog: limits and settings again from the design.
  void AfterRegistration(DDMContext* ctx);

  // A length report (netNo, length); (0, 0) reads every length again from
  // ctx. The shown row of the reported net to select, or -1.
  int Report(DDMContext* ctx, int32_t netNo, int32_t length);
  const std::string& ReportedNet() const { return reported_; }

  // "MAX=%.4lf" of the current MAX, trimmed.
  std::string MaxText() const;
  // The click tooltip of shown row i.
  std::string RowTip(int i) const;
  // Draws shown row i into 'rect' (item coordinates); avgChar the measured
  // average character width.
  void DrawRow(plat::Dc& dc, int i, const plat::Rect& rect, int avgChar, const GroupListColours& colours) const;

 private:
  void Load(DDMContext* ctx);
  GroupLengthWork work_;
  GroupLengthSettings settings_{};
  std::string reported_;
};

// The list's place in the environment table (left 2970, top 2974, width
// 2978, height 2982). Those words lie inside the program-folder text at 2790,
// so they are used only while that text ends before 2970.
bool GroupListPlaceUsable(const EnvironTable* env);
// Stored left, top, width, height; false when unusable.
bool GroupListPlaceGet(const EnvironTable* env, int32_t* left, int32_t* top, int32_t* width, int32_t* height);
void GroupListStorePosition(EnvironTable* env, int32_t left, int32_t top);
void GroupListStoreSize(EnvironTable* env, int32_t width, int32_t height);
