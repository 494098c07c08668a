// The pictures of the element kinds: loaded once at start-up in kind order, found again by path when
// an element is drawn.
#include "game/Game.h"

#include "core/AppFolder.h"
#include "game/KindTextures.h"
#include "render/TextureManager.h"

namespace {

// The folder above a folder that ends in '/': "/a/b/c/" gives "/a/b/".
std::string ParentFolder(std::string folder)
{
    const size_t last = folder.find_last_of('/');
    if (last == std::string::npos)
        return {};
    folder.erase(last);
    const size_t above = folder.find_last_of('/');
    return above == std::string::npos ? std::string() : folder.substr(0, above + 1);
}

} // namespace

int CGame::LoadNextTexture()
{
    const size_t n = g_LoadedTextures.size();
    if (n >= g_KindTextureNames.size())
        return 1;
    const std::string folder = GetAppFolder();
    std::string path = folder + g_KindTextureNames[n];
    if (TextureManager_CreateFromFile(path.c_str(), 0, 0) != gfx::S_OK) {
        path = ParentFolder(folder) + g_KindTextureNames[n];
        if (TextureManager_CreateFromFile(path.c_str(), 0, 0) != gfx::S_OK)
            return 0; // the list stops growing here; the next call tries this kind again
    }
    g_LoadedTextures.push_back(path);
    return 0;
}

gfx::Ref<gfx::Surface_t> CGame::GetTextureByName(const char* name)
{
    gfx::Ref<gfx::Surface_t> surface = TextureManager_GetSurface(name);
    if (!surface && GetRenderDevice()) {
        TextureManager_Restore(name, GetRenderDevice());
        surface = TextureManager_GetSurface(name);
    }
    return surface;
}
