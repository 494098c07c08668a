#include "screens/Hist.h"

VELMORA_REGISTER_CLASS(CHist, 0)

CHist::~CHist() = default;

// The page layout and drawing come with the story pages.
int CHist::BuildGeometry() { return CElement::BuildGeometry(); }
int CHist::Render() { return CElement::Render(); }
