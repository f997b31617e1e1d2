// Writes the default template of new designs and board imports: the tables
// of a new two-layer design (named levels with their uses and colours, lines
// on sized apertures with D-codes, pads, holes and the copper rule), written
// by the core library's own template writer.
//
//   make_board_template <folder>
//
// writes "<folder>/ｵﾙﾆｸｽPCB.tqp"; the copy kept in res/ is this program's
// output, seeded into the program folder at start.
#include <cstdio>
#include <string>

#include "core/db/files/db_init.h"
#include "core/db/files/template_file.h"
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tools/board_template/board_tables.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  WPSHandle store = WPS_OpenInMemory(16u << 20);
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) return 1;
  DDM_Initialize(ctx, nullptr);
  if (!board_tables::SetUpTables(ctx)) {
    std::fprintf(stderr, "the tables could not be set up\n");
    return 1;
  }
  DdmPathRecord path{};
  std::snprintf(path.folder, sizeof path.folder, "%s", plat::WindowsPath(folder).c_str());
  std::snprintf(path.file, sizeof path.file, "%s", plat::ToSjis("ｵﾙﾆｸｽPCB.tqp").c_str());
  const int ok = DDM_SaveTQP(nullptr, ctx, &path, "make_board_template");
  DDM_Close(ctx);
  WPS_Close(store);
  return ok ? 0 : 1;
}
