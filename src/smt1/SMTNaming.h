//===- SMTNaming.h - SMT text of an operand ---------------------*- C++ -*-===//
//
// The one text that stands for an operand anywhere in the benchmark. Both
// walks name operands through these functions, each with its view of the
// instruction-name table. Nothing here writes or records anything.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMTNAMING_H
#define QUELMAR_SMTNAMING_H

#include "smt1/SMTCommon.h"

#include <string>

namespace llvm {
class Constant;
class User;
class Value;
} // namespace llvm

namespace quelmar {

/// An argument, block or other named value by its IR name ("undef_Value" if
/// it has none); constants and instructions by userName.
std::string valueName(const llvm::Value *V, const InstNameMap &Names);

/// A constant by its text; an instruction by its recorded symbol, or
/// "undef_Instruction" when it has none.
std::string userName(const llvm::User *U, const InstNameMap &Names);

/// An integer constant as the unsigned decimal of its bits (saturated at
/// 2^64 - 1); any other constant as "undef_Constant".
std::string GetConstantName(const llvm::Constant *C);

/// The recorded symbol of I, or the empty text when there is none.
const std::string &recordedName(const InstNameMap &Names,
                                const llvm::Instruction *I);

} // namespace quelmar

#endif
