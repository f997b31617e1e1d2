// The design management information without its window (template 392): the
// choice between the open design and another design file, the file picked,
// and the lines of the information list with the path they belong to.
//
// The open design is read from its own pages; another file through the
// dialog library's design-file reader, keeping copies of its root page and
// system table only. A failed reading changes nothing shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/pages/environ_table.h"
#include "core/db/store/root_pages.h"
#include "dialogs/dialog_template.h"
#include "platform/msgbox.h"

namespace zev {

extern const DlgTemplate kTpwInfoTemplate;
inline constexpr int kTiOtherFile = 1673;
inline constexpr int kTiPath = 1755;
inline constexpr int kTiBrowse = 1727;
inline constexpr int kTiOpenDesign = 1674;
inline constexpr int kTiList = 1535;
inline constexpr int kTiShownPath = 1830;

// Bytes kept of another file's pages.
inline constexpr size_t kTiRootBytes = 672;
inline constexpr size_t kTiSystemBytes = 14558;

// What the list shows: the root page's management head and the system
// table's template name, each when there is one, and the update version.
struct TpwInfoData {
  bool hasRoot = false;
  DdmManageHead root{};
  bool hasSystem = false;
  std::string templateName;  // CP932
  int32_t updateVersion = 0;
};

// The list's lines (UTF-8), in list order.
std::vector<std::string> TpwInfoLines(const TpwInfoData& data);

class TpwInfoModel {
 public:
  // design: the open design's folder and base name (a ".tpw" it already
  // carries is not doubled); dc: its context; owner: the owner of the
  // reader's error boxes.
  TpwInfoModel(const EnvPathFile& design, DDMContext* dc, plat::Hwnd owner);

  bool OtherFile() const { return otherFile_; }
  void SetOtherFile(bool on) { otherFile_ = on; }
  // Edit 1755 in stored form.
  const std::string& EditPath() const { return editPath_; }
  void SetEditPath(const std::string& stored) { editPath_ = stored; }
  // "...": the file dialog starting in the design's folder; the radios stay.
  bool Browse();
  // "表　示": false when nothing changed (an empty field, or a file that
  // could not be read, which was told).
  bool Show();

  const std::string& DesignPath() const { return designPath_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& ShownPath() const { return shownPath_; }  // stored form

 private:
  bool ReadInfoFile(const std::string& stored, TpwInfoData* data);

  DDMContext* dc_;
  plat::Hwnd owner_;
  std::string folder_;
  std::string designPath_;
  bool otherFile_ = true;
  std::string editPath_;
  std::vector<std::string> lines_;
  std::string shownPath_;
};

}  // namespace zev
