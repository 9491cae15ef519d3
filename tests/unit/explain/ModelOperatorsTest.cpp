//===- ModelOperatorsTest.cpp - The operator tables against LLVM ----------===//
//
// Each Boolean and bit-vector operator of the model evaluator applied to
// edge values of several widths, the expected values from LLVM's own
// arithmetic (APInt's operations that take a shift amount as an APInt,
// icmp's folding, APIntOps' rounding division) and, for division by zero,
// from SMT-LIB's definitions of the operators.
//
//===----------------------------------------------------------------------===//

#include "explain/ModelOperators.h"

#include "llvm/ADT/APInt.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/IR/Instructions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quelmar;
using llvm::APInt;
using llvm::CmpInst;
using llvm::ICmpInst;
using llvm::toString;
namespace APIntOps = llvm::APIntOps;

namespace {

/// 0, 1, all ones, the least and the greatest signed value and a pattern,
/// of width W.
std::vector<APInt> edgeValues(unsigned W) {
  return {APInt(W, 0),
          APInt(W, 1),
          APInt::getAllOnes(W),
          APInt::getSignedMinValue(W),
          APInt::getSignedMaxValue(W),
          APInt::getSplat(W, APInt(8, 0x5a)),
          APInt(W, 3)};
}

const unsigned Widths[] = {1, 3, 8, 32, 64, 65, 128};

/// Op applied to the values Args, or the evaluator's message.
std::string apply(const char *Op, const std::vector<ModelValue> &Args,
                  ModelValue &Out) {
  std::string Error;
  if (!isCoreOperator(Op))
    return "not an operator";
  if (!applyCoreOperator(Op, Args, Out, Error))
    return Error;
  return "";
}

std::vector<ModelValue> bits(std::initializer_list<APInt> Values) {
  std::vector<ModelValue> Out;
  for (const APInt &V : Values)
    Out.push_back(ModelValue::bitvec(V));
  return Out;
}

/// SMT-LIB's signed modulo: the remainder of the division rounded down,
/// so of T's sign.
APInt signedModulo(const APInt &S, const APInt &T) {
  APInt Q = APIntOps::RoundingSDiv(S, T, APInt::Rounding::DOWN);
  return S - Q * T;
}

using Binary = std::function<APInt(const APInt &, const APInt &)>;

TEST(ModelOperators, BitVectorOperatorsAsAPIntComputesThem) {
  // bvudiv by zero is all ones, bvurem, bvsrem and bvsmod by zero the
  // dividend, bvsdiv by zero 1 for a negative dividend, else all ones.
  const std::pair<const char *, Binary> Rows[] = {
      {"bvand", [](const APInt &S, const APInt &T) { return S & T; }},
      {"bvor", [](const APInt &S, const APInt &T) { return S | T; }},
      {"bvxor", [](const APInt &S, const APInt &T) { return S ^ T; }},
      {"bvnand", [](const APInt &S, const APInt &T) { return ~(S & T); }},
      {"bvnor", [](const APInt &S, const APInt &T) { return ~(S | T); }},
      {"bvxnor", [](const APInt &S, const APInt &T) { return ~(S ^ T); }},
      {"bvadd", [](const APInt &S, const APInt &T) { return S + T; }},
      {"bvsub", [](const APInt &S, const APInt &T) { return S - T; }},
      {"bvmul", [](const APInt &S, const APInt &T) { return S * T; }},
      {"bvudiv",
       [](const APInt &S, const APInt &T) {
         return T.isZero() ? APInt::getAllOnes(S.getBitWidth()) : S.udiv(T);
       }},
      {"bvurem", [](const APInt &S,
                    const APInt &T) { return T.isZero() ? S : S.urem(T); }},
      {"bvsdiv",
       [](const APInt &S, const APInt &T) {
         if (!T.isZero())
           return S.sdiv(T);
         return S.isNegative() ? APInt(S.getBitWidth(), 1)
                               : APInt::getAllOnes(S.getBitWidth());
       }},
      {"bvsrem", [](const APInt &S,
                    const APInt &T) { return T.isZero() ? S : S.srem(T); }},
      {"bvsmod",
       [](const APInt &S, const APInt &T) {
         return T.isZero() ? S : signedModulo(S, T);
       }},
      {"bvshl", [](const APInt &S, const APInt &T) { return S.shl(T); }},
      {"bvlshr", [](const APInt &S, const APInt &T) { return S.lshr(T); }},
      {"bvashr", [](const APInt &S, const APInt &T) { return S.ashr(T); }},
      {"bvcomp",
       [](const APInt &S, const APInt &T) { return APInt(1, S == T); }},
      {"concat",
       [](const APInt &S, const APInt &T) {
         unsigned W = S.getBitWidth() + T.getBitWidth();
         return S.zext(W).shl(T.getBitWidth()) | T.zext(W);
       }},
  };
  for (unsigned W : Widths)
    for (const APInt &S : edgeValues(W))
      for (const APInt &T : edgeValues(W))
        for (const auto &[Op, Expected] : Rows) {
          ModelValue Out;
          ASSERT_EQ(apply(Op, bits({S, T}), Out), "") << Op;
          ASSERT_EQ(Out.Kind, Sort::BitVec) << Op;
          APInt E = Expected(S, T);
          EXPECT_EQ(Out.V, E)
              << Op << " of width " << W << ": " << toString(S, 16, false)
              << ", " << toString(T, 16, false);
        }
}

TEST(ModelOperators, UnaryBitVectorOperators) {
  for (unsigned W : Widths)
    for (const APInt &S : edgeValues(W)) {
      ModelValue Not, Neg;
      ASSERT_EQ(apply("bvnot", bits({S}), Not), "");
      ASSERT_EQ(apply("bvneg", bits({S}), Neg), "");
      APInt Flipped = S;
      Flipped.flipAllBits();
      EXPECT_EQ(Not.V, Flipped);
      EXPECT_EQ(Neg.V, APInt(W, 0) - S);
    }
}

TEST(ModelOperators, ComparisonsAsICmpFoldsThem) {
  const std::pair<const char *, CmpInst::Predicate> Rows[] = {
      {"bvult", CmpInst::ICMP_ULT}, {"bvule", CmpInst::ICMP_ULE},
      {"bvugt", CmpInst::ICMP_UGT}, {"bvuge", CmpInst::ICMP_UGE},
      {"bvslt", CmpInst::ICMP_SLT}, {"bvsle", CmpInst::ICMP_SLE},
      {"bvsgt", CmpInst::ICMP_SGT}, {"bvsge", CmpInst::ICMP_SGE},
      {"=", CmpInst::ICMP_EQ},      {"distinct", CmpInst::ICMP_NE},
  };
  for (unsigned W : Widths)
    for (const APInt &S : edgeValues(W))
      for (const APInt &T : edgeValues(W))
        for (const auto &[Op, Predicate] : Rows) {
          ModelValue Out;
          ASSERT_EQ(apply(Op, bits({S, T}), Out), "") << Op;
          ASSERT_EQ(Out.Kind, Sort::Bool) << Op;
          EXPECT_EQ(Out.B, ICmpInst::compare(S, T, Predicate))
              << Op << " of width " << W << ": " << toString(S, 16, false)
              << ", " << toString(T, 16, false);
        }
}

TEST(ModelOperators, ChainsFoldFromTheLeft) {
  APInt A(8, 0x81), B(8, 0x7f), C(8, 0x33);
  const std::pair<const char *, APInt> Cases[] = {
      {"bvadd", A + B + C}, {"bvmul", A * B * C}, {"bvand", A & B & C},
      {"bvor", A | B | C},  {"bvxor", A ^ B ^ C},
  };
  for (const auto &[Op, Expected] : Cases) {
    ModelValue Out;
    ASSERT_EQ(apply(Op, bits({A, B, C}), Out), "") << Op;
    EXPECT_EQ(Out.V, Expected) << Op;
  }
  ModelValue Out;
  ASSERT_EQ(apply("concat", bits({APInt(3, 5), APInt(1, 0), APInt(4, 9)}), Out),
            "");
  EXPECT_EQ(Out.V, APInt(8, 0xa9));
  // The other binary operators take two arguments.
  for (const char *Op : {"bvsub", "bvudiv", "bvshl", "bvcomp", "bvnand"})
    EXPECT_NE(apply(Op, bits({A, B, C}), Out), "") << Op;
  for (const char *Op : {"bvult", "bvsge"})
    EXPECT_NE(apply(Op, bits({A, B, C}), Out), "") << Op;
  // Of two widths.
  EXPECT_NE(apply("bvadd", bits({A, APInt(16, 1)}), Out), "");
  EXPECT_NE(apply("bvult", bits({A, APInt(16, 1)}), Out), "");
}

TEST(ModelOperators, BooleanOperatorsOfEveryArgumentList) {
  // Every list of one to four Booleans; => is right-associative.
  for (unsigned N = 1; N <= 4; ++N)
    for (unsigned Bits = 0; Bits < (1u << N); ++Bits) {
      std::vector<ModelValue> Args;
      std::vector<bool> B;
      for (unsigned K = 0; K < N; ++K) {
        B.push_back(Bits >> K & 1);
        Args.push_back(ModelValue::boolean(B.back()));
      }
      bool All = true, Any = false, Odd = false;
      for (bool X : B) {
        All = All && X;
        Any = Any || X;
        Odd = Odd != X;
      }
      bool Implies = B.back();
      for (size_t K = N - 1; K-- > 0;)
        Implies = !B[K] || Implies;
      const std::pair<const char *, bool> Rows[] = {
          {"and", All}, {"or", Any}, {"xor", Odd}, {"=>", Implies}};
      for (const auto &[Op, Expected] : Rows) {
        ModelValue Out;
        ASSERT_EQ(apply(Op, Args, Out), "") << Op;
        EXPECT_EQ(Out.B, Expected)
            << Op << " of " << N << " arguments, " << Bits;
      }
      ModelValue Out;
      if (N == 1) {
        ASSERT_EQ(apply("not", Args, Out), "");
        EXPECT_EQ(Out.B, !B[0]);
      } else {
        EXPECT_NE(apply("not", Args, Out), "");
      }
    }
}

TEST(ModelOperators, IndexedOperatorsAsAPIntComputesThem) {
  for (unsigned W : Widths)
    for (const APInt &X : edgeValues(W)) {
      auto Apply = [&](const char *Op, std::vector<unsigned> Indices,
                       APInt &Out) {
        std::string Error;
        return applyIndexedBitVecOperator(Op, Indices, X, "(_ op)", Out, Error);
      };
      APInt Out;
      for (unsigned I = 0; I < W; I += (W > 8 ? 7 : 1))
        for (unsigned J = 0; J <= I; J += (W > 8 ? 5 : 1)) {
          ASSERT_TRUE(Apply("extract", {I, J}, Out));
          EXPECT_EQ(Out, X.lshr(J).trunc(I - J + 1));
        }
      EXPECT_FALSE(Apply("extract", {W, 0}, Out));
      EXPECT_FALSE(Apply("extract", {0, 1}, Out));
      for (unsigned N : {0u, 1u, 7u, 64u}) {
        ASSERT_TRUE(Apply("zero_extend", {N}, Out));
        EXPECT_EQ(Out, X.zext(W + N));
        ASSERT_TRUE(Apply("sign_extend", {N}, Out));
        EXPECT_EQ(Out, X.sext(W + N));
        ASSERT_TRUE(Apply("rotate_left", {N}, Out));
        EXPECT_EQ(Out, X.rotl(APInt(32, N)));
        ASSERT_TRUE(Apply("rotate_right", {N}, Out));
        EXPECT_EQ(Out, X.rotr(APInt(32, N)));
      }
      for (unsigned N : {1u, 2u, 5u}) {
        ASSERT_TRUE(Apply("repeat", {N}, Out));
        EXPECT_EQ(Out, APInt::getSplat(W * N, X));
      }
      EXPECT_FALSE(Apply("repeat", {0}, Out));
      // Of as many indices as the operator has.
      EXPECT_FALSE(Apply("extract", {0}, Out));
      EXPECT_FALSE(Apply("zero_extend", {1, 0}, Out));
      EXPECT_FALSE(Apply("bvadd", {1}, Out));
    }
}

} // namespace
