#include "core/Thread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

// What the thread and its wrapper share; it lives until both are done with it, since a running
// thread may outlive its wrapper.
struct Thread_t::Gate_t {
    std::mutex mutex;
    std::condition_variable opened;
    unsigned suspendCount = 0;
    bool abandoned = false; // the wrapper went away before the thread was ever resumed
    bool finished = false;
};

Thread_t::Thread_t(Function_t function, void* argument, bool suspended)
    : m_pGate(std::make_shared<Gate_t>())
{
    m_pGate->suspendCount = suspended ? 1 : 0;
    try {
        m_Thread = std::thread([gate = m_pGate, function, argument] {
            {
                std::unique_lock lock(gate->mutex);
                gate->opened.wait(lock, [&] { return gate->suspendCount == 0 || gate->abandoned; });
                if (gate->suspendCount != 0)
                    return;
            }
            function(argument);
            std::lock_guard lock(gate->mutex);
            gate->finished = true;
        });
    } catch (const std::system_error&) {
        throw NotCreated;
    }
}

Thread_t::~Thread_t()
{
    bool join = false;
    {
        std::lock_guard lock(m_pGate->mutex);
        if (m_pGate->suspendCount != 0) {
            m_pGate->abandoned = true;
            join = true;
        } else {
            join = m_pGate->finished;
        }
    }
    if (join) {
        m_pGate->opened.notify_all();
        m_Thread.join();
    } else {
        m_Thread.detach();
    }
}

unsigned Thread_t::Resume()
{
    unsigned previous = 0;
    {
        std::lock_guard lock(m_pGate->mutex);
        previous = m_pGate->suspendCount;
        if (previous != 0)
            --m_pGate->suspendCount;
    }
    if (previous == 1)
        m_pGate->opened.notify_all();
    return previous;
}
