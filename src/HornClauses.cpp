//===- HornClauses.cpp - The runs of a program as Horn clauses ------------===//
//
// Each part of the entry function between cut points becomes a function of
// its own, for the time of its encoding: its arguments are the values live
// into the part's cut point, and each edge into a cut point goes to a new
// block that returns. The encoder writes that function's definitions as it
// writes any loop-free function; they become the body of the part's
// clauses, every symbol a variable of the clause. What the values live
// into the next cut point hold at the end of each such edge is the head of
// its clause.
//
//===----------------------------------------------------------------------===//

#include "HornClauses.h"
#include "Markers.h"
#include "SExpr.h"
#include "SMT2Backend.h"
#include "SMT2Naming.h"
#include "SMT2Plan.h"
#include "SMT2Terms.h"

#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/ADT/PostOrderIterator.h"
#include "llvm/Analysis/CFG.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/Verifier.h"
#include "llvm/Support/raw_ostream.h"
#include "llvm/Transforms/Utils/Cloning.h"
#include "llvm/Transforms/Utils/ValueMapper.h"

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

class HornTranslation {
public:
  HornTranslation(Module &M, Function &F, raw_ostream &Diag,
                  const SMT2Options &Options)
      : M(M), F(F), Diag(Diag), Options(Options) {}

  bool run(raw_ostream &Out, const std::string &InputName);

private:
  void findCutPoints();
  void findLiveValues();
  bool checkStops();
  bool checkStates();
  /// Encodes the part that starts at cut point K, adding its clauses.
  bool encodePart(unsigned K);
  std::string where(const BasicBlock *B);
  std::string predicate(unsigned K) const { return "inv_" + std::to_string(K); }
  /// The predicate of cut point K applied to Args.
  std::string holds(unsigned K, const std::vector<std::string> &Args) const {
    std::string Text = predicate(K);
    if (Args.empty())
      return Text;
    Text.insert(0, "(");
    for (const std::string &A : Args)
      Text += " " + A;
    return Text + ")";
  }

  Module &M;
  Function &F;
  raw_ostream &Diag;
  const SMT2Options &Options;
  SMT2Names Display{M};

  /// The first block, then every block an edge goes back to, in reverse
  /// post-order.
  std::vector<BasicBlock *> Cuts;
  DenseMap<const BasicBlock *, unsigned> CutIndex;
  /// What each cut point's predicate holds: its phis, then the values live
  /// into it in the function's order. The first block's are the function's
  /// arguments.
  std::vector<std::vector<Value *>> State;
  /// The sorts of each predicate's arguments, known once its part is
  /// encoded.
  std::vector<std::vector<std::string>> Sorts;
  /// Values live into each block other than its phis.
  DenseMap<const BasicBlock *, BitVector> LiveIn;
  std::vector<Value *> Numbered;
  DenseMap<const Value *, unsigned> Number;

  std::string Clauses;
  std::vector<Approximation> Approximations;
  ScriptTheories Uses;
};

std::string HornTranslation::where(const BasicBlock *B) {
  std::string Text = "block '" + Display.displayName(B) + "' of function '" +
                     printableText(F.getName()) + "'";
  for (const Instruction &I : *B) {
    std::string Location = sourceLocation(I);
    if (!Location.empty())
      return Text + " (" + Location + ")";
  }
  return Text;
}

void HornTranslation::findCutPoints() {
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
void HornTranslation::findLiveValues() {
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
    std::vector<Value *> &S = State.emplace_back();
    if (C == &F.getEntryBlock()) {
      for (Argument &A : F.args())
        S.push_back(&A);
      continue;
    }
    for (PHINode &Phi : C->phis())
      S.push_back(&Phi);
    for (unsigned K : LiveIn[C].set_bits())
      S.push_back(Numbered[K]);
  }
  Sorts.resize(Cuts.size());
}

// A stop that a run reaches after a warn takes the run back out of the
// goal; the clauses could follow that only by carrying, for runs that may
// never end, whether a warn was reached. Such programs are refused.
bool HornTranslation::checkStops() {
  MarkerNumbering Kinds(Options.Markers);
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
  // Blocks from which a stop can be reached.
  std::vector<const BasicBlock *> Work(StopAfter.begin(), StopAfter.end());
  while (!Work.empty()) {
    const BasicBlock *B = Work.back();
    Work.pop_back();
    for (const BasicBlock *P : predecessors(B))
      if (StopAfter.insert(P).second)
        Work.push_back(P);
  }
  auto Refuse = [&](const std::string &What) {
    Diag << "quelmar: --horn: " << What
         << "; the Horn clauses cannot take a stop after a warn (the bounded "
            "check can)\n";
    return false;
  };
  if (Options.CheckUB || Options.CheckOverflow || Options.CheckMemory)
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
    for (const BasicBlock *S : successors(B))
      Stops |= StopAfter.count(S) != 0;
    if (Stops)
      return Refuse("a run can reach a stop after the warn in " + where(B));
  }
  return true;
}

