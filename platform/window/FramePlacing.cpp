#include "platform/window/FramePlacing.h"

#include "platform/window/FrameFit.h"

#include <cstdlib>

void FramePlacing_t::Owe()
{
    m_bOwed = true;
    m_Tries = 0;
    m_ThereSince.reset();
}

void FramePlacing_t::Asked(const FrameBorders_t& borders)
{
    m_bAsked = true;
    m_Borders = borders;
    Owe();
}

void FramePlacing_t::Again()
{
    if (m_bAsked)
        Owe();
}

std::optional<WindowRect_t> FramePlacing_t::Next(const PlacingView_t& view, WindowSize_t ownClient, Time_t now)
{
    // Held long enough at the place: whatever comes now is the player's (or the manager's at the
    // player's word).
    if (m_bOwed && m_ThereSince && now - *m_ThereSince >= kSettle)
        m_bOwed = false;
    // Nothing to place before the program placed it; nothing to see while the window covers the screen
    // or is away; and a frame the player is dragging is the player's.
    if (!m_bAsked || !view.windowed || view.pointerHeld)
        return std::nullopt;
    const FrameBorders_t& b = view.borders;
    // Other decorations make another frame: its place is owed anew.
    if (b != m_Borders) {
        m_Borders = b;
        Owe();
    }
    if (!m_bOwed || view.workArea.Width() <= 0 || view.workArea.Height() <= 0)
        return std::nullopt;
    const WindowRect_t target = FitFrame(ownClient, {b.left + b.right, b.top + b.bottom}, view.workArea);
    const WindowRect_t frame{view.client.left - b.left, view.client.top - b.top, view.client.right + b.right,
                             view.client.bottom + b.bottom};
    // Within a pixel: a manager may round a centre its own way.
    const bool there = std::abs(frame.left - target.left) <= 1 && std::abs(frame.top - target.top) <= 1 &&
                       frame.Width() == target.Width() && frame.Height() == target.Height();
    if (view.sizeImposed || (!there && m_Tries >= kTries)) {
        m_bOwed = false;
        return std::nullopt;
    }
    if (there) {
        if (!m_ThereSince)
            m_ThereSince = now;
        return std::nullopt;
    }
    m_ThereSince.reset();
    ++m_Tries;
    return target;
}
