// The five hint boxes of the level environment row editor (templates 322 to
// 326, buttons "H" 1730-1734): a fixed text in a read-only box and "閉じる".
#pragma once
#include "dialogs/template_dialog.h"

namespace zev {

inline constexpr int kLevelEnvHintCount = 5;
inline constexpr int kLevelEnvHintFirstId = 322;

// Hint n (0 to 4): layer, polarity, usage, type, defined-via layer name.
const DlgTemplate& LevelEnvHintTemplate(int n);

class LevelEnvHintDialog : public TemplateDialog {
 public:
  LevelEnvHintDialog(int n, QWidget* parent);
};

// Runs hint n modally.
void RunLevelEnvHint(int n, QWidget* parent);

}  // namespace zev
