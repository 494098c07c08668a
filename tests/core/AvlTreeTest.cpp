/*
 * Tests AvlTree_t by inserting keys in chosen orders and comparing the results with std::set, with
 * shapes worked out by hand, and with heights and balances recomputed at every node. The helpers
 * in the first anonymous namespace read a tree directly through GetRoot and each node's left,
 * right, element and balance. CheckTree verifies order and balance, Parents detects rotations, and
 * Shape gives a pre-order listing of the shape. Later tests plug in other traits: a
 * case-insensitive name key with an optional category, a key policy that counts copies and
 * releases, and the error tables' copy constructor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/AvlTree.h"
#include "core/ErrorRegistry.h"
#include "core/StringUtil.h"

namespace
{
using IntTree = AvlTree_t<AvlValueTraits_t<int>>;

// Walks the tree and checks what insertion promises: order, |balance| <= 1, stored balances equal
// to the real height differences, the count and the exact height.
template <class Tree, class KeyOf>
void CheckTree(const Tree& tree, KeyOf keyOf, const std::vector<int>& expectedKeys)
{
    std::vector<int> keys;
    // Walk is a recursive functor that returns the height of a subtree (0 for an empty one) and
    // collects keys in order, so a correctly ordered tree yields ascending keys.
    struct Walk
    {
        KeyOf& keyOf;
        std::vector<int>& keys;
        int operator()(const typename Tree::AvlNode_t* node)
        {
            if (node == nullptr)
                return 0;
            const int hl = (*this)(node->left);
            keys.push_back(keyOf(node->element));
            const int hr = (*this)(node->right);
            // A node's balance is the right subtree's height minus the left one's.
            EXPECT_EQ(node->balance, hr - hl) << "at " << keyOf(node->element);
            EXPECT_LE(std::abs(hr - hl), 1);
            return 1 + std::max(hl, hr);
        }
    };
    const int height = Walk{keyOf, keys}(tree.GetRoot());
    EXPECT_EQ(tree.GetHeight(), height);
    EXPECT_EQ(tree.GetCount(), static_cast<int>(keys.size()));
    EXPECT_EQ(keys, expectedKeys);
}

void CheckIntTree(const IntTree& tree, const std::set<int>& reference)
{
    // A std::set iterates in ascending order without duplicates, which is exactly what an in-order
    // walk of the tree must produce.
    CheckTree(tree, [](int e) { return e; }, std::vector<int>(reference.begin(), reference.end()));
}

// The parent of every key (the root's parent is the root itself): a rotation changes some.
std::map<int, int> Parents(const IntTree& tree)
{
    std::map<int, int> parents;
    // The generic lambda takes itself as self so that it can recurse.
    auto walk = [&parents](auto& self, const IntTree::AvlNode_t* node, int parent) -> void {
        if (node == nullptr)
            return;
        parents[node->element] = parent;
        self(self, node->left, node->element);
        self(self, node->right, node->element);
    };
    if (tree.GetRoot() != nullptr)
        walk(walk, tree.GetRoot(), tree.GetRoot()->element);
    return parents;
}

// (key, balance) in pre-order: the whole shape of the tree.
std::vector<std::pair<int, int>> Shape(const IntTree& tree)
{
    std::vector<std::pair<int, int>> shape;
    auto walk = [&shape](auto& self, const IntTree::AvlNode_t* node) -> void {
        if (node == nullptr)
        {
            // -1 stands for an empty child, so trees holding the same keys in different shapes
            // give different listings.
            shape.emplace_back(-1, 0);
            return;
        }
        shape.emplace_back(node->element, node->balance);
        self(self, node->left);
        self(self, node->right);
    };
    walk(walk, tree.GetRoot());
    return shape;
}
}

TEST(AvlTree, MatchesStdSetOnRandomAndAdversarialOrders)
{
    std::vector<std::pair<std::string, std::vector<int>>> orders;
    std::vector<int> ascending(300);
    for (int i = 0; i < 300; ++i)
        ascending[i] = i;
    orders.emplace_back("ascending", ascending);
    orders.emplace_back("descending", std::vector<int>(ascending.rbegin(), ascending.rend()));
    std::vector<int> zigzag;
    // The zigzag order alternates ends: 0, 299, 1, 298 and so on; the lo != hi guard keeps a
    // middle value from being pushed twice.
    for (int lo = 0, hi = 299; lo <= hi; ++lo, --hi)
    {
        zigzag.push_back(lo);
        if (lo != hi)
            zigzag.push_back(hi);
    }
    orders.emplace_back("zigzag", zigzag);
    std::vector<int> inward;
    // The outward order starts in the middle and widens: 150, 149, 151, 148, ending with 299, 0.
    for (int lo = 149, hi = 150; lo >= 0; --lo, ++hi)
    {
        inward.push_back(hi);
        inward.push_back(lo);
    }
    orders.emplace_back("outward from the middle", inward);
    std::mt19937 rng(12345);
    for (int round = 0; round < 6; ++round)
    {
        std::vector<int> random;
        // Rounds 0 to 2 draw 400 keys from 201 values, so duplicates are certain; rounds 3 to 5
        // draw from 100001 values.
        std::uniform_int_distribution<int> dist(0, round < 3 ? 200 : 100000); // small ranges repeat keys
        for (int i = 0; i < 400; ++i)
            random.push_back(dist(rng));
        orders.emplace_back("random " + std::to_string(round), random);
    }

    for (const auto& [name, order] : orders)
    {
        SCOPED_TRACE(name);
        IntTree tree;
        std::set<int> reference;
        for (int key : order)
        {
            int out = -1;
            const bool added = tree.Insert(key, key, &out);
            EXPECT_EQ(added, reference.insert(key).second);
            // out must stay at -1 when a key is added; on a duplicate it must receive the element
            // already stored.
            EXPECT_EQ(out, added ? -1 : key);
            CheckIntTree(tree, reference);
            // The test stops at the first failure, because every later check would fail on the
            // same broken tree.
            if (::testing::Test::HasFailure())
                return;
        }
        // The probes -1, 96, 193 and so on up to 100001 cover keys that are present and keys that
        // are absent.
        for (int probe = -1; probe <= 100001; probe += 97)
        {
            const int* found = tree.Find(probe);
            EXPECT_EQ(found != nullptr, reference.count(probe) == 1);
            if (found != nullptr)
            {
                EXPECT_EQ(*found, probe);
            }
        }
    }
}

TEST(AvlTree, AscendingOneToSevenRotatesAtThirdFifthSixthSeventh)
{
    IntTree tree;
    EXPECT_EQ(tree.Find(1), nullptr);
    const int heights[] = {1, 2, 2, 3, 3, 3, 3};
    std::vector<int> rotatedAt;
    for (int key = 1; key <= 7; ++key)
    {
        // A rotation shows up as a change in the parent of some key that was already present; the
        // new key is not in before, so it never counts.
        const auto before = Parents(tree);
        ASSERT_TRUE(tree.Insert(key, key));
        const auto after = Parents(tree);
        for (const auto& [k, parent] : before)
            if (after.at(k) != parent)
            {
                rotatedAt.push_back(key);
                break;
            }
        EXPECT_EQ(tree.GetHeight(), heights[key - 1]) << "after " << key;
        if (key == 1)
        {
            EXPECT_EQ(tree.GetCount(), 1);
            EXPECT_EQ(tree.GetRoot()->balance, 0);
        }
    }
    // Worked by hand: 3 turns 1-2-3 around 2; 5 turns 3-4-5; 6 lifts 4 to the root; 7 turns 5-6-7,
    // leaving a perfect tree of height 3.
    EXPECT_EQ(rotatedAt, (std::vector<int>{3, 5, 6, 7}));
    EXPECT_EQ(tree.GetRoot()->element, 4);
    CheckIntTree(tree, {1, 2, 3, 4, 5, 6, 7});
    for (const auto& [key, balance] : Shape(tree))
        EXPECT_EQ(balance, 0) << key;
}

TEST(AvlTree, DoubleRotationsInBothDirections)
{
    struct Case
    {
        std::vector<int> order;
        std::vector<std::pair<int, int>> shape;
    };
    // {3,1,2} needs a left-right double rotation and {1,3,2} a right-left one, and both end with 2
    // at the root; the longer cases add 25 or 35 under 30, so 50 goes two deep on the left and its
    // child leans the other way.
    const Case cases[] = {
        {{3, 1, 2}, {{2, 0}, {1, 0}, {-1, 0}, {-1, 0}, {3, 0}, {-1, 0}, {-1, 0}}},
        {{1, 3, 2}, {{2, 0}, {1, 0}, {-1, 0}, {-1, 0}, {3, 0}, {-1, 0}, {-1, 0}}},
        // x leaning left, then right, before the double rotation:
        {{50, 20, 80, 10, 30, 25}, {{30, 0}, {20, 0}, {10, 0}, {-1, 0}, {-1, 0}, {25, 0}, {-1, 0}, {-1, 0},
                                    {50, 1}, {-1, 0}, {80, 0}, {-1, 0}, {-1, 0}}},
        {{50, 20, 80, 10, 30, 35}, {{30, 0}, {20, -1}, {10, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {50, 0}, {35, 0},
                                    {-1, 0}, {-1, 0}, {80, 0}, {-1, 0}, {-1, 0}}},
    };
    for (const Case& c : cases)
    {
        IntTree tree;
        std::set<int> reference;
        for (int key : c.order)
        {
            tree.Insert(key, key);
            reference.insert(key);
        }
        EXPECT_EQ(Shape(tree), c.shape);
        CheckIntTree(tree, reference);
    }
    IntTree tree;
    for (int key : {3, 1, 2})
        tree.Insert(key, key);
    EXPECT_EQ(tree.GetHeight(), 2);
}

TEST(AvlTree, DuplicateLeavesTreeUnchanged)
{
    IntTree tree;
    for (int key : {5, 2, 8, 1})
        tree.Insert(key, key);
    const auto shape = Shape(tree);
    const int count = tree.GetCount();
    const int height = tree.GetHeight();

    int out = 0;
    // A duplicate is refused: out receives the stored 2 rather than 99, and a null out pointer is
    // also accepted.
    EXPECT_FALSE(tree.Insert(2, 99, &out));
    EXPECT_EQ(out, 2);
    EXPECT_FALSE(tree.Insert(1, 99, nullptr));
    EXPECT_EQ(Shape(tree), shape);
    EXPECT_EQ(tree.GetCount(), count);
    EXPECT_EQ(tree.GetHeight(), height);
}

namespace
{
// A registry of named objects in categories, looked up by a key whose category may be missing.
struct Category
{
    const char* name;
};
struct Named
{
    const Category* category;
    const char* name;
};
struct NamedKey
{
    const char* categoryName; // may be null: the name alone decides
    const char* name;
};
struct NamedTraits
{
    using Element_t = Named*;
    using Key_t = NamedKey;
    // Keys order by name and then by category; a null key category matches any node with an equal
    // name.
    static int Compare(const NamedKey& key, Named* const& element)
    {
        const int c = CompareNoCase(key.name, element->name);
        if (c != 0 || key.categoryName == nullptr)
            return c;
        return CompareNoCase(key.categoryName, element->category->name);
    }
};
using NamedTree = AvlTree_t<NamedTraits>;
}

TEST(AvlTree, ObjectTreeLooksUpByNameAndOptionalCategory)
{
    Category log{"Log"};
    Category sound{"Sound"};
    Named objects[] = {{&log, "LogLevel"}, {&sound, "Volume"}, {&log, "Volume"}, {&sound, "Rate"}, {&log, "Alpha"}};
    NamedTree tree;
    for (Named& o : objects)
        EXPECT_TRUE(tree.Insert(NamedKey{o.category->name, o.name}, &o));

    Named* const* found = tree.Find(NamedKey{nullptr, "loglevel"});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, &objects[0]);
    ASSERT_NE(tree.Find(NamedKey{"SOUND", "volume"}), nullptr);
    EXPECT_EQ(*tree.Find(NamedKey{"SOUND", "volume"}), &objects[1]);
    EXPECT_EQ(*tree.Find(NamedKey{"log", "VOLUME"}), &objects[2]);
    // Alpha exists only in the Log category, so asking for it under Sound finds nothing.
    EXPECT_EQ(tree.Find(NamedKey{"Sound", "Alpha"}), nullptr);

    // Without a category the first node met on the way down with an equal name answers.
    const NamedTree::AvlNode_t* node = tree.GetRoot();
    const Named* firstMet = nullptr;
    // This copies Find's descent to learn which of the two Volume nodes the current shape puts
    // first on the search path.
    while (node != nullptr && firstMet == nullptr)
    {
        const int c = CompareNoCase("Volume", node->element->name);
        if (c == 0)
            firstMet = node->element;
        else
            node = c < 0 ? node->left : node->right;
    }
    ASSERT_NE(firstMet, nullptr);
    EXPECT_EQ(*tree.Find(NamedKey{nullptr, "VOLUME"}), firstMet);

    // Clearing frees the nodes only: the objects stay as they were.
    tree.Clear();
    // Clearing resets the count and height and leaves no root.
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.GetHeight(), 0);
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_STREQ(objects[1].name, "Volume");
    EXPECT_EQ(objects[1].category, &sound);
    // Clearing an already empty tree leaves it empty.
    tree.Clear();
    EXPECT_EQ(tree.GetCount(), 0);
}

namespace
{
// Counts key copies and releases, to see that a map tree copies each key once and frees it once.
struct CountingKeyPolicy
{
    // These counters are shared by every tree using this policy, so the test resets them before it
    // starts.
    static inline int copies = 0;
    static inline int releases = 0;
    static char* Copy(const char* key)
    {
        ++copies;
        return DupString(key);
    }
    static void Release(char* key)
    {
        // Only real keys count as releases.
        if (key != nullptr)
            ++releases;
        delete[] key;
    }
};
struct Counted
{
    int value = 0;
};
using CountedMap = AvlTree_t<AvlMapTraits_t<Counted, CountingKeyPolicy>>;
}

TEST(AvlTree, FindOrInsertCopiesEachNewKeyOnce)
{
    CountingKeyPolicy::copies = 0;
    CountingKeyPolicy::releases = 0;
    {
        CountedMap map;
        Counted& first = map.FindOrInsert("Alpha");
        EXPECT_EQ(first.value, 0);
        first.value = 7;
        EXPECT_EQ(CountingKeyPolicy::copies, 1);
        EXPECT_EQ(map.GetCount(), 1);

        // ALPHA matches Alpha case-insensitively, so no new key is copied, the same value is
        // returned, and the stored key keeps its first spelling.
        Counted& again = map.FindOrInsert("ALPHA");
        EXPECT_EQ(&again, &first);
        EXPECT_EQ(again.value, 7);
        EXPECT_EQ(CountingKeyPolicy::copies, 1);
        EXPECT_STREQ(map.Find("alpha")->key, "Alpha");

        // B matches b, so only four new keys are added, which makes five in all.
        for (const char* key : {"b", "c", "d", "e", "B"})
            map.FindOrInsert(key);
        EXPECT_EQ(map.GetCount(), 5);
        EXPECT_EQ(CountingKeyPolicy::copies, 5);

        map.Clear();
        EXPECT_EQ(CountingKeyPolicy::releases, 5);
        // z is inserted after the Clear, so only the destructor can release it, bringing the total
        // to six.
        map.FindOrInsert("z");
    }
    // The destructor clears what is left.
    EXPECT_EQ(CountingKeyPolicy::releases, 6);
}

TEST(AvlTree, CopiedKeyTableHasSameShapeAndNewKeys)
{
    // The entries of vars serve only as twelve distinct addresses for textVar.
    const char* vars[12] = {};
    // Entries at odd indexes point to params and those at even indexes get nullptr, so both kinds
    // of value are copied.
    ErrorParam_t params[] = {{0, "P"}, {}};
    ErrorKeyTable_t source;
    // This insertion order builds a tree whose nodes have mixed balances, so the balance
    // comparison below tests something.
    const char* keys[] = {"k05", "k02", "k09", "k01", "k03", "k07", "k11", "k06", "k08", "k10", "k12", "k04"};
    for (int i = 0; i < 12; ++i)
        source.FindOrInsert(keys[i]) = ErrorEntry_t{&vars[i], i % 2 ? params : nullptr};

    const ErrorKeyTable_t copy(source);
    EXPECT_EQ(copy.GetCount(), source.GetCount());
    EXPECT_EQ(copy.GetHeight(), source.GetHeight());
    // The two trees must match node for node: the nodes differ, the key buffers differ but hold
    // equal text, the textVar and params pointers are equal, and the balances are equal.
    auto same = [](auto& self, const ErrorKeyTable_t::AvlNode_t* a, const ErrorKeyTable_t::AvlNode_t* b) -> void {
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a == nullptr)
            return;
        EXPECT_NE(a, b);
        EXPECT_NE(a->element.key, b->element.key);
        EXPECT_STREQ(a->element.key, b->element.key);
        EXPECT_EQ(a->element.value.textVar, b->element.value.textVar);
        EXPECT_EQ(a->element.value.params, b->element.value.params);
        EXPECT_EQ(a->balance, b->balance);
        self(self, a->left, b->left);
        self(self, a->right, b->right);
    };
    same(same, source.GetRoot(), copy.GetRoot());

    // Copying an empty table must also give an empty one.
    const ErrorKeyTable_t emptyCopy{ErrorKeyTable_t{}};
    EXPECT_EQ(emptyCopy.GetRoot(), nullptr);
    EXPECT_EQ(emptyCopy.GetCount(), 0);
    EXPECT_EQ(emptyCopy.GetHeight(), 0);

    // A module table copies its key tables deeply too.
    ErrorTable_t modules;
    modules.FindOrInsert("Mod") = source;
    ErrorTable_t modulesCopy = modules;
    // Different roots show that the nested key table was copied deeply rather than sharing nodes.
    EXPECT_NE(modulesCopy.Find("mod")->value.GetRoot(), modules.Find("MOD")->value.GetRoot());
    EXPECT_EQ(modulesCopy.Find("mod")->value.GetCount(), 12);
}
