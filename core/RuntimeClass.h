#pragma once
// Run-time classes: every game class that derives from CObject can tell its class, and a registry keyed
// by class name makes a new object of a class from its name. Each class registers itself while the
// program starts (a static object in its own source file); the registry is made on first use, so the
// order of the source files does not matter. Nothing is serialised: the schema is only recorded.
#include <memory>
#include <string_view>

class CObject;

struct RuntimeClass_t
{
    const char* name = "";
    int schema = 0;
    // Makes a default-constructed object of the class.
    std::unique_ptr<CObject> (*create)() = nullptr;

    std::unique_ptr<CObject> CreateObject() const { return create ? create() : nullptr; }
};

class CObject
{
public:
    CObject() = default;
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual const RuntimeClass_t* GetRuntimeClass() const = 0;
};

// The class registered under that name (names compare exactly), or null.
const RuntimeClass_t* FindRuntimeClass(std::string_view name);
// A new object of the class of that name, or null when no class has that name.
std::unique_ptr<CObject> CreateObjectByName(std::string_view name);

// Enters a class into the registry; a second class of the same name is ignored.
struct RuntimeClassRegistration_t
{
    explicit RuntimeClassRegistration_t(const RuntimeClass_t& runtimeClass);
};

// In the class body: the class's run-time class and its GetRuntimeClass.
#define VELMORA_RUNTIME_CLASS(cls)                                                                    \
public:                                                                                               \
    static const RuntimeClass_t classInfo;                                                            \
    const RuntimeClass_t* GetRuntimeClass() const override { return &classInfo; }

// In the class's source file (the class must be default-constructible): defines the run-time class and
// registers it at start-up.
#define VELMORA_REGISTER_CLASS(cls, schemaNumber)                                                     \
    const RuntimeClass_t cls::classInfo{#cls, schemaNumber,                                           \
                                        []() -> std::unique_ptr<CObject> { return std::make_unique<cls>(); }}; \
    static const RuntimeClassRegistration_t s_Register##cls{cls::classInfo};
