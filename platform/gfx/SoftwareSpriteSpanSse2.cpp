// The sprite span for every x86-64 processor: four pixels a step.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#define SPAN_LANES 4
#define SPAN_ENTRY DrawSpriteSpanSse2
#include "platform/gfx/SoftwareSpriteSpanKernel.inl"
