#pragma once

#include <memory>
#include <mutex>

// A re-entrant lock: the thread that holds it may enter it again, and leaves it as often.
class CriticalSection_t {
public:
    CriticalSection_t();
    ~CriticalSection_t();
    CriticalSection_t(const CriticalSection_t&) = delete;
    CriticalSection_t& operator=(const CriticalSection_t&) = delete;

    void Enter();
    void Leave();

private:
    std::unique_ptr<std::recursive_mutex> m_pSection;
};
