/*
 * Sends desk texture loading and releasing through a replaceable holder: GetDeskTextures returns
 * whichever holder SetDeskTextures installed last, or the built-in one.
 */
#include "screens/DeskTextures.h"

#include "game/Game.h"
#include "render/TextureManager.h"

namespace {

DeskTextures_t g_OwnTextures;
DeskTextures_t* g_pDeskTextures = &g_OwnTextures;

} // namespace

bool DeskTextures_t::HasSurface(const char* path)
{
    return static_cast<bool>(TextureManager_GetSurface(path));
}

void DeskTextures_t::Load(const char* path)
{
    if (g_pGame)
        g_pGame->GetTextureByName(path);
}

void DeskTextures_t::Release(const char* path)
{
    TextureManager_Invalidate(path);
}

DeskTextures_t& GetDeskTextures()
{
    return *g_pDeskTextures;
}

DeskTextures_t* SetDeskTextures(DeskTextures_t* textures)
{
    DeskTextures_t* previous = g_pDeskTextures;
    // A null argument restores the built-in holder, so GetDeskTextures never dereferences null;
    // the previous holder is returned so it can be put back.
    g_pDeskTextures = textures ? textures : &g_OwnTextures;
    return previous;
}
