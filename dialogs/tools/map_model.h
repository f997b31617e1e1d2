// The window map without its windows: the button ids, the layout arithmetic,
// the aspect adjustment, the view slots, the frame jump, the area history
// walk, the display sets and the settings dialog's rows. One map at most is
// open; the model reaches the editor only through its owner port, and the
// design only through the work file (a context opened per step), so nothing
// it keeps points into a design that may be replaced.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/view/view_state.h"
#include "core/display/display_context.h"
#include "core/db/pages/window_map_page.h"
#include "dialogs/dialog_template.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

namespace zev {

inline constexpr int kMapTemplateId = 168;
inline constexpr int kMapWidth = 873;  // the window's width, whatever is dragged
inline constexpr int kMapSlots = 6;
inline constexpr int kMapLevels = 8;
inline constexpr int kMapDisplaySets = 40;
inline constexpr int kMapColourMin = 4, kMapColourMax = 100, kMapColourDefault = 15;

enum : int {
  kMapSettingsId = 1465,
  kMapSlotFirstId = 1466,  // view slots 0-5: 1466-1471
  kMapRegisterId = 1472,
  kMapDropId = 1473,       // "▼": the mini view shown or hidden
  kMapBackId = 1474,
  kMapForwardId = 1475,
  kMapJumpId = 1483,
  kMapRowId = 1517,        // "表": the second row shown or hidden
};

// The command id of display set s (0-39), and back (-1 for another id).
int MapDisplaySetId(int set);
int MapDisplaySetOfId(int id);
// The button's own text (UTF-8) for every id of the map.
std::string MapButtonText(int id);
// Every button id in template order.
const std::vector<int>& MapButtonIds();
// The colour (0x00BBGGRR) of view slot n.
uint32_t MapSlotColour(int n);

// A rectangle in design units: left, top, right, bottom. Empty as a Windows
// rectangle is: right not beyond left or bottom not beyond top.
struct MapRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool Zero() const { return !left && !top && !right && !bottom; }
  bool operator==(const MapRect&) const = default;
};
// The corners ordered (left not above right, top not above bottom).
MapRect MapOrdered(MapRect r);

// The rectangle widened or heightened about its middle to the proportion
// a : b (pixels), or itself when it has it already; a view area given upper
// edge first comes back lower edge first.
MapRect MapAdjustAspect(const MapRect& r, int a, int b);
// The overview's area: the extents grown by 5 % about their centre.
MapRect MapAreaOf(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);

// LayoutMap's arithmetic. unitW x unitH: the size of a button; frames and
// caption: the window's sizing frame and caption heights; a x b the view's
// proportion.
struct MapLayoutIn {
  int unitW = 0, unitH = 0;
  int frameW = 0, frameH = 0, captionH = 0;
  int a = 1, b = 1;
  bool buttonsOnly = false;
  bool secondRow = false;
};
struct MapLayout {
  int width = 0, height = 0;  // of the window
  int clientWidth = 0;
  PixelRect mini;             // client coordinates
  std::vector<std::pair<int, PixelRect>> buttons;  // the buttons shown, by id
};
MapLayout LayoutMap(const MapLayoutIn& in);
// A map window moved with its top at 0 (or above) goes to 1.
PixelRect MapMoved(PixelRect r);

// The mini view's display context over dc (the caller's): the area fitted
// whole into w x h pixels, centred, y upwards, in the design palette with the
// merge-pen mode; unitsX/unitsY are design units per screen pixel.
void MapDisplaySC(DisplaySC* sc, plat::Dc* dc, int w, int h, const MapRect& area, int16_t mirror, int32_t unitsX,
                  int32_t unitsY);
// A client pixel of the w x h mini view in design units.
void MapPixelToDesign(const DisplaySC* sc, int w, int h, int px, int py, int32_t* x, int32_t* y);
// Draws r (design units): a dotted pen for white, else solid, no brush, in
// raster mode rop, transparent. The XOR frame drawn twice leaves nothing.
void MapDrawFrame(DisplaySC* sc, const MapRect& r, plat::ColorRef colour, int rop);
inline constexpr plat::ColorRef kMapFrameColour = 0xFFFFFF;

// What the map asks of the editor's main window.
class MapOwnerPort {
 public:
  virtual ~MapOwnerPort() = default;
  // Shows the rectangle (corners in any order); noHistory: the area shown
  // before is not remembered.
  virtual void ShowArea(const MapRect& r, bool noHistory) = 0;
  // The view's area, x1, y1 (upper edge), x2, y2.
  virtual MapRect GetArea() = 0;
  // Destroys the map's window later (posted).
  virtual void PostClose() = 0;
  virtual void FocusOwner() = 0;
  // The view redrawn (after a display set).
  virtual void InvalidateOwner() = 0;
};

