//===- NamingTest.cpp - Operand texts -------------------------------------===//

#include "TestModule.h"
#include "smt1/SMTNaming.h"

#include "llvm/IR/Constants.h"
#include "llvm/IR/Instructions.h"

using namespace llvm;
using namespace quelmar;

namespace {

TEST(Naming, IntegerConstantsAreUnsignedDecimal) {
  LLVMContext Ctx;
  struct Case {
    unsigned Width;
    const char *Value; // in base 10, may be negative
    const char *Text;
  } Cases[] = {
      {1, "1", "1"},
      {1, "0", "0"},
      {32, "-1", "4294967295"},
      {8, "-128", "128"},
      {64, "-1", "18446744073709551615"},
      {32, "0", "0"},
      {128, "18446744073709551616", "18446744073709551615"},
      {128, "7", "7"},
  };
  for (const Case &C : Cases) {
    auto *CI = ConstantInt::get(Ctx, APInt(C.Width, C.Value, 10));
    EXPECT_EQ(GetConstantName(CI), C.Text) << "i" << C.Width << " " << C.Value;
  }
}

TEST(Naming, ValueKinds) {
  LLVMContext Ctx;
  auto M = parse(Ctx, R"(
@g = global i32 0
define i32 @f(i32 %n, i32, ptr %p) {
entry:
  %sum = add i32 %n, 1
  %l = load i32, ptr %p
  %c = trunc i32 %l to i8
  ret i32 %sum
}
)");
  ASSERT_TRUE(M);
  Function *F = M->getFunction("f");
  BasicBlock &Entry = F->getEntryBlock();
  auto It = Entry.begin();
  Instruction *Sum = &*It++;
  Instruction *Load = &*It++;
  Instruction *Cast = &*It++;

  InstNameMap Names;
  Names[Sum] = "x_4";
  Names[Load] = ""; // an empty entry counts as none

  EXPECT_EQ(valueName(F->getArg(0), Names), "n");
  EXPECT_EQ(valueName(F->getArg(1), Names), "undef_Value");
  EXPECT_EQ(valueName(&Entry, Names), "entry");
  EXPECT_EQ(valueName(Sum, Names), "x_4");
  EXPECT_EQ(valueName(Load, Names), "undef_Instruction");
  EXPECT_EQ(valueName(Cast, Names), "undef_Instruction");
  EXPECT_EQ(valueName(M->getGlobalVariable("g"), Names), "undef_Constant");
  EXPECT_EQ(valueName(F, Names), "undef_Constant");

  Type *I32 = Type::getInt32Ty(Ctx);
  const Value *Constants[] = {
      ConstantFP::get(Type::getDoubleTy(Ctx), 1.0),
      ConstantPointerNull::get(PointerType::get(Ctx, 0)),
      UndefValue::get(I32),
      PoisonValue::get(I32),
      ConstantExpr::getPtrToInt(M->getGlobalVariable("g"), I32),
      ConstantAggregateZero::get(FixedVectorType::get(I32, 2)),
  };
  for (const Value *C : Constants)
    EXPECT_EQ(valueName(C, Names), "undef_Constant");
}

} // namespace
