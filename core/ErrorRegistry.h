#pragma once
// The registry of named error texts. Each text of an engine module (storage, sound) is known by
// its module and key, has an English default and lives in a text variable of the unit that
// defines it. That unit's static initialiser calls RegisterError and stores the returned
// default in the variable; the registry keeps the variable's address. Registration may run from
// any unit's static initialiser in any link order: the tables are made on first use.

#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <vector>

#include "core/AvlTree.h"
#include "core/StringUtil.h"

// One record of a parameter list, and also one piece of a compiled template.
struct ErrorParam_t
{
    // A parameter: the length of its name, or -1 when it was not placed. A literal piece: its
    // number of bytes. The end record of a compiled list: all literal bytes plus 1.
    std::int32_t length = 0;
    // A parameter's name (searched for literally); a literal piece's bytes (exactly length bytes,
    // no terminating zero); null in the end record, which ends a parameter list.
    const char* text = nullptr;
    // A parameter: its own name once compiled; null in a literal piece.
    const char* value = nullptr;
    // The following piece of the compiled template; in the end record, the first piece.
    ErrorParam_t* next = nullptr;
};

// What the registry keeps per module and key. It never reads or writes through either pointer.
struct ErrorEntry_t
{
    const char** textVar = nullptr;
    ErrorParam_t* params = nullptr;
};

// Keys of one module (case-insensitive, private copies) to their entries.
using ErrorKeyTable_t = AvlTree_t<AvlMapTraits_t<ErrorEntry_t>>;
// Module names (case-insensitive, private copies) to their key tables.
using ErrorTable_t = AvlTree_t<AvlMapTraits_t<ErrorKeyTable_t>>;

// The one module table, made at the first call and destroyed at exit.
ErrorTable_t& GetErrorTable();

// Records {textVar, params} under module and key (a second registration of the same module and
// key replaces the entry) and, when params is not null, compiles the default text into a
// template with reporting off. Returns defaultText unchanged; it does not store it in textVar.
const char* RegisterError(const char* module, const char* key, const char* defaultText,
                          const char** textVar, ErrorParam_t* params = nullptr);

// One named text of a module as its unit keeps it: the key, and the text variable itself, which
// starts at the English default so that a text asked for before registration still reads well.
struct ErrorText_t
{
    const char* key;
    const char* text;
};

// Registers every text of a module's table in table order, without parameters, each variable
// by its own address, and stores the returned default in it.
void RegisterErrorTexts(const char* module, ErrorText_t* texts, std::size_t count);
// The current text of a key of the table (compared exactly), or null.
const char* FindErrorText(const ErrorText_t* texts, std::size_t count, const char* key);

// Messages of the template compiler; owned by the caller.
using ErrorMessages_t = std::vector<std::string>;

// Compiles text and the parameter list params (ended by a record whose text is null; it must be
// writable and outlive its template) into a chain of literal pieces and parameter records in
// text order, headed by the end record. Only the first occurrence of a name is a parameter, and
// only when it lies wholly inside text not yet taken by another parameter; any other parameter
// gets length -1 and stays out of the chain, with the message
// "Variable <name> not found in <text>" when report is set. Returns the messages, or null when
// there are none.
std::unique_ptr<ErrorMessages_t> CompileErrorTemplate(const char* text, ErrorParam_t* params, bool report);

// Owner of every literal piece the compiler makes, newest first; frees them at exit.
class TemplatePool_t
{
public:
    TemplatePool_t();
    TemplatePool_t(const TemplatePool_t&) = delete;
    TemplatePool_t& operator=(const TemplatePool_t&) = delete;

    // A new literal piece holding a copy of the length bytes at bytes.
    ErrorParam_t* AddPiece(const char* bytes, std::int32_t length);
    std::size_t GetCount() const { return m_count; }

    // Whether the pool has been made yet (asking does not make it).
    static bool Exists();

private:
    struct Piece_t
    {
        ErrorParam_t param;
        std::unique_ptr<char[]> bytes;
    };
    std::forward_list<Piece_t> m_pieces;
    std::size_t m_count = 0;
};

// The one template pool, made at the first call and destroyed at exit.
TemplatePool_t& GetTemplatePool();
