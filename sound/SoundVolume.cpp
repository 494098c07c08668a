/*
 * Holds the three group percents and turns them into attenuations: SoundApplyGroupVolume stamps a
 * description with its group's attenuation, and SoundSetGroupVolume stores a new percent and
 * pushes its attenuation to the manager.
 */
#include "sound/SoundVolume.h"

#include "sound/SoundDescr.h"
#include "sound/SoundGroup.h"
#include "sound/SoundInterface.h"
#include "sound/SoundManager.h"

#include <cmath>

namespace {

// Constant-initialised: the volume variables set them while global objects are built, in any order.
constinit int32_t g_DialogPercent = 100;
constinit int32_t g_EffectPercent = 100;
constinit int32_t g_MusicPercent = 100;

} // namespace

int32_t SoundPercentToAttenuation(int32_t percent)
{
    if (percent <= 0)
        return DSBVOLUME_MIN;
    if (percent > 100)
        return DSBVOLUME_MAX;
    // Example: 50 percent gives log10(0.5) ≈ -0.30103, times 2000 ≈ -602.06, truncated to -602;
    // exactly 100 gives 0.
    return static_cast<int32_t>(2000.0 * std::log10(static_cast<double>(percent) / 100.0));
}

int32_t SoundGetGroupPercent(int group)
{
    switch (group) {
    case SoundGroupDialog:
        return g_DialogPercent;
    case SoundGroupEffect:
    case SoundGroupWorldStatic:
    case SoundGroupInterf:
        return g_EffectPercent;
    case SoundGroupMusic:
        return g_MusicPercent;
    default:
        return 0;
    }
}

int32_t SoundApplyGroupVolume(SoundDescr_t* descr)
{
    const int32_t percent = SoundGetGroupPercent(descr->GetGroup());
    descr->GetParams()->groupAttenuation = SoundPercentToAttenuation(percent);
    return percent;
}

void SoundSetGroupVolume(int group, int32_t percent)
{
    if (group == SoundGroupNone)
        return;
    if (group == SoundGroupDialog)
        g_DialogPercent = percent;
    else if (group == SoundGroupEffect)
        g_EffectPercent = percent;
    else if (group == SoundGroupMusic)
        g_MusicPercent = percent;
    // Groups 2 and 4 reach here without storing a percent, so only live sounds change; sounds
    // started later still take the Effect percent.
    if (SoundManager_t* manager = SoundGetManager())
        manager->SetGroupVolume(group, SoundPercentToAttenuation(percent));
}
