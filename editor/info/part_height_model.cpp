// NOTES ON THE DESIGN
// (1) Heights changed in the shape records reach the other members: each
//     record whose height changes is told by its shape's index number, through
//     the store's edit batch (no member holds a shape; nothing drawn changes).
// (2) The file name of a shape comes from the design: a name that could leave
//     the output folder is refused as a file that cannot be made.
// (3) Each file is written beside its target and renamed over it only when
//     complete, so a failed write leaves an old file whole.
#include "editor/info/part_height_model.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/pages/file_exist.h"
#include "core/db/parts/chi_collect.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/editops/chi_writer.h"
#include "core/editops/edit_batch_in_place.h"
#include "editor/info/data_csv.h"
#include "editor/info/elem_frame.h"
#include "editor/info/part_name_trim.h"
#include "editor/parts/chi_out_all.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

// Counts placed parts by shape name, shows the rows as list cells or CSV, and carries edited
// heights into the shape records and the part files. PartHeight_Build walks the parts and gives
// each row the key of a shape; PartHeight_Store and the file output find the shape again by that
// key. Changed records are gathered in an edit batch and told at its commit. Names stay Shift-JIS
// in the rows and become UTF-8 for display, and the finished CSV text is turned back to Shift-JIS.
// A key without a page, or with one too small for the record, yields null, and callers skip it.
ShapeRec* ShapeOf(int32_t key) {
  DataPH* page = dam_NextPage(nullptr, kKindShape, 4, key);
  if (!page || page->pageSize < kDataPHBytes + sizeof(ShapeRec)) return nullptr;
  return PdpRecords<ShapeRec>(page);
}

// A name that fills its whole field has no terminator, so the length is bounded by the field's
// size.
std::string Field(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }

std::tm LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

// The collected lists in the form the part-library writer walks.
struct WriterLists {
  // Holds vias, lines, texts and planes at 0 to 3. The lists point into these vectors, so the
  // object must live, with its vectors unchanged, as long as the data made from it is in use.
  std::vector<PartRegistRef> refs[4];
  PartRegistList lists[4]{};

  // An empty list is passed on as null, not as a list of count 0.
  const PartRegistList* List(int i) {
    if (refs[i].empty()) return nullptr;
    lists[i] = {static_cast<int32_t>(refs[i].size()), refs[i].data()};
    return &lists[i];
  }
  // Appends to the vectors, so it is meant for one call per object.
  PartRegistData Data(const ChiOutCollect& c, int32_t height) {
    auto take = [](std::vector<PartRegistRef>& out, const ChiOutList* in) {
      if (in)
        for (int32_t i = 0; i < in->count; ++i) out.push_back({in->entries[i].page, in->entries[i].record});
    };
    take(refs[0], c.vias);
    take(refs[1], c.lines);
    if (c.texts)
      for (int32_t i = 0; i < c.texts->count; ++i) refs[2].push_back({c.texts->entries[i].page, c.texts->entries[i].record});
    // Planes are whole pages, so their entries carry no record.
    if (c.planes)
      for (int32_t i = 0; i < c.planes->count; ++i) refs[3].push_back({c.planes->pages[i], nullptr});
    PartRegistData d{};
    // The lists are taken after all entries are in, since a growing vector may move its storage
    // and leave the pointers behind.
    d.vias = List(0);
    d.lines = List(1);
    d.texts = List(2);
    d.planes = List(3);
    d.height = height;
    return d;
  }
};

// Resets the struct after freeing, so a second call finds nothing to free.
void FreeCollect(ChiOutCollect& c) {
  for (void* p : {static_cast<void*>(c.vias), static_cast<void*>(c.lines), static_cast<void*>(c.texts),
                  static_cast<void*>(c.planes)})
    if (p) MemFree(nullptr, p, "PartHeight");
  c = ChiOutCollect{};
}

