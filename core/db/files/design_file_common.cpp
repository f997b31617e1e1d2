// Services shared by the design-file reader, writer and template functions:
// path records, the design path, creation and save stamps, the page sink of
// the store, the newer-file notice, and the reading of a second design file
// into the open design.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/files/load_lists_internal.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/work_file_internal.h"
#include "platform/clock.h"
#include "platform/computer_name.h"
#include "platform/paths.h"
#include "platform/sjis.h"

void TPW_ShowLoadError(plat::Hwnd owner, const char* text) {
  plat::MessageBeep(0);
  std::string body = std::string(text) + QNT_LoadString(kStrTpwLoadErrorTail);
  plat::MessageBox(owner, body, QNT_LoadString(kStrTpwLoadErrorCaption), plat::MB_OK);
}

int TPW_StoreRecord(void* user, DataPH* header, const void* data) {
  auto* s = static_cast<TpwStoreSink*>(user);
  uint32_t bytes = header->pageSize - kDataPHBytes;
  DAMHandle* dam = DDM_GetDamHandle(s->ctx);
  void* page = DAM_AllocPageIndirect(dam, header, data, bytes);
  // A full store has shown its own box (it names the setting of the store's
  // size): the file is not damaged, so the reader's refusal boxes would
  // mislead. A number already taken or not valid is the file's fault.
  if (!page) return DAM_GetDamError() == kDamErrFull && !DAM_LookupPage(dam->store, header->pageNo) ? -1 : 0;
  if (s->made) s->made->push_back(header->pageNo);
  if (s->notes) TPW_NoteLoaded(s->notes, DAM_GetPageHeader(page));
  return 1;
}

std::string TPW_NativePath(const DdmPathRecord* path) {
  std::string joined(path->folder, strnlen(path->folder, sizeof path->folder));
  joined.append(path->file, strnlen(path->file, sizeof path->file));
  return plat::NativePath(joined);
}

void TPW_MakePathRecord(const char* folder, const char* name, DdmPathRecord* out) {
  std::memset(out, 0, sizeof *out);
  std::string f = folder ? folder : "";
  std::string n = name ? name : "";
  if (!f.empty() && !plat::SjisEndsWithBackslash(f) && (n.empty() || n[0] != '\\')) f += '\\';
  std::strncpy(out->folder, f.c_str(), sizeof out->folder - 1);
  std::strncpy(out->file, n.c_str(), sizeof out->file - 1);
}

void TPW_StoreDesignPath(DDMContext* ctx, DdmPathRecord* path) {
  // The extension is what follows the last '.': "a.b.tpw" names the design "a.b".
  const size_t n = strnlen(path->file, sizeof path->file);
  for (size_t i = n; i-- > 0;)
    if (path->file[i] == '.') {
      path->file[i] = '\0';
      break;
    }
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), path);
}

void TPW_ComputerName(char out[16]) {
  std::memset(out, 0, 16);
  std::string name = plat::os::ComputerName();
  std::memcpy(out, name.data(), name.size() < 15 ? name.size() : 15);
}

void TPW_DateTime(int32_t* date, int32_t* time) {
  std::tm t = plat::ClockLocalTime();
  *date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  *time = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}

TpwReadOptions TPW_Options(plat::Hwnd owner, const char* caption, DDMContext* ctx, TpwReadMode mode) {
  TpwReadOptions opt;
  opt.owner = owner;
  opt.caption = caption;
  opt.ctx = ctx;
  opt.mode = mode;
  return opt;
}

void TPW_ClearDesign(DDMContext* ctx) {
  plat::Hwnd owner = ctx->owner;
  void* instance = ctx->ownerInstance;
  DDM_ClearContext(ctx);
  ctx->owner = owner;
  ctx->ownerInstance = instance;
}

namespace {

struct Replacing {
  const TpwReadOptions* opt;
  bool tooLarge = false;
};

// The ready hook of a replacing read: a design that cannot fit in the empty
// store is refused with the open design untouched; otherwise the store is
// cleared for it.
int ClearWhenItFits(void* user, uint64_t roomNeeded) {
  auto* r = static_cast<Replacing*>(user);
  DDMContext* ctx = r->opt->ctx;
  if (roomNeeded > WPS_EmptyRoom(DDM_GetDamHandle(ctx)->store)) {
    r->tooLarge = true;
    plat::MessageBox(r->opt->owner, QNT_LoadString(kStrWorkFileTooSmall), r->opt->caption ? r->opt->caption : "",
                     plat::MB_OK | plat::MB_ICONSTOP);
    return 0;
  }
  TPW_ClearDesign(ctx);
  return 1;
}

}  // namespace

int TPW_ReplaceDesign(const TpwSource& src, const TpwReadOptions& opt) {
  Replacing state{&opt};
  TpwReadOptions o = opt;
  o.ready = ClearWhenItFits;
  o.readyUser = &state;
  // Kept from load to load: a large design's notes then take no fresh
  // memory, which costs more than the notes themselves.
  thread_local TpwLoadNotes notes;
  notes.Clear();
  TpwStoreSink sink{opt.ctx, nullptr, &notes};
  int ok = TPW_ReadRecords(src, o, TPW_StoreRecord, &sink);
  // A file that failed a check, or a page the store refused, leaves an empty
  // design; only a design too large for the store leaves the open one.
  if (!ok) {
    if (!state.tooLarge) TPW_ClearDesign(opt.ctx);
  } else {
    TPW_ReportReconciled(opt, TPW_ReconcileLoaded(opt.ctx, &notes));
  }
  return ok;
}

int DDM_ReadTPWInto(plat::Hwnd owner, DDMContext* ctx, const DdmPathRecord* path, const char* caption) {
  if (!ctx || !path) return 0;
  TpwSource src;
  if (!TPW_OpenSource(TPW_NativePath(path), &src)) {
    ErrMsgFormat(owner, errno, caption);
    return 0;
  }
  std::vector<DAMPageNo> made;
  TpwLoadNotes notes;
  TpwStoreSink sink{ctx, &made, &notes};
  const TpwReadOptions opt = TPW_Options(owner, caption, ctx, kTpwReadDesign);
  int ok = TPW_ReadRecords(src, opt, TPW_StoreRecord, &sink);
  TPW_CloseSource(&src);
  if (!ok) {
    for (DAMPageNo no : made) DAM_DeletePage(DDM_GetDamHandle(ctx), no);
  } else {
    // The repairs of a load, less the initialisation: the open design is
    // initialised already.
    TPW_ReportReconciled(opt, TPW_ReconcileAdded(ctx, &notes));
  }
  return ok;
}
