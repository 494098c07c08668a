// The texts some elements carry over their quad. Each one's drawing comes with the screen it belongs to;
// until then the base draws none.
#include "elements/Element.h"

void CElement::DrawScoreDisplay() {}

void CElement::DrawTutorFigureLines() {}

void CElement::DrawQuestionBoxTexts() {}
