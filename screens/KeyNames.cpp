/*
 * Builds the display names of key codes at compile time and serves them at run time. MakeNames
 * lists the non-empty names as string views, and MakeTable copies them into fixed zero-filled
 * character rows that KeyNameTable exposes. FillKeyNames turns those rows, with their "Key Table"
 * replacements, into g_KeyNames. KeyName and ColumnKeyName read g_KeyNames once it is filled,
 * ColumnKeyName falls back to the built-in rows before that, and NameColumnKeys uses ColumnKeyName
 * to put key names into placeholder text.
 */
#include "screens/KeyNames.h"

#include "core/LocalizedString.h"
#include "game/GameOptions.h"

#include <array>
#include <string_view>

namespace {

using NameTable_t = std::array<std::string_view, kKeyNameCount>;

// The non-empty names by code; every other code has none (Esc and P among them).
constexpr NameTable_t MakeNames()
{
    // Value-initialised, so every code not assigned below keeps an empty view; code 80, for one,
    // is never set and has no built-in name.
    NameTable_t table{};
    table[0] = "Off";
    table[1] = "On";
    table[8] = "Backspace";
    table[9] = "TAB";
    table[12] = "Clear";
    table[13] = "Return";
    table[16] = "SHIFT";
    table[17] = "CONTROL";
    table[18] = "MENU";
    table[19] = "PAUSE";
    table[20] = "CAPITAL";
    table[21] = "KANA";
    table[23] = "JUNJA";
    table[24] = "FINAL";
    table[25] = "HANJA";
    table[28] = "CONVERT";
    table[29] = "NONCONVERT";
    table[30] = "ACCEPT";
    table[31] = "MODECHANGE";
    table[32] = "Space";
    table[33] = "Page up";
    table[34] = "Page Down";
    table[35] = "End";
    table[36] = "Home";
    table[37] = "Left";
    table[38] = "Up";
    table[39] = "Right";
    table[40] = "Down";
    table[41] = "SELECT";
    table[42] = "PRINT";
    table[43] = "EXECUTE";
    table[44] = "SNAPSHOT";
    table[45] = "Insert";
    table[46] = "Delete";
    table[47] = "Help";
    table[48] = "0";
    table[49] = "1";
    table[50] = "2";
    table[51] = "3";
    table[52] = "4";
    table[53] = "5";
    table[54] = "6";
    table[55] = "7";
    table[56] = "8";
    table[57] = "9";
    table[58] = ":";
    table[59] = ";";
    table[60] = "<";
    table[61] = "=";
    table[62] = ">";
    table[63] = "?";
    table[64] = "@";
    table[65] = "A";
    table[66] = "B";
    table[67] = "C";
    table[68] = "D";
    table[69] = "E";
    table[70] = "F";
    table[71] = "G";
    table[72] = "H";
    table[73] = "I";
    table[74] = "J";
    table[75] = "K";
    table[76] = "L";
    table[77] = "M";
    table[78] = "N";
    table[79] = "O";
    table[81] = "Q";
    table[82] = "R";
    table[83] = "S";
    table[84] = "T";
    table[85] = "U";
    table[86] = "V";
    table[87] = "W";
    table[88] = "X";
    table[89] = "Y";
    table[90] = "Z";
    table[91] = "LWIN";
    table[92] = "RWIN";
    table[93] = "APPS";
    table[95] = "SLEEP";
    table[96] = "NumPad-0";
    table[97] = "NumPad-1";
    table[98] = "NumPad-2";
    table[99] = "NumPad-3";
    table[100] = "NumPad-4";
    table[101] = "NumPad-5";
    table[102] = "NumPad-6";
    table[103] = "NumPad-7";
    table[104] = "NumPad-8";
    table[105] = "NumPad-9";
    table[106] = "MULTIPLY";
    table[107] = "ADD";
    table[108] = "SEPARATOR";
    table[109] = "SUBTRACT";
    table[110] = "DECIMAL";
    table[111] = "DIVIDE";
    table[112] = "F1";
    table[113] = "F2";
    table[114] = "F3";
    table[115] = "F4";
    table[116] = "F5";
    table[117] = "F6";
    table[118] = "F7";
    table[119] = "F8";
    table[120] = "F9";
    table[121] = "F10";
    table[122] = "F11";
    table[123] = "F12";
    table[124] = "F13";
    table[125] = "F14";
    table[126] = "F15";
    table[127] = "F16";
    table[128] = "F17";
    table[129] = "F18";
    table[130] = "F19";
    table[131] = "F20";
    table[132] = "F21";
    table[133] = "F22";
    table[134] = "F23";
    table[135] = "F24";
    table[144] = "NUMLOCK";
    table[145] = "SCROLL";
    table[146] = "Numpad =";
    table[147] = "Unregister word";
    table[148] = "Register word";
    table[149] = "Left OYAYUBI";
    table[150] = "Right OYAYUBI";
    table[160] = "Left Shift";
    table[161] = "Right Shift";
    table[162] = "Left Control";
    table[163] = "Right Control";
    table[164] = "Left Alt";
    table[165] = "Right Alt";
    table[166] = "BROWSER BACK";
    table[167] = "BROWSER FORWARD";
    table[168] = "BROWSER REFRESH";
    table[169] = "BROWSER STOP";
    table[170] = "BROWSER SEARCH";
    table[171] = "BROWSER FAVORITES";
    table[172] = "BROWSER HOME";
    table[173] = "VOLUME MUTE";
    table[174] = "VOLUME DOWN";
    table[175] = "VOLUME UP";
    table[176] = "MEDIA NEXT TRACK";
    table[177] = "MEDIA PREV TRACK";
    table[178] = "MEDIA STOP";
    table[179] = "MEDIA PLAY PAUSE";
    table[180] = "LAUNCH MAIL";
    table[181] = "LAUNCH MEDIA SELECT";
    table[182] = "LAUNCH APP1";
    table[183] = "LAUNCH APP2";
    table[186] = ";:";
    table[187] = "+";
    table[188] = ",";
    table[189] = "-";
    table[190] = ".";
    table[191] = "/?";
    table[192] = "`~";
    table[219] = "[{";
    table[220] = "\\|";
    table[221] = "]}";
    table[222] = "'\"";
    return table;
}

constexpr NameTable_t kNames = MakeNames();

struct KeyNameTable_t
{
    // One fixed row per code, so the table can be handed out as a plain array of C strings.
    char names[kKeyNameCount][kKeyNameSize];
};

constexpr KeyNameTable_t MakeTable()
{
    // The zero fill gives each copied name its terminating zero. A name of 20 or more characters
    // would write past its row, which the constant evaluation of kTable rejects at compile time;
    // "LAUNCH MEDIA SELECT" is exactly 19.
    KeyNameTable_t table{};
    for (int c = 0; c < kKeyNameCount; ++c)
        for (size_t i = 0; i < kNames[c].size(); ++i)
            table.names[c][i] = kNames[c][i];
    return table;
}

constexpr KeyNameTable_t kTable = MakeTable();

} // namespace

