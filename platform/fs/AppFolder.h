#pragma once
// The application folder: the folder of the running executable, with a trailing '/'.
// Every data file of the game is named relative to it.

#include <cstdint>
#include <string>

// The target of a symbolic link, however long; empty when it cannot be read.
std::string FsReadLink(const std::string& link);

// The full path of the running executable (the target of /proc/self/exe); empty when it cannot be read.
std::string FsExecutablePath();

// The folder part of a path: everything up to and including its last '/'; empty when the path has none.
std::string FsFolderOf(const std::string& path);

// The application folder: the folder set with FsSetAppFolder, else the executable's folder.
std::string FsAppFolder();

// Points the application folder somewhere else (tests use a fixture folder). A folder without a trailing
// '/' gets one; an empty text goes back to the executable's folder.
void FsSetAppFolder(const std::string& folder);

// Counts the calls of FsSetAppFolder: what was read from the folder is stale once it changes.
uint64_t FsAppFolderGeneration();
