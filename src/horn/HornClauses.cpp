//===- HornClauses.cpp - The runs of a program as Horn clauses ------------===//
//
// Each part of the entry function between cut points becomes a function of
// its own, for the time of its encoding: its arguments are the values live
// into the part's cut point, and each edge into a cut point goes to a new
// block that returns. The encoder writes that function's definitions as it
// writes any loop-free function; they become the body of the part's
// clauses, every symbol a variable of the clause. What the values live
// into the next cut point hold at the end of each such edge is the head of
// its clause. A recursive function is cut alike; its returns are the heads
// of its summary, and its calls in any part are calls of a stand-in whose
// results the summary binds.
//
//===----------------------------------------------------------------------===//

#include "horn/HornClauses.h"
#include "prepare/Markers.h"
#include "smt2/SMT2Backend.h"
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Plan.h"
#include "smt2/SMT2Terms.h"
#include "support/SExpr.h"

#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/ADT/PostOrderIterator.h"
#include "llvm/Analysis/CFG.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/Verifier.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/TargetParser/Triple.h"
#include "llvm/Transforms/Utils/BasicBlockUtils.h"
#include "llvm/Transforms/Utils/Cloning.h"
#include "llvm/Transforms/Utils/ValueMapper.h"

#include <memory>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// The symbols that an encoding declares or defines, with their sorts, and
/// what it asserts (a definition asserts that its symbol equals its term).
struct PartText {
  std::vector<std::pair<std::string, std::string>> Symbols;
  std::vector<std::string> Facts;
};

/// The items of the list that starts at Pos.
bool listItems(StringRef Text, size_t Pos, std::vector<StringRef> &Items) {
  unsigned Line = 0;
  Items.clear();
  size_t At = Pos + 1;
  while (true) {
    At = skipBlanks(Text, At, Line);
    if (At >= Text.size())
      return false;
    if (Text[At] == ')')
      return true;
    size_t End = skipSExpr(Text, At, Line);
    if (End == StringRef::npos)
      return false;
    Items.push_back(Text.slice(At, End));
    At = End;
  }
}

/// Reads the commands the encoder writes: declare-fun and define-fun of
/// constants, and assert.
bool readPart(StringRef Text, PartText &Part) {
  unsigned Line = 0;
  std::vector<StringRef> Items;
  for (size_t Pos = skipBlanks(Text, 0, Line); Pos < Text.size();
       Pos = skipBlanks(Text, Pos, Line)) {
    size_t End = skipSExpr(Text, Pos, Line);
    if (Text[Pos] != '(' || End == StringRef::npos ||
        !listItems(Text, Pos, Items) || Items.empty())
      return false;
    StringRef Head = Items[0];
    if (Head == "declare-fun" && Items.size() == 4 && Items[2] == "()")
      Part.Symbols.push_back({Items[1].str(), Items[3].str()});
    else if (Head == "define-fun" && Items.size() == 5 && Items[2] == "()") {
      Part.Symbols.push_back({Items[1].str(), Items[3].str()});
      Part.Facts.push_back("(= " + Items[1].str() + " " + Items[4].str() + ")");
    } else if (Head == "assert" && Items.size() == 2)
      Part.Facts.push_back(Items[1].str());
    else
      return false;
    Pos = End;
  }
  return true;
}

/// An edge of a part into a cut point, and the block it goes to in the
/// part's function.
struct Exit {
  BasicBlock *From, *To;
  BasicBlock *Block = nullptr;
};

using Exits = MapVector<std::pair<BasicBlock *, BasicBlock *>, Exit>;

/// A predicate of the script, and the comment line that says what it holds.
struct Predicate {
  std::string Name, Comment;
  std::vector<std::string> Sorts;
};

/// What the clauses of every function share.
struct HornScript {
  HornScript(Module &M, raw_ostream &Diag, const SMT2Options &Options,
             ArrayRef<Function *> Summarized)
      : M(M), Diag(Diag), Options(Options), Summarized(Summarized) {}

  Module &M;
  raw_ostream &Diag;
  const SMT2Options &Options;
  /// The functions whose calls are summaries, not inlined: recursive ones.
  ArrayRef<Function *> Summarized;
  /// The declaration that stands for a summarized function in the parts of
  /// its callers: its calls' results are what its summary allows.
  DenseMap<const Function *, Function *> StandIn;
  std::vector<Predicate> Predicates;
  std::string Clauses;
  std::vector<Approximation> Approximations;
  ScriptTheories Uses;
};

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

