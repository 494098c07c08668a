#pragma once
// The game object. The shell holds it as the second base of its view and calls it once per frame, on
// every key, and at start-up and shutdown. It owns the six desks with their clocks, the screens' shared
// pictures, fonts and texts, the sound object, the state machine with its nested pause, and the play
// itself: drops, levels, alarms and the journey's targets.
#include "elements/Vec3.h"
#include "game/GameSound.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Surface.h"
#include "platform/window/WindowLayer.h"
#include "render/BitmapFont.h"
#include "screens/Desk.h"
#include "screens/DeskHist.h"
#include "screens/DeskInstr.h"
#include "screens/DeskMap.h"
#include "screens/DeskTutor.h"

#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Device_t;
}

// The camera's z: the eye at (0, 0, g_fCameraZ) looks at the origin, and with its 30 degree field of view
// the virtual 800 x 600 screen (200 world units high) exactly fills the view at z = 0.
inline constexpr float g_fCameraZ = -373.205078125f;

class CGame
{
public:
    CGame();
    virtual ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Once, before the graphics device exists: the fonts, the application timer, the random seeds, the
    // six desks, the pictures of every kind and the texts. 0.
    virtual int OneTimeInit();
    // After every creation of the 3D device: keeps the device, sets its camera and states, gives the
    // active desks their surfaces again and rebuilds the fonts on it. 0 in every case.
    virtual int InitDeviceObjects(int window, gfx::Device_t* device);
    // Before every release of the 3D device: what was made on it goes, and the device is forgotten.
    virtual void DeleteDeviceObjects();

    // The per-frame game step and the drawing of one frame; the shell ignores both results. Render draws
    // the active desks in a fixed order with the dialogs on top (the first frame only clears); E_FAIL
    // when the scene cannot begin.
    virtual int FrameMove();
    virtual int Render();

    // TRUE raises and FALSE lowers the nested pause of the game clocks: the outermost pause stops the
    // application timer, the way back to depth 0 starts it; the board clock keeps a depth of its own.
    virtual void Pause(bool pause);
    int GetPauseCount() const;

    // Options and journey position in the profile (GameSettings.cpp). Load reads the options, then the
    // high scores and the journey position of the game style they hold; Save writes the options and the
    // position. The high scores and the position are kept per game style.
    virtual void LoadOptions();
    virtual void SaveOptions();
    // The journey position of the current game style into the journey map desk, and back.
    virtual void LoadMapPosition();
    void SaveMapPosition();
    // The high-score table and the journey position of the game style in force, after it was read or
    // chosen.
    void LoadStyleRecords();

    // The state machine (game/GameState.cpp, states in game/ScreenState.h): SetState carries out the
    // entry actions of a state, stores it and starts a new game on the roads into play that call for
    // one; keys, typed characters and the shell's commands (7: new game, 6: quit) act by state.
    virtual int GetState() const;
    virtual void SetState(int state);
    virtual int OnKeyDown(int key);
    virtual int OnChar(int character);
    virtual void OnCommand(int command);
    // The program ends with the game where it stands (its frame closes: a signal that ends the session,
    // a fatal error, the close command): a high-score name being entered is stored as it stands, as
    // Enter would store it, so that the score outlives the session. Nothing else is done.
    void OnSessionEnd();
    // A new game from the options (ResetGame), and its first drops (StartGame).
    void ResetGame();
    void StartGame();
    virtual int GetScore() const;
    // A text that rises and fades at a world position on a desk: a text element at the head of the desk's
    // extra column.
    virtual void AddFloatingText(CDesk* desk, const char* text, Vec3 position);
    // Takes the element at an index of a desk's column into the head of the desk's extra column, where it
    // flies off; a watch from a scoring column becomes a watch hand and delays the game by 7 s.
    void TakeStone(CDesk* desk, CColumnE* column, int index);
    // The points one stone is worth: level + 1, and a hundredth for each start row once the start's forced
    // drops are made.
    double GetPointsFactor() const;

