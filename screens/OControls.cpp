#include "screens/OControls.h"

VELMORA_REGISTER_CLASS(COControls, 0)

COControls* g_pOptions = nullptr;

COControls::~COControls()
{
    if (g_pOptions == this)
        g_pOptions = nullptr;
}

SoundHandle_t COControls::PlaySound(int soundId)
{
    (void)soundId;
    return kNoSound;
}
