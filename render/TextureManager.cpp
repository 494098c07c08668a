/*
 * Keeps every texture container in one singly linked list that the containers maintain themselves:
 * the constructor pushes at the head, the destructor unlinks. Creation loads the image, lookups
 * compare names without regard to case, and the invalidate and restore calls release or rebuild
 * only the device surface. Destruction is a plain delete, which leaves the list consistent through
 * the destructor.
 */
#include "render/TextureManager.h"

#include <cstring>
#include <new>

#include "core/StringUtil.h"

TextureContainer* g_TextureListHead = nullptr;
TextureList g_TextureList;

TextureContainer::TextureContainer(const char* name, uint32_t stage, uint32_t flags)
    : m_fileName(name ? name : ""), m_stage(stage), m_flags(flags)
{
    // Pushing at the head makes the list newest first.
    m_next = g_TextureListHead;
    g_TextureListHead = this;
}

TextureContainer::~TextureContainer()
{
    m_surface.Reset();
    m_pixels.clear();
    m_bitmap.reset();
    if (g_TextureListHead == this) {
        g_TextureListHead = m_next;
        return;
    }
    // Finds the predecessor to unlink; a container not found in the list changes nothing.
    for (TextureContainer* c = g_TextureListHead; c; c = c->m_next) {
        if (c->m_next == this) {
            c->m_next = m_next;
            return;
        }
    }
}

TextureList::~TextureList()
{
    // Runs at program exit when the global is destroyed.
    TextureManager_DestroyAll();
}

gfx::Result_t TextureManager_CreateFromFile(const char* name, uint32_t stage, uint32_t flags)
{
    if (!name || std::strlen(name) > kTextureNameMax)
        return gfx::E_INVALIDARG;
    // An existing name wins even with other stage or flags: creating "Sky.bmp" after "sky.bmp"
    // returns S_OK and keeps the first container's settings.
    if (TextureManager_Find(name))
        return gfx::S_OK;

    // The constructor links the container in; until the image is loaded this owner may destroy it
    // again (which unlinks it), afterwards the list owns it.
    std::unique_ptr<TextureContainer> container;
    try {
        container = std::make_unique<TextureContainer>(name, stage, flags);
    } catch (const std::bad_alloc&) {
        return gfx::E_OUTOFMEMORY;
    }
    if (gfx::Failed(container->LoadImageData()))
        return gfx::E_FAIL;
    // A bitmap's size is copied here; the Targa loader sets these fields itself.
    if (container->m_bitmap) {
        container->m_width = container->m_bitmap->width;
        container->m_height = container->m_bitmap->height;
        container->m_bitsPerPixel = container->m_bitmap->bitsPerPixel;
    }
    // Ownership passes to the list.
    container.release();
    return gfx::S_OK;
}

TextureContainer* TextureManager_Find(const char* name)
{
    if (!name)
        return nullptr;
    // Every element drawn looks its picture up here: the comparison starts at the file names.
    const std::string_view wanted(name);
    for (TextureContainer* c = g_TextureListHead; c; c = c->m_next)
        if (EqualNoCase(c->m_fileName, wanted))
            return c;
    return nullptr;
}

gfx::Ref<gfx::Surface_t> TextureManager_GetSurface(const char* name)
{
    TextureContainer* c = TextureManager_Find(name);
    return c ? c->m_surface : gfx::Ref<gfx::Surface_t>();
}

gfx::Result_t TextureManager_Restore(const char* name, gfx::Device_t* device)
{
    TextureContainer* c = TextureManager_Find(name);
    return c ? c->Restore(device) : gfx::DDERR_NOTFOUND;
}

gfx::Result_t TextureManager_RestoreAll(gfx::Device_t* device)
{
    for (TextureContainer* c = g_TextureListHead; c; c = c->m_next)
        TextureManager_Restore(c->m_fileName.c_str(), device);
    return gfx::S_OK;
}

gfx::Result_t TextureManager_Invalidate(const char* name)
{
    TextureContainer* c = TextureManager_Find(name);
    if (!c)
        return gfx::DDERR_NOTFOUND;
    c->m_surface.Reset();
    return gfx::S_OK;
}

gfx::Result_t TextureManager_InvalidateAll()
{
    for (TextureContainer* c = g_TextureListHead; c; c = c->m_next)
        c->m_surface.Reset();
    return gfx::S_OK;
}

gfx::Result_t TextureManager_Destroy(const char* name)
{
    // The list owns its containers (see TextureManager_CreateFromFile).
    delete TextureManager_Find(name);
    return gfx::S_OK;
}

void TextureManager_DestroyAll()
{
    while (g_TextureListHead)
        delete g_TextureListHead;
}
