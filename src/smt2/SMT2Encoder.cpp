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
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Terms.h"
#include "support/Text.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/DataLayout.h"
#include "llvm/IR/InstVisitor.h"
#include "llvm/IR/Instructions.h"

#include <optional>
#include <vector>

using namespace llvm;

namespace quelmar {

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

bool hasScalarSort(Type *T) {
  return T->isIntegerTy() || T->isPointerTy() || T->isFloatingPointTy();
}

std::optional<std::string> scalarSort(Type *T, const DataLayout &DL) {
  if (T->isIntegerTy(1))
    return std::string("Bool");
  if (hasScalarSort(T))
    return concat({"(_ BitVec ", Decimal(scalarWidth(T, DL)), ")"});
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

ScriptTheories encodeFunction(const EncodingContext &Ctx,
                              const FunctionPlan &Plan,
                              ArrayRef<ReportedUse> Report,
                              std::vector<ValueTerms> *Reported) {
  return SMT2Function(Ctx).encode(Plan, Report, Reported);
}

} // namespace quelmar
