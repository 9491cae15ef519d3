//===- WholeProgram.cpp - The runs of one entry function ------------------===//

#include "prepare/WholeProgram.h"
#include "prepare/Markers.h"
#include "prepare/Unwind.h"
#include "support/Text.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/IRBuilder.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Metadata.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/ValueHandle.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/Transforms/Utils/BasicBlockUtils.h"
#include "llvm/Transforms/Utils/CallPromotionUtils.h"
#include "llvm/Transforms/Utils/Cloning.h"

#include <functional>
#include <string>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// The functions a call through a pointer may reach that the call is
/// followed into: those whose address is taken and whose type is the
/// call's, with a body or taken as a marker (whose calls, once direct, are
/// the marker's).
std::vector<Function *> dispatchTargets(Module &M, const CallBase &Call,
                                        const MarkerNames &Markers) {
  std::vector<Function *> Targets;
  for (Function &F : M)
    if ((!F.isDeclaration() || Markers.kindOf(F)) && F.hasAddressTaken() &&
        F.getFunctionType() == Call.getFunctionType())
      Targets.push_back(&F);
  return Targets;
}

bool isIndirect(const CallBase &Call) {
  return !Call.isInlineAsm() && !isa<Function>(Call.getCalledOperand());
}

/// The functions with a body that a call may enter: not those of markers.
std::vector<Function *> callees(Module &M, const MarkerNames &Markers,
                                CallBase &Call) {
  if (isIndirect(Call)) {
    std::vector<Function *> Targets = dispatchTargets(M, Call, Markers);
    llvm::erase_if(Targets, [](Function *F) { return F->isDeclaration(); });
    return Targets;
  }
  auto *F = dyn_cast<Function>(Call.getCalledOperand());
  if (!F || F->isDeclaration())
    return {};
  switch (Markers.classify(Call)) {
  case CallKind::Stop:
  case CallKind::Warn:
  case CallKind::Fail:
  case CallKind::Assume:
    return {};
  default:
    return {F};
  }
}

/// Finds a cycle of calls reachable from Entry; fills Cycle with it (first
/// function repeated at the end).
bool findRecursion(Module &M, const MarkerNames &Markers, Function *Entry,
                   std::vector<Function *> &Cycle) {
  enum State : unsigned char { Open = 1, Done = 2 };
  DenseMap<Function *, State> Seen;
  std::vector<Function *> Path;
  std::function<bool(Function *)> Visit = [&](Function *F) {
    Seen[F] = Open;
    Path.push_back(F);
    for (Instruction &I : instructions(*F))
      if (auto *Call = dyn_cast<CallBase>(&I))
        for (Function *G : callees(M, Markers, *Call)) {
          auto It = Seen.find(G);
          if (It == Seen.end()) {
            if (Visit(G))
              return true;
          } else if (It->second == Open) {
            Cycle.assign(llvm::find(Path, G), Path.end());
            Cycle.push_back(G);
            return true;
          }
        }
    Path.pop_back();
    Seen[F] = Done;
    return false;
  };
  return Visit(Entry);
}

/// Whether a value of type T can be compared with itself to branch on its
/// poison.
bool comparable(Type *T) {
  return T->isIntegerTy() || T->isPointerTy() || T->isFloatingPointTy();
}

/// Inserts before At a branch on a comparison of each of Values with
/// itself, which is undefined exactly when one of them is poison: the
/// undefined behaviour that a call has under LLVM's semantics when poison
/// is passed to a noundef parameter or returned as a noundef result.
void branchOnPoison(ArrayRef<Value *> Values, Instruction *At) {
  if (Values.empty())
    return;
  BasicBlock *Head = At->getParent();
  BasicBlock *Rest = SplitBlock(Head, At);
  Instruction *Jump = Head->getTerminator();
  IRBuilder<> B(Jump);
  Value *All = nullptr;
  for (Value *V : Values) {
    Value *Same = V->getType()->isFloatingPointTy()
                      ? B.CreateFCmpUNO(V, V, "noundef")
                      : B.CreateICmpEQ(V, V, "noundef");
    All = All ? B.CreateAnd(All, Same, "noundef") : Same;
  }
  B.CreateCondBr(All, Rest, Rest);
  Jump->eraseFromParent();
}

