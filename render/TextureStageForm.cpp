/*
 * Backs a form that edits three texture stages. Item tables turn each combo's list position into a
 * stage state value, and a combo change copies those values into the global stage settings. A
 * preset writes item indices from a fixed table into the combos and then runs the combo handler,
 * so the globals follow. Texture name edits load textures through the texture manager and mark the
 * stages changed, and the current settings can be printed as source text of a function that sets
 * every stage state, using name tables for operations and arguments.
 */
#include "render/TextureStageForm.h"

#include <cstdlib>
#include <cstring>

#include "core/StringUtil.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"

namespace {

// Item indices of the three lists, named as the preset table names them.
enum OpItem_e : int
{
    // Each enumerator equals the position of the same item in StageOperationItems; the preset
    // table stores these positions, so reordering either list changes every preset.
    OP_DISABLE, OP_SELECTARG1, OP_SELECTARG2, OP_MODULATE, OP_MODULATE2X, OP_MODULATE4X, OP_ADD,
    OP_ADDSIGNED, OP_ADDSIGNED2X, OP_SUBTRACT, OP_ADDSMOOTH, OP_BLENDDIFFUSE, OP_BLENDTEXTURE, OP_BLENDFACTOR,
};
enum Arg1Item_e : int
{
    // Matches the order of StageArgument1Items.
    A1_DIFFUSE, A1_CURRENT, A1_TEXTURE, A1_DIFFUSEINV, A1_CURRENTINV, A1_TEXTUREINV, A1_TEXALPHA,
};
enum Arg2Item_e : int
{
    // Matches the order of StageArgument2Items.
    A2_DIFFUSE, A2_CURRENT, A2_FACTOR, A2_DIFFUSEINV, A2_CURRENTINV, A2_FACTORINV, A2_DIFFUSEALPHA,
    A2_CURRENTALPHA, A2_FACTORALPHA,
};

// One stage's colour or alpha part of a preset: operation, argument 1, argument 2 (item indices).
struct PresetPart_t
{
    int op;
    int arg1;
    int arg2;
};
// A stage that is switched off, with texture and current as its arguments.
constexpr PresetPart_t kOff = {OP_DISABLE, A1_TEXTURE, A2_CURRENT};

struct Preset_t
{
    // Index 0 to 2 is the stage.
    std::array<PresetPart_t, 3> color;
    std::array<PresetPart_t, 3> alpha;
};

// A stage 0 of "operation on texture and diffuse", and a later stage of "operation on texture and
// current".
constexpr PresetPart_t Diffuse(int op, int arg1 = A1_TEXTURE) { return {op, arg1, A2_DIFFUSE}; }
// For example, Current(OP_ADD) is {6, 2, 1}: Add, with texture as argument 1 and current as
// argument 2.
constexpr PresetPart_t Current(int op, int arg1 = A1_TEXTURE) { return {op, arg1, A2_CURRENT}; }

// Index 0 is the list without selection; index i + 1 is item i of StagePresetNames.
const std::array<Preset_t, 16>& PresetTable()
{
    // For example, preset 2 ("Add") is row 3: stage 0 adds texture and diffuse and selects
    // argument 2, diffuse, for alpha, while stages 1 and 2 are off.
    static const std::array<Preset_t, 16> table = {{
        {{Diffuse(OP_SELECTARG1), kOff, kOff}, {Diffuse(OP_SELECTARG1), kOff, kOff}},
        {{Diffuse(OP_MODULATE), kOff, kOff}, {Diffuse(OP_SELECTARG1), kOff, kOff}},
        {{Diffuse(OP_MODULATE), kOff, kOff}, {Diffuse(OP_MODULATE), kOff, kOff}},
        {{Diffuse(OP_ADD), kOff, kOff}, {Diffuse(OP_SELECTARG2), kOff, kOff}},
        {{Diffuse(OP_BLENDTEXTURE), kOff, kOff}, {Diffuse(OP_SELECTARG2), kOff, kOff}},
        {{Diffuse(OP_MODULATE), Current(OP_MODULATE), kOff},
         {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_MODULATE, A1_TEXTUREINV), Current(OP_MODULATE, A1_TEXTUREINV), kOff},
         {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_SELECTARG1), Current(OP_MODULATE, A1_TEXALPHA), kOff},
         {Diffuse(OP_SELECTARG1), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_MODULATE), Current(OP_ADD), kOff}, {Diffuse(OP_SELECTARG1), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_MODULATE), Current(OP_BLENDTEXTURE), kOff},
         {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_MODULATE), Current(OP_BLENDDIFFUSE), kOff},
         {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_MODULATE), Current(OP_ADD), kOff}, {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_MODULATE), Current(OP_ADD, A1_TEXTUREINV), kOff},
         {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_ADD), Current(OP_MODULATE), Current(OP_MODULATE, A1_DIFFUSE)},
         {Diffuse(OP_SELECTARG1), Diffuse(OP_SELECTARG1), Diffuse(OP_SELECTARG1)}},
        {{Diffuse(OP_MODULATE), Current(OP_MODULATE2X), kOff},
         {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
        {{Diffuse(OP_MODULATE), Current(OP_ADDSIGNED), kOff},
         {Diffuse(OP_SELECTARG2), Diffuse(OP_SELECTARG1), kOff}},
    }};
    return table;
}

