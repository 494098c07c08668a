// The settings form's logic: its item lists and value tables, the presets, the combo handling, the
// hexadecimal edits, the stage textures and the code text.
#include <gtest/gtest.h>

#include <filesystem>

#include "TextureTestSupport.h"
#include "render/TextureManager.h"
#include "render/TextureStageForm.h"
#include "render/TextureStageSettings.h"

using namespace texturetest;

namespace {

using TextureStageFormTest = TextureTest;

// One stage as colour op, colour arg 1, colour arg 2, alpha op, alpha arg 1, alpha arg 2.
using StageValues = std::array<uint16_t, 6>;
using AllStages = std::array<StageValues, 3>;

AllStages Settings()
{
    AllStages all;
    for (size_t s = 0; s < 3; ++s)
        all[s] = {g_StageColorOp[s], g_StageColorArg1[s], g_StageColorArg2[s],
                  g_StageAlphaOp[s], g_StageAlphaArg1[s], g_StageAlphaArg2[s]};
    return all;
}

constexpr StageValues kOff = {1, 2, 1, 1, 2, 1};

TEST_F(TextureStageFormTest, PresetsFillTheWholeTable)
{
    struct Case
    {
        int preset;
        AllStages settings;
    };
    const Case cases[] = {
        {-1, {{{2, 2, 0, 2, 2, 0}, kOff, kOff}}},
        {0, {{{4, 2, 0, 2, 2, 0}, kOff, kOff}}},                        // Modulate
        {1, {{{4, 2, 0, 4, 2, 0}, kOff, kOff}}},                        // Modulate Alpha
        {2, {{{7, 2, 0, 3, 2, 0}, kOff, kOff}}},                        // Add
        {3, {{{13, 2, 0, 3, 2, 0}, kOff, kOff}}},                       // Decal Alpha
        {4, {{{4, 2, 0, 3, 2, 0}, {4, 2, 1, 2, 2, 0}, kOff}}},          // Colored Light Map
        {5, {{{4, 0x12, 0, 3, 2, 0}, {4, 0x12, 1, 2, 2, 0}, kOff}}},    // Inverse Colored Light Map
        {6, {{{2, 2, 0, 2, 2, 0}, {4, 0x22, 1, 2, 2, 0}, kOff}}},       // Single Channel Light Map
        {7, {{{4, 2, 0, 2, 2, 0}, {7, 2, 1, 2, 2, 0}, kOff}}},          // Modulate and Late Add
        {8, {{{4, 2, 0, 3, 2, 0}, {13, 2, 1, 2, 2, 0}, kOff}}},         // Linear Blend using Texture Alpha
        {9, {{{4, 2, 0, 3, 2, 0}, {12, 2, 1, 2, 2, 0}, kOff}}},         // Linear Blend using Diffuse Alpha
        {10, {{{4, 2, 0, 3, 2, 0}, {7, 2, 1, 2, 2, 0}, kOff}}},         // Add with smooth saturation
        {11, {{{4, 2, 0, 3, 2, 0}, {7, 0x12, 1, 2, 2, 0}, kOff}}},      // Multitexture Subtract
        {12, {{{7, 2, 0, 2, 2, 0}, {4, 2, 1, 2, 2, 0}, {4, 0, 1, 2, 2, 0}}}}, // Add Diffuse to light map...
        {13, {{{4, 2, 0, 3, 2, 0}, {5, 2, 1, 2, 2, 0}, kOff}}},         // Detail Modulate
        {14, {{{4, 2, 0, 3, 2, 0}, {8, 2, 1, 2, 2, 0}, kOff}}},         // Detail Add
        {15, {{{2, 2, 0, 2, 2, 0}, kOff, kOff}}},                       // an index the list does not have
    };
    ASSERT_EQ(StagePresetNames().size(), 15u);
    EXPECT_STREQ(StagePresetNames()[14], "Detail Add");
    TextureStageForm form;
    for (const Case& c : cases) {
        form.m_preset = c.preset;
        form.OnPresetChange();
        EXPECT_EQ(Settings(), c.settings) << "preset " << c.preset;
    }
    // "Modulate" after "Detail Add" turns stage 1 off again: every preset starts from all stages off.
    form.m_preset = 14;
    form.OnPresetChange();
    form.m_preset = 0;
    form.OnPresetChange();
    EXPECT_EQ(Settings()[1], kOff);
}

TEST_F(TextureStageFormTest, CombosReadThroughTheirValueTables)
{
    EXPECT_EQ(StageOperationItems().size(), 14u);
    EXPECT_EQ(StageArgument1Items().size(), 7u);
    EXPECT_EQ(StageArgument2Items().size(), 9u);
    for (size_t i = 0; i < StageOperationItems().size(); ++i)
        EXPECT_EQ(StageOperationItems()[i].value, i + 1) << StageOperationItems()[i].text;

    TextureStageForm form;
    EXPECT_EQ(form.Combo(1200), nullptr);
    EXPECT_EQ(form.Combo(1207), nullptr);
    EXPECT_EQ(form.Combo(1101), nullptr);
    EXPECT_EQ(form.Combo(1501), nullptr);
    ASSERT_NE(form.Combo(1201), nullptr);
    *form.Combo(1201) = 3;  // stage 0 colour op: "Modulate"
    *form.Combo(1202) = 6;  // stage 0 colour arg 1: "Tex w/Alpha"
    *form.Combo(1203) = 8;  // stage 0 colour arg 2: "Factor w/Alpha"
    *form.Combo(1305) = 4;  // stage 1 alpha arg 1: "Current Inv"
    *form.Combo(1406) = 5;  // stage 2 alpha arg 2: "Factor Inv"
    *form.Combo(1404) = 99; // an index the list does not have reads as no selection
    form.OnStageComboChange();
    EXPECT_EQ(Settings()[0], (StageValues{4, 0x22, 0x23, 1, 0, 0}))
        << "without selection an operation is \"Disable\", an argument \"Diffuse\"";
    EXPECT_EQ(Settings()[1], (StageValues{1, 0, 0, 1, 0x11, 0}));
    EXPECT_EQ(Settings()[2], (StageValues{1, 0, 0, 1, 0, 0x13}));
    EXPECT_EQ(g_TextureStagesChanged, 0u) << "the combos do not touch the changed flag";

    form.SetColorCombos(2, 6, 2, 2);
    form.SetAlphaCombos(2, 1, 5, 7);
    form.SetColorCombos(3, 0, 0, 0); // no such stage
    form.OnStageComboChange();
    EXPECT_EQ(Settings()[2], (StageValues{7, 2, 3, 2, 0x12, 0x21}));
}

TEST_F(TextureStageFormTest, HexadecimalEdits)
{
    struct Case
    {
        const char* text;
        bool read;
        uint32_t value;
    };
    const Case cases[] = {
        {"80FF40C0", true, 0x80FF40C0}, {"0x80FF40C0", true, 0x80FF40C0}, {"0X80ff40c0", true, 0x80FF40C0},
        {"80ff40c0", true, 0x80FF40C0}, {"1a", true, 0x1A},               {"  7", true, 7},
        {"12zz", true, 0x12},           {"zz", false, 0},                 {"", false, 0},
        {"0x", false, 0},               {"-", false, 0},                  {"x12", false, 0},
    };
    TextureStageForm form;
    for (const Case& c : cases) {
        g_TextureFactor = 0x12345678;
        form.m_diffuseColor = 0x12345678;
        form.OnBlendFactorChange(c.text);
        form.OnDiffuseColorChange(c.text);
        EXPECT_EQ(g_TextureFactor, c.read ? c.value : 0x12345678u) << '"' << c.text << '"';
        EXPECT_EQ(form.m_diffuseColor, c.read ? c.value : 0x12345678u) << '"' << c.text << '"';
    }
}

TEST_F(TextureStageFormTest, StageTextures)
{
    const std::string stone = Put("Stone.tga", Targa32(1, 1, {0xFFFFFFFF}));
    TextureStageForm form;
    // The first two letters of a name already try to make a texture of them.
    form.m_textureEdit[0] = "St";
    form.OnStageTextureChange();
    EXPECT_EQ(g_StageTextureName[0], "St");
    EXPECT_EQ(g_TextureListHead, nullptr) << "a name that does not load leaves the stage without texture";
    EXPECT_EQ(g_TextureStagesChanged, 1u);

    g_TextureStagesChanged = 0;
    SetStageTextures(nullptr, stone.c_str(), "");
    EXPECT_EQ(g_StageTextureName[0], "");
    EXPECT_EQ(g_StageTextureName[1], stone);
    const TextureContainer* t = TextureManager_Find(stone.c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_stage, 1u);
    EXPECT_EQ(g_TextureStagesChanged, 1u);

    // The same name in other letters changes nothing; the earlier texture stays loaded.
    std::string upper = stone;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    SetStageTextures("", upper.c_str(), "");
    EXPECT_EQ(g_StageTextureName[1], stone);
    SetStageTextures("", "", "");
    EXPECT_EQ(g_StageTextureName[1], "");
    EXPECT_NE(TextureManager_Find(stone.c_str()), nullptr);

    // A name longer than a stage keeps is refused; the stage keeps its name.
    SetStageTextures("", stone.c_str(), "");
    const std::string tooLong(kStageTextureNameMax + 1, 'a');
    SetStageTextures("", tooLong.c_str(), "");
    EXPECT_EQ(g_StageTextureName[1], stone);
}

TEST_F(TextureStageFormTest, NamesOfOperationsAndArguments)
{
    EXPECT_STREQ(GetTextureOpName(1), "DISABLE");
    EXPECT_STREQ(GetTextureOpName(4), "MODULATE");
    EXPECT_STREQ(GetTextureOpName(14), "BLENDFACTORALPHA");
    EXPECT_STREQ(GetTextureOpName(18), "MODULATEALPHA_ADDCOLOR");
    EXPECT_STREQ(GetTextureOpName(23), "BUMPENVMAPLUMINANCE");
    EXPECT_STREQ(GetTextureOpName(0), "DISABLE");
    EXPECT_STREQ(GetTextureOpName(24), "DISABLE");
    const std::pair<uint32_t, const char*> args[] = {
        {0x00, "D3DTA_DIFFUSE"},
        {0x02, "D3DTA_TEXTURE"},
        {0x13, "D3DTA_TFACTOR | D3DTA_COMPLEMENT"},
        {0x22, "D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE"},
        {0x33, "D3DTA_TFACTOR | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE"},
        {0x31, "D3DTA_CURRENT | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE"}, // low four bits 1: current
        {0x05, "D3DTA_DIFFUSE"},
        {0x34, "D3DTA_DIFFUSE"}, // an unknown base drops its modifiers
    };
    for (const auto& [value, name] : args)
        EXPECT_EQ(GetTextureArgName(value), name) << std::hex << value;
}

TEST_F(TextureStageFormTest, CodeText)
{
    const std::string line = "   pd3dDevice->SetTextureStageState( ";
    std::string expected = "HRESULT SetShader( LPDIRECT3DDEVICE7 pd3dDevice )\r\n{\r\n";
    expected += line + "0, D3DTSS_COLORARG1, D3DTA_TEXTURE );\r\n";
    expected += line + "0, D3DTSS_COLOROP,   D3DTOP_SELECTARG1 );\r\n";
    expected += line + "0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE );\r\n";
    expected += line + "0, D3DTSS_ALPHAOP,   D3DTOP_SELECTARG1 );\r\n\r\n";
    for (const char* s : {"1", "2"}) {
        expected += line + s + ", D3DTSS_COLOROP,   D3DTOP_DISABLE );\r\n";
        expected += line + s + ", D3DTSS_ALPHAOP,   D3DTOP_DISABLE );\r\n\r\n";
    }
    expected += "   DWORD dwNumPasses;\r\n   return pd3dDevice->ValidateDevice( &dwNumPasses );\r\n}\r\n";
    EXPECT_EQ(BuildStageCodeText(), expected);
    EXPECT_STREQ(kViewCodeButtonText, "View code...");

    // Select argument 1: no argument 2 line; select argument 2: no argument 1 line.
    g_StageColorOp[1] = 2;
    g_StageAlphaOp[1] = 3;
    g_StageColorArg1[1] = 0x12;
    g_StageAlphaArg2[1] = 0x20;
    const std::string text = BuildStageCodeText();
    EXPECT_NE(text.find(line + "1, D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT );\r\n" + line +
                        "1, D3DTSS_COLOROP,   D3DTOP_SELECTARG1 );\r\n" + line +
                        "1, D3DTSS_ALPHAOP,   D3DTOP_SELECTARG2 );\r\n" + line +
                        "1, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE );\r\n\r\n"),
              std::string::npos)
        << text;

    // Every name at its longest: more than 2048 characters, all of them kept.
    for (uint32_t s = 0; s < kStageCount; ++s) {
        g_StageColorOp[s] = g_StageAlphaOp[s] = 20;
        g_StageColorArg1[s] = g_StageColorArg2[s] = g_StageAlphaArg1[s] = g_StageAlphaArg2[s] = 0x33;
    }
    const std::string longest = BuildStageCodeText();
    EXPECT_GT(longest.size(), 2048u);
    EXPECT_EQ(longest.substr(longest.size() - 3), "}\r\n");
}

} // namespace
