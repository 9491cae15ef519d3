//===- SMT2Terms.cpp - Text of SMT-LIB 2 terms ----------------------------===//

#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/IR/Instruction.h"

#include <cstring>

using namespace llvm;

namespace quelmar {

std::string bvLiteral(const APInt &V) {
  return "(_ bv" + llvm::toString(V, 10, /*Signed=*/false) + " " +
         std::to_string(V.getBitWidth()) + ")";
}

std::string bvLiteral(uint64_t V, unsigned Width) {
  return bvLiteral(APInt(Width, V));
}

std::string extract(unsigned Hi, unsigned Lo, const std::string &X) {
  return "((_ extract " + std::to_string(Hi) + " " + std::to_string(Lo) + ") " +
         X + ")";
}

std::string extend(const char *How, unsigned By, const std::string &X) {
  if (By == 0)
    return X;
  return "((_ " + std::string(How) + " " + std::to_string(By) + ") " + X + ")";
}

std::string app(const char *Op, const std::string &A) {
  return "(" + std::string(Op) + " " + A + ")";
}

std::string app(const char *Op, const std::string &A, const std::string &B) {
  return "(" + std::string(Op) + " " + A + " " + B + ")";
}

std::string ite(const std::string &C, const std::string &T,
                const std::string &E) {
  return "(ite " + C + " " + T + " " + E + ")";
}

std::string negation(const std::string &B) {
  return Term::negation(Term::boolean(B)).text();
}

std::string boolToBV(const std::string &B) { return ite(B, "#b1", "#b0"); }
std::string bvToBool(const std::string &X) { return "(= " + X + " #b1)"; }

/// The texts as Bool terms.
static std::vector<Term> booleans(const std::vector<std::string> &Texts) {
  std::vector<Term> Terms;
  Terms.reserve(Texts.size());
  for (const std::string &T : Texts)
    Terms.push_back(Term::boolean(T));
  return Terms;
}

std::string disjunction(const std::vector<std::string> &Terms) {
  return Term::disjunction(booleans(Terms)).text();
}

std::string conjunction(const std::vector<std::string> &Terms) {
  return Term::conjunction(booleans(Terms)).text();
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
