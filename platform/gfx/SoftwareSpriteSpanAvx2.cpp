// The sprite span for processors with AVX2: eight pixels a step, texels gathered. This file alone
// is built for AVX2 (see CMakeLists.txt); DrawSpriteSpan calls it only where the processor has it.
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#define SPAN_LANES 8
#define SPAN_ENTRY DrawSpriteSpanAvx2
#include "platform/gfx/SoftwareSpriteSpanKernel.inl"
