//===- SMT2Encoder.cpp - The SMT-LIB 2 encoding of one function ----------===//
//
// Blocks are visited in reverse post-order, which on a loop-free function
// puts every definition before its uses, so every value is a define-fun over
// symbols already written. A block's predicate is the disjunction of the
// guards of the edges into it; an edge's guard says that the run is still
// going at its source's terminator and that the terminator takes it. Every
// place where the script is not exact is recorded as an approximation.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Encoder.h"
#include "prepare/LibraryModels.h"
#include "smt2/SMT2Function.h"
#include "smt2/SMT2Intrinsics.h"
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Terms.h"
#include "smt2/Term.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/DataLayout.h"
#include "llvm/IR/DebugInfoMetadata.h"
#include "llvm/IR/InstVisitor.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Operator.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// Constants whose free symbols stand for undef or poison: inputs.
bool isInputConstant(const Constant *C) {
  if (isa<UndefValue>(C) || isa<ConstantData>(C))
    return true;
  if (!isa<ConstantAggregate>(C))
    return false; // constant expressions, block addresses, ...
  for (const Use &Op : C->operands())
    if (!isInputConstant(cast<Constant>(Op.get())))
      return false;
  return true;
}

/// Appends the printable text of Name.
void appendPrintable(std::string &Text, StringRef Name) {
  if (llvm::all_of(Name, [](unsigned char C) {
        return C >= 0x20 && C < 0x7f && C != '\\';
      }))
    Text += Name;
  else
    Text += printableText(Name);
}

/// Appends how the list names the kind of I: its opcode, or what a call
/// calls.
void appendPlaceKind(std::string &Text, const Instruction &I) {
  auto *Call = dyn_cast<CallBase>(&I);
  if (!Call) {
    Text += I.getOpcodeName();
    return;
  }
  if (Call->isInlineAsm()) {
    Text += isa<CallBrInst>(I) ? "callbr (inline asm)" : "inline asm";
    return;
  }
  const Function *Callee = directCallee(*Call);
  if (!Callee) {
    Text += "indirect call";
    return;
  }
  Text += Callee->isIntrinsic() ? "intrinsic '" : "call to '";
  appendPrintable(Text, Callee->getName());
  Text += Callee->isDeclaration() ? "'" : "', not followed";
}

} // namespace

const Function *directCallee(const CallBase &Call) {
  return dyn_cast<Function>(
      Call.getCalledOperand()->stripPointerCastsAndAliases());
}

bool isExternalCall(const Instruction &I) {
  auto *Call = dyn_cast<CallBase>(&I);
  if (!Call || Call->isInlineAsm())
    return false;
  const Function *Callee = directCallee(*Call);
  return Callee && Callee->isDeclaration() && !Callee->isIntrinsic();
}

std::optional<std::string> scalarSort(Type *T, const DataLayout &DL) {
  if (T->isIntegerTy(1))
    return std::string("Bool");
  if (T->isIntegerTy() || T->isPointerTy() || T->isFloatingPointTy())
    return "(_ BitVec " + std::to_string(scalarWidth(T, DL)) + ")";
  return std::nullopt;
}

unsigned scalarWidth(Type *T, const DataLayout &DL) {
  if (T->isPointerTy())
    return DL.getPointerSizeInBits(T->getPointerAddressSpace());
  return T->getPrimitiveSizeInBits().getFixedValue();
}

std::optional<std::string> SMT2Function::sortOf(Type *T) const {
  return scalarSort(T, DL);
}

unsigned SMT2Function::widthOf(Type *T) const { return scalarWidth(T, DL); }

void SMT2Function::declare(const std::string &Name, const std::string &Sort) {
  Out << "(declare-fun " << Name << " () " << Sort << ")\n";
}

std::string SMT2Function::declareFresh(const std::string &Sort) {
  std::string Name = Names.fresh();
  Pending.push_back({Name, Sort});
  return Name;
}

void SMT2Function::flushDeclarations() {
  for (const auto &[Name, Sort] : Pending)
    declare(Name, Sort);
  Pending.clear();
}

std::string SMT2Function::name(const std::string &Expr, std::string Name) {
  if (Expr.find(' ') == std::string::npos)
    return Expr;
  if (Name.empty())
    Name = Names.fresh();
  flushDeclarations();
  Out << "(define-fun " << Name << " () Bool " << Expr << ")\n";
  return Name;
}

