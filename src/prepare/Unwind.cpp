//===- Unwind.cpp - Bounded unwinding of loops ----------------------------===//
//
// A loop L with header H is unwound N times by cloning its blocks N-1 times
// (copy 1 is the loop itself). In copy K the edges back to H go to the
// header of copy K+1, whose phis take the values of copy K's latches; in
// copy N they go to the cut. The edges that enter L from outside still go to
// copy 1. Exits keep their blocks: in LCSSA form every value of L used
// outside it goes through a phi of an exit block, which gets one incoming
// value per copy. Nothing is simplified on the way: LLVM's own unroller
// folds exits that it proves untaken by assuming that the program has no
// undefined behaviour, and a run that reaches a warn before undefined
// behaviour would be lost.
//
//===----------------------------------------------------------------------===//

#include "prepare/Unwind.h"
#include "support/Text.h"

#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Analysis/LoopInfo.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Dominators.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Metadata.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/PassManager.h"
#include "llvm/Passes/PassBuilder.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/Transforms/Utils/Cloning.h"
#include "llvm/Transforms/Utils/FixIrreducible.h"
#include "llvm/Transforms/Utils/Local.h"
#include "llvm/Transforms/Utils/LoopUtils.h"
#include "llvm/Transforms/Utils/ValueMapper.h"

#include <string>
#include <utility>
#include <vector>

using namespace llvm;

namespace quelmar {

static const char CutKind[] = "quelmar.cut";

std::optional<unsigned> UnwindBounds::of(StringRef Function,
                                         StringRef Header) const {
  for (const LoopBound &B : Loops)
    if (B.Function == Function && B.Header == Header)
      return B.Times;
  return All;
}

Function *cutFunction(Module &M) {
  Function *Cut =
      Function::Create(FunctionType::get(Type::getVoidTy(M.getContext()),
                                         /*isVarArg=*/false),
                       GlobalValue::ExternalLinkage, "quelmar.cut", M);
  Cut->setDoesNotReturn();
  Cut->setDoesNotThrow();
  return Cut;
}

/// Appends a call of Cut labelled Label, and unreachable, to B.
static CallInst *appendCut(BasicBlock *B, Function *Cut, StringRef Label,
                           DebugLoc Loc) {
  LLVMContext &Ctx = B->getContext();
  CallInst *Call = CallInst::Create(Cut, {}, "", B);
  Call->setDoesNotReturn();
  Call->setMetadata(CutKind, MDNode::get(Ctx, {MDString::get(Ctx, Label)}));
  Call->setDebugLoc(std::move(Loc));
  new UnreachableInst(Ctx, B);
  return Call;
}

void cutAt(CallBase &Call, Function *Cut, StringRef Label) {
  BasicBlock *B = Call.getParent();
  DebugLoc Loc = Call.getDebugLoc();
  changeToUnreachable(&Call);
  B->getTerminator()->eraseFromParent();
  appendCut(B, Cut, Label, Loc);
}

std::string cutLabel(const CallBase &Call) {
  if (MDNode *N = Call.getMetadata(CutKind))
    if (N->getNumOperands() == 1)
      if (auto *S = dyn_cast<MDString>(N->getOperand(0)))
        return S->getString().str();
  return "";
}

bool checkLoopBounds(Module &M, const UnwindBounds &Bounds, raw_ostream &Diag) {
  for (const LoopBound &B : Bounds.Loops) {
    Function *F = M.getFunction(B.Function);
    bool Found = false;
    if (F && !F->isDeclaration()) {
      DominatorTree DT(*F);
      LoopInfo LI(DT);
      for (Loop *L : LI.getLoopsInPreorder())
        Found |= L->getHeader()->getName() == B.Header;
    }
    if (!Found) {
      Diag << "quelmar: --unwind-loop " << printableText(B.Function) << ":"
           << printableText(B.Header) << "=" << B.Times << ": ";
      if (!F || F->isDeclaration())
        Diag << "the module defines no function of that name\n";
      else
        Diag << "no loop of that function has a header of that name (opt-19 "
                "-passes='print<loops>' lists them)\n";
      return false;
    }
  }
  return true;
}

namespace {

/// Why the blocks of L cannot be copied, or null.
const char *whyNotCopied(const Loop &L) {
  for (BasicBlock *B : L.blocks()) {
    if (B->hasAddressTaken())
      return "the address of one of its blocks is taken";
    if (isa<IndirectBrInst>(B->getTerminator()))
      return "it holds an indirectbr";
    for (Instruction &I : *B) {
      if (isa<CallBrInst>(I))
        return "it holds a callbr";
      if (I.getType()->isTokenTy())
        return "it defines a token";
    }
  }
  if (!L.isSafeToClone())
    return "it holds a call that may not be duplicated";
  return nullptr;
}

/// Appends Suffix to the names of B and of its named instructions.
void appendToNames(BasicBlock *B, const std::string &Suffix) {
  if (B->hasName())
    B->setName(B->getName() + Suffix);
  for (Instruction &I : *B)
    if (I.hasName())
      I.setName(I.getName() + Suffix);
}

class LoopUnwinder {
public:
  LoopUnwinder(Function &F, Loop &L, Function *Cut)
      : F(F), L(L), Cut(Cut), Header(L.getHeader()) {}

