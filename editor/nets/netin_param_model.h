// The net-input parameter dialog without its window: a working copy of the
// design's net-input settings that the controls edit, the lists it offers,
// the checks of OK and the writing back. The design's settings change only
// at OK.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/db/figures/pds_netin.h"
#include "core/db/store/design_context.h"
#include "platform/window_class.h"

enum NetInParamControl : int {
  kNetInInnerTable = 1037,
  kNetInSigLinTable = 1038,
  kNetInNetEdit0 = 1039,  // 1039-1043
  kNetInInnEdit0 = 1044,  // 1044-1046
  kNetInClearNets = 1256,
  kNetInMakeRats = 1236,
  kNetInOptimise = 1237,
  kNetInDefViaPinInit = 1238,
  kNetInInnerConnect = 1240,
  kNetInRatsLine = 1257,
  kNetInFlash = 1258,
};
inline constexpr int kNetInNetBrowse[kNetInNetFiles] = {1243, 1245, 1246, 1247, 1248};
inline constexpr int kNetInNetLevel[kNetInNetFiles] = {1244, 1249, 1250, 1251, 1252};
inline constexpr int kNetInInnBrowse[kNetInInnFiles] = {1253, 1254, 1255};

// A message the dialog shows (UTF-8).
struct NetInParamMsg {
  std::string text, caption;
  unsigned style;
};

// One choice of a drop-down list: the number it stands for and its text.
struct NetInParamItem {
  int32_t value;
  std::string text;
};

struct NetInParamModel {
  NetInSettings s{};
  bool defVia = false;        // the design uses defined VIAs
  bool ratsLevels = false;    // the design has a ratsnest level
  bool makeRatsEnabled = true;
  std::vector<NetInParamItem> levelItems, lineItems, flashItems;
};

// "定義VIAピン　初期化": set at every opening, read by the net-input run.
bool NetInParam_DefViaPinInit();
void NetInParam_SetDefViaPinInit(bool on);

// The opening: the copy of the design's settings and the lists. Messages to
// show are appended in order; false when the dialog must close at once
// (the design has no file name yet).
bool NetInParam_Open(DDMContext* ctx, NetInParamModel* m, std::vector<NetInParamMsg>* shown);
bool NetInParam_RowInUse(const EnvPathFile& row);
// Folder and name joined (stored form); the row's edit box shows it native.
std::string NetInParam_RowText(const EnvPathFile& row);
// A row's edit text (stored form) split into its folder and name; for a
// ".net" row the ratsnest box follows.
void NetInParam_SetRowText(NetInParamModel* m, bool net, int row, const std::string& text);
// The ".net" row's position in the level list, or -1 (and the row's level
// -1) when its level is not a ratsnest level.
int NetInParam_LevelIndex(NetInParamModel* m, int row);
void NetInParam_ChooseLevel(NetInParamModel* m, int row, int index);
void NetInParam_ChooseLine(NetInParamModel* m, int index);
void NetInParam_ChooseFlash(NetInParamModel* m, int index);
int NetInParam_LineIndex(const NetInParamModel& m);
int NetInParam_FlashIndex(const NetInParamModel& m);
// The ratsnest box after a ".net" row changed: enabled (and switched on when
// it was disabled) while a row is in use, else off and disabled.
void NetInParam_UpdateRatsBox(NetInParamModel* m);
// The ratsnest box clicked: the message when it cannot be switched on.
std::optional<NetInParamMsg> NetInParam_MakeRatsClicked(NetInParamModel* m, bool checked);
// The file dialog of a ".net" (net) or ".inn" row in the design's folder;
// true with the choice stored in the row.
bool NetInParam_Browse(plat::Hwnd owner, NetInParamModel* m, bool net, int row, const std::string& designFolder);

// OK: the rows in use naming no file (their edit text is then selected) or a
// message, and the dialog stays; else the settings are written to the design
// and the result is accepted.
struct NetInParamOk {
  bool accepted = false;
  std::vector<int> missingNet, missingInn;
  std::optional<NetInParamMsg> msg;
};
NetInParamOk NetInParam_Ok(DDMContext* ctx, NetInParamModel* m);
