#pragma once
// The engine's ordered container: an insert-only height-balanced (AVL) search tree.
//
// The tree offers insertion, search and clearing of the whole tree; no removal of a single
// element and no traversal. Insertion is iterative (no recursion, no parent pointers); only
// clearing and copying recurse, to the depth of the tree's height.
//
// Traits describe one instantiation:
//   using Element_t = ...;   what a node stores
//   using Key_t = ...;       the type of a sought key (passed by reference)
//   static int Compare(const Key_t& key, const Element_t& element);
//                            three-way comparison of a sought key with a node's element
//                            (negative: the key lies to the left)
// Map trees (AvlMapTraits_t below) also give
//   using Value_t = ...;
//   static Element_t MakeElement(const Key_t& key);   a new element with a copy of the key
//   static Value_t& ValueOf(Element_t& element);
// and offer FindOrInsert. Object trees store a pointer to an object whose own names are its key.

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/StringUtil.h"

template <class Traits>
class AvlTree_t
{
public:
    using Element_t = typename Traits::Element_t;
    using Key_t = typename Traits::Key_t;

    struct AvlNode_t
    {
        Element_t element;
        // -1: the left subtree is one level taller; 0: both are equal; +1: the right is taller.
        std::int8_t balance = 0;
        AvlNode_t* left = nullptr;
        AvlNode_t* right = nullptr;
    };

    AvlTree_t() = default;

    // A deep copy with the same shape and balances; elements are copied with their own copy
    // constructor (a map tree's key gets a new copy, its value is copied).
    AvlTree_t(const AvlTree_t& other)
        : m_count(other.m_count), m_height(other.m_height), m_root(CopySubtree(other.m_root))
    {
    }

    AvlTree_t(AvlTree_t&& other) noexcept { Swap(other); }

    AvlTree_t& operator=(const AvlTree_t& other)
    {
        if (this != &other)
        {
            AvlTree_t copy(other);
            Swap(copy);
        }
        return *this;
    }

    AvlTree_t& operator=(AvlTree_t&& other) noexcept
    {
        if (this != &other)
        {
            Clear();
            Swap(other);
        }
        return *this;
    }

    virtual ~AvlTree_t() { Clear(); }

    // Adds element under key. When an element with an equal key is present, nothing changes,
    // the present element is written to out (when out is not null) and the result is false.
    bool Insert(const Key_t& key, Element_t element, Element_t* out = nullptr)
    {
        auto [node, added] = InsertNode(key, [&element] {
            return std::unique_ptr<AvlNode_t>(new AvlNode_t{std::move(element)});
        });
        if (!added && out != nullptr)
            *out = node->element;
        return added;
    }

    // The stored element whose key matches, or null.
    Element_t* Find(const Key_t& key)
    {
        AvlNode_t* node = FindNode(key);
        return node != nullptr ? &node->element : nullptr;
    }

    const Element_t* Find(const Key_t& key) const
    {
        const AvlNode_t* node = FindNode(key);
        return node != nullptr ? &node->element : nullptr;
    }

    // Map trees: the value stored under key; a new key gets a node with one copy of the key and
    // a default-constructed value.
    auto& FindOrInsert(const Key_t& key)
        requires requires(Element_t& e, const Key_t& k) { Traits::ValueOf(e); Traits::MakeElement(k); }
    {
        auto [node, added] = InsertNode(key, [&key] {
            return std::unique_ptr<AvlNode_t>(new AvlNode_t{Traits::MakeElement(key)});
        });
        (void)added;
        return Traits::ValueOf(node->element);
    }

    // Frees every node: afterwards the tree is empty.
    void Clear()
    {
        DeleteSubtree(m_root);
        m_root = nullptr;
        m_height = 0;
        m_count = 0;
    }

    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetHeight() const { return m_height; }
    const AvlNode_t* GetRoot() const { return m_root; }

private:
    std::int32_t m_count = 0;
    std::int32_t m_height = 0;
    AvlNode_t* m_root = nullptr;

    void Swap(AvlTree_t& other) noexcept
    {
        std::swap(m_count, other.m_count);
        std::swap(m_height, other.m_height);
        std::swap(m_root, other.m_root);
    }

    AvlNode_t* FindNode(const Key_t& key) const
    {
        AvlNode_t* p = m_root;
        while (p != nullptr)
        {
            const int c = Traits::Compare(key, p->element);
            if (c == 0)
                return p;
            p = c < 0 ? p->left : p->right;
        }
        return nullptr;
    }

