#include "elements/Element.h"

CElement::~CElement() = default;

void CElement::PlaySound(int soundId)
{
    (void)soundId;
}
