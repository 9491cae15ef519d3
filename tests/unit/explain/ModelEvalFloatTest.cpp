//===- ModelEvalFloatTest.cpp - FloatingPoint operations against the host -===//
//
// The square root and the arithmetic of the model evaluator against the
// host's own in each rounding mode (fesetround; volatile operands keep the
// compiler from folding), on many pseudo-random operands: float, double and
// x87's long double directly, half and bfloat exhaustively through double
// (rounding twice is harmless there: 53 >= 2 * 11 + 2).
//
//===----------------------------------------------------------------------===//

#include "explain/ModelEvalFloat.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace quelmar;
using namespace llvm;

namespace {

struct Mode {
  RoundingMode RM;
  int Host;
  const char *Name;
};

/// The modes the host has; its nearest mode is also ties-to-away's answer
/// wherever no tie can happen (square roots).
const Mode HostModes[] = {
    {RoundingMode::NearestTiesToEven, FE_TONEAREST, "RNE"},
    {RoundingMode::TowardPositive, FE_UPWARD, "RTP"},
    {RoundingMode::TowardNegative, FE_DOWNWARD, "RTN"},
    {RoundingMode::TowardZero, FE_TOWARDZERO, "RTZ"},
};

/// Sets the host's rounding mode for the scope.
struct HostRounding {
  explicit HostRounding(int Mode) { fesetround(Mode); }
  ~HostRounding() { fesetround(FE_TONEAREST); }
};

template <typename T, typename U> T bitCast(U X) {
  static_assert(sizeof(T) == sizeof(U));
  T R;
  std::memcpy(&R, &X, sizeof(R));
  return R;
}

float hostSqrt(float X) {
  volatile float In = X;
  volatile float Out = std::sqrt(In);
  return Out;
}
double hostSqrt(double X) {
  volatile double In = X;
  volatile double Out = std::sqrt(In);
  return Out;
}
long double hostSqrt(long double X) {
  volatile long double In = X;
  volatile long double Out = sqrtl(In);
  return Out;
}

/// Positive operands of a square root: random patterns, subnormals among
/// them, and the edges.
std::vector<uint64_t> sqrtOperands(unsigned Bits, unsigned Fraction,
                                   unsigned Count) {
  std::mt19937_64 Random(Bits);
  uint64_t Mask = (Bits == 64 ? ~uint64_t(0) : (uint64_t(1) << Bits) - 1) >> 1;
  uint64_t FractionMask = (uint64_t(1) << Fraction) - 1;
  uint64_t Inf = Mask & ~FractionMask;
  std::vector<uint64_t> Ops = {1,
                               2,
                               3,
                               FractionMask,
                               FractionMask + 1,
                               Inf - 1,
                               Inf >> 1,
                               (Inf >> 1) + 1};
  while (Ops.size() < Count) {
    uint64_t X = Random() & Mask;
    if (Ops.size() % 8 == 0)
      X &= FractionMask; // subnormal
    if (X < Inf)
      Ops.push_back(X);
  }
  return Ops;
}

template <typename T, typename Int>
void checkSqrt(const fltSemantics &S, unsigned Fraction, unsigned Count) {
  for (const Mode &M : HostModes)
    for (uint64_t Bits : sqrtOperands(sizeof(T) * 8, Fraction, Count)) {
      T X = bitCast<T>(static_cast<Int>(Bits));
      T Expected;
      {
        HostRounding R(M.Host);
        Expected = hostSqrt(X);
      }
      APFloat Got = squareRoot(APFloat(S, APInt(sizeof(T) * 8, Bits)), M.RM);
      ASSERT_EQ(Got.bitcastToAPInt().getZExtValue(),
                uint64_t(bitCast<Int>(Expected)))
          << M.Name << " sqrt of " << std::hexfloat << X;
      if (M.RM == RoundingMode::NearestTiesToEven) {
        APFloat Away = squareRoot(APFloat(S, APInt(sizeof(T) * 8, Bits)),
                                  RoundingMode::NearestTiesToAway);
        ASSERT_TRUE(Away.bitwiseIsEqual(Got)) << "RNA sqrt of " << X;
      }
    }
}

TEST(ModelEvalFloat, SquareRootOfFloatAndDouble) {
  checkSqrt<float, uint32_t>(APFloat::IEEEsingle(), 23, 20000);
  checkSqrt<double, uint64_t>(APFloat::IEEEdouble(), 52, 20000);
}

// x87's long double: its 80 bits, with the explicit integer bit.
TEST(ModelEvalFloat, SquareRootOfX87) {
  std::mt19937_64 Random(80);
  std::vector<std::pair<uint64_t, uint16_t>> Ops = {{1, 0},
                                                    {~uint64_t(0), 0x7ffe},
                                                    {uint64_t(1) << 63, 1},
                                                    {~uint64_t(0) >> 1, 0}};
  while (Ops.size() < 20000) {
    uint16_t Exp = Random() % 0x7fff;
    uint64_t Significand = Random();
    if (Ops.size() % 8 == 0)
      Exp = 0;
    // The integer bit is set exactly in normal numbers.
    Significand = Exp ? Significand | uint64_t(1) << 63
                      : Significand & ~(uint64_t(1) << 63);
    Ops.emplace_back(Significand, Exp);
  }
  for (const Mode &M : HostModes)
    for (auto [Significand, Exp] : Ops) {
      long double X = 0;
      std::memcpy(&X, &Significand, 8);
      std::memcpy(reinterpret_cast<char *>(&X) + 8, &Exp, 2);
      long double Expected;
      {
        HostRounding R(M.Host);
        Expected = hostSqrt(X);
      }
      uint64_t Words[2] = {Significand, Exp};
      APFloat Got = squareRoot(
          APFloat(APFloat::x87DoubleExtended(), APInt(80, Words)), M.RM);
      uint64_t ES = 0, EE = 0;
      std::memcpy(&ES, &Expected, 8);
      std::memcpy(&EE, reinterpret_cast<char *>(&Expected) + 8, 2);
      APInt G = Got.bitcastToAPInt();
      ASSERT_EQ(G.extractBitsAsZExtValue(64, 0), ES)
          << M.Name << " sqrt of " << std::hexfloat << X;
      ASSERT_EQ(G.extractBitsAsZExtValue(16, 64), EE)
          << M.Name << " sqrt of " << std::hexfloat << X;
    }
}

// Every half and bfloat value: the host's double root rounded again.
TEST(ModelEvalFloat, SquareRootOfHalfAndBFloatExhaustively) {
  for (const fltSemantics *S : {&APFloat::IEEEhalf(), &APFloat::BFloat()})
    for (const Mode &M : HostModes)
      for (unsigned Bits = 0; Bits < 0x10000; ++Bits) {
        APFloat X(*S, APInt(16, Bits));
        APFloat Got = squareRoot(X, M.RM);
        bool LosesInfo = false;
        APFloat Wide = X;
        Wide.convert(APFloat::IEEEdouble(), RoundingMode::NearestTiesToEven,
                     &LosesInfo);
        double Root;
        {
          HostRounding R(M.Host);
          Root = hostSqrt(Wide.convertToDouble());
        }
        APFloat Expected(Root);
        Expected.convert(*S, M.RM, &LosesInfo);
        if (Expected.isNaN()) {
          ASSERT_TRUE(Got.isNaN()) << M.Name << " sqrt of " << Bits;
          continue;
        }
        ASSERT_TRUE(Got.bitwiseIsEqual(Expected))
            << M.Name << " sqrt of " << Bits;
        APFloat Away = squareRoot(X, RoundingMode::NearestTiesToAway);
        if (M.RM == RoundingMode::NearestTiesToEven) {
          ASSERT_TRUE(Away.bitwiseIsEqual(Got)) << "RNA sqrt of " << Bits;
        }
      }
}

// The roots of quad values as z3 4.8.12 evaluates them, (simplify (fp.sqrt
// RM ((_ to_fp 15 113) #x...))), in the five modes.
TEST(ModelEvalFloat, SquareRootOfQuadAsZ3EvaluatesIt) {
  struct Case {
    const char *Operand;
    RoundingMode RM;
    const char *Root;
  } Cases[] = {
      {"00000000000000000000000000000001", RoundingMode::NearestTiesToEven,
       "1fc80000000000000000000000000000"},
      {"00000000000000000000000000000001", RoundingMode::NearestTiesToAway,
       "1fc80000000000000000000000000000"},
      {"00000000000000000000000000000001", RoundingMode::TowardPositive,
       "1fc80000000000000000000000000000"},
      {"00000000000000000000000000000001", RoundingMode::TowardNegative,
       "1fc80000000000000000000000000000"},
      {"00000000000000000000000000000001", RoundingMode::TowardZero,
       "1fc80000000000000000000000000000"},
      {"0000ffffffffffffffffffffffffffff", RoundingMode::NearestTiesToEven,
       "1fffffffffffffffffffffffffffffff"},
      {"0000ffffffffffffffffffffffffffff", RoundingMode::NearestTiesToAway,
       "1fffffffffffffffffffffffffffffff"},
      {"0000ffffffffffffffffffffffffffff", RoundingMode::TowardPositive,
       "1fffffffffffffffffffffffffffffff"},
      {"0000ffffffffffffffffffffffffffff", RoundingMode::TowardNegative,
       "1ffffffffffffffffffffffffffffffe"},
      {"0000ffffffffffffffffffffffffffff", RoundingMode::TowardZero,
       "1ffffffffffffffffffffffffffffffe"},
      {"7ffeffffffffffffffffffffffffffff", RoundingMode::NearestTiesToEven,
       "5ffeffffffffffffffffffffffffffff"},
      {"7ffeffffffffffffffffffffffffffff", RoundingMode::NearestTiesToAway,
       "5ffeffffffffffffffffffffffffffff"},
      {"7ffeffffffffffffffffffffffffffff", RoundingMode::TowardPositive,
       "5fff0000000000000000000000000000"},
      {"7ffeffffffffffffffffffffffffffff", RoundingMode::TowardNegative,
       "5ffeffffffffffffffffffffffffffff"},
      {"7ffeffffffffffffffffffffffffffff", RoundingMode::TowardZero,
       "5ffeffffffffffffffffffffffffffff"},
      {"3fff0000000000000000000000000001", RoundingMode::NearestTiesToEven,
       "3fff0000000000000000000000000000"},
      {"3fff0000000000000000000000000001", RoundingMode::NearestTiesToAway,
       "3fff0000000000000000000000000000"},
      {"3fff0000000000000000000000000001", RoundingMode::TowardPositive,
       "3fff0000000000000000000000000001"},
      {"3fff0000000000000000000000000001", RoundingMode::TowardNegative,
       "3fff0000000000000000000000000000"},
      {"3fff0000000000000000000000000001", RoundingMode::TowardZero,
       "3fff0000000000000000000000000000"},
      {"00004c25de1c372fa7637e0807d27934", RoundingMode::NearestTiesToEven,
       "1fff173daa7a1dd4de28cd31c4bc5602"},
      {"00004c25de1c372fa7637e0807d27934", RoundingMode::NearestTiesToAway,
       "1fff173daa7a1dd4de28cd31c4bc5602"},
      {"00004c25de1c372fa7637e0807d27934", RoundingMode::TowardPositive,
       "1fff173daa7a1dd4de28cd31c4bc5603"},
      {"00004c25de1c372fa7637e0807d27934", RoundingMode::TowardNegative,
       "1fff173daa7a1dd4de28cd31c4bc5602"},
      {"00004c25de1c372fa7637e0807d27934", RoundingMode::TowardZero,
       "1fff173daa7a1dd4de28cd31c4bc5602"},
      {"3d3b908004936248464f6b5bb8d9f935", RoundingMode::NearestTiesToEven,
       "3e9d403330ef8a31cdcd5de7b7505832"},
      {"3d3b908004936248464f6b5bb8d9f935", RoundingMode::NearestTiesToAway,
       "3e9d403330ef8a31cdcd5de7b7505832"},
      {"3d3b908004936248464f6b5bb8d9f935", RoundingMode::TowardPositive,
       "3e9d403330ef8a31cdcd5de7b7505833"},
      {"3d3b908004936248464f6b5bb8d9f935", RoundingMode::TowardNegative,
       "3e9d403330ef8a31cdcd5de7b7505832"},
      {"3d3b908004936248464f6b5bb8d9f935", RoundingMode::TowardZero,
       "3e9d403330ef8a31cdcd5de7b7505832"},
      {"37de2bdd3d19e971590cbabc8cc8a0f8", RoundingMode::NearestTiesToEven,
       "3bee87d4642bca09c3f573996a6be571"},
      {"37de2bdd3d19e971590cbabc8cc8a0f8", RoundingMode::NearestTiesToAway,
       "3bee87d4642bca09c3f573996a6be571"},
      {"37de2bdd3d19e971590cbabc8cc8a0f8", RoundingMode::TowardPositive,
       "3bee87d4642bca09c3f573996a6be571"},
      {"37de2bdd3d19e971590cbabc8cc8a0f8", RoundingMode::TowardNegative,
       "3bee87d4642bca09c3f573996a6be570"},
      {"37de2bdd3d19e971590cbabc8cc8a0f8", RoundingMode::TowardZero,
       "3bee87d4642bca09c3f573996a6be570"},
      {"08b25cc1da82306307f9a4d3e1bb0b42", RoundingMode::NearestTiesToEven,
       "2458a69167dd4963d3451b4a2064bd91"},
      {"08b25cc1da82306307f9a4d3e1bb0b42", RoundingMode::NearestTiesToAway,
       "2458a69167dd4963d3451b4a2064bd91"},
      {"08b25cc1da82306307f9a4d3e1bb0b42", RoundingMode::TowardPositive,
       "2458a69167dd4963d3451b4a2064bd91"},
      {"08b25cc1da82306307f9a4d3e1bb0b42", RoundingMode::TowardNegative,
       "2458a69167dd4963d3451b4a2064bd90"},
      {"08b25cc1da82306307f9a4d3e1bb0b42", RoundingMode::TowardZero,
       "2458a69167dd4963d3451b4a2064bd90"},
      {"0000b53d9938ab07205258044d38f277", RoundingMode::NearestTiesToEven,
       "1fffaecd5238864dbcce09b9063b0050"},
      {"0000b53d9938ab07205258044d38f277", RoundingMode::NearestTiesToAway,
       "1fffaecd5238864dbcce09b9063b0050"},
      {"0000b53d9938ab07205258044d38f277", RoundingMode::TowardPositive,
       "1fffaecd5238864dbcce09b9063b0051"},
      {"0000b53d9938ab07205258044d38f277", RoundingMode::TowardNegative,
       "1fffaecd5238864dbcce09b9063b0050"},
      {"0000b53d9938ab07205258044d38f277", RoundingMode::TowardZero,
       "1fffaecd5238864dbcce09b9063b0050"},
      {"26bfb414480e96bbf3bd66fd7eb38ba5", RoundingMode::NearestTiesToEven,
       "335f4e1ec2d22541eedff03c74e24a6e"},
      {"26bfb414480e96bbf3bd66fd7eb38ba5", RoundingMode::NearestTiesToAway,
       "335f4e1ec2d22541eedff03c74e24a6e"},
      {"26bfb414480e96bbf3bd66fd7eb38ba5", RoundingMode::TowardPositive,
       "335f4e1ec2d22541eedff03c74e24a6e"},
      {"26bfb414480e96bbf3bd66fd7eb38ba5", RoundingMode::TowardNegative,
       "335f4e1ec2d22541eedff03c74e24a6d"},
      {"26bfb414480e96bbf3bd66fd7eb38ba5", RoundingMode::TowardZero,
       "335f4e1ec2d22541eedff03c74e24a6d"},
      {"18ccf557650de01256ba3d7c6edec6f8", RoundingMode::NearestTiesToEven,
       "2c65faa485a9098e825b837ae8cf1717"},
      {"18ccf557650de01256ba3d7c6edec6f8", RoundingMode::NearestTiesToAway,
       "2c65faa485a9098e825b837ae8cf1717"},
      {"18ccf557650de01256ba3d7c6edec6f8", RoundingMode::TowardPositive,
       "2c65faa485a9098e825b837ae8cf1717"},
      {"18ccf557650de01256ba3d7c6edec6f8", RoundingMode::TowardNegative,
       "2c65faa485a9098e825b837ae8cf1716"},
      {"18ccf557650de01256ba3d7c6edec6f8", RoundingMode::TowardZero,
       "2c65faa485a9098e825b837ae8cf1716"},
      {"27fe1a49f3ba6168625ccc2877aa846c", RoundingMode::NearestTiesToEven,
       "33fe7c2c6bb4663a626209eb5512f3ec"},
      {"27fe1a49f3ba6168625ccc2877aa846c", RoundingMode::NearestTiesToAway,
       "33fe7c2c6bb4663a626209eb5512f3ec"},
      {"27fe1a49f3ba6168625ccc2877aa846c", RoundingMode::TowardPositive,
       "33fe7c2c6bb4663a626209eb5512f3ec"},
      {"27fe1a49f3ba6168625ccc2877aa846c", RoundingMode::TowardNegative,
       "33fe7c2c6bb4663a626209eb5512f3eb"},
      {"27fe1a49f3ba6168625ccc2877aa846c", RoundingMode::TowardZero,
       "33fe7c2c6bb4663a626209eb5512f3eb"},
  };
  for (const Case &C : Cases) {
    APFloat X(APFloat::IEEEquad(), APInt(128, C.Operand, 16));
    APFloat Got = squareRoot(X, C.RM);
    EXPECT_EQ(Got.bitcastToAPInt(), APInt(128, C.Root, 16))
        << C.Operand << " " << roundingModeName(C.RM);
  }
}

/// Random operands: mostly of near exponents (ties and cancellations),
/// some of any pattern, some special.
template <typename Int>
Int randomOperand(std::mt19937_64 &Random, unsigned Fraction, unsigned Bits) {
  Int Sign = Int(1) << (Bits - 1);
  switch (Random() % 8) {
  case 0: { // any pattern
    return static_cast<Int>(Random());
  }
  case 1: { // a special or an edge
    const Int Inf = (Sign - 1) & ~((Int(1) << Fraction) - 1);
    const Int Edges[] = {0,
                         1,
                         Inf,
                         Inf | 1,
                         Inf - 1,
                         Int(1) << Fraction,
                         (Int(1) << Fraction) - 1};
    return Edges[Random() % 7] | (Random() % 2 ? Sign : 0);
  }
  default: { // near 1, a few significant bits
    Int Bias = (Sign >> (Fraction + 1)) - 1;
    Int Exp = Bias - 3 + Random() % 7;
    Int F = static_cast<Int>(Random()) & ((Int(1) << Fraction) - 1);
    if (Random() % 2)
      F &= ~((Int(1) << (Fraction - 4)) - 1);
    return (Exp << Fraction) | F | (Random() % 2 ? Sign : 0);
  }
  }
}

/// The evaluator's answer for NAME on Args, as the bits of the host's T.
template <typename T, typename Int>
bool same(const ModelValue &Got, T Expected) {
  if (std::isnan(Expected))
    return isNaNValue(Got);
  return Got.V.getZExtValue() == uint64_t(bitCast<Int>(Expected));
}

template <typename T, typename Int>
void checkArithmetic(unsigned EBits, unsigned SBits, unsigned Count) {
  std::mt19937_64 Random(SBits);
  unsigned Bits = EBits + SBits, Fraction = SBits - 1;
  auto Make = [&](Int X) {
    return ModelValue::floating(APInt(Bits, uint64_t(X)), EBits, SBits);
  };
  for (const Mode &M : HostModes)
    for (unsigned K = 0; K < Count; ++K) {
      Int A = randomOperand<Int>(Random, Fraction, Bits),
          B = randomOperand<Int>(Random, Fraction, Bits),
          C = randomOperand<Int>(Random, Fraction, Bits);
      volatile T X = bitCast<T>(A), Y = bitCast<T>(B), Z = bitCast<T>(C);
      // Volatile results: the operations stay between the changes of mode.
      volatile T Sum, Difference, Product, Quotient, Fused, Integral;
      {
        HostRounding R(M.Host);
        Sum = X + Y;
        Difference = X - Y;
        Product = X * Y;
        Quotient = X / Y;
        Fused = std::fma(T(X), T(Y), T(Z));
        Integral = std::nearbyint(T(X));
      }
      const struct {
        const char *Name;
        std::vector<ModelValue> Args;
        T Expected;
      } Rows[] = {
          {"fp.add", {ModelValue::rounding(M.RM), Make(A), Make(B)}, Sum},
          {"fp.sub",
           {ModelValue::rounding(M.RM), Make(A), Make(B)},
           Difference},
          {"fp.mul", {ModelValue::rounding(M.RM), Make(A), Make(B)}, Product},
          {"fp.div", {ModelValue::rounding(M.RM), Make(A), Make(B)}, Quotient},
          {"fp.fma",
           {ModelValue::rounding(M.RM), Make(A), Make(B), Make(C)},
           Fused},
          {"fp.roundToIntegral",
           {ModelValue::rounding(M.RM), Make(A)},
           Integral},
          {"fp.rem", {Make(A), Make(B)}, std::remainder(T(X), T(Y))},
      };
      for (const auto &Row : Rows) {
        ModelValue Got;
        std::string Error;
        ASSERT_TRUE(applyFloatOperator(Row.Name, Row.Args, Got, Error))
            << Error;
        ASSERT_TRUE((same<T, Int>(Got, Row.Expected)))
            << M.Name << " " << Row.Name << " " << std::hexfloat << T(X) << " "
            << T(Y) << " " << T(Z) << ": " << Got.str()
            << ", the host: " << Row.Expected;
      }
      if (M.RM == RoundingMode::NearestTiesToEven) {
        ModelValue Got;
        std::string Error;
        ASSERT_TRUE(applyFloatOperator(
            "fp.roundToIntegral",
            {ModelValue::rounding(RoundingMode::NearestTiesToAway), Make(A)},
            Got, Error));
        ASSERT_TRUE((same<T, Int>(Got, std::round(T(X))))) << T(X);
      }
    }
}

TEST(ModelEvalFloat, ArithmeticAsTheHostRounds) {
  checkArithmetic<float, uint32_t>(8, 24, 5000);
  checkArithmetic<double, uint64_t>(11, 53, 5000);
}

// Conversions: double to float, 64-bit integers to both, both to 32-bit
// integers in range.
TEST(ModelEvalFloat, ConversionsAsTheHostRounds) {
  std::mt19937_64 Random(7);
  for (const Mode &M : HostModes)
    for (unsigned K = 0; K < 5000; ++K) {
      uint64_t D = randomOperand<uint64_t>(Random, 52, 64);
      if (K % 4 == 0) // within float's range, subnormals of it too
        D = (D & 0x800fffffffffffff) |
            (uint64_t(0x3ff - 160 + Random() % 300) << 52);
      int64_t I = static_cast<int64_t>(Random()) >> (Random() % 64);
      uint64_t U = Random() >> (Random() % 64);
      volatile double X = bitCast<double>(D);
      volatile int64_t VI = I;
      volatile uint64_t VU = U;
      volatile float Narrow, FromI, FromU;
      volatile double DFromI, DFromU;
      volatile long ToInt = 0;
      volatile float Small =
          static_cast<float>(I % (int64_t(1) << 31)) / float(1 + Random() % 64);
      {
        HostRounding R(M.Host);
        Narrow = static_cast<float>(X);
        FromI = static_cast<float>(VI);
        FromU = static_cast<float>(VU);
        DFromI = static_cast<double>(VI);
        DFromU = static_cast<double>(VU);
        ToInt = std::lrint(Small);
      }
      ModelValue RM = ModelValue::rounding(M.RM);
      ModelValue Got;
      std::string Error;
      ASSERT_TRUE(applyIndexedFloatOperator(
          "to_fp", {8, 24}, {RM, ModelValue::floating(APInt(64, D), 11, 53)},
          Got, Error));
      ASSERT_TRUE((same<float, uint32_t>(Got, Narrow)))
          << M.Name << std::hexfloat << " " << X;
      ASSERT_TRUE(applyIndexedFloatOperator(
          "to_fp", {8, 24}, {RM, ModelValue::bitvec(APInt(64, I))}, Got,
          Error));
      ASSERT_TRUE((same<float, uint32_t>(Got, FromI))) << M.Name << " " << I;
      ASSERT_TRUE(applyIndexedFloatOperator(
          "to_fp", {11, 53}, {RM, ModelValue::bitvec(APInt(64, I))}, Got,
          Error));
      ASSERT_TRUE((same<double, uint64_t>(Got, DFromI))) << M.Name << " " << I;
      ASSERT_TRUE(applyIndexedFloatOperator(
          "to_fp_unsigned", {8, 24}, {RM, ModelValue::bitvec(APInt(64, U))},
          Got, Error));
      ASSERT_TRUE((same<float, uint32_t>(Got, FromU))) << M.Name << " " << U;
      ASSERT_TRUE(applyIndexedFloatOperator(
          "to_fp_unsigned", {11, 53}, {RM, ModelValue::bitvec(APInt(64, U))},
          Got, Error));
      ASSERT_TRUE((same<double, uint64_t>(Got, DFromU))) << M.Name << " " << U;
      ASSERT_TRUE(applyIndexedFloatOperator(
          "fp.to_sbv", {32},
          {RM, ModelValue::floating(APInt(32, bitCast<uint32_t>(float(Small))),
                                    8, 24)},
          Got, Error));
      ASSERT_EQ(Got.V.getSExtValue(), ToInt)
          << M.Name << std::hexfloat << " " << Small;
    }
}

} // namespace