// The value of a combo's selection: entry 0 of the list's value table belongs to no selection
// (and to any index the list does not have), entry i + 1 to item i.
uint16_t ValueOf(const std::vector<StageComboItem_t>& items, int selection)
{
    // A selection of -1, as the constructor sets, or one past the list end gives 0.
    if (selection < 0 || static_cast<size_t>(selection) >= items.size())
        return 0;
    return items[static_cast<size_t>(selection)].value;
}

uint16_t OperationOf(int selection)
{
    const uint16_t op = ValueOf(StageOperationItems(), selection);
    // Value 1 is the "Disable" item, so a combo without selection disables its stage part.
    return op == 0 ? 1 : op; // no operation is "Disable"
}

} // namespace

const std::vector<StageComboItem_t>& StageOperationItems()
{
    static const std::vector<StageComboItem_t> items = {
        {"Disable", 1},     {"Select Arg 1", 2},  {"Select Arg 2", 3}, {"Modulate", 4},       {"Modulate 2x", 5},
        {"Modulate 4x", 6}, {"Add", 7},           {"Add Signed", 8},   {"Add Signed 2x", 9},  {"Subtract", 10},
        {"Add Smooth", 11}, {"Blend Diffuse", 12}, {"Blend Texture", 13}, {"Blend Factor", 14},
    };
    return items;
}

const std::vector<StageComboItem_t>& StageArgument1Items()
{
    static const std::vector<StageComboItem_t> items = {
        {"Diffuse", 0},        {"Current", 1},        {"Texture", 2},     {"Diffuse Inv", 0x10},
        {"Current Inv", 0x11}, {"Texture Inv", 0x12}, {"Tex w/Alpha", 0x22},
    };
    return items;
}

const std::vector<StageComboItem_t>& StageArgument2Items()
{
    static const std::vector<StageComboItem_t> items = {
        {"Diffuse", 0},           {"Current", 1},           {"Factor", 3},
        {"Diffuse Inv", 0x10},    {"Current Inv", 0x11},    {"Factor Inv", 0x13},
        {"Diffuse w/Alpha", 0x20}, {"Current w/Alpha", 0x21}, {"Factor w/Alpha", 0x23},
    };
    return items;
}

const std::vector<const char*>& StagePresetNames()
{
    static const std::vector<const char*> names = {
        "Modulate",
        "Modulate Alpha",
        "Add",
        "Decal Alpha",
        "Colored Light Map",
        "Inverse Colored Light Map",
        "Single Channel Light Map",
        "Modulate and Late Add",
        "Linear Blend using Texture Alpha",
        "Linear Blend using Diffuse Alpha",
        "Add with smooth saturation",
        "Multitexture Subtract",
        "Add Diffuse to light map then modulate",
        "Detail Modulate",
        "Detail Add",
    };
    return names;
}

TextureStageForm::TextureStageForm()
{
    // -1 marks a combo with no selection.
    for (auto& stage : m_combo)
        stage.fill(-1);
}

int* TextureStageForm::Combo(int controlId)
{
    // For example, control 1203 is stage 0, row 2, and 1401 is stage 2, row 0; anything outside
    // three stages and the known rows gives null.
    const int stage = controlId / 100 - 12;
    const int row = controlId % 100 - 1;
    if (stage < 0 || stage > 2 || row < 0 || row >= kStageComboRows)
        return nullptr;
    return &m_combo[static_cast<size_t>(stage)][static_cast<size_t>(row)];
}