    // Finds the node of key, or links in the node that make() returns. The new node is made
    // before anything changes, so a failing allocation leaves the tree as it was.
    template <class MakeNode>
    std::pair<AvlNode_t*, bool> InsertNode(const Key_t& key, MakeNode make)
    {
        if (m_root == nullptr)
        {
            m_root = make().release();
            m_count = 1;
            m_height = 1;
            return {m_root, true};
        }

        // a is the last node on the path whose balance is not 0 (the root to begin with);
        // linkA is the link that points to it.
        AvlNode_t** linkA = &m_root;
        AvlNode_t* a = m_root;
        AvlNode_t* p = m_root;
        AvlNode_t* added = nullptr;
        for (;;)
        {
            const int c = Traits::Compare(key, p->element);
            if (c == 0)
                return {p, false};
            AvlNode_t** link = c < 0 ? &p->left : &p->right;
            if (*link == nullptr)
            {
                added = make().release();
                *link = added;
                break;
            }
            p = *link;
            // Written so that the compiler can choose without a branch: on random keys this
            // test is as likely as not.
            const bool leaning = p->balance != 0;
            a = leaning ? p : a;
            linkA = leaning ? link : linkA;
        }
        ++m_count;

        int d;
        AvlNode_t* s;
        if (Traits::Compare(key, a->element) < 0)
        {
            s = a->left;
            d = -1;
        }
        else
        {
            s = a->right;
            d = +1;
        }

        // Every node between a and the new one had balance 0 and now leans towards the new node.
        for (AvlNode_t* t = s; t != added;)
        {
            const bool left = Traits::Compare(key, t->element) < 0;
            t->balance = left ? -1 : +1;
            t = left ? t->left : t->right;
        }

        if (a->balance == 0)
        {
            // Only the root can be a with balance 0: the whole tree grew by one level.
            a->balance = static_cast<std::int8_t>(d);
            ++m_height;
        }
        else if (a->balance == -d)
        {
            a->balance = 0;
        }
        else if (s->balance == d)
        {
            if (d == -1)
            {
                a->left = s->right;
                s->right = a;
            }
            else
            {
                a->right = s->left;
                s->left = a;
            }
            a->balance = 0;
            s->balance = 0;
            *linkA = s;
        }
        else
        {
            AvlNode_t* x;
            if (d == -1)
            {
                x = s->right;
                s->right = x->left;
                x->left = s;
                a->left = x->right;
                x->right = a;
            }
            else
            {
                x = s->left;
                s->left = x->right;
                x->right = s;
                a->right = x->left;
                x->left = a;
            }
            if (x->balance == 0)
            {
                a->balance = 0;
                s->balance = 0;
            }
            else if (x->balance == d)
            {
                a->balance = static_cast<std::int8_t>(-d);
                s->balance = 0;
            }
            else
            {
                s->balance = static_cast<std::int8_t>(d);
                a->balance = 0;
            }
            x->balance = 0;
            *linkA = x;
        }
        return {added, true};
    }

    static void DeleteSubtree(AvlNode_t* node)
    {
        if (node == nullptr)
            return;
        DeleteSubtree(node->left);
        DeleteSubtree(node->right);
        delete node;
    }

    static AvlNode_t* CopySubtree(const AvlNode_t* node)
    {
        if (node == nullptr)
            return nullptr;
        auto copy = std::unique_ptr<AvlNode_t>(new AvlNode_t{node->element, node->balance});
        // Should a child's copy fail, the children already copied are freed with it.
        struct Guard
        {
            AvlNode_t* n;
            ~Guard()
            {
                if (n != nullptr)
                {
                    DeleteSubtree(n->left);
                    DeleteSubtree(n->right);
                }
            }
        } guard{copy.get()};
        copy->left = CopySubtree(node->left);
        copy->right = CopySubtree(node->right);
        guard.n = nullptr;
        return copy.release();
    }
};

// A tree of plain values, each its own key, ordered by the values' own <.
template <class T>
struct AvlValueTraits_t
{
    using Element_t = T;
    using Key_t = T;
    static int Compare(const T& key, const T& element) { return key < element ? -1 : (element < key ? 1 : 0); }
};

// Key policy of map trees: keys are DupString copies released with delete[].
struct DupKeyPolicy_t
{
    static char* Copy(const char* key) { return DupString(key); }
    static void Release(char* key) { delete[] key; }
};

// The element of a map tree: a private copy of the key text, then the value.
template <class Value, class KeyPolicy = DupKeyPolicy_t>
struct AvlMapElement_t
{
    char* key = nullptr;
    Value value{};

    AvlMapElement_t() = default;
    explicit AvlMapElement_t(const char* sought) : key(KeyPolicy::Copy(sought)) {}
    AvlMapElement_t(const AvlMapElement_t& other) : key(KeyPolicy::Copy(other.key))
    {
        // Should the value's copy throw, the key copy is released here.
        try
        {
            value = other.value;
        }
        catch (...)
        {
            KeyPolicy::Release(key);
            throw;
        }
    }
    AvlMapElement_t(AvlMapElement_t&& other) noexcept
        : key(std::exchange(other.key, nullptr)), value(std::move(other.value))
    {
    }
    AvlMapElement_t& operator=(const AvlMapElement_t&) = delete;
    AvlMapElement_t& operator=(AvlMapElement_t&&) = delete;
    ~AvlMapElement_t() { KeyPolicy::Release(key); }
};

// A map tree from a key text (compared without regard to ASCII case) to Value.
template <class Value, class KeyPolicy = DupKeyPolicy_t>
struct AvlMapTraits_t
{
    using Element_t = AvlMapElement_t<Value, KeyPolicy>;
    using Key_t = const char*;
    using Value_t = Value;

    static int Compare(const Key_t& key, const Element_t& element) { return CompareNoCase(key, element.key); }
    static Element_t MakeElement(const Key_t& key) { return Element_t(key); }
    static Value_t& ValueOf(Element_t& element) { return element.value; }
};
