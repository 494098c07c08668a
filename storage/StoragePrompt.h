// The question a storage asks when it cannot delete a file or a directory: retry or give up.
//
// The storage knows no windows. The program installs a hook that shows a Retry/Cancel box (and
// answers Cancel by itself when no one can answer, as in headless runs); with no hook installed
// the answer is Cancel, so a deletion that keeps failing always ends.
#pragma once

#include <functional>
#include <string>

enum class StgPromptAnswer_e
{
    Retry,
    Cancel,
};

// text: the path that could not be deleted; caption: "Cannot delete file" or
// "Cannot delete Directory".
using StgPromptHook_t = std::function<StgPromptAnswer_e(const std::string& text, const std::string& caption)>;

// Installs the hook (an empty one removes it) and gives back the one installed before.
StgPromptHook_t SetStoragePromptHook(StgPromptHook_t hook);

// Asks through the installed hook; Cancel when there is none.
StgPromptAnswer_e StoragePrompt(const std::string& text, const std::string& caption);