std::string SMT2Function::operand(Value *V) {
  if (isa<Instruction>(V))
    return Names.value(V);
  if (isa<Argument>(V))
    return Names.argument(V);
  if (auto *CI = dyn_cast<ConstantInt>(V)) {
    if (isBool(CI->getType()))
      return CI->isOne() ? "true" : "false";
    return bvLiteral(CI->getValue());
  }
  if (isa<ConstantPointerNull>(V))
    return bvLiteral(0, widthOf(V->getType()));
  if (auto *FP = dyn_cast<ConstantFP>(V))
    return bvLiteral(FP->getValueAPF().bitcastToAPInt());
  if (auto *C = dyn_cast<Constant>(V))
    if (isa<GlobalValue>(C) || isa<ConstantExpr>(C))
      if (std::optional<std::string> T = constantTerm(C))
        return *T;
  std::string Sort = *sortOf(V->getType());
  if (isa<GlobalValue>(V)) {
    // One address per global within the function.
    auto [It, New] = Globals.try_emplace(V);
    if (New) {
      It->second = Names.global(V);
      Pending.push_back({It->second, Sort});
      approximateOperand("free address of '" + Names.operandText(V) + "'");
    }
    return It->second;
  }
  // undef, poison, constant expressions, block addresses, ...
  if (!isInputConstant(cast<Constant>(V)))
    approximateOperand("free value of '" + Names.operandText(V) + "'");
  return declareFresh(Sort);
}

std::string SMT2Function::bvOperand(Value *V) {
  std::string X = operand(V);
  return isBool(V->getType()) ? boolToBV(X) : X;
}

void SMT2Function::define(Instruction &I, const std::string &Expr) {
  flushDeclarations();
  Out << "(define-fun " << Names.value(&I) << " () " << *termSort(I.getType())
      << " " << Expr << ")\n";
}

bool SMT2Function::leaveArbitrary(Instruction &I) {
  std::optional<std::string> Sort = termSort(I.getType());
  if (!Sort)
    return false;
  flushDeclarations();
  declare(Names.value(&I), *Sort);
  return true;
}

void SMT2Function::leaveFree(Instruction &I) {
  if (leaveArbitrary(I) && !isInput(I))
    approximate(I, FreeValue);
}

bool SMT2Function::isInput(const Instruction &I) const {
  if (!isExternalCall(I))
    return false;
  // A function of the C library (strlen, atoi, sin, ...) has one meaning
  // for its arguments and the memory it reads: where the script does not
  // model it, its free result and its end are approximations. Only what the
  // output functions return (a count, or EOF where the output fails) and
  // whether they return are the environment's.
  auto &Call = cast<CallBase>(I);
  if (!TLI || !isLibraryFunction(*directCallee(Call), *TLI))
    return true;
  return libraryKind(Call) == LibKind::Quiet;
}

ScriptTheories SMT2Function::encode(const FunctionPlan &Plan,
                                    ArrayRef<ReportedUse> Report,
                                    std::vector<ValueTerms> *Reported) {
  F = Plan.F;
  Names.startFunction(*F, Plan.Index);
  Reachable.insert(Plan.Order.begin(), Plan.Order.end());
  Out << "; function " << Plan.Index << ": " << printableText(F->getName())
      << "\n";
  for (Argument &A : F->args())
    if (std::optional<std::string> Sort = termSort(A.getType()))
      declare(Names.argument(&A), *Sort);
  startMemory(Plan);
  for (BasicBlock *B : Plan.Order) {
    Block = B;
    Alive = Names.block(B);
    AliveConds.clear();
    MayHaveEnded = false;
    EndedByCall = false;
    std::string Reached =
        B == &F->getEntryBlock() ? "true" : disjunction(Incoming[B]);
    Out << "(define-fun " << Alive << " () Bool " << Reached << ")\n";
    joinMemory();
    for (Instruction &I : *B) {
      Current = Visited = &I;
      if (changedByFastMath(I))
        leaveFree(I);
      else
        visit(I);
    }
    if (UsesArrays)
      MemoryAtEnd[B] = Memory;
  }
  if (Reported) {
    for (auto [V, User] : Report) {
      Current = Visited = User;
      Reported->push_back({operand(V), poison(V)});
    }
    flushDeclarations();
  }
  if (Frame)
    handOverMemory();
  handOverApproximations(Plan);
  Theories.Arrays = UsesArrays;
  return Theories;
}

//===----------------------------------------------------------------------===//
// Approximations
//===----------------------------------------------------------------------===//

