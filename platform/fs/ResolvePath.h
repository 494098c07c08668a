#pragma once
// Data names are written the Windows way: '\' between folders and any mix of letter case.
// FsResolvePath turns such a name into the path of the file that is really there.

#include <cstdio>
#include <string>

// Turns every '\' into '/', then matches the name one component at a time: a component that exists as
// written is taken as it is; otherwise the first entry of that folder, in byte order, that equals it
// without regard to ASCII case. From the first component that matches nothing on, the rest of the name is
// kept as written (so a file about to be created keeps its own name in a folder that was found).
std::string FsResolvePath(const std::string& name);

// fopen of the resolved name.
FILE* FsOpenFile(const std::string& name, const char* mode);

// True when the resolved name is an existing file or folder.
bool FsExists(const std::string& name);
