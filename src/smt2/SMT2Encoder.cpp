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

/// Instructions whose integer results the encoding defines exactly, with
/// the poison their flags add; any other instruction's result is free.
bool isModelled(const Instruction &I) {
  if (!I.getType()->isIntOrPtrTy())
    return false;
  switch (I.getOpcode()) {
  case Instruction::Trunc:
  case Instruction::ZExt:
  case Instruction::SExt:
  case Instruction::PtrToInt:
  case Instruction::IntToPtr:
  case Instruction::AddrSpaceCast:
  case Instruction::BitCast:
  case Instruction::ICmp:
    return I.getOperand(0)->getType()->isIntOrPtrTy();
  default:
    return isa<BinaryOperator>(I);
  }
}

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
  Out.declare(Name, Sort);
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
  Out.define(Name, "Bool", Expr);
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
  Out.define(Names.value(&I), *termSort(I.getType()), Expr);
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
  const TargetLibraryInfo *TLI = Mem.libraryInfo();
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
  Out.comment("function " + std::to_string(Plan.Index) + ": " +
              printableText(F->getName()));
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
    Out.define(Alive, "Bool", Reached);
    joinMemory();
    for (Instruction &I : *B) {
      Current = Visited = &I;
      if (changedByFastMath(I))
        leaveFree(I);
      else
        visit(I);
    }
    Mem.endBlock(B);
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
  Theories.Arrays = Mem.usesArrays();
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
  if (isa<FreezeInst>(I) || isa<LoadInst>(I) || isa<AllocaInst>(I) ||
      Mem.isHeapBlock(&I) || layoutOf(I.getType()) || ScalarParts.count(&I))
    return;
  if (std::optional<FloatOperation> Op = floatOperation(I)) {
    Ops.append(Op->Args.begin(), Op->Args.end());
    return;
  }
  if (auto *Sel = dyn_cast<SelectInst>(&I)) {
    if (sortOf(I.getType()))
      Ops.append(
          {Sel->getCondition(), Sel->getTrueValue(), Sel->getFalseValue()});
    return;
  }
  if (auto *Phi = dyn_cast<PHINode>(&I)) {
    for (unsigned K = 0, E = Phi->getNumIncomingValues(); K < E; ++K)
      if (Reachable.count(Phi->getIncomingBlock(K)))
        Ops.push_back(Phi->getIncomingValue(K));
    return;
  }
  if (auto *Call = dyn_cast<CallBase>(&I)) {
    if (const IntrinsicRow *Row = encodedIntrinsic(*Call)) {
      if (Row->Poison == ExtraPoison::None)
        Ops.append(Call->arg_begin(), Call->arg_end());
      else
        Ops.push_back(Call->getArgOperand(0));
    }
    return;
  }
  if (auto *EV = dyn_cast<ExtractValueInst>(&I)) {
    auto *Call = dyn_cast<CallBase>(EV->getAggregateOperand());
    if (Call && EV->getNumIndices() == 1 && overflowRow(*Call)) {
      Ops.append(Call->arg_begin(), Call->arg_end());
      return;
    }
  }
  Ops.append(I.op_begin(), I.op_end());
}

std::string SMT2Function::propagate(ArrayRef<Value *> Ops,
                                    const std::vector<std::string> &Extra) {
  std::vector<std::string> Terms;
  auto Add = [&](const std::string &T) {
    if (T == "true")
      Terms.assign(1, T);
    else if (T != "false" && !(Terms.size() == 1 && Terms[0] == "true") &&
             llvm::find(Terms, T) == Terms.end())
      Terms.push_back(T);
  };
  for (Value *Op : Ops)
    Add(poison(Op));
  for (const std::string &T : Extra)
    Add(T);
  return disjunction(Terms);
}

