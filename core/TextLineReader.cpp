/*
 * Copies the text once into a buffer of its own and turns line ends into zero bytes. NextLine then
 * moves a cursor through that buffer and hands out pointers into it.
 */
#include "core/TextLineReader.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

TextLineReader_t::TextLineReader_t(const char* text, std::size_t length)
{
    SetText(text, length);
}

TextLineReader_t::~TextLineReader_t() = default;

void TextLineReader_t::SetText(const char* text, std::size_t length)
{
    if (text == nullptr)
        length = 0;
    // No text in memory can be this long; the copy with its added zero could not be sized.
    if (length >= static_cast<std::size_t>(PTRDIFF_MAX))
        throw std::length_error("TextLineReader_t: text too long");
    // The old copy is dropped before the new allocation, so if that allocation throws the reader
    // holds no buffer and NextLine gives null.
    m_buffer.reset();
    auto buffer = std::make_unique<char[]>(length + 1);
    if (length > 0)
        std::memcpy(buffer.get(), text, length);
    // The added zero ends the last line even when the text has no line end.
    buffer[length] = '\0';
    for (std::size_t i = 0; i < length; ++i)
    {
        char& c = buffer[i];
        if (c == '\t')
            c = ' ';
        else if (c == '\r' || c == '\n')
            c = '\0';
    }
    m_buffer = std::move(buffer);
    m_length = length;
    m_cursor = 0;
}

char* TextLineReader_t::NextLine()
{
    if (!m_buffer)
        return nullptr;
    for (;;)
    {
        while (m_cursor < m_length && m_buffer[m_cursor] == '\0')
            ++m_cursor;
        if (m_cursor >= m_length)
            return nullptr;
        char* line = &m_buffer[m_cursor];
        bool blanksOnly = true;
        while (m_cursor < m_length && m_buffer[m_cursor] != '\0')
        {
            if (m_buffer[m_cursor] != ' ')
                blanksOnly = false;
            ++m_cursor;
        }
        // Only the very first byte marks a comment: " ;x" is a line. For "a\r\n;c\n  \nb" the
        // lines given are "a" and "b".
        if (line[0] == ';' || blanksOnly)
            continue;
        return line;
    }
}
