//===- Run.cpp - Whether the run goes on ----------------------------------===//
//
// The condition that the run has not ended before the current point,
// the warns of the checks, and the places where the run ends: undefined
// behaviour, assumptions, calls that do not return, and what the
// script does not model.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Instructions.h"

using namespace llvm;

namespace quelmar {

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
  Out.define(Symbol, "Bool",
             Term::both(Term::boolean(Now), Term::boolean(Cond)).text());
  Warns.Symbols.push_back(Symbol);
}

std::string SMT2Function::alive() {
  if (MayHaveEnded)
    AliveConds.push_back(declareFresh("Bool"));
  MayHaveEnded = false;
  if (AliveConds.empty() || isFalse(Alive))
    return Alive;
  std::vector<std::string> Conds;
  Conds.reserve(AliveConds.size() + 1);
  Conds.push_back(Alive);
  Conds.insert(Conds.end(), std::make_move_iterator(AliveConds.begin()),
               std::make_move_iterator(AliveConds.end()));
  AliveConds.clear();
  Alive = name(junctionText("and", true, Conds));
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

} // namespace quelmar
