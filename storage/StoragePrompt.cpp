/*
 * Keeps one process-wide hook in a function-local static and routes StoragePrompt through it,
 * answering Cancel while none is set.
 */
#include "storage/StoragePrompt.h"

#include <utility>

namespace {

StgPromptHook_t& PromptHook()
{
    static StgPromptHook_t hook;
    return hook;
}

} // namespace

StgPromptHook_t SetStoragePromptHook(StgPromptHook_t hook)
{
    return std::exchange(PromptHook(), std::move(hook));
}

StgPromptAnswer_e StoragePrompt(const std::string& text, const std::string& caption)
{
    const StgPromptHook_t& hook = PromptHook();
    return hook ? hook(text, caption) : StgPromptAnswer_e::Cancel;
}
