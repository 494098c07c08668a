#pragma once
// The processes a message box is shown from. SDL shows each box from a child process and waits until it
// ends: a fork of the program, or, where that fails, a helper program it runs (zenity), one after the
// other. Ending the child closes the box, and SDL's wait returns as if the box had failed. The program
// starts no other processes, so while a box is up every child is the box's.
#include <vector>

// While an object of this kind lives, every process the program forks is killed with the thread that
// forked it: a box left on the screen by a program that was killed (kill -9) goes with it.
class BoxProcessesGuard_t
{
public:
    BoxProcessesGuard_t();
    ~BoxProcessesGuard_t();
    BoxProcessesGuard_t(const BoxProcessesGuard_t&) = delete;
    BoxProcessesGuard_t& operator=(const BoxProcessesGuard_t&) = delete;
};

// The process ids of this process's children that still run (whatever program they run; not those
// that have ended and wait to be collected).
std::vector<int> BoxProcesses();

// Kills each of them (SIGKILL: a fork has this program's signal handlers, which would only pass the
// signal on); returns how many were sent the signal.
int EndBoxProcesses();
