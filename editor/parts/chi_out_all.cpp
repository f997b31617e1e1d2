// The output of all shapes as part-library files: each shape's records are
// collected as the part registration collects them on the board and written
// with the part-library writer, relative to the shape's own origin.
//
// NOTES ON THE DESIGN
// (1) Shape names come from the design: a name that could leave the chosen
//     folder is skipped and reported to the caller, never written.
// (2) Each file is written to a temporary file beside it and renamed over the
//     target only when complete, so a failed write leaves an old file whole.
#include "editor/parts/chi_out_all.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/pages/file_exist.h"
#include "core/db/parts/chi_collect.h"
#include "core/db/parts/part_lookup.h"
#include "core/editops/chi_writer.h"
#include "core/select/select_obj.h"
#include "platform/paths.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

std::string CutTrailingBlanks(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The collected lists as the writer reads them; valid while 'collect' lives.
struct RegistLists {
  std::vector<PartRegistRef> vias, lines, texts, planes;
  PartRegistList viaList{}, lineList{}, textList{}, planeList{};

  static const PartRegistList* Fill(PartRegistList& list, std::vector<PartRegistRef>& refs) {
    if (refs.empty()) return nullptr;
    list = {static_cast<int32_t>(refs.size()), refs.data()};
    return &list;
  }
  PartRegistData Data(const ChiOutCollect& c) {
    if (c.vias)
      for (int32_t i = 0; i < c.vias->count; ++i) vias.push_back({c.vias->entries[i].page, c.vias->entries[i].record});
    if (c.lines)
      for (int32_t i = 0; i < c.lines->count; ++i)
        lines.push_back({c.lines->entries[i].page, c.lines->entries[i].record});
    if (c.texts)
      for (int32_t i = 0; i < c.texts->count; ++i)
        texts.push_back({c.texts->entries[i].page, c.texts->entries[i].record});
    if (c.planes)
      for (int32_t i = 0; i < c.planes->count; ++i) planes.push_back({c.planes->pages[i], nullptr});
    PartRegistData d{};
    d.viaMode = 0;
    d.vias = Fill(viaList, vias);
    d.lines = Fill(lineList, lines);
    d.texts = Fill(textList, texts);
    d.planes = Fill(planeList, planes);
    d.height = c.height;
    return d;
  }
};

void FreeCollect(ChiOutCollect& c) {
  for (void* p : {static_cast<void*>(c.vias), static_cast<void*>(c.lines), static_cast<void*>(c.texts),
                  static_cast<void*>(c.planes)})
    if (p) MemFree(nullptr, p, "ChiOutAll");
  c = ChiOutCollect{};
}

// One shape into its file: 1 written, 0 the file could not be made.
int WriteShape(DDMContext* ctx, plat::Hwnd owner, const SelectObj* sel, const std::string& target) {
  ChiOutCollect c{};
  PdpCHIOutHeight(owner, sel, ctx, &c);
  DDM_PdpCHIOutVia(owner, sel, ctx, &c);
  DDM_PdpCHIOutLin(owner, sel, ctx, &c);
  DDM_PdpCHIOutTxt(owner, sel, ctx, &c);
  DDM_PdpCHIOutPln(owner, sel, ctx, &c);
  RegistLists lists;
  const PartRegistData data = lists.Data(c);
  std::string tmp;
  int ok = 0;
  const int fd = plat::os::CreateTempBeside(target, &tmp);
  if (fd >= 0) {
    const int written = ChiPartWrite(ctx, owner, fd, 0, 0, &data, 0, "", 0, nullptr);
    ok = plat::os::SyncAndClose(fd) && written && plat::os::RenameOver(tmp, target);
    if (!ok) plat::os::Unlink(tmp);
  }
  FreeCollect(c);
  return ok;
}

}  // namespace

std::string ChiOutFileName(const char* shapeName) {
  const std::string name = CutTrailingBlanks(shapeName);
  if (name.empty() || name.find("..") != std::string::npos || name.find(':') != std::string::npos ||
      !plat::SjisIsPlainFileName(name))
    return {};
  return name + ".CHI";
}

int ChiOut_AllShapes(DDMContext* ctx, plat::Hwnd owner, const ChiOutParam& param, std::vector<std::string>* skipped) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, "", "", 0);
  if (!cond) return 0;
  std::string folder(param.folder, strnlen(param.folder, sizeof param.folder));
  if (!folder.empty() && !plat::SjisEndsWithBackslash(folder)) folder += '\\';
  int result = 1;
  char name[70] = {};
  while (SelectObj* sel = DDM_GetNextShapeData(cond, ctx, name)) {
    const std::string file = ChiOutFileName(name);
    if (file.empty()) {
      if (skipped) skipped->push_back(CutTrailingBlanks(name));
    } else if (!(param.noOverwrite == 1 && FIL_IsFileExist(folder.c_str(), file.c_str(), nullptr))) {
      if (!WriteShape(ctx, owner, sel, plat::NativePath(folder + file))) result = 0;
    }
    DDM_SelectObjFree(ctx, sel);
    if (!result) break;
    std::memset(name, 0, sizeof name);
  }
  DDM_DelSelCondition(ctx, cond);
  return result;
}
