// The Gerber output dialog's host.
#include "dialogs/options/gbout_model.h"

#include <cstring>

#include "dialogs/options/gbout_files.h"
#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace zev {
namespace {

constexpr int kNameMax = 260;
constexpr const char* kStartParamFile = "gbout.gbp";

// The folder of a stored path, up to and including its last backslash ("" when none).
std::string FolderOf(const char* path) {
  const size_t n = strnlen(path, kNameMax);
  size_t end = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (plat::SjisIsLeadByte(c)) ++i;
    else if (c == '\\') end = i + 1;
  }
  return std::string(path, end);
}

}  // namespace

GbOutModel::GbOutModel(GbOutParam* p) : p_(p), basic_(*this), levels_(*this), codes_(*this) {}

void GbOutModel::Start() {
  GbLoadParamFile(p_, FolderOf(p_->paramFilePath) + kStartParamFile, true);
  Moved();
}

void GbOutModel::Moved() {
  basic_.Show();
  levels_.Show();
  codes_.Show();
}

std::string GbOutModel::Status() const {
  return " " + std::to_string(index_ + 1) + "／" + std::to_string(p_->setCapacity);
}

bool GbOutModel::Check() const {
  const char* missing = nullptr;
  if (basic_.FillWithoutCode()) missing = "Ｄコード";
  else if (basic_.AutoWithoutNumber()) missing = "自動Ｄコード";
  else if (Row().viaLevel != 0) return true;
  else if (std::any_of(std::begin(Row().levels), std::end(Row().levels), [](int16_t l) { return l != 0; })) return true;
  else missing = "出力レベル";
  ZevMessage(kMsgNotGiven, missing);
  return false;
}

bool GbOutModel::Next() {
  if (!Check() || index_ >= kLastIndex) return false;
  if (!GbEnsureSetting(p_, index_ + 1)) return false;
  ++index_;
  p_->sets->count = static_cast<int16_t>(index_ + 1);
  Moved();
  return true;
}

void GbOutModel::Prev() {
  if (index_ == 0) return;
  --index_;
  p_->sets->count = static_cast<int16_t>(index_ + 1);
  Moved();
}

bool GbOutModel::Output(const std::function<int()>& confirm, plat::Hwnd owner) {
  if (!Check()) return false;
  const int n = p_->sets->count;
  for (int i = 0; i < n && i < kGbSetSlots; ++i) p_->sets->sets[i].autoDcode = p_->sets->sets[n - 1].autoDcode;
  if (confirm() != 1) return false;
  // The writer reports its own failures; the dialog stays open either way.
  if (p_->runProc) p_->runProc(owner, p_);
  return true;
}

std::string GbOutModel::Name(int box) const {
  const char* f = box == kGbFileName      ? Row().path
                  : box == kGbSummaryFile ? p_->summaryPath
                  : box == kGbParamFile   ? p_->paramFilePath
                                          : p_->levelFilePath;
  return std::string(f, strnlen(f, kNameMax));
}

void GbOutModel::SetName(int box, const std::string& sjis) {
  char* f = box == kGbFileName      ? Row().path
            : box == kGbSummaryFile ? p_->summaryPath
            : box == kGbParamFile   ? p_->paramFilePath
                                    : p_->levelFilePath;
  std::memset(f, 0, kNameMax);
  sjis.copy(f, kNameMax - 1);
}

bool GbOutModel::EnterName(int box, plat::Hwnd owner) {
  char buf[kNameMax + 1] = {};
  Name(box).copy(buf, kNameMax);
  if (QuilletString(owner, buf, kNameMax - 1, 1, 1) != 1) return false;
  SetName(box, buf);
  return true;
}

void GbOutModel::ChooseFile(int box, const std::string& storedPath) {
  SetName(box, storedPath);
  if (box == kGbParamFile) paramLoadEnabled_ = true;
  if (box == kGbLevelFile) levelLoadEnabled_ = true;
}

bool GbOutModel::LoadParam() {
  if (p_->paramFilePath[0] == '\0') {
    ZevMessage(kMsgNotGiven, "パラメータファイル");
    return false;
  }
  if (GbLoadParamFile(p_, p_->paramFilePath) == kGbNotOpened) return false;
  // Also after a read or format error: the settings read so far are shown.
  paramLoadEnabled_ = false;
  Moved();
  return true;
}

void GbOutModel::SaveParam() {
  if (p_->paramFilePath[0] == '\0') {
    ZevMessage(kMsgNotGiven, "パラメータファイル");
    return;
  }
  GbSaveParamFile(*p_, p_->paramFilePath);
}

bool GbOutModel::LoadLevel() {
  if (p_->levelFilePath[0] == '\0') {
    ZevMessage(kMsgNotGiven, "レベル設定ファイル");
    return false;
  }
  if (GbLoadLevelFile(p_, p_->levelFilePath) != kGbLoaded) return false;
  levelLoadEnabled_ = false;
  Moved();
  return true;
}

void GbOutModel::SaveLevel() {
  if (p_->levelFilePath[0] == '\0') {
    ZevMessage(kMsgNotGiven, "レベル設定ファイル");
    return;
  }
  GbSaveLevelFile(*p_, p_->levelFilePath);
}

}  // namespace zev
