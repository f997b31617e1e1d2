// Folders and file masks: the program folder, the default folders of part
// libraries, designs and templates, and the recent file.
//
// NOTES ON THE DESIGN
//
// (1) Every text copied into a 260-byte part comes from the caller, the
//     settings or "dozar.are": it is cut to fit and terminated.
// (2) The program folder is computed from the platform once per folder (it
//     changes only where tests point the program elsewhere).
// (3) "dozar.are" is read by the one reader the work file uses, so a last
//     line without a line end counts and no value loses a character.
#include "core/db/pages/env_paths.h"

#include <cstring>
#include <mutex>
#include <string>

#include "core/base/settings/bounded_text_internal.h"
#include "core/base/settings/registry.h"
#include "core/db/store/dozar_file.h"
#include "platform/paths.h"

namespace {

EnvPathFile g_plbPair;
EnvPathFile g_pcbPair;
EnvPathFile g_tqpPair;

char* CopyFolder(char* dst, const char* src) { return SjisCopyBounded(dst, kEnvFolderBytes, src); }
// A part of a caller's pair, which need not be terminated inside its 260 bytes.
char* CopyPart(char* dst, const char* part) { return SjisCopyBoundedN(dst, kEnvFolderBytes, part, kEnvFolderBytes); }

// Writes a folder to a per-user value, with its terminator.
void WriteUserFolder(const char* folder, const char* name) {
  SetUserRegistry(folder, static_cast<uint32_t>(std::strlen(folder) + 1), kEnvRegString, name);
}

EnvPathFile* DefaultPlb() {
  CopyFolder(g_plbPair.folder, "c:\\tolva\\parts");
  CopyFolder(g_plbPair.file, "*.plb");
  WriteUserFolder(g_plbPair.folder, "PLB Path");
  return &g_plbPair;
}

// Stores 'pair' in the table's 'stored' (when there is a table) and writes
// the folder as 'value'. The stored pair, or the given one without a table.
EnvPathFile* SetPair(EnvPathFile* stored, const EnvPathFile* pair, const char* value) {
  if (!pair) return nullptr;
  const EnvPathFile* result = pair;
  if (stored) {
    CopyPart(stored->folder, pair->folder);
    CopyPart(stored->file, pair->file);
    result = stored;
  }
  char folder[kEnvFolderBytes];
  WriteUserFolder(CopyPart(folder, result->folder), value);
  return const_cast<EnvPathFile*>(result);
}

}  // namespace

char* ENV_GetBinPath() {
  static char path[kEnvFolderBytes];
  static std::string from;
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  std::string now = plat::ProgramFolderWindows();
  if (now != from) {
    CopyFolder(path, now.c_str());
    from = now;
  }
  return path;
}

char* ENV_GetBinPathEnvClass() { return ENV_GetBinPath(); }

int ENV_SetBinPath(DDMContext* ctx, const char* folder) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (!env) return 0;
  CopyFolder(env->binPath, folder);
  return 1;
}

// The pair functions that part libraries and designs share: the file part,
// and the setters of the pair (which also write its folder as 'value') and of
// each part.
#define ENV_PAIR_SETTERS(Kind, member, value)                                                    \
  char* ENV_Get##Kind##filename(EnvironTable* env) { return env ? env->member.file : nullptr; } \
  EnvPathFile* ENV_Set##Kind##pathfile(EnvironTable* env, const EnvPathFile* pair) {             \
    return SetPair(env ? &env->member : nullptr, pair, value);                                   \
  }                                                                                              \
  char* ENV_Set##Kind##pathname(EnvironTable* env, const char* folder) {                         \
    return env ? CopyFolder(env->member.folder, folder) : nullptr;                               \
  }                                                                                              \
  char* ENV_Set##Kind##filename(EnvironTable* env, const char* name) {                           \
    return env ? CopyFolder(env->member.file, name) : nullptr;                                   \
  }

ENV_PAIR_SETTERS(PLB, plb, "PLB Path")
ENV_PAIR_SETTERS(PCB, pcb, "TPW Path")

EnvPathFile* ENV_GetPLBpathfile(EnvironTable* env) { return env ? &env->plb : DefaultPlb(); }

char* ENV_GetPLBpathname(EnvironTable* env) { return env ? env->plb.folder : DefaultPlb()->folder; }

EnvPathFile* ENV_GetPCBpathfile(EnvironTable* env) {
  if (env) return &env->pcb;
  std::string value;
  if (DozarReadValue(plat::ProgramFolder(), "%pcbpath:", &value)) {
    CopyFolder(g_pcbPair.folder, value.c_str());
    return &g_pcbPair;
  }
  std::string folder = ENV_GetBinPath();
  folder.erase(folder.rfind('\\') == std::string::npos ? 0 : folder.rfind('\\') + 1);
  CopyFolder(g_pcbPair.folder, (folder + "PCB\\").c_str());
  WriteUserFolder(g_pcbPair.folder, "TPW Path");
  CopyFolder(g_pcbPair.file, "*.tpw");
  return &g_pcbPair;
}

char* ENV_GetPCBpathname(EnvironTable* env) { return env ? env->pcb.folder : nullptr; }

EnvPathFile* ENV_GetTQPpathfile(EnvironTable* env) {
  if (env && env->tqp.folder[0]) return &env->tqp;
  CopyFolder(g_tqpPair.folder, "c:\\tolva\\Template\\");
  CopyFolder(g_tqpPair.file, "*.tqp");
  WriteUserFolder(g_tqpPair.folder, "TQP Path");
  return &g_tqpPair;
}

EnvPathFile* ENV_SetTQPpathfile(EnvironTable* env, const EnvPathFile* pair) {
  if (!pair) return nullptr;
  if (!env) return SetPair(nullptr, pair, "TQP Path");
  CopyPart(env->tqp.folder, pair->folder);
  CopyPart(env->tqp.file, pair->file);
  return &env->tqp;
}

int ENV_GetRecentFile(EnvPathFile* pair) {
  if (!pair) return 0;
  uint32_t size = sizeof pair->file;
  if (!GetUserRegistry(pair->file, &size, "Recent Filename")) pair->file[0] = '\0';
  return 1;
}

int ENV_SetRecentFile(const EnvPathFile* pair) {
  char file[kEnvFolderBytes];
  CopyPart(file, pair ? pair->file : "");
  return SetUserRegistry(file, static_cast<uint32_t>(std::strlen(file) + 1), kEnvRegString, "Recent Filename");
}
