#pragma once
// The check code in which the high-score tables keep each score: 20 characters made from the score's
// digits, the player's name and the game style's word. A code that fails the decoder's checks reads as
// no score. It is a plain integrity check and keeps no secret.
#include <functional>
#include <string>

// The game style of the high-score tables: 1 ("Pull") when the style option holds 1 or its pending
// form -2; 0 ("Push") for 0, -1 and every other value, so a damaged option still names a table.
int ScoreStyle();
// "Push" for style 0, "Pull" for style 1.
const char* ScoreStyleWord(int style);

// The code of digits (1 to 15 decimal digits) for name under the current game style; the empty text
// when digits is empty. The high four bits of each character are chosen at random from draws of a
// 0..32767 generator: the program's own by default, or draw.
std::string EncodeScore(const std::string& name, const std::string& digits);
std::string EncodeScore(const std::string& name, const std::string& digits, const std::function<int()>& draw);

// The digits that code holds for name under the current game style, or the empty text when the code
// is not valid for them.
std::string DecodeScore(const std::string& name, const std::string& code);
