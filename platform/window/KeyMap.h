#pragma once
// Translation of SDL keys to virtual-key codes. The arguments are SDL's key code, scan code and
// modifier state as plain integers, so this header stays free of SDL.

// The virtual-key code of a key, or 0 for a key the game's keyboard has no code for. Letters follow
// the keyboard layout (the key that types "z" is 'Z'); digits and punctuation keys follow their
// position on the keyboard, as the codes 0xBA-0xE2 name positions. The keypad follows NumLock.
int VirtualKeyFromSdl(int sdlKeycode, int sdlScancode, unsigned sdlModifiers);

// True when a key event is a system key (F10, Alt itself, and any key while Alt is held): such keys
// arrive as WM_SYSKEYDOWN / WM_SYSKEYUP and never reach the game.
bool IsSystemKey(int virtualKey, unsigned sdlModifiers);

// The character a key-down produces besides its text, for the keys whose typed character SDL does not
// report as text: Backspace 8, Tab 9, Enter 13, Esc 27. 0 for every other key.
int ControlCharacterOfKey(int virtualKey);
