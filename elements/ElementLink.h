#pragma once
// A link from one element to another that it follows (a menu item to its first lid, a flare to the stone
// it sparkles on). It is not an owner: the linked element may be destroyed first, and then every link to
// it becomes null at once, so no element is ever left following freed memory. It reads and assigns as a
// plain element pointer. The links to an element are kept in a list threaded through the links
// themselves, so linking and unlinking never allocate.
class CElement;

class ElementLink_t
{
public:
    ElementLink_t() = default;
    ~ElementLink_t() { Set(nullptr); }
    ElementLink_t(const ElementLink_t&) = delete;
    ElementLink_t& operator=(const ElementLink_t&) = delete;

    ElementLink_t& operator=(CElement* target)
    {
        Set(target);
        return *this;
    }
    operator CElement*() const { return m_pTarget; }
    CElement* operator->() const { return m_pTarget; }

    // Called by an element's destructor: every link to it becomes null.
    static void ClearLinksTo(ElementLink_t*& firstLink);

private:
    void Set(CElement* target);

    CElement* m_pTarget = nullptr;
    ElementLink_t* m_pPrev = nullptr;
    ElementLink_t* m_pNext = nullptr;
};