/// The clauses of one function: the entry, whose runs are the program's,
/// or a summarized function, whose clauses say which arguments lead to
/// which result (its summary, sum@NAME) and which lead to a warn
/// (err@NAME).
class FunctionClauses {
public:
  FunctionClauses(HornScript &S, Function &F, bool IsEntry)
      : S(S), M(S.M), F(F), IsEntry(IsEntry), Diag(S.Diag) {}

  bool run();
  /// The predicates of a summarized function, declared before any part
  /// uses them.
  void declareSummary();

private:
  void findCutPoints();
  void findLiveValues();
  bool checkStops();
  bool checkTypes();
  bool encodePart(unsigned K);
  void partBlocks(unsigned K, std::vector<BasicBlock *> &Blocks,
                  DenseSet<const BasicBlock *> &InPart, Exits &Out);
  /// Whether the parts after the first keep state in memory; if so, finds
  /// the objects their predicates carry. False where it refuses.
  bool findMemory();
  /// The memory terms in the order of the predicates' objects, from a
  /// part's objects and its terms in their order.
  bool memoryInOrder(const MemoryFrame &Frame,
                     const std::vector<std::string> &Terms,
                     std::vector<std::string> &Ordered);
  /// The constant globals that a part after the first (or any part of a
  /// summarized function) reads, where that is all it does with memory.
  std::optional<std::vector<const GlobalVariable *>>
  partConstants(unsigned K, ArrayRef<BasicBlock *> Blocks, const Exits &Out);
  std::string where(const BasicBlock *B);
  std::string predicate(unsigned K) const {
    if (IsEntry)
      return "inv_" + std::to_string(K);
    return "inv@" + escapeName(F.getName()) + "@" + std::to_string(K);
  }
  static std::string summary(const Function &G) {
    return "sum@" + escapeName(G.getName());
  }
  static std::string warnFrom(const Function &G) {
    return "err@" + escapeName(G.getName());
  }

  HornScript &S;
  Module &M;
  Function &F;
  bool IsEntry;
  raw_ostream &Diag;
  SMT2Names Display{M};

  /// The first block, then every block an edge goes back to, in reverse
  /// post-order.
  std::vector<BasicBlock *> Cuts;
  DenseMap<const BasicBlock *, unsigned> CutIndex;
  /// What each cut point's predicate holds: the arguments of a summarized
  /// function, then its phis, then the values live into it, in the
  /// function's order. The first block's are the function's arguments.
  std::vector<std::vector<Value *>> State;
  /// Values live into each block other than its phis.
  DenseMap<const BasicBlock *, BitVector> LiveIn;
  std::vector<Value *> Numbered;
  DenseMap<const Value *, unsigned> Number;
  /// Whether the predicates carry the memory: the globals and allocas of
  /// the function that are its objects, and their sorts, in order.
  bool Framed = false;
  std::vector<const GlobalObject *> Globals;
  std::vector<AllocaInst *> Allocas;
  std::vector<const Value *> Objects;
  std::vector<std::string> MemorySorts;
};

/// The predicate of Name applied to Args.
std::string holds(const std::string &Name,
                  const std::vector<std::string> &Args) {
  if (Args.empty())
    return Name;
  std::string Text = "(" + Name;
  for (const std::string &A : Args)
    Text += " " + A;
  return Text + ")";
}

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

