#pragma once
// Text pages: plain text files of the application folder that the program shows line by line (the help
// and about pages, the story pages). The bytes are taken as they are, in the game's single-byte code
// page; nothing is converted.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The whole of an open file, read from its current start in one read: exactly its length, no
// terminating byte. *size receives the length even when the read fails. Nothing when the file's length
// cannot be had or the read delivers fewer bytes.
std::optional<std::vector<char>> ReadFileToGlobal(FILE* file, uint32_t* size);

// The whole of the file at path (a Windows-style name is resolved as every data name is, and the path
// may be of any length). Nothing when the file cannot be opened or read. Linux has no share-deny-write
// opening: a file another program is writing is read as it stands.
std::optional<std::vector<char>> LoadFileToGlobal(const std::string& path, uint32_t* size);

// Appends the lines of fileName in the application folder to lines; entries already there stay. CR LF,
// LF and CR each end a line, and an LF right after a terminator belongs to it (so LF LF is one break while
// CR LF CR LF and CR CR keep the empty line between); the last line needs no terminator, and a final
// terminator makes no empty line. A file that cannot be read appends nothing; an empty file appends
// nothing. A page that is missing, cannot be read or is damaged (core/TextFileDamage.h) is named once in the
// log (core/DataFileReport.h); a damaged page still shows what it holds.
void LoadTextLines(const char* fileName, std::vector<std::string>& lines);

// The same split of bytes already in memory, for callers that read the file themselves.
void SplitTextLines(const char* bytes, size_t size, std::vector<std::string>& lines);
