// The design management information: what the list shows and where it comes
// from.
//
// NOTES ON THE DESIGN
// (1) Another file is read into a fresh record and shown only when the whole
//     reading succeeded, so a refused file leaves the list and the path as
//     they were, and a file without a root page or system table never shows
//     the lines of the file shown before.
// (2) Copies of a page shorter than the bytes kept are zero beyond its data
//     (the reader's prefix copy), so a short page reads as "未登録".
#include "dialogs/tools/tpw_info_model.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/tables/system_table.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/tools/tpw_read.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/file_dialog.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Gathers a design's information into a TpwInfoData and turns it into list lines. Show() fills
// that record from the open design's tables or, for another file, through ReadInfoFile, and hands
// it to TpwInfoLines, so both sources share one layout. Browse() and the edit path only decide
// which file a later Show() reads. lines_ and shownPath_ are replaced together, once the data has
// been gathered.
constexpr const char* kFixedFace = "ＭＳ ゴシック";

constexpr DlgControl kControls[] = {
    {DlgKind::GroupBox, -1, kStrTiGroup, 16, 6, 306, 74},
    {DlgKind::RadioButton, kTiOtherFile, kStrTiOtherFile, 32, 20, 126, 10},
    {DlgKind::Edit, kTiPath, 0, 50, 34, 236, 12},
    {DlgKind::PushButton, kTiBrowse, kStrTiBrowse, 290, 32, 18, 16},
    {DlgKind::RadioButton, kTiOpenDesign, kStrTiOpenDesign, 32, 60, 108, 10},
    {DlgKind::DefPushButton, 1, kStrTiShow, 200, 88, 50, 14},
    {DlgKind::PushButton, 2, kStrTiClose, 256, 88, 50, 14},
    {DlgKind::ListBox, kTiList, 0, 15, 112, 307, 208},
    {DlgKind::Static, kTiShownPath, 0, 20, 324, 256, 24},
};

// A text field of a record: up to its NUL or its end.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string Label(int id) { return ZevLoadString(id); }

// Zero counts as not set and gets the unset wording; any other number, negative ones included, is
// printed in decimal.
std::string Number(int id, int32_t v) {
  return v == 0 ? Label(id) + ZevLoadString(kStrTiUnset) : Label(id) + std::to_string(v);
}

std::string Text(int id, const std::string& sjis) {
  return sjis.empty() ? Label(id) + ZevLoadString(kStrTiUnset) : Label(id) + plat::FromSjis(sjis);
}

// Only the date decides: date 5 with time 0 gives "5 (0)" after the label, while date 0 with time
// 7 gives the unset wording and drops the time.
std::string When(int id, int32_t date, int32_t time) {
  return date == 0 ? Label(id) + ZevLoadString(kStrTiUnset)
                   : Label(id) + std::to_string(date) + " (" + std::to_string(time) + ")";
}

}  // namespace

const DlgTemplate kTpwInfoTemplate{392,        kFixedFace, 9, 331, 351, kStrTiCaption, kControls,
                                   static_cast<int>(std::size(kControls))};

// The lines come in a fixed order with blank ones between. Without root and system data the result
// is five lines, of which only the update version has text; with both it is 18.
std::vector<std::string> TpwInfoLines(const TpwInfoData& d) {
  const std::string blank = " ";
  std::vector<std::string> out{blank, blank};
  const DdmManageHead& r = d.root;
  if (d.hasRoot) out.push_back(Number(kStrTiCreateVersion, r.creationVersion));
  out.push_back(blank);
  out.push_back(Number(kStrTiUpdateVersion, d.updateVersion));
  out.push_back(blank);
  if (d.hasSystem) {
    out.push_back(Text(kStrTiTemplateName, d.templateName));
    out.push_back(blank);
  }
  if (d.hasRoot) {
    out.push_back(Text(kStrTiTemplateFile, Field(r.templateName, sizeof r.templateName)));
    out.push_back(blank);
    out.push_back(Text(kStrTiCreatePc, Field(r.computerAtCreation, sizeof r.computerAtCreation)));
    out.push_back(blank);
    out.push_back(Text(kStrTiUpdatePc, Field(r.computerAtSave, sizeof r.computerAtSave)));
    out.push_back(blank);
    out.push_back(When(kStrTiCreateTime, r.creationDate, r.creationTime));
    out.push_back(blank);
    out.push_back(When(kStrTiUpdateTime, r.saveDate, r.saveTime));
    out.push_back(blank);
  }
  return out;
}