/// Keeps, around Call, the poison of a null pointer passed to a nonnull
/// parameter, the undefined behaviour of passing poison to a noundef
/// parameter and of returning poison from a noundef result, which
/// inlining the call would drop. The checks stand in the caller: the
/// callee's body is simplified as it is cloned, and would lose them.
void keepNoUndefChecks(CallBase &Call) {
  // A pointer passed to a nonnull parameter is poison in the callee where it
  // is null, and inlining would hand the callee the pointer itself: pass it
  // as the poison it is.
  for (unsigned K = 0, E = Call.arg_size(); K < E; ++K) {
    Value *A = Call.getArgOperand(K);
    if (!A->getType()->isPointerTy() || isa<Constant>(A) ||
        !Call.paramHasAttr(K, Attribute::NonNull))
      continue;
    IRBuilder<> B(&Call);
    Value *Null = B.CreateIsNull(A, "nonnull");
    Call.setArgOperand(
        K, B.CreateSelect(Null, PoisonValue::get(A->getType()), A, "nonnull"));
  }
  std::vector<Value *> Args;
  for (unsigned K = 0, E = Call.arg_size(); K < E; ++K)
    if (Call.isPassingUndefUB(K) &&
        comparable(Call.getArgOperand(K)->getType()) &&
        !isa<Constant>(Call.getArgOperand(K)))
      Args.push_back(Call.getArgOperand(K));
  branchOnPoison(Args, &Call);
  if (Call.hasRetAttr(Attribute::NoUndef) && comparable(Call.getType()) &&
      !Call.use_empty())
    branchOnPoison({&Call}, Call.getNextNode());
}

} // namespace

Function *entryFunction(Module &M, StringRef Entry, raw_ostream &Diag) {
  Function *F = M.getFunction(Entry);
  if (!F || F->isDeclaration()) {
    Diag << "quelmar: --entry " << printableText(Entry)
         << ": the module defines no function of that name\n";
    return nullptr;
  }
  return F;
}

std::vector<Function *> calledFrom(Module &M, Function *Entry,
                                   const MarkerNames &Markers) {
  DenseSet<Function *> Seen{Entry};
  std::vector<Function *> Work{Entry};
  while (!Work.empty()) {
    Function *F = Work.back();
    Work.pop_back();
    for (Instruction &I : instructions(*F))
      if (auto *Call = dyn_cast<CallBase>(&I))
        for (Function *G : callees(M, Markers, *Call))
          if (Seen.insert(G).second)
            Work.push_back(G);
  }
  std::vector<Function *> Called;
  for (Function &F : M)
    if (Seen.count(&F))
      Called.push_back(&F);
  return Called;
}

std::vector<Function *> recursiveFunctions(Module &M, Function *Entry,
                                           const MarkerNames &Markers) {
  // F is on a cycle when a function that F calls may call F again.
  DenseMap<Function *, DenseSet<Function *>> Reaches;
  auto reaches = [&](Function *G, Function *F) {
    auto [It, New] = Reaches.try_emplace(G);
    if (New)
      for (Function *H : calledFrom(M, G, Markers))
        It->second.insert(H);
    return It->second.count(F) != 0;
  };
  std::vector<Function *> Recursive;
  for (Function *F : calledFrom(M, Entry, Markers)) {
    bool OnCycle = false;
    for (Instruction &I : instructions(*F))
      if (auto *Call = dyn_cast<CallBase>(&I))
        for (Function *G : callees(M, Markers, *Call))
          OnCycle |= reaches(G, F);
    if (OnCycle)
      Recursive.push_back(F);
  }
  return Recursive;
}

