#pragma once
// Runs count jobs on a few threads at a time, each job saying what was wrong (empty: nothing), and
// reports every complaint as a failure of the calling test. For tests that start the program on X
// servers of their own: each server, manager and program has processes of its own.
// XInitThreads must have been called before any other Xlib call of the test program.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline void SideBySide(size_t count, const std::function<std::string(size_t)>& job, int threads = 4)
{
    std::mutex lock;
    std::vector<std::string> failures;
    size_t next = 0;
    const auto work = [&] {
        for (;;) {
            size_t index = 0;
            {
                const std::lock_guard<std::mutex> hold(lock);
                if (next == count)
                    return;
                index = next++;
            }
            std::string wrong = job(index);
            const std::lock_guard<std::mutex> hold(lock);
            if (!wrong.empty())
                failures.push_back(std::move(wrong));
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}
