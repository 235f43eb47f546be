// KERNEL: the process and its task, the entry point, the tick count, global
// memory, the module file name, the Windows directory and profile strings.
#pragma once

#include <string>
#include <vector>

#include "w16/types.h"

namespace w16 {

// Defined by the program, called by the layer's main with the program's
// instance, 0 as the previous instance, the arguments joined by blanks and
// SW_SHOWNORMAL.
int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

// extension: the command-line arguments one by one (file names may hold blanks).
const std::vector<std::string>& CommandLineArguments();

// Procedure instances are the procedures themselves.
template <typename Proc>
Proc MakeProcInstance(Proc proc, HINSTANCE) { return proc; }
template <typename Proc>
void FreeProcInstance(Proc) {}

HTASK GetCurrentTask();

// Milliseconds since the layer started, wrapping at 32 bits.
DWORD GetTickCount();

// The absolute path of the executable, truncated to size - 1 bytes; the
// length copied.
int GetModuleFileName(HINSTANCE instance, LPSTR buf, int size);

// The configuration directory without a trailing '/': its length, the size
// needed when `size` is too small (nothing copied), 0 on failure.
UINT GetWindowsDirectory(LPSTR buf, UINT size);

// Profile strings, kept in the program's own ini file in the Windows directory.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size);
int GetProfileInt(LPCSTR section, LPCSTR key, int def);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
// extension: the profile file's path relative to the Windows directory.
void SetProfileFileName(LPCSTR relativePath);

// The program's resources by name and type (names that are strings compare
// case-insensitively); the loaded data is the resource's bytes unchanged and
// GlobalUnlock unlocks it like a memory block. FreeResource answers 0 on success.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL loaded);
BOOL FreeResource(HGLOBAL loaded);

// Global memory: blocks that never move, with a lock count.
inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
HGLOBAL GlobalFree(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);

}  // namespace w16
