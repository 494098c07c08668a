/*
 * Keeps the name registry in a function-local static map, built on first use so that a
 * registration made from a static object in any unit finds it ready; std::less<> lets a
 * string_view find a std::string key without making a copy.
 */
#include "core/RuntimeClass.h"

#include <map>
#include <string>

CObject::~CObject() = default;

namespace {

std::map<std::string, const RuntimeClass_t*, std::less<>>& Registry()
{
    static std::map<std::string, const RuntimeClass_t*, std::less<>> registry;
    return registry;
}

} // namespace

RuntimeClassRegistration_t::RuntimeClassRegistration_t(const RuntimeClass_t& runtimeClass)
{
    // emplace leaves an existing entry in place.
    Registry().emplace(runtimeClass.name, &runtimeClass);
}

const RuntimeClass_t* FindRuntimeClass(std::string_view name)
{
    const auto& registry = Registry();
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

std::unique_ptr<CObject> CreateObjectByName(std::string_view name)
{
    const RuntimeClass_t* runtimeClass = FindRuntimeClass(name);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}
