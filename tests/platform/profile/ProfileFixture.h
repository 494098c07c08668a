#pragma once
// Writes small ini files into the test's scratch folder.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string WriteFixture(const std::string& name, const std::string& bytes)
{
    std::filesystem::path p = std::filesystem::current_path() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

inline std::string ReadFixture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
