//===- SMTBackend.cpp - The SMT-LIB 1.2 benchmark writer ------------------===//

#include "smt1/SMTBackend.h"
#include "smt1/SMTBackend_decl.h"
#include "smt1/SMTNaming.h"

#include "llvm/IR/Constants.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Module.h"

using namespace llvm;

namespace quelmar {

SMTBackend::SMTBackend(raw_ostream &o, raw_ostream &Diag)
    : Out(o), Diag(Diag), Decl(o, Diag, &instNames, &edgeGuards, &Markers) {}

std::string SMTBackend::GetValueName(const Value *V) const {
  return valueName(V, instNames);
}

bool SMTBackend::write(Module &M) {
  // The walks see debug information as the intrinsic calls it stands for.
  bool NewDbgFormat = M.IsNewDbgInfoFormat;
  if (NewDbgFormat)
    M.convertFromNewDbgValues();

  Out << "(benchmark QUELMAR\n";
  Out << ":category { random }\n";
  Out << ":status unknown\n";
  Out << ":source { QUELMAR, Pellandre } \n\n";

  for (Function &F : M) {
    Decl.printFunction(&F);
    if (Decl.failed()) {
      Failed = true;
      break;
    }
  }

  if (!Failed) {
    Out << ":formula\n";
    Out << "(and\n";
    for (Function &F : M) {
      printFunction(&F);
      if (Failed)
        break;
    }
  }

  if (!Failed) {
    writeGoal();
    Out << ")";
    Out << ")\n";
  }

  if (NewDbgFormat)
    M.convertToNewDbgValues();
  return !Failed;
}

void SMTBackend::writeGoal() {
  unsigned NumWarn = Markers.count(CallKind::Warn);
  unsigned NumStop = Markers.count(CallKind::Stop);
  if (NumWarn == 0)
    return;
  // Each warning of the module, with none of the module's stops.
  std::string NoStop;
  raw_string_ostream NoStopText(NoStop);
  for (unsigned j = 0; j < NumStop; ++j)
    NoStopText << "(not " << Marker{CallKind::Stop, j, ""} << ") ";
  Out << "(or ";
  for (unsigned i = 0; i < NumWarn; ++i)
    Out << "(and " << NoStop << Marker{CallKind::Warn, i, ""} << ")";
  Out << ")";
}

void SMTBackend::printFunction(Function *F) {
  for (BasicBlock &B : *F) {
    printBasicBlock(&B);
    if (Failed)
      return;
  }
}

void SMTBackend::printBasicBlock(BasicBlock *B) {
  StringRef N = B->getName();
  Out << "(= " << N << " (or ";
  auto Guards = edgeGuards.equal_range(N.str());
  for (auto It = Guards.first; It != Guards.second; ++It)
    Out << " (" << It->second << ")";
  Out << "))\n";
  Out << "(or (not " << N << ")\n";
  if (!B->empty() && std::next(B->begin()) == B->end()) {
    // A lone terminator contributes nothing; a lone return named "return"
    // marks the block as never reached.
    Out << (N == "return" ? "false" : "true");
  } else {
    Out << "(and\n";
    for (Instruction &I : *B) {
      visit(I);
      if (Failed)
        return;
    }
    Out << ")";
  }
  Out << ")\n\n";
}

void SMTBackend::writeBinary(const Instruction &I, const char *Operator,
                             const std::string &Lhs, const std::string &Rhs) {
  Out << "(= " << recordedName(instNames, &I) << " (" << Operator << Lhs << " "
      << Rhs << "))\n";
}

void SMTBackend::visitBinaryOperator(BinaryOperator &I) {
  const BinaryOpText *Text = binaryOpText(I.getOpcode());
  writeBinary(I, Text ? Text->Operator : "", GetValueName(I.getOperand(0)),
              GetValueName(I.getOperand(1)));
}

// fneg x is written as fsub -0.0, x, whose constant has no integer text.
void SMTBackend::visitUnaryOperator(UnaryOperator &I) {
  if (I.getOpcode() != Instruction::FNeg)
    return visitInstruction(I);
  writeBinary(I, binaryOpText(Instruction::FSub)->Operator, "undef_Constant",
              GetValueName(I.getOperand(0)));
}

void SMTBackend::writeComparison(CmpInst &I) {
  const CmpText &Text = cmpText(I.getPredicate());
  const std::string &Name = recordedName(instNames, &I);
  if (Text.Constant) {
    Out << "(= " << Name << " " << Text.Constant << ")\n";
    return;
  }
  Out << "(= " << Name << " (" << Text.Operator << " "
      << GetValueName(I.getOperand(0)) << " " << GetValueName(I.getOperand(1))
      << "))\n";
}

void SMTBackend::visitICmpInst(ICmpInst &I) { writeComparison(I); }

void SMTBackend::visitFCmpInst(FCmpInst &I) { writeComparison(I); }

void SMTBackend::visitSelectInst(SelectInst &I) {
  std::string Cond = GetValueName(I.getCondition());
  std::string TrueValue = GetValueName(I.getTrueValue());
  std::string FalseValue = GetValueName(I.getFalseValue());
  Out << "(= " << recordedName(instNames, &I) << " (ite " << Cond << " "
      << TrueValue << " " << FalseValue << "))\n";
}

void SMTBackend::visitPHINode(PHINode &I) {
  unsigned M = I.getNumIncomingValues();
  Out << "(or ";
  for (unsigned K = 0; K < M; ++K)
    Out << (K ? " " : "") << I.getIncomingBlock(K)->getName();
  Out << ")\n";
  if (M == 0)
    return;
  Out << "(= " << recordedName(instNames, &I) << " ";
  for (unsigned K = 0; K + 1 < M; ++K)
    Out << "(ite " << I.getIncomingBlock(K)->getName() << " "
        << GetValueName(I.getIncomingValue(K)) << " ";
  Out << GetValueName(I.getIncomingValue(M - 1));
  for (unsigned K = 0; K < M; ++K)
    Out << ")";
  Out << "\n";
}

void SMTBackend::visitBranchInst(BranchInst &I) {
  if (!I.isConditional()) {
    Out << "(" << I.getSuccessor(0)->getName() << ")";
    return;
  }
  Out << "(ite " << GetValueName(I.getCondition()) << " "
      << I.getSuccessor(0)->getName() << " " << I.getSuccessor(1)->getName()
      << ")\n";
}

void SMTBackend::visitSwitchInst(SwitchInst &I) {
  std::string Cond = GetValueName(I.getCondition());
  for (auto &Case : I.cases())
    Out << "(ite (= " << Cond << " " << GetConstantName(Case.getCaseValue())
        << ") " << Case.getCaseSuccessor()->getName() << " ";
  Out << I.getDefaultDest()->getName();
  for (unsigned K = 0, E = I.getNumCases(); K < E; ++K)
    Out << ")";
  Out << "\n";
}

void SMTBackend::visitUnreachableInst(UnreachableInst &) { Out << "(false)\n"; }

void SMTBackend::visitCallBase(CallBase &I) {
  const std::string &Name = recordedName(instNames, &I);
  // A marker holds where it is reached.
  if (Markers.find(&I))
    Out << "(= " << Name << " true)\n";
  // The result of a call is left free: it equals only itself.
  if (!I.getType()->isVoidTy())
    Out << "(= " << Name << " " << Name << ")\n";
}

void SMTBackend::visitInstruction(Instruction &I) {
  reportUninterpretable(Diag, "SMTBackend::visitInstruction", I);
  Failed = true;
}

} // namespace quelmar
