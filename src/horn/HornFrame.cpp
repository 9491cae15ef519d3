//===- HornFrame.cpp - What the Horn predicates carry across a cut --------===//
//
// The predicate of a cut point holds the values live into it, each with
// whether it is poison, and, where the loops keep state in memory, the
// memory: for each object of the function its base, bytes, poison and
// written flags, then memory elsewhere. A part that only reads constants
// carries no memory.
//
//===----------------------------------------------------------------------===//

#include "horn/HornFunction.h"

#include "llvm/ADT/PostOrderIterator.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/TargetParser/Triple.h"

using namespace llvm;

namespace quelmar {

namespace {

std::string typeText(Type *T) {
  std::string Text;
  raw_string_ostream OS(Text);
  T->print(OS);
  return printableText(Text);
}

/// The constant globals that the blocks read, when reading them is all
/// that the blocks do with memory, and no pointer is in State: such reads
/// are the same in every part, and no memory needs carrying. Null
/// otherwise.
std::optional<std::vector<const GlobalVariable *>>
constantReads(ArrayRef<BasicBlock *> Blocks, ArrayRef<Value *> State) {
  if (llvm::any_of(State, [](Value *V) { return V->getType()->isPointerTy(); }))
    return std::nullopt;
  std::vector<const GlobalVariable *> Read;
  for (BasicBlock *B : Blocks)
    for (Instruction &I : *B) {
      if (isa<CallBase>(I) || !I.mayReadOrWriteMemory())
        continue;
      auto *Load = dyn_cast<LoadInst>(&I);
      auto *G = Load && Load->isSimple()
                    ? dyn_cast<GlobalVariable>(
                          getUnderlyingObject(Load->getPointerOperand()))
                    : nullptr;
      if (!G || !G->isConstant() || !G->hasDefinitiveInitializer())
        return std::nullopt;
      if (!llvm::is_contained(Read, G))
        Read.push_back(G);
    }
  return Read;
}

} // namespace

// Liveness of SSA values, backwards to a fixed point: a value is live into
// a block when the block or one after it uses it before a definition; a
// phi uses its incoming value at the end of the incoming block.
void FunctionClauses::findLiveValues() {
  for (Argument &A : F.args()) {
    Number[&A] = Numbered.size();
    Numbered.push_back(&A);
  }
  std::vector<BasicBlock *> PostOrder;
  for (BasicBlock *B : post_order(&F))
    PostOrder.push_back(B);
  for (BasicBlock &B : F)
    for (Instruction &I : B)
      if (!I.getType()->isVoidTy()) {
        Number[&I] = Numbered.size();
        Numbered.push_back(&I);
      }
  unsigned N = Numbered.size();
  DenseMap<const BasicBlock *, BitVector> Uses, Defs;
  for (BasicBlock *B : PostOrder) {
    BitVector &U = Uses[B], &D = Defs[B];
    U.resize(N);
    D.resize(N);
    for (Instruction &I : *B) {
      auto It = Number.find(&I);
      if (It != Number.end())
        D.set(It->second);
      if (isa<PHINode>(I))
        continue;
      for (Value *Op : I.operands()) {
        auto OpIt = Number.find(Op);
        if (OpIt == Number.end())
          continue;
        auto *OpI = dyn_cast<Instruction>(Op);
        if (!OpI || OpI->getParent() != B)
          U.set(OpIt->second);
      }
    }
    LiveIn[B].resize(N);
  }
  bool Changed = true;
  BitVector LiveOut(N);
  while (Changed) {
    Changed = false;
    for (BasicBlock *B : PostOrder) {
      LiveOut.reset();
      for (BasicBlock *S : successors(B)) {
        LiveOut |= LiveIn[S];
        for (PHINode &Phi : S->phis()) {
          auto It = Number.find(Phi.getIncomingValueForBlock(B));
          if (It != Number.end())
            LiveOut.set(It->second);
        }
      }
      LiveOut.reset(Defs[B]);
      LiveOut |= Uses[B];
      if (LiveOut != LiveIn[B]) {
        LiveIn[B] = LiveOut;
        Changed = true;
      }
    }
  }
  for (BasicBlock *C : Cuts) {
    std::vector<Value *> &State = this->State.emplace_back();
    bool Start = C == &F.getEntryBlock();
    // A summary ties the result to the arguments: every predicate of a
    // summarized function holds them.
    if (Start || !IsEntry)
      for (Argument &A : F.args())
        State.push_back(&A);
    if (Start)
      continue;
    for (PHINode &Phi : C->phis())
      State.push_back(&Phi);
    for (unsigned K : LiveIn[C].set_bits())
      if (IsEntry || !isa<Argument>(Numbered[K]))
        State.push_back(Numbered[K]);
  }
}

bool FunctionClauses::checkTypes() {
  const DataLayout &DL = M.getDataLayout();
  auto Scalar = [&](Type *T) { return scalarSort(T, DL).has_value(); };
  for (size_t K = 0; K < Cuts.size(); ++K)
    for (Value *V : State[K])
      if (!Scalar(V->getType()) && (K > 0 || !IsEntry)) {
        Diag << "quelmar: " << S.Mode << ": the "
             << (K ? "loop at " + where(Cuts[K])
                   : "function '" + printableText(F.getName()) + "'")
             << " carries the value '" << Display.displayName(V) << "' of type "
             << typeText(V->getType())
             << ", which no predicate argument holds\n";
        return false;
      }
  Type *R = F.getReturnType();
  if (!IsEntry && !R->isVoidTy() && !Scalar(R)) {
    Diag << "quelmar: " << S.Mode << ": the recursive function '"
         << printableText(F.getName()) << "' returns a value of type "
         << typeText(R) << ", which no predicate argument holds\n";
    return false;
  }
  return true;
}

bool FunctionClauses::findMemory() {
  for (unsigned K = 1; K < Cuts.size() && IsEntry && !Framed; ++K) {
    std::vector<BasicBlock *> Blocks;
    DenseSet<const BasicBlock *> InPart;
    ExitMap Out;
    partBlocks(K, Blocks, InPart, Out);
    Framed = !partConstants(K, Blocks, Out) ||
             llvm::any_of(Blocks, [](BasicBlock *B) {
               return llvm::any_of(
                   *B, [](Instruction &I) { return isa<MemIntrinsic>(I); });
             });
  }
  if (!Framed)
    return true;
  // The objects are those of the whole program, but for heap blocks: every
  // alloca is made once, at the start.
  auto Refuse = [&](const std::string &What) {
    Diag << "quelmar: " << S.Mode << ": " << What
         << ", which the predicates do not carry across a loop (the bounded "
            "check can, to a bound)\n";
    return false;
  };
  TargetLibraryInfoImpl TLII(Triple(M.getTargetTriple()));
  TargetLibraryInfo TLI(TLII);
  for (BasicBlock &B : F)
    for (Instruction &I : B) {
      if (auto *A = dyn_cast<AllocaInst>(&I)) {
        if (!A->isStaticAlloca())
          return Refuse("the alloca '" + Display.displayName(A) + "' in " +
                        where(&B) + " makes objects as the run goes on");
        Allocas.push_back(A);
      }
      auto *Call = dyn_cast<CallBase>(&I);
      if (Call && worksOnHeap(*Call, TLI))
        return Refuse(
            "the call of '" +
            printableText(
                Call->getCalledOperand()->stripPointerCasts()->getName()) +
            "' in " + where(&B) + " works on heap blocks");
    }
  Globals = globalObjectsUsed(F);
  Objects.assign(Globals.begin(), Globals.end());
  Objects.insert(Objects.end(), Allocas.begin(), Allocas.end());
  const DataLayout &DL = M.getDataLayout();
  std::string Address =
      "(_ BitVec " + std::to_string(DL.getPointerSizeInBits(0)) + ")";
  std::string Bytes = "(Array " + Address + " (_ BitVec 8))";
  std::string Flags = "(Array " + Address + " Bool)";
  for (const Value *O : Objects) {
    MemorySorts.push_back(Address);
    if (carriesBytes(O))
      MemorySorts.insert(MemorySorts.end(), {Bytes, Flags, Flags});
  }
  MemorySorts.insert(MemorySorts.end(), {Bytes, Flags});
  // An alloca is the same object in every part: a part after the first
  // makes it again, from the state given.
  for (std::vector<Value *> &Values : State)
    llvm::erase_if(Values, [](Value *V) { return isa<AllocaInst>(V); });
  return true;
}

std::optional<std::vector<const GlobalVariable *>>
FunctionClauses::partConstants(unsigned K, ArrayRef<BasicBlock *> Blocks,
                               const ExitMap &Out) {
  std::vector<Value *> Carried = State[K];
  for (auto &[Edge, E] : Out)
    Carried.insert(Carried.end(), State[CutIndex[E.To]].begin(),
                   State[CutIndex[E.To]].end());
  return constantReads(Blocks, Carried);
}

bool FunctionClauses::memoryInOrder(const MemoryFrame &Frame,
                                    const std::vector<std::string> &Terms,
                                    std::vector<std::string> &Ordered) {
  std::vector<std::vector<std::string>> Each(Objects.size());
  size_t Next = 0;
  for (const Value *V : Frame.Objects) {
    const Value *Whole = Frame.Origin.lookup(V);
    auto It = llvm::find(Objects, Whole ? Whole : V);
    size_t Count = carriesBytes(V) ? 4 : 1;
    if (It == Objects.end() || Next + Count > Terms.size())
      return false;
    Each[It - Objects.begin()].assign(Terms.begin() + Next,
                                      Terms.begin() + Next + Count);
    Next += Count;
  }
  Ordered.clear();
  for (std::vector<std::string> &Facets : Each) {
    if (Facets.empty())
      return false;
    Ordered.insert(Ordered.end(), Facets.begin(), Facets.end());
  }
  if (Next + 2 != Terms.size())
    return false;
  Ordered.insert(Ordered.end(), Terms.begin() + Next, Terms.end());
  return true;
}

// With memory: the objects of the whole function, the same in every part;
// a part after the first makes its allocas again, at its start.
void FunctionClauses::frameObjects(PartCut &P) {
  const std::vector<Value *> &Inputs = State[P.K];
  MemoryFrame &Frame = P.Frame;
  Frame.Globals = Globals;
  Instruction *Before = &*P.Start->getFirstInsertionPt();
  for (AllocaInst *A : Allocas) {
    if (P.K > 0) {
      Instruction *Copy = A->clone();
      Copy->insertBefore(Before);
      Copy->setName(A->getName());
      P.VMap[A] = Copy;
    }
    Frame.Origin[P.VMap[A]] = A;
  }
  // Where the pointers handed in point, as the whole function says.
  for (unsigned I = 0; I < Inputs.size(); ++I) {
    if (!Inputs[I]->getType()->isPointerTy())
      continue;
    SmallVector<const Value *, 4> Under;
    getUnderlyingObjects(Inputs[I], Under, nullptr, /*MaxLookup=*/0);
    MemoryFrame::Into Into;
    for (const Value *U : Under) {
      auto *A = dyn_cast<AllocaInst>(U);
      if (isa<ConstantPointerNull>(U))
        continue;
      if (A && llvm::is_contained(Allocas, A))
        Into.Objects.push_back(P.VMap[A]);
      else if (isa<GlobalObject>(U) && llvm::is_contained(Objects, U))
        Into.Objects.push_back(U);
      else
        Into.Unknown = true;
    }
    Frame.PointsInto[P.R->getArg(I)] = Into;
  }
}

void FunctionClauses::orderMemory(const PartCut &P, PartEncoding &E) {
  const MemoryFrame &Frame = P.Frame;
  E.MemoryOut.assign(P.Exits.size(), {});
  E.Ordered =
      !Framed || ((P.K == 0 || memoryInOrder(Frame, Frame.Start, E.MemoryIn)) &&
                  Frame.AtEnd.size() == P.Exits.size());
  for (size_t J = 0; Framed && E.Ordered && J < P.Exits.size(); ++J)
    E.Ordered = memoryInOrder(Frame, Frame.AtEnd[J], E.MemoryOut[J]);
}

bool FunctionClauses::checkMemoryUse(const PartCut &P, const PartEncoding &E) {
  if (!E.Ordered) {
    S.Failure = FailureKind::Internal;
    Diag << "quelmar: " << S.Mode
         << ": internal error: the objects of memory of the "
            "part of "
         << where(P.C) << " are not the function's\n";
    return false;
  }
  if (P.K == 0 && IsEntry)
    return true;
  auto What = [&] {
    return P.K ? "loop at " + where(P.C)
               : "recursive function '" + printableText(F.getName()) + "'";
  };
  if (E.Uses.Arrays && !P.Constants && !Framed) {
    Diag << "quelmar: " << S.Mode << ": the " << What()
         << " reads or writes memory; its predicate would have to hold the "
            "memory, which --horn does not do (the bounded check can, to a "
            "bound)\n";
    return false;
  }
  if (Framed)
    return true;
  for (const ScriptLine &L : E.Script.Lines)
    if (L.Kind != ScriptLine::Assert && StringRef(L.Name).starts_with("g@") &&
        !llvm::is_contained(E.ConstantNames, L.Name)) {
      Diag << "quelmar: " << S.Mode << ": the " << What()
           << " uses the address of a global, which its predicate does not "
              "hold\n";
      return false;
    }
  return true;
}

} // namespace quelmar
