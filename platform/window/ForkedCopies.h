#pragma once
// The program's own forks: child processes that still run this program's image (a fork that has not
// replaced itself with another program). SDL shows each message box from such a copy and waits until
// it ends; ending the copy closes the box, and SDL's wait returns as if the box had failed.
#include <vector>

// The process ids of this process's children that run its own executable.
std::vector<int> ForkedCopies();

// Kills each of them (SIGKILL: a copy has this program's signal handlers, which would only pass the
// signal on); returns how many were sent the signal.
int EndForkedCopies();
