//===- SMT2Intrinsics.h - The integer intrinsics as terms -------*- C++ -*-===//
//
// The integer intrinsics that --smt2 encodes exactly, as a table: each row
// names the intrinsic, its family, the bit-vector operation it is built on
// and its signedness. A family is written by one pure builder over the
// bit-vector texts of the arguments; what makes a result poison beyond its
// arguments' poison is a column too.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2INTRINSICS_H
#define QUELMAR_SMT2INTRINSICS_H

#include "llvm/ADT/ArrayRef.h"
#include "llvm/IR/Intrinsics.h"

#include <optional>
#include <string>

namespace quelmar {

enum class IntrinsicFamily {
  PassThrough,   ///< expect: the first argument
  MinMax,        ///< smin smax umin umax
  Abs,           ///< abs
  FunnelShift,   ///< fshl fshr
  ByteSwap,      ///< bswap
  BitReverse,    ///< bitreverse
  PopCount,      ///< ctpop
  CountZeros,    ///< ctlz cttz
  SaturatingAdd, ///< uadd.sat sadd.sat usub.sat ssub.sat
  WithOverflow,  ///< *.with.overflow: a result and an overflow bit
};

/// When an intrinsic's result is poison for arguments that are not.
enum class ExtraPoison {
  None,
  MinimumIfFlag, ///< the signed minimum, when argument 1 is true (abs)
  ZeroIfFlag,    ///< zero, when argument 1 is true (ctlz, cttz)
};

struct IntrinsicRow {
  llvm::Intrinsic::ID ID;
  IntrinsicFamily Family;
  /// The comparison (MinMax), shift (FunnelShift), operation (SaturatingAdd,
  /// WithOverflow) the family is built on; for CountZeros "leading" or
  /// "trailing".
  const char *Op;
  bool Signed;
  ExtraPoison Poison;
};

/// The row of an intrinsic, or null for one that is not encoded.
const IntrinsicRow *findIntrinsic(llvm::Intrinsic::ID ID);

/// The N-bit result of Row's intrinsic on the N-bit terms Args (for
/// WithOverflow, its first field), or none where the family has no
/// encoding at that width (bswap of a width not a multiple of 16).
std::optional<std::string> intrinsicTerm(const IntrinsicRow &Row,
                                         llvm::ArrayRef<std::string> Args,
                                         unsigned N);

/// WithOverflow only: the overflow bit, as a Bool.
std::string overflowTerm(const IntrinsicRow &Row,
                         llvm::ArrayRef<std::string> Args, unsigned N);

/// The condition, over the N-bit argument X, that makes the result poison
/// when the flag argument is true ("false" for rows without one).
std::string extraPoisonTerm(const IntrinsicRow &Row, const std::string &X,
                            unsigned N);

} // namespace quelmar

#endif
