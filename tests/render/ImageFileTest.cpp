// Where a texture's image is looked for and which loader reads it: the name as it stands (in any
// letter case, with '\' separators), then the sample folder; the extension chooses the format.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <memory>

#include "TextureTestSupport.h"
#include "render/ImageFile.h"
#include "render/TextureManager.h"

using namespace texturetest;

namespace {

class ImageFile : public TextureTest
{
protected:
    void TearDown() override
    {
        m_container.reset(); // this test owns it, not the list
        TextureTest::TearDown();
    }
    // Loads a container of the name and answers the loader's own result (the manager would turn a
    // failure into E_FAIL).
    gfx::Result_t Load(const std::string& name)
    {
        m_container = std::make_unique<TextureContainer>(name.c_str(), 0, 0);
        return m_container->LoadImageData();
    }
    std::unique_ptr<TextureContainer> m_container;
};

TEST_F(ImageFile, ChoosesTheLoaderByExtension)
{
    const Bytes targa = Targa32(2, 1, {0x11223344, 0x556677FF});
    const Bytes bitmap = Bitmap24(3, 2, {1, 2, 3, 4, 5, 6});
    Put("upper.TGA", targa);
    Put("lower.tga", targa);
    Put("picture.bmp", bitmap);
    Put("picture.png", targa);
    Put("noextension", targa);
    Put("folder.v2/plain", targa);
    Put("broken.bmp", Bytes(targa));
    Put("broken.tga", Bytes(bitmap));

    struct Case
    {
        const char* name;
        gfx::Result_t result;
        bool targa;
        bool bitmap;
    };
    const Case cases[] = {
        {"upper.TGA", gfx::S_OK, true, false},
        {"lower.tga", gfx::S_OK, true, false},
        {"picture.bmp", gfx::S_OK, false, true},
        {"picture.png", E_NOTIMPL, false, false},
        {"noextension", E_NOTIMPL, false, false},
        {"folder.v2/plain", E_NOTIMPL, false, false}, // the last '.' of the whole name decides
        {"missing.tga", gfx::DDERR_NOTFOUND, false, false},
        {"missing.png", gfx::DDERR_NOTFOUND, false, false},
        {"broken.bmp", gfx::DDERR_NOTFOUND, false, false},
        {"broken.tga", gfx::E_FAIL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(Path(c.name)), c.result);
        EXPECT_EQ(!m_container->m_pixels.empty(), c.targa);
        EXPECT_EQ(m_container->m_bitmap != nullptr, c.bitmap);
    }
    // A Targa load describes its image itself.
    ASSERT_EQ(Load(Path("upper.TGA")), gfx::S_OK);
    EXPECT_EQ(m_container->m_width, 2u);
    EXPECT_EQ(m_container->m_height, 1u);
    EXPECT_EQ(m_container->m_bitsPerPixel, 32u);
    EXPECT_TRUE(m_container->m_hasAlpha);
    EXPECT_EQ(m_container->m_pixels, (std::vector<uint32_t>{0x11223344, 0x556677FF}));
}

TEST_F(ImageFile, FindsNamesInAnotherLetterCaseAndWithBackslashes)
{
    Put("Pictures/Stone Red.TGA", Targa32(1, 1, {0xFF0000FF}));
    EXPECT_EQ(Load(Path("pictures/stone red.tga")), gfx::S_OK);
    std::string windowsName = Path("PICTURES\\stone RED.tga");
    EXPECT_EQ(Load(windowsName), gfx::S_OK);
    EXPECT_EQ(m_container->m_pixels, std::vector<uint32_t>{0xFF0000FF});
}

TEST_F(ImageFile, LooksInTheSampleFolderSecond)
{
    EXPECT_EQ(GetSdkSampleFolder(), "") << "the program has no sample folder";
    Put("samples/only-there.tga", Targa32(1, 1, {0x00FF00FF}));
    Put("both.tga", Targa32(1, 1, {0x0000FFFF}));
    Put("samples/both.tga", Targa32(1, 1, {0x00FF00FF}));
    const std::string samples = Path("samples/");
    SetSdkSampleFolderProvider([samples] { return samples; });

    EXPECT_EQ(Load("only-there.tga"), gfx::S_OK) << "a bare name absent by itself";
    EXPECT_EQ(m_container->m_pixels, std::vector<uint32_t>{0x00FF00FF});
    EXPECT_EQ(Load(Path("both.tga")), gfx::S_OK) << "the name as it stands comes first";
    EXPECT_EQ(m_container->m_pixels, std::vector<uint32_t>{0x0000FFFF});
    EXPECT_EQ(Load("nowhere.tga"), gfx::DDERR_NOTFOUND);

    // A sample folder so long that the joined path would not fit is not looked in.
    const std::string longFolder = samples + std::string(600, 'x') + "/";
    SetSdkSampleFolderProvider([longFolder] { return longFolder; });
    EXPECT_EQ(Load("only-there.tga"), gfx::DDERR_NOTFOUND);
}

TEST_F(ImageFile, BitmapsAreDescribedFromTheLoadedBitmap)
{
    const std::string eight = Put("eight.bmp", Bitmap8(5, 3, {0x000000, 0xFFFFFF}, std::vector<uint8_t>(15, 1)));
    const std::string deep = Put("deep.bmp", Bitmap24(7, 2, std::vector<uint32_t>(14, 0x123456)));
    ASSERT_EQ(TextureManager_CreateFromFile(eight.c_str(), 0, 0), gfx::S_OK);
    ASSERT_EQ(TextureManager_CreateFromFile(deep.c_str(), 0, 0), gfx::S_OK);
    const TextureContainer* e = TextureManager_Find(eight.c_str());
    const TextureContainer* d = TextureManager_Find(deep.c_str());
    ASSERT_TRUE(e && d);
    EXPECT_EQ(std::make_tuple(e->m_width, e->m_height, e->m_bitsPerPixel), std::make_tuple(5u, 3u, 8u));
    EXPECT_EQ(std::make_tuple(d->m_width, d->m_height, d->m_bitsPerPixel), std::make_tuple(7u, 2u, 24u));
    EXPECT_FALSE(d->m_hasAlpha);
    EXPECT_EQ(d->m_bitmap->At(6, 1), 0x123456u);
}

} // namespace
