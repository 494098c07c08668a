#pragma once
// Where the two high-score tables (one per game style) lie in the profile: for each style the sections
// "score<word>\score01" to "score<word>\score10" with the values "name" and "score" (the score's check
// code), and "score<word>\lastname" with the last name entered. A place whose values are missing, or
// whose code does not decode, reads as free.
#include <string>
#include <vector>

constexpr int kScorePlaces = 10;

// The settings path of a style's table: the application folder, "score", the style word and ".ini".
std::string ScoreSettingsPath(int style);

// Reads the table of the current game style into names and scores (one row per place, best first; rows
// are added while the vectors are shorter), and the last name into lastName when lastName is empty.
void LoadScoreTable(std::vector<std::string>& names, std::vector<std::string>& scores, std::string& lastName);

// Writes lastName (unless it is empty) and the ten places of the current game style. A row missing from
// the vectors is written as a free place. False when the table could not be stored (the profile keeps
// the table it had).
bool SaveScoreTable(const std::vector<std::string>& names, const std::vector<std::string>& scores,
                    const std::string& lastName);
