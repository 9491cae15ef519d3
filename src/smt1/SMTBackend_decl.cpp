//===- SMTBackend_decl.cpp - The declaration walk -------------------------===//

#include "smt1/SMTBackend_decl.h"
#include "smt1/SMTNaming.h"

#include "llvm/IR/Constants.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

std::string SMTBackend_decl::GetValueName(const Value *V) const {
  return valueName(V, *instNames);
}

void SMTBackend_decl::printFunction(Function *F) {
  if (F->empty())
    return;
  for (BasicBlock &B : *F)
    Out << ":extrapreds ((" << B.getName() << "))\n";
  // Keyed by the literal name: any block called entry gets this guard.
  edgeGuards->insert({"entry", "true"});
  Out << "\n";
  for (Argument &A : F->args())
    Out << ":extrafuns ((" << A.getName() << " Int))\n";
  Out << "\n";
  for (BasicBlock &B : *F) {
    printBasicBlock(&B);
    if (Failed)
      return;
  }
  Out << "\n";
  // Every marker numbered so far in the module, this function's and earlier
  // ones.
  for (CallKind Kind : {CallKind::Stop, CallKind::Warn, CallKind::Fail})
    for (unsigned K = 0, E = Markers->count(Kind); K < E; ++K)
      Out << ":extrapreds ((" << Marker{Kind, K, ""} << "))\n";
  Out << "\n\n";
}

void SMTBackend_decl::printBasicBlock(BasicBlock *B) {
  for (Instruction &I : *B) {
    visit(I);
    if (Failed)
      return;
  }
}

const std::string &SMTBackend_decl::nameLocal(Instruction &I,
                                              const char *Prefix) {
  std::string &Name = (*instNames)[&I];
  Name = Prefix + std::to_string(num_local++);
  return Name;
}

void SMTBackend_decl::declareFun(const std::string &Name) {
  Out << ":extrafuns ((" << Name << " Int))\n";
}

void SMTBackend_decl::declarePred(const std::string &Name) {
  Out << ":extrapreds ((" << Name << "))\n";
}

void SMTBackend_decl::visitBinaryOperator(BinaryOperator &I) {
  const std::string &Name = nameLocal(I, "x_");
  const BinaryOpText *Text = binaryOpText(I.getOpcode());
  if (Text && Text->IsPredicate)
    declarePred(Name);
  else
    declareFun(Name);
}

// fneg is encoded as the subtraction from -0.0 it stands for.
void SMTBackend_decl::visitUnaryOperator(UnaryOperator &I) {
  if (I.getOpcode() != Instruction::FNeg)
    return visitInstruction(I);
  declareFun(nameLocal(I, "x_"));
}

void SMTBackend_decl::visitICmpInst(ICmpInst &I) {
  declarePred(nameLocal(I, "x_"));
}

void SMTBackend_decl::visitFCmpInst(FCmpInst &I) {
  declarePred(nameLocal(I, "x_"));
}

void SMTBackend_decl::visitSelectInst(SelectInst &I) {
  declareFun(nameLocal(I, "x_"));
}

void SMTBackend_decl::visitPHINode(PHINode &I) {
  declareFun(nameLocal(I, "x_"));
}

void SMTBackend_decl::visitBranchInst(BranchInst &I) {
  std::string Source = I.getParent()->getName().str();
  if (!I.isConditional()) {
    edgeGuards->insert({I.getSuccessor(0)->getName().str(), Source});
    return;
  }
  std::string Cond = GetValueName(I.getCondition());
  edgeGuards->insert({I.getSuccessor(0)->getName().str(),
                      "(and " + Source + " " + Cond + ")"});
  edgeGuards->insert({I.getSuccessor(1)->getName().str(),
                      "(and " + Source + " (not " + Cond + "))"});
}

void SMTBackend_decl::visitSwitchInst(SwitchInst &I) {
  std::string Cond = GetValueName(I.getCondition());
  std::string Source = I.getParent()->getName().str();
  std::string Default = "(and ";
  for (auto &Case : I.cases()) {
    std::string Value = GetConstantName(Case.getCaseValue());
    edgeGuards->insert({Case.getCaseSuccessor()->getName().str(),
                        "(and (= " + Cond + " " + Value + ") " + Source + ")"});
    Default += "(distinct " + Cond + " " + Value + ") ";
  }
  Default += Source + ")";
  edgeGuards->insert({I.getDefaultDest()->getName().str(), Default});
}

void SMTBackend_decl::visitCallBase(CallBase &I) {
  if (std::optional<Marker> M = Markers->add(I))
    (*instNames)[&I] = M->symbol();
  else if (!I.getType()->isVoidTy())
    declareFun(nameLocal(I, "ret_"));
}

void SMTBackend_decl::visitInstruction(Instruction &I) {
  reportUninterpretable(Diag, "SMTBackend_decl::visitInstruction", I);
  Failed = true;
}

} // namespace quelmar