void SMT2Function::approximate(Instruction &I, unsigned Why) {
  auto [It, New] = PlaceIndex.try_emplace(&I, Places.size());
  if (New) {
    // Places are made in order, but for a poison condition asked for later.
    Sorted &= &I == Visited;
    Places.push_back({&I, 0, {}});
  }
  Places[It->second].Reasons |= Why;
}

void SMT2Function::approximateOperand(std::string What) {
  approximate(*Current, 0);
  std::vector<std::string> &Ops = Places[PlaceIndex[Current]].Operands;
  if (llvm::find(Ops, What) == Ops.end())
    Ops.push_back(std::move(What));
}

std::string SMT2Function::lineText(const ListLine &L) {
  std::string Text;
  Text.reserve(128);
  appendPlaceKind(Text, *L.First);
  auto AddValues = [&] {
    const char *Separator = "'";
    for (const Instruction *V : L.Values) {
      Text += Separator;
      Separator = ", '";
      if (V->hasName()) {
        Text += '%';
        appendPrintable(Text, V->getName());
      } else {
        Text += Names.displayName(V);
      }
      Text += '\'';
    }
  };
  const char *Separator = "";
  // A free value's poison condition is part of it.
  if (L.Reasons & (FreeValue | FreePoison)) {
    Text += L.Reasons & FreeValue ? ": free value" : ": free poison condition";
    Text += L.Values.size() > 1 ? "s of " : " of ";
    AddValues();
    Separator = ", ";
  } else {
    if (!L.Values.empty()) {
      Text += ' ';
      AddValues();
    }
    Text += ": ";
  }
  auto Add = [&](StringRef Part) {
    Text += Separator;
    Text += Part;
    Separator = ", ";
  };
  for (const std::string &Op : *L.Operands)
    Add(Op);
  if (L.Reasons & FreeChoice)
    Add("free choice of the destination");
  if (L.Reasons & MayEnd)
    Add("the run may end there");
  if (L.Reasons & FreeMemory)
    Add("the memory it may write left free after it");
  return Text;
}

void SMT2Function::handOverApproximations(const FunctionPlan &Plan) {
  if (Places.empty())
    return;
  DenseMap<const BasicBlock *, unsigned> BlockIndex;
  for (BasicBlock *B : Plan.Order)
    BlockIndex[B] = BlockIndex.size();
  if (!Sorted)
    std::stable_sort(Places.begin(), Places.end(),
                     [&](const Place &A, const Place &B) {
                       unsigned BA = BlockIndex.lookup(A.I->getParent());
                       unsigned BB = BlockIndex.lookup(B.I->getParent());
                       if (BA != BB)
                         return BA < BB;
                       return A.I != B.I && A.I->comesBefore(B.I);
                     });
  // Places of one block with the same kind, reasons and source line, and
  // no operand left free, are one line naming each of their values.
  std::string Function =
      F->hasName() ? printableText(F->getName()) : Names.operandText(F);
  const BasicBlock *Last = nullptr;
  std::string BlockName;
  std::vector<ListLine> Lines;
  using LineKey =
      std::tuple<unsigned, const Value *, unsigned, const DIFile *, unsigned>;
  DenseMap<LineKey, size_t> LineOf;
  auto HandOver = [&] {
    for (const ListLine &L : Lines)
      Approximate.push_back({lineText(L), Function, BlockName,
                             sourceLocation(*L.First), L.Count});
    Lines.clear();
    LineOf.clear();
  };
  for (const Place &P : Places) {
    Instruction &I = *P.I;
    if (I.getParent() != Last) {
      HandOver();
      Last = I.getParent();
      BlockName = Names.displayName(Last);
    }
    size_t Index = Lines.size();
    if (P.Operands.empty()) {
      // What the kind says: the opcode, and for a call what it calls.
      const Value *Callee = nullptr;
      if (auto *Call = dyn_cast<CallBase>(&I))
        Callee = Call->isInlineAsm() ? Call->getCalledOperand()
                                     : directCallee(*Call);
      const DILocation *Loc = I.getDebugLoc().get();
      LineKey Key{I.getOpcode(), Callee, P.Reasons,
                  Loc && Loc->getLine() ? Loc->getFile() : nullptr,
                  Loc ? Loc->getLine() : 0};
      Index = LineOf.try_emplace(Key, Lines.size()).first->second;
    }
    if (Index == Lines.size())
      Lines.push_back({&I, P.Reasons, &P.Operands, {}, 0});
    ListLine &L = Lines[Index];
    ++L.Count;
    if (!I.getType()->isVoidTy())
      L.Values.push_back(&I);
  }
  HandOver();
}

