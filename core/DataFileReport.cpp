/*
 * Builds one log line per file and cause, and writes each distinct line once per run through a set
 * shared under one lock until ForgetReportedDataFiles clears it. Before a loader's fault is called
 * damaged, the file is probed by opening it and reading one byte, so that a missing or unreadable
 * file gets its own line instead.
 */
#include "core/DataFileReport.h"

#include "core/ConsoleLog.h"
#include "platform/fs/ResolvePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <unistd.h>

namespace {

std::mutex& ReportLock()
{
    static std::mutex lock;
    return lock;
}

std::set<std::string>& Reported()
{
    static std::set<std::string> lines;
    return lines;
}

} // namespace

void ReportDataFile(const std::string& path, DataFault_e fault, const std::string& detail)
{
    std::string line = "Data file \"" + path + "\": ";
    switch (fault) {
    case DataFault_e::Missing:
        line += "missing";
        if (!detail.empty())
            line += " (" + detail + ")";
        break;
    case DataFault_e::Unreadable:
        line += "cannot be read: " + detail;
        break;
    case DataFault_e::Damaged:
        line += "damaged: " + detail;
        break;
    }
    {
        std::lock_guard<std::mutex> lock(ReportLock());
        // A false second from insert means the line was already written; the warning itself is
        // written after the lock is released.
        if (!Reported().insert(line).second)
            return;
    }
    ConsoleWarningF("%s", line.c_str());
}

bool ReportDataFileUnopenable(const std::string& path)
{
    const int fd = open(FsResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    // errno is saved at once, before read or close can change it.
    int err = errno;
    if (fd >= 0) {
        // A folder in the file's place opens but reads nothing.
        char byte = 0;
        // An empty file reads 0 bytes and still counts as opening; only a failed read, as on a
        // folder, keeps the read's errno.
        const ssize_t n = read(fd, &byte, 1);
        err = errno;
        close(fd);
        if (n >= 0)
            return true;
    }
    // ENOTDIR, as when a file stands where a folder of the path should be, is reported as missing
    // too.
    if (err == ENOENT || err == ENOTDIR)
        ReportDataFile(path, DataFault_e::Missing);
    else
        ReportDataFile(path, DataFault_e::Unreadable, std::strerror(err));
    return false;
}

void ReportDataFileFault(const std::string& path, const std::string& what)
{
    // When the probe fails it has already written the missing or unreadable line, so damaged is
    // written only for a file that opens.
    if (ReportDataFileUnopenable(path))
        ReportDataFile(path, DataFault_e::Damaged, what);
}

void ReportDataFileUnread(const std::string& path)
{
    if (ReportDataFileUnopenable(path))
        ReportDataFile(path, DataFault_e::Unreadable, "the read failed");
}

void ForgetReportedDataFiles()
{
    std::lock_guard<std::mutex> lock(ReportLock());
    Reported().clear();
}
