#pragma once
// An element column: one layer of a screen, an ordered array of elements with the column's type, its
// key and its desk. Array order is update order and drawing order. A column of type 6 is a gem column
// of the board, position 0 its bottom stone; key 0 to 4 tells the five gem columns apart (0 the centre
// column), key 7 is the board's extra column (stones in flight, floating texts).
//
// The column owns its elements. Entries may be null. Whoever takes an element out with RemoveAt owns it.
// The passes re-read the size at every step and hold no iterator across an element's call, so an element
// that a call appends to the same column is visited in the same pass.
#include "core/RuntimeClass.h"

#include <memory>
#include <vector>

class CDesk;
class CElement;

class CColumnE : public CObject
{
    VELMORA_RUNTIME_CLASS(CColumnE)

public:
    // No desk, type 0, key 0.
    CColumnE();
    // The desk appends the new column itself.
    CColumnE(CDesk* desk, int type, int key);
    ~CColumnE() override;

    // Destroys every element it holds (null entries skipped), then empties the array.
    void DeleteAll();
    // Fills the column with the elements of its type; the first step empties it.
    void CreateElements();
    // One element operation on every element, positions 0 upward; 0.
    int PlaceAll();
    int BuildGeometryAll();
    int FrameMoveAll();
    int RenderAll();
    // Gives every element its position as its index.
    void Renumber();

    int GetSize() const { return static_cast<int>(m_Elements.size()); }
    // The element at a position (may be null); std::out_of_range outside the array.
    CElement* GetAt(int position) const;
    // Appends an element, which becomes the column's and gets its position as its index; the position.
    int Add(std::unique_ptr<CElement> element);
    // Inserts an element at a position 0 to size; the element becomes the column's, indexes unchanged.
    void InsertAt(int position, std::unique_ptr<CElement> element);
    // Takes an element out without destroying it and hands it over.
    std::unique_ptr<CElement> RemoveAt(int position);

    CDesk* m_pDesk = nullptr;
    int m_nType = 0;
    int m_nKey = 0;

private:
    std::vector<std::unique_ptr<CElement>> m_Elements;
};
