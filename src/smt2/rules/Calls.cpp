//===- Calls.cpp - Calls --------------------------------------------------===//
//
// Markers and assumptions, the intrinsics encoded exactly (with the
// poison their flags add) and the *.with.overflow ones, and the calls
// whose result is an input or free; the calls that touch memory are
// memory/'s, those that are operations on floats float/'s. Passing poison
// to a noundef parameter is undefined behaviour; the address of a heap
// block is never poison.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/IntrinsicInst.h"

using namespace llvm;

namespace quelmar {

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
      std::string Fails = isTrue(Holds)    ? std::string("false")
                          : isFalse(Holds) ? std::string("true")
                                           : app("not", Holds);
      Fails = Term::either(Term::boolean(P), Term::boolean(Fails)).text();
      return endRunIf(Fails, I, "assumption does not hold");
    }
    if (encodeFloat(I)) {
      callArgumentsDefined(I);
      return;
    }
    if (hasSort(I.getType()))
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
    Mem.checkLeaks(I, /*EntryReturns=*/false);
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

void SMT2Function::callOperands(Instruction &I, SmallVectorImpl<Value *> &Ops) {
  auto &Call = cast<CallBase>(I);
  if (const IntrinsicRow *Row = encodedIntrinsic(Call)) {
    if (Row->Poison == ExtraPoison::None)
      Ops.append(Call.arg_begin(), Call.arg_end());
    else
      Ops.push_back(Call.getArgOperand(0));
  }
}

std::string SMT2Function::callPoison(Instruction &I) {
  auto *Call = cast<CallBase>(&I);
  if (auto *II = dyn_cast<IntrinsicInst>(Call))
    if (std::optional<std::string> P =
            intrinsicPoison(*Call, II->getIntrinsicID()))
      return *P;
  // The initial value of a local not written yet is an input.
  if (isUninitValueCall(*Call))
    return "false";
  return isGuaranteedNotToBeUndefOrPoison(&I) ? "false" : freePoison(&I);
}

std::vector<std::string> SMT2Function::callLeafPoison(Instruction &I) {
  auto &Call = cast<CallBase>(I);
  if (!overflowRow(Call))
    return freeLeafPoison(&I);
  // The result and the overflow flag of a *.with.overflow call.
  std::vector<Value *> Args(Call.arg_begin(), Call.arg_end());
  return std::vector<std::string>(layoutOf(I.getType())->Leaves.size(),
                                  propagate(Args));
}

bool SMT2Function::isHeapBlock(const Instruction &I) const {
  return Mem.isHeapBlock(&I);
}

} // namespace quelmar
