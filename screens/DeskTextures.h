#pragma once
// The texture work of switching desks on and off. The program's own goes to the game's texture lookup
// (which makes a surface on the game's device when the texture has none) and to the texture manager;
// tests put a recording one in its place.
class DeskTextures_t
{
public:
    virtual ~DeskTextures_t() = default;
    // Whether the named texture has a surface at present.
    virtual bool HasSurface(const char* path);
    // Makes sure the named texture has a surface.
    virtual void Load(const char* path);
    // Releases the surface of the named texture; its next use makes it again.
    virtual void Release(const char* path);
};

DeskTextures_t& GetDeskTextures();
// Puts textures in place of the current ones (null: the program's own again); answers the previous.
DeskTextures_t* SetDeskTextures(DeskTextures_t* textures);
