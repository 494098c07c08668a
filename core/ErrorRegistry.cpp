#include "core/ErrorRegistry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>

namespace
{
// Constant-initialised, so it is valid before any static initialiser runs.
bool g_templatePoolMade = false;

// A stretch of the error text while a template is compiled: literal text, or the first
// occurrence of a parameter's name.
struct TemplateSegment_t
{
    std::size_t offset;
    std::size_t length;
    ErrorParam_t* param;
};
using SegmentList_t = std::list<TemplateSegment_t>;

// Places the parameter's stretch [offset, offset + length) into the segment list. A stretch must
// lie wholly inside one literal segment: one that reaches into a parameter already placed would
// cut that parameter short or repeat text, so it is refused (false).
bool PlaceParameter(SegmentList_t& segments, std::size_t offset, std::size_t length, ErrorParam_t* param)
{
    const TemplateSegment_t placed{offset, length, param};
    auto cur = std::find_if(segments.begin(), segments.end(),
                            [offset](const TemplateSegment_t& s) { return s.offset + s.length > offset; });
    if (cur == segments.end())
    {
        // Only an empty name at the end of the text gets here.
        segments.push_back(placed);
        return true;
    }
    const std::size_t curEnd = cur->offset + cur->length;
    if (cur->param != nullptr || offset + length > curEnd)
        return false;

    if (offset == cur->offset)
    {
        segments.insert(cur, placed);
        if (length < cur->length)
        {
            cur->offset += length;
            cur->length -= length;
        }
        else
        {
            segments.erase(cur);
        }
        return true;
    }

    cur->length = offset - cur->offset;
    auto at = segments.insert(std::next(cur), placed);
    if (offset + length < curEnd)
        segments.insert(std::next(at), TemplateSegment_t{offset + length, curEnd - (offset + length), nullptr});
    return true;
}
}

ErrorTable_t& GetErrorTable()
{
    static ErrorTable_t table;
    return table;
}

TemplatePool_t::TemplatePool_t()
{
    g_templatePoolMade = true;
}

bool TemplatePool_t::Exists()
{
    return g_templatePoolMade;
}

ErrorParam_t* TemplatePool_t::AddPiece(const char* bytes, std::int32_t length)
{
    const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
    auto copy = std::make_unique<char[]>(size > 0 ? size : 1);
    if (size > 0)
        std::memcpy(copy.get(), bytes, size);
    Piece_t& piece = m_pieces.emplace_front();
    piece.bytes = std::move(copy);
    piece.param.length = length;
    piece.param.text = piece.bytes.get();
    ++m_count;
    return &piece.param;
}

TemplatePool_t& GetTemplatePool()
{
    static TemplatePool_t pool;
    return pool;
}

const char* RegisterError(const char* module, const char* key, const char* defaultText,
                          const char** textVar, ErrorParam_t* params)
{
    const ErrorEntry_t entry{textVar, params};
    ErrorKeyTable_t& keys = GetErrorTable().FindOrInsert(module);
    keys.FindOrInsert(key) = entry;
    if (params != nullptr)
        CompileErrorTemplate(defaultText, params, false);
    return defaultText;
}

std::unique_ptr<ErrorMessages_t> CompileErrorTemplate(const char* text, ErrorParam_t* params, bool report)
{
    std::unique_ptr<ErrorMessages_t> messages;
    if (params == nullptr)
        return messages;
    if (text == nullptr)
        text = "";

    SegmentList_t segments{TemplateSegment_t{0, std::strlen(text), nullptr}};
    ErrorParam_t* record = params;
    for (; record->text != nullptr; ++record)
    {
        const std::size_t nameLength = std::strlen(record->text);
        record->length = static_cast<std::int32_t>(nameLength);
        record->value = record->text;
        const char* hit = std::strstr(text, record->text);
        if (hit != nullptr && PlaceParameter(segments, static_cast<std::size_t>(hit - text), nameLength, record))
            continue;
        record->length = -1;
        if (report)
        {
            if (!messages)
                messages = std::make_unique<ErrorMessages_t>();
            messages->push_back(std::string("Variable ") + record->text + " not found in " + text);
        }
    }

    // The end record heads the chain; its length counts the literal bytes, plus one.
    ErrorParam_t* header = record;
    header->length = 0;
    ErrorParam_t** link = &header->next;
    for (const TemplateSegment_t& segment : segments)
    {
        ErrorParam_t* piece = segment.param;
        if (piece == nullptr)
        {
            const auto length = static_cast<std::int32_t>(segment.length);
            piece = GetTemplatePool().AddPiece(text + segment.offset, length);
            header->length += length;
        }
        *link = piece;
        link = &piece->next;
    }
    *link = nullptr;
    header->length += 1;
    return messages;
}

void RegisterErrorTexts(const char* module, ErrorText_t* texts, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        texts[i].text = RegisterError(module, texts[i].key, texts[i].text, &texts[i].text, nullptr);
}

const char* FindErrorText(const ErrorText_t* texts, std::size_t count, const char* key)
{
    for (std::size_t i = 0; i < count; ++i)
        if (std::strcmp(texts[i].key, key) == 0)
            return texts[i].text;
    return nullptr;
}
