#pragma once
// An ini file held in memory: sections "[name]" of "name=value" lines.
//
// Reading rules: a UTF-8 byte-order mark at the start is skipped; lines end in LF, and every CR just before
// the LF (or at the very end of the data) belongs to the line end, not to the line's text; blanks (space
// and tab) around section names, names and values are trimmed; one pair of matching quotes (" or ') around a
// value is stripped; names compare without regard to ASCII case; the first matching section and, in it, the
// first matching name win; a line whose first non-blank character is ';' is a comment; there are no inline
// comments (everything after the first '=' is the value). Lines before the first section belong to none.
//
// Edits keep every other line byte for byte, its own line end included, so comments and order survive a
// rewrite; new lines end as the document's first line does. A value that would not read back exactly
// (blanks at an end, a leading quote, a trailing CR) is written inside double quotes.

#include <string>
#include <string_view>
#include <vector>

class IniDocument_t {
public:
    IniDocument_t() = default;
    explicit IniDocument_t(std::string_view bytes) { Parse(bytes); }

    void Parse(std::string_view bytes);
    std::string Serialize() const;

    // The value of a name in a section, or null when the section or the name is missing. The pointer is
    // valid until the next edit.
    const std::string* Find(std::string_view section, std::string_view name) const;
    bool HasSection(std::string_view section) const;
    // The names of a section in file order (without duplicates), or of every section.
    std::vector<std::string> Names(std::string_view section) const;
    std::vector<std::string> Sections() const;

    // Sets a value, adding the name (and the section) when missing. Refuses, returning false, a section name
    // holding ']' or a line break, a name that is empty, holds '=' or a line break, or begins with '[' or
    // ';', and a value holding a line feed.
    bool Set(std::string_view section, std::string_view name, std::string_view value);
    // Removes the first matching name of the section; true when there was one.
    bool Remove(std::string_view section, std::string_view name);
    // Removes the first matching section with all its lines; true when there was one.
    bool RemoveSection(std::string_view section);

    static bool EqualNoCase(std::string_view a, std::string_view b);
    static bool IsValidSectionName(std::string_view section);
    static bool IsValidName(std::string_view name);
    static bool IsValidValue(std::string_view value);

private:
    enum class Kind { Other, Section, Pair };
    struct Line {
        Kind kind = Kind::Other;
        std::string raw;   // the line as read or written, without its line end
        std::string end;   // its line end as read: CRs and the LF, or only CRs or nothing for the last line
        std::string name;  // section name or value name, trimmed
        std::string value; // value, trimmed and unquoted
    };

    // Index of the first section line with that name, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section whose header is at index start.
    size_t SectionEnd(size_t start) const;
    size_t FindPair(size_t start, std::string_view name) const;
    static std::string EncodeValue(std::string_view value);
    const char* LineEnd() const { return m_crlf ? "\r\n" : "\n"; }

    std::vector<Line> m_lines;
    bool m_byteOrderMark = false;
    bool m_crlf = false;
};
