// The pictures of the element kinds: loaded once at start-up in kind order, found again by path when
// an element is drawn.
#include "game/Game.h"

#include "core/AppFolder.h"
#include "core/DataFileReport.h"
#include "platform/fs/ResolvePath.h"
#include "game/KindTextures.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"

namespace {

// The folder above a folder that ends in '/': "/a/b/c/" gives "/a/b/"; the root "/" (or a folder name
// without a '/' above it) has none and gives "".
std::string ParentFolder(std::string folder)
{
    const size_t last = folder.find_last_of('/');
    if (last == std::string::npos)
        return {};
    folder.erase(last);
    const size_t above = folder.find_last_of('/');
    return above == std::string::npos ? std::string() : folder.substr(0, above + 1);
}

// The path of kind n's picture, loaded from the application folder or the one above it; a picture in
// neither is named and gives an empty path. A file that is there but damaged has been named by its
// loader.
std::string LoadKindPicture(size_t n)
{
    const std::string folder = GetAppFolder();
    const std::string path = folder + g_KindTextureNames[n];
    if (TextureManager_CreateFromFile(path.c_str(), 0, 0) == gfx::S_OK)
        return path;
    const std::string parent = ParentFolder(folder);
    const std::string above = parent + g_KindTextureNames[n];
    if (!parent.empty() && TextureManager_CreateFromFile(above.c_str(), 0, 0) == gfx::S_OK)
        return above;
    if (FsExists(path))
        ReportDataFileUnopenable(path);
    else if (!parent.empty() && FsExists(above))
        ReportDataFileUnopenable(above);
    else
        ReportDataFile(path, DataFault_e::Missing);
    return {};
}

} // namespace

int CGame::LoadNextTexture()
{
    const size_t n = g_LoadedTextures.size();
    if (n >= g_KindTextureNames.size())
        return 1;
    // Every kind has its one turn: a picture that cannot be had is listed as absent and costs only
    // what shows it.
    g_LoadedTextures.push_back(LoadKindPicture(n));
    // The last kind's turn ends the start-up loading, whether its picture loaded or not: surfaces are
    // made when a desk shows, not by a restore of every texture.
    if (n + 1 == g_KindTextureNames.size())
        g_TextureStagesChanged = 0;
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
