#include "screens/InstrElements.h"

VELMORA_REGISTER_CLASS(CElemID, 0)
VELMORA_REGISTER_CLASS(CElIBut, 0)
VELMORA_REGISTER_CLASS(CElIFrame, 0)
VELMORA_REGISTER_CLASS(CElIGem, 0)
VELMORA_REGISTER_CLASS(CElIPointer, 0)

// Until the instruction pages come, their elements keep the base placement and geometry.
CElemID::~CElemID() = default;
int CElemID::Place() { return CElement::Place(); }
int CElemID::BuildGeometry() { return CElement::BuildGeometry(); }

CElIBut::~CElIBut() = default;
int CElIBut::Place() { return 0; }
int CElIBut::BuildGeometry() { return CElement::BuildGeometry(); }
int CElIBut::FrameMove() { return CElement::FrameMove(); }

CElIFrame::~CElIFrame() = default;
int CElIFrame::Place() { return 0; }
int CElIFrame::BuildGeometry() { return CElement::BuildGeometry(); }
int CElIFrame::FrameMove() { return CElement::FrameMove(); }
int CElIFrame::Render() { return CElement::Render(); }

CElIGem::~CElIGem() = default;
int CElIGem::Place() { return CElement::Place(); }
int CElIGem::BuildGeometry() { return CElement::BuildGeometry(); }
int CElIGem::FrameMove() { return CElement::FrameMove(); }

CElIPointer::~CElIPointer() = default;
int CElIPointer::Place() { return CElement::Place(); }
int CElIPointer::BuildGeometry() { return CElement::BuildGeometry(); }
