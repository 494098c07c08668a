/*
 * Holds an ini file as a vector of Line records, each keeping its raw text and its own line end
 * next to the parsed kind, name and value. Parse splits the bytes into these records and Serialize
 * joins them back, so untouched lines come back exactly. Lookups scan the lines in order: a
 * section runs from its header up to the next header, and names are matched within that span. Set,
 * Remove and RemoveSection replace, insert or erase whole records, building new lines with the
 * document's line end.
 */
#include "platform/profile/IniDocument.h"

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view text)
{
    // Both ends must carry the same quote, and a lone quote character is left as it is.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

char LowerAscii(char c)
{
    // Only ASCII letters fold; every other byte, UTF-8 included, must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool IniDocument_t::EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

void IniDocument_t::Parse(std::string_view bytes)
{
    m_lines.clear();
    // substr copes with input shorter than three bytes, which simply has no mark.
    m_byteOrderMark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (m_byteOrderMark)
        bytes.remove_prefix(3);
    // Stays false, giving LF line ends, when the data holds no line feed at all.
    m_crlf = false;
    bool firstLineEnd = true;
    while (!bytes.empty()) {
        size_t lf = bytes.find('\n');
        std::string_view text = bytes.substr(0, lf);
        // Data ending in a line feed yields no empty last line, and empty data yields no lines.
        bytes = lf == npos ? std::string_view() : bytes.substr(lf + 1);
        // Every CR before the line feed (or before the end of the data) belongs to the line end, which is
        // kept as it was: a rewrite gives back each untouched line byte for byte.
        size_t textLength = text.size();
        // Example: "key=v\r\r\n" gives text "key=v" and end "\r\r\n".
        while (textLength > 0 && text[textLength - 1] == '\r')
            --textLength;
        std::string end(text.substr(textLength));
        text = text.substr(0, textLength);
        if (lf != npos) {
            end += '\n';
            if (firstLineEnd)
                m_crlf = end.size() > 1;
            firstLineEnd = false;
        }
        Line line;
        line.raw = std::string(text);
        line.end = std::move(end);
        std::string_view trimmed = Trim(text);
        if (!trimmed.empty() && trimmed.front() == '[') {
            size_t close = trimmed.find(']');
            line.kind = Kind::Section;
            // Without ']' the rest of the line is the name: "[abc" names "abc"; with it, "[ a ]x"
            // names "a" and the text after ']' is ignored.
            line.name = std::string(Trim(trimmed.substr(1, close == npos ? npos : close - 1)));
        } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.find('=') != npos) {
            size_t eq = trimmed.find('=');
            line.kind = Kind::Pair;
            line.name = std::string(Trim(trimmed.substr(0, eq)));
            // Example: "key = ' x '" gives name "key" and value " x ".
            line.value = std::string(Unquote(Trim(trimmed.substr(eq + 1))));
        }
        m_lines.push_back(std::move(line));
    }
}

std::string IniDocument_t::Serialize() const
{
    std::string out;
    if (m_byteOrderMark)
        out += "\xEF\xBB\xBF";
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        out += line.raw;
        // A line that ended the file without a line feed needs one once others follow it.
        if (line.end.find('\n') != npos || i + 1 == m_lines.size())
            out += line.end;
        else
            out += LineEnd();
    }
    return out;
}

size_t IniDocument_t::FindSection(std::string_view section) const
{
    std::string_view wanted = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && EqualNoCase(m_lines[i].name, wanted))
            return i;
    }
    return npos;
}

size_t IniDocument_t::SectionEnd(size_t start) const
{
    // Lines before the first header are never searched, since FindSection only returns header
    // indexes.
    size_t i = start + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

size_t IniDocument_t::FindPair(size_t start, std::string_view name) const
{
    std::string_view wanted = Trim(name);
    size_t end = SectionEnd(start);
    for (size_t i = start + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Pair && EqualNoCase(m_lines[i].name, wanted))
            return i;
    }
    return npos;
}

const std::string* IniDocument_t::Find(std::string_view section, std::string_view name) const
{
    size_t s = FindSection(section);
    if (s == npos)
        return nullptr;
    size_t p = FindPair(s, name);
    return p == npos ? nullptr : &m_lines[p].value;
}

bool IniDocument_t::HasSection(std::string_view section) const
{
    return FindSection(section) != npos;
}

