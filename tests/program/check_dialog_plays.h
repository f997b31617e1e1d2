// The design rule check's options dialog played by the program tests of the
// shipped designs: run as it is shown, or run as shown and, when it refuses
// for want of an error level, that level chosen in its list and run again;
// and the check's confirmation and result list left out.
#pragma once
#include <algorithm>
#include <string>

#include "dialogs/options/drc_options_model.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/drc/drc_setting.h"
#include "tests/support/test_env.h"
#include "tools/board_template/board_tables.h"

namespace check_dialog {

// Its "DRC実行" button: the settings it is shown with must pass as they are.
inline int RunAsShown(DDMContext* ctx) {
  zev::DrcOptionsModel model(ctx, 0);
  if (!model.Ready()) return 0;
  model.Init();
  return model.Run(nullptr);
}

// The last box a refused run showed (ChooseTheErrorLevelWhenAsked).
inline std::string& Refusal() {
  static std::string text;
  return text;
}
// Run as shown, which must ask for the error level by name; then the
// template's error level chosen in its list and run again.
inline int ChooseTheErrorLevelWhenAsked(DDMContext* ctx) {
  zev::DrcOptionsModel model(ctx, 0);
  if (!model.Ready()) return 0;
  model.Init();
  if (model.Run(nullptr) != 0) return 0;
  const auto& shown = tolva::test::MsgBoxScript::Shown();
  Refusal() = shown.empty() ? "" : shown.back().text;
  const auto& offered = model.ErrorLevels();
  const auto error = std::find_if(offered.begin(), offered.end(),
                                  [](const auto& item) { return item.level == board_tables::kErrorLevel; });
  if (error == offered.end()) return 0;
  model.SelectLevel(zev::kDrcCommonCombo, int(error - offered.begin()));
  return model.Run(nullptr);
}

inline int NoConfirm(plat::Hwnd, const DRCParam*) { return 0; }
inline int NoList(plat::Hwnd) { return 1; }
inline constexpr DrcSettingUi kScriptedCheck{&NoConfirm, &NoList};

// The dialog played by 'options' and the confirmation and list left out
// while alive.
struct Hooks {
  explicit Hooks(int (*options)(DDMContext*)) {
    DLG_DrcSetTestHook(options);
    DrcSetting_SetUi(&kScriptedCheck);
  }
  ~Hooks() {
    DLG_DrcSetTestHook(nullptr);
    DrcSetting_SetUi(nullptr);
  }
  Hooks(const Hooks&) = delete;
  Hooks& operator=(const Hooks&) = delete;
};

}  // namespace check_dialog