// One shape into target: 1 written; 0 when the file could not be made or written.
int WriteShape(DDMContext* ctx, plat::Hwnd owner, const PartHeightRow& row, const std::string& target) {
  ChiOutCollect c{};
  cFM_SymHeight_CHIOutCollect(owner, row.shapeKey, ctx, &c);
  WriterLists lists;
  const PartRegistData data = lists.Data(c, row.height);
  std::string tmp;
  int ok = 0;
  // The temporary file lies in the target's own folder, so the rename stays within one file system
  // and can replace the old file in one step.
  const int fd = plat::os::CreateTempBeside(target, &tmp);
  if (fd >= 0) {
    const int written =
        ChiPartWrite(ctx, owner, fd, 0, 0, &data, 0, EDT_LoadString(EDS_PHGT_CHI_CAPTION), 0, nullptr);
    // Closing comes first so that the descriptor is released even after a failed write. The rename
    // is reached only when both the close and the write succeeded; otherwise the temporary file is
    // removed.
    ok = plat::os::SyncAndClose(fd) && written && plat::os::RenameOver(tmp, target);
    if (!ok) plat::os::Unlink(tmp);
  }
  FreeCollect(c);
  return ok;
}

}  // namespace

std::vector<PartHeightRow> PartHeight_Build() {
  std::vector<PartHeightRow> rows;
  EditBatch trims;
  for (DataPH* ph = dam_NextPage(nullptr, kKindSymbol, 0, 0); ph; ph = dam_NextPage(ph, kKindSymbol, 0, 0)) {
    auto* part = static_cast<SymbolRec*>(DAM_GetPageData(ph));
    if (!part || (part->head & kPdpDeleted)) continue;
    // Done before the shape is looked up, so a part whose shape is not found is trimmed too.
    PartName_Trim(part, trims.Kind<InPlaceEditKind>());
    const ShapeRec* shape = ShapeOf(part->shapeKey);
    if (!shape) continue;
    const std::string name = Field(shape->name, sizeof shape->name);
    // The first part seen with a name sets the row's height and key. Parts with shapes A (key 5),
    // B and A (key 9) give A with count 2 and key 5, and B with count 1.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const PartHeightRow& r) { return r.name == name; });
    if (it == rows.end()) it = rows.insert(rows.end(), PartHeightRow{name, shape->height, 0, part->shapeKey});
    // A new row starts at 0, so this one step counts its first part as well as later ones.
    ++it->count;
  }
  // The walk holds no context: the kind needs none.
  trims.Commit(nullptr);
  // After pass i the smallest remaining name stands at i: C, A, B becomes A, C, B and then A, B,
  // C. Names are unique here, so ties do not arise.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (std::strcmp(rows[j].name.c_str(), rows[i].name.c_str()) < 0) std::swap(rows[i], rows[j]);
  return rows;
}

// The name is padded and cut to 40 while still Shift-JIS, so the width counts its bytes, not those
// of UTF-8. The trailing blanks hold the right-aligned numbers off the column edge. Heights of 0
// and -1 both show as 0.
std::vector<std::string> PartHeight_Cells(const PartHeightRow& row) {
  return {plat::FromSjis(ElemFormat(" %-40.40s", row.name.c_str())), ElemFormat("%ld   ", static_cast<long>(row.count)),
          row.height > 0 ? ElemFormat("%3.2lf ", row.height / kUnitsPerMm) : std::string("0 ")};
}

// Two empty columns lead each line: a shape R1 with 3 parts and 1.6 mm gives ",,R1,3,1.60,", and
// without a height the last value is a bare 0.
std::string PartHeight_CsvBody(const std::vector<PartHeightRow>& rows) {
  std::string out = ",,\n,,シンボル名,合計,高さ,\n";
  for (const PartHeightRow& r : rows) {
    const std::string name = plat::FromSjis(r.name);
    out += r.height > 0 ? ElemFormat(",,%s,%d,%.2lf,\n", name.c_str(), r.count, r.height / kUnitsPerMm)
                        : ElemFormat(",,%s,%d,0,\n", name.c_str(), r.count);
  }
  return out;
}

// The cast alone would cut toward zero, turning 159.99 units into 159; rounding first gives 160.
int32_t PartHeight_FromMm(double mm) { return static_cast<int32_t>(std::round(mm * kUnitsPerMm)); }

