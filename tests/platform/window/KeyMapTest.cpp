/*
 * Table checks of how SDL key events become the program's virtual-key codes. VirtualKeyFromSdl
 * takes the keycode, scancode and modifier bits; IsSystemKey judges the resulting code under the
 * same modifiers; ControlCharacterOfKey gives the character a key without text stands for. Each
 * table row is one press, named through SCOPED_TRACE so that a failure shows which one.
 */
#include "platform/window/KeyMap.h"
#include "platform/window/VirtualKeys.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

// One press: what SDL reports for it, and what the mapping must give; system is only compared when
// virtualKey is not 0.
struct KeyCase_t
{
    const char* name;
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    unsigned modifiers;
    int virtualKey;
    bool system;
};

// The rows pin down which input wins. Letters follow the keycode, so q on the AZERTY A position
// gives 'Q', but a keycode outside the Latin letters falls back to the scancode's position ('F').
// The digit row follows the scancode, so the AZERTY ampersand gives '1'. Keypad keys change with
// KMOD_NUM: keypad 7 gives 0x67 with NumLock and VK_HOME without. Both Shifts share one code, as
// do both Alts.
const KeyCase_t kKeys[] = {
    {"a", SDLK_a, SDL_SCANCODE_A, 0, 'A', false},
    {"shifted z", SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, 'Z', false},
    {"q typed on the A position (AZERTY)", SDLK_q, SDL_SCANCODE_A, 0, 'Q', false},
    {"m typed on the ; position (AZERTY)", SDLK_m, SDL_SCANCODE_SEMICOLON, 0, 'M', false},
    {"Cyrillic letter on the F position", 0x0430, SDL_SCANCODE_F, 0, 'F', false},
    {"digit 1", SDLK_1, SDL_SCANCODE_1, 0, '1', false},
    {"digit 0", SDLK_0, SDL_SCANCODE_0, 0, '0', false},
    {"digit row on AZERTY", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, '1', false},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, 0x70, false},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, 0, 0x7B, false},
    {"F10 is a system key", SDLK_F10, SDL_SCANCODE_F10, 0, 0x79, true},
    {"Alt+X is a system key", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, 'X', true},
    {"Alt itself", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, VK_MENU, true},
    {"right Alt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, VK_MENU, true},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 0x0D, false},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 0x0D, false},
    {"keypad . with NumLock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x6E, false},
    {"keypad . without NumLock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 0x2E, false},
    {"keypad 7 with NumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 0x67, false},
    {"keypad 7 without NumLock", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, VK_HOME, false},
    {"keypad 5 without NumLock", SDLK_KP_5, SDL_SCANCODE_KP_5, 0, VK_CLEAR, false},
    {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 0x6B, false},
    {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0x10, false},
    {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, 0x10, false},
    {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, 0x11, false},
    {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 0x1B, false},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0x20, false},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 0x08, false},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, 0x09, false},
    {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 0x25, false},
    {"down arrow", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 0x28, false},
    {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, 0x21, false},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 0x2E, false},
    {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, 0x13, false},
    {";", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 0xBA, false},
    {"=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 0xBB, false},
    {",", SDLK_COMMA, SDL_SCANCODE_COMMA, 0, 0xBC, false},
    {"-", SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 0xBD, false},
    {".", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, 0xBE, false},
    {"/", SDLK_SLASH, SDL_SCANCODE_SLASH, 0, 0xBF, false},
    {"`", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 0xC0, false},
    {"[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, 0xDB, false},
    {"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0, 0xDC, false},
    {"]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0, 0xDD, false},
    {"'", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 0xDE, false},
    {"unknown key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, 0, false},
};

TEST(KeyMap, SdlKeysBecomeVirtualKeys)
{
    for (const KeyCase_t& key : kKeys) {
        SCOPED_TRACE(key.name);
        const int vk = VirtualKeyFromSdl(key.keycode, key.scancode, key.modifiers);
        EXPECT_EQ(vk, key.virtualKey);
        // A key that maps to nothing has no system status to check, so the unknown key's flag is
        // never compared.
        if (vk != 0) {
            EXPECT_EQ(IsSystemKey(vk, key.modifiers), key.system);
        }
    }
}

TEST(KeyMap, EveryFunctionKeyHasItsCode)
{
    for (int i = 0; i < 24; ++i) {
        // SDL's scancodes for F13 to F24 do not follow on from F12, so the second dozen counts
        // from SDL_SCANCODE_F13: i = 12 gives F13, which must map to 0x7C. The keycode is 0, so
        // the code can only come from the scancode.
        const auto scancode = static_cast<SDL_Scancode>(i < 12 ? SDL_SCANCODE_F1 + i : SDL_SCANCODE_F13 + (i - 12));
        EXPECT_EQ(VirtualKeyFromSdl(0, scancode, 0), 0x70 + i) << "F" << i + 1;
    }
}

TEST(KeyMap, ControlCharactersOfKeysWithoutText)
{
    EXPECT_EQ(ControlCharacterOfKey(VK_BACK), 8);
    EXPECT_EQ(ControlCharacterOfKey(VK_TAB), 9);
    EXPECT_EQ(ControlCharacterOfKey(VK_RETURN), 13);
    EXPECT_EQ(ControlCharacterOfKey(VK_ESCAPE), 27);
    // Letters and Space have text of their own, so they give no control character.
    EXPECT_EQ(ControlCharacterOfKey('A'), 0);
    EXPECT_EQ(ControlCharacterOfKey(VK_SPACE), 0);
}

} // namespace
