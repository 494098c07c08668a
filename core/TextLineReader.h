#pragma once
// Splits a text held in memory into lines, skipping empty lines, lines of blanks and comment
// lines whose very first character is ';'.

#include <cstddef>
#include <memory>

class TextLineReader_t
{
public:
    // The text is copied by length: it needs no terminating zero and may be freed after the call.
    TextLineReader_t(const char* text, std::size_t length);
    virtual ~TextLineReader_t();

    TextLineReader_t(const TextLineReader_t&) = delete;
    TextLineReader_t& operator=(const TextLineReader_t&) = delete;

    // Drops the previous copy and takes a new one: tabs become blanks, CR and LF become zero
    // bytes (so CR LF, LF and CR all end lines, as do zero bytes already in the text).
    // A null text counts as an empty one.
    void SetText(const char* text, std::size_t length);

    // The next line that is neither empty, nor blanks only, nor a comment; null at the end (and
    // ever after). The line lies in the reader's copy: the caller may change it in place, and
    // it stays valid until the next SetText or the reader's destruction.
    char* NextLine();

private:
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_length = 0;
    std::size_t m_cursor = 0;
};
