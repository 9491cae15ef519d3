//===- SMT2Terms.h - Text of SMT-LIB 2 terms --------------------*- C++ -*-===//
//
// Pure builders of the text of bit-vector and Boolean terms, and the names
// of the bit-vector operations that LLVM's integer operators and predicates
// become. Nothing here knows about a module.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2TERMS_H
#define QUELMAR_SMT2TERMS_H

#include "llvm/ADT/APInt.h"
#include "llvm/IR/InstrTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quelmar {

/// (_ bvV N) for a value of N bits.
std::string bvLiteral(const llvm::APInt &V);
std::string bvLiteral(uint64_t V, unsigned Width);
/// ((_ extract Hi Lo) X).
std::string extract(unsigned Hi, unsigned Lo, const std::string &X);
/// ((_ How By) X), How being zero_extend or sign_extend; X when By is 0.
std::string extend(const char *How, unsigned By, const std::string &X);
/// (Op A) and (Op A B).
std::string app(const char *Op, const std::string &A);
std::string app(const char *Op, const std::string &A, const std::string &B);
std::string ite(const std::string &C, const std::string &T,
                const std::string &E);
/// (not B), written B' where B is (not B') and true or false where B is
/// the other.
std::string negation(const std::string &B);
/// A Bool as a (_ BitVec 1), and back.
std::string boolToBV(const std::string &B);
std::string bvToBool(const std::string &X);
/// (or ...) of the texts: false for none, the text itself for one.
std::string disjunction(const std::vector<std::string> &Terms);
/// (and ...) of the texts: true for none, the text itself for one.
std::string conjunction(const std::vector<std::string> &Terms);

/// The bit-vector operation of an integer binary operator (SMT-LIB's total
/// operations), or null for other opcodes.
const char *intOp(unsigned Opcode);
/// The operation of an integer predicate.
const char *icmpOp(llvm::CmpInst::Predicate P);

/// True when Op (bvadd, bvsub or bvmul) on the N-bit terms X and Y wraps,
/// read signed or unsigned: the operation at a width where it cannot wrap
/// differs from the extension of its N-bit result.
std::string wraps(const char *Op, bool Signed, const std::string &X,
                  const std::string &Y, unsigned N);

} // namespace quelmar

#endif
