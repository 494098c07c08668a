#include "screens/ElBlank.h"

VELMORA_REGISTER_CLASS(CElBlank, 0)

CElBlank::~CElBlank() = default;

// The fade itself comes with the fade plane.
int CElBlank::Place() { return CElement::Place(); }
int CElBlank::FrameMove() { return CElement::FrameMove(); }
int CElBlank::Render() { return CElement::Render(); }
