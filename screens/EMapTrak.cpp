/*
 * Registers the track point; Place sets nothing and reports 0.
 */
#include "screens/EMapTrak.h"

VELMORA_REGISTER_CLASS(CEMapTrak, 0)

CEMapTrak::~CEMapTrak() = default;

int CEMapTrak::Place()
{
    return 0;
}
