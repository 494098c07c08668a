// The named-texture list: lookups without regard to case, creation that fails leaving the list as it
// was, invalidation and restoring from the kept image, counted surface references, and order.
#include <gtest/gtest.h>

#include <filesystem>

#include "TextureTestSupport.h"
#include "render/TextureManager.h"

using namespace texturetest;

namespace {

class TextureManager : public TextureTest
{
protected:
    // The names of the list, newest first.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        // Follows m_next from g_TextureListHead until null.
        for (TextureContainer* c = g_TextureListHead; c; c = c->m_next)
            names.push_back(c->m_fileName);
        return names;
    }
    std::string Picture(const std::string& name, uint32_t rgba = 0x808080FF)
    {
        // A 2x2 Targa of one colour; the returned path is what Put wrote.
        return Put(name, Targa32(2, 2, {rgba, rgba, rgba, rgba}));
    }
};

TEST_F(TextureManager, NamesDifferingOnlyInCaseAreOneTexture)
{
    const std::string lower = Picture("a.tga");
    std::string upper = Path("A.TGA");
    EXPECT_EQ(TextureManager_CreateFromFile(lower.c_str(), 1, TEXTURE_WANT_16BIT), gfx::S_OK);
    // The second call finds the first texture by name regardless of case and creates nothing.
    // Stage 2 and flags 0 are ignored, and the name stays as first spelled.
    EXPECT_EQ(TextureManager_CreateFromFile(upper.c_str(), 2, 0), gfx::S_OK);
    ASSERT_EQ(Names().size(), 1u);
    const TextureContainer* c = TextureManager_Find(upper.c_str());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_fileName, lower);
    EXPECT_EQ(c->m_stage, 1u);
    EXPECT_EQ(c->m_flags, uint32_t{TEXTURE_WANT_16BIT});
}

TEST_F(TextureManager, FailedCreationLeavesTheListAsItWas)
{
    const std::string first = Picture("first.tga");
    ASSERT_EQ(TextureManager_CreateFromFile(first.c_str(), 0, 0), gfx::S_OK);
    const TextureContainer* head = g_TextureListHead;

    const std::string later = Path("later.tga");
    // One character more than kTextureNameMax, so the name is refused before any file is read.
    const std::string longName(kTextureNameMax + 1, 'n');
    const std::string png = Put("x.png", Targa32(1, 1, {0}));
    struct Case
    {
        const char* what;
        const char* name;
        gfx::Result_t result;
    };
    const Case cases[] = {
        {"missing file", later.c_str(), gfx::E_FAIL},
        {"unknown format", png.c_str(), gfx::E_FAIL},
        {"null name", nullptr, gfx::E_INVALIDARG},
        {"name longer than a container keeps", longName.c_str(), gfx::E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextureManager_CreateFromFile(c.name, 0, 0), c.result);
        // Every failure, a missing file and an unknown format included, must leave no partial
        // entry at the head.
        EXPECT_EQ(g_TextureListHead, head);
        EXPECT_EQ(Names(), std::vector<std::string>{first});
    }
    // A later creation of the same name reads the file again.
    Picture("later.tga");
    EXPECT_EQ(TextureManager_CreateFromFile(later.c_str(), 0, 0), gfx::S_OK);
    EXPECT_EQ(Names(), (std::vector<std::string>{later, first}));
}

TEST_F(TextureManager, InvalidateAndRestoreKeepTheImage)
{
    DeviceRig device;
    device.Create();
    const std::string name = Picture("stone.tga", 0x336699FF);
    ASSERT_EQ(TextureManager_CreateFromFile(name.c_str(), 0, 0), gfx::S_OK);
    // Creation only reads the image; a surface appears only when a device restores it.
    EXPECT_FALSE(TextureManager_GetSurface(name.c_str())) << "no surface before the first restore";

    ASSERT_EQ(TextureManager_Restore(name.c_str(), device.Device()), gfx::S_OK);
    gfx::Ref<gfx::Surface_t> held = TextureManager_GetSurface(name.c_str());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->RefCount(), 2u) << "the texture's reference and the one handed out";

    // The file goes away: invalidating and restoring never read it again.
    std::filesystem::remove(name);
    // Invalidating drops the texture's surface reference but keeps the container and its decoded
    // image.
    EXPECT_EQ(TextureManager_Invalidate(name.c_str()), gfx::S_OK);
    EXPECT_FALSE(TextureManager_GetSurface(name.c_str()));
    EXPECT_NE(TextureManager_Find(name.c_str()), nullptr);
    EXPECT_EQ(held->RefCount(), 1u) << "the handed-out reference keeps the old surface alive";
    // The Targa value 0x336699FF comes back with alpha moved to the top byte, as 0xFF336699.
    EXPECT_EQ(ReadTexels(*held)[0], 0xFF336699u);

    ASSERT_EQ(TextureManager_Restore(name.c_str(), device.Device()), gfx::S_OK);
    gfx::Ref<gfx::Surface_t> again = TextureManager_GetSurface(name.c_str());
    ASSERT_TRUE(again);
    EXPECT_NE(again.Get(), held.Get()) << "a restore builds a new surface";
    EXPECT_EQ(ReadTexels(*again)[3], 0xFF336699u);

    // Restoring a texture that has a surface replaces it.
    ASSERT_EQ(TextureManager_Restore(name.c_str(), device.Device()), gfx::S_OK);
    // The replaced surface is released by the texture, leaving only this test's reference.
    EXPECT_EQ(again->RefCount(), 1u);
    EXPECT_NE(TextureManager_GetSurface(name.c_str()).Get(), again.Get());

    EXPECT_EQ(TextureManager_InvalidateAll(), gfx::S_OK);
    EXPECT_FALSE(TextureManager_GetSurface(name.c_str()));

    // Destroying the texture leaves handed-out references usable.
    ASSERT_EQ(TextureManager_Restore(name.c_str(), device.Device()), gfx::S_OK);
    gfx::Ref<gfx::Surface_t> last = TextureManager_GetSurface(name.c_str());
    // Destroying removes the container from the list; a surface already handed out lives on
    // through its own reference.
    EXPECT_EQ(TextureManager_Destroy(name.c_str()), gfx::S_OK);
    EXPECT_EQ(TextureManager_Find(name.c_str()), nullptr);
    EXPECT_EQ(last->RefCount(), 1u);
    EXPECT_EQ(ReadTexels(*last)[0], 0xFF336699u);
}