    CGameSound& GetSound() { return m_Sound; }

    // The pictures of the element kinds. LoadNextTexture loads the next kind's picture (application
    // folder, else its parent) and lists its path in g_LoadedTextures, or an empty path when it cannot
    // be loaded: 1 once every kind has had its turn, else 0. GetTextureByName gives the named texture's
    // surface, made on the render device when it has none; empty when it cannot be had.
    int LoadNextTexture();
    gfx::Ref<gfx::Surface_t> GetTextureByName(const char* name);

    // The window that shows the frames (its client area measures the mouse) and the device that draws
    // them; the view that hosts the game supplies both.
    virtual WindowHandle_t GetRenderWindow() const { return kViewWindow; }
    virtual gfx::Device_t* GetRenderDevice() const { return m_pDevice; }

    // The game's two fonts: proportional ("Comic Sans MS" 22, bold) and fixed-cell ("Lucida Console" 24,
    // bold); null until they are made.
    std::unique_ptr<BitmapFont> m_pFont;
    std::unique_ptr<BitmapFont> m_pFontMono;
    // The six desks, in this order: menu and options, board, instructions, journey map, tutorial, story
    // pages. They are destroyed in reverse order.
    CDesk m_DeskMenu;
    CDesk m_DeskBoard;
    CDeskInstr m_DeskInstr;
    CDeskMap m_DeskMap;
    CDeskTutor m_DeskTutor;
    CDeskHist m_DeskHist;
    double m_dScore = 0.0;
    // The current game state (0 to 38) and the requested one: when they differ at the start of a frame
    // the game step sets the requested state, so writing m_nNextState asks for a state change.
    int m_nState = 0;
    int m_nNextState = 16;
    // Level 0 to 9.
    int m_nLevel = 0;
    // Board-clock time at which the current game started; a watch moves it 7 s later.
    float m_fStartTime = 0.0f;
    // The application timer's time and the time since the previous frame, stored by the game step.
    float m_fAppTime = 0.0f;
    float m_fElapsed = 0.0f;
    // Rows of stones dropped at once when a game starts.
    int m_nStartRows = 0;
    // Stone colours in play, 4 or 5.
    int m_nColors = 4;
    // Marked stones the board has deleted in this game.
    int m_nRemovedStones = 0;
    // A game has been started since the program started.
    int m_bGameBegun = 0;
    // Stones dropped in this game, by kind (0 to 9) and column key (0 to 4).
    int m_nDropped[10][5] = {};
    // The interface texts by number (game/InterfaceTexts.h); 40 to 43 are the hover hints of the playing
    // screen's corners.
    std::string m_Texts[44];
    // The tutorial's eight pages of four lines.
    std::vector<std::string> m_TutorLines;

protected:
    // The rules above the board while a game is played, run by FrameMove in the playing state: the
    // journey target, the drops, the board's own step, then the alarms and the bonus.
    void PlayStep();
    void DropStone(float now);
    void LevelUp(float now);
    void WatchColumns(float now);
    void PayCentreBonus(float now);

    // Leaves the program from inside the game; the view that hosts the game supplies it.
    virtual void QuitFromGame() {}

private:
    // Parts of the state machine.
    void EnterState(int state, int old);
    bool HideDialog(CElement* dialog);
    void OpenInstructions();
    void CloseInstructions();
    bool AwardTrophy();
    void RequestMove(int column);

    CGameSound m_Sound;
    // The device of the last InitDeviceObjects, not owned; null before it and after DeleteDeviceObjects.
    gfx::Device_t* m_pDevice = nullptr;
};

// The game of the program, set while a game object exists (the last one made); elements and desks reach
// the game, its sound object, its render window and its device through it.
extern CGame* g_pGame;

// Set by the first frame drawn; that frame shows only the cleared screen.
extern int g_FirstFrameDone;
