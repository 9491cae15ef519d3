//===- ModelEvalFloat.h - FloatingPoint terms under a model -----*- C++ -*-===//
//
// The FloatingPoint theory of SMT-LIB for the model evaluator: its formats,
// rounding modes, literals and operators, evaluated exactly with IEEE 754
// semantics by llvm::APFloat. A floating-point value is kept as its IEEE
// bits (sign, exponent, significand without its hidden bit) with its
// format; it becomes an APFloat for each operation. The formats are those
// LLVM knows: (5,11), (8,8), (8,24), (11,53), (15,113) and x87's (15,64),
// whose 79 bits lack the explicit integer bit of LLVM's 80-bit pattern.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MODELEVALFLOAT_H
#define QUELMAR_MODELEVALFLOAT_H

#include "explain/ModelEval.h"

#include "llvm/ADT/APFloat.h"
#include "llvm/ADT/ArrayRef.h"

#include <optional>
#include <string>

namespace quelmar {

/// A floating-point format of the evaluator: the indices of its sort
/// (_ FloatingPoint EBits SBits) and LLVM's semantics of it.
struct FloatFormat {
  unsigned EBits, SBits;
  const llvm::fltSemantics &(*Semantics)();
};

/// The format (_ FloatingPoint EBits SBits), or null when LLVM has none.
const FloatFormat *floatFormat(unsigned EBits, unsigned SBits);

/// "unsupported floating-point format (_ FloatingPoint E S)".
std::string unsupportedFormat(unsigned EBits, unsigned SBits);

/// The value as an APFloat; its format is one of floatFormat's.
llvm::APFloat toAPFloat(const ModelValue &V);

/// X as a value of the format (_ FloatingPoint EBits SBits) (X's own).
ModelValue fromAPFloat(const llvm::APFloat &X, unsigned EBits, unsigned SBits);

/// Whether a value of FloatingPoint sort is NaN (any of its patterns: the
/// theory has one NaN).
bool isNaNValue(const ModelValue &V);

/// The square root of X rounded in the mode RM, exactly as IEEE 754 asks
/// (APFloat has none): -0 for -0, NaN for NaN and any negative other
/// value, +inf for +inf.
llvm::APFloat squareRoot(const llvm::APFloat &X, llvm::RoundingMode RM);

/// A rounding mode by its short (RNE) or long (roundNearestTiesToEven)
/// name.
std::optional<llvm::RoundingMode> roundingModeNamed(llvm::StringRef Name);

/// Its long name, as z3 and cvc5 print it.
const char *roundingModeName(llvm::RoundingMode RM);

/// Whether Name is an operator of the theory without indices: fp and
/// fp.add, fp.isNaN, fp.leq and the like.
bool isFloatOperator(llvm::StringRef Name);

/// Applies that operator to Args. False with a message in Error when the
/// arguments are not of its sorts.
bool applyFloatOperator(llvm::StringRef Name, llvm::ArrayRef<ModelValue> Args,
                        ModelValue &Out, std::string &Error);

/// Whether Name is an indexed operator or constant of the theory: to_fp,
/// to_fp_unsigned, fp.to_sbv, fp.to_ubv, +zero, -zero, +oo, -oo, NaN.
bool isIndexedFloatOperator(llvm::StringRef Name);

/// Applies ((_ Name Indices...) Args...), or takes the constant
/// (_ Name Indices...) when Args is empty. False with a message in Error
/// on indices or arguments that do not fit.
bool applyIndexedFloatOperator(llvm::StringRef Name,
                               llvm::ArrayRef<unsigned> Indices,
                               llvm::ArrayRef<ModelValue> Args, ModelValue &Out,
                               std::string &Error);

} // namespace quelmar

#endif
