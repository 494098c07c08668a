#pragma once
// Switching console categories on and off by name: the MessageFilter variable (its value lists the
// enabled categories, "all" when every one is) and the actions of EnableMessage and DisableMessage.
// Names compare without regard to ASCII case.

#include "core/ConsoleVar.h"

#include <string>

class MessageFilterVar_t : public ConsoleStringVarBase_t
{
public:
    // Applies the default at once.
    MessageFilterVar_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags,
                       const char* defaultValue);

    // "all" when every category is enabled, else the enabled ones in list order joined by ", ". The text is
    // valid until the next Get.
    const char* Get() override;
    // Null, empty or "all": enable every category. Otherwise enable exactly those whose name occurs in the
    // text as a whole word (delimited by " ,;" or the ends), looking at the first occurrence only.
    void Set(const char* value) override;

private:
    std::string m_text;
};

// Switches the first category of that name; false when there is none.
bool ConsoleEnableClass(const char* className, bool enable);

// first "all": every category. Otherwise each name in first and in rest (split at ", ;") is switched, and a
// name that no category has gives the warning "<name> not found".
void ConsoleEnableMessages(const char* first, const char* rest);
void ConsoleDisableMessages(const char* first, const char* rest);
