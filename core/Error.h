#pragma once
// Base of the engine's exception types (storage, sound). Derived types are thrown by value and
// caught as err_e; each gives its caption and message through Title and Text.

class err_e
{
public:
    err_e() = default;
    err_e(const err_e&) = default;
    err_e& operator=(const err_e&) = default;

    // The caption and the message; the base gives the word "Error" in Russian for both.
    virtual const char* Title() const;
    virtual const char* Text() const;
};
