/*
 * Finds a texture's image file, first under its own name and then under the SDK sample folder, and
 * chooses the format loader from the name's extension; the bitmap loader is here too. The sample
 * folder comes from a replaceable provider kept in one function-local object.
 */
#include "render/ImageFile.h"

#include <cstdio>
#include <utility>

#include "core/ConsoleLog.h"
#include "core/DataFileReport.h"
#include "core/StringUtil.h"
#include "platform/fs/ResolvePath.h"
#include "platform/image/BitmapImage.h"
#include "render/TextureManager.h"

namespace {

SdkSampleFolderProvider_t& Provider()
{
    // Built on first call, so a provider can be installed before any other use.
    static SdkSampleFolderProvider_t provider;
    return provider;
}

// Paths are limited to what a 512-character buffer holds; a longer one is not looked at.
constexpr size_t kPathMax = 511;

bool CanOpen(const std::string& path)
{
    if (path.empty() || path.size() > kPathMax)
        return false;
    FILE* f = FsOpenFile(path, "rb");
    if (!f)
        return false;
    // The file is opened only to test that it can be read; the loader opens it again.
    std::fclose(f);
    return true;
}

} // namespace

std::string GetSdkSampleFolder()
{
    const SdkSampleFolderProvider_t& provider = Provider();
    return provider ? provider() : std::string();
}

void SetSdkSampleFolderProvider(SdkSampleFolderProvider_t provider)
{
    Provider() = std::move(provider);
}

gfx::Result_t TextureContainer::LoadImageData()
{
    // The program carries no bitmap resources: every picture comes from a file.
    std::string path = m_fileName;
    if (!CanOpen(path)) {
        path = GetSdkSampleFolder() + m_fileName;
        if (!CanOpen(path))
            return gfx::DDERR_NOTFOUND;
    }
    const size_t dot = m_fileName.rfind('.');
    if (dot == std::string::npos)
        return E_NOTIMPL;
    // The extension is taken from the given name, not from the path found, and compared without
    // regard to case, so "Sky.TGA" goes to the Targa loader.
    const char* extension = m_fileName.c_str() + dot;
    if (CompareNoCase(extension, ".bmp") == 0)
        return LoadBitmapFile(path);
    if (CompareNoCase(extension, ".tga") == 0)
        return LoadTargaFile(path);
    return E_NOTIMPL;
}

gfx::Result_t TextureContainer::LoadBitmapFile(const std::string& path)
{
    auto bitmap = std::make_unique<BitmapImage_t>();
    std::string why;
    if (!ImageLoadBmpFile(path, *bitmap, &why)) {
        ReportDataFileFault(path, why);
        return gfx::DDERR_NOTFOUND;
    }
    // The container's image is replaced only after a successful load, so a failure leaves it as it
    // was.
    m_bitmap = std::move(bitmap);
    return gfx::S_OK;
}
