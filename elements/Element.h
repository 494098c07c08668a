#pragma once
// The base of everything on screen. For now it is only what the window procedure asks of an element:
// that it can make a sound. Kinds, placement, animation and drawing come with the elements themselves.

class CElement
{
public:
    CElement() = default;
    virtual ~CElement();
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;

    // Plays the sound of that id for the element (1 is the click). Nothing is played yet: the element
    // sounds are not there to play.
    virtual void PlaySound(int soundId);
};