std::vector<std::string> SMT2Function::flagConditions(Instruction &I) {
  std::vector<std::string> C;
  if (!sortOf(I.getType()) || !sortOf(I.getOperand(0)->getType()))
    return C;
  unsigned Op = I.getOpcode();
  auto *Bin = dyn_cast<BinaryOperator>(&I);
  switch (Op) {
  case Instruction::Add:
  case Instruction::Sub:
  case Instruction::Mul:
    for (bool Signed : {true, false})
      if (Signed ? I.hasNoSignedWrap() : I.hasNoUnsignedWrap())
        C.push_back(wraps(intOp(Op), Signed, bvOperand(I.getOperand(0)),
                          bvOperand(I.getOperand(1)), widthOf(I.getType())));
    return C;
  case Instruction::Shl:
  case Instruction::LShr:
  case Instruction::AShr: {
    std::string X = bvOperand(I.getOperand(0)), S = bvOperand(I.getOperand(1));
    unsigned N = widthOf(I.getType());
    C.push_back(app("bvuge", S, bvLiteral(N, N)));
    // Shifting back must give the operand again.
    auto Back = [&](const char *There, const char *Again) {
      C.push_back(app("distinct", app(Again, app(There, X, S), S), X));
    };
    if (Op == Instruction::Shl) {
      if (I.hasNoUnsignedWrap())
        Back("bvshl", "bvlshr");
      if (I.hasNoSignedWrap())
        Back("bvshl", "bvashr");
    } else if (I.isExact()) {
      Back(Op == Instruction::LShr ? "bvlshr" : "bvashr", "bvshl");
    }
    return C;
  }
  case Instruction::UDiv:
  case Instruction::SDiv:
    if (I.isExact()) {
      unsigned N = widthOf(I.getType());
      C.push_back(
          app("distinct",
              app(Op == Instruction::UDiv ? "bvurem" : "bvsrem",
                  bvOperand(I.getOperand(0)), bvOperand(I.getOperand(1))),
              bvLiteral(0, N)));
    }
    return C;
  case Instruction::Or:
    if (Bin && cast<PossiblyDisjointInst>(Bin)->isDisjoint()) {
      unsigned N = widthOf(I.getType());
      C.push_back(app(
          "distinct",
          app("bvand", bvOperand(I.getOperand(0)), bvOperand(I.getOperand(1))),
          bvLiteral(0, N)));
    }
    return C;
  case Instruction::ZExt:
    if (I.hasNonNeg()) {
      unsigned N = widthOf(I.getOperand(0)->getType());
      C.push_back(bvToBool(extract(N - 1, N - 1, bvOperand(I.getOperand(0)))));
    }
    return C;
  case Instruction::Trunc: {
    // The truncation must keep the value, read unsigned (nuw) or signed
    // (nsw).
    Value *X = I.getOperand(0);
    unsigned From = widthOf(X->getType()), To = widthOf(I.getType());
    std::string V = bvOperand(X), T = extract(To - 1, 0, V);
    if (I.hasNoUnsignedWrap())
      C.push_back(app("distinct", extend("zero_extend", From - To, T), V));
    if (I.hasNoSignedWrap())
      C.push_back(app("distinct", extend("sign_extend", From - To, T), V));
    return C;
  }
  default:
    return C;
  }
}

std::string SMT2Function::poisonOfInstruction(Instruction &I) {
  std::string P = poisonOfOperation(I);
  std::vector<std::string> C = floatPoisonConditions(I);
  if (C.empty() || P == "true")
    return P;
  if (P != "false")
    C.insert(C.begin(), P);
  return disjunction(C);
}

