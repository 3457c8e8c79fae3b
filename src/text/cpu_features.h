// What the processor offers beyond the build's baseline, asked once (x86 only).
#pragma once

namespace quillmere {

#if defined(__x86_64__) || defined(__i386__)
inline bool cpu_has_avx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

inline bool cpu_has_ssse3() {
  static const bool supported = __builtin_cpu_supports("ssse3");
  return supported;
}
#endif

}  // namespace quillmere
