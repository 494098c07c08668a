#include "platform/gfx/SoftwareSpriteSpan.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/States.h"

namespace gfx::soft {

namespace {

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

// The SSE2 build shades four pixels a step as the general span does, and measures no faster than it:
// processors without AVX2 keep the general span unless asked.
SpanSimd_e Best() { return CpuHasAvx2() ? SpanSimd_e::Avx2 : SpanSimd_e::Off; }

SpanSimd_e FromEnvironment() {
  const char* text = std::getenv("VELMORA_SPAN_SIMD");
  if (text && std::strcmp(text, "off") == 0) return SpanSimd_e::Off;
  if (text && std::strcmp(text, "sse2") == 0) return SpanSimd_e::Sse2;
  return Best();
}

std::atomic<SpanSimd_e>& Level() {
  static std::atomic<SpanSimd_e> level{FromEnvironment()};
  return level;
}

}  // namespace

SpanSimd_e SpanSimd() { return Level().load(std::memory_order_relaxed); }

void SetSpanSimd(SpanSimd_e level) {
  if (level == SpanSimd_e::Avx2 && !CpuHasAvx2()) level = SpanSimd_e::Sse2;
  Level().store(level, std::memory_order_relaxed);
}

bool SpriteSpanOps(uint32_t colorOp, uint32_t alphaOp) {
  auto known = [](uint32_t op) { return op == TOP_SELECTARG1 || op == TOP_MODULATE || op == TOP_MODULATE4X; };
  return known(colorOp) && known(alphaOp);
}

void DrawSpriteSpan(const SpriteSpan_t& span, SpanSimd_e level) {
  if (level == SpanSimd_e::Avx2 && CpuHasAvx2())
    DrawSpriteSpanAvx2(span);
  else
    DrawSpriteSpanSse2(span);
}

}  // namespace gfx::soft
