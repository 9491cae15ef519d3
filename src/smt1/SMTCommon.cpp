//===- SMTCommon.cpp - What both walks of the benchmark share -------------===//

#include "smt1/SMTCommon.h"

#include "llvm/IR/Function.h"
#include "llvm/IR/Instruction.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

using namespace llvm;

namespace quelmar {

namespace {
struct BinaryOpRow {
  unsigned Opcode;
  BinaryOpText Text;
};

// Signed, unsigned and floating-point variants share one text.
const BinaryOpRow BinaryOps[] = {
    {Instruction::Add, {false, "+ "}},  {Instruction::FAdd, {false, "+ "}},
    {Instruction::Sub, {false, "- "}},  {Instruction::FSub, {false, "- "}},
    {Instruction::Mul, {false, "* "}},  {Instruction::FMul, {false, "* "}},
    {Instruction::UDiv, {false, "/ "}}, {Instruction::SDiv, {false, "/ "}},
    {Instruction::FDiv, {false, "/ "}}, {Instruction::URem, {false, "% "}},
    {Instruction::SRem, {false, "% "}}, {Instruction::FRem, {false, "% "}},
    {Instruction::And, {true, "and "}}, {Instruction::Or, {true, "or "}},
    {Instruction::Xor, {true, "xor "}},
};

// Integer predicates, indexed by predicate - FIRST_ICMP_PREDICATE: signed and
// unsigned comparisons are written alike.
const CmpText ICmpTexts[] = {
    {"=", nullptr}, {"distinct", nullptr}, {">", nullptr}, {">=", nullptr},
    {"<", nullptr}, {"<=", nullptr},       {">", nullptr}, {">=", nullptr},
    {"<", nullptr}, {"<=", nullptr},
};

// Floating-point predicates, indexed by predicate: each unordered predicate
// (8 to 15) is written like the ordered one 8 below it.
const CmpText FCmpTexts[] = {
    {nullptr, "false"},    {"=", nullptr},    {">", nullptr},
    {">=", nullptr},       {"<", nullptr},    {"<=", nullptr},
    {"distinct", nullptr}, {nullptr, "true"}, {nullptr, "false"},
    {"=", nullptr},        {">", nullptr},    {">=", nullptr},
    {"<", nullptr},        {"<=", nullptr},   {"distinct", nullptr},
    {nullptr, "true"},
};
} // namespace

const BinaryOpText *binaryOpText(unsigned Opcode) {
  for (const BinaryOpRow &Row : BinaryOps)
    if (Row.Opcode == Opcode)
      return &Row.Text;
  return nullptr;
}

const CmpText &cmpText(CmpInst::Predicate P) {
  if (CmpInst::isIntPredicate(P))
    return ICmpTexts[P - CmpInst::FIRST_ICMP_PREDICATE];
  return FCmpTexts[P - CmpInst::FIRST_FCMP_PREDICATE];
}

void reportUninterpretable(raw_ostream &Diag, const char *Visitor,
                           const Instruction &I) {
  Diag << "Instruction not interpretable yet! " << Visitor << "\n";
  I.print(Diag);
  Diag << "\n";
  if (const Function *F = I.getFunction())
    Diag << "in function '" << F->getName() << "'\n";
}

} // namespace quelmar
