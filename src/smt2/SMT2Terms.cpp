//===- SMT2Terms.cpp - Text of SMT-LIB 2 terms ----------------------------===//

#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"
#include "support/Text.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/IR/Instruction.h"

#include <cstring>

using namespace llvm;

namespace quelmar {

std::string bvLiteral(const APInt &V) {
  Decimal Width(V.getBitWidth());
  if (V.getActiveBits() <= 64)
    return concat({"(_ bv", Decimal(V.getZExtValue()), " ", Width, ")"});
  SmallString<40> Digits;
  V.toString(Digits, 10, /*Signed=*/false);
  return concat({"(_ bv", Digits, " ", Width, ")"});
}

std::string bvLiteral(uint64_t V, unsigned Width) {
  if (Width < 64)
    V &= (uint64_t(1) << Width) - 1; // as APInt(Width, V) truncates
  return concat({"(_ bv", Decimal(V), " ", Decimal(Width), ")"});
}

std::string extract(unsigned Hi, unsigned Lo, const std::string &X) {
  return concat({"((_ extract ", Decimal(Hi), " ", Decimal(Lo), ") ", X, ")"});
}

std::string extend(const char *How, unsigned By, const std::string &X) {
  if (By == 0)
    return X;
  return concat({"((_ ", How, " ", Decimal(By), ") ", X, ")"});
}

std::string app(const char *Op, const std::string &A) {
  return concat({"(", Op, " ", A, ")"});
}

std::string app(const char *Op, const std::string &A, const std::string &B) {
  return concat({"(", Op, " ", A, " ", B, ")"});
}

std::string ite(const std::string &C, const std::string &T,
                const std::string &E) {
  return concat({"(ite ", C, " ", T, " ", E, ")"});
}

std::string negation(const std::string &B) { return negationText(B); }

std::string boolToBV(const std::string &B) { return ite(B, "#b1", "#b0"); }
std::string bvToBool(const std::string &X) {
  return concat({"(= ", X, " #b1)"});
}

std::string disjunction(const std::vector<std::string> &Terms) {
  return junctionText("or", false, Terms);
}

std::string conjunction(const std::vector<std::string> &Terms) {
  return junctionText("and", true, Terms);
}

namespace {

struct IntOpRow {
  unsigned Opcode;
  const char *Op;
};

// Integer binary operators, as SMT-LIB's total bit-vector operations.
const IntOpRow IntOps[] = {
    {Instruction::Add, "bvadd"},   {Instruction::Sub, "bvsub"},
    {Instruction::Mul, "bvmul"},   {Instruction::UDiv, "bvudiv"},
    {Instruction::SDiv, "bvsdiv"}, {Instruction::URem, "bvurem"},
    {Instruction::SRem, "bvsrem"}, {Instruction::And, "bvand"},
    {Instruction::Or, "bvor"},     {Instruction::Xor, "bvxor"},
    {Instruction::Shl, "bvshl"},   {Instruction::LShr, "bvlshr"},
    {Instruction::AShr, "bvashr"},
};

// Integer predicates, indexed by predicate - FIRST_ICMP_PREDICATE.
const char *const ICmpOps[] = {"=",     "distinct", "bvugt", "bvuge", "bvult",
                               "bvule", "bvsgt",    "bvsge", "bvslt", "bvsle"};
static_assert(std::size(ICmpOps) == CmpInst::LAST_ICMP_PREDICATE -
                                        CmpInst::FIRST_ICMP_PREDICATE + 1,
              "one operation per integer predicate");

} // namespace

const char *intOp(unsigned Opcode) {
  for (const IntOpRow &Row : IntOps)
    if (Row.Opcode == Opcode)
      return Row.Op;
  return nullptr;
}

const char *icmpOp(CmpInst::Predicate P) {
  return ICmpOps[P - CmpInst::FIRST_ICMP_PREDICATE];
}

std::string wraps(const char *Op, bool Signed, const std::string &X,
                  const std::string &Y, unsigned N) {
  const char *Ext = Signed ? "sign_extend" : "zero_extend";
  unsigned Extra = std::strcmp(Op, "bvmul") == 0 ? N : 1;
  std::string Wide = app(Op, extend(Ext, Extra, X), extend(Ext, Extra, Y));
  return app("distinct", Wide, extend(Ext, Extra, extract(N - 1, 0, Wide)));
}

} // namespace quelmar