bool HornTranslation::checkStates() {
  for (size_t K = 1; K < Cuts.size(); ++K)
    for (Value *V : State[K]) {
      Type *T = V->getType();
      if (T->isIntegerTy() || T->isPointerTy() || T->isFloatingPointTy())
        continue;
      std::string TypeText;
      raw_string_ostream OS(TypeText);
      T->print(OS);
      Diag << "quelmar: --horn: the loop at " << where(Cuts[K])
           << " carries the value '" << Display.displayName(V) << "' of type "
           << printableText(TypeText)
           << ", which no predicate argument holds\n";
      return false;
    }
  return true;
}

bool HornTranslation::encodePart(unsigned K) {
  BasicBlock *C = Cuts[K];
  LLVMContext &Ctx = M.getContext();

  // The blocks a run takes from C up to the next cut point.
  std::vector<BasicBlock *> Blocks{C};
  DenseSet<const BasicBlock *> InPart{C};
  MapVector<std::pair<BasicBlock *, BasicBlock *>, Exit> Exits;
  for (size_t I = 0; I < Blocks.size(); ++I)
    for (BasicBlock *S : successors(Blocks[I])) {
      if (CutIndex.count(S))
        Exits.insert({{Blocks[I], S}, Exit{Blocks[I], S}});
      else if (InPart.insert(S).second)
        Blocks.push_back(S);
    }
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
  if (K == 0)
    for (unsigned I = 0; I < F.arg_size(); ++I)
      ParamAttrs.push_back(Attrs.getParamAttrs(I));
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
  for (auto &[Edge, E] : Exits) {
    E.Block = BasicBlock::Create(Ctx, "", R);
    ReturnInst::Create(Ctx, E.Block);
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
  // the values of the whole function (so would the links of assignment
  // tracking between the stores and the records of the whole function).
  for (BasicBlock *B : Blocks)
    for (Instruction &I : make_early_inc_range(*cast<BasicBlock>(VMap[B]))) {
      I.dropDbgRecords();
      I.setMetadata(LLVMContext::MD_DIAssignID, nullptr);
      if (isa<DbgInfoIntrinsic>(I))
        I.eraseFromParent();
      else
        RemapInstruction(&I, VMap,
                         RF_NoModuleLevelChanges | RF_IgnoreMissingLocals);
    }
  for (BasicBlock *B : Blocks) {
    auto *NB = cast<BasicBlock>(VMap[B]);
    if (auto *Ret = dyn_cast<ReturnInst>(NB->getTerminator())) {
      ReturnInst *Void = ReturnInst::Create(Ctx, nullptr, Ret);
      Void->setDebugLoc(Ret->getDebugLoc());
      Ret->eraseFromParent();
    }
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

  // What the encoder is asked for: the inputs, and what each exit hands
  // on to its cut point.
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

  SMT2Names Names(M);
  MarkerNumbering Markers(Options.Markers);
  std::vector<FunctionPlan> Plans;
  SMT2Options PartOptions = Options;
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
  ScriptTheories PartUses =
      encodeFunction(TextOut, Names, M.getDataLayout(), Markers, PartOptions,
                     Added, Plans.front(), Approximations, Report, &Terms);
  std::vector<std::string> ExitReached;
  for (auto &[Edge, E] : Exits)
    ExitReached.push_back(Names.block(E.Block));
  Restore();
  if (K > 0 && PartUses.Arrays) {
    Diag << "quelmar: --horn: the loop at " << where(C)
         << " reads or writes memory; its predicate would have to hold the "
            "memory, which --horn does not do (the bounded check can, to a "
            "bound)\n";
    return false;
  }
  Uses |= PartUses;

  PartText Part;
  if (!readPart(Text, Part)) {
    Diag << "quelmar: --horn: internal error: the encoding of the part of "
         << where(C) << " cannot be read back\n";
    return false;
  }
  if (K > 0)
    for (auto &[Symbol, Sort] : Part.Symbols)
      if (StringRef(Symbol).starts_with("g@")) {
        Diag << "quelmar: --horn: the loop at " << where(C)
             << " uses the address of a global, which its predicate does "
                "not hold\n";
        return false;
      }

  // The clauses.
  std::string Variables;
  for (auto &[Symbol, Sort] : Part.Symbols)
    Variables += (Variables.empty() ? "(" : " (") + Symbol + " " + Sort + ")";
  std::vector<std::string> Body;
  size_t Next = 0;
  if (K > 0) {
    std::vector<std::string> Args;
    for (; Next < Inputs.size(); ++Next) {
      const ValueTerms &T = Terms[Next];
      Args.push_back(T.Term);
      Args.push_back(T.Poison);
      for (auto &[Symbol, Sort] : Part.Symbols)
        if (Symbol == T.Term)
          Sorts[K].push_back(Sort);
      Sorts[K].push_back("Bool");
    }
    Body.push_back(holds(K, Args));
    if (Sorts[K].size() != 2 * Inputs.size()) {
      Diag << "quelmar: --horn: internal error: the values live into "
           << where(C) << " have no sort\n";
      return false;
    }
  } else {
    Next = Inputs.size();
  }
  Body.insert(Body.end(), Part.Facts.begin(), Part.Facts.end());
  std::vector<std::string> Stops = Plans.front().Stops;
  std::vector<std::string> Warns = Plans.front().Warns;
  Warns.insert(Warns.end(), Added.Symbols.begin(), Added.Symbols.end());
  auto Clause = [&](const std::string &Guard, const std::string &Head) {
    std::vector<std::string> All = Body;
    All.push_back(Guard);
    if (!Stops.empty())
      All.push_back(negation(disjunction(Stops)));
    std::string Implication = "(=> " + conjunction(All) + "\n    " + Head + ")";
    Clauses += Variables.empty() ? "(assert " + Implication + ")\n"
                                 : "(assert (forall (" + Variables + ")\n  " +
                                       Implication + "))\n";
  };
  Clauses += "; from " + std::string(K ? "the loop at " : "the start, ") +
             where(C) + "\n";
  unsigned J = 0;
  for (auto &[Edge, E] : Exits) {
    unsigned To = CutIndex[E.To];
    std::vector<std::string> Args;
    for (size_t I = 0; I < State[To].size(); ++I, ++Next) {
      Args.push_back(Terms[Next].Term);
      Args.push_back(Terms[Next].Poison);
    }
    Clause(ExitReached[J++], holds(To, Args));
  }
  if (!Warns.empty())
    Clause(disjunction(Warns), "false");
  return true;
}

bool HornTranslation::run(raw_ostream &Out, const std::string &InputName) {
  unsigned Index = 0;
  for (Function &G : M) {
    if (&G == &F)
      break;
    ++Index;
  }
  Display.startFunction(F, Index);
  findCutPoints();
  findLiveValues();
  if (!checkStops() || !checkStates())
    return false;
  for (unsigned K = 0; K < Cuts.size(); ++K)
    if (!encodePart(K))
      return false;
  // A block that parts share lists its approximations once.
  std::vector<Approximation> Listed;
  for (Approximation &A : Approximations)
    if (llvm::none_of(Listed, [&](const Approximation &L) {
          return L.What == A.What && L.Function == A.Function &&
                 L.Block == A.Block && L.Location == A.Location;
        }))
      Listed.push_back(std::move(A));
  if (Options.Strict && refuseInexact(Listed, Diag))
    return false;

  Out << "; quelmar " QUELMAR_VERSION " --smt2 --horn benchmark of "
      << printableText(InputName) << "\n";
  // z3's logic HORN has no floating point; under ALL it takes the clauses
  // all the same.
  Out << "(set-logic " << (Uses.Floats ? "ALL" : "HORN")
      << ")\n(set-option :fp.engine spacer)\n";
  Out << "; horn: sat means that no run of any length reaches a warn "
         "without a stop (the program is safe); unsat means that a run "
         "does\n";
  if (Uses.Floats)
    Out << "; logic: Horn clauses over floating point too (written ALL: z3 "
           "4.8's HORN has no floating point)\n";
  writeApproximations(Out, Listed, "the clauses are exact");
  for (unsigned K = 1; K < Cuts.size(); ++K) {
    Out << "; " << predicate(K) << ": " << where(Cuts[K])
        << ", its values and whether each is poison\n";
    Out << "(declare-fun " << predicate(K) << " (";
    for (size_t I = 0; I < Sorts[K].size(); ++I)
      Out << (I ? " " : "") << Sorts[K][I];
    Out << ") Bool)\n";
  }
  Out << Clauses << "(check-sat)\n";
  return true;
}

} // namespace

bool writeHornClauses(Module &M, raw_ostream &Out, raw_ostream &Diag,
                      const std::string &InputName,
                      const SMT2Options &Options) {
  if (!Options.Entry) {
    Diag << "quelmar: --horn needs --entry\n";
    return false;
  }
  std::string Text;
  raw_string_ostream TextOut(Text);
  HornTranslation T(M, *const_cast<Function *>(Options.Entry), Diag, Options);
  if (!T.run(TextOut, InputName))
    return false;
  Out << Text;
  return true;
}

} // namespace quelmar