std::string SMT2Function::poisonOfOperation(Instruction &I) {
  if (isa<FreezeInst>(I) || isa<AllocaInst>(I) || Mem.isHeapBlock(&I))
    return "false";
  if (layoutOf(I.getType()))
    return disjunction(leafPoison(&I));
  if (std::optional<std::string> P = scalarPartPoison(I))
    return *P;
  if (auto *L = dyn_cast<LoadInst>(&I))
    return poisonOfLoad(*L);
  if (auto *GEP = dyn_cast<GetElementPtrInst>(&I);
      GEP && GEP->getType()->isPointerTy())
    return poisonOfGEP(*GEP);
  if (std::optional<FloatOperation> Op = floatOperation(I))
    return propagate(Op->Args); // and what floatPoisonConditions adds
  if (auto *Sel = dyn_cast<SelectInst>(&I)) {
    if (!sortOf(I.getType()))
      return freePoison(&I);
    std::string C = poison(Sel->getCondition());
    std::string T = poison(Sel->getTrueValue());
    std::string E = poison(Sel->getFalseValue());
    std::string Arm = T == E ? T : ite(operand(Sel->getCondition()), T, E);
    if (C == "false")
      return Arm;
    return Arm == "false" ? C : app("or", C, Arm);
  }
  if (auto *Phi = dyn_cast<PHINode>(&I)) {
    // The poison of the incoming edge, chosen as the value is.
    std::vector<std::pair<std::string, std::string>> Choices;
    bool Any = false;
    for (unsigned K = 0, E = Phi->getNumIncomingValues(); K < E; ++K) {
      BasicBlock *From = Phi->getIncomingBlock(K);
      if (!Reachable.count(From))
        continue;
      Choices.push_back({EdgeGuards.lookup({From, Phi->getParent()}),
                         poison(Phi->getIncomingValue(K))});
      Any |= Choices.back().second != "false";
    }
    if (!Any || !sortOf(I.getType()))
      return Any || Choices.empty() ? freePoison(&I) : "false";
    std::string Expr;
    for (size_t K = 0; K + 1 < Choices.size(); ++K)
      Expr += "(ite " + Choices[K].first + " " + Choices[K].second + " ";
    Expr += Choices.back().second;
    Expr.append(Choices.size() - 1, ')');
    return Expr;
  }
  if (auto *Call = dyn_cast<CallBase>(&I)) {
    if (auto *II = dyn_cast<IntrinsicInst>(Call))
      if (std::optional<std::string> P =
              intrinsicPoison(*Call, II->getIntrinsicID()))
        return *P;
    // The initial value of a local not written yet is an input.
    if (isUninitValueCall(*Call))
      return "false";
    return isGuaranteedNotToBeUndefOrPoison(&I) ? "false" : freePoison(&I);
  }
  if (auto *EV = dyn_cast<ExtractValueInst>(&I)) {
    auto *Call = dyn_cast<CallBase>(EV->getAggregateOperand());
    if (Call && EV->getNumIndices() == 1 &&
        overflowPart(*Call, EV->getIndices()[0])) {
      std::vector<Value *> Args(Call->arg_begin(), Call->arg_end());
      return propagate(Args);
    }
  }
  std::vector<Value *> Ops(I.op_begin(), I.op_end());
  if (isModelled(I) && sortOf(I.getType()))
    return propagate(Ops, flagConditions(I));
  // Not modelled: exact where LLVM knows that the result is poison just
  // when an operand is, free otherwise (fast-math flags are added above).
  bool Propagates =
      !canCreatePoison(cast<Operator>(&I), !isa<FPMathOperator>(I));
  for (Use &U : I.operands())
    Propagates &= propagatesPoison(U);
  if (Propagates)
    return propagate(Ops);
  return isGuaranteedNotToBeUndefOrPoison(&I) ? "false" : freePoison(&I);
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
  Out.comment(Symbol + ": " + What + " in '" + printableText(F->getName()) +
              "': " + printableText(StringRef(OS.str()).ltrim()));
  std::string Now = alive();
  std::string Expr = Cond == "true" ? Now : app("and", Now, Cond);
  Out.define(Symbol, "Bool", Expr);
  Warns.Symbols.push_back(Symbol);
}

std::string SMT2Function::alive() {
  if (MayHaveEnded)
    AliveConds.push_back(declareFresh("Bool"));
  MayHaveEnded = false;
  if (AliveConds.empty() || Alive == "false")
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
  if (U == "false" || EndedByCall)
    return;
  if (Checks.CheckUB)
    checkWarn("ub_", Warns.NumUB++, U, I, What);
  endRun(U);
}

