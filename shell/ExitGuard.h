#pragma once
// While the program runs, an exit() from anywhere (a library's, an error path's, any thread's) ends the
// process at once with its code, after one line in "console.log" and a flush of the standard streams.
// The exit handlers and the destructors of the global objects do not run then: they would tear the game
// down in the middle of a frame, in the order the objects happened to be made, freeing what the next
// one still uses (the window before the frame, the device list before the view, the audio device under
// the sound engine's thread) while the program's other threads go on. The ordinary end, when the run
// has returned, is not touched.
class ExitGuard_t
{
public:
    ExitGuard_t();
    ~ExitGuard_t();
    ExitGuard_t(const ExitGuard_t&) = delete;
    ExitGuard_t& operator=(const ExitGuard_t&) = delete;

    // Exit handlers run in the reverse order of their registration, and every global object made after
    // the guard registers its destructor after it: renewed once the program is set up, the guard comes
    // before the destructors of what the set-up made as well.
    void Renew();
};
