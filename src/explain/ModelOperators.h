//===- ModelOperators.h - Boolean and bit-vector operators ------*- C++ -*-===//
//
// The operators of the core theory and of QF_BV for the model evaluator,
// as tables: one row per operator, with the arguments it takes and what it
// computes of them, with SMT-LIB's meaning (division by zero, shifts by
// the width or more). The operators of the FloatingPoint theory are in
// ModelEvalFloat.h, those of arrays in ModelArrays.h.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MODELOPERATORS_H
#define QUELMAR_MODELOPERATORS_H

#include "explain/ModelRead.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/StringRef.h"

#include <string>

namespace quelmar {

/// Whether Name is an operator of Booleans or bit-vectors without
/// indices: not, and, =, distinct, bvadd, bvult, concat and the like.
bool isCoreOperator(llvm::StringRef Name);

/// Applies that operator to Args. False with a message in Error when the
/// arguments are not of its sorts.
bool applyCoreOperator(llvm::StringRef Name, llvm::ArrayRef<Value> Args,
                       Value &Out, std::string &Error);

/// Applies ((_ Name Indices...) X) of a bit-vector X: extract,
/// zero_extend, sign_extend, repeat, rotate_left, rotate_right. Shown is
/// the operator as written, for messages. False with a message in Error
/// when there is no such operator of as many indices, or the indices do
/// not fit X.
bool applyIndexedBitVecOperator(llvm::StringRef Name,
                                llvm::ArrayRef<unsigned> Indices,
                                const llvm::APInt &X, llvm::StringRef Shown,
                                llvm::APInt &Out, std::string &Error);

} // namespace quelmar

#endif
