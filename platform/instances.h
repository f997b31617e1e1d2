// Other running instances of a program of this user, and the document viewer.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct RunningInstance {
  int pid;
  std::string programFolder;  // native, ending in '/', derived as ProgramFolder does from its environment
};

// This user's processes other than this one whose executable name is exactly
// 'name'. Processes whose environment cannot be read are listed with an
// empty folder.
std::vector<RunningInstance> OtherInstances(const std::string& name);
// The executable name of this process (its file name, no folder).
std::string ThisProgramName();

// Opens a document with the desktop's viewer for its kind (native path).
// False when no viewer could be started. Tests replace it with a hook.
bool OpenDocument(const std::string& native_path);
using OpenDocumentHook = bool (*)(const std::string& native_path);
void SetOpenDocumentHook(OpenDocumentHook hook);  // null: the desktop's viewer

}  // namespace plat
