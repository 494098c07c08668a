#pragma once
// A desk: one screen of the game, an ordered array of element columns placed, animated and drawn in
// array order, with a clock of its own (its second base), a desk mode that decides which columns it is
// built from, and an active flag that decides whether it is drawn and animated.
//
// Desk modes: 0 menu and options, 1 board, 3 instructions, 4 journey map, 5 tutorial, 6 story pages.
// The desk owns its columns, except those the instruction desk borrows from another desk, which it puts
// in front of its own and gives back when it deletes its columns.
#include "core/RuntimeClass.h"
#include "screens/ColumnE.h"
#include "screens/Timer.h"

#include <memory>
#include <vector>

class CElBlank;

class CDesk : public CObject, public CTimer
{
    VELMORA_RUNTIME_CLASS(CDesk)

public:
    CDesk();
    ~CDesk() override;

    // The per-frame step of an active desk: the board rules, then every element's behaviour; 0.
    virtual int FrameMove();
    // Shows or hides the desk.
    virtual void SetActive(int active);
    virtual void SetActiveBoard(int active);
    // Loads (or releases) the texture of an element kind.
    virtual void LoadKindTexture(int load, int kind);

    // Deletes the columns the desk owns (borrowed leading columns of the instruction desk are let go)
    // and restarts the clock.
    void DeleteColumns();
    // Creates the columns of the desk mode and lets each fill itself.
    void Build();
    // Place and BuildGeometry of every element of every column, active or not; 0.
    int PlaceAll();
    int BuildGeometryAll();
    // Draws the columns in order while the desk is active; 0.
    int Render();

    // The board rules, run by FrameMove in this order, on a desk with an extra column: marked stones
    // leave (mines, bombs and anything in the extra column are deleted, other stones fly off), pending
    // column moves are carried out, and runs of three or more equal stones are taken and scored.
    virtual void RemoveMarked();
    virtual void TransferStones();
    virtual void CollectMatches();
    // Drops a new stone of a kind on top of the first gem column of a key with fewer than 19 stones: 1,
    // or 0 when no such column has room.
    int AddStone(int key, int kind);

    int GetSize() const { return static_cast<int>(m_Columns.size()); }
    // The column at a position; std::out_of_range outside the array.
    CColumnE* GetAt(int position) const;
    // Appends a column the desk owns; its position.
    int Add(std::unique_ptr<CColumnE> column);
    // Puts another desk's column at a position without taking it over.
    void InsertBorrowedAt(int position, CColumnE* column);
    // Puts a column the desk owns at a position.
    void InsertAt(int position, std::unique_ptr<CColumnE> column);
    // Takes the column at a position out of the array, deleting it when the desk owns it.
    void RemoveAt(int position);

    int m_nMode = 0;
    int m_bActive = 0;
    // The board's column of type 6 and key 7 (one of the desk's columns); null where there is none.
    CColumnE* m_pExtraColumn = nullptr;
    int m_nPendingMoves[10] = {};
    // Desk position of the centre gem column (key 0); the four outer gem columns follow it.
    int m_nFirstGemColumn = 1;
    // Where the board rules read the game style.
    int* m_pStyle;
    CElBlank* m_pFade = nullptr;

private:
    // Deletes a column only when the desk owns it.
    struct ColumnRelease_t
    {
        bool owned = true;
        void operator()(CColumnE* column) const;
    };
    using ColumnPtr_t = std::unique_ptr<CColumnE, ColumnRelease_t>;

    std::vector<ColumnPtr_t> m_Columns;
};
