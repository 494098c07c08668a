#pragma once
// The program's window as the X server has it: its size and the frame the window manager put round it.
// SDL keeps a size of its own, which it sets to what it asked for before anyone has answered and keeps
// when the answer is no: the screen's size at a full-screen request that no window manager carries out,
// the asked size at a resize that a tiling manager refuses. And it learns of the frame only from
// events it has not always read yet when the program places the window. Frames are scaled into, the
// mouse is measured on and the window is placed by what the server says. Where the window is no X
// window nothing is followed and SDL's word is all there is.
#include "platform/window/WindowLayer.h"

struct SDL_Window;
union SDL_Event;

class XWindowGeometry_t
{
public:
    // The decorations' widths on each side of the client area.
    struct Frame_t
    {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // Asks the server for the window's size and follows its reports from then on (asked again, it
    // asks again). Nothing is followed when the window is not on X11.
    void Follow(SDL_Window* window);
    void Forget();
    bool Known() const { return m_Window != 0; }
    WindowSize_t Size() const { return m_Size; }
    // What the server's word in an X event SDL passed on was about.
    enum class News_e
    {
        Nothing,
        Size,  // the window has a new size
        Frame, // the window manager has said anew what frame it puts round the window
    };
    News_e Take(const SDL_Event& event);
    // Asks for another size of the window. The window manager may refuse, and the answer comes as an
    // event; SDL's size stays what the server last reported.
    void RequestSize(int width, int height) const;
    // The frame the window manager has put round the window, as it tells it now (_NET_FRAME_EXTENTS);
    // none without a manager that frames it.
    Frame_t Frame() const;

private:
    void* m_pDisplay = nullptr; // the Display of SDL's connection
    unsigned long m_Window = 0;
    unsigned long m_FrameExtents = 0; // the atom _NET_FRAME_EXTENTS
    WindowSize_t m_Size;
};
