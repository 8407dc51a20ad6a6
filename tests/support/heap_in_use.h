#pragma once
// What the program holds on the heap, for the tests that bound it. Under
// ASan glibc's counters see none of the program's blocks (ASan serves them),
// so its own count of live blocks is read there instead.
#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC ships no <sanitizer/allocator_interface.h>; the ASan runtime exports
// the function all the same.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qlnf::test {

enum class MappedBlocks { Counted, Left };

// Bytes in the heap's blocks in use; with `Counted`, also the large blocks
// glibc maps on their own. Under ASan every live block, whatever its size.
inline long long heapInUse(MappedBlocks mapped = MappedBlocks::Counted) {
#if defined(__SANITIZE_ADDRESS__)
  (void)mapped;
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + (mapped == MappedBlocks::Counted ? m.hblkhd : 0));
#endif
}

}  // namespace qlnf::test
