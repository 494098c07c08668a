/*
 * Switches console categories on and off by walking the category list and setting each one's
 * enabled flag; the list's flags are the only state these functions share. MessageFilterVar_t::Get
 * rebuilds its text from the flags on every call, and Set rewrites every flag from a text.
 * ConsoleEnableMessages and ConsoleDisableMessages split their arguments into names and switch
 * each one through ConsoleEnableClass.
 */
#include "core/MessageFilter.h"

#include "core/ConsoleClass.h"
#include "core/ConsoleLog.h"
#include "core/StringUtil.h"

#include <cstring>

namespace
{
bool IsFilterSeparator(char c)
{
    return c == ' ' || c == ',' || c == ';';
}

std::string LowerAscii(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void EnableAll(bool enable)
{
    // "all" ignores rest: every category is switched and nothing else happens.
    for (ConsoleClass_t* c = ConsoleClassListHead(); c != nullptr; c = c->GetNext())
        c->SetEnabled(enable);
}

void SwitchList(const char* list, bool enable)
{
    // strtok_r writes zeros into its text, so it works on a copy; runs of separators give no empty
    // names.
    std::string copy = list;
    char* save = nullptr;
    for (char* token = strtok_r(copy.data(), ", ;", &save); token != nullptr; token = strtok_r(nullptr, ", ;", &save))
    {
        if (!ConsoleEnableClass(token, enable))
            ConsoleWarningF("%s not found", token);
    }
}

void SwitchMessages(const char* first, const char* rest, bool enable)
{
    if (first == nullptr)
        return;
    if (CompareNoCase(first, "all") == 0)
    {
        EnableAll(enable);
        return;
    }
    SwitchList(first, enable);
    if (rest != nullptr)
        SwitchList(rest, enable);
}
}

MessageFilterVar_t::MessageFilterVar_t(ConsoleClass_t* owner, const char* name, const char* description,
                                       std::int32_t flags, const char* defaultValue)
    : ConsoleStringVarBase_t(owner, name, description, flags, defaultValue)
{
    // Applies the default to the flags at once, so they match the variable's value from the start.
    Set(defaultValue);
}

const char* MessageFilterVar_t::Get()
{
    m_text.clear();
    bool allEnabled = true;
    // With no categories at all, allEnabled stays true and the text is "all"; with none enabled it
    // is empty.
    for (ConsoleClass_t* c = ConsoleClassListHead(); c != nullptr; c = c->GetNext())
    {
        if (!c->IsEnabled())
        {
            allEnabled = false;
            continue;
        }
        if (!m_text.empty())
            m_text += ", ";
        m_text += c->GetName();
    }
    if (allEnabled)
        m_text = "all";
    return m_text.c_str();
}

void MessageFilterVar_t::Set(const char* value)
{
    if (value == nullptr || value[0] == '\0' || CompareNoCase(value, "all") == 0)
    {
        EnableAll(true);
        return;
    }
    std::string text = LowerAscii(value);
    for (ConsoleClass_t* c = ConsoleClassListHead(); c != nullptr; c = c->GetNext())
    {
        std::string name = LowerAscii(c->GetName());
        // Each category is switched off first, so any that the text does not name ends up
        // disabled.
        c->SetEnabled(false);
        // An empty name would be found at position 0 of any text, so it is skipped and stays
        // disabled.
        if (name.empty())
            continue;
        size_t at = text.find(name);
        if (at == std::string::npos)
            continue;
        size_t after = at + name.size();
        // The match must be a whole word: for "net, sound" and the name "sound", at is 5, text[4]
        // is a blank and after is 10, the end of the text, so the category is enabled.
        if ((at == 0 || IsFilterSeparator(text[at - 1])) && (after == text.size() || IsFilterSeparator(text[after])))
            c->SetEnabled(true);
    }
}

bool ConsoleEnableClass(const char* className, bool enable)
{
    for (ConsoleClass_t* c = ConsoleClassListHead(); c != nullptr; c = c->GetNext())
    {
        if (CompareNoCase(c->GetName(), className) == 0)
        {
            c->SetEnabled(enable);
            return true;
        }
    }
    return false;
}

void ConsoleEnableMessages(const char* first, const char* rest)
{
    SwitchMessages(first, rest, true);
}

void ConsoleDisableMessages(const char* first, const char* rest)
{
    SwitchMessages(first, rest, false);
}
