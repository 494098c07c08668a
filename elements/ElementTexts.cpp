// The texts some elements carry over their quad. Each one's drawing comes with the screen it belongs to
// (the score display and the tutorial figures' lines have files of their own); until then the base draws
// none.
#include "elements/Element.h"

void CElement::DrawQuestionBoxTexts() {}