// A stop that a run reaches after a warn takes the run back out of the
// goal; the clauses could follow that only by carrying, for runs that may
// never end, whether a warn was reached. Such programs are refused.
bool FunctionClauses::checkStops() {
  MarkerNumbering Kinds(S.Options.Markers);
  DenseSet<const BasicBlock *> StopAfter; // a stop at or after its start
  std::vector<const Instruction *> Warns;
  bool AnyStop = false;
  for (BasicBlock &B : F)
    for (Instruction &I : B)
      if (auto *Call = dyn_cast<CallBase>(&I)) {
        CallKind Kind = Kinds.classify(*Call);
        if (Kind == CallKind::Warn)
          Warns.push_back(&I);
        if (Kind == CallKind::Stop) {
          StopAfter.insert(&B);
          AnyStop = true;
        }
      }
  if (!AnyStop)
    return true;
  auto Refuse = [&](const std::string &What) {
    Diag << "quelmar: --horn: " << What
         << "; the Horn clauses cannot take a stop after a warn (the bounded "
            "check can)\n";
    return false;
  };
  if (!S.Summarized.empty())
    return Refuse("function '" + printableText(F.getName()) +
                  "' has a stop, and a warn may come before it in a call");
  // Blocks from which a stop can be reached.
  std::vector<const BasicBlock *> Work(StopAfter.begin(), StopAfter.end());
  while (!Work.empty()) {
    const BasicBlock *B = Work.back();
    Work.pop_back();
    for (const BasicBlock *P : predecessors(B))
      if (StopAfter.insert(P).second)
        Work.push_back(P);
  }
  if (S.Options.CheckUB || S.Options.CheckOverflow || S.Options.CheckMemory)
    if (StopAfter.count(&F.getEntryBlock()))
      return Refuse("function '" + printableText(F.getName()) +
                    "' has a stop and the checks add warns anywhere");
  for (const Instruction *W : Warns) {
    const BasicBlock *B = W->getParent();
    bool Stops = false;
    for (const Instruction *I = W->getNextNode(); I && !Stops;
         I = I->getNextNode())
      if (auto *Call = dyn_cast<CallBase>(I))
        Stops = Kinds.classify(*Call) == CallKind::Stop;
    for (const BasicBlock *Succ : successors(B))
      Stops |= StopAfter.count(Succ) != 0;
    if (Stops)
      return Refuse("a run can reach a stop after the warn in " + where(B));
  }
  return true;
}

