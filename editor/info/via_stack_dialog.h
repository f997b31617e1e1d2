// The VIA composition dialog (429, "ＶＩＡ構成"): the pad stack of one via
// or pin drawn row by row in an owner-drawn list, the via number, drill and
// logical net below it; it opens where it was last closed in this design.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/template_dialog.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/via_stack_model.h"

class QListWidget;

inline constexpr int kViaStackDialogId = 429;
inline constexpr int kViaStackList = 1301;
inline constexpr int kViaStackKindText = 1914;
inline constexpr int kViaStackHoleText = 1915;
inline constexpr int kViaStackNetText = 1916;

class ViaStackDialog : public zev::TemplateDialog {
 public:
  ViaStackDialog(const ViaCompositionRec& rec, QWidget* owner);
  QListWidget* List() const;
  const std::vector<ViaStackItem>& Items() const { return items_; }
  // Ids 1 and 2 store the dialog's top-left in the design and end it (IDOK).
  void CloseWith(int id);
  void reject() override { CloseWith(2); }

 private:
  void Place(const ViaStackTexts& texts);
  std::vector<ViaStackItem> items_;
};

// Tests: while set, the script runs in place of the user's session; the
// dialog closes as with "閉じる" unless the script closed it.
void ViaStackDlg_SetScript(std::function<void(ViaStackDialog&)> script);
