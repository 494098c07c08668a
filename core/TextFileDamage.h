#pragma once
// What shows one of the game's text data files ("Strings.ini", the help, about and story pages)
// damaged, from its bytes alone. The texts are single-byte Windows-1252, so every byte from 32 up is a
// character; a text never holds a zero byte or a control character other than tab, CR and LF. Every
// file of the data set ends its last line with a line end, so a last line without one is most likely
// where the file was cut short (so is a last CR in a file whose lines end in CR LF). Nothing else is taken as damage: a file edited by hand stays quiet.

#include <string>
#include <string_view>

// Empty when the bytes show nothing wrong, else what is wrong, for a "damaged: <what>" line. An empty
// file shows nothing.
std::string TextFileDamage(std::string_view bytes);