void TextureStageForm::OnStageTextureChange()
{
    // Passes the three edit texts together; SetStageTextures skips those that did not change.
    SetStageTextures(m_textureEdit[0].c_str(), m_textureEdit[1].c_str(), m_textureEdit[2].c_str());
}

void TextureStageForm::OnStageComboChange()
{
    for (size_t s = 0; s < 3; ++s) {
        const auto& c = m_combo[s];
        // Every stage is recomputed from its combos. With all combos at -1, each operation becomes
        // 1 (Disable) and each argument 0 (Diffuse).
        g_StageColorOp[s] = OperationOf(c[COMBO_COLOROP]);
        g_StageColorArg1[s] = ValueOf(StageArgument1Items(), c[COMBO_COLORARG1]);
        g_StageColorArg2[s] = ValueOf(StageArgument2Items(), c[COMBO_COLORARG2]);
        g_StageAlphaOp[s] = OperationOf(c[COMBO_ALPHAOP]);
        g_StageAlphaArg1[s] = ValueOf(StageArgument1Items(), c[COMBO_ALPHAARG1]);
        g_StageAlphaArg2[s] = ValueOf(StageArgument2Items(), c[COMBO_ALPHAARG2]);
    }
}

void TextureStageForm::OnPresetChange()
{
    const auto& table = PresetTable();
    // Every preset starts from all stages off; an index the list does not have counts as none.
    const size_t index = m_preset >= 0 && static_cast<size_t>(m_preset) + 1 < table.size() ? m_preset + 1 : 0;
    const Preset_t& preset = table[index];
    for (int s = 0; s < 3; ++s) {
        const PresetPart_t& color = preset.color[static_cast<size_t>(s)];
        const PresetPart_t& alpha = preset.alpha[static_cast<size_t>(s)];
        SetColorCombos(s, color.op, color.arg1, color.arg2);
        SetAlphaCombos(s, alpha.op, alpha.arg1, alpha.arg2);
    }
    // The table holds item indices, so the combo handler must run to turn them into values.
    OnStageComboChange();
}

void TextureStageForm::OnBlendFactorChange(const std::string& text)
{
    // Changes the factor only when the text parses; otherwise the old value stays.
    ParseStageHexValue(text, g_TextureFactor);
}

void TextureStageForm::OnDiffuseColorChange(const std::string& text)
{
    ParseStageHexValue(text, m_diffuseColor);
}

void TextureStageForm::SetColorCombos(int stage, int op, int arg1, int arg2)
{
    SetCombos(stage, COMBO_COLOROP, op, arg1, arg2);
}

void TextureStageForm::SetAlphaCombos(int stage, int op, int arg1, int arg2)
{
    SetCombos(stage, COMBO_ALPHAOP, op, arg1, arg2);
}

void TextureStageForm::SetCombos(int stage, int opRow, int op, int arg1, int arg2)
{
    if (stage < 0 || stage > 2)
        return;
    auto& c = m_combo[static_cast<size_t>(stage)];
    // Each half of a stage's combos is its operation, argument 1, argument 2.
    c[static_cast<size_t>(opRow)] = op;
    // The two arguments are written to the two rows directly after the operation row.
    c[static_cast<size_t>(opRow + 1)] = arg1;
    c[static_cast<size_t>(opRow + 2)] = arg2;
}

void SetStageTextures(const char* name0, const char* name1, const char* name2)
{
    const std::array<const char*, 3> names = {name0, name1, name2};
    for (uint32_t s = 0; s < 3; ++s) {
        // A null name counts as empty.
        const char* name = names[s] ? names[s] : "";
        // A name too long is skipped, and the stage keeps its old name.
        if (std::strlen(name) > kStageTextureNameMax)
            continue;
        // The same name in another letter case counts as unchanged and loads nothing.
        if (CompareNoCase(name, g_StageTextureName[s].c_str()) == 0)
            continue;
        g_StageTextureName[s] = name;
        // The name is stored even when creation fails, and the result is not checked.
        TextureManager_CreateFromFile(name, s, 0);
    }
    // Set even when no name changed.
    g_TextureStagesChanged = 1;
}