bool inlineIntoEntry(Module &M, Function *F, const MarkerNames &Markers,
                     std::optional<unsigned> Depth, Function *Cut,
                     uint64_t MaxInstructions, raw_ostream &Diag,
                     ArrayRef<Function *> Kept) {
  std::vector<Function *> Cycle;
  if (!Depth && Kept.empty() && findRecursion(M, Markers, F, Cycle)) {
    Diag << "quelmar: --entry " << printableText(F->getName())
         << ": recursive calls are followed only to a bound (--unwind N): ";
    for (size_t K = 0; K < Cycle.size(); ++K)
      Diag << (K ? " -> " : "") << printableText(Cycle[K]->getName());
    Diag << "\n";
    return false;
  }
  // Dispatch and inline until no call of the entry enters a body. Each
  // call knows the chain of calls it was inlined through (History, as
  // LLVM's inliner keeps it), and a call of a function that its chain
  // holds more than Depth times already is cut: Depth recursive calls are
  // followed. So every round goes one call deeper within a bounded depth,
  // and this ends. A call through a pointer stays
  // indirect where the pointer is none of the targets, and a call LLVM
  // cannot inline stays too: a mark keeps either from being taken again.
  struct Inlined {
    Function *Callee;
    int Parent;
  };
  std::vector<Inlined> History{{F, -1}};
  DenseMap<CallBase *, int> HistoryOf;
  auto timesOnChain = [&](int H, Function *G) {
    unsigned Times = 0;
    for (; H >= 0; H = History[H].Parent)
      Times += History[H].Callee == G;
    return Times;
  };
  // The entry's length, kept up to date as bodies are inlined (callees do
  // not change): a call tree grows fast, and is refused before it is built.
  uint64_t Size = F->getInstructionCount();
  DenseMap<Function *, uint64_t> CalleeSize;
  LLVMContext &Ctx = M.getContext();
  unsigned Done = Ctx.getMDKindID("quelmar.followed");
  for (bool Changed = true; Changed;) {
    Changed = false;
    std::vector<CallBase *> Calls;
    for (Instruction &I : instructions(*F))
      if (auto *Call = dyn_cast<CallBase>(&I))
        Calls.push_back(Call);
    // Cutting a call removes the rest of its block: after the round.
    std::vector<std::pair<WeakVH, Function *>> ToCut;
    for (CallBase *Call : Calls) {
      if (Call->getMetadata(Done))
        continue;
      int H = HistoryOf.lookup(Call);
      if (isIndirect(*Call)) {
        // The pointer equals one of the targets, each called directly, or
        // is something else: the call stays as it is.
        for (Function *Target : dispatchTargets(M, *Call, Markers))
          if (isLegalToPromote(*Call, Target)) {
            HistoryOf[&promoteCallWithIfThenElse(*Call, Target)] = H;
            Changed = true;
          }
        Call->setMetadata(Done, MDNode::get(Ctx, {}));
        continue;
      }
      std::vector<Function *> Targets = callees(M, Markers, *Call);
      if (Targets.empty())
        continue;
      Function *Callee = Targets.front();
      if (llvm::is_contained(Kept, Callee)) {
        Call->setMetadata(Done, MDNode::get(Ctx, {}));
        continue;
      }
      if (Depth && timesOnChain(H, Callee) > *Depth) {
        ToCut.push_back({WeakVH(Call), Callee});
        continue;
      }
      auto [It, New] = CalleeSize.try_emplace(Callee, 0);
      if (New)
        It->second = Callee->getInstructionCount();
      if (Size + It->second > MaxInstructions) {
        Diag << "quelmar: --entry " << printableText(F->getName())
             << ": inlining the calls it makes would make it more than "
             << MaxInstructions
             << " instructions long, the limit (--max-instructions); lower "
                "the bound of unwinding or raise the limit\n";
        return false;
      }
      Size += It->second;
      keepNoUndefChecks(*Call);
      HistoryOf.erase(Call);
      InlineFunctionInfo IFI;
      if (InlineFunction(*Call, IFI, /*MergeAttributes=*/false,
                         /*CalleeAAR=*/nullptr, /*InsertLifetime=*/false)
              .isSuccess()) {
        History.push_back({Callee, H});
        for (CallBase *New : IFI.InlinedCallSites)
          HistoryOf[New] = History.size() - 1;
        Changed = true;
      } else {
        Call->setMetadata(Done, MDNode::get(Ctx, {}));
      }
    }
    for (auto &[Call, Callee] : ToCut)
      if (Call) {
        HistoryOf.erase(cast<CallBase>(Call));
        cutAt(*cast<CallBase>(Call), Cut,
              "call@" + escapeName(Callee->getName()));
        Changed = true;
      }
  }
  return true;
}

} // namespace quelmar
