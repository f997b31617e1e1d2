// The part-library output dialog's logic; its window is chi_out_dialog.cpp.
#include "editor/parts/chi_out_dialog_model.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "dialogs/tools/tools_dialogs.h"
#include "editor/figure/pin_settings.h"
#include "platform/paths.h"
#include "platform/sjis.h"

void ChiOutDlg_SetFolder(ChiOutParam* p, const char* folder) {
  if (!p) return;
  const char* f = folder ? folder : "";
  const size_t n = SjisFitLength(f, std::strlen(f), sizeof p->folder);
  // Clearing the whole field leaves no tail of a longer earlier path. The source must not point
  // into this field, since it would be wiped before the copy.
  std::memset(p->folder, 0, sizeof p->folder);
  std::memcpy(p->folder, f, n);
}

void ChiOutDlg_Init(ChiOutParam* p, const char* partsFolder) {
  if (!p) return;
  std::error_code ec;
  // A null or empty path is ruled out before the lookup, and the error_code form turns a failing
  // lookup into "no such folder" instead of an exception.
  const bool exists = partsFolder && *partsFolder &&
                      std::filesystem::is_directory(plat::NativePath(partsFolder), ec);
  ChiOutDlg_SetFolder(p, exists ? partsFolder : kChiOutDefaultFolder);
  p->noOverwrite = 1;
}

void ChiOutDlg_GetOverwrite(bool checked, ChiOutParam* p) {
  if (p) p->noOverwrite = checked ? 1 : 0;
}

int ChiOutDlg_Browse(ChiOutParam* p) { return p ? DLG_SelFolder(p->folder, sizeof p->folder) : 0; }

ChiOutEnd ChiOutDlg_Ok(DDMContext* ctx, plat::Hwnd owner, const ChiOutParam& p) {
  std::vector<std::string> skipped;
  // On failure the names skipped so far are dropped; only the error text is returned.
  if (!ChiOut_AllShapes(ctx, owner, p, &skipped))
    return {"出力できません。ドライブ名・フォルダ名を確認してください。", "ＣＨＩ出力", plat::MB_OK | plat::MB_ICONERROR};
  std::string text = "終了しました。";
  if (!skipped.empty()) {
    text += "\n\n名前にフォルダを含むため出力しなかった部品:";
    // Shape names are held in Shift-JIS, so each is converted before it joins the message text.
    for (const std::string& name : skipped) text += "\n" + plat::FromSjis(name);
  }
  return {text, "ＣＨＩ出力", plat::MB_OK};
}