void SMT2Function::endRun(const std::string &U) {
  if (U == "false")
    return;
  if (U == "true") {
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
  if (P == "true")
    False = declareFresh("Bool");
  else if (P != "false")
    False = ite(P, declareFresh("Bool"), False);
  endRun(False);
}

void SMT2Function::visitInstruction(Instruction &I) {
  leaveFree(I);
  if (!I.isTerminator() && !isAssumeLikeIntrinsic(&I) &&
      !isSafeToSpeculativelyExecute(&I))
    mayEndRun(I);
}

void SMT2Function::visitUnreachableInst(UnreachableInst &I) {
  endRunIf("true", I, "unreachable reached");
}

void SMT2Function::addEdges(
    const std::vector<std::pair<BasicBlock *, std::string>> &Edges) {
  std::vector<BasicBlock *> Targets;
  DenseMap<BasicBlock *, std::vector<std::string>> Conditions;
  for (const auto &[Target, Cond] : Edges) {
    auto &C = Conditions[Target];
    if (C.empty())
      Targets.push_back(Target);
    C.push_back(Cond);
  }
  std::string Now = alive();
  flushDeclarations();
  for (BasicBlock *Target : Targets) {
    std::string Cond = disjunction(Conditions[Target]);
    std::string Guard = Now;
    if (Cond != "true") {
      Guard = Names.fresh();
      Out.define(Guard, "Bool", "(and " + Now + " " + Cond + ")");
    }
    EdgeGuards[{Block, Target}] = Guard;
    Incoming[Target].push_back(Guard);
  }
}

void SMT2Function::addSelectedEdges(const std::vector<BasicBlock *> &Targets) {
  if (SmallPtrSet<BasicBlock *, 4>(Targets.begin(), Targets.end()).size() > 1)
    approximate(*Current, FreeChoice);
  std::vector<std::pair<BasicBlock *, std::string>> Edges;
  if (Targets.size() == 1) {
    Edges.push_back({Targets[0], "true"});
  } else if (!Targets.empty()) {
    std::string Selector = declareFresh("(_ BitVec 32)");
    std::vector<std::string> Chosen;
    for (size_t K = 0; K + 1 < Targets.size(); ++K) {
      Chosen.push_back("(= " + Selector + " " + bvLiteral(K, 32) + ")");
      Edges.push_back({Targets[K], Chosen.back()});
    }
    Edges.push_back({Targets.back(), app("not", disjunction(Chosen))});
  }
  addEdges(Edges);
}

void SMT2Function::visitBranchInst(BranchInst &I) {
  if (!I.isConditional())
    return addEdges({{I.getSuccessor(0), "true"}});
  endRunIf(poison(I.getCondition()), I, "branch on poison");
  std::string C = operand(I.getCondition());
  addEdges({{I.getSuccessor(0), C}, {I.getSuccessor(1), app("not", C)}});
}

void SMT2Function::visitSwitchInst(SwitchInst &I) {
  endRunIf(poison(I.getCondition()), I, "switch on poison");
  std::string C = operand(I.getCondition());
  std::vector<std::pair<BasicBlock *, std::string>> Edges;
  std::vector<std::string> Matches;
  for (auto &Case : I.cases()) {
    Matches.push_back("(= " + C + " " + operand(Case.getCaseValue()) + ")");
    Edges.push_back({Case.getCaseSuccessor(), Matches.back()});
  }
  Edges.push_back({I.getDefaultDest(), Matches.empty()
                                           ? std::string("true")
                                           : app("not", disjunction(Matches))});
  addEdges(Edges);
}

void SMT2Function::visitIndirectBrInst(IndirectBrInst &I) {
  endRunIf(poison(I.getAddress()), I, "indirect branch on poison");
  std::vector<BasicBlock *> Targets;
  for (unsigned K = 0, E = I.getNumDestinations(); K < E; ++K)
    Targets.push_back(I.getDestination(K));
  addSelectedEdges(Targets);
}

void SMT2Function::visitPHINode(PHINode &I) {
  if (!termSort(I.getType()))
    return;
  bool Composite = layoutOf(I.getType());
  // The value of the incoming edge whose guard holds; the last reachable
  // one otherwise (the block is then not reached, or that edge is taken).
  std::vector<std::pair<std::string, std::string>> Choices;
  for (unsigned K = 0, E = I.getNumIncomingValues(); K < E; ++K) {
    BasicBlock *From = I.getIncomingBlock(K);
    if (!Reachable.count(From))
      continue;
    Value *V = I.getIncomingValue(K);
    Choices.push_back({EdgeGuards.lookup({From, Block}),
                       Composite ? compositeOperand(V) : operand(V)});
  }
  if (Choices.empty())
    return leaveFree(I);
  // Written outwards in, so that the text grows linearly with the pairs.
  std::string Expr;
  for (size_t K = 0; K + 1 < Choices.size(); ++K)
    Expr += "(ite " + Choices[K].first + " " + Choices[K].second + " ";
  Expr += Choices.back().second;
  Expr.append(Choices.size() - 1, ')');
  define(I, Expr);
}

void SMT2Function::visitBinaryOperator(BinaryOperator &I) {
  if (encodeFloat(I))
    return;
  const char *Op = intOp(I.getOpcode());
  if (!sortOf(I.getType()) || !Op || !I.getType()->isIntegerTy())
    return visitInstruction(I); // ppc_fp128, vectors
  Value *A = I.getOperand(0), *B = I.getOperand(1);
  switch (I.getOpcode()) {
  case Instruction::UDiv:
  case Instruction::URem:
  case Instruction::SDiv:
  case Instruction::SRem: {
    // Division by zero, and signed division of the minimum by -1, are
    // undefined; so is either where the operands may be poison.
    unsigned N = widthOf(I.getType());
    std::string Y = bvOperand(B);
    std::vector<std::string> U = {poison(B), app("=", Y, bvLiteral(0, N))};
    if (I.getOpcode() == Instruction::SDiv ||
        I.getOpcode() == Instruction::SRem) {
      std::string Min =
          app("=", bvOperand(A), bvLiteral(APInt::getSignedMinValue(N)));
      std::string PA = poison(A);
      U.push_back(app("and", app("=", Y, bvLiteral(APInt::getAllOnes(N))),
                      PA == "false" ? Min : app("or", PA, Min)));
    }
    if (U[0] == "false")
      U.erase(U.begin());
    endRunIf(disjunction(U), I, "division by zero or overflow");
    break;
  }
  case Instruction::Add:
  case Instruction::Sub:
  case Instruction::Mul:
  case Instruction::Shl:
    if (Checks.CheckOverflow &&
        (I.hasNoSignedWrap() || I.hasNoUnsignedWrap())) {
      std::vector<std::string> C = flagConditions(I);
      if (I.getOpcode() == Instruction::Shl)
        C.erase(C.begin()); // the shift amount is not an overflow
      checkWarn("ovf_", Warns.NumOverflow++, disjunction(C), I,
                "arithmetic overflow");
    }
    break;
  default:
    break;
  }
  if (!isBool(I.getType()))
    return define(I, app(Op, operand(A), operand(B)));
  switch (I.getOpcode()) {
  case Instruction::And:
    return define(I, app("and", operand(A), operand(B)));
  case Instruction::Or:
    return define(I, app("or", operand(A), operand(B)));
  case Instruction::Xor:
    return define(I, app("xor", operand(A), operand(B)));
  default:
    return define(I, bvToBool(app(Op, bvOperand(A), bvOperand(B))));
  }
}

void SMT2Function::visitUnaryOperator(UnaryOperator &I) {
  // fneg flips the sign bit; the double-double format has no single one.
  Type *T = I.getType();
  if (I.getOpcode() != Instruction::FNeg || !sortOf(T) || T->isPPC_FP128Ty())
    return visitInstruction(I);
  define(I, app("bvxor", operand(I.getOperand(0)),
                bvLiteral(APInt::getSignMask(widthOf(T)))));
}

void SMT2Function::visitICmpInst(ICmpInst &I) {
  if (!sortOf(I.getType()))
    return visitInstruction(I); // a vector comparison
  const char *Op = icmpOp(I.getPredicate());
  Value *A = I.getOperand(0), *B = I.getOperand(1);
  if (isBool(A->getType()) && !I.isEquality())
    return define(I, app(Op, bvOperand(A), bvOperand(B)));
  define(I, app(Op, operand(A), operand(B)));
}

void SMT2Function::visitFCmpInst(FCmpInst &I) {
  if (!sortOf(I.getType()))
    return visitInstruction(I);
  if (encodeFloat(I))
    return;
  if (I.getPredicate() == CmpInst::FCMP_FALSE)
    return define(I, "false");
  if (I.getPredicate() == CmpInst::FCMP_TRUE)
    return define(I, "true");
  leaveFree(I);
}

void SMT2Function::visitSelectInst(SelectInst &I) {
  if (!sortOf(I.getType()))
    return layoutOf(I.getType()) ? visitCompositeSelect(I)
                                 : visitInstruction(I);
  std::string C = operand(I.getCondition());
  std::string T = operand(I.getTrueValue());
  define(I, ite(C, T, operand(I.getFalseValue())));
}

std::string SMT2Function::integerResize(Value *V, Type *To) {
  unsigned From = widthOf(V->getType()), Width = widthOf(To);
  std::string X = bvOperand(V);
  if (Width < From)
    X = extract(Width - 1, 0, X);
  else
    X = extend("zero_extend", Width - From, X);
  return isBool(To) ? bvToBool(X) : X;
}

void SMT2Function::visitCastInst(CastInst &I) {
  Type *To = I.getType();
  Value *V = I.getOperand(0);
  Type *From = V->getType();
  if (!sortOf(To) || !sortOf(From))
    return visitCompositeCast(I);
  unsigned ToWidth = widthOf(To), FromWidth = widthOf(From);
  switch (I.getOpcode()) {
  case Instruction::Trunc:
    if (Checks.CheckOverflow && (I.hasNoSignedWrap() || I.hasNoUnsignedWrap()))
      checkWarn("ovf_", Warns.NumOverflow++, disjunction(flagConditions(I)), I,
                "truncation overflow");
    return define(I, integerResize(V, To));
  case Instruction::ZExt:
  case Instruction::PtrToInt:
  case Instruction::IntToPtr:
  case Instruction::AddrSpaceCast:
    return define(I, integerResize(V, To));
  case Instruction::SExt:
    if (isBool(From))
      return define(I, ite(operand(V), bvLiteral(APInt::getAllOnes(ToWidth)),
                           bvLiteral(0, ToWidth)));
    return define(I, extend("sign_extend", ToWidth - FromWidth, operand(V)));
  case Instruction::BitCast:
    // The same bits: floating-point values are their bit patterns.
    if (*sortOf(To) == *sortOf(From))
      return define(I, operand(V));
    return leaveFree(I);
  default:
    // Conversions to and from floating point.
    if (!encodeFloat(I))
      leaveFree(I); // ppc_fp128
    return;
  }
}

void SMT2Function::visitFreezeInst(FreezeInst &I) {
  // The operand where it is not poison, an arbitrary value where it is.
  Value *V = I.getOperand(0);
  std::optional<std::string> Sort = sortOf(I.getType());
  if (!Sort)
    return layoutOf(I.getType()) ? visitCompositeFreeze(I)
                                 : visitInstruction(I);
  std::string P = poison(V);
  if (P == "false")
    return define(I, operand(V));
  if (P == "true") {
    leaveArbitrary(I);
    return;
  }
  std::string X = operand(V);
  define(I, ite(P, declareFresh(*Sort), X));
}

const IntrinsicRow *SMT2Function::overflowRow(CallBase &Call) const {
  auto *II = dyn_cast<IntrinsicInst>(&Call);
  const IntrinsicRow *Row = II ? findIntrinsic(II->getIntrinsicID()) : nullptr;
  if (!Row || Row->Family != IntrinsicFamily::WithOverflow ||
      !Call.getArgOperand(0)->getType()->isIntegerTy()) // not vectors
    return nullptr;
  return Row;
}

const IntrinsicRow *SMT2Function::encodedIntrinsic(CallBase &Call) const {
  auto *II = dyn_cast<IntrinsicInst>(&Call);
  const IntrinsicRow *Row = II ? findIntrinsic(II->getIntrinsicID()) : nullptr;
  Type *T = Call.getType();
  if (!Row || Row->Family == IntrinsicFamily::WithOverflow ||
      !T->isIntegerTy() ||
      (Row->Family == IntrinsicFamily::ByteSwap && widthOf(T) % 16))
    return nullptr;
  return Row;
}

std::optional<std::string> SMT2Function::overflowPart(CallBase &Call,
                                                      unsigned Part) {
  const IntrinsicRow *Row = overflowRow(Call);
  if (!Row)
    return std::nullopt;
  Value *A = Call.getArgOperand(0), *B = Call.getArgOperand(1);
  std::string Args[] = {bvOperand(A), bvOperand(B)};
  unsigned N = widthOf(A->getType());
  if (Part != 0)
    return overflowTerm(*Row, Args, N);
  std::string R = *intrinsicTerm(*Row, Args, N);
  return isBool(A->getType()) ? bvToBool(R) : R;
}

void SMT2Function::visitExtractValueInst(ExtractValueInst &I) {
  auto *Call = dyn_cast<CallBase>(I.getAggregateOperand());
  if (Call && I.getNumIndices() == 1 && sortOf(I.getType()))
    if (std::optional<std::string> E = overflowPart(*Call, I.getIndices()[0]))
      return define(I, *E);
  if (!extractPart(I))
    visitInstruction(I);
}

std::optional<std::string> SMT2Function::intrinsicPoison(CallBase &I,
                                                         Intrinsic::ID ID) {
  const IntrinsicRow *Row = encodedIntrinsic(I);
  if (!Row)
    return std::nullopt;
  std::vector<Value *> Args(I.arg_begin(), I.arg_end());
  if (Row->Poison == ExtraPoison::None)
    return propagate(Args);
  // The flag argument says whether the result may be poison.
  auto *Flag = dyn_cast<ConstantInt>(I.getArgOperand(1));
  std::string Extra =
      Flag && Flag->isOne()
          ? extraPoisonTerm(*Row, bvOperand(Args[0]), widthOf(I.getType()))
          : std::string("false");
  return propagate({Args[0]}, {Extra});
}

std::optional<std::string> SMT2Function::intrinsic(CallBase &I,
                                                   Intrinsic::ID ID) {
  Type *T = I.getType();
  const IntrinsicRow *Row = encodedIntrinsic(I);
  if (!Row)
    return std::nullopt;
  unsigned N = widthOf(T);
  // The result of a pass-through, or of a count of one bit, is the argument
  // as it stands.
  if (Row->Family == IntrinsicFamily::PassThrough ||
      (Row->Family == IntrinsicFamily::PopCount && N == 1))
    return operand(I.getArgOperand(0));
  std::vector<std::string> Args;
  for (Value *A : I.args())
    if (A->getType() == T)
      Args.push_back(bvOperand(A));
  std::optional<std::string> R = intrinsicTerm(*Row, Args, N);
  return R && isBool(T) ? bvToBool(*R) : R;
}

void SMT2Function::callArgumentsDefined(CallBase &I) {
  std::vector<std::string> U;
  if (!isa<Function>(I.getCalledOperand()) && !I.isInlineAsm())
    U.push_back(poison(I.getCalledOperand()));
  for (unsigned K = 0, E = I.arg_size(); K < E; ++K)
    if (I.isPassingUndefUB(K))
      U.push_back(poison(I.getArgOperand(K)));
  llvm::erase(U, "false");
  endRunIf(disjunction(U), I, "poison passed as a noundef argument");
}

void SMT2Function::visitCallBase(CallBase &I) {
  if (std::optional<Marker> Mark = Markers.find(&I)) {
    // A marker holds exactly when the run reaches it. A cut is declared, so
    // that a model shows which cuts its run reaches.
    std::string Now = alive();
    flushDeclarations();
    std::string Symbol = Mark->symbol();
    if (Mark->Kind == CallKind::Cut) {
      Out.declare(Symbol, "Bool");
      Out.assertion("(= " + Symbol + " " + Now + ")");
    } else
      Out.define(Symbol, "Bool", Now);
    // A function taken as a marker by name may return a value: an input,
    // even where it is one of the C library's.
    leaveArbitrary(I);
    return endRunAfter(I);
  }
  if (Markers.classify(I) == CallKind::Assume) {
    // Like a marker, its arguments are not passed to a body: no undefined
    // behaviour of the call.
    assumeCall(I);
    leaveArbitrary(I);
    return endRunAfter(I);
  }
  if (auto *CallBr = dyn_cast<CallBrInst>(&I)) {
    // Inline assembly may do anything, ending the run among it.
    leaveFree(I);
    mayEndRun(I);
    havocMemory(I);
    std::vector<BasicBlock *> Targets;
    for (unsigned K = 0, E = CallBr->getNumSuccessors(); K < E; ++K)
      Targets.push_back(CallBr->getSuccessor(K));
    return addSelectedEdges(Targets);
  }
  if (auto *II = dyn_cast<IntrinsicInst>(&I)) {
    Intrinsic::ID ID = II->getIntrinsicID();
    if (ID == Intrinsic::assume) {
      // The run ends where an assumption does not hold.
      Value *C = II->getArgOperand(0);
      std::string P = poison(C), Holds = operand(C);
      std::string Fails = Holds == "true"    ? std::string("false")
                          : Holds == "false" ? std::string("true")
                                             : app("not", Holds);
      if (P != "false")
        Fails = Fails == "false" ? P : app("or", P, Fails);
      return endRunIf(Fails, I, "assumption does not hold");
    }
    if (encodeFloat(I)) {
      callArgumentsDefined(I);
      return;
    }
    if (sortOf(I.getType()))
      if (std::optional<std::string> E = intrinsic(I, ID)) {
        callArgumentsDefined(I);
        return define(I, *E);
      }
    if (overflowRow(I)) {
      // Its parts are encoded where they are taken out, or used.
      callArgumentsDefined(I);
      return;
    }
  }
  if (memoryCall(I))
    return;
  callArgumentsDefined(I);
  if (endsRun(I)) {
    leaveFree(I);
    return endRunAfter(I);
  }
  if (encodeFloat(I)) {
    // A function of the C library that is an operation on floats; it may
    // set errno.
    if (writesVisibleMemory(I))
      havocMemory(I);
    return;
  }
  visitInstruction(I);
  if (writesVisibleMemory(I))
    havocMemory(I);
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

ScriptTheories
encodeFunction(ScriptSink &Out, SMT2Names &Names, const DataLayout &DL,
               const MarkerNumbering &Markers, const SMT2Options &Options,
               CheckWarns &Warns, const FunctionPlan &Plan,
               std::vector<Approximation> &Approximate,
               ArrayRef<ReportedUse> Report, std::vector<ValueTerms> *Reported,
               MemoryFrame *Frame) {
  return SMT2Function(Out, Names, DL, Markers, Options, Warns, Approximate,
                      Frame)
      .encode(Plan, Report, Reported);
}

} // namespace quelmar