TEST_F(TextureManager, UnknownNamesAndAnEmptyList)
{
    DeviceRig device;
    device.Create();
    // An unknown name is an error for Invalidate and Restore but not for Destroy.
    EXPECT_EQ(TextureManager_Invalidate("none.tga"), gfx::DDERR_NOTFOUND);
    EXPECT_EQ(TextureManager_Restore("none.tga", device.Device()), gfx::DDERR_NOTFOUND);
    EXPECT_EQ(TextureManager_Destroy("none.tga"), gfx::S_OK);
    EXPECT_FALSE(TextureManager_GetSurface("none.tga"));
    EXPECT_FALSE(TextureManager_GetSurface(nullptr));
    EXPECT_EQ(TextureManager_Find(nullptr), nullptr);
    EXPECT_EQ(TextureManager_InvalidateAll(), gfx::S_OK);
    EXPECT_EQ(TextureManager_RestoreAll(device.Device()), gfx::S_OK);
    TextureManager_DestroyAll();
    EXPECT_EQ(g_TextureListHead, nullptr);
}

TEST_F(TextureManager, RestoreAllGoesOnPastFailures)
{
    DeviceRig device;
    device.Create();
    const std::string a = Picture("a.tga"), b = Picture("b.tga"), c = Picture("c.tga");
    for (const std::string& n : {a, b, c})
        ASSERT_EQ(TextureManager_CreateFromFile(n.c_str(), 0, 0), gfx::S_OK);
    gfx::FaultPlan_t plan;
    // RestoreAll works newest first, and each texture's restore creates two surfaces, so the
    // failure lands on b.
    plan.Fail(gfx::Op_e::CreateSurface, gfx::DDERR_OUTOFVIDEOMEMORY, 2); // after the newest texture and its staging surface
    device.system->SetFaultHook(plan.Hook());
    // RestoreAll reports success even though one texture failed, and goes on to a.
    EXPECT_EQ(TextureManager_RestoreAll(device.Device()), gfx::S_OK);
    device.system->SetFaultHook({});
    EXPECT_TRUE(TextureManager_GetSurface(c.c_str())) << "restored first: the newest";
    EXPECT_FALSE(TextureManager_GetSurface(b.c_str()));
    EXPECT_TRUE(TextureManager_GetSurface(a.c_str())) << "restored after the failure";
    // A null device is refused with E_INVALIDARG even for a name on the list.
    EXPECT_EQ(TextureManager_Restore(b.c_str(), nullptr), gfx::E_INVALIDARG);
}

TEST_F(TextureManager, DestroyingKeepsTheOrderOfTheOthers)
{
    std::vector<std::string> names;
    for (const char* n : {"1.tga", "2.tga", "3.tga", "4.tga"}) {
        names.push_back(Picture(n));
        ASSERT_EQ(TextureManager_CreateFromFile(names.back().c_str(), 0, 0), gfx::S_OK);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{names[3], names[2], names[1], names[0]}));
    // Removing an entry from the middle relinks its neighbours; the rest keep their newest-first
    // order.
    TextureManager_Destroy(names[2].c_str());
    EXPECT_EQ(Names(), (std::vector<std::string>{names[3], names[1], names[0]}));
    TextureManager_Destroy(names[0].c_str());
    EXPECT_EQ(Names(), (std::vector<std::string>{names[3], names[1]}));
    // Removing the head makes its successor the new head.
    TextureManager_Destroy(names[3].c_str());
    EXPECT_EQ(Names(), (std::vector<std::string>{names[1]}));
    TextureManager_DestroyAll();
    EXPECT_TRUE(Names().empty());
}

} // namespace
