/*
 * Decides from an element's kind, index and column type whether it is drawn as a spotlight, and
 * whether it is a firework.
 */
#include "elements/ElementShape.h"

#include "elements/Element.h"
#include "screens/ColumnE.h"

namespace {

constexpr int kLidKind = 9;
constexpr int kHudColumnType = 3;

} // namespace

int ColumnTypeOf(const CElement& element)
{
    // A column-less element gets type 0, so it can never match type 3 and be a firework.
    return element.m_pColumn ? element.m_pColumn->m_nType : 0;
}

bool IsFirework(const CElement& element)
{
    return (element.m_nKind == 10 || element.m_nKind == 11) && ColumnTypeOf(element) == kHudColumnType &&
           element.m_nIndex != 0;
}

bool IsSpotlight(const CElement& element)
{
    return (element.m_nKind == kLidKind && element.m_nIndex != 0) || IsFirework(element);
}
