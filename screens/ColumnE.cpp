/*
 * Keeps one column's elements in a vector of owning pointers. Add and InsertAt take an element in
 * and point it back at this column, RemoveAt hands one out, and DeleteAll destroys all of them.
 * GetAt, InsertAt and RemoveAt throw std::out_of_range outside the array. Only Add and Renumber
 * write an element's m_nIndex, so after an InsertAt or a RemoveAt the caller must call Renumber.
 */
#include "screens/ColumnE.h"

#include "elements/Element.h"

#include <stdexcept>
#include <string>

VELMORA_REGISTER_CLASS(CColumnE, 0)

CColumnE::CColumnE() = default;

CColumnE::CColumnE(CDesk* desk, int type, int key) : m_pDesk(desk), m_nType(type), m_nKey(key) {}

CColumnE::~CColumnE()
{
    DeleteAll();
}

void CColumnE::DeleteAll()
{
    // An element's destructor may reach back into the column (through its sound or the question box):
    // take the elements out first, then destroy them in order.
    std::vector<std::unique_ptr<CElement>> elements;
    elements.swap(m_Elements);
    // While the elements die, m_Elements is already empty, so a call back into the column sees
    // size 0.
    for (auto& element : elements)
        element.reset();
}

CElement* CColumnE::GetAt(int position) const
{
    if (position < 0 || position >= GetSize())
        throw std::out_of_range("element column: no position " + std::to_string(position));
    return m_Elements[static_cast<size_t>(position)].get();
}

// A null element is stored as a null entry; it still takes up a position.
int CColumnE::Add(std::unique_ptr<CElement> element)
{
    const int position = GetSize();
    if (element) {
        element->m_pColumn = this;
        element->m_nIndex = position;
    }
    m_Elements.push_back(std::move(element));
    return position;
}

// Neither the inserted element nor the elements it shifts up get a new m_nIndex here; Renumber
// does that.
void CColumnE::InsertAt(int position, std::unique_ptr<CElement> element)
{
    if (position < 0 || position > GetSize())
        throw std::out_of_range("element column: cannot insert at " + std::to_string(position));
    if (element)
        element->m_pColumn = this;
    m_Elements.insert(m_Elements.begin() + position, std::move(element));
}

std::unique_ptr<CElement> CColumnE::RemoveAt(int position)
{
    // Called only for its bounds check, which throws before anything is moved.
    GetAt(position);
    auto element = std::move(m_Elements[static_cast<size_t>(position)]);
    m_Elements.erase(m_Elements.begin() + position);
    return element;
}

namespace {

// Null entries are skipped. The loop reads the size again at every step, so an element appended
// during the pass is visited too. The answer is always 0.
template <typename Operation>
int ForEachElement(const CColumnE& column, Operation operation)
{
    for (int i = 0; i < column.GetSize(); ++i) {
        if (CElement* element = column.GetAt(i))
            operation(*element);
    }
    return 0;
}

} // namespace

int CColumnE::PlaceAll()
{
    return ForEachElement(*this, [](CElement& e) { e.Place(); });
}

int CColumnE::BuildGeometryAll()
{
    return ForEachElement(*this, [](CElement& e) { e.BuildGeometry(); });
}

int CColumnE::FrameMoveAll()
{
    return ForEachElement(*this, [](CElement& e) { e.FrameMove(); });
}

int CColumnE::RenderAll()
{
    return ForEachElement(*this, [](CElement& e) { e.Render(); });
}

void CColumnE::Renumber()
{
    for (int i = 0; i < GetSize(); ++i) {
        if (CElement* element = GetAt(i))
            element->m_nIndex = i;
    }
}
