// The home position of an element, from its column type, its kind, its index or its identity as an
// alarm lamp.
#include "elements/BoardElements.h"
#include "elements/StoneKinds.h"
#include "elements/Element.h"
#include "elements/MapButtons.h"
#include "elements/WorldCoords.h"
#include "screens/ColumnE.h"

namespace {

constexpr int kBoardBackgroundType = 3;

// The x of the four column key lamps, keys 1 to 4, and their y.
constexpr float kKeyLampX[4] = {-49.479164f, -24.739582f, 24.739582f, 49.479164f};
constexpr float kKeyLampY = -88.671875f;
// The x of the alarm lamps of gem columns 0 to 4: the columns' x, except that the last lamp lies one
// float step left of its column (49.479164 against 49.479168).
constexpr float kAlarmX[5] = {0.0f, -50.0f, -25.0f, 24.479166f, 49.479164f};

Vec3 CentreOf(const WindowRect_t& r)
{
    return Vec3{ScreenToWorldX((r.left + r.right) / 2), ScreenToWorldY((r.top + r.bottom) / 2), 0.0f};
}

int AlarmKey(const CElement* element)
{
    for (int k = 0; k < 5; ++k) {
        if (g_pAlarms[k] == element)
            return k;
    }
    return -1;
}

} // namespace

int CElement::Place()
{
    const int columnType = m_pColumn ? m_pColumn->m_nType : 0;
    const int lamp = m_nIndex - g_nFirstKeyIndex;
    const int alarm = m_nKind == 21 ? AlarmKey(this) : -1;

    if (columnType == kGemColumnType) {
        // A new stone starts at the top centre; the falling behaviour gives it its column's x.
        m_vPos = Vec3{0.0f, 93.75f, 0.0f};
    } else if ((m_nKind == 12 || m_nKind == 13) && lamp >= 0 && lamp < 4) {
        m_vPos = Vec3{kKeyLampX[lamp], kKeyLampY, 0.0f};
    } else if (m_nKind == 10 || m_nKind == 11) {
        m_vPos = Vec3{};
    } else if (alarm >= 0) {
        m_vPos = Vec3{kAlarmX[alarm], 0.0f, 0.0f};
    } else if (!(m_nKind >= 0 && m_nKind <= 4 && columnType == kBoardBackgroundType)) {
        switch (m_nKind) {
        case 28: m_vPos = Vec3{0.0f, 94.140625f, 0.0f}; break;
        case 37: m_vPos = Vec3{-91.145828f, 72.65625f, 0.0f}; break;
        case 38: m_vPos = Vec3{91.666664f, 72.65625f, 0.0f}; break;
        case 39: m_vPos = Vec3{73.958328f, 29.6875f, 0.0f}; break;
        case 40: m_vPos = Vec3{-92.1875f, -30.859375f, 0.0f}; break;
        case 41: m_vPos = Vec3{93.229164f, -30.859375f, 0.0f}; break;
        case 71: m_vPos = CentreOf(g_rcMapMainMenu); break;
        case 72: m_vPos = CentreOf(g_rcMapStart); break;
        case 73: m_vPos = CentreOf(g_rcMapTrophies); break;
        case 74: m_vPos = CentreOf(g_rcMapStory); break;
        default: break;
        }
    }
    m_matWorld._41 = m_vPos.x;
    m_matWorld._42 = m_vPos.y;
    m_matWorld._43 = m_vPos.z;
    return 0;
}
