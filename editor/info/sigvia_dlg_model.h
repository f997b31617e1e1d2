// The signal via change dialog without windows: the picked signal via's
// lines (via number, defined via, hole, centre, hole layers, nets) and the
// via number editor, which refuses a via that would cut the signal lines of
// the via's net ending on its centre.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/sig_line_edit.h"
#include "editor/info/elem_frame.h"

struct SelectObj;

// A net's name for the dialogs' net lines (UTF-8): "未結線" for 0 and below,
// the net's name, else its number.
std::string ElemNetName(DDMContext* ctx, int32_t net);

// Why via number v cannot take the record's place without cutting a line of
// its net ending on the centre.
enum SigViaProblem : int {
  kSigViaFits = 0,
  kSigViaNoFlash = 1,      // no aperture on a connected line's level
  kSigViaNoHoleLayer = 2,  // the hole does not reach that level's layer
};
SigViaProblem SigVia_CheckViaNo(DDMContext* ctx, const EdtChnWorkRec& rec, int32_t v);

// Dialog 192 over a signal via (normal via mode). sel may be null (tests):
// the via in the design is then neither hidden nor written, only the record.
class SigViaDlgModel : public ElemDlgModel {
 public:
  SigViaDlgModel(EdtChnWorkRec* rec, const SelectObj* sel) : rec_(rec), sel_(sel) {}
  std::string Caption() const override;
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override { return line == 0; }
  bool Guard(plat::Hwnd owner) override;
  bool Edit(int line, plat::Hwnd owner) override;
  EdtChnWorkRec& Record() { return *rec_; }

 private:
  EdtChnWorkRec* rec_;
  const SelectObj* sel_;
};

inline constexpr const char* kSigViaNoFlashText = "フラッシュの設定がないので 信号線が切断されます";
inline constexpr const char* kSigViaNoHoleText = "ホールレイヤの設定がないので 信号線が切断されます";
inline constexpr const char* kSigViaProblemCaption = "確 認";
