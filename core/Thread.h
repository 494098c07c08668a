#pragma once

#include <memory>
#include <thread>

// A thread that runs one function with one argument, optionally created suspended.
//
// Destroying the wrapper never ends the program and never waits for a thread that is still at
// work: a thread that was never resumed is let go without running its function and joined, a
// thread that has finished is joined, and a running one is left to run on its own. The owner
// stops and waits for its thread itself before the thread's data goes away.
class Thread_t {
public:
    // Thrown by value when the thread cannot be started.
    enum NotCreated_e { NotCreated = 0 };

    using Function_t = unsigned (*)(void* argument);

    Thread_t(Function_t function, void* argument, bool suspended);
    ~Thread_t();
    Thread_t(const Thread_t&) = delete;
    Thread_t& operator=(const Thread_t&) = delete;

    // Lowers the suspend count and gives its previous value: 1 for the resume that starts a
    // suspended thread, 0 for a thread that already runs.
    unsigned Resume();

private:
    struct Gate_t;

    std::shared_ptr<Gate_t> m_pGate;
    std::thread m_Thread;
};