  void unwind(unsigned Times);

private:
  /// V as the copy that Map made has it (no map: the loop itself).
  static Value *inCopy(ValueToValueMapTy *Map, Value *V) {
    if (!Map)
      return V;
    auto It = Map->find(V);
    return It == Map->end() ? V : static_cast<Value *>(It->second);
  }
  static BasicBlock *inCopy(ValueToValueMapTy *Map, BasicBlock *B) {
    return cast<BasicBlock>(inCopy(Map, static_cast<Value *>(B)));
  }

  Function &F;
  Loop &L;
  Function *Cut;
  BasicBlock *Header;
};

void LoopUnwinder::unwind(unsigned Times) {
  std::vector<BasicBlock *> Blocks(L.block_begin(), L.block_end());
  std::string Label =
      "loop@" + escapeName(F.getName()) + "@" + escapeName(Header->getName());
  DebugLoc Loc;
  for (BasicBlock *Pred : predecessors(Header))
    if (L.contains(Pred)) {
      Loc = Pred->getTerminator()->getDebugLoc();
      break;
    }
  BasicBlock *CutBlock =
      BasicBlock::Create(F.getContext(), Header->getName() + "#cut", &F);
  appendCut(CutBlock, Cut, Label, Loc);

  if (Times == 0) {
    // The loop is never entered: every edge into it is a cut.
    SmallPtrSet<BasicBlock *, 4> Entering;
    for (BasicBlock *Pred : predecessors(Header))
      if (!L.contains(Pred))
        Entering.insert(Pred);
    for (PHINode &Phi : Header->phis())
      Phi.removeIncomingValueIf(
          [&](unsigned K) { return Entering.count(Phi.getIncomingBlock(K)); },
          /*DeletePHIIfEmpty=*/false);
    for (BasicBlock *Pred : Entering)
      Pred->getTerminator()->replaceSuccessorWith(Header, CutBlock);
    return;
  }

  // The header's phis as the loop has them: the copies take their values
  // along the back edges.
  struct Incoming {
    PHINode *Phi;
    std::vector<std::pair<BasicBlock *, Value *>> Back;
  };
  std::vector<Incoming> HeaderPhis;
  for (PHINode &Phi : Header->phis()) {
    Incoming In{&Phi, {}};
    for (unsigned K = 0, E = Phi.getNumIncomingValues(); K < E; ++K)
      if (L.contains(Phi.getIncomingBlock(K)))
        In.Back.push_back({Phi.getIncomingBlock(K), Phi.getIncomingValue(K)});
    HeaderPhis.push_back(std::move(In));
  }
  // The exits' phis for edges from the loop.
  struct ExitIncoming {
    PHINode *Phi;
    std::vector<std::pair<BasicBlock *, Value *>> FromLoop;
  };
  std::vector<ExitIncoming> ExitPhis;
  SmallVector<BasicBlock *, 8> Exits;
  L.getUniqueExitBlocks(Exits);
  for (BasicBlock *Exit : Exits)
    for (PHINode &Phi : Exit->phis()) {
      ExitIncoming In{&Phi, {}};
      for (unsigned K = 0, E = Phi.getNumIncomingValues(); K < E; ++K)
        if (L.contains(Phi.getIncomingBlock(K)))
          In.FromLoop.push_back(
              {Phi.getIncomingBlock(K), Phi.getIncomingValue(K)});
      ExitPhis.push_back(std::move(In));
    }

  // Copies 2..Times, each inserted before the cut block. Only the map of
  // the copy before is needed to make the next one.
  std::vector<std::vector<BasicBlock *>> Copies{Blocks};
  std::unique_ptr<ValueToValueMapTy> Before;
  for (unsigned K = 1; K < Times; ++K) {
    auto Map = std::make_unique<ValueToValueMapTy>();
    std::vector<BasicBlock *> &Copy = Copies.emplace_back();
    std::string Suffix = "#" + std::to_string(K + 1);
    for (BasicBlock *B : Blocks) {
      BasicBlock *C = CloneBasicBlock(B, *Map, Suffix);
      C->insertInto(&F, CutBlock);
      (*Map)[B] = C;
      Copy.push_back(C);
    }
    remapInstructionsInBlocks(Copy, *Map);
    // The copy's header is entered from the previous copy's latches only.
    for (const Incoming &In : HeaderPhis) {
      auto *Phi = cast<PHINode>((*Map)[In.Phi]);
      while (Phi->getNumIncomingValues())
        Phi->removeIncomingValue(Phi->getNumIncomingValues() - 1,
                                 /*DeletePHIIfEmpty=*/false);
      for (auto [From, V] : In.Back)
        Phi->addIncoming(inCopy(Before.get(), V), inCopy(Before.get(), From));
    }
    for (const ExitIncoming &In : ExitPhis)
      for (auto [From, V] : In.FromLoop)
        In.Phi->addIncoming(inCopy(Map.get(), V), inCopy(Map.get(), From));
    Before = std::move(Map);
  }

  // The back edges of each copy enter the next one; those of the last copy
  // reach the cut.
  size_t HeaderAt = llvm::find(Blocks, Header) - Blocks.begin();
  for (unsigned K = 0; K < Times; ++K) {
    BasicBlock *Next = K + 1 < Times ? Copies[K + 1][HeaderAt] : CutBlock;
    BasicBlock *Own = Copies[K][HeaderAt];
    for (BasicBlock *B : Copies[K]) {
      Instruction *T = B->getTerminator();
      for (unsigned S = 0, E = T->getNumSuccessors(); S < E; ++S)
        if (T->getSuccessor(S) == Own)
          T->setSuccessor(S, Next);
    }
  }
  // The loop's own header is entered from outside only.
  for (const Incoming &In : HeaderPhis)
    In.Phi->removeIncomingValueIf(
        [&](unsigned K) { return L.contains(In.Phi->getIncomingBlock(K)); },
        /*DeletePHIIfEmpty=*/false);
  for (BasicBlock *B : Blocks)
    appendToNames(B, "#1");
}

/// The next loop of LI to unwind, with its bound: the outermost of those
/// never entered (bound 0), else the innermost that Bounds bounds. A loop
/// never entered is cut where it is entered before the loops in it are
/// looked at: cutting an inner loop first could leave no way back to the
/// outer loop's header, and the outer loop would not be cut at all.
std::pair<Loop *, unsigned> nextLoop(Function &F, LoopInfo &LI,
                                     const UnwindBounds &Bounds) {
  SmallVector<Loop *, 8> Preorder = LI.getLoopsInPreorder();
  for (Loop *L : Preorder)
    if (Bounds.of(F.getName(), L->getHeader()->getName()) == 0u)
      return {L, 0};
  for (auto It = Preorder.rbegin(); It != Preorder.rend(); ++It) {
    // Inner loops come after their parents in preorder; an inner loop
    // left without a bound is left inside its parent's copies too.
    if (std::optional<unsigned> Times =
            Bounds.of(F.getName(), (*It)->getHeader()->getName()))
      return {*It, *Times};
  }
  return {nullptr, 0};
}

} // namespace

void makeReducible(Module &M) {
  FunctionAnalysisManager FAM;
  PassBuilder PB;
  PB.registerFunctionAnalyses(FAM);
  FixIrreduciblePass FixIrreducible;
  for (Function &F : M)
    if (!F.isDeclaration()) {
      FixIrreducible.run(F, FAM);
      FAM.clear();
    }
}

bool unwindLoops(Module &M, ArrayRef<Function *> Functions,
                 const UnwindBounds &Bounds, Function *Cut,
                 uint64_t MaxInstructions, raw_ostream &Diag) {
  for (Function *F : Functions) {
    if (F->isDeclaration())
      continue;
    // Each loop unwound changes the blocks of those around it: the loops
    // are found again after each one.
    for (;;) {
      DominatorTree DT(*F);
      LoopInfo LI(DT);
      auto [L, Times] = nextLoop(*F, LI, Bounds);
      if (!L)
        break;
      if (const char *Why = whyNotCopied(*L)) {
        Diag << "quelmar: function '" << printableText(F->getName())
             << "': the loop at block '"
             << printableText(L->getHeader()->getName())
             << "' cannot be unwound: " << Why << "\n";
        return false;
      }
      // Refused before anything is copied: nested loops multiply.
      uint64_t Body = 0;
      for (BasicBlock *B : L->blocks())
        Body += B->size();
      uint64_t Size = F->getInstructionCount();
      if (Times > 1 && Size + (Times - 1) * Body > MaxInstructions) {
        Diag << "quelmar: function '" << printableText(F->getName())
             << "': unwinding the loop at block '"
             << printableText(L->getHeader()->getName()) << "' " << Times
             << " times would make the function " << Size + (Times - 1) * Body
             << " instructions long, more than the limit of " << MaxInstructions
             << " (--max-instructions); lower the bound (--unwind, "
                "--unwind-loop) or raise the limit\n";
        return false;
      }
      formLCSSARecursively(*L, DT, &LI, nullptr);
      LoopUnwinder(*F, *L, Cut).unwind(Times);
    }
  }
  return true;
}

} // namespace quelmar