bool ParseStageHexValue(const std::string& text, uint32_t& value)
{
    const char* start = text.c_str();
    // An optional "0x" or "0X" prefix is skipped; digits are read until the first character that
    // is not hex, so "0xFF8000" gives 0xFF8000 and "1F zz" gives 0x1F.
    if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))
        start += 2;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(start, &end, 16);
    // No digits at all, as in empty text, returns false and leaves value unchanged.
    if (end == start)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

const char* GetTextureOpName(uint32_t op)
{
    static const char* const names[] = {
        "DISABLE",           "SELECTARG1",        "SELECTARG2",
        "MODULATE",          "MODULATE2X",        "MODULATE4X",
        "ADD",               "ADDSIGNED",         "ADDSIGNED2X",
        "SUBTRACT",          "ADDSMOOTH",         "BLENDDIFFUSEALPHA",
        "BLENDTEXTUREALPHA", "BLENDFACTORALPHA",  "BLENDTEXTUREALPHAPM",
        "BLENDCURRENTALPHA", "PREMODULATE",       "MODULATEALPHA_ADDCOLOR",
        "MODULATECOLOR_ADDALPHA", "MODULATEINVALPHA_ADDCOLOR", "MODULATEINVCOLOR_ADDALPHA",
        "BUMPENVMAP",        "BUMPENVMAPLUMINANCE",
    };
    // op counts from 1, so op 4 is names[3], "MODULATE"; 0 or anything past the table answers
    // "DISABLE".
    if (op < 1 || op > std::size(names))
        return "DISABLE";
    return names[op - 1];
}

std::string GetTextureArgName(uint32_t arg)
{
    static const char* const bases[] = {"D3DTA_DIFFUSE", "D3DTA_CURRENT", "D3DTA_TEXTURE", "D3DTA_TFACTOR"};
    // The low four bits choose the base and the higher bits add flags: 0x22 gives "D3DTA_TEXTURE |
    // D3DTA_ALPHAREPLICATE". A base of 4 or more answers "D3DTA_DIFFUSE" alone.
    const uint32_t base = arg & 0x0Fu;
    if (base >= std::size(bases))
        return "D3DTA_DIFFUSE";
    std::string name = bases[base];
    if (arg & 0x10u)
        name += " | D3DTA_COMPLEMENT";
    if (arg & 0x20u)
        name += " | D3DTA_ALPHAREPLICATE";
    return name;
}

std::string BuildStageCodeText()
{
    std::string text = "HRESULT SetShader( LPDIRECT3DDEVICE7 pd3dDevice )\r\n{\r\n";
    auto line = [&text](uint32_t stage, const char* state, const std::string& value) {
        // The state names carry their own comma and padding so the values line up, as in "
        // pd3dDevice->SetTextureStageState( 0, D3DTSS_COLOROP,   D3DTOP_MODULATE );". Lines end in
        // "\r\n".
        text += "   pd3dDevice->SetTextureStageState( " + std::to_string(stage) + ", D3DTSS_" + state + value +
                " );\r\n";
    };
    // An operation's lines: argument 1 unless the operation ignores it (disable, select argument 2),
    // the operation, argument 2 unless ignored (disable, select argument 1).
    auto part = [&line](uint32_t stage, const char* arg1State, const char* opState, const char* arg2State,
                        uint32_t op, uint32_t arg1, uint32_t arg2) {
        // Operation values follow StageOperationItems: 1 is Disable, 2 Select Arg 1, 3 Select Arg
        // 2.
        if (op != 1 && op != 3)
            line(stage, arg1State, GetTextureArgName(arg1));
        line(stage, opState, std::string("D3DTOP_") + GetTextureOpName(op));
        if (op != 1 && op != 2)
            line(stage, arg2State, GetTextureArgName(arg2));
    };
    // Each stage prints its colour part, then its alpha part, then a blank line.
    for (uint32_t s = 0; s < 3; ++s) {
        part(s, "COLORARG1, ", "COLOROP,   ", "COLORARG2, ", g_StageColorOp[s], g_StageColorArg1[s],
             g_StageColorArg2[s]);
        part(s, "ALPHAARG1, ", "ALPHAOP,   ", "ALPHAARG2, ", g_StageAlphaOp[s], g_StageAlphaArg1[s],
             g_StageAlphaArg2[s]);
        text += "\r\n";
    }
    // The printed function ends by validating the device with the stages just set.
    text += "   DWORD dwNumPasses;\r\n";
    text += "   return pd3dDevice->ValidateDevice( &dwNumPasses );\r\n";
    text += "}\r\n";
    return text;
}