bool FunctionClauses::checkTypes() {
  const DataLayout &DL = M.getDataLayout();
  auto Scalar = [&](Type *T) { return scalarSort(T, DL).has_value(); };
  for (size_t K = 0; K < Cuts.size(); ++K)
    for (Value *V : State[K])
      if (!Scalar(V->getType()) && (K > 0 || !IsEntry)) {
        Diag << "quelmar: --horn: the "
             << (K ? "loop at " + where(Cuts[K])
                   : "function '" + printableText(F.getName()) + "'")
             << " carries the value '" << Display.displayName(V) << "' of type "
             << typeText(V->getType())
             << ", which no predicate argument holds\n";
        return false;
      }
  Type *R = F.getReturnType();
  if (!IsEntry && !R->isVoidTy() && !Scalar(R)) {
    Diag << "quelmar: --horn: the recursive function '"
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
    Exits Out;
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
    Diag << "quelmar: --horn: " << What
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
                               const Exits &Out) {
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

void FunctionClauses::declareSummary() {
  const DataLayout &DL = M.getDataLayout();
  std::vector<std::string> Args;
  for (Argument &A : F.args()) {
    Args.push_back(scalarSort(A.getType(), DL).value_or("Bool"));
    Args.push_back("Bool");
  }
  std::vector<std::string> Sum = {"Bool"};
  Sum.insert(Sum.end(), Args.begin(), Args.end());
  if (!F.getReturnType()->isVoidTy()) {
    Sum.push_back(scalarSort(F.getReturnType(), DL).value_or("Bool"));
    Sum.push_back("Bool");
  }
  std::string Name = printableText(F.getName());
  S.Predicates.push_back(
      {summary(F),
       "a call of '" + Name +
           "' with these arguments (and whether each is poison) returns "
           "this result; its first argument false: a call that did not "
           "return",
       Sum});
  S.Predicates.push_back(
      {warnFrom(F),
       "a call of '" + Name + "' with these arguments reaches a warn", Args});
  // A call that did not return constrains nothing.
  std::string Variables, Free;
  for (size_t I = 1; I < Sum.size(); ++I) {
    std::string V = "x" + std::to_string(I);
    Variables += (I > 1 ? " (" : "(") + V + " " + Sum[I] + ")";
    Free += " " + V;
  }
  S.Clauses += "; a call of '" + Name + "' that did not return\n";
  S.Clauses += Variables.empty()
                   ? "(assert " + holds(summary(F), {"false"}) + ")\n"
                   : "(assert (forall (" + Variables + ") (" + summary(F) +
                         " false" + Free + ")))\n";
  // Its stand-in in the parts: a call whose result is an input, tied to
  // the summary, that may not return, and that reads and writes no memory
  // (the function's parts may not) unless a call it makes to a function
  // outside may write some.
  Function *D =
      Function::Create(F.getFunctionType(), GlobalValue::ExternalLinkage,
                       "quelmar.summary." + F.getName(), &M);
  AttributeList Attrs = F.getAttributes();
  SmallVector<AttributeSet, 8> ParamAttrs;
  for (unsigned I = 0; I < F.arg_size(); ++I)
    ParamAttrs.push_back(Attrs.getParamAttrs(I));
  D->setAttributes(AttributeList::get(M.getContext(), AttributeSet(),
                                      Attrs.getRetAttrs(), ParamAttrs));
  MarkerNumbering Kinds(S.Options.Markers);
  bool Writes = llvm::any_of(instructions(F), [&](Instruction &I) {
    auto *Call = dyn_cast<CallBase>(&I);
    if (!Call || !Call->mayWriteToMemory() || Call->doesNotReturn())
      return false;
    auto *G = dyn_cast_or_null<Function>(Call->getCalledOperand());
    if (G && llvm::is_contained(S.Summarized, G))
      return false;
    CallKind Kind = Kinds.classify(*Call);
    return Kind != CallKind::Warn && Kind != CallKind::Stop &&
           Kind != CallKind::Fail && Kind != CallKind::Assume;
  });
  if (!Writes)
    D->setDoesNotAccessMemory();
  D->setDoesNotThrow();
  S.StandIn[&F] = D;
}

void FunctionClauses::partBlocks(unsigned K, std::vector<BasicBlock *> &Blocks,
                                 DenseSet<const BasicBlock *> &InPart,
                                 Exits &Out) {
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

bool FunctionClauses::encodePart(unsigned K) {
  BasicBlock *C = Cuts[K];
  LLVMContext &Ctx = M.getContext();

  // The blocks a run takes from C up to the next cut point.
  std::vector<BasicBlock *> Blocks;
  DenseSet<const BasicBlock *> InPart;
  Exits Exits;
  partBlocks(K, Blocks, InPart, Exits);
  // A value live into C and defined again on the way from C to a cut point
  // would need a phi the clone does not have (a cycle entered in its
  // middle: the cycles are made loops before this).
  for (Value *V : State[K])
    if (auto *I = dyn_cast<Instruction>(V))
      if (!isa<PHINode>(I) || I->getParent() != C)
        if (InPart.count(I->getParent())) {
          Diag << "quelmar: --horn: a cycle through " << where(C)
               << " is not a loop of one header\n";
          return false;
        }

  // A part after the first keeps no memory, but may read constants.
  std::optional<std::vector<const GlobalVariable *>> Constants;
  if ((K > 0 || !IsEntry) && !Framed)
    Constants = partConstants(K, Blocks, Exits);

  // The part as a function of its own.
  const std::vector<Value *> &Inputs = State[K];
  std::vector<Type *> Params;
  for (Value *V : Inputs)
    Params.push_back(V->getType());
  FunctionType *FT =
      FunctionType::get(Type::getVoidTy(Ctx), Params, /*isVarArg=*/false);
  Function *R = Function::Create(FT, GlobalValue::InternalLinkage,
                                 F.getName() + ".part", &M);
  // The function's own name in the approximations the encoder lists.
  std::string Name = F.getName().str();
  F.setName(Name + ".whole");
  R->setName(Name);
  auto Restore = [&] {
    R->eraseFromParent();
    F.setName(Name);
  };
  AttributeList Attrs = F.getAttributes();
  SmallVector<AttributeSet, 8> ParamAttrs;
  for (unsigned I = 0; I < Inputs.size(); ++I)
    if (auto *A = dyn_cast<Argument>(Inputs[I]); A && K == 0)
      ParamAttrs.push_back(Attrs.getParamAttrs(A->getArgNo()));
    else
      ParamAttrs.push_back(AttributeSet());
  R->setAttributes(
      AttributeList::get(Ctx, Attrs.getFnAttrs(), AttributeSet(), ParamAttrs));

  ValueToValueMapTy VMap;
  for (BasicBlock *B : Blocks)
    VMap[B] = CloneBasicBlock(B, VMap, "", R);
  auto *Start = cast<BasicBlock>(VMap[C]);
  while (auto *Phi = dyn_cast<PHINode>(&Start->front()))
    Phi->eraseFromParent();
  for (unsigned I = 0; I < Inputs.size(); ++I) {
    VMap[Inputs[I]] = R->getArg(I);
    if (Inputs[I]->hasName())
      R->getArg(I)->setName(Inputs[I]->getName());
  }
  // With memory: the objects of the whole function, the same in every
  // part; a part after the first makes its allocas again, at its start.
  MemoryFrame Frame;
  Frame.Given = K > 0;
  if (Framed) {
    Frame.Globals = Globals;
    Instruction *Before = &*Start->getFirstInsertionPt();
    for (AllocaInst *A : Allocas) {
      if (K > 0) {
        Instruction *Copy = A->clone();
        Copy->insertBefore(Before);
        Copy->setName(A->getName());
        VMap[A] = Copy;
      }
      Frame.Origin[VMap[A]] = A;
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
          Into.Objects.push_back(VMap[A]);
        else if (isa<GlobalObject>(U) && llvm::is_contained(Objects, U))
          Into.Objects.push_back(U);
        else
          Into.Unknown = true;
      }
      Frame.PointsInto[R->getArg(I)] = Into;
    }
  }
  for (auto &[Edge, E] : Exits) {
    E.Block = BasicBlock::Create(Ctx, "", R);
    ReturnInst::Create(Ctx, E.Block);
    Frame.At.push_back(E.Block);
  }
  for (BasicBlock *B : Blocks) {
    auto *NB = cast<BasicBlock>(VMap[B]);
    for (PHINode &Phi : NB->phis())
      for (unsigned I = Phi.getNumIncomingValues(); I-- > 0;)
        if (!InPart.count(Phi.getIncomingBlock(I)))
          Phi.removeIncomingValue(I, /*DeletePHIIfEmpty=*/false);
    Instruction *T = NB->getTerminator();
    for (unsigned I = 0; I < T->getNumSuccessors(); ++I) {
      auto It = Exits.find({B, B->getTerminator()->getSuccessor(I)});
      if (It != Exits.end())
        T->setSuccessor(I, It->second.Block);
    }
  }
  // What debug information says of values is not encoded, and would name
  // the values of the whole function: its records, and the links between
  // them and the stores they describe. Lines stay.
  std::vector<CallBase *> Calls;
  std::vector<Function *> Called;
  for (BasicBlock *B : Blocks)
    for (Instruction &I : make_early_inc_range(*cast<BasicBlock>(VMap[B]))) {
      I.dropDbgRecords();
      I.setMetadata(LLVMContext::MD_DIAssignID, nullptr);
      if (isa<DbgInfoIntrinsic>(I)) {
        I.eraseFromParent();
        continue;
      }
      RemapInstruction(&I, VMap,
                       RF_NoModuleLevelChanges | RF_IgnoreMissingLocals);
      if (auto *Call = dyn_cast<CallBase>(&I))
        if (auto *G = dyn_cast_or_null<Function>(Call->getCalledOperand()))
          if (Function *D = S.StandIn.lookup(G)) {
            Call->setCalledFunction(D);
            Calls.push_back(Call);
            Called.push_back(G);
          }
    }
  // A summarized call is a block of its own, so that the conditions of its
  // block and of the next say whether the call is reached and whether it
  // returned. Only a call that returned is bound by its summary: a warn
  // before a call that never returns is reached all the same.
  std::vector<BasicBlock *> AfterCall;
  for (CallBase *Call : Calls) {
    if (Call != &Call->getParent()->front())
      SplitBlock(Call->getParent(), Call);
    AfterCall.push_back(SplitBlock(Call->getParent(), Call->getNextNode()));
  }
  // The returns: the end of the run of the entry, the results of a
  // summarized function.
  std::vector<std::pair<BasicBlock *, Value *>> Returns;
  std::vector<ReturnInst *> Rets;
  for (BasicBlock &NB : *R)
    if (auto *Ret = dyn_cast<ReturnInst>(NB.getTerminator()))
      if (llvm::none_of(Exits, [&](auto &E) { return E.second.Block == &NB; }))
        Rets.push_back(Ret);
  for (ReturnInst *Ret : Rets) {
    Instruction *End;
    if (IsEntry) {
      End = ReturnInst::Create(Ctx, nullptr, Ret);
    } else {
      BasicBlock *Done = BasicBlock::Create(Ctx, "", R);
      ReturnInst::Create(Ctx, Done);
      End = BranchInst::Create(Done, Ret);
      Returns.push_back({Done, Ret->getReturnValue()});
    }
    End->setDebugLoc(Ret->getDebugLoc());
    Ret->eraseFromParent();
  }
  std::string Broken;
  raw_string_ostream BrokenOut(Broken);
  if (verifyFunction(*R, &BrokenOut)) {
    Restore();
    Diag << "quelmar: --horn: internal error: the part of " << where(C)
         << " is not a function:\n"
         << Broken;
    return false;
  }

  // What the encoder is asked for: the inputs, what each exit hands on to
  // its cut point, the arguments and result of each summarized call, and
  // the result at each return.
  std::vector<ReportedUse> Report;
  for (Argument &A : R->args())
    Report.push_back({&A, &Start->front()});
  for (auto &[Edge, E] : Exits) {
    unsigned To = CutIndex[E.To];
    for (Value *V : State[To]) {
      auto *Phi = dyn_cast<PHINode>(V);
      Value *Here = Phi && Phi->getParent() == E.To
                        ? Phi->getIncomingValueForBlock(E.From)
                        : V;
      if (isa<Instruction>(Here) || isa<Argument>(Here))
        Here = VMap.lookup(Here);
      if (!Here) {
        Restore();
        Diag << "quelmar: --horn: internal error: a value live into "
             << where(E.To) << " is not known on the edge from "
             << where(E.From) << "\n";
        return false;
      }
      Report.push_back({Here, E.Block->getTerminator()});
    }
  }
  for (CallBase *Call : Calls) {
    for (Value *Arg : Call->args())
      Report.push_back({Arg, Call});
    if (!Call->getType()->isVoidTy())
      Report.push_back({Call, Call});
  }
  for (auto &[Done, V] : Returns)
    if (V)
      Report.push_back({V, Done->getTerminator()});

  SMT2Names Names(M);
  MarkerNumbering Markers(S.Options.Markers);
  std::vector<FunctionPlan> Plans;
  SMT2Options PartOptions = S.Options;
  PartOptions.Entry = R;
  PartOptions.Strict = false;
  if (!planModule(M, R, Names, Markers, Plans, Diag)) {
    Restore();
    return false;
  }
  std::string Text;
  raw_string_ostream TextOut(Text);
  CheckWarns Added;
  std::vector<ValueTerms> Terms;
  EncodingContext Encoding{
      TextOut,     Names, M.getDataLayout(), Markers,
      PartOptions, Added, S.Approximations,  Framed ? &Frame : nullptr,
  };
  ScriptTheories PartUses =
      encodeFunction(Encoding, Plans.front(), Report, &Terms);
  // The memory handed in and on, in the predicates' order.
  std::vector<std::string> MemoryIn;
  std::vector<std::vector<std::string>> MemoryOut(Exits.size());
  bool Ordered =
      !Framed || ((K == 0 || memoryInOrder(Frame, Frame.Start, MemoryIn)) &&
                  Frame.AtEnd.size() == Exits.size());
  for (size_t J = 0; Framed && Ordered && J < Exits.size(); ++J)
    Ordered = memoryInOrder(Frame, Frame.AtEnd[J], MemoryOut[J]);
  std::vector<std::string> ExitReached, CallReached, CallReturned,
      ReturnReached;
  for (auto &[Edge, E] : Exits)
    ExitReached.push_back(Names.block(E.Block));
  // The calls' shapes, for after the part is gone: how many arguments,
  // whether a result.
  std::vector<std::pair<unsigned, bool>> CallShapes;
  for (CallBase *Call : Calls) {
    CallReached.push_back(Names.block(Call->getParent()));
    CallReturned.push_back(Names.block(AfterCall[CallReached.size() - 1]));
    CallShapes.push_back({Call->arg_size(), !Call->getType()->isVoidTy()});
  }
  for (auto &[Done, V] : Returns)
    ReturnReached.push_back(Names.block(Done));
  DenseSet<StringRef> ConstantSymbols;
  std::vector<std::string> ConstantNames;
  if (Constants)
    for (const GlobalVariable *G : *Constants)
      ConstantNames.push_back(Names.global(G));
  ConstantSymbols.insert(ConstantNames.begin(), ConstantNames.end());
  Restore();
  if (!Ordered) {
    Diag << "quelmar: --horn: internal error: the objects of memory of the "
            "part of "
         << where(C) << " are not the function's\n";
    return false;
  }
  if ((K > 0 || !IsEntry) && PartUses.Arrays && !Constants && !Framed) {
    Diag << "quelmar: --horn: the "
         << (K ? "loop at " + where(C)
               : "recursive function '" + printableText(F.getName()) + "'")
         << " reads or writes memory; its predicate would have to hold the "
            "memory, which --horn does not do (the bounded check can, to a "
            "bound)\n";
    return false;
  }
  S.Uses |= PartUses;

  PartText Part;
  if (!readPart(Text, Part)) {
    Diag << "quelmar: --horn: internal error: the encoding of the part of "
         << where(C) << " cannot be read back\n";
    return false;
  }
  if ((K > 0 || !IsEntry) && !Framed)
    for (auto &[Symbol, Sort] : Part.Symbols)
      if (StringRef(Symbol).starts_with("g@") &&
          !ConstantSymbols.count(Symbol)) {
        Diag << "quelmar: --horn: the "
             << (K ? "loop at " + where(C)
                   : "recursive function '" + printableText(F.getName()) + "'")
             << " uses the address of a global, which its predicate does "
                "not hold\n";
        return false;
      }

  // The clauses.
  std::string Variables;
  for (auto &[Symbol, Sort] : Part.Symbols)
    Variables += (Variables.empty() ? "(" : " (") + Symbol + " " + Sort + ")";
  auto Pair = [&](size_t &Next, size_t Count) {
    std::vector<std::string> Args;
    for (size_t I = 0; I < Count; ++I, ++Next) {
      Args.push_back(Terms[Next].Term);
      Args.push_back(Terms[Next].Poison);
    }
    return Args;
  };
  size_t Next = 0;
  std::vector<std::string> InputArgs = Pair(Next, Inputs.size());
  std::vector<std::string> Body;
  if (K > 0) {
    std::vector<std::string> Args = InputArgs;
    Args.insert(Args.end(), MemoryIn.begin(), MemoryIn.end());
    Body.push_back(holds(predicate(K), Args));
  }
  Body.insert(Body.end(), Part.Facts.begin(), Part.Facts.end());
  std::vector<std::vector<std::string>> ExitArgs;
  for (auto &[Edge, E] : Exits) {
    ExitArgs.push_back(Pair(Next, State[CutIndex[E.To]].size()));
    ExitArgs.back().insert(ExitArgs.back().end(),
                           MemoryOut[ExitArgs.size() - 1].begin(),
                           MemoryOut[ExitArgs.size() - 1].end());
  }
  // Each summarized call: returned or not, its arguments, its result.
  std::vector<std::vector<std::string>> CallArgs;
  std::vector<std::string> CallSums;
  for (size_t J = 0; J < Calls.size(); ++J) {
    CallArgs.push_back(Pair(Next, CallShapes[J].first));
    std::vector<std::string> Sum = {CallReturned[J]};
    Sum.insert(Sum.end(), CallArgs.back().begin(), CallArgs.back().end());
    if (CallShapes[J].second) {
      std::vector<std::string> Result = Pair(Next, 1);
      Sum.insert(Sum.end(), Result.begin(), Result.end());
    }
    CallSums.push_back(holds(summary(*Called[J]), Sum));
  }
  std::vector<std::vector<std::string>> ResultArgs;
  for (auto &[Done, V] : Returns)
    ResultArgs.push_back(V ? Pair(Next, 1) : std::vector<std::string>());
  // The arguments of a summarized function, as its summary names them
  // (its predicates hold them first; the entry's need not hold them).
  std::vector<std::string> Own;
  if (!IsEntry)
    Own.assign(InputArgs.begin(), InputArgs.begin() + 2 * F.arg_size());

  Plans.front().Warns.insert(Plans.front().Warns.end(), Added.Symbols.begin(),
                             Added.Symbols.end());
  const std::vector<std::string> &Stops = Plans.front().Stops;
  const std::vector<std::string> &Warns = Plans.front().Warns;
  // Every clause of the part: its body, the summaries of its calls, the
  // guard.
  auto Clause = [&](const std::string &Guard, const std::string &Head) {
    std::vector<std::string> All = Body;
    All.insert(All.end(), CallSums.begin(), CallSums.end());
    All.push_back(Guard);
    if (!Stops.empty())
      All.push_back(negation(disjunction(Stops)));
    std::string Implication = "(=> " + conjunction(All) + "\n    " + Head + ")";
    S.Clauses += Variables.empty() ? "(assert " + Implication + ")\n"
                                   : "(assert (forall (" + Variables + ")\n  " +
                                         Implication + "))\n";
  };
  S.Clauses += "; from " + std::string(K ? "the loop at " : "the start, ") +
               where(C) + "\n";
  unsigned J = 0;
  for (auto &[Edge, E] : Exits) {
    Clause(ExitReached[J], holds(predicate(CutIndex[E.To]), ExitArgs[J]));
    ++J;
  }
  std::string Warned = IsEntry ? "false" : holds(warnFrom(F), Own);
  if (!Warns.empty())
    Clause(disjunction(Warns), Warned);
  for (size_t J = 0; J < Calls.size(); ++J)
    Clause(
        conjunction({CallReached[J], holds(warnFrom(*Called[J]), CallArgs[J])}),
        Warned);
  for (size_t J = 0; J < Returns.size(); ++J) {
    std::vector<std::string> Args = {"true"};
    Args.insert(Args.end(), Own.begin(), Own.end());
    Args.insert(Args.end(), ResultArgs[J].begin(), ResultArgs[J].end());
    Clause(ReturnReached[J], holds(summary(F), Args));
  }
  return true;
}

bool FunctionClauses::run() {
  unsigned Index = 0;
  for (Function &G : M) {
    if (&G == &F)
      break;
    ++Index;
  }
  Display.startFunction(F, Index);
  findCutPoints();
  findLiveValues();
  if (!checkStops() || !checkTypes() || !findMemory())
    return false;
  const DataLayout &DL = M.getDataLayout();
  for (unsigned K = 1; K < Cuts.size(); ++K) {
    std::vector<std::string> Sorts;
    for (Value *V : State[K]) {
      Sorts.push_back(*scalarSort(V->getType(), DL));
      Sorts.push_back("Bool");
    }
    Sorts.insert(Sorts.end(), MemorySorts.begin(), MemorySorts.end());
    S.Predicates.push_back(
        {predicate(K),
         where(Cuts[K]) + (IsEntry ? "" : ", with the function's arguments") +
             ", its values and whether each is poison" +
             (Framed ? ", and the memory" : ""),
         Sorts});
  }
  for (unsigned K = 0; K < Cuts.size(); ++K)
    if (!encodePart(K))
      return false;
  return true;
}

} // namespace

bool writeHornClauses(Module &M, raw_ostream &Out, raw_ostream &Diag,
                      const std::string &InputName, const SMT2Options &Options,
                      ArrayRef<Function *> Summarized) {
  if (!Options.Entry) {
    Diag << "quelmar: --horn needs --entry\n";
    return false;
  }
  Function &Entry = *const_cast<Function *>(Options.Entry);
  if (llvm::is_contained(Summarized, &Entry)) {
    Diag << "quelmar: --horn: the entry '" << printableText(Entry.getName())
         << "' calls itself again, which its clauses do not follow\n";
    return false;
  }
  HornScript S{M, Diag, Options, Summarized};
  // The stand-ins of the summarized functions go once the clauses are
  // written, whatever happens.
  auto Cleanup = [&] {
    for (auto &[F, D] : S.StandIn)
      D->eraseFromParent();
  };
  std::vector<std::unique_ptr<FunctionClauses>> Functions;
  for (Function *F : Summarized)
    Functions.push_back(std::make_unique<FunctionClauses>(S, *F, false));
  for (auto &FC : Functions)
    FC->declareSummary();
  Functions.push_back(std::make_unique<FunctionClauses>(S, Entry, true));
  for (auto &FC : Functions)
    if (!FC->run()) {
      Cleanup();
      return false;
    }
  Cleanup();

  // A block that parts share lists its approximations once.
  std::vector<Approximation> Listed;
  for (Approximation &A : S.Approximations)
    if (llvm::none_of(Listed, [&](const Approximation &L) {
          return L.What == A.What && L.Function == A.Function &&
                 L.Block == A.Block && L.Location == A.Location;
        }))
      Listed.push_back(std::move(A));
  if (Options.Strict && refuseInexact(Listed, Options.NotFollowed, Diag))
    return false;

  Out << "; quelmar " QUELMAR_VERSION " --smt2 --horn benchmark of "
      << printableText(InputName) << "\n";
  // z3's logic HORN has no floating point; under ALL it takes the clauses
  // all the same.
  Out << "(set-logic " << (S.Uses.Floats ? "ALL" : "HORN")
      << ")\n(set-option :fp.engine spacer)\n";
  Out << "; horn: sat means that no run of any length reaches a warn "
         "without a stop (the program is safe); unsat means that a run "
         "does\n";
  if (S.Uses.Floats)
    Out << "; logic: Horn clauses over floating point too (written ALL: z3 "
           "4.8's HORN has no floating point)\n";
  writeApproximations(Out, Listed, "the clauses are exact",
                      Options.NotFollowed);
  writeMemoryReading(Out, Options, S.Uses.Arrays);
  for (const Predicate &P : S.Predicates) {
    Out << "; " << P.Name << ": " << P.Comment << "\n";
    Out << "(declare-fun " << P.Name << " (";
    for (size_t I = 0; I < P.Sorts.size(); ++I)
      Out << (I ? " " : "") << P.Sorts[I];
    Out << ") Bool)\n";
  }
  Out << S.Clauses << "(check-sat)\n";
  return true;
}

} // namespace quelmar
