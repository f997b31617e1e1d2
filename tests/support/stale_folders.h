// Test folders in the temporary folder carry the test program's process id
// in their names ("<kind><pid>" or "<kind><pid>-<anything>"): a run that
// crashed or was killed leaves its folders behind, and the next run removes
// those whose process is gone.
#pragma once
#include <string>

namespace tolva::test {

// "<folder>/<kind><this process's id>-XXXXXX", made with mkdtemp; empty when
// it could not be made.
std::string MakeOwnedFolder(const std::string& folder, const std::string& kind);
// Removes the folders in 'folder' of the test kinds whose owning process has
// ended (folders of other users, of processes still running and of other
// names are left alone). The number removed.
int RemoveStaleTestFolders(const std::string& folder);

}  // namespace tolva::test
