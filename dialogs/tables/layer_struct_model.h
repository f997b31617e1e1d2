// The layer-structure view without its window: the board's layer stack as the
// level table describes it, in four lists (top-side surface levels, copper
// layers with the levels that share each layer, bottom-side surface levels,
// and the outline, rats and dimension levels), their cell texts and drawing,
// and the flags the view hands back after running the level table and level
// environment editors.
//
// Entries hold copies of what they show: an editor run from the view frees
// the level copy the view read, and the view reads it again afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tables/level_table.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/zevdlg_api.h"

struct WpsHeader;

namespace zev {

inline constexpr int kLayerStructDialogId = 321;
inline constexpr int kLayerStackColumns = 12;
inline constexpr int kLayerOuterColumns = 3;

// One level in a slot of an entry; level 0: empty.
struct LayerSlot {
  int32_t layer = 0;
  int32_t level = 0;
  std::string name;  // UTF-8
  int32_t usage = 0;
  int32_t flag = 0;  // slots 2 and 3: 1 for a "配線層２" level
  int32_t colour = 0;
};

// A stack entry: up to three levels on one layer and, on copper, the area level.
struct LayerStackEntry {
  int32_t layer = 0;
  int32_t negative = 0;  // slot 1's level is negative (copper only)
  LayerSlot slots[4];
};

// The columns of the stack lists (the first 10 for the surface lists) and of
// the outer list; each ends with a width-0 entry.
extern const LBColumn kLayerStackColumnTable[];
extern const LBColumn kLayerOuterColumnTable[];

// The four lists built from the rows of a level copy (level-number order).
// gbLevels: the "GBﾚﾍﾞﾙ表示" box; a negative copper level is listed while the
// box is clear and its check bit set, or the box set and the bit clear.
struct LayerStack {
  std::vector<LayerStackEntry> top, copper, bottom;
  std::vector<LayerSlot> outer;
};
LayerStack BuildLayerStack(const LevelRec* rows, int count, bool gbLevels);

// Cell texts of a stack entry (12; the surface lists show the first 10) and
// of an outer entry (3).
std::vector<std::string> LayerStackTexts(const LayerStackEntry& e, bool copper);
std::vector<std::string> LayerOuterTexts(const LayerSlot& s);

// Draws an item into rect: cells on the button face, the level cells on their
// levels' colours.
void DrawLayerStackItem(plat::Dc* dc, const LayerStackEntry& e, bool copper, const plat::Rect& rect,
                        const LbSysColours& sys);
void DrawLayerOuterItem(plat::Dc* dc, const LayerSlot& s, const plat::Rect& rect, const LbSysColours& sys);

// The view's design context with its level copy and lists.
class LayerStructModel {
 public:
  LayerStructModel(DDMContext* ctx, int limitLevel);
  ~LayerStructModel();
  LayerStructModel(const LayerStructModel&) = delete;
  LayerStructModel& operator=(const LayerStructModel&) = delete;

  DDMContext* Context() const { return ctx_; }
  int LimitLevel() const { return limitLevel_; }
  const LayerStack& Stack() const { return stack_; }
  bool GbLevels() const { return gbLevels_; }
  // The box changed: the lists are rebuilt.
  void SetGbLevels(bool on);
  // After an editor ran on the context: its level copy is read again.
  void Reopen();
  // The editors' results: the flags come back as 1 after OK, else 0 for the
  // level table; the environment flag stays 1 once an environment run ended
  // with OK, since the caller must then rebuild the via layers.
  void LevelTableEnded(bool ok) { levelFlag_ = ok ? 1 : 0; }
  void LevelEnvEnded(bool ok) {
    if (ok) envFlag_ = 1;
  }
  int32_t LevelFlag() const { return levelFlag_; }
  int32_t EnvFlag() const { return envFlag_; }
  void SetFlags(int32_t level, int32_t env) { levelFlag_ = level, envFlag_ = env; }

 private:
  void Build();

  DDMContext* ctx_;
  int limitLevel_;
  LevelCopyHead* levels_ = nullptr;
  bool gbLevels_ = false;
  LayerStack stack_;
  int32_t levelFlag_ = 0;
  int32_t envFlag_ = 0;
};

}  // namespace zev

// The layer-structure view on the work file. levelTableFlag and envFlag come
// back 1 when the level table or level environment editor run from the view
// ended with OK; always 1.
extern "C" ZEVDLG_API int LevStructInfoDLG(WpsHeader* wps, int32_t* levelTableFlag, int32_t* envFlag);
