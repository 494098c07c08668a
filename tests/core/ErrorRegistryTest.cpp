/*
 * Exercises the error registry and its template compiler. RegisterError files an entry under a
 * module and then a key, both matched without regard to case. It returns the default text it was
 * given and leaves the caller's text variable alone. With a parameter list, the text is also
 * compiled. CompileErrorTemplate builds a chain of pieces, starting from the empty record that
 * ends the list. It places each named parameter at a free first occurrence in the text and takes
 * the literal pieces in between from a shared pool.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/ErrorRegistry.h"

namespace
{
// Registered by this unit's static initialiser, as the engine's modules do: the registry must
// already work before main.
const char* g_szStaticText = nullptr;
// Dynamic initialisers in one unit run in declaration order, so this call happens before the next
// line copies its result into g_szStaticText; the registry itself never sets that variable.
const char* const g_szStaticResult =
    RegisterError("StaticInitModule", "StaticKey", "registered before main", &g_szStaticText);
const char* g_szStaticStored = (g_szStaticText = g_szStaticResult);

// Walks the two-level table: a module's node holds a table of keys whose nodes hold the entries.
// Gives null when either level lacks the name.
const ErrorEntry_t* FindEntry(const char* module, const char* key)
{
    auto* moduleNode = GetErrorTable().Find(module);
    if (moduleNode == nullptr)
        return nullptr;
    auto* keyNode = moduleNode->value.Find(key);
    return keyNode != nullptr ? &keyNode->value : nullptr;
}

// The compiled chain as text: a parameter piece shows as [name], a literal piece as its bytes.
// Also checks that every piece is either one of the list's records or a literal (value null).
std::vector<std::string> Chain(ErrorParam_t* params, std::size_t count)
{
    std::vector<std::string> pieces;
    // The empty record that ends the list serves as the chain's head; its next field leads to the
    // first piece.
    const ErrorParam_t* header = &params[count];
    for (const ErrorParam_t* p = header->next; p != nullptr; p = p->next)
    {
        // A piece inside the array is a placed parameter, which compilation marks by pointing
        // value at its own name. Anything else must be a pooled literal with a null value, read
        // here by its length.
        if (p >= params && p < params + count)
        {
            EXPECT_EQ(p->value, p->text);
            pieces.push_back("[" + std::string(p->text) + "]");
        }
        else
        {
            EXPECT_EQ(p->value, nullptr);
            EXPECT_GE(p->length, 0);
            pieces.emplace_back(p->text, static_cast<std::size_t>(p->length));
        }
        // A chain that loops back on itself would never reach null; no case here yields anywhere
        // near 64 pieces, so the walk stops and fails instead.
        if (pieces.size() > 64)
        {
            ADD_FAILURE() << "chain does not end";
            break;
        }
    }
    return pieces;
}

using Pieces = std::vector<std::string>;
}

TEST(ErrorBase, TitleAndTextAreTheRussianWordForError)
{
    const err_e e;
    EXPECT_STREQ(e.Title(), "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0");
    EXPECT_STREQ(e.Text(), "Ошибка");
}

TEST(ErrorBase, DerivedTypesAreCaughtAsTheBase)
{
    // A local type overrides both texts; catching by reference to the base must keep the overrides
    // and the derived field, which dynamic_cast then reaches.
    struct Derived : err_e
    {
        int code;
        explicit Derived(int c) : code(c) {}
        const char* Title() const override { return "title"; }
        const char* Text() const override { return "text"; }
    };
    try
    {
        throw Derived(7);
    }
    catch (const err_e& e)
    {
        EXPECT_STREQ(e.Title(), "title");
        EXPECT_STREQ(e.Text(), "text");
        EXPECT_EQ(dynamic_cast<const Derived&>(e).code, 7);
    }
}

TEST(ErrorRegistry, StaticInitialiserRegistersBeforeMain)
{
    EXPECT_STREQ(g_szStaticText, "registered before main");
    EXPECT_EQ(g_szStaticStored, g_szStaticResult);
    // Module and key are asked for in other letter cases than they were registered in.
    const ErrorEntry_t* entry = FindEntry("staticinitmodule", "STATICKEY");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->textVar, &g_szStaticText);
    EXPECT_EQ(entry->params, nullptr);
}

TEST(ErrorRegistry, ModuleAndKeyMergeWithoutRegardToCase)
{
    // The registry lives as long as the process: a module of its own for each run of the test.
    static int run = 0;
    const std::string suffix = std::to_string(++run);
    const std::string module = "CaseErr" + suffix, key = "CaseErrTitle" + suffix;
    // Static because the registry keeps the addresses of these variables after the test returns.
    static const char* first = nullptr;
    static const char* second = nullptr;
    const char* const text1 = "first default";
    const char* const text2 = "second default";
    const auto modulesBefore = GetErrorTable().GetCount();
    ASSERT_EQ(GetErrorTable().Find(module.c_str()), nullptr);

    EXPECT_EQ(RegisterError(module.c_str(), key.c_str(), text1, &first), text1);
    // Same module and key in other letter cases: this must merge into the existing module and
    // replace its entry, not add a second one.
    EXPECT_EQ(RegisterError(("caseerr" + suffix).c_str(), ("CASEERRTITLE" + suffix).c_str(), text2, &second), text2);

    EXPECT_EQ(GetErrorTable().GetCount(), modulesBefore + 1);
    auto* moduleNode = GetErrorTable().Find(("CASEERR" + suffix).c_str());
    ASSERT_NE(moduleNode, nullptr);
    EXPECT_STREQ(moduleNode->key, module.c_str()); // the first spelling's copy is kept
    EXPECT_EQ(moduleNode->value.GetCount(), 1);
    auto* keyNode = moduleNode->value.Find(("caseerrtitle" + suffix).c_str());
    ASSERT_NE(keyNode, nullptr);
    EXPECT_STREQ(keyNode->key, key.c_str());
    EXPECT_EQ(keyNode->value.textVar, &second); // the second entry replaced the first
    EXPECT_EQ(keyNode->value.params, nullptr);
    // The registry never writes the text variables.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}

TEST(ErrorRegistry, SameKeyUnderTwoModulesStaysApart)
{
    // Static for the same reason as above: the registry keeps their addresses.
    static const char* sound = nullptr;
    static const char* storage = nullptr;
    RegisterError("TwoModSnd", "CriticalError", "sound critical", &sound);
    RegisterError("TwoModStg", "CriticalError", "storage critical", &storage);
    const ErrorEntry_t* a = FindEntry("TwoModSnd", "CriticalError");
    const ErrorEntry_t* b = FindEntry("TwoModStg", "CriticalError");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->textVar, &sound);
    EXPECT_EQ(b->textVar, &storage);
}

TEST(ErrorRegistry, NoParameterListMakesNoTemplatePool)
{
    // Run in a fresh process of its own, so that no other test has made the pool yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 1 if the pool was made, or if the registration that passes no list at
    // all left no entry.
    EXPECT_EXIT(
        {
            static const char* text = nullptr;
            RegisterError("PoolErr", "Key1", "no parameters", &text, nullptr);
            RegisterError("PoolErr", "Key2", "none here either", &text);
            std::exit(TemplatePool_t::Exists() || FindEntry("PoolErr", "Key2") == nullptr ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ErrorRegistry, RegisteringWithParametersCompilesQuietly)
{
    static const char* text = nullptr;
    // Two names and the empty record that ends the list. MISSING does not occur in the text, so
    // compilation leaves its length at -1, and registration still returns the default text
    // unchanged.
    ErrorParam_t params[] = {{0, "NAME"}, {0, "MISSING"}, {}};
    const char* const defaultText = "Cannot open NAME";
    EXPECT_EQ(RegisterError("ParamErr", "Open", defaultText, &text, params), defaultText);
    EXPECT_TRUE(TemplatePool_t::Exists());
    EXPECT_EQ(FindEntry("ParamErr", "Open")->params, params);
    EXPECT_EQ(Chain(params, 2), (Pieces{"Cannot open ", "[NAME]"}));
    EXPECT_EQ(params[1].length, -1);
}

TEST(ErrorTemplate, CompilesTheTableOfCases)
{
    struct Case
    {
        const char* text;
        std::vector<const char*> names;
        Pieces chain;
        std::vector<int> lengths; // of each parameter record after compilation
        // In every case this equals the literal bytes in the chain plus one: "File " (5) and " not
        // found in " (14) give 20, and "NAME" with no literal gives 1.
        int headerLength;
    };
    // Only a name's first occurrence is used, so in "X and X" the second X stays literal. Names
    // earlier in the list are placed first, so of two overlapping names the earlier wins, as
    // "ABCD" shows both ways. A name placed nowhere, a repeated one included, keeps length -1.
    const Case cases[] = {
        {"File FILE not found in DIR", {"FILE", "DIR"}, {"File ", "[FILE]", " not found in ", "[DIR]"}, {4, 3}, 20},
        // The list's order does not matter: the chain follows the text.
        {"File FILE not found in DIR", {"DIR", "FILE"}, {"File ", "[FILE]", " not found in ", "[DIR]"}, {3, 4}, 20},
        {"NAME is bad", {"NAME"}, {"[NAME]", " is bad"}, {4}, 8},
        {"bad: NAME", {"NAME"}, {"bad: ", "[NAME]"}, {4}, 6},
        {"NAME", {"NAME"}, {"[NAME]"}, {4}, 1},
        {"X and X", {"X"}, {"[X]", " and X"}, {1}, 7},
        {"a X b", {"Y"}, {"a X b"}, {-1}, 6},
        {"AB", {"A", "B"}, {"[A]", "[B]"}, {1, 1}, 1},
        // A name whose first occurrence overlaps a parameter already placed is not placed:
        // neither shortened nor repeated text may reach the chain.
        {"FILE", {"FILE", "IL"}, {"[FILE]"}, {4, -1}, 1},
        {"xFILEy", {"FILE", "ILEy"}, {"x", "[FILE]", "y"}, {4, -1}, 3},
        {"ABCD", {"CD", "BC"}, {"AB", "[CD]"}, {2, -1}, 3},
        {"ABCD", {"BC", "ABCD"}, {"A", "[BC]", "D"}, {2, -1}, 3},
        {"go DIR", {"DIR", "DIR"}, {"go ", "[DIR]"}, {3, -1}, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.names.front());
        std::vector<ErrorParam_t> params;
        for (const char* name : c.names)
            params.push_back({0, name});
        // Each name starts as a record of length zero; the empty record appended last is the
        // list's end and the chain's head.
        params.push_back({});
        // false asks for no messages, so the result must be null even when a name is left
        // unplaced.
        const auto messages = CompileErrorTemplate(c.text, params.data(), false);
        EXPECT_EQ(messages, nullptr);
        EXPECT_EQ(Chain(params.data(), c.names.size()), c.chain);
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(params[i].length, c.lengths[i]) << c.names[i];
        EXPECT_EQ(params.back().length, c.headerLength);
    }
}

TEST(ErrorTemplate, ReportsUnplacedParametersWhenAsked)
{
    ErrorParam_t params[] = {{0, "FILE"}, {0, "IL"}, {0, "GONE"}, {}};
    // With reporting on, each unplaced name gets one message naming it and the whole template
    // text, in list order. FILE takes the only occurrence, so IL overlaps it and GONE never
    // occurs.
    const auto messages = CompileErrorTemplate("FILE", params, true);
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(*messages, (ErrorMessages_t{"Variable IL not found in FILE", "Variable GONE not found in FILE"}));
    EXPECT_EQ(Chain(params, 3), (Pieces{"[FILE]"}));

    ErrorParam_t found[] = {{0, "A"}, {}};
    // When every name is placed there is nothing to report, and the result is null even with
    // reporting on.
    EXPECT_EQ(CompileErrorTemplate("A", found, true), nullptr);
}

TEST(ErrorTemplate, LiteralPiecesBelongToThePool)
{
    // The pool is shared across tests, so only its growth is measured: "x " and " y P" are the two
    // new literals, and the second P stays inside the latter.
    const std::size_t before = GetTemplatePool().GetCount();
    ErrorParam_t params[] = {{0, "P"}, {}};
    CompileErrorTemplate("x P y P", params, false);
    EXPECT_EQ(GetTemplatePool().GetCount(), before + 2);
    EXPECT_EQ(Chain(params, 1), (Pieces{"x ", "[P]", " y P"}));
}
