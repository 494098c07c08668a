#pragma once
// The program's place for its framed window, carried out where a window manager honours it. The frame
// is placed centred in the work area (FitFrame) from the decorations the manager names; while the window
// covers the screen (the intro, full screen), is minimised or not yet shown, the place waits. Once the
// window is a shown window, what the manager reports is compared with the place: the frame is placed
// again, a few times at most, until it lies there, whatever order the manager's answers came in (its
// frame named before or after full screen ended, its own idea of where a window goes back to). A manager
// may report the window at the place and then still put it where it remembers it (back from full screen,
// the geometry it had before): the place is kept for kSettle after it was first seen there, and only a
// report after that counts as the player's. Plain C++: the window layer feeds it what the window system
// reports, and the time, and places the frame where it says.
#include "platform/window/WindowLayer.h"

#include <chrono>
#include <optional>

// The widths of the frame a window manager puts round the client area.
struct FrameBorders_t
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FrameBorders_t&) const = default;
};

// What the window is now, as the window system reports it.
struct PlacingView_t
{
    bool windowed = false;    // shown, on the screen, neither minimised nor covering it (nor on its way)
    bool pointerHeld = false; // a mouse button is down: the player may be dragging the frame
    bool sizeImposed = false; // the window manager keeps a size of its own (a tiling one's tile)
    WindowRect_t client;      // the client area on the screen
    FrameBorders_t borders;   // the frame round it
    WindowRect_t workArea;    // the screen less the desktop's panels
};

class FramePlacing_t
{
public:
    using Time_t = std::chrono::steady_clock::time_point;
    // Placements made without the frame ending where asked before the manager counts as having its way.
    static constexpr int kTries = 5;
    // How long the frame is held at its place once seen there.
    static constexpr std::chrono::milliseconds kSettle{1000};

    // The program placed the frame, counting these decorations: the place is owed until seen.
    void Asked(const FrameBorders_t& borders);
    // The window is to be a window again after covering the screen: a manager puts it back where it has
    // its own idea of (where it was before, or where its maximise had put it), so the program's place is
    // owed anew, once the program has placed the frame at all.
    void Again();
    // Where the frame goes now for a client area of ownClient, or nothing: in place, or not yet to be
    // placed, or the manager's way taken.
    std::optional<WindowRect_t> Next(const PlacingView_t& view, WindowSize_t ownClient, Time_t now);
    bool IsOwed() const { return m_bOwed; }

private:
    void Owe();

    bool m_bAsked = false;
    bool m_bOwed = false;
    int m_Tries = 0;
    FrameBorders_t m_Borders;
    // When the frame was first seen at the place since it was last placed.
    std::optional<Time_t> m_ThereSince;
};
