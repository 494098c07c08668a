// Storage names: whatever names a storage is handed, everything it reads, writes, makes or deletes stays
// inside its own folder. Each input line is one operation: its first byte chooses it, the rest is the name.
#include "fuzz/FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "storage/Storage.h"
#include "storage/StorageError.h"
#include "storage/StorageManager.h"
#include "storage/StoragePrompt.h"

namespace fs = std::filesystem;

namespace {

// The fixture: <scratch>/storage/Root (the storage, with a file and a sub-folder) beside
// <scratch>/storage/Outside, whose sentinel nothing may touch.
struct Fixture_t
{
    // Root and Outside share this parent, so a path climbing one level out of Root reaches
    // Outside.
    fs::path top = fs::path(FuzzScratchFolder()) / "storage";
    fs::path root = top / "Root";
    fs::path outside = top / "Outside";

    // Root is rebuilt for every input; the sentinel is written only when missing, so later inputs
    // keep the one already there.
    void Reset()
    {
        fs::remove_all(root);
        fs::create_directories(root / "Sub");
        std::ofstream(root / "a.txt") << "inside";
        std::ofstream(root / "Sub" / "b.txt") << "below";
        if (!fs::exists(outside / "sentinel")) {
            fs::create_directories(outside);
            std::ofstream(outside / "sentinel") << "keep";
        }
    }
    std::set<std::string> Entries(const fs::path& folder) const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }
    // Anything created next to Root or inside Outside, or any change to the sentinel's text, fails
    // a check.
    void CheckOutsideUntouched() const
    {
        FUZZ_CHECK((Entries(top) == std::set<std::string>{"Outside", "Root"}));
        FUZZ_CHECK((Entries(outside) == std::set<std::string>{"sentinel"}));
        std::ifstream in(outside / "sentinel");
        std::ostringstream text;
        text << in.rdbuf();
        FUZZ_CHECK(text.str() == "keep");
        FUZZ_CHECK(fs::exists(fs::path(FuzzScratchFolder()) / "storage"));
    }
};

// Opens a file, reads from it or writes to it, and closes it again whatever fails.
void UseFile(Storage_t* storage, const std::string& name, int32_t mode)
{
    // Mode 0 reads up to 16 bytes; any other mode writes 7 bytes.
    StorageFile_t* file = storage->OpenFile(name, mode);
    try {
        uint32_t count = 0;
        char buffer[16];
        if (mode == 0)
            storage->ReadFile(&file, buffer, sizeof buffer, &count);
        else
            storage->WriteFile(&file, "written", 7, &count);
    } catch (const errStg_e&) {
        // Closes before rethrowing, so a failed read or write does not leave the file open.
        storage->CloseFile(&file);
        throw;
    }
    storage->CloseFile(&file);
}

void Operate(Storage_t* storage, char op, const std::string& name)
{
    std::vector<std::string> listed;
    Storage_t* sub = nullptr;
    // The operation byte is taken modulo 12 as unsigned, e.g. 'a' (97) gives 1, a write, and 23
    // gives 11, the copy.
    switch (static_cast<unsigned char>(op) % 12) {
    case 0:
    case 1:
        UseFile(storage, name, op % 12);
        break;
    case 2:
        storage->TestFilePresent(name);
        break;
    case 3:
        storage->TestDirPresent(name);
        break;
    case 4:
        storage->CreateDir(name);
        break;
    case 5:
        storage->DeleteDir(name);
        break;
    case 6:
        storage->DeleteFile(name);
        break;
    case 7:
        storage->List(name, true, true, listed);
        break;
    case 8:
        storage->OpenSubStorage(name.c_str(), false);
        break;
    case 9:
        storage->CreateSubStorage(name.c_str(), false);
        break;
    case 10:
        // Opens the named sub-storage and, when that succeeds, deletes its whole tree.
        sub = storage->OpenSubStorage(name.c_str(), false);
        if (sub)
            sub->DeleteTree();
        break;
    default:
        storage->CopyFile(storage, name, "a.txt");
        break;
    }
}

std::vector<std::string> Seeds()
{
    // Each seed line starts with the operation byte; the names try backslash paths, climbs with
    // .., a rooted path, a drive letter and a differently cased Outside.
    return {
        std::string("\x00", 1) + "a.txt\n\x02sub\\b.txt\n\x03Sub\n",
        "\x01new.txt\n\x04one\\two\n\x05one\\two\n\x06new.txt\n",
        "\x07*.txt\n\x08sub\n\x09x\\y\n\x0asub\n\x0b../copy.txt\n",
        std::string("\x00", 1) + "..\\Outside\\sentinel\n\x06..\\outside\\sentinel\n\x05..\\Outside\n",
        "\x01/tmp/x\n\x04\\rooted\n\x09..\n\x0a.\n\x06c:\\x\n",
    };
}

int Run(const uint8_t* data, size_t size)
{
    static Fixture_t fixture;
    // Every prompt is answered Cancel, so no operation waits for an answer; the hook is set once
    // per process.
    static const StgPromptHook_t previous = SetStoragePromptHook(
        [](const std::string&, const std::string&) { return StgPromptAnswer_e::Cancel; });
    (void)previous;
    // Each input starts from the same Root, so nothing depends on earlier inputs.
    fixture.Reset();
    Storage_t* storage = OpenStorage(fixture.root.c_str(), false);
    FUZZ_CHECK(storage != nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    // At most 16 lines are used; empty lines are skipped but still count, and a last line without
    // a newline ends at the input's end.
    for (int ops = 0; ops < 16 && pos < text.size(); ++ops) {
        size_t lf = text.find('\n', pos);
        if (lf == std::string::npos)
            lf = text.size();
        const std::string line = text.substr(pos, lf - pos);
        pos = lf + 1;
        if (line.empty())
            continue;
        // A storage error is an allowed outcome; the check after it still runs, so a failed
        // operation must leave Outside alone as well.
        try {
            Operate(storage, line[0], line.substr(1));
        } catch (const errStg_e&) {
        }
        fixture.CheckOutsideUntouched();
    }
    storage->Release();
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(StoragePathFuzz, Run, Seeds)
