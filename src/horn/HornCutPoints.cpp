//===- HornCutPoints.cpp - Where the Horn clauses cut a function ----------===//
//
// The cut points of a function are its first block and every block an edge
// goes back to. A part, the blocks from one cut point up to the next ones,
// becomes a function of its own for the time of its encoding: its
// arguments are the values live into its cut point, each edge into a cut
// point goes to a new block that returns, and each summarized call is a
// block of its own.
//
//===----------------------------------------------------------------------===//

#include "horn/HornFunction.h"

#include "llvm/ADT/PostOrderIterator.h"
#include "llvm/Analysis/CFG.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/Verifier.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/Transforms/Utils/BasicBlockUtils.h"
#include "llvm/Transforms/Utils/Cloning.h"

using namespace llvm;

namespace quelmar {

std::string FunctionClauses::where(const BasicBlock *B) {
  std::string Text = "block '" + Display.displayName(B) + "' of function '" +
                     printableText(F.getName()) + "'";
  for (const Instruction &I : *B) {
    std::string Location = sourceLocation(I);
    if (!Location.empty())
      return Text + " (" + Location + ")";
  }
  return Text;
}

void FunctionClauses::findCutPoints() {
  SmallVector<std::pair<const BasicBlock *, const BasicBlock *>, 8> Back;
  FindFunctionBackedges(F, Back);
  DenseSet<const BasicBlock *> Targets;
  for (auto &[From, To] : Back)
    Targets.insert(To);
  for (BasicBlock *B : ReversePostOrderTraversal<Function *>(&F))
    if (B == &F.getEntryBlock() || Targets.count(B)) {
      CutIndex[B] = Cuts.size();
      Cuts.push_back(B);
    }
}

void FunctionClauses::partBlocks(unsigned K, std::vector<BasicBlock *> &Blocks,
                                 DenseSet<const BasicBlock *> &InPart,
                                 ExitMap &Out) {
  BasicBlock *C = Cuts[K];
  Blocks = {C};
  InPart = {C};
  for (size_t I = 0; I < Blocks.size(); ++I)
    for (BasicBlock *Succ : successors(Blocks[I])) {
      if (CutIndex.count(Succ))
        Out.insert({{Blocks[I], Succ}, Exit{Blocks[I], Succ}});
      else if (InPart.insert(Succ).second)
        Blocks.push_back(Succ);
    }
}

// A value live into C and defined again on the way from C to a cut point
// would need a phi the clone does not have (a cycle entered in its middle:
// the cycles are made loops before this).
bool FunctionClauses::checkCycle(const PartCut &P) {
  for (Value *V : State[P.K])
    if (auto *I = dyn_cast<Instruction>(V))
      if (!isa<PHINode>(I) || I->getParent() != P.C)
        if (P.InPart.count(I->getParent())) {
          Diag << "quelmar: " << S.Mode << ": a cycle through " << where(P.C)
               << " is not a loop of one header\n";
          return false;
        }
  return true;
}

bool FunctionClauses::cutPart(PartCut &P) {
  makePartFunction(P);
  cloneBlocks(P);
  if (Framed)
    frameObjects(P);
  addExits(P);
  remapBlocks(P);
  splitCalls(P);
  endReturns(P);
  std::string Broken;
  raw_string_ostream BrokenOut(Broken);
  if (verifyFunction(*P.R, &BrokenOut)) {
    restore(P);
    S.Failure = FailureKind::Internal;
    Diag << "quelmar: " << S.Mode << ": internal error: the part of "
         << where(P.C) << " is not a function:\n"
         << Broken;
    return false;
  }
  return true;
}

// The part's function takes the values live into its cut point; it has the
// function's name while it is encoded, for the approximations the encoder
// lists, and the function is F.whole meanwhile.
void FunctionClauses::makePartFunction(PartCut &P) {
  LLVMContext &Ctx = M.getContext();
  const std::vector<Value *> &Inputs = State[P.K];
  std::vector<Type *> Params;
  for (Value *V : Inputs)
    Params.push_back(V->getType());
  FunctionType *FT =
      FunctionType::get(Type::getVoidTy(Ctx), Params, /*isVarArg=*/false);
  P.R = Function::Create(FT, GlobalValue::InternalLinkage,
                         F.getName() + ".part", &M);
  P.Name = F.getName().str();
  F.setName(P.Name + ".whole");
  P.R->setName(P.Name);
  AttributeList Attrs = F.getAttributes();
  SmallVector<AttributeSet, 8> ParamAttrs;
  for (unsigned I = 0; I < Inputs.size(); ++I)
    if (auto *A = dyn_cast<Argument>(Inputs[I]); A && P.K == 0)
      ParamAttrs.push_back(Attrs.getParamAttrs(A->getArgNo()));
    else
      ParamAttrs.push_back(AttributeSet());
  P.R->setAttributes(
      AttributeList::get(Ctx, Attrs.getFnAttrs(), AttributeSet(), ParamAttrs));
}

void FunctionClauses::restore(PartCut &P) {
  P.R->eraseFromParent();
  P.R = nullptr;
  F.setName(P.Name);
}

// The blocks, the cut point's phis gone: the arguments stand for them.
void FunctionClauses::cloneBlocks(PartCut &P) {
  const std::vector<Value *> &Inputs = State[P.K];
  for (BasicBlock *B : P.Blocks)
    P.VMap[B] = CloneBasicBlock(B, P.VMap, "", P.R);
  P.Start = cast<BasicBlock>(P.VMap[P.C]);
  while (auto *Phi = dyn_cast<PHINode>(&P.Start->front()))
    Phi->eraseFromParent();
  for (unsigned I = 0; I < Inputs.size(); ++I) {
    P.VMap[Inputs[I]] = P.R->getArg(I);
    if (Inputs[I]->hasName())
      P.R->getArg(I)->setName(Inputs[I]->getName());
  }
}

// Each edge into a cut point goes to a block of its own that returns; the
// phis lose what comes from outside the part.
void FunctionClauses::addExits(PartCut &P) {
  LLVMContext &Ctx = M.getContext();
  for (auto &[Edge, E] : P.Exits) {
    E.Block = BasicBlock::Create(Ctx, "", P.R);
    ReturnInst::Create(Ctx, E.Block);
    P.Frame.At.push_back(E.Block);
  }
  for (BasicBlock *B : P.Blocks) {
    auto *NB = cast<BasicBlock>(P.VMap[B]);
    for (PHINode &Phi : NB->phis())
      for (unsigned I = Phi.getNumIncomingValues(); I-- > 0;)
        if (!P.InPart.count(Phi.getIncomingBlock(I)))
          Phi.removeIncomingValue(I, /*DeletePHIIfEmpty=*/false);
    Instruction *T = NB->getTerminator();
    for (unsigned I = 0; I < T->getNumSuccessors(); ++I) {
      auto It = P.Exits.find({B, B->getTerminator()->getSuccessor(I)});
      if (It != P.Exits.end())
        T->setSuccessor(I, It->second.Block);
    }
  }
}

// The instructions use the part's values, and a summarized function's calls
// its stand-in. What debug information says of values is not encoded, and
// would name the values of the whole function: its records, and the links
// between them and the stores they describe. Lines stay.
void FunctionClauses::remapBlocks(PartCut &P) {
  for (BasicBlock *B : P.Blocks)
    for (Instruction &I : make_early_inc_range(*cast<BasicBlock>(P.VMap[B]))) {
      I.dropDbgRecords();
      I.setMetadata(LLVMContext::MD_DIAssignID, nullptr);
      if (isa<DbgInfoIntrinsic>(I)) {
        I.eraseFromParent();
        continue;
      }
      RemapInstruction(&I, P.VMap,
                       RF_NoModuleLevelChanges | RF_IgnoreMissingLocals);
      if (auto *Call = dyn_cast<CallBase>(&I))
        if (auto *G = dyn_cast_or_null<Function>(Call->getCalledOperand()))
          if (Function *D = S.StandIn.lookup(G)) {
            Call->setCalledFunction(D);
            P.Calls.push_back(Call);
            P.Called.push_back(G);
          }
    }
}

// A summarized call is a block of its own, so that the conditions of its
// block and of the next say whether the call is reached and whether it
// returned. Only a call that returned is bound by its summary: a warn
// before a call that never returns is reached all the same.
void FunctionClauses::splitCalls(PartCut &P) {
  for (CallBase *Call : P.Calls) {
    if (Call != &Call->getParent()->front())
      SplitBlock(Call->getParent(), Call);
    P.AfterCall.push_back(SplitBlock(Call->getParent(), Call->getNextNode()));
  }
}

// The returns: the end of the run of the entry, the results of a
// summarized function.
void FunctionClauses::endReturns(PartCut &P) {
  LLVMContext &Ctx = M.getContext();
  std::vector<ReturnInst *> Rets;
  for (BasicBlock &NB : *P.R)
    if (auto *Ret = dyn_cast<ReturnInst>(NB.getTerminator()))
      if (llvm::none_of(P.Exits,
                        [&](auto &E) { return E.second.Block == &NB; }))
        Rets.push_back(Ret);
  for (ReturnInst *Ret : Rets) {
    Instruction *End;
    if (IsEntry) {
      End = ReturnInst::Create(Ctx, nullptr, Ret);
    } else {
      BasicBlock *Done = BasicBlock::Create(Ctx, "", P.R);
      ReturnInst::Create(Ctx, Done);
      End = BranchInst::Create(Done, Ret);
      P.Returns.push_back({Done, Ret->getReturnValue()});
    }
    End->setDebugLoc(Ret->getDebugLoc());
    Ret->eraseFromParent();
  }
}

} // namespace quelmar
