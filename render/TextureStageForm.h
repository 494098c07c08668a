#pragma once
// The logic of the texture-stage settings form: for stages 0 to 2 a texture file, the colour and alpha
// operations with their arguments, the texture factor, fifteen preset effects that fill the whole
// table at once, and the "View code..." text, which shows the settings as the source of a function
// making the same device calls. Everything it changes goes into the texture-stage settings
// (TextureStageSettings.h), which the next frame applies.
//
// Nothing in the program opens the form, so it has no window: TextureStageForm keeps what its
// controls would hold (the three texture edits and the eighteen combo-box selections) and its
// handlers do what the controls' notifications would do. A user interface, when one is added, sets
// these fields from its controls and calls the handlers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Rows of a stage's six combo boxes; a combo's control id is 1201 + 100 * stage + row.
enum StageComboRow_e : int
{
    COMBO_COLOROP = 0,
    COMBO_COLORARG1 = 1,
    COMBO_COLORARG2 = 2,
    COMBO_ALPHAOP = 3,
    COMBO_ALPHAARG1 = 4,
    COMBO_ALPHAARG2 = 5,
};
inline constexpr int kStageComboRows = 6;
// Control ids of the stages' texture edits, and of the caption of the code button.
inline constexpr std::array<int, 3> kStageTextureEditIds = {1100, 1108, 1116};
inline constexpr const char* kViewCodeButtonText = "View code...";
inline constexpr const char* kStageCodeCaption = "Direct3D Texture Stage Code";

// One item of a combo box: its text and the setting value it stands for.
struct StageComboItem_t
{
    const char* text;
    uint16_t value;
};
// The items of the operation combos, of the argument 1 combos and of the argument 2 combos, in order.
const std::vector<StageComboItem_t>& StageOperationItems();
const std::vector<StageComboItem_t>& StageArgument1Items();
const std::vector<StageComboItem_t>& StageArgument2Items();
// The items of the preset list, in order.
const std::vector<const char*>& StagePresetNames();

class TextureStageForm
{
public:
    TextureStageForm();

    // The selection of a combo box by its control id (1201..1206, 1301..1306, 1401..1406; -1: none),
    // or null for another id.
    int* Combo(int controlId);
    // The texture edits changed: the three names go to SetStageTextures.
    void OnStageTextureChange();
    // The eighteen selections go into the settings: an operation without selection as "Disable",
    // an argument without selection as "Diffuse".
    void OnStageComboChange();
    // The preset list's selection (m_preset, -1: none) sets the eighteen combos, then the settings.
    void OnPresetChange();
    // The texture factor edit, or the diffuse colour edit, changed: the text, without a leading "0x" or
    // "0X", is read as a hexadecimal number; a text without digits leaves the value as it is.
    void OnBlendFactorChange(const std::string& text);
    void OnDiffuseColorChange(const std::string& text);
    // Selects item indices in a stage's colour (or alpha) combos: operation, argument 1, argument 2.
    void SetColorCombos(int stage, int op, int arg1, int arg2);
    void SetAlphaCombos(int stage, int op, int arg1, int arg2);

    std::array<std::string, 3> m_textureEdit;                // edits 1100, 1108, 1116
    std::array<std::array<int, kStageComboRows>, 3> m_combo; // selections, by stage and row
    int m_preset = -1;                                        // selection of the preset list 1119
    uint32_t m_diffuseColor = 0xFFFFFFFFu;                    // read by nothing else

private:
    void SetCombos(int stage, int opRow, int op, int arg1, int arg2);
};

// Gives the stages their texture names: each name that differs from its stage's (without regard to
// case) is taken and its texture created on that stage (a name that does not load leaves the stage
// without texture); then the next frame rebuilds every texture surface. A name longer than the
// stage's limit is refused and the stage keeps its name. Null counts as empty.
void SetStageTextures(const char* name0, const char* name1, const char* name2);

// Reads a hexadecimal number the way the form's edits do; false (value untouched) without digits.
bool ParseStageHexValue(const std::string& text, uint32_t& value);

// Names for the code text: operations 1 to 23 ("MODULATE", ...; anything else "DISABLE"), and
// arguments as their base ("D3DTA_DIFFUSE", "D3DTA_CURRENT", "D3DTA_TEXTURE", "D3DTA_TFACTOR") with
// " | D3DTA_COMPLEMENT" and " | D3DTA_ALPHAREPLICATE" for the modifier bits; another base gives
// "D3DTA_DIFFUSE" alone.
const char* GetTextureOpName(uint32_t op);
std::string GetTextureArgName(uint32_t arg);

// The text the code dialog shows for the current settings, lines ending in "\r\n".
std::string BuildStageCodeText();
