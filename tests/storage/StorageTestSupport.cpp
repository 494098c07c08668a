#include "StorageTestSupport.h"

#include "storage/StorageManager.h"
#include "storage/StoragePath.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <zlib.h>

namespace stgtest {

std::string ReadAll(const fs::path& path)
{
    // Nothing checks the stream, so a missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Bytes(size_t count, uint32_t seed)
{
    std::string out(count, '\0');
    // The +1 makes seed 0 start the state at 1, because a xorshift state of 0 would stay 0 and
    // give only zero bytes.
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : out) {
        // This is a 32-bit xorshift step with shifts 13, 17 and 5; each output byte is the state's
        // top eight bits.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

std::string ZlibPack(const std::string& raw)
{
    // compressBound gives the worst-case size, and compress2 lowers size to the real length, which
    // the resize below keeps. The last argument selects level 1.
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 1),
              Z_OK);
    out.resize(size);
    return out;
}

// The header is eight bytes, rawSize and then packedSize, each low byte first; for example 0x102
// is written as 02 01 00 00. Nothing checks the sizes against the block.
std::string CdfFile(uint32_t rawSize, uint32_t packedSize, const std::string& block)
{
    std::string out;
    for (uint32_t v : {rawSize, packedSize})
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out + block;
}

size_t OpenDescriptorCount()
{
    size_t count = 0;
    // The count includes "." and ".." and the descriptor opendir holds. SetUp and TearDown count
    // the same way, so these extras cancel; without /proc both counts are 0.
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++count;
        closedir(d);
    }
    return count;
}

ScriptedPrompt::ScriptedPrompt(std::deque<StgPromptAnswer_e> answers) : m_Answers(std::move(answers))
{
    // The lambda captures this, so the previous hook must be restored in the destructor before the
    // object goes away. Every question is recorded, including those asked after the script runs
    // out.
    m_Previous = SetStoragePromptHook([this](const std::string& text, const std::string& caption) {
        asked.push_back({text, caption});
        if (m_Answers.empty())
            return StgPromptAnswer_e::Cancel;
        StgPromptAnswer_e a = m_Answers.front();
        m_Answers.pop_front();
        return a;
    });
}

ScriptedPrompt::~ScriptedPrompt()
{
    SetStoragePromptHook(std::move(m_Previous));
}

void StorageFixture::SetUp()
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    m_Cwd = cwd;
    std::string pattern = (fs::temp_directory_path() / "VelStg-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so pattern then holds the name of the directory it
    // created.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Base = pattern;
    m_Root = m_Base / "Root";
    m_Outside = m_Base / "Outside";
    fs::create_directories(m_Root);
    fs::create_directories(m_Outside / "x");
    WriteAll(m_Outside / "x" / "sentinel.txt", "outside");
    WriteAll(m_Outside / "sentinel.txt", "outside");
    // The count is taken last, after WriteAll's streams have closed, so only descriptors opened by
    // the test itself show up in TearDown.
    m_Descriptors = OpenDescriptorCount();
}

void StorageFixture::TearDown()
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(m_Cwd, cwd) << "a storage moved the working directory";
    // Every test gives back what it opened; whatever is left would change the next test.
    EXPECT_TRUE(GetStorageList().empty()) << "a root storage was left open";
    // Closing happens even after a failed expectation; the descriptor count is taken afterwards,
    // so only descriptors held outside the storages are reported.
    CloseAllStorages();
    EXPECT_EQ(m_Descriptors, OpenDescriptorCount()) << "a file descriptor was left open";
    std::error_code ec;
    // Owner rights on the base folder are added back before removal; the error_code overloads keep
    // teardown from throwing.
    fs::permissions(m_Base, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_Base, ec);
}

std::string StorageFixture::OutsideSnapshot() const
{
    std::vector<std::string> lines;
    // Without follow_directory_symlink, links are listed as entries and never entered.
    for (const auto& e : fs::recursive_directory_iterator(m_Base, fs::directory_options::none)) {
        std::string rel = e.path().lexically_relative(m_Base).string();
        if (rel.rfind("Root", 0) == 0)
            continue;
        // Each line gets a suffix: "@" for a link, "=" plus the contents for a file, "/"
        // otherwise, so "Outside/sentinel.txt=outside" is one line.
        lines.push_back(rel + (e.is_symlink() ? "@" : e.is_regular_file() ? "=" + ReadAll(e.path()) : "/"));
    }
    // Sorted because the iteration order of the directory walk is unspecified.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

std::optional<errStg_e> ErrorOf(const std::function<void()>& action)
{
    try {
        // Only errStg_e is caught; any other exception escapes and fails the calling test.
        action();
    } catch (const errStg_e& e) {
        return e;
    }
    return std::nullopt;
}

int CodeOf(const std::function<void()>& action)
{
    std::optional<errStg_e> e = ErrorOf(action);
    return e ? e->GetCode() : 0;
}

void RootStorageFixture::SetUp()
{
    StorageFixture::SetUp();
    m_Stg = OpenStorage(RootPath().c_str(), false);
    ASSERT_NE(m_Stg, nullptr);
}

void RootStorageFixture::TearDown()
{
    // m_Stg is still null when the opening in SetUp failed.
    if (m_Stg)
        m_Stg->Release();
    m_Stg = nullptr;
    // The base TearDown runs last so that its "no root left open" check sees this root already
    // released.
    StorageFixture::TearDown();
}

std::string RootStorageFixture::RootFull() const
{
    std::string s = RootPath();
    // For example "/tmp/VelStg-Ab12/Root" becomes "\tmp\velstg-ab12\root".
    NormalizePath(s);
    return s;
}

} // namespace stgtest
