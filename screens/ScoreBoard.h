#pragma once
// The high-score board of the quick game: ten places of names and scores per game style, drawn over the
// board picture with a title and a prompt. A finished quick game that earns a place is inserted, the name
// entry opens on its line, and the table is stored once the name is entered.
#include "elements/Element.h"

#include <string>
#include <vector>

class CScoreBoard : public CElement
{
    VELMORA_RUNTIME_CLASS(CScoreBoard)

public:
    // Empty tables and texts, nothing loaded.
    CScoreBoard() = default;
    // Loads the table of the current game style and looks its four texts up in "Strings.ini".
    CScoreBoard(CColumnE* column, int kind);
    ~CScoreBoard() override;

    // One table line: the place field (" 1 " to " 9 ", "10 "), the name, blanks up to 22 characters with
    // the score, and the score.
    std::string FormatEntry(int row) const;
    // Inserts a finished game's score: below every stored score at least as high, over the first free
    // place; the tenth place drops out. Selects the new row while there is a name entry.
    void AddScore(int score);
    // The name entry's answer: the name goes to the selected row, the table is stored and a new game is
    // asked for.
    int OnTextEntered(int accepted, std::string* text) override;
    // The answer's storing alone: an accepted text becomes the last name, the last name goes to the
    // selected row, and the table is stored.
    void StoreEntry(bool accepted, const std::string& text);
    // The board picture, then while visible the title, the ten lines and the prompt.
    int Render() override;

    // The table of the current game style to and from the profile; SaveScores is false when the table
    // could not be stored (the player has been told).
    void LoadScores();
    bool SaveScores();

    std::vector<std::string> m_arrNames;
    std::vector<std::string> m_arrScores;
    std::string m_strName;
    int m_nSelected = -1;
    std::string m_strLoser;
    std::string m_strWinner;
    std::string m_strQuickPlay;
    std::string m_strReversePlay;
};

// The one score board; null while there is none.
extern CScoreBoard* g_pScoreBoard;
