// Finding part shapes by name, loading them from part files on demand.
#include "core/db/parts/chi_shape_load.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/parts/chi_strings.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Finds a part's shape by name and, when the design does not hold it yet, loads it from its part
// file. The load entry points differ only in the names and the message kind they hand to Load,
// which looks the shape up, opens the file, lets PartLoadChiShape read it and then looks the shape
// up again. ChiFileCheck takes the same route but reads just the header and creates no page.
enum class Missing { kSystemText, kUpdateText };

// The open file, or -1 after the message of the caller's kind.
int OpenPartFile(DDMContext* ctx, const std::string& file, Missing kind) {
  const int fd = file.empty() ? -1 : plat::os::OpenRead(plat::ResolveExisting(plat::NativePath(file)));
  if (fd >= 0) return fd;
  // With an empty name nothing was opened and errno would be left over from an earlier call, so
  // ENOENT stands in. The value is saved before later calls can change it.
  const int error = file.empty() ? ENOENT : errno;
  if (kind == Missing::kUpdateText) {
    char text[1024];
    std::snprintf(text, sizeof text, QNT_LoadString(kIdsChiFileMissing), plat::DisplayPath(file).c_str());
    plat::MessageBox(ctx ? ctx->owner : nullptr, text, QNT_LoadString(kIdsChiPartLoadCaption),
                     plat::MB_OK | plat::MB_ICONSTOP);
  } else {
    ErrMsgFormat(ctx ? ctx->owner : nullptr, error, QNT_LoadString(kIdsChiOpenCaption));
  }
  return -1;
}

DataPH* Load(DDMContext* ctx, const char* folder, const char* fileName, const char* shapeName, int createFlag,
             MinMaxRect* rect, Missing kind) {
  if (DataPH* shape = PDP_SameShapeUseCheck(shapeName, nullptr)) {
    if (rect) std::memcpy(rect, PdpRecords<ShapeRec>(shape)->body, sizeof *rect);
    return shape;
  }
  const int fd = OpenPartFile(ctx, ChiPartFileName(folder, fileName), kind);
  if (fd < 0) return nullptr;
  ChiFile f = ChiFileOnFd(fd, 0);
  const int ok = PartLoadChiShape(ctx, &f, nullptr, shapeName, createFlag, rect, QNT_LoadString(kIdsChiLoadCaption));
  plat::os::CloseFile(fd);
  // The loader returns only a status, so the page comes from a second lookup. With createFlag 0
  // nothing was registered, and the answer is null even though rect has been filled.
  return ok ? PDP_SameShapeUseCheck(shapeName, nullptr) : nullptr;
}

}  // namespace

std::string ChiPartFileName(const char* folder, const char* partName) {
  std::string name = partName ? partName : "";
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Tested after trimming, so a name of blanks alone counts as empty. The folder is joined without
  // adding a separator: "C:\lib\" and "R1  " give "C:\lib\R1.chi".
  if (!plat::SjisIsPlainFileName(name)) return "";
  return std::string(folder ? folder : "") + name + ".chi";
}

DataPH* ChiShapeLoad(DDMContext* ctx, const char* folder, const char* partName, int createFlag, MinMaxRect* rect) {
  return Load(ctx, folder, partName, partName, createFlag, rect, Missing::kSystemText);
}

DataPH* ChiShapeLoadForUpdate(DDMContext* ctx, const char* folder, const char* partName, int createFlag,
                              MinMaxRect* rect) {
  return Load(ctx, folder, partName, partName, createFlag, rect, Missing::kUpdateText);
}

DataPH* ChiShapeLoadAs(DDMContext* ctx, const char* folder, const char* fileName, const char* shapeName,
                       int createFlag, MinMaxRect* rect) {
  return Load(ctx, folder, fileName, shapeName, createFlag, rect, Missing::kSystemText);
}

int ChiHeaderCheck(ChiFile* file) {
  ChiHeader h{};
  if (!ChiFileRead(file, &h, sizeof h)) {
    plat::MessageBox(nullptr, QNT_LoadString(kIdsChiHeaderReadError), "", plat::MB_OK | plat::MB_ICONSTOP);
    return 0;
  }
  // Versions 200 and 301 pass, 199 and 300 do not.
  return h.version >= kChiVersion && h.version != kChiRefusedVersion ? 1 : 0;
}

int ChiFileCheck(DDMContext* ctx, const char* folder, const char* partName) {
  if (PDP_SameShapeUseCheck(partName, nullptr)) return 1;
  const int fd = OpenPartFile(ctx, ChiPartFileName(folder, partName), Missing::kSystemText);
  if (fd < 0) return 0;
  ChiFile f = ChiFileOnFd(fd, 0);
  const int ok = ChiHeaderCheck(&f);
  plat::os::CloseFile(fd);
  return ok;
}
