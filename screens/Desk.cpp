/*
 * Builds a desk's columns from a fixed table for each mode and drives its frame. Build deletes the
 * old columns, adds the mode's columns, records the first gem column and the extra column, and
 * then fills every column whose type is not 0. Each column pointer carries a deleter flag that
 * says whether the desk owns it. InsertBorrowedAt puts in another desk's columns, and
 * DeleteColumns drops those without deleting them. While the desk is active, FrameMove applies the
 * board rules and then moves every column's elements.
 */
#include "screens/Desk.h"
#include "elements/StoneKinds.h"

#include "elements/Element.h"
#include "game/GameOptions.h"

#include <stdexcept>
#include <string>

VELMORA_REGISTER_CLASS(CDesk, 0)

namespace {

constexpr int kInstructionMode = 3;
constexpr int kExtraColumnKey = 7;

struct ColumnSpec_t
{
    int type;
    int key;
};

// The columns of each desk mode in array order.
const std::vector<ColumnSpec_t>& ColumnsOfMode(int mode)
{
    // A mode without a table (2, or any value past 6) answers this empty list, so Build adds no
    // columns.
    static const std::vector<ColumnSpec_t> none;
    static const std::vector<ColumnSpec_t> menu{{1, 0}, {2, 0}};
    static const std::vector<ColumnSpec_t> board{{3, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4},
                                                 {4, 0}, {5, 0}, {6, 7}, {7, 8}, {23, 9}};
    // Positions 0 to 4 are type-0 placeholders, which Build leaves empty. The gem columns appear
    // twice: keys 0 to 4 at positions 7 to 11 and again at 15 to 19. The key-7 columns sit at
    // positions 13 and 21.
    static const std::vector<ColumnSpec_t> instructions{
        {0, 0}, {0, 0}, {0, 0}, {0, 0},  {0, 0}, {8, 0}, {9, 1},  {6, 0}, {6, 1}, {6, 2},
        {6, 3}, {6, 4}, {10, 5}, {6, 7}, {11, 2}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4},
        {12, 5}, {6, 7}, {15, 5}};
    static const std::vector<ColumnSpec_t> map{{16, 0}, {17, 1}, {18, 2}, {19, 3}, {21, 4}, {22, 5}, {23, 6}};
    static const std::vector<ColumnSpec_t> tutorial{{3, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3},
                                                    {6, 4}, {4, 0}, {6, 7}, {24, 8}, {23, 9}};
    static const std::vector<ColumnSpec_t> story{{25, 0}};
    switch (mode) {
    case 0: return menu;
    case 1: return board;
    case 3: return instructions;
    case 4: return map;
    case 5: return tutorial;
    case 6: return story;
    default: return none;
    }
}

} // namespace

// A borrowed column (owned false) is left alive when the pointer lets go of it.
void CDesk::ColumnRelease_t::operator()(CColumnE* column) const
{
    if (owned)
        delete column;
}

CDesk::CDesk() : m_pStyle(&g_PushPull) {}

CDesk::~CDesk()
{
    DeleteColumns();
}

CColumnE* CDesk::GetAt(int position) const
{
    if (position < 0 || position >= GetSize())
        throw std::out_of_range("desk: no column " + std::to_string(position));
    return m_Columns[static_cast<size_t>(position)].get();
}

int CDesk::Add(std::unique_ptr<CColumnE> column)
{
    if (!column)
        throw std::invalid_argument("desk: no column to add");
    // The column's position is its index in the array, the last one.
    m_Columns.emplace_back(column.release(), ColumnRelease_t{true});
    return GetSize() - 1;
}

void CDesk::InsertBorrowedAt(int position, CColumnE* column)
{
    if (position < 0 || position > GetSize())
        throw std::out_of_range("desk: cannot insert a column at " + std::to_string(position));
    // The desk never deletes a column inserted this way; its own desk does.
    m_Columns.insert(m_Columns.begin() + position, ColumnPtr_t(column, ColumnRelease_t{false}));
}

void CDesk::InsertAt(int position, std::unique_ptr<CColumnE> column)
{
    if (!column)
        throw std::invalid_argument("desk: no column to insert");
    if (position < 0 || position > GetSize())
        throw std::out_of_range("desk: cannot insert a column at " + std::to_string(position));
    m_Columns.insert(m_Columns.begin() + position, ColumnPtr_t(column.release(), ColumnRelease_t{true}));
}

void CDesk::RemoveAt(int position)
{
    if (position < 0 || position >= GetSize())
        throw std::out_of_range("desk: no column " + std::to_string(position));
    // An owned column is destroyed when this local goes out of scope, after m_pExtraColumn has
    // been cleared.
    ColumnPtr_t column = std::move(m_Columns[static_cast<size_t>(position)]);
    m_Columns.erase(m_Columns.begin() + position);
    if (column.get() == m_pExtraColumn)
        m_pExtraColumn = nullptr;
}

void CDesk::DeleteColumns()
{
    // The instruction desk's leading columns of other types than 0 and 8 belong to another desk.
    if (m_nMode == kInstructionMode) {
        // The stripping stops at the first column of type 0 or 8, so only borrowed columns at the
        // very front are let go without being deleted.
        while (!m_Columns.empty() && m_Columns.front()->m_nType != 8 && m_Columns.front()->m_nType != 0) {
            m_Columns.front().get_deleter().owned = false;
            m_Columns.erase(m_Columns.begin());
        }
    }
    // Columns go in array order; an element being destroyed never finds a half-emptied array.
    std::vector<ColumnPtr_t> columns;
    columns.swap(m_Columns);
    for (auto& column : columns) {
        // The pointer is cleared before the column dies, so it never points at a destroyed column.
        if (column.get() == m_pExtraColumn)
            m_pExtraColumn = nullptr;
        column.reset();
    }
    Restart();
}

void CDesk::Build()
{
    DeleteColumns();
    for (const ColumnSpec_t& spec : ColumnsOfMode(m_nMode)) {
        const int position = Add(std::make_unique<CColumnE>(this, spec.type, spec.key));
        // A later gem column with key 0 or key 7 overwrites the earlier one. On the instruction
        // desk this records position 15 as the first gem column and position 21 as the extra
        // column.
        if (spec.type == kGemColumnType && spec.key == 0)
            m_nFirstGemColumn = position;
        if (spec.type == kGemColumnType && spec.key == kExtraColumnKey)
            m_pExtraColumn = GetAt(position);
    }
    // Columns are filled only after every column exists, so a filler can reach the desk's other
    // columns and the positions recorded above.
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->m_nType != 0)
            GetAt(i)->CreateElements();
    }
}

int CDesk::PlaceAll()
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->PlaceAll();
    return 0;
}

int CDesk::BuildGeometryAll()
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->BuildGeometryAll();
    return 0;
}

int CDesk::Render()
{
    if (!m_bActive)
        return 0;
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->RenderAll();
    return 0;
}

int CDesk::FrameMove()
{
    if (!m_bActive)
        return 0;
    // The order matters: marked stones leave first, pending moves carry bottom stones next, runs
    // are collected after that, and only then do the elements move.
    RemoveMarked();
    TransferStones();
    CollectMatches();
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->FrameMoveAll();
    return 0;
}