// The map's page fields by name over the stored page (map level n's level
// and colour share the page's 16-bit run from offset 156).
int16_t MapLevelOf(const WindowMapPage& p, int n);
int16_t MapColourOf(const WindowMapPage& p, int n);
void MapSetLevel(WindowMapPage& p, int n, int16_t level, int16_t colour);
MapRect MapSlotOf(const WindowMapPage& p, int n);
void MapSetSlot(WindowMapPage& p, int n, const MapRect& r);

// What the mini view must draw after a step: the frame erased (XOR, as it
// was drawn), the old slot rectangle in black, the new one in its colour.
struct MapDrawing {
  bool eraseFrame = false;
  MapRect frame;
  int slot = -1;
  MapRect oldSlot, newSlot;
};

class MapModel {
 public:
  // workFile: the design the map opens its contexts on; view: the view's
  // state (lent while the map is open); a x b the view's proportion.
  MapModel(WPSHandle workFile, ViewWndState* view, int a, int b, bool secondRow, MapOwnerPort* owner);

  // The design's window-map page, created when the design has none; null
  // when the work file has no design or the store is full. Valid for the
  // step that asked.
  WindowMapPage* Page();
  // The overview's area from the design's extents; false without a design.
  bool ComputeArea();
  const MapRect& Area() const { return area_; }
  WPSHandle WorkFile() const { return workFile_; }
  MapOwnerPort* Owner() const { return owner_; }
  int16_t MirrorMode() const { return view_ ? view_->viewMode : 0; }

  int A() const { return a_; }
  int B() const { return b_; }
  void SetProportion(int a, int b);
  bool Registering() const { return register_; }
  // The slot deletion state: "録" pressed again while registering enters it
  // (the caption asks for the slot to delete); a slot button then empties
  // that slot, "即" only leaves the state.
  bool Deleting() const { return deleting_; }
  bool OnePick() const { return onePick_; }
  bool SecondRow() const { return secondRow_; }
  bool ButtonsOnly();
  bool KeepOpen();

  // The frame dragged in the mini view (design units, ordered when done).
  const MapRect& Frame() const { return frame_; }
  void SetFrame(const MapRect& r) { frame_ = r; }

  // The buttons. Each answers what the mini view must draw; Drop, Row and
  // a jump with the one-pick flag ask for a new layout (relayout).
  MapDrawing PressSlot(int n);
  void PressRegister();
  MapDrawing Jump(bool* relayout);
  void Drop();
  void ToggleRow();
  void Back();
  void Forward();
  // Display set s (0-39): false when the design or the set is missing.
  bool ApplyDisplaySet(int s);
  // The set's 4-byte label (the first 4 bytes of its name, UTF-8) or "".
  std::string DisplaySetLabel(int s);

  // The window's rectangle kept in the page.
  void StoreWindowRect(const PixelRect& r);

  // Writes the second-row switch to the environment (tests replace it).
  std::function<void(bool)> storeSecondRow;

 private:
  void Walk(int direction);

  WPSHandle workFile_;
  ViewWndState* view_;
  int a_, b_;
  bool secondRow_;
  MapOwnerPort* owner_;
  MapRect area_;
  MapRect frame_;
  bool register_ = false;
  bool deleting_ = false;
  bool onePick_ = false;
};

// Settings dialog 169 without its window.
struct MapSettingsRow {
  int levelItem = 0;   // 0: none, else the level number k (item k)
  int colourItem = 0;  // colour number - 4
};
class MapSettingsModel {
 public:
  explicit MapSettingsModel(WPSHandle workFile);
  WPSHandle WorkFile() const { return workFile_; }
  // "%d: %s" of every level in use, after an empty first item.
  const std::vector<std::string>& LevelItems() const { return levelItems_; }
  // The colour numbers 4-99.
  static std::vector<int> ColourNumbers();
  // The number word of level item i ("" for item 0).
  std::string NumberText(int levelItem) const;
  MapSettingsRow Row(int n) const { return rows_[n]; }
  void SetRow(int n, MapSettingsRow r) { rows_[n] = r; }
  bool keepOpen = false, buttonsOnly = false;
  // OK: the rows and switches into the page. False without a page.
  bool Write();

 private:
  WPSHandle workFile_;
  std::vector<std::string> levelItems_;
  std::vector<int> numbers_;
  MapSettingsRow rows_[kMapLevels];
};

}  // namespace zev

// The editor's side of the map: installed once before the first map opens.
ZEVDLG_API void MAP_SetOwnerPort(zev::MapOwnerPort* port);
// Opens the map over the caller's window with the view's state and
// proportion (width x height pixels) and the second-row switch; when a map
// is open it is asked to close instead and 0 comes back. The context is not
// used.
ZEVDLG_API plat::Hwnd MAP_ButtonClick(plat::Hwnd owner, DDMContext* dc, void* viewState, int width, int height,
                                      int secondRow);
// The open map's window, or null.
ZEVDLG_API plat::Hwnd MAP_GetWindow();
// The view changed size (width x height pixels): the open map takes the new
// proportion and lays itself out again; nothing without a map.
ZEVDLG_API void MAP_ViewSize(int width, int height);
