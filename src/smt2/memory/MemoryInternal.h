//===- MemoryInternal.h - What the units of memory share --------*- C++ -*-===//
//
// Helpers of the memory units (memory/*.cpp) that more than one of them
// uses.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2_MEMORY_MEMORYINTERNAL_H
#define QUELMAR_SMT2_MEMORY_MEMORYINTERNAL_H

#include "llvm/ADT/APInt.h"
#include "llvm/Support/MathExtras.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace llvm {
class CallBase;
class Value;
} // namespace llvm

namespace quelmar {

/// The smallest power of two at least A, as a number of low address bits
/// that are zero.
inline unsigned alignmentBits(uint64_t A) {
  return A > 1 ? llvm::Log2_64(A) : 0;
}

/// The sum of the terms and the constant, as one term.
std::string sumOf(std::vector<std::string> Terms, const llvm::APInt &C);

/// The length of memcpy, memmove and memset that is written byte by byte.
std::optional<uint64_t> rangeLength(const llvm::CallBase &I);

/// Whether N, the length of a __quelmar_uninit call, is Size, the size of
/// an allocation (a number, or a value the call made at its width).
bool sameLength(const llvm::Value *N, const llvm::Value *Size);

} // namespace quelmar

#endif
