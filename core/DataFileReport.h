#pragma once
// The game's data files (pictures, fonts, sounds, music, the journey) that are missing, cannot be read or
// are damaged, named in the console log: one line per file and cause, whoever finds it and however
// often, so that a file loaded again on every frame or every play is named once. The game goes on
// without the file as each loader decides.

#include <string>

enum class DataFault_e {
    Missing,    // "<file>": missing, or with a detail "<file>": missing (<detail>)
    Unreadable, // "<file>": cannot be read: <reason>
    Damaged,    // "<file>": damaged: <what>
};

// Writes the line for path and cause unless it was written before in this run.
void ReportDataFile(const std::string& path, DataFault_e fault, const std::string& detail = std::string());

// Whether path opens for reading; when it does not, writes its line (missing, or cannot be read with the
// system's reason) and returns false.
bool ReportDataFileUnopenable(const std::string& path);

// After a loader refused path: missing or cannot be read when the file cannot be opened (the system's
// reason), else damaged with what the loader found (what).
void ReportDataFileFault(const std::string& path, const std::string& what);

// After a read of path failed: missing or cannot be read with the system's reason when the file cannot be
// opened, else cannot be read, the read having failed part way.
void ReportDataFileUnread(const std::string& path);

// The lines written so far are forgotten (tests, a new data folder).
void ForgetReportedDataFiles();
