#pragma once
// A screen of the game. For now only what the shell names: the desk a floating text is put on.

class CDesk
{
public:
    CDesk() = default;
    virtual ~CDesk();
    CDesk(const CDesk&) = delete;
    CDesk& operator=(const CDesk&) = delete;
};
