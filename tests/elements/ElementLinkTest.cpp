// Links between elements: a linked element follows the other's matrix, and destroying the other leaves
// no link pointing at it.
#include "elements/Element.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ElementLink, DestroyingAnElementClearsEveryLinkToIt)
{
    auto a = std::make_unique<CElement>();
    auto b = std::make_unique<CElement>();
    CElement first, second, third;
    first.m_pLinked = a.get();
    second.m_pLinked = a.get();
    third.m_pLinked = a.get();
    second.m_pLinked = b.get(); // moved to another
    {
        CElement gone;
        gone.m_pLinked = a.get(); // a link that goes away before its element
    }
    a.reset();
    EXPECT_EQ(first.m_pLinked, nullptr);
    EXPECT_EQ(third.m_pLinked, nullptr);
    EXPECT_EQ(second.m_pLinked, b.get());
    b.reset();
    EXPECT_EQ(second.m_pLinked, nullptr);
}

TEST(ElementLink, ALinkedElementFollowsTheOtherOffsetByItsPosition)
{
    CDesk desk;
    desk.m_nMode = 0;
    desk.Build();
    CColumnE& menu = *desk.GetAt(0);
    auto lid = std::make_unique<CElement>(&menu, 9, 0);
    lid->m_vPos = Vec3{1.0f, 2.0f, 3.0f};
    auto caption = std::make_unique<CElement>(&menu, 30, 0);
    caption->m_vPos = Vec3{10.0f, 20.0f, 0.0f};
    caption->m_pLinked = lid.get();
    CElement& follower = *caption;
    menu.Add(std::move(lid));
    menu.Add(std::move(caption));
    menu.FrameMoveAll();
    Mat4 expected;
    expected._41 = 11.0f;
    expected._42 = 22.0f;
    expected._43 = 3.0f;
    EXPECT_EQ(static_cast<const gfx::Matrix_t&>(follower.m_matWorld), static_cast<const gfx::Matrix_t&>(expected));
}

} // namespace
