/*
 * Each element keeps a doubly linked list of the links pointing at it, headed by its m_pFirstLink;
 * Set unthreads a link from its old target's list and pushes it onto the new target's front.
 */
#include "elements/ElementLink.h"

#include "elements/Element.h"

void ElementLink_t::Set(CElement* target)
{
    if (target == m_pTarget)
        return;
    if (m_pTarget) {
        // With no previous link this one is the head, so the target's head moves on to the next.
        if (m_pPrev)
            m_pPrev->m_pNext = m_pNext;
        else
            m_pTarget->m_pFirstLink = m_pNext;
        if (m_pNext)
            m_pNext->m_pPrev = m_pPrev;
        m_pPrev = m_pNext = nullptr;
    }
    m_pTarget = target;
    if (target) {
        m_pNext = target->m_pFirstLink;
        if (m_pNext)
            m_pNext->m_pPrev = this;
        target->m_pFirstLink = this;
    }
}

void ElementLink_t::ClearLinksTo(ElementLink_t*& firstLink)
{
    // Each link is detached and its target nulled until the list is empty.
    while (ElementLink_t* link = firstLink) {
        firstLink = link->m_pNext;
        link->m_pTarget = nullptr;
        link->m_pPrev = link->m_pNext = nullptr;
    }
}
