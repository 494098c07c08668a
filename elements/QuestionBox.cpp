/*
 * Provides the one definition of g_pQuestionBox, which starts as null.
 */
#include "elements/QuestionBox.h"

CElement* g_pQuestionBox = nullptr;