//===----------------------------------------------------------------------===//
// Poison
//===----------------------------------------------------------------------===//

std::string SMT2Function::freePoison(Value *V) {
  auto *I = dyn_cast<Instruction>(V);
  if (I && !isInput(*I))
    approximate(*I, FreePoison);
  std::string Name =
      isa<Instruction>(V) || isa<Argument>(V) ? Names.poison(V) : Names.fresh();
  Pending.push_back({Name, "Bool"});
  return Name;
}

std::string SMT2Function::poison(Value *V) {
  if (layoutOf(V->getType()))
    return disjunction(leafPoison(V)); // a part is
  if (isa<PoisonValue>(V))
    return "true";
  if (isa<UndefValue>(V))
    return declareFresh("Bool"); // each use of undef is a value of its own
  if (isa<Constant>(V)) {
    if (isGuaranteedNotToBeUndefOrPoison(V))
      return "false";
    if (std::optional<std::string> P = constantPoison(cast<Constant>(V)))
      return *P;
    if (!isInputConstant(cast<Constant>(V)))
      approximateOperand("free poison condition of '" + Names.operandText(V) +
                         "'");
    return declareFresh("Bool");
  }
  auto It = Poison.find(V);
  if (It != Poison.end())
    return It->second;
  auto *I = dyn_cast<Instruction>(V);
  if (!I) {
    std::string P = isGuaranteedNotToBeUndefOrPoison(V)
                        ? std::string("false") // a noundef argument
                        : freePoison(V);
    Poison[V] = P;
    return P;
  }
  // The poison of the instructions it depends on comes first, from an
  // explicit stack: a chain of values is as long as the function.
  SmallVector<Instruction *, 16> Stack = {I};
  SmallVector<Value *, 8> Ops;
  while (!Stack.empty()) {
    Instruction *J = Stack.back();
    if (Poison.count(J)) {
      Stack.pop_back();
      continue;
    }
    Ops.clear();
    poisonOperands(*J, Ops);
    // Pushed last to first, so that they are done in order.
    bool Ready = true;
    for (Value *Op : llvm::reverse(Ops))
      if (auto *OpI = dyn_cast<Instruction>(Op))
        if (!Poison.count(OpI)) {
          Stack.push_back(OpI);
          Ready = false;
        }
    if (!Ready)
      continue;
    Stack.pop_back();
    // Operands left free belong to J, wherever its poison is asked for.
    Instruction *User = Current;
    Current = J;
    std::string P = poisonOfInstruction(*J);
    Current = User;
    if (P.find(' ') != std::string::npos)
      P = name(P, Names.poison(J));
    Poison[J] = P;
  }
  return Poison[I];
}

void SMT2Function::poisonOperands(Instruction &I,
                                  SmallVectorImpl<Value *> &Ops) {
  // The operands whose poison poisonOfInstruction asks for.
  const Rule &R = ruleOf(I);
  if ((R.NeverPoison && (this->*R.NeverPoison)(I)) || layoutOf(I.getType()))
    return;
  if (std::optional<FloatOperation> Op = floatOperation(I)) {
    Ops.append(Op->Args.begin(), Op->Args.end());
    return;
  }
  if (R.Operands)
    (this->*R.Operands)(I, Ops);
  else
    Ops.append(I.op_begin(), I.op_end());
}

std::string SMT2Function::propagate(ArrayRef<Value *> Ops,
                                    const std::vector<std::string> &Extra) {
  std::vector<std::string> Terms;
  auto Add = [&](const std::string &T) {
    if (isTrue(T))
      Terms.assign(1, T);
    else if (!isFalse(T) && !(Terms.size() == 1 && isTrue(Terms[0])) &&
             llvm::find(Terms, T) == Terms.end())
      Terms.push_back(T);
  };
  for (Value *Op : Ops)
    Add(poison(Op));
  for (const std::string &T : Extra)
    Add(T);
  return disjunction(Terms);
}

std::string SMT2Function::poisonOfInstruction(Instruction &I) {
  std::string P = poisonOfOperation(I);
  std::vector<std::string> C = floatPoisonConditions(I);
  if (C.empty() || isTrue(P))
    return P;
  if (!isFalse(P))
    C.insert(C.begin(), P);
  return disjunction(C);
}

