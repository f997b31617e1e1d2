// The button bar above the drawing view: the level, line, via, zoom and rate
// lists that act in place, and buttons that run view and table commands.
//
// The lists' rows and selections are kept here; the bar window shows them
// through its ops. Called from the command thread, the functions run on the
// UI thread and wait for it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum BtnBarId : int {
  BTNBAR_AREA_ZOOM = 137,
  BTNBAR_LEVEL_LIST = 164,
  BTNBAR_LAYER = 166,
  BTNBAR_PAIR = 165,
  BTNBAR_LEVEL_BTN = 162,
  BTNBAR_LINE_BTN = 146,
  BTNBAR_LINE_LIST = 167,
  BTNBAR_VIA_BTN = 176,
  BTNBAR_VIA_LIST = 169,
  BTNBAR_MAP = 175,
  BTNBAR_ZOOM_LIST = 131,
  BTNBAR_RATE_LIST = 118,
};

// The kind of data the running command edits (BTNBAR_SetDataKind): the line
// button's caption and which table the line list serves. Kinds other than
// planes and texts read as lines.
enum BarDataKind : int {
  BAR_DATA_NONE = 0,          // no command runs
  BAR_DATA_LINES = 1,         // figure lines
  BAR_DATA_PLANES = 3,        // the plane-line table
  BAR_DATA_TEXTS = 4,         // the text-line table
  BAR_DATA_PARTS = 5,         // parts
  BAR_DATA_SIGNALS = 6,       // signal strings, any level
  BAR_DATA_SIGNAL_ROUTE = 7,  // signal routing: the level list offers signal levels only
};
// The via kind (BTNBAR_SetViaKind): the via button's caption and list.
enum BarViaKind : int { BAR_VIA_PLAIN = 1, BAR_VIA_DEFINED = 2 };

// Control kinds of the bar's table.
enum BtnBarKind : int { BTN_PUSH = 0, BTN_LIST = 1, BTN_EDIT = 2, BTN_EDIT_RIGHT = 3, BTN_ICON = 4 };
struct BtnBarControl {
  int id;
  const char* caption;  // UTF-8
  int kind;
  int width;  // in average character widths
  int visible;
};
inline constexpr int kBtnBarControls = 20;
extern const BtnBarControl kBtnBarControlTable[kBtnBarControls];

inline constexpr int kBtnBarMaxVias = 1023;

// Where control i of the table lies in the bar (a list's height is its
// drop-down extent).
struct BtnBarPlace {
  int x, y, width, height;
};
BtnBarPlace BTNBAR_Place(int i, int cw, int lh, int bar_height);

class BtnBarOps {
 public:
  virtual ~BtnBarOps() = default;
  virtual void SetCaption(int id, const std::string& utf8) = 0;
  virtual void Enable(int id, bool on) = 0;
  virtual void SetList(int id, const std::vector<std::string>& rows) = 0;
  virtual void Select(int id, int index) = 0;
  virtual void FocusView() = 0;
  // The view gets a mouse move at the pointer (the zoom list closed).
  virtual void MoveViewCursor() = 0;
};
void BTNBAR_SetOps(BtnBarOps* ops);

// The bar was made: rate and zoom lists filled and set from the environment.
void BTNBAR_OnCreate();
// A control's notification (1 selection changed, 8 list closed).
void BTNBAR_OnCommand(int id, int code, intptr_t control = 0);

void BTNBAR_EnableLevelBtn(int enable);
void BTNBAR_EnableLevelList(int enable);
void BTNBAR_EnablePBtn(int enable);
void BTNBAR_EnableViaBtn(int enable);
void BTNBAR_EnableLineBtn(int enable);
void BTNBAR_SetDataKind(int kind);
void BTNBAR_SetViaKind(int kind);
void BTNBAR_FillLevelList();
void BTNBAR_FillLineList();
void BTNBAR_FillViaList();
// 1 when a zoom-list entry has exactly this factor (it is selected), else 0
// (the free entry is).
int BTNBAR_SetZoom(double zoom);
void BTNBAR_ShowRate();
void BTNBAR_ShowZoomStep();

// The user chose row index of a list: kept, then handled as code 1.
void BTNBAR_Choose(int id, int index, intptr_t control = 0);

// The rows and the selection of a list as shown.
const std::vector<std::string>& BTNBAR_ListRows(int id);
int BTNBAR_ListSelection(int id);
// The data kind's button caption and the via kind's (UTF-8).
std::string BTNBAR_Caption(int id);