std::vector<std::string> IniDocument_t::Names(std::string_view section) const
{
    std::vector<std::string> names;
    size_t s = FindSection(section);
    if (s == npos)
        return names;
    size_t end = SectionEnd(s);
    for (size_t i = s + 1; i < end; ++i) {
        if (m_lines[i].kind != Kind::Pair)
            continue;
        bool seen = false;
        // Duplicates compare without case; the first spelling found is the one kept.
        for (const std::string& n : names)
            seen = seen || EqualNoCase(n, m_lines[i].name);
        if (!seen)
            names.push_back(m_lines[i].name);
    }
    return names;
}

std::vector<std::string> IniDocument_t::Sections() const
{
    std::vector<std::string> sections;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Section)
            continue;
        bool seen = false;
        for (const std::string& n : sections)
            seen = seen || EqualNoCase(n, line.name);
        if (!seen)
            sections.push_back(line.name);
    }
    return sections;
}

bool IniDocument_t::IsValidSectionName(std::string_view section)
{
    // An empty or blank name passes and is written as a header of its trimmed text.
    return section.find_first_of("]\r\n") == npos;
}

bool IniDocument_t::IsValidName(std::string_view name)
{
    std::string_view trimmed = Trim(name);
    // A name beginning with '[' would read back as a header, and one beginning with ';' as a
    // comment.
    return !trimmed.empty() && trimmed.front() != '[' && trimmed.front() != ';' &&
           trimmed.find_first_of("=\r\n") == npos;
}

bool IniDocument_t::IsValidValue(std::string_view value)
{
    // A CR inside a value reads back as it is; a trailing one is kept by the quotes EncodeValue
    // adds.
    return value.find('\n') == npos;
}

std::string IniDocument_t::EncodeValue(std::string_view value)
{
    // A trailing CR would be read as part of the line end, and end blanks would be trimmed.
    // Example: " x" is written as "\" x\"", and "'a'" as "\"'a'\"" so only the outer pair is
    // stripped on reading.
    bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || value.back() == '\r' ||
                                    value.front() == '"' || value.front() == '\'');
    if (!quote)
        return std::string(value);
    std::string out = "\"";
    out += value;
    out += '"';
    return out;
}

bool IniDocument_t::Set(std::string_view section, std::string_view name, std::string_view value)
{
    if (!IsValidSectionName(section) || !IsValidName(name) || !IsValidValue(value))
        return false;
    Line pair;
    pair.kind = Kind::Pair;
    pair.name = std::string(Trim(name));
    // Stored as given, matching what Find returns after the written line is parsed again.
    pair.value = std::string(value);
    pair.raw = pair.name + "=" + EncodeValue(value);
    pair.end = LineEnd();

    size_t s = FindSection(section);
    if (s == npos) {
        // A blank line separates the new section unless the document is empty or already ends in a
        // blank line.
        if (!m_lines.empty() && !Trim(m_lines.back().raw).empty()) {
            Line blank;
            blank.end = LineEnd();
            m_lines.push_back(std::move(blank));
        }
        Line header;
        header.kind = Kind::Section;
        header.name = std::string(Trim(section));
        header.raw = "[" + header.name + "]";
        header.end = LineEnd();
        m_lines.push_back(std::move(header));
        m_lines.push_back(std::move(pair));
        return true;
    }
    size_t p = FindPair(s, name);
    if (p != npos) {
        // The name keeps the spelling it has in the file.
        pair.name = m_lines[p].name;
        pair.raw = pair.name + "=" + EncodeValue(value);
        // The replaced line keeps its own line end, so a CRLF or final line stays as it was.
        pair.end = std::move(m_lines[p].end);
        m_lines[p] = std::move(pair);
        return true;
    }
    // After the section's last value line, so that blank lines and comments before the next section stay
    // where they are.
    size_t at = s + 1;
    size_t end = SectionEnd(s);
    for (size_t i = s + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Pair)
            at = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(pair));
    return true;
}

bool IniDocument_t::Remove(std::string_view section, std::string_view name)
{
    size_t s = FindSection(section);
    if (s == npos)
        return false;
    size_t p = FindPair(s, name);
    if (p == npos)
        return false;
    // Only the first match goes; a later duplicate then becomes the one Find returns.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(p));
    return true;
}

bool IniDocument_t::RemoveSection(std::string_view section)
{
    size_t s = FindSection(section);
    if (s == npos)
        return false;
    // Comments and blank lines after the section's pairs, up to the next header, are removed with
    // it.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(s),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(s)));
    return true;
}