int PartHeight_Store(const std::vector<PartHeightRow>& rows) {
  int changed = 0;
  EditBatch batch;
  for (const PartHeightRow& r : rows) {
    ShapeRec* shape = ShapeOf(r.shapeKey);
    // Rows left as they were are passed over, so an unchanged table tells nothing and returns 0.
    if (!shape || shape->height == r.height) continue;
    shape->height = r.height;
    batch.Kind<InPlaceEditKind>().Updated(kPageCodeShapeIndex, shape->indexElementNo);
    ++changed;
  }
  batch.Commit(nullptr);
  return changed;
}

int PartHeight_WriteCsv(plat::Hwnd owner, const std::vector<PartHeightRow>& rows) {
  EnvPathFile design{};
  if (WPSHandle store = ENGENV_WorkStore())
    if (DDMContext* ctx = DDM_Open(store)) {
      // The path record is copied by value, as it is needed after the context is closed. Without a
      // store or table, design stays zeroed and both names are empty.
      if (EnvironTable* env = DDM_Open_EnvironTable(ctx))
        if (const EnvPathFile* p = ENV_GetPCBpathfile(env)) design = *p;
      DDM_Close(ctx);
    }
  const std::string path = InfoCsvFileDlg(owner, Field(design.folder, sizeof design.folder), "CHI-COUNT-HEIGHT.CSV");
  if (path.empty()) return 0;
  const std::string text =
      DataCsv_HeadLines(plat::FromSjis(Field(design.file, sizeof design.file)), LocalNow()) +
      PartHeight_CsvBody(rows);
  const std::string native = plat::NativePath(path);
  if (!plat::os::ReplaceFileContent(native, plat::ToSjis(text))) {
    // errno still belongs to the failed replacement here; a call put in between could overwrite
    // it.
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_ELST_SAVE_CAPTION));
    return 0;
  }
  plat::MessageBox(owner, ElemFormat(EDT_LoadString(EDS_PHGT_CSV_DONE), std::filesystem::path(native).filename().string().c_str()),
                   EDT_LoadString(EDS_PHGT_CAPTION), plat::MB_OK);
  return 1;
}

int PartHeight_ChiOut(DDMContext* ctx, plat::Hwnd owner, const std::vector<PartHeightRow>& rows,
                      const std::vector<int>& selected, const ChiOutOptions& options) {
  std::string folder = Field(options.folder, sizeof options.folder);
  // The last byte alone cannot decide this: in Shift-JIS the second byte of a character may equal
  // the backslash, as in 表 (95 5C).
  if (!folder.empty() && !plat::SjisEndsWithBackslash(folder)) folder += '\\';
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(rows.size())) continue;
    const PartHeightRow& row = rows[static_cast<size_t>(*it)];
    const std::string file = ChiOutFileName(row.name.c_str());
    // A file left alone under noOverwrite counts as success, and the loop goes on to the next row.
    if (!file.empty() && options.noOverwrite == 1 && FIL_IsFileExist(folder.c_str(), file.c_str(), nullptr)) continue;
    // The first failure ends the run; files written before it stay.
    if (file.empty() || !WriteShape(ctx, owner, row, plat::NativePath(folder + file))) {
      plat::MessageBox(owner, EDT_LoadString(EDS_PHGT_CHI_ERROR), EDT_LoadString(EDS_PHGT_CHI_CAPTION), plat::MB_OK);
      return 0;
    }
  }
  return 1;
}

ChiOutOptions PartHeight_DefaultChiOptions() {
  ChiOutOptions o{};
  std::string folder;
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (const EnvPathFile* p = ENV_GetPLBpathfile(env)) folder = Field(p->folder, sizeof p->folder);
  std::error_code ec;
  // The error_code form reports a bad path as false instead of throwing.
  if (folder.empty() || !std::filesystem::is_directory(plat::NativePath(folder), ec)) folder = "C:\\Tolva\\Parts";
  // The struct starts zeroed and at most 259 bytes are copied, so the folder stays terminated.
  std::memcpy(o.folder, folder.data(), std::min(folder.size(), sizeof o.folder - 1));
  o.noOverwrite = 1;
  return o;
}