TpwInfoModel::TpwInfoModel(const EnvPathFile& design, DDMContext* dc, plat::Hwnd owner) : dc_(dc), owner_(owner) {
  folder_ = Field(design.folder, sizeof design.folder);
  std::string base = Field(design.file, sizeof design.file);
  // The extension is cut without regard to case and added again below, so "A.TPW" and "A" both
  // give "A.tpw". The length test keeps the pointer inside a name shorter than four bytes.
  if (base.size() >= 4 && plat::SjisCompareNoCase(base.c_str() + base.size() - 4, ".tpw") == 0)
    base.resize(base.size() - 4);
  // folder_ is joined as it stands, so it has to end with its own separator.
  designPath_ = folder_ + base + ".tpw";
}

bool TpwInfoModel::Browse() {
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.filters = {{ZevLoadString(kStrTiFilter), "*.tpw"}};
  call.folder = folder_;
  call.name = "*.tpw";
  const std::string chosen = plat::RunFileDialog(call);
  // An empty result means no file was chosen; the earlier edit path stays.
  if (chosen.empty()) return false;
  editPath_ = chosen;
  return true;
}

bool TpwInfoModel::ReadInfoFile(const std::string& stored, TpwInfoData* data) {
  // The buffers start zeroed and must be at least as large as what is read from them below: the
  // root copy takes sizeof data->root bytes however short the page was.
  std::vector<uint8_t> root(kTiRootBytes), system(kTiSystemBytes);
  bool hasRoot = false, hasSystem = false;
  int32_t version = 0;
  TpwReadRequest rq;
  rq.owner = owner_;
  rq.codes = {kTpwCodeRoot, kTpwCodeSystem};
  rq.versionOut = &version;
  rq.onPage = [&](const TpwPage& p) {
    if (p.code == kTpwCodeRoot) {
      TpwRead_CopyPrefix(p, root.data(), root.size());
      hasRoot = true;
    } else {
      // The request names two page codes only, so a page that is not the root is the system table.
      TpwRead_CopyPrefix(p, system.data(), system.size());
      hasSystem = true;
    }
    return true;
  };
  if (TpwRead_File(stored, rq) != TpwReadResult::kOk) return false;
  *data = TpwInfoData{};
  data->updateVersion = version;
  data->hasRoot = hasRoot;
  if (hasRoot) std::memcpy(&data->root, root.data(), sizeof data->root);
  data->hasSystem = hasSystem;
  if (hasSystem) {
    SystemTable* sys = reinterpret_cast<SystemTable*>(system.data());
    data->templateName = Field(sys->environName, sizeof sys->environName);
  }
  return true;
}

bool TpwInfoModel::Show() {
  TpwInfoData data;
  if (!otherFile_) {
    // Without a context each table stays null: the version becomes 0 and the root and system lines
    // are left out.
    EnvironTable* env = dc_ ? DDM_Open_EnvironTable(dc_) : nullptr;
    data.updateVersion = env ? env->savedVersion : 0;
    if (PCBInfData* root = dc_ ? DDM_Open_PCBInfData(dc_) : nullptr) {
      data.hasRoot = true;
      data.root = root->head;
    }
    if (SystemTable* sys = dc_ ? DDM_Open_SystemTable(dc_) : nullptr) {
      data.hasSystem = true;
      data.templateName = Field(sys->environName, sizeof sys->environName);
    }
    shownPath_ = designPath_;
  } else if (editPath_.empty()) {
    // With no path entered yet this fails without a message, unlike a file that cannot be read.
    return false;
  } else if (!ReadInfoFile(editPath_, &data)) {
    plat::MessageBox(owner_, ZevLoadString(kStrTiOpenError), kZevCaption, plat::MB_OK);
    return false;
  } else {
    shownPath_ = editPath_;
  }
  lines_ = TpwInfoLines(data);
  return true;
}

}  // namespace zev