std::string SMT2Function::poisonOfOperation(Instruction &I) {
  const Rule &R = ruleOf(I);
  if (R.NeverPoison && (this->*R.NeverPoison)(I))
    return "false";
  if (layoutOf(I.getType()))
    return disjunction(leafPoison(&I));
  // Floats are a family of operators, comparisons, conversions and calls.
  if (std::optional<FloatOperation> Op = floatOperation(I))
    return propagate(Op->Args); // and what floatPoisonConditions adds
  return (this->*(R.Poison ? R.Poison : &SMT2Function::operationPoison))(I);
}

//===----------------------------------------------------------------------===//
// The run
//===----------------------------------------------------------------------===//

void SMT2Function::checkWarn(const char *Prefix, unsigned Number,
                             const std::string &Cond, Instruction &I,
                             const char *What) {
  std::string Symbol = Prefix + std::to_string(Number);
  std::string Text;
  raw_string_ostream OS(Text);
  I.print(OS);
  flushDeclarations();
  Out << "; " << Symbol << ": " << What << " in '"
      << printableText(F->getName())
      << "': " << printableText(StringRef(OS.str()).ltrim()) << "\n";
  std::string Now = alive();
  Out << "(define-fun " << Symbol << " () Bool "
      << Term::both(Term::boolean(Now), Term::boolean(Cond)).text() << ")\n";
  Warns.Symbols.push_back(Symbol);
}

std::string SMT2Function::alive() {
  if (MayHaveEnded)
    AliveConds.push_back(declareFresh("Bool"));
  MayHaveEnded = false;
  if (AliveConds.empty() || isFalse(Alive))
    return Alive;
  std::string Expr = "(and " + Alive;
  for (const std::string &C : AliveConds)
    Expr += " " + C;
  AliveConds.clear();
  Alive = name(Expr + ")");
  return Alive;
}

void SMT2Function::endRunIf(const std::string &U, Instruction &I,
                            const char *What) {
  if (isFalse(U) || EndedByCall)
    return;
  if (Checks.CheckUB)
    checkWarn("ub_", Warns.NumUB++, U, I, What);
  endRun(U);
}

void SMT2Function::endRun(const std::string &U) {
  if (isFalse(U))
    return;
  if (isTrue(U)) {
    Alive = "false";
    AliveConds.clear();
    return;
  }
  AliveConds.push_back(negation(U));
}

void SMT2Function::mayEndRun(Instruction &I) {
  MayHaveEnded = true;
  // (A call that never returns ends the run exactly: endRunAfter.)
  if (!isInput(I))
    approximate(I, MayEnd);
}

void SMT2Function::endRunAfter(CallBase &I) {
  if (!endsRun(I))
    return;
  endRun("true");
  EndedByCall = true;
}

void SMT2Function::assumeCall(CallBase &I) {
  // C's truth: not zero, not null. Poison reads as an arbitrary value, as
  // freeze would make it: the run may end there or go on.
  Value *C = assumedCondition(I);
  std::string False;
  if (isa<ConstantInt>(C) || isa<ConstantPointerNull>(C))
    False = cast<Constant>(C)->isNullValue() ? "true" : "false";
  else if (isBool(C->getType()))
    False = app("not", operand(C));
  else
    False = app("=", operand(C), bvLiteral(0, widthOf(C->getType())));
  std::string P = poison(C);
  if (isTrue(P))
    False = declareFresh("Bool");
  else if (!isFalse(P))
    False = ite(P, declareFresh("Bool"), False);
  endRun(False);
}

void SMT2Function::visitInstruction(Instruction &I) {
  leaveFree(I);
  if (!I.isTerminator() && !isAssumeLikeIntrinsic(&I) &&
      !isSafeToSpeculativelyExecute(&I))
    mayEndRun(I);
}

void printApproximation(raw_ostream &OS, const Approximation &A) {
  OS << A.What << ", in function '" << A.Function << "', block '" << A.Block
     << "'";
  if (!A.Location.empty() || A.Count > 1) {
    OS << " (" << A.Location;
    if (A.Count > 1)
      OS << (A.Location.empty() ? "" : ", ") << A.Count << " places";
    OS << ")";
  }
}

ScriptTheories encodeFunction(const EncodingContext &Ctx,
                              const FunctionPlan &Plan,
                              ArrayRef<ReportedUse> Report,
                              std::vector<ValueTerms> *Reported) {
  return SMT2Function(Ctx).encode(Plan, Report, Reported);
}

} // namespace quelmar
