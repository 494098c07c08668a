#pragma once
// Console variables: named, typed values of a console category, settable from a text and shown as text.
// The typed bases implement the text forms on top of Get and Set; the concrete classes keep the value,
// other classes (the message filter, the sound volumes) keep it elsewhere.

#include <cstddef>
#include <cstdint>
#include <string>

class ConsoleClass_t;

enum ConsoleVarFlags_e : std::int32_t
{
    VarStored = 1, // clear: Temporary
    VarHidden = 2, // left out of the help's lists
};

class ConsoleVar_t
{
public:
    ConsoleVar_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags);
    ConsoleVar_t(const ConsoleVar_t&) = delete;
    ConsoleVar_t& operator=(const ConsoleVar_t&) = delete;
    virtual ~ConsoleVar_t() = default;

    // Parses the text (null: the default) and stores the result through Set.
    virtual void SetFromString(const char* text) = 0;
    // Write the value (the default) into buffer, cut so that the terminating zero fits, and return a
    // pointer to that zero. A buffer of size 0 gets nothing and the result is buffer itself.
    virtual char* ToString(char* buffer, std::size_t size) = 0;
    virtual char* DefaultToString(char* buffer, std::size_t size) = 0;
    virtual std::int32_t AsInt() = 0;

    const char* GetName() const { return m_name; }
    ConsoleClass_t* GetOwner() const { return m_owner; }
    const char* GetDescription() const { return m_description; }
    bool IsStored() const { return (m_flags & VarStored) != 0; }
    bool IsHidden() const { return (m_flags & VarHidden) != 0; }

private:
    std::int32_t m_flags;
    const char* m_name;
    const char* m_description;
    ConsoleClass_t* m_owner;
};

// The decimal number a text begins with (leading white space, an optional sign, digits up to the first
// other character; none: 0), clamped to the 32-bit range.
std::int32_t ConsoleParseInt(const char* text);

class ConsoleIntVarBase_t : public ConsoleVar_t
{
public:
    ConsoleIntVarBase_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags,
                        std::int32_t defaultValue);

    virtual std::int32_t Get() = 0;
    virtual void Set(std::int32_t value) = 0;

    // Null or empty: the default; otherwise ConsoleParseInt.
    void SetFromString(const char* text) override;
    char* ToString(char* buffer, std::size_t size) override;
    char* DefaultToString(char* buffer, std::size_t size) override;
    std::int32_t AsInt() override { return Get(); }

protected:
    std::int32_t m_default;
};

class ConsoleBoolVarBase_t : public ConsoleVar_t
{
public:
    ConsoleBoolVarBase_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags,
                         bool defaultValue);

    virtual bool Get() = 0;
    virtual void Set(bool value) = 0;

    // Null or empty: the default; "1..." or "on", "true", "yes" in any case: true; anything else: false.
    void SetFromString(const char* text) override;
    char* ToString(char* buffer, std::size_t size) override;
    char* DefaultToString(char* buffer, std::size_t size) override;
    std::int32_t AsInt() override { return Get() ? 1 : 0; }

protected:
    bool m_default;
};

class ConsoleStringVarBase_t : public ConsoleVar_t
{
public:
    ConsoleStringVarBase_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags,
                           const char* defaultValue);

    virtual const char* Get() = 0;
    virtual void Set(const char* value) = 0;

    // Null: the default; any other text, the empty one included, unchanged.
    void SetFromString(const char* text) override;
    char* ToString(char* buffer, std::size_t size) override;
    char* DefaultToString(char* buffer, std::size_t size) override;
    std::int32_t AsInt() override { return ConsoleParseInt(Get()); }

protected:
    const char* m_default;
};

class ConsoleIntVar_t : public ConsoleIntVarBase_t
{
public:
    ConsoleIntVar_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags,
                    std::int32_t defaultValue)
        : ConsoleIntVarBase_t(owner, name, description, flags, defaultValue), m_value(defaultValue)
    {
    }
    std::int32_t Get() override { return m_value; }
    void Set(std::int32_t value) override { m_value = value; }

private:
    std::int32_t m_value;
};

class ConsoleBoolVar_t : public ConsoleBoolVarBase_t
{
public:
    ConsoleBoolVar_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags,
                     bool defaultValue)
        : ConsoleBoolVarBase_t(owner, name, description, flags, defaultValue), m_value(defaultValue)
    {
    }
    bool Get() override { return m_value; }
    void Set(bool value) override { m_value = value; }

private:
    bool m_value;
};

class ConsoleStringVar_t : public ConsoleStringVarBase_t
{
public:
    ConsoleStringVar_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags,
                       const char* defaultValue)
        : ConsoleStringVarBase_t(owner, name, description, flags, defaultValue),
          m_value(defaultValue ? defaultValue : "")
    {
    }
    // Valid until the next Set.
    const char* Get() override { return m_value.c_str(); }
    void Set(const char* value) override { m_value = value ? value : ""; }

private:
    std::string m_value;
};
