// The program folder and the mapping between stored (Windows-form, CP932)
// paths and native ones.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// The program folder (native UTF-8 path, ending in '/'): $TOLVA_HOME when set,
// else $XDG_DATA_HOME/tolva (default ~/.local/share/tolva). Created on first
// use and seeded with the installed data files that are missing there. When
// 'error' is given it receives 0, or the errno why the folder could not be made.
std::string ProgramFolder(int* error = nullptr);
// The same as a stored-form path (CP932, backslashes, ending in '\').
std::string ProgramFolderWindows();

// A stored path ("c:\tolva\Pcb\a.tpw", CP932) as a native UTF-8 path:
// backslashes become slashes ("表"'s trail byte 0x5C is not a separator),
// "X:\" for any drive letter but Z is the home folder, "Z:\" is "/", and a path
// rooted without a drive ("\tolva") is on drive C:. A path without a drive or
// root stays relative.
std::string NativePath(std::string_view windows_sjis);

// A stored path as the user sees it, in titles, messages and dialogs: the
// native UTF-8 path. The stored form stays in records and files.
std::string DisplayPath(std::string_view windows_sjis);

// A native UTF-8 path as a stored path: under the home folder "c:\...",
// elsewhere "z:\...", CP932 with backslashes. TryWindowsPath refuses (false,
// *out untouched) a path with characters CP932 cannot hold; WindowsPath then
// gives a lossy form with '?' in their place.
bool TryWindowsPath(std::string_view native_utf8, std::string* out);
std::string WindowsPath(std::string_view native_utf8);

// The native path of an existing file or folder as Windows would find it: when
// a component of the path does not exist under its exact name, the entry of
// its folder whose name differs only in case is taken (".CHI" written, ".chi"
// read). Returns the path unchanged when it exists or when no match is found.
std::string ResolveExisting(const std::string& native);

// Where the installed data files (res/) are: $TOLVA_RES_DIR when set, else the
// folder the build or install placed them in.
std::string ResourceFolder();

}  // namespace plat