// Binds the header's reference to the rows built at compile time, so no copy is made at start-up.
const char (&KeyNameTable)[kKeyNameCount][kKeyNameSize] = kTable.names;

std::vector<std::string> g_KeyNames;

void FillKeyNames()
{
    for (int c = 0; c < kKeyNameCount; ++c) {
        // Starts from the built-in name, so when the "Key Table" entry for this code is absent the
        // built-in name stays.
        std::string text = KeyNameTable[c];
        const std::string code = std::to_string(c);
        GetLocalizedString(text, "Key Table", code.c_str());
        // The check is against the code's own decimal text, so the digit names are not caught by
        // it: code 48 holds "0", which is not "48", and keeps its name.
        if (text == code)
            text.clear();
        g_KeyNames.push_back(std::move(text));
    }
}

const std::string& KeyName(int code)
{
    // A static empty string, so the reference returned for a bad code stays valid after the call.
    static const std::string none;
    if (code < 0 || code >= kKeyNameCount || static_cast<size_t>(code) >= g_KeyNames.size())
        return none;
    return g_KeyNames[static_cast<size_t>(code)];
}

std::string ColumnKeyName(int column)
{
    if (column < 1 || column > 4)
        return {};
    // Codes 0 to 2 are no key: the first two names are the switch rows' Off and On.
    const auto name = [](int code) -> std::string {
        // Code 2 is also refused, as well as the switch rows' 0 and 1, and the upper bound keeps
        // the index inside the built-in rows.
        if (code <= 2 || code >= kKeyNameCount)
            return {};
        // Before FillKeyNames runs, the built-in row is used directly, so "Key Table" replacements
        // show only after filling.
        return g_KeyNames.empty() ? std::string(KeyNameTable[code]) : KeyName(code);
    };
    const size_t c = static_cast<size_t>(column - 1);
    std::string text = name(g_KeyCodeColumn[c]);
    // A column whose key has no name, say one set to code 80, shows its default key's name
    // instead.
    return text.empty() ? name(kDefaultColumnKeys[c]) : text;
}

std::string NameColumnKeys(const std::string& text)
{
    constexpr std::string_view kOpen = "{key";
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at + 1)) {
        const size_t digit = at + kOpen.size();
        // The digit and its closing brace must both lie inside the text and the digit must be 1 to
        // 4. "{key5}" or a final "{key1" with no brace stays as written, and a "{key" followed by
        // another "{key" is skipped so the search finds the second one.
        if (digit + 1 >= text.size() || text[digit] < '1' || text[digit] > '4' || text[digit + 1] != '}')
            continue;
        out.append(text, from, at - from);
        out += ColumnKeyName(text[digit] - '0');
        from = digit + 2;
        // Moves the search past the closing brace: the next find starts at digit + 2, which is
        // where the copying resumes.
        at = digit + 1;
    }
    out.append(text, from, std::string::npos);
    return out;
}
