// The two dialog columns: the options of the menu desk (type 2) and the board desk's dialogs with the
// item plates and the help panel's icons (type 7). Every dialog element is made once, hidden, and
// reached through its global pointer; the game shows a dialog by its visible flag.
#include "elements/DialogItemPlates.h"
#include "elements/QuestionBox.h"
#include "screens/ColumnContents.h"
#include "screens/EditName.h"
#include "screens/Help.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"

namespace {

constexpr int kFrame = 23;
constexpr int kScoresTitle = 24;
constexpr int kScoresFrame = 25;
// The special stones the help panel explains: joker, mine, bomb, watch.
constexpr int kIconKinds[4] = {5, 6, 7, 8};

template <class T, class... Args>
T* AppendHidden(CColumnE& column, Args&&... args)
{
    T* element = AppendElement<T>(column, std::forward<Args>(args)...);
    element->m_bVisible = 0;
    return element;
}

} // namespace

void FillOptionsColumn(CColumnE& column)
{
    g_pOptions = AppendHidden<COControls>(column, kFrame);
}

void FillDialogColumn(CColumnE& column)
{
    g_pScoreBoard = AppendHidden<CScoreBoard>(column, kScoresTitle);
    g_pQuestionBox = AppendHidden<CElement>(column, kFrame, 0);
    g_pEditName = AppendHidden<CEditName>(column, kScoresFrame);
    g_pHelp = AppendHidden<CHelp>(column, kFrame);
    // The plates drawn behind the dialog items that answer y, n and Escape.
    g_pYesBack = AppendHidden<CElement>(column, kScoresFrame, 0);
    g_pNoBack = AppendHidden<CElement>(column, kScoresFrame, 0);
    g_pEscBack = AppendHidden<CElement>(column, kScoresFrame, 0);
    for (int i = 0; i < 4; ++i)
        g_pHelpIcons[i] = AppendHidden<CElement>(column, kIconKinds[i], 0);
}
