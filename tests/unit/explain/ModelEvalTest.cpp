//===- ModelEvalTest.cpp - Terms evaluated under a solver's model ---------===//

#include "explain/ModelEval.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace quelmar;

namespace {

/// The bits of a #x or #b literal.
size_t widthOf(const std::string &L) {
  return (L.size() - 2) * (L[1] == 'x' ? 4 : 1);
}

/// The sort of a literal as z3 prints it: a Boolean, a bit-vector, a
/// floating-point number ((fp S E F), (_ NaN E S) and the like) or a
/// rounding mode.
std::string sortOfLiteral(const std::string &L) {
  if (L == "true" || L == "false")
    return "Bool";
  if (L.rfind("round", 0) == 0)
    return "RoundingMode";
  if (L.rfind("(fp ", 0) == 0) {
    std::istringstream In(L.substr(4, L.size() - 5));
    std::string Sign, Exponent, Significand;
    In >> Sign >> Exponent >> Significand;
    return "(_ FloatingPoint " + std::to_string(widthOf(Exponent)) + " " +
           std::to_string(widthOf(Significand) + 1) + ")";
  }
  if (L.rfind("(_ ", 0) == 0) {
    std::istringstream In(L.substr(3, L.size() - 4));
    std::string Name, E, S;
    In >> Name >> E >> S;
    return "(_ FloatingPoint " + E + " " + S + ")";
  }
  return "(_ BitVec " + std::to_string(widthOf(L)) + ")";
}

/// The value of Term (of the sort of Expected) under Model, or the error.
std::string evaluate(const std::string &Term, const std::string &Sort,
                     const std::string &Model = "sat\n()\n",
                     const std::string &Declarations = "") {
  ModelEvaluator E;
  std::string Error;
  if (!E.readModel(Model, Error))
    return "model: " + Error;
  std::string Script =
      Declarations + "(define-fun t () " + Sort + " " + Term + ")\n";
  if (!E.evaluateScript(Script, Error))
    return "script: " + Error;
  return E.value("t")->str();
}

/// The reads of initial memory that the definition of Symbol makes, as
/// "array[index]=element" each.
std::string initialReads(ModelEvaluator &E, const char *Symbol) {
  std::vector<InitialRead> Reads;
  if (!E.recordReads(Symbol, Reads))
    return "no definition of " + std::string(Symbol);
  std::string Text;
  for (const InitialRead &R : Reads)
    Text += (Text.empty() ? "" : " ") + R.Array + "[" +
            std::to_string(R.Index.getZExtValue()) + "]=" + R.Element.str();
  return Text;
}

// The expected values are z3's own: `(simplify TERM)` with z3 4.8.12.
TEST(ModelEval, OperatorsAsZ3EvaluatesThem) {
  const std::pair<const char *, const char *> Cases[] = {
      {"(bvudiv #x07 #x00)", "#xff"},
      {"(bvurem #x07 #x00)", "#x07"},
      {"(bvsdiv #xf9 #x00)", "#x01"},
      {"(bvsdiv #x07 #x00)", "#xff"},
      {"(bvsrem #xf9 #x00)", "#xf9"},
      {"(bvsdiv #xf9 #x02)", "#xfd"},
      {"(bvsdiv #x07 #xfe)", "#xfd"},
      {"(bvsdiv #xf9 #xfe)", "#x03"},
      {"(bvsdiv #x80 #xff)", "#x80"},
      {"(bvsrem #xf9 #x02)", "#xff"},
      {"(bvsrem #x07 #xfe)", "#x01"},
      {"(bvsrem #xf9 #xfe)", "#xff"},
      {"(bvsmod #xf9 #x02)", "#x01"},
      {"(bvsmod #x07 #xfe)", "#xff"},
      {"(bvsmod #xf9 #xfe)", "#xff"},
      {"(bvsmod #x06 #xfe)", "#x00"},
      {"(bvsmod #xf9 #x00)", "#xf9"},
      {"(bvshl #x81 #x01)", "#x02"},
      {"(bvshl #x81 #x08)", "#x00"},
      {"(bvlshr #x81 #x09)", "#x00"},
      {"(bvashr #x81 #x03)", "#xf0"},
      {"(bvashr #x81 #xff)", "#xff"},
      {"(bvashr #x71 #x10)", "#x00"},
      {"((_ extract 11 4) #xabcd)", "#xbc"},
      {"((_ zero_extend 4) #xf)", "#x0f"},
      {"((_ sign_extend 4) #x8)", "#xf8"},
      {"((_ rotate_left 3) #x81)", "#x0c"},
      {"((_ rotate_right 9) #x81)", "#xc0"},
      {"((_ repeat 3) #b10)", "#b101010"},
      {"(concat #x1 #b01 #xf)", "#b0001011111"},
      {"(bvcomp #x12 #x12)", "#b1"},
      {"(bvnand #x0f #x3c)", "#xf3"},
      {"(bvnor #x0f #x3c)", "#xc0"},
      {"(bvxnor #x0f #x3c)", "#xcc"},
      {"(bvneg #x01)", "#xff"},
      {"(bvnot #x0f)", "#xf0"},
      {"(bvadd #xff #x01 #x05)", "#x05"},
      {"(bvmul #x10 #x10)", "#x00"},
      {"(bvsub #x00 #x01)", "#xff"},
      {"(ite (bvslt #x80 #x7f) #x01 #x02)", "#x01"},
      {"(ite (bvult #x80 #x7f) #x01 #x02)", "#x02"},
      {"(let ((a #x03) (b #x04)) (let ((a b)) (bvmul a a)))", "#x10"},
      {"(select (store ((as const (Array (_ BitVec 4) (_ BitVec 8))) #x2a) "
       "#x3 #x07) #x3)",
       "#x07"},
      {"(select (store ((as const (Array (_ BitVec 4) (_ BitVec 8))) #x2a) "
       "#x3 #x07) #x4)",
       "#x2a"},
      {"((_ extract 64 0) (bvadd ((_ zero_extend 1) #xffffffffffffffff) "
       "((_ zero_extend 1) #x0000000000000002)))",
       "#b10000000000000000000000000000000000000000000000000000000000000001"},
      {"(bvsdiv #x8000000000000000000000000000000000 "
       "#xffffffffffffffffffffffffffffffffff)",
       "#x8000000000000000000000000000000000"},
      {"(bvurem #x123456789abcdef0123 #x0000000000000fedcba)",
       "#x00000000000000457f5"},
      {"(_ bv300 16)", "#x012c"},
      {"(xor true true true)", "true"},
      {"(=> false false true)", "true"},
      {"(=> true true false)", "false"},
      {"(distinct #x01 #x02 #x01)", "false"},
      {"(= #x1 #x1 #x1)", "true"},
  };
  for (const auto &[Term, Expected] : Cases)
    EXPECT_EQ(evaluate(Term, sortOfLiteral(Expected)), Expected) << Term;
}

// The FloatingPoint theory, as z3 4.8.12 evaluates it (`(simplify TERM)`):
// each operator in each rounding mode on ties, overflows, underflows and
// inexact results; NaN, the infinities, both zeros and subnormals as
// operands; every format: (5,11), (8,8), (8,24), (11,53), (15,113) and
// x87's (15,64) (79 bits, no explicit integer bit); conversions between
// them and to and from bit-vectors; SMT-LIB's equality (one NaN, +0 and -0
// apart) on numbers and on rounding modes.
TEST(ModelEval, FloatingPointAsZ3EvaluatesIt) {
  const std::pair<const char *, const char *> Cases[] = {
      {"(fp.add RNE ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x33800000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.add RNE ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #xb3800000))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.add RNE ((_ to_fp 8 24) #x7f7fffff) ((_ to_fp 8 24) #x7f7fffff))",
       "(_ +oo 8 24)"},
      {"(fp.sub RNE ((_ to_fp 8 24) #x40400000) ((_ to_fp 8 24) #x40400000))",
       "(_ +zero 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b0 #x7d #b01010101010101010101011)"},
      {"(fp.div RNE ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b1 #x7d #b01010101010101010101011)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x00000001) ((_ to_fp 8 24) #x3f000000))",
       "(_ +zero 8 24)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f800001))",
       "(fp #b0 #x7f #b00000000000000000000010)"},
      {"(fp.fma RNE ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f7fffff) "
       "((_ to_fp 8 24) #xbf800000))",
       "(fp #b0 #x66 #b11111111111111111111110)"},
      {"(fp.fma RNE ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x40400000) "
       "((_ to_fp 8 24) #xc0c00000))",
       "(_ +zero 8 24)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x7f #b01101010000010011110011)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #x00000001))",
       "(fp #b0 #x34 #b01101010000010011110011)"},
      {"(fp.roundToIntegral RNE ((_ to_fp 8 24) #x40200000))",
       "(fp #b0 #x80 #b00000000000000000000000)"},
      {"(fp.roundToIntegral RNE ((_ to_fp 8 24) #xc0200000))",
       "(fp #b1 #x80 #b00000000000000000000000)"},
      {"(fp.roundToIntegral RNE ((_ to_fp 8 24) #xbf000000))",
       "(_ -zero 8 24)"},
      {"(fp.roundToIntegral RNE ((_ to_fp 8 24) #x3f400000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"((_ to_fp 8 24) RNE ((_ to_fp 11 53) #x3fb999999999999a))",
       "(fp #b0 #x7b #b10011001100110011001101)"},
      {"((_ to_fp 8 24) RNE ((_ to_fp 11 53) #x7fefffffffffffff))",
       "(_ +oo 8 24)"},
      {"((_ to_fp 8 24) RNE ((_ to_fp 11 53) #x0000000000000001))",
       "(_ +zero 8 24)"},
      {"((_ to_fp 8 24) RNE #x01000001)",
       "(fp #b0 #x97 #b00000000000000000000000)"},
      {"((_ to_fp 8 24) RNE #xfeffffff)",
       "(fp #b1 #x97 #b00000000000000000000000)"},
      {"((_ to_fp_unsigned 8 24) RNE #xffffffff)",
       "(fp #b0 #x9f #b00000000000000000000000)"},
      {"((_ to_fp 5 11) RNE #x0000fff0)", "(_ +oo 5 11)"},
      {"((_ fp.to_sbv 8) RNE ((_ to_fp 8 24) #xc0700000))", "#xfc"},
      {"((_ fp.to_sbv 8) RNE ((_ to_fp 8 24) #x40200000))", "#x02"},
      {"((_ fp.to_ubv 8) RNE ((_ to_fp 8 24) #x437e8000))", "#xfe"},
      {"((_ fp.to_ubv 16) RNE ((_ to_fp 8 24) #x3f000000))", "#x0000"},
      {"(fp.div RNE ((_ to_fp 5 11) #x3c00) ((_ to_fp 5 11) #x4200))",
       "(fp #b0 #b01101 #b0101010101)"},
      {"(fp.add RNE ((_ to_fp 8 8) #x3f80) ((_ to_fp 8 8) #x3b80))",
       "(fp #b0 #x7f #b0000000)"},
      {"(fp.sqrt RNE ((_ to_fp 11 53) #x4000000000000000))",
       "(fp #b0 #b01111111111 #x6a09e667f3bcd)"},
      {"(fp.div RNE ((_ to_fp 11 53) #x3ff0000000000000) ((_ to_fp 11 53) "
       "#x4008000000000000))",
       "(fp #b0 #b01111111101 #x5555555555555)"},
      {"(fp.sqrt RNE ((_ to_fp 15 113) #x40000000000000000000000000000000))",
       "(fp #b0 #b011111111111111 #x6a09e667f3bcc908b2fb1366ea95)"},
      {"(fp.div RNE ((_ to_fp 15 113) RNE #x01) ((_ to_fp 15 113) RNE #x03))",
       "(fp #b0 #b011111111111101 #x5555555555555555555555555555)"},
      {"(fp.div RNE ((_ to_fp 15 64) RNE #x01) ((_ to_fp 15 64) RNE #x03))",
       "(fp #b0 #b011111111111101 "
       "#b010101010101010101010101010101010101010101010101010101010101011)"},
      {"(fp.sqrt RNE ((_ to_fp 15 64) RNE #x02))",
       "(fp #b0 #b011111111111111 "
       "#b011010100000100111100110011001111111001110111100110010010000100)"},
      {"((_ to_fp 11 53) RNE (fp.div RNE ((_ to_fp 15 64) RNE #x02) ((_ to_fp "
       "15 64) RNE #x03)))",
       "(fp #b0 #b01111111110 #x5555555555555)"},
      {"((_ to_fp 15 64) RNE #xffffffffffffffffff)",
       "(fp #b1 #b011111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000)"},
      {"((_ to_fp 8 8) RNE ((_ to_fp 8 24) #x3f808001))",
       "(fp #b0 #x7f #b0000001)"},
      {"(fp.add RNA ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x33800000))",
       "(fp #b0 #x7f #b00000000000000000000001)"},
      {"(fp.add RNA ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #xb3800000))",
       "(fp #b1 #x7f #b00000000000000000000001)"},
      {"(fp.add RNA ((_ to_fp 8 24) #x7f7fffff) ((_ to_fp 8 24) #x7f7fffff))",
       "(_ +oo 8 24)"},
      {"(fp.sub RNA ((_ to_fp 8 24) #x40400000) ((_ to_fp 8 24) #x40400000))",
       "(_ +zero 8 24)"},
      {"(fp.div RNA ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b0 #x7d #b01010101010101010101011)"},
      {"(fp.div RNA ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b1 #x7d #b01010101010101010101011)"},
      {"(fp.mul RNA ((_ to_fp 8 24) #x00000001) ((_ to_fp 8 24) #x3f000000))",
       "(fp #b0 #x00 #b00000000000000000000001)"},
      {"(fp.mul RNA ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f800001))",
       "(fp #b0 #x7f #b00000000000000000000010)"},
      {"(fp.fma RNA ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f7fffff) "
       "((_ to_fp 8 24) #xbf800000))",
       "(fp #b0 #x66 #b11111111111111111111110)"},
      {"(fp.fma RNA ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x40400000) "
       "((_ to_fp 8 24) #xc0c00000))",
       "(_ +zero 8 24)"},
      {"(fp.sqrt RNA ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x7f #b01101010000010011110011)"},
      {"(fp.sqrt RNA ((_ to_fp 8 24) #x00000001))",
       "(fp #b0 #x34 #b01101010000010011110011)"},
      {"(fp.roundToIntegral RNA ((_ to_fp 8 24) #x40200000))",
       "(fp #b0 #x80 #b10000000000000000000000)"},
      {"(fp.roundToIntegral RNA ((_ to_fp 8 24) #xc0200000))",
       "(fp #b1 #x80 #b10000000000000000000000)"},
      {"(fp.roundToIntegral RNA ((_ to_fp 8 24) #xbf000000))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.roundToIntegral RNA ((_ to_fp 8 24) #x3f400000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"((_ to_fp 8 24) RNA ((_ to_fp 11 53) #x3fb999999999999a))",
       "(fp #b0 #x7b #b10011001100110011001101)"},
      {"((_ to_fp 8 24) RNA ((_ to_fp 11 53) #x7fefffffffffffff))",
       "(_ +oo 8 24)"},
      {"((_ to_fp 8 24) RNA ((_ to_fp 11 53) #x0000000000000001))",
       "(_ +zero 8 24)"},
      {"((_ to_fp 8 24) RNA #x01000001)",
       "(fp #b0 #x97 #b00000000000000000000001)"},
      {"((_ to_fp 8 24) RNA #xfeffffff)",
       "(fp #b1 #x97 #b00000000000000000000001)"},
      {"((_ to_fp_unsigned 8 24) RNA #xffffffff)",
       "(fp #b0 #x9f #b00000000000000000000000)"},
      {"((_ to_fp 5 11) RNA #x0000fff0)", "(_ +oo 5 11)"},
      {"((_ fp.to_sbv 8) RNA ((_ to_fp 8 24) #xc0700000))", "#xfc"},
      {"((_ fp.to_sbv 8) RNA ((_ to_fp 8 24) #x40200000))", "#x03"},
      {"((_ fp.to_ubv 8) RNA ((_ to_fp 8 24) #x437e8000))", "#xff"},
      {"((_ fp.to_ubv 16) RNA ((_ to_fp 8 24) #x3f000000))", "#x0001"},
      {"(fp.div RNA ((_ to_fp 5 11) #x3c00) ((_ to_fp 5 11) #x4200))",
       "(fp #b0 #b01101 #b0101010101)"},
      {"(fp.add RNA ((_ to_fp 8 8) #x3f80) ((_ to_fp 8 8) #x3b80))",
       "(fp #b0 #x7f #b0000001)"},
      {"(fp.sqrt RNA ((_ to_fp 11 53) #x4000000000000000))",
       "(fp #b0 #b01111111111 #x6a09e667f3bcd)"},
      {"(fp.div RNA ((_ to_fp 11 53) #x3ff0000000000000) ((_ to_fp 11 53) "
       "#x4008000000000000))",
       "(fp #b0 #b01111111101 #x5555555555555)"},
      {"(fp.sqrt RNA ((_ to_fp 15 113) #x40000000000000000000000000000000))",
       "(fp #b0 #b011111111111111 #x6a09e667f3bcc908b2fb1366ea95)"},
      {"(fp.div RNA ((_ to_fp 15 113) RNA #x01) ((_ to_fp 15 113) RNA #x03))",
       "(fp #b0 #b011111111111101 #x5555555555555555555555555555)"},
      {"(fp.div RNA ((_ to_fp 15 64) RNA #x01) ((_ to_fp 15 64) RNA #x03))",
       "(fp #b0 #b011111111111101 "
       "#b010101010101010101010101010101010101010101010101010101010101011)"},
      {"(fp.sqrt RNA ((_ to_fp 15 64) RNA #x02))",
       "(fp #b0 #b011111111111111 "
       "#b011010100000100111100110011001111111001110111100110010010000100)"},
      {"((_ to_fp 11 53) RNA (fp.div RNA ((_ to_fp 15 64) RNA #x02) ((_ to_fp "
       "15 64) RNA #x03)))",
       "(fp #b0 #b01111111110 #x5555555555555)"},
      {"((_ to_fp 15 64) RNA #xffffffffffffffffff)",
       "(fp #b1 #b011111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000)"},
      {"((_ to_fp 8 8) RNA ((_ to_fp 8 24) #x3f808001))",
       "(fp #b0 #x7f #b0000001)"},
      {"(fp.add RTP ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x33800000))",
       "(fp #b0 #x7f #b00000000000000000000001)"},
      {"(fp.add RTP ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #xb3800000))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.add RTP ((_ to_fp 8 24) #x7f7fffff) ((_ to_fp 8 24) #x7f7fffff))",
       "(_ +oo 8 24)"},
      {"(fp.sub RTP ((_ to_fp 8 24) #x40400000) ((_ to_fp 8 24) #x40400000))",
       "(_ +zero 8 24)"},
      {"(fp.div RTP ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b0 #x7d #b01010101010101010101011)"},
      {"(fp.div RTP ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b1 #x7d #b01010101010101010101010)"},
      {"(fp.mul RTP ((_ to_fp 8 24) #x00000001) ((_ to_fp 8 24) #x3f000000))",
       "(fp #b0 #x00 #b00000000000000000000001)"},
      {"(fp.mul RTP ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f800001))",
       "(fp #b0 #x7f #b00000000000000000000011)"},
      {"(fp.fma RTP ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f7fffff) "
       "((_ to_fp 8 24) #xbf800000))",
       "(fp #b0 #x66 #b11111111111111111111110)"},
      {"(fp.fma RTP ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x40400000) "
       "((_ to_fp 8 24) #xc0c00000))",
       "(_ +zero 8 24)"},
      {"(fp.sqrt RTP ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x7f #b01101010000010011110100)"},
      {"(fp.sqrt RTP ((_ to_fp 8 24) #x00000001))",
       "(fp #b0 #x34 #b01101010000010011110100)"},
      {"(fp.roundToIntegral RTP ((_ to_fp 8 24) #x40200000))",
       "(fp #b0 #x80 #b10000000000000000000000)"},
      {"(fp.roundToIntegral RTP ((_ to_fp 8 24) #xc0200000))",
       "(fp #b1 #x80 #b00000000000000000000000)"},
      {"(fp.roundToIntegral RTP ((_ to_fp 8 24) #xbf000000))",
       "(_ -zero 8 24)"},
      {"(fp.roundToIntegral RTP ((_ to_fp 8 24) #x3f400000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"((_ to_fp 8 24) RTP ((_ to_fp 11 53) #x3fb999999999999a))",
       "(fp #b0 #x7b #b10011001100110011001101)"},
      {"((_ to_fp 8 24) RTP ((_ to_fp 11 53) #x7fefffffffffffff))",
       "(_ +oo 8 24)"},
      {"((_ to_fp 8 24) RTP ((_ to_fp 11 53) #x0000000000000001))",
       "(fp #b0 #x00 #b00000000000000000000001)"},
      {"((_ to_fp 8 24) RTP #x01000001)",
       "(fp #b0 #x97 #b00000000000000000000001)"},
      {"((_ to_fp 8 24) RTP #xfeffffff)",
       "(fp #b1 #x97 #b00000000000000000000000)"},
      {"((_ to_fp_unsigned 8 24) RTP #xffffffff)",
       "(fp #b0 #x9f #b00000000000000000000000)"},
      {"((_ to_fp 5 11) RTP #x0000fff0)", "(_ +oo 5 11)"},
      {"((_ fp.to_sbv 8) RTP ((_ to_fp 8 24) #xc0700000))", "#xfd"},
      {"((_ fp.to_sbv 8) RTP ((_ to_fp 8 24) #x40200000))", "#x03"},
      {"((_ fp.to_ubv 8) RTP ((_ to_fp 8 24) #x437e8000))", "#xff"},
      {"((_ fp.to_ubv 16) RTP ((_ to_fp 8 24) #x3f000000))", "#x0001"},
      {"(fp.div RTP ((_ to_fp 5 11) #x3c00) ((_ to_fp 5 11) #x4200))",
       "(fp #b0 #b01101 #b0101010110)"},
      {"(fp.add RTP ((_ to_fp 8 8) #x3f80) ((_ to_fp 8 8) #x3b80))",
       "(fp #b0 #x7f #b0000001)"},
      {"(fp.sqrt RTP ((_ to_fp 11 53) #x4000000000000000))",
       "(fp #b0 #b01111111111 #x6a09e667f3bcd)"},
      {"(fp.div RTP ((_ to_fp 11 53) #x3ff0000000000000) ((_ to_fp 11 53) "
       "#x4008000000000000))",
       "(fp #b0 #b01111111101 #x5555555555556)"},
      {"(fp.sqrt RTP ((_ to_fp 15 113) #x40000000000000000000000000000000))",
       "(fp #b0 #b011111111111111 #x6a09e667f3bcc908b2fb1366ea96)"},
      {"(fp.div RTP ((_ to_fp 15 113) RTP #x01) ((_ to_fp 15 113) RTP #x03))",
       "(fp #b0 #b011111111111101 #x5555555555555555555555555556)"},
      {"(fp.div RTP ((_ to_fp 15 64) RTP #x01) ((_ to_fp 15 64) RTP #x03))",
       "(fp #b0 #b011111111111101 "
       "#b010101010101010101010101010101010101010101010101010101010101011)"},
      {"(fp.sqrt RTP ((_ to_fp 15 64) RTP #x02))",
       "(fp #b0 #b011111111111111 "
       "#b011010100000100111100110011001111111001110111100110010010000101)"},
      {"((_ to_fp 11 53) RTP (fp.div RTP ((_ to_fp 15 64) RTP #x02) ((_ to_fp "
       "15 64) RTP #x03)))",
       "(fp #b0 #b01111111110 #x5555555555556)"},
      {"((_ to_fp 15 64) RTP #xffffffffffffffffff)",
       "(fp #b1 #b011111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000)"},
      {"((_ to_fp 8 8) RTP ((_ to_fp 8 24) #x3f808001))",
       "(fp #b0 #x7f #b0000001)"},
      {"(fp.add RTN ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x33800000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.add RTN ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #xb3800000))",
       "(fp #b1 #x7f #b00000000000000000000001)"},
      {"(fp.add RTN ((_ to_fp 8 24) #x7f7fffff) ((_ to_fp 8 24) #x7f7fffff))",
       "(fp #b0 #xfe #b11111111111111111111111)"},
      {"(fp.sub RTN ((_ to_fp 8 24) #x40400000) ((_ to_fp 8 24) #x40400000))",
       "(_ -zero 8 24)"},
      {"(fp.div RTN ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b0 #x7d #b01010101010101010101010)"},
      {"(fp.div RTN ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b1 #x7d #b01010101010101010101011)"},
      {"(fp.mul RTN ((_ to_fp 8 24) #x00000001) ((_ to_fp 8 24) #x3f000000))",
       "(_ +zero 8 24)"},
      {"(fp.mul RTN ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f800001))",
       "(fp #b0 #x7f #b00000000000000000000010)"},
      {"(fp.fma RTN ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f7fffff) "
       "((_ to_fp 8 24) #xbf800000))",
       "(fp #b0 #x66 #b11111111111111111111110)"},
      {"(fp.fma RTN ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x40400000) "
       "((_ to_fp 8 24) #xc0c00000))",
       "(_ -zero 8 24)"},
      {"(fp.sqrt RTN ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x7f #b01101010000010011110011)"},
      {"(fp.sqrt RTN ((_ to_fp 8 24) #x00000001))",
       "(fp #b0 #x34 #b01101010000010011110011)"},
      {"(fp.roundToIntegral RTN ((_ to_fp 8 24) #x40200000))",
       "(fp #b0 #x80 #b00000000000000000000000)"},
      {"(fp.roundToIntegral RTN ((_ to_fp 8 24) #xc0200000))",
       "(fp #b1 #x80 #b10000000000000000000000)"},
      {"(fp.roundToIntegral RTN ((_ to_fp 8 24) #xbf000000))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.roundToIntegral RTN ((_ to_fp 8 24) #x3f400000))",
       "(_ +zero 8 24)"},
      {"((_ to_fp 8 24) RTN ((_ to_fp 11 53) #x3fb999999999999a))",
       "(fp #b0 #x7b #b10011001100110011001100)"},
      {"((_ to_fp 8 24) RTN ((_ to_fp 11 53) #x7fefffffffffffff))",
       "(fp #b0 #xfe #b11111111111111111111111)"},
      {"((_ to_fp 8 24) RTN ((_ to_fp 11 53) #x0000000000000001))",
       "(_ +zero 8 24)"},
      {"((_ to_fp 8 24) RTN #x01000001)",
       "(fp #b0 #x97 #b00000000000000000000000)"},
      {"((_ to_fp 8 24) RTN #xfeffffff)",
       "(fp #b1 #x97 #b00000000000000000000001)"},
      {"((_ to_fp_unsigned 8 24) RTN #xffffffff)",
       "(fp #b0 #x9e #b11111111111111111111111)"},
      {"((_ to_fp 5 11) RTN #x0000fff0)", "(fp #b0 #b11110 #b1111111111)"},
      {"((_ fp.to_sbv 8) RTN ((_ to_fp 8 24) #xc0700000))", "#xfc"},
      {"((_ fp.to_sbv 8) RTN ((_ to_fp 8 24) #x40200000))", "#x02"},
      {"((_ fp.to_ubv 8) RTN ((_ to_fp 8 24) #x437e8000))", "#xfe"},
      {"((_ fp.to_ubv 16) RTN ((_ to_fp 8 24) #x3f000000))", "#x0000"},
      {"(fp.div RTN ((_ to_fp 5 11) #x3c00) ((_ to_fp 5 11) #x4200))",
       "(fp #b0 #b01101 #b0101010101)"},
      {"(fp.add RTN ((_ to_fp 8 8) #x3f80) ((_ to_fp 8 8) #x3b80))",
       "(fp #b0 #x7f #b0000000)"},
      {"(fp.sqrt RTN ((_ to_fp 11 53) #x4000000000000000))",
       "(fp #b0 #b01111111111 #x6a09e667f3bcc)"},
      {"(fp.div RTN ((_ to_fp 11 53) #x3ff0000000000000) ((_ to_fp 11 53) "
       "#x4008000000000000))",
       "(fp #b0 #b01111111101 #x5555555555555)"},
      {"(fp.sqrt RTN ((_ to_fp 15 113) #x40000000000000000000000000000000))",
       "(fp #b0 #b011111111111111 #x6a09e667f3bcc908b2fb1366ea95)"},
      {"(fp.div RTN ((_ to_fp 15 113) RTN #x01) ((_ to_fp 15 113) RTN #x03))",
       "(fp #b0 #b011111111111101 #x5555555555555555555555555555)"},
      {"(fp.div RTN ((_ to_fp 15 64) RTN #x01) ((_ to_fp 15 64) RTN #x03))",
       "(fp #b0 #b011111111111101 "
       "#b010101010101010101010101010101010101010101010101010101010101010)"},
      {"(fp.sqrt RTN ((_ to_fp 15 64) RTN #x02))",
       "(fp #b0 #b011111111111111 "
       "#b011010100000100111100110011001111111001110111100110010010000100)"},
      {"((_ to_fp 11 53) RTN (fp.div RTN ((_ to_fp 15 64) RTN #x02) ((_ to_fp "
       "15 64) RTN #x03)))",
       "(fp #b0 #b01111111110 #x5555555555555)"},
      {"((_ to_fp 15 64) RTN #xffffffffffffffffff)",
       "(fp #b1 #b011111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000)"},
      {"((_ to_fp 8 8) RTN ((_ to_fp 8 24) #x3f808001))",
       "(fp #b0 #x7f #b0000000)"},
      {"(fp.add RTZ ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x33800000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.add RTZ ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #xb3800000))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.add RTZ ((_ to_fp 8 24) #x7f7fffff) ((_ to_fp 8 24) #x7f7fffff))",
       "(fp #b0 #xfe #b11111111111111111111111)"},
      {"(fp.sub RTZ ((_ to_fp 8 24) #x40400000) ((_ to_fp 8 24) #x40400000))",
       "(_ +zero 8 24)"},
      {"(fp.div RTZ ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b0 #x7d #b01010101010101010101010)"},
      {"(fp.div RTZ ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b1 #x7d #b01010101010101010101010)"},
      {"(fp.mul RTZ ((_ to_fp 8 24) #x00000001) ((_ to_fp 8 24) #x3f000000))",
       "(_ +zero 8 24)"},
      {"(fp.mul RTZ ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f800001))",
       "(fp #b0 #x7f #b00000000000000000000010)"},
      {"(fp.fma RTZ ((_ to_fp 8 24) #x3f800001) ((_ to_fp 8 24) #x3f7fffff) "
       "((_ to_fp 8 24) #xbf800000))",
       "(fp #b0 #x66 #b11111111111111111111110)"},
      {"(fp.fma RTZ ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x40400000) "
       "((_ to_fp 8 24) #xc0c00000))",
       "(_ +zero 8 24)"},
      {"(fp.sqrt RTZ ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x7f #b01101010000010011110011)"},
      {"(fp.sqrt RTZ ((_ to_fp 8 24) #x00000001))",
       "(fp #b0 #x34 #b01101010000010011110011)"},
      {"(fp.roundToIntegral RTZ ((_ to_fp 8 24) #x40200000))",
       "(fp #b0 #x80 #b00000000000000000000000)"},
      {"(fp.roundToIntegral RTZ ((_ to_fp 8 24) #xc0200000))",
       "(fp #b1 #x80 #b00000000000000000000000)"},
      {"(fp.roundToIntegral RTZ ((_ to_fp 8 24) #xbf000000))",
       "(_ -zero 8 24)"},
      {"(fp.roundToIntegral RTZ ((_ to_fp 8 24) #x3f400000))",
       "(_ +zero 8 24)"},
      {"((_ to_fp 8 24) RTZ ((_ to_fp 11 53) #x3fb999999999999a))",
       "(fp #b0 #x7b #b10011001100110011001100)"},
      {"((_ to_fp 8 24) RTZ ((_ to_fp 11 53) #x7fefffffffffffff))",
       "(fp #b0 #xfe #b11111111111111111111111)"},
      {"((_ to_fp 8 24) RTZ ((_ to_fp 11 53) #x0000000000000001))",
       "(_ +zero 8 24)"},
      {"((_ to_fp 8 24) RTZ #x01000001)",
       "(fp #b0 #x97 #b00000000000000000000000)"},
      {"((_ to_fp 8 24) RTZ #xfeffffff)",
       "(fp #b1 #x97 #b00000000000000000000000)"},
      {"((_ to_fp_unsigned 8 24) RTZ #xffffffff)",
       "(fp #b0 #x9e #b11111111111111111111111)"},
      {"((_ to_fp 5 11) RTZ #x0000fff0)", "(fp #b0 #b11110 #b1111111111)"},
      {"((_ fp.to_sbv 8) RTZ ((_ to_fp 8 24) #xc0700000))", "#xfd"},
      {"((_ fp.to_sbv 8) RTZ ((_ to_fp 8 24) #x40200000))", "#x02"},
      {"((_ fp.to_ubv 8) RTZ ((_ to_fp 8 24) #x437e8000))", "#xfe"},
      {"((_ fp.to_ubv 16) RTZ ((_ to_fp 8 24) #x3f000000))", "#x0000"},
      {"(fp.div RTZ ((_ to_fp 5 11) #x3c00) ((_ to_fp 5 11) #x4200))",
       "(fp #b0 #b01101 #b0101010101)"},
      {"(fp.add RTZ ((_ to_fp 8 8) #x3f80) ((_ to_fp 8 8) #x3b80))",
       "(fp #b0 #x7f #b0000000)"},
      {"(fp.sqrt RTZ ((_ to_fp 11 53) #x4000000000000000))",
       "(fp #b0 #b01111111111 #x6a09e667f3bcc)"},
      {"(fp.div RTZ ((_ to_fp 11 53) #x3ff0000000000000) ((_ to_fp 11 53) "
       "#x4008000000000000))",
       "(fp #b0 #b01111111101 #x5555555555555)"},
      {"(fp.sqrt RTZ ((_ to_fp 15 113) #x40000000000000000000000000000000))",
       "(fp #b0 #b011111111111111 #x6a09e667f3bcc908b2fb1366ea95)"},
      {"(fp.div RTZ ((_ to_fp 15 113) RTZ #x01) ((_ to_fp 15 113) RTZ #x03))",
       "(fp #b0 #b011111111111101 #x5555555555555555555555555555)"},
      {"(fp.div RTZ ((_ to_fp 15 64) RTZ #x01) ((_ to_fp 15 64) RTZ #x03))",
       "(fp #b0 #b011111111111101 "
       "#b010101010101010101010101010101010101010101010101010101010101010)"},
      {"(fp.sqrt RTZ ((_ to_fp 15 64) RTZ #x02))",
       "(fp #b0 #b011111111111111 "
       "#b011010100000100111100110011001111111001110111100110010010000100)"},
      {"((_ to_fp 11 53) RTZ (fp.div RTZ ((_ to_fp 15 64) RTZ #x02) ((_ to_fp "
       "15 64) RTZ #x03)))",
       "(fp #b0 #b01111111110 #x5555555555555)"},
      {"((_ to_fp 15 64) RTZ #xffffffffffffffffff)",
       "(fp #b1 #b011111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000)"},
      {"((_ to_fp 8 8) RTZ ((_ to_fp 8 24) #x3f808001))",
       "(fp #b0 #x7f #b0000000)"},
      {"(fp.add RNE ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #xff800000))",
       "(_ NaN 8 24)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #xff800000))",
       "(_ -oo 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #xff800000))",
       "(_ NaN 8 24)"},
      {"(fp.add RNE ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "(_ +zero 8 24)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "(_ -zero 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "(_ NaN 8 24)"},
      {"(fp.add RNE ((_ to_fp 8 24) #x80000000) ((_ to_fp 8 24) #x80000000))",
       "(_ -zero 8 24)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x80000000) ((_ to_fp 8 24) #x80000000))",
       "(_ +zero 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x80000000) ((_ to_fp 8 24) #x80000000))",
       "(_ NaN 8 24)"},
      {"(fp.add RNE ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "(_ NaN 8 24)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "(_ NaN 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "(_ NaN 8 24)"},
      {"(fp.add RNE ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #x3f800000))",
       "(_ +oo 8 24)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #x3f800000))",
       "(_ +oo 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #x3f800000))",
       "(_ +oo 8 24)"},
      {"(fp.mul RNE ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x7f800000))",
       "(_ NaN 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x00000000))",
       "(_ NaN 8 24)"},
      {"(fp.div RNE ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x80000000))",
       "(_ -oo 8 24)"},
      {"(fp.add RTN ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "(_ -zero 8 24)"},
      {"(fp.sub RTN ((_ to_fp 8 24) #x007fffff) ((_ to_fp 8 24) #x007fffff))",
       "(_ -zero 8 24)"},
      {"(fp.sub RNE ((_ to_fp 8 24) #x00800000) ((_ to_fp 8 24) #x007fffff))",
       "(fp #b0 #x00 #b00000000000000000000001)"},
      {"(fp.fma RNE ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x7f800000) "
       "((_ to_fp 8 24) #x3f800000))",
       "(_ NaN 8 24)"},
      {"(fp.fma RNE ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #x3f800000) "
       "((_ to_fp 8 24) #xff800000))",
       "(_ NaN 8 24)"},
      {"(fp.fma RTN ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x00000000) "
       "((_ to_fp 8 24) #x80000000))",
       "(_ -zero 8 24)"},
      {"(fp.fma RNE ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x00000000) "
       "((_ to_fp 8 24) #x80000000))",
       "(_ +zero 8 24)"},
      {"(fp.fma RTN ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x40400000) "
       "((_ to_fp 8 24) #xc0c00000))",
       "(_ -zero 8 24)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #x80000000))", "(_ -zero 8 24)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #xbf800000))", "(_ NaN 8 24)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #x7f800000))", "(_ +oo 8 24)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #xff800000))", "(_ NaN 8 24)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #x7fc00000))", "(_ NaN 8 24)"},
      {"(fp.sqrt RTZ ((_ to_fp 8 24) #x7f7fffff))",
       "(fp #b0 #xbe #b11111111111111111111111)"},
      {"(fp.sqrt RNE ((_ to_fp 8 24) #x41100000))",
       "(fp #b0 #x80 #b10000000000000000000000)"},
      {"(fp.rem ((_ to_fp 8 24) #x40a00000) ((_ to_fp 8 24) #x40400000))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.rem ((_ to_fp 8 24) #x40e00000) ((_ to_fp 8 24) #x40000000))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.rem ((_ to_fp 8 24) #x40a00000) ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.rem ((_ to_fp 8 24) #xc0800000) ((_ to_fp 8 24) #x40000000))",
       "(_ -zero 8 24)"},
      {"(fp.rem ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x7f800000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.rem ((_ to_fp 8 24) #x7f800000) ((_ to_fp 8 24) #x3f800000))",
       "(_ NaN 8 24)"},
      {"(fp.rem ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x00000000))",
       "(_ NaN 8 24)"},
      {"(fp.rem ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "(_ NaN 8 24)"},
      {"(fp.rem ((_ to_fp 8 24) #x7149f2ca) ((_ to_fp 8 24) #x40400000))",
       "(_ +zero 8 24)"},
      {"(fp.rem ((_ to_fp 8 24) #x7f7fffff) ((_ to_fp 8 24) #x00000001))",
       "(_ +zero 8 24)"},
      {"(fp.rem ((_ to_fp 11 53) #x7fefffffffffffff) ((_ to_fp 11 53) "
       "#x3ff8000000000000))",
       "(fp #b0 #b01111111110 #x0000000000000)"},
      {"(fp.rem ((_ to_fp 15 113) #x7ffeffffffffffffffffffffffffffff) ((_ "
       "to_fp 15 113) #x3fff8000000000000000000000000000))",
       "(fp #b0 #b011111111111110 #x0000000000000000000000000000)"},
      {"(fp.rem ((_ to_fp 5 11) #x7bff) ((_ to_fp 5 11) #x3e00))",
       "(fp #b0 #b01110 #b0000000000)"},
      {"(fp.rem ((_ to_fp 15 64) RNE #x0b) ((_ to_fp 15 64) RNE #x04))",
       "(fp #b1 #b011111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000)"},
      {"(fp.roundToIntegral RNE ((_ to_fp 8 24) #x7fc00000))", "(_ NaN 8 24)"},
      {"(fp.roundToIntegral RTP ((_ to_fp 8 24) #xff800000))", "(_ -oo 8 24)"},
      {"(fp.roundToIntegral RTP ((_ to_fp 8 24) #x00000001))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.roundToIntegral RTN ((_ to_fp 8 24) #x80000001))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.roundToIntegral RNE ((_ to_fp 8 24) #x4b7fffff))",
       "(fp #b0 #x96 #b11111111111111111111111)"},
      {"(fp.abs ((_ to_fp 8 24) #xc0200000))",
       "(fp #b0 #x80 #b01000000000000000000000)"},
      {"(fp.abs ((_ to_fp 8 24) #x80000000))", "(_ +zero 8 24)"},
      {"(fp.abs ((_ to_fp 8 24) #xff800000))", "(_ +oo 8 24)"},
      {"(fp.neg ((_ to_fp 8 24) #x00000000))", "(_ -zero 8 24)"},
      {"(fp.neg ((_ to_fp 8 24) #x00000001))",
       "(fp #b1 #x00 #b00000000000000000000001)"},
      {"(fp.neg ((_ to_fp 11 53) #x3ff0000000000000))",
       "(fp #b1 #b01111111111 #x0000000000000)"},
      {"(fp.min ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.max ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x80 #b00000000000000000000000)"},
      {"(fp.min ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x40000000))",
       "(fp #b0 #x80 #b00000000000000000000000)"},
      {"(fp.max ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x7fc00000))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.min ((_ to_fp 8 24) #xff800000) ((_ to_fp 8 24) #x80000000))",
       "(_ -oo 8 24)"},
      {"(fp.max ((_ to_fp 8 24) #xff800000) ((_ to_fp 8 24) #x80000000))",
       "(_ -zero 8 24)"},
      {"(fp.min ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x7fc00000))",
       "(_ NaN 8 24)"},
      {"(fp.max ((_ to_fp 8 24) #xbf800000) ((_ to_fp 8 24) #x007fffff))",
       "(fp #b0 #x00 #b11111111111111111111111)"},
      {"(fp.leq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000))",
       "true"},
      {"(fp.leq ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.leq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000))",
       "true"},
      {"(fp.leq ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "true"},
      {"(fp.leq ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x7fc00000))",
       "false"},
      {"(fp.leq ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.leq ((_ to_fp 8 24) #xff800000) ((_ to_fp 8 24) #x00000001))",
       "true"},
      {"(fp.leq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000) ((_ "
       "to_fp 8 24) #x40400000))",
       "true"},
      {"(fp.leq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000) ((_ "
       "to_fp 8 24) #x00000000))",
       "false"},
      {"(fp.lt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000))",
       "true"},
      {"(fp.lt ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.lt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.lt ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "false"},
      {"(fp.lt ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x7fc00000))",
       "false"},
      {"(fp.lt ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.lt ((_ to_fp 8 24) #xff800000) ((_ to_fp 8 24) #x00000001))",
       "true"},
      {"(fp.lt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000) ((_ "
       "to_fp 8 24) #x40400000))",
       "true"},
      {"(fp.lt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000) ((_ "
       "to_fp 8 24) #x00000000))",
       "false"},
      {"(fp.geq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000))",
       "false"},
      {"(fp.geq ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x3f800000))",
       "true"},
      {"(fp.geq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000))",
       "true"},
      {"(fp.geq ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "true"},
      {"(fp.geq ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x7fc00000))",
       "false"},
      {"(fp.geq ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.geq ((_ to_fp 8 24) #xff800000) ((_ to_fp 8 24) #x00000001))",
       "false"},
      {"(fp.geq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000) ((_ "
       "to_fp 8 24) #x40400000))",
       "false"},
      {"(fp.geq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000) ((_ "
       "to_fp 8 24) #x00000000))",
       "true"},
      {"(fp.gt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000))",
       "false"},
      {"(fp.gt ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x3f800000))",
       "true"},
      {"(fp.gt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.gt ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "false"},
      {"(fp.gt ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x7fc00000))",
       "false"},
      {"(fp.gt ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.gt ((_ to_fp 8 24) #xff800000) ((_ to_fp 8 24) #x00000001))",
       "false"},
      {"(fp.gt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000) ((_ "
       "to_fp 8 24) #x40400000))",
       "false"},
      {"(fp.gt ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000) ((_ "
       "to_fp 8 24) #x00000000))",
       "false"},
      {"(fp.eq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000))",
       "false"},
      {"(fp.eq ((_ to_fp 8 24) #x40000000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.eq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000))",
       "true"},
      {"(fp.eq ((_ to_fp 8 24) #x00000000) ((_ to_fp 8 24) #x80000000))",
       "true"},
      {"(fp.eq ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x7fc00000))",
       "false"},
      {"(fp.eq ((_ to_fp 8 24) #x7fc00000) ((_ to_fp 8 24) #x3f800000))",
       "false"},
      {"(fp.eq ((_ to_fp 8 24) #xff800000) ((_ to_fp 8 24) #x00000001))",
       "false"},
      {"(fp.eq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x40000000) ((_ "
       "to_fp 8 24) #x40400000))",
       "false"},
      {"(fp.eq ((_ to_fp 8 24) #x3f800000) ((_ to_fp 8 24) #x3f800000) ((_ "
       "to_fp 8 24) #x00000000))",
       "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #x00000000))", "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #x80000000))", "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #x00000001))", "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #x80000001))", "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #x00800000))", "true"},
      {"(fp.isNormal ((_ to_fp 8 24) #xbf800000))", "true"},
      {"(fp.isNormal ((_ to_fp 8 24) #x7f800000))", "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #xff800000))", "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #x7fc00000))", "false"},
      {"(fp.isNormal ((_ to_fp 8 24) #xffc00001))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #x00000000))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #x80000000))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #x00000001))", "true"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #x80000001))", "true"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #x00800000))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #xbf800000))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #x7f800000))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #xff800000))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #x7fc00000))", "false"},
      {"(fp.isSubnormal ((_ to_fp 8 24) #xffc00001))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #x00000000))", "true"},
      {"(fp.isZero ((_ to_fp 8 24) #x80000000))", "true"},
      {"(fp.isZero ((_ to_fp 8 24) #x00000001))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #x80000001))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #x00800000))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #xbf800000))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #x7f800000))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #xff800000))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #x7fc00000))", "false"},
      {"(fp.isZero ((_ to_fp 8 24) #xffc00001))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #x00000000))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #x80000000))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #x00000001))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #x80000001))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #x00800000))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #xbf800000))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #x7f800000))", "true"},
      {"(fp.isInfinite ((_ to_fp 8 24) #xff800000))", "true"},
      {"(fp.isInfinite ((_ to_fp 8 24) #x7fc00000))", "false"},
      {"(fp.isInfinite ((_ to_fp 8 24) #xffc00001))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #x00000000))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #x80000000))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #x00000001))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #x80000001))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #x00800000))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #xbf800000))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #x7f800000))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #xff800000))", "false"},
      {"(fp.isNaN ((_ to_fp 8 24) #x7fc00000))", "true"},
      {"(fp.isNaN ((_ to_fp 8 24) #xffc00001))", "true"},
      {"(fp.isNegative ((_ to_fp 8 24) #x00000000))", "false"},
      {"(fp.isNegative ((_ to_fp 8 24) #x80000000))", "true"},
      {"(fp.isNegative ((_ to_fp 8 24) #x00000001))", "false"},
      {"(fp.isNegative ((_ to_fp 8 24) #x80000001))", "true"},
      {"(fp.isNegative ((_ to_fp 8 24) #x00800000))", "false"},
      {"(fp.isNegative ((_ to_fp 8 24) #xbf800000))", "true"},
      {"(fp.isNegative ((_ to_fp 8 24) #x7f800000))", "false"},
      {"(fp.isNegative ((_ to_fp 8 24) #xff800000))", "true"},
      {"(fp.isNegative ((_ to_fp 8 24) #x7fc00000))", "false"},
      {"(fp.isNegative ((_ to_fp 8 24) #xffc00001))", "false"},
      {"(fp.isPositive ((_ to_fp 8 24) #x00000000))", "true"},
      {"(fp.isPositive ((_ to_fp 8 24) #x80000000))", "false"},
      {"(fp.isPositive ((_ to_fp 8 24) #x00000001))", "true"},
      {"(fp.isPositive ((_ to_fp 8 24) #x80000001))", "false"},
      {"(fp.isPositive ((_ to_fp 8 24) #x00800000))", "true"},
      {"(fp.isPositive ((_ to_fp 8 24) #xbf800000))", "false"},
      {"(fp.isPositive ((_ to_fp 8 24) #x7f800000))", "true"},
      {"(fp.isPositive ((_ to_fp 8 24) #xff800000))", "false"},
      {"(fp.isPositive ((_ to_fp 8 24) #x7fc00000))", "false"},
      {"(fp.isPositive ((_ to_fp 8 24) #xffc00001))", "false"},
      {"(fp.isNormal ((_ to_fp 15 64) "
       "#b000000000000000010000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isSubnormal ((_ to_fp 15 64) "
       "#b000000000000000010000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "true"},
      {"(fp.isInfinite ((_ to_fp 15 64) "
       "#b000000000000000010000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isNaN ((_ to_fp 15 64) "
       "#b000000000000000010000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isNormal ((_ to_fp 15 64) "
       "#b000000000000000100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "true"},
      {"(fp.isSubnormal ((_ to_fp 15 64) "
       "#b000000000000000100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isInfinite ((_ to_fp 15 64) "
       "#b000000000000000100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isNaN ((_ to_fp 15 64) "
       "#b000000000000000100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isNormal ((_ to_fp 15 64) "
       "#b011111111111111100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isSubnormal ((_ to_fp 15 64) "
       "#b011111111111111100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isInfinite ((_ to_fp 15 64) "
       "#b011111111111111100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "true"},
      {"(fp.isNaN ((_ to_fp 15 64) "
       "#b011111111111111100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isNormal ((_ to_fp 15 64) "
       "#b111111111111111110000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isSubnormal ((_ to_fp 15 64) "
       "#b111111111111111110000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isInfinite ((_ to_fp 15 64) "
       "#b111111111111111110000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "false"},
      {"(fp.isNaN ((_ to_fp 15 64) "
       "#b111111111111111110000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "true"},
      {"(fp.add RNE ((_ to_fp 15 64) "
       "#b000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000001) ((_ to_fp 15 64) "
       "#b000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000001))",
       "(fp #b0 #b000000000000000 "
       "#b000000000000000000000000000000000000000000000000000000000000010)"},
      {"(fp.mul RTP ((_ to_fp 15 64) "
       "#b000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000001) ((_ to_fp 15 64) "
       "#b001111111111111100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "(fp #b0 #b000000000000000 "
       "#b000000000000000000000000000000000000000000000000000000000000001)"},
      {"(fp.sub RNE ((_ to_fp 15 64) "
       "#b000000000000000100000000000000000000000000000000000000000000000000000"
       "0000000000) ((_ to_fp 15 64) "
       "#b000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000001))",
       "(fp #b0 #b000000000000000 "
       "#b111111111111111111111111111111111111111111111111111111111111111)"},
      {"(fp.sqrt RNE ((_ to_fp 15 64) "
       "#b000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000001))",
       "(fp #b0 #b001111111100000 "
       "#b011010100000100111100110011001111111001110111100110010010000100)"},
      {"((_ to_fp 11 53) RNE ((_ to_fp 15 64) "
       "#b000000000000000100000000000000000000000000000000000000000000000000000"
       "0000000000))",
       "(_ +zero 11 53)"},
      {"((_ to_fp 15 64) RNE ((_ to_fp 11 53) #x0000000000000001))",
       "(fp #b0 #b011101111001101 "
       "#b000000000000000000000000000000000000000000000000000000000000000)"},
      {"((_ fp.to_sbv 64) RTZ ((_ to_fp 15 64) RNE #x7fffffffffffffff))",
       "#x7fffffffffffffff"},
      {"((_ fp.to_ubv 64) RNE ((_ to_fp_unsigned 15 64) RNE "
       "#xffffffffffffffff))",
       "#xffffffffffffffff"},
      {"(fp.fma RNE ((_ to_fp 15 113) #x3fff0000000000000000000000000001) ((_ "
       "to_fp 15 113) #x3fff0000000000000000000000000001) ((_ to_fp 15 113) "
       "#xbfff0000000000000000000000000000))",
       "(fp #b0 #b011111110010000 #x0000000000000000000000000000)"},
      {"(fp.sqrt RNE ((_ to_fp 15 113) #x00000000000000000000000000000001))",
       "(fp #b0 #b001111111001000 #x0000000000000000000000000000)"},
      {"(fp.sqrt RTP ((_ to_fp 15 113) #x7ffeffffffffffffffffffffffffffff))",
       "(fp #b0 #b101111111111111 #x0000000000000000000000000000)"},
      {"(fp.roundToIntegral RNA ((_ to_fp 15 113) "
       "#x40024000000000000000000000000000))",
       "(fp #b0 #b100000000000010 #x4000000000000000000000000000)"},
      {"((_ to_fp 15 113) RNE ((_ to_fp 15 64) "
       "#b011111111111111011111111111111111111111111111111111111111111111111111"
       "1111111111))",
       "(fp #b0 #b111111111111110 #xfffffffffffffffe000000000000)"},
      {"((_ to_fp 8 24) RNE ((_ to_fp 15 113) "
       "#x3ffb999999999999999999999999999a))",
       "(fp #b0 #x7b #b10011001100110011001101)"},
      {"(fp.sqrt RNE ((_ to_fp 5 11) #x0001))",
       "(fp #b0 #b00011 #b0000000000)"},
      {"(fp.sqrt RTP ((_ to_fp 8 8) #x0001))", "(fp #b0 #x3c #b0110110)"},
      {"(fp.sqrt RNE ((_ to_fp 8 8) #x7f7f))", "(fp #b0 #xbe #b1111111)"},
      {"(fp.mul RNE ((_ to_fp 8 8) #x7f7f) ((_ to_fp 8 8) #x4000))",
       "(_ +oo 8 8)"},
      {"(fp.isSubnormal ((_ to_fp 8 8) #x007f))", "true"},
      {"(fp.isNormal ((_ to_fp 5 11) #x0400))", "true"},
      {"((_ to_fp 5 11) RNE ((_ to_fp 8 24) #x33000001))",
       "(fp #b0 #b00000 #b0000000001)"},
      {"((_ to_fp 5 11) RNE ((_ to_fp 8 24) #x33000000))", "(_ +zero 5 11)"},
      {"((_ to_fp 5 11) RTP ((_ to_fp 8 24) #x477ff000))", "(_ +oo 5 11)"},
      {"((_ to_fp 8 24) RNE ((_ to_fp 5 11) #x7e01))", "(_ NaN 8 24)"},
      {"((_ to_fp 11 53) RNE ((_ to_fp 8 8) #xff80))", "(_ -oo 11 53)"},
      {"((_ to_fp 11 53) RNE #x8000000000000000)",
       "(fp #b1 #b10000111110 #x0000000000000)"},
      {"((_ to_fp 8 24) RNE #b1)", "(fp #b1 #x7f #b00000000000000000000000)"},
      {"((_ to_fp_unsigned 8 24) RNE #b1)",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"((_ to_fp 11 53) RTZ #x7fffffffffffffffffffffffffffffff)",
       "(fp #b0 #b10001111101 #xfffffffffffff)"},
      {"((_ fp.to_sbv 128) RNE ((_ to_fp 11 53) #x47d0000000000001))",
       "#x40000000000004000000000000000000"},
      {"((_ fp.to_sbv 1) RTZ ((_ to_fp 8 24) #xbf800000))", "#b1"},
      {"((_ fp.to_ubv 1) RTZ ((_ to_fp 8 24) #x3f800000))", "#b1"},
      {"((_ fp.to_sbv 32) RTN ((_ to_fp 8 24) #xbf000000))", "#xffffffff"},
      {"((_ fp.to_ubv 8) RTP ((_ to_fp 8 24) #x80000001))", "#x00"},
      {"((_ fp.to_sbv 8) RNE ((_ to_fp 8 24) #x80000000))", "#x00"},
      {"(fp #b1 #x80 #b10000000000000000000000)",
       "(fp #b1 #x80 #b10000000000000000000000)"},
      {"(fp #b0 #b00000 #b0000000001)", "(fp #b0 #b00000 #b0000000001)"},
      {"(fp #b1 #b111111111111110 "
       "#b111111111111111111111111111111111111111111111111111111111111111)",
       "(fp #b1 #b111111111111110 "
       "#b111111111111111111111111111111111111111111111111111111111111111)"},
      {"(fp #b0 #x00 #b0000000)", "(_ +zero 8 8)"},
      {"(fp.add RNE (fp #b0 #x7f #b00000000000000000000000) (_ +zero 8 24))",
       "(fp #b0 #x7f #b00000000000000000000000)"},
      {"(fp.add RNE (_ -zero 8 24) (_ -zero 8 24))", "(_ -zero 8 24)"},
      {"(fp.mul RNE (_ +oo 11 53) (_ -oo 11 53))", "(_ -oo 11 53)"},
      {"(fp.isNaN (_ NaN 15 64))", "true"},
      {"(fp.sub RNE (_ +oo 5 11) (_ +oo 5 11))", "(_ NaN 5 11)"},
      {"(= (fp #b0 #xff #b10000000000000000000000) (fp #b1 #xff "
       "#b00000000000000000000001))",
       "true"},
      {"(= (_ NaN 8 24) ((_ to_fp 8 24) RNE (_ NaN 11 53)))", "true"},
      {"(= (_ +zero 8 24) (_ -zero 8 24))", "false"},
      {"(= (_ +zero 8 24) (_ +zero 8 24) (fp #b0 #x00 "
       "#b00000000000000000000000))",
       "true"},
      {"(distinct (_ +zero 8 24) (_ -zero 8 24))", "true"},
      {"(distinct (_ -zero 8 24) (_ NaN 8 24))", "true"},
      {"(distinct (_ NaN 8 24) (fp #b0 #xff #b00000000000000000000001))",
       "false"},
      {"(= RNE roundNearestTiesToEven)", "true"},
      {"(= RTZ RTN)", "false"},
      {"(distinct RNA RTP roundTowardZero)", "true"},
      {"(ite (fp.lt (_ -zero 8 24) (_ +zero 8 24)) (_ +oo 8 24) (_ -oo 8 24))",
       "(_ -oo 8 24)"},
      {"(ite (fp.eq (_ -zero 8 24) (_ +zero 8 24)) RTP RTN)",
       "roundTowardPositive"},
      {"(fp.add (ite (= RTN roundTowardNegative) RTP RNE) ((_ to_fp 8 24) "
       "#x3f800000) ((_ to_fp 8 24) #x33800000))",
       "(fp #b0 #x7f #b00000000000000000000001)"},
      {"(let ((a ((_ to_fp 8 24) RNE #x03)) (r RTZ)) (fp.div r a (fp.neg a)))",
       "(fp #b1 #x7f #b00000000000000000000000)"},
      {"(fp.eq ((_ to_fp 8 24) RNE (fp.mul RNE ((_ to_fp 11 53) RNE #x07) ((_ "
       "to_fp 11 53) RNE #x09))) ((_ to_fp 8 24) RNE #x3f))",
       "true"},
      {"roundTowardPositive", "roundTowardPositive"},
      {"RNA", "roundNearestTiesToAway"},
      {"((_ fp.to_ubv 8) RTZ ((_ to_fp 8 24) #xbf400000))", "#x00"},
      {"((_ fp.to_ubv 8) RNE ((_ to_fp 8 24) #xbf000000))", "#x00"},
      {"((_ fp.to_sbv 8) RNE ((_ to_fp 8 24) #x42fe0000))", "#x7f"},
      {"((_ fp.to_sbv 8) RNE ((_ to_fp 8 24) #xc3000000))", "#x80"},
      {"((_ fp.to_ubv 8) RTN ((_ to_fp 8 24) #x437fffff))", "#xff"},
  };
  for (const auto &[Term, Expected] : Cases)
    EXPECT_EQ(evaluate(Term, sortOfLiteral(Expected)), Expected) << Term;
}

// What SMT-LIB leaves open, a conversion to an integer out of its range or
// of NaN or an infinity, is zero here (the encoder never relies on it);
// min and max of +0 and -0 are either.
TEST(ModelEval, FloatingPointLeftOpen) {
  const std::pair<const char *, const char *> Cases[] = {
      {"((_ fp.to_sbv 8) RNE (_ NaN 8 24))", "#x00"},
      {"((_ fp.to_sbv 8) RNE (_ +oo 8 24))", "#x00"},
      {"((_ fp.to_ubv 8) RTZ (_ -oo 11 53))", "#x00"},
      {"((_ fp.to_sbv 8) RTZ ((_ to_fp 8 24) RNE #x00000080))", "#x00"},
      {"((_ fp.to_ubv 8) RTZ ((_ to_fp 8 24) RNE #x00000100))", "#x00"},
      {"((_ fp.to_ubv 8) RNA ((_ to_fp 8 24) #xbf000000))", "#x00"},
      {"((_ fp.to_sbv 128) RNE ((_ to_fp 11 53) #x47e0000000000000))",
       "#x00000000000000000000000000000000"},
      {"((_ fp.to_ubv 64) RNE ((_ to_fp 15 113) RNE (_ NaN 15 64)))",
       "#x0000000000000000"},
  };
  for (const auto &[Term, Expected] : Cases)
    EXPECT_EQ(evaluate(Term, sortOfLiteral(Expected)), Expected) << Term;
  for (const char *Op : {"fp.min", "fp.max"})
    for (const char *Args :
         {"(_ +zero 8 24) (_ -zero 8 24)", "(_ -zero 8 24) (_ +zero 8 24)"}) {
      std::string Got = evaluate(std::string("(") + Op + " " + Args + ")",
                                 "(_ FloatingPoint 8 24)");
      EXPECT_TRUE(Got == "(_ +zero 8 24)" || Got == "(_ -zero 8 24)")
          << Op << " " << Args << ": " << Got;
    }
}

// A long chain of stores (folded into tables on the way) reads as the last
// store to each index, and the rest as the base.
TEST(ModelEval, LongStoreChains) {
  std::string Term = "((as const (Array (_ BitVec 16) (_ BitVec 8))) #x11)";
  for (unsigned K = 0; K < 300; ++K) {
    char Index[8], Byte[4];
    snprintf(Index, sizeof(Index), "#x%04x", (K * 7) % 200);
    snprintf(Byte, sizeof(Byte), "%02x", K % 256);
    Term = "(store " + Term + " " + Index + " #x" + Byte + ")";
  }
  std::string Arr =
      "(define-fun m () (Array (_ BitVec 16) (_ BitVec 8)) " + Term + ")\n";
  // Index 7*K % 200 was last written by the largest K below 300 with it.
  for (unsigned I : {0u, 7u, 13u, 199u, 250u}) {
    int Last = -1;
    for (unsigned K = 0; K < 300; ++K)
      if ((K * 7) % 200 == I)
        Last = static_cast<int>(K);
    char Expected[8], Index[8];
    snprintf(Expected, sizeof(Expected), "#x%02x",
             Last < 0 ? 0x11 : Last % 256);
    snprintf(Index, sizeof(Index), "#x%04x", I);
    EXPECT_EQ(evaluate(std::string("(select m ") + Index + ")", "(_ BitVec 8)",
                       "sat\n()\n", Arr),
              Expected)
        << I;
  }
}

// The shapes in which z3 4.8.12 and cvc5 1.0 print models of arrays and of
// constants, and declared constants that a model leaves out (zero).
TEST(ModelEval, ModelShapes) {
  const char *Decls = "(declare-fun x () (_ BitVec 8))\n"
                      "(declare-fun c () Bool)\n"
                      "(declare-fun m () (Array (_ BitVec 8) (_ BitVec 8)))\n";
  const char *Term = "(concat (select m #x05) (select m #x06) x)";
  struct Case {
    const char *Model, *Expected;
  } Cases[] = {
      // z3 -model: as-array with its function beside it.
      {"sat\n(\n  (define-fun x () (_ BitVec 8)\n    #x2a)\n"
       "  (define-fun m () (Array (_ BitVec 8) (_ BitVec 8))\n"
       "    (_ as-array k!0))\n"
       "  (define-fun k!0 ((x!0 (_ BitVec 8))) (_ BitVec 8)\n"
       "    (ite (= x!0 #x05) #x01\n      (ite (= x!0 #x06) #x02\n"
       "        #x09)))\n)\n",
       "#x01022a"},
      // z3's older head and a let in a value.
      {"(model (define-fun x () (_ BitVec 8) (let ((a!1 #x03)) (bvadd a!1 "
       "a!1))))",
       "#x000006"},
      // cvc5 --dump-models: store chains on a constant array.
      {"sat\n(\n(define-fun x () (_ BitVec 8) #b00000001)\n"
       "(define-fun c () Bool true)\n"
       "(define-fun m () (Array (_ BitVec 8) (_ BitVec 8)) (store ((as const "
       "(Array (_ BitVec 8) (_ BitVec 8))) #x07) #x06 #x08))\n)\n",
       "#x070801"},
      // z3 4.8's helpers (fold-rec-N, referred to as (_ fold-rec-N 0)), a
      // sort written (_ bv N), and arrays as lambdas.
      {"sat\n(\n  (define-fun fold-rec-3 () (_ bv 8)\n    #x2b)\n"
       "  (define-fun x () (_ BitVec 8)\n    (bvsub (_ fold-rec-3 0) #x01))\n"
       "  (define-fun m () (Array (_ BitVec 8) (_ BitVec 8))\n"
       "    (lambda ((x!1 (_ BitVec 8))) (ite (= x!1 #x06) #x03 #x04)))\n)\n",
       "#x04032a"},
      // The answer to (get-value (x c m)), as z3 and cvc5 print it.
      {"sat\n((x #x2a)\n (c true)\n (m (let ((a!1 (store ((as const (Array "
       "(_ BitVec 8) (_ BitVec 8))) #x00) #x05 #x07))) (store a!1 #x06 "
       "#x08))))\n",
       "#x07082a"},
      // Constants the model leaves out are zero.
      {"()", "#x000000"},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(evaluate(Term, "(_ BitVec 24)", C.Model, Decls), C.Expected)
        << C.Model;
}

// Models of floating-point constants as z3 4.8.12 (`z3 -model`, and its
// answer to get-value) and cvc5 1.0.3 (`--fp-exp --produce-models
// --dump-models`) print them for one script: FP literals in every format,
// NaN as (_ NaN 8 24) or as bits, rounding modes by their long names, a
// defined FP constant (z3's), and arrays of doubles. Each model satisfies
// the script's assertions.
TEST(ModelEval, FloatingPointModelShapes) {
  const char *Scalars =
      "(set-logic QF_BVFP)\n"
      "(declare-fun x () (_ BitVec 32))\n"
      "(declare-fun f () (_ FloatingPoint 8 24))\n"
      "(declare-fun h () Float16)\n"
      "(declare-fun d () Float64)\n"
      "(declare-fun q () Float128)\n"
      "(declare-fun e () (_ FloatingPoint 15 64))\n"
      "(declare-fun n () Float32)\n"
      "(declare-fun r () RoundingMode)\n"
      "(declare-fun r2 () RoundingMode)\n"
      "(define-fun g () Float32 (fp.add r ((_ to_fp 8 24) x) f))\n"
      "(assert (fp.isNaN n))\n"
      "(assert (fp.isSubnormal h))\n"
      "(assert (fp.isNegative d))\n"
      "(assert (fp.gt q ((_ to_fp 15 113) RNE #x3)))\n"
      "(assert (fp.isInfinite e))\n"
      "(assert (fp.eq g ((_ to_fp 8 24) RNE #x3)))\n"
      "(assert (not (= r RNE)))\n"
      "(assert (= r2 RTZ))\n"
      "(assert (fp.isNegative f))\n"
      "(check-sat)\n";
  const char *Arrays =
      "(set-logic ALL)\n"
      "(declare-fun a@0@x () (_ BitVec 32))\n"
      "(declare-fun a@0@f () Float32)\n"
      "(declare-fun a@0@r () RoundingMode)\n"
      "(declare-fun m@0@0 () (Array (_ BitVec 8) Float64))\n"
      "(define-fun v@0@y () Float32 ((_ to_fp 8 24) a@0@x))\n"
      "(define-fun v@0@s () (_ BitVec 8) ((_ fp.to_sbv 8) a@0@r v@0@y))\n"
      "(assert (fp.isNaN a@0@f))\n"
      "(assert (= (select m@0@0 #x01) ((_ to_fp 11 53) RNE v@0@y)))\n"
      "(assert (fp.isSubnormal (select m@0@0 #x02)))\n"
      "(assert (fp.lt v@0@y ((_ to_fp 8 24) RNE #x0000007f)))\n"
      "(assert (fp.gt v@0@y ((_ to_fp 8 24) RNE #x0000007d)))\n"
      "(assert (= v@0@s #x7f))\n"
      "(assert (= (fp.roundToIntegral RNA (fp.sqrt a@0@r v@0@y)) ((_ to_fp 8 "
      "24) RNE #x0b)))\n"
      "(check-sat)\n";
  struct Case {
    const char *Script, *Model, *Symbol, *Expected;
  } Cases[] = {
      // z3 -model.
      {Scalars,
       "sat\n"
       "(\n"
       "  (define-fun n () (_ FloatingPoint 8 24)\n"
       "    (_ NaN 8 24))\n"
       "  (define-fun h () Float16\n"
       "    (fp #b0 #b00000 #b0000001000))\n"
       "  (define-fun e () (_ FloatingPoint 15 64)\n"
       "    (_ +oo 15 64))\n"
       "  (define-fun d () Float64\n"
       "    (_ -zero 11 53))\n"
       "  (define-fun q () Float128\n"
       "    (fp #b0 #b100000000000000 #x8000000000001000000000000000))\n"
       "  (define-fun f () (_ FloatingPoint 8 24)\n"
       "    (fp #b1 #x8f #b11111111111111010000000))\n"
       "  (define-fun r2 () RoundingMode\n"
       "    roundTowardZero)\n"
       "  (define-fun r () RoundingMode\n"
       "    roundTowardZero)\n"
       "  (define-fun g () (_ FloatingPoint 8 24)\n"
       "    (fp.add r ((_ to_fp 8 24) x) f))\n"
       "  (define-fun x () (_ BitVec 32)\n"
       "    #x48000000)\n"
       ")\n",
       "g", "(fp #b0 #x80 #b10000000000000000000000)"},
      // z3's answer to (get-value (n h e d q f r r2 x)).
      {Scalars,
       "sat\n"
       "((n (_ NaN 8 24))\n"
       " (h (fp #b0 #b00000 #b0000001000))\n"
       " (e (_ +oo 15 64))\n"
       " (d (_ -zero 11 53))\n"
       " (q (fp #b0 #b100000000000000 #x8000000000001000000000000000))\n"
       " (f (fp #b1 #x8f #b11111111111111010000000))\n"
       " (r roundTowardZero)\n"
       " (r2 roundTowardZero)\n"
       " (x #x48000000))\n",
       "e", "(_ +oo 15 64)"},
      // cvc5 --fp-exp --dump-models: NaN and the infinities as bits.
      {Scalars,
       "sat\n"
       "(\n"
       "(define-fun x () (_ BitVec 32) #b01000000010000000000000000000000)\n"
       "(define-fun f () (_ FloatingPoint 8 24) (fp #b1 #b01010111 "
       "#b00111111111111111111110))\n"
       "(define-fun h () (_ FloatingPoint 5 11) (fp #b1 #b00000 "
       "#b0001000000))\n"
       "(define-fun d () (_ FloatingPoint 11 53) (fp #b1 #b11111111111 "
       "#b0000000000000000000000000000000000000000000000000000))\n"
       "(define-fun q () (_ FloatingPoint 15 113) (fp #b0 #b100000000000001 "
       "#b100000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000001))\n"
       "(define-fun e () (_ FloatingPoint 15 64) (fp #b1 #b111111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000))\n"
       "(define-fun n () (_ FloatingPoint 8 24) (fp #b0 #b11111111 "
       "#b10000000000000000000000))\n"
       "(define-fun r () RoundingMode roundTowardPositive)\n"
       "(define-fun r2 () RoundingMode roundTowardZero)\n"
       ")\n",
       "n", "(_ NaN 8 24)"},
      // cvc5's answer to get-value.
      {Scalars,
       "sat\n"
       "((n (fp #b0 #b11111111 #b10000000000000000000000)) (h (fp #b1 #b00000 "
       "#b0001000000)) (e (fp #b1 #b111111111111111 "
       "#b000000000000000000000000000000000000000000000000000000000000000)) (d "
       "(fp #b1 #b11111111111 "
       "#b0000000000000000000000000000000000000000000000000000)) (q (fp #b0 "
       "#b100000000000001 "
       "#b100000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000001)) (f (fp #b1 #b01010111 "
       "#b00111111111111111111110)) (r roundTowardPositive) (r2 "
       "roundTowardZero) (x #b01000000010000000000000000000000))\n",
       "e", "(_ -oo 15 64)"},
      // z3 -model: a store on a constant array of doubles.
      {Arrays,
       "sat\n"
       "(\n"
       "  (define-fun a@0@x () (_ BitVec 32)\n"
       "    #x42fdef80)\n"
       "  (define-fun v@0@s () (_ BitVec 8)\n"
       "    ((_ fp.to_sbv 8) a@0@r ((_ to_fp 8 24) a@0@x)))\n"
       "  (define-fun v@0@y () Float32\n"
       "    ((_ to_fp 8 24) a@0@x))\n"
       "  (define-fun a@0@f () Float32\n"
       "    (_ NaN 8 24))\n"
       "  (define-fun m@0@0 () (Array (_ BitVec 8) Float64)\n"
       "    (store ((as const (Array (_ BitVec 8) Float64))\n"
       "         (fp #b0 #b10000000101 #xfbdf000000000))\n"
       "       #x02\n"
       "       (fp #b0 #b00000000000 #x4000000000000)))\n"
       "  (define-fun a@0@r () RoundingMode\n"
       "    roundNearestTiesToEven)\n"
       ")\n",
       "v@0@s", "#x7f"},
      // z3 -model of a script in QF_ABVFP, which z3 4.8 answers
      // "unsupported" before solving it.
      {"(set-logic QF_ABVFP)\n"
       "(declare-fun a@0@x () (_ BitVec 32))\n"
       "(declare-fun a@0@c () Bool)\n"
       "(declare-fun a@0@f () Float32)\n"
       "(declare-fun a@0@r () RoundingMode)\n"
       "(declare-fun a@0@d () (_ FloatingPoint 15 64))\n"
       "(declare-fun m@0@2 () (Array (_ BitVec 8) Float64))\n"
       "(assert (fp.isNaN a@0@f))\n"
       "(assert (fp.isSubnormal a@0@d))\n"
       "(assert (= a@0@r RTN))\n"
       "(assert (fp.isInfinite (select m@0@2 #x01)))\n"
       "(assert (fp.isNegative (select m@0@2 #x02)))\n"
       "(assert (fp.isZero (select m@0@2 #x02)))\n"
       "(assert (fp.eq (select m@0@2 #x03) ((_ to_fp 11 53) RNE a@0@x)))\n"
       "(assert (bvsgt a@0@x #x00000100))\n",
       "unsupported\n"
       "sat\n"
       "(\n"
       "  (define-fun a@0@x () (_ BitVec 32)\n"
       "    #x10000000)\n"
       "  (define-fun a@0@d () (_ FloatingPoint 15 64)\n"
       "    (fp #b0 #b000000000000000 "
       "#b000000000000000000000000000001000000000000000000000000000000000))\n"
       "  (define-fun m@0@2 () (Array (_ BitVec 8) Float64)\n"
       "    (store (store ((as const (Array (_ BitVec 8) Float64)) (_ +oo 11 "
       "53))\n"
       "              #x03\n"
       "              (fp #b0 #b10000011011 #x0000000000000))\n"
       "       #x02\n"
       "       (_ -zero 11 53)))\n"
       "  (define-fun a@0@f () Float32\n"
       "    (_ NaN 8 24))\n"
       "  (define-fun a@0@r () RoundingMode\n"
       "    roundTowardNegative)\n"
       "  (define-fun a@0@c () Bool\n"
       "    false)\n"
       ")\n",
       "a@0@f", "(_ NaN 8 24)"},
      // cvc5 --dump-models (without --fp-exp: floats and doubles only).
      {Arrays,
       "sat\n"
       "(\n"
       "(define-fun a@0@x () (_ BitVec 32) "
       "#b01000010111111010001111111111111)\n"
       "(define-fun a@0@f () (_ FloatingPoint 8 24) (fp #b0 #b11111111 "
       "#b10000000000000000000000))\n"
       "(define-fun a@0@r () RoundingMode roundNearestTiesToAway)\n"
       "(define-fun m@0@0 () (Array (_ BitVec 8) (_ FloatingPoint 11 53)) "
       "(store (store ((as const (Array (_ BitVec 8) (_ FloatingPoint 11 53))) "
       "(fp #b0 #b00000000000 "
       "#b0000000000000000000000000000000000000000000000000000)) #b00000001 "
       "(fp #b0 #b10000000101 "
       "#b1111101000111111111111100000000000000000000000000000)) #b00000010 "
       "(fp #b1 #b00000000000 "
       "#b0001000000000000000000000000000000000000000000000000)))\n"
       ")\n",
       "a@0@r", "roundNearestTiesToAway"},
  };
  for (const Case &C : Cases) {
    ModelEvaluator E;
    std::string Error;
    ASSERT_TRUE(E.readModel(C.Model, Error)) << Error << "\n" << C.Model;
    ASSERT_TRUE(E.evaluateScript(C.Script, Error)) << Error << "\n" << C.Model;
    ASSERT_NE(E.value(C.Symbol), nullptr) << C.Symbol;
    EXPECT_EQ(E.value(C.Symbol)->str(), C.Expected) << C.Model;
  }
}

// A model that does not fit: a message, never a crash or a value.
TEST(ModelEval, ModelsThatDoNotFit) {
  const char *Decls = "(declare-fun x () (_ BitVec 8))\n"
                      "(assert (= x #x2a))\n";
  struct Case {
    const char *Model, *Message;
  } Cases[] = {
      {"sat\n((define-fun x () (_ BitVec 8) #x2a)",
       "model: the model is not complete SMT-LIB text: line 2: '(' without"},
      {"sat\n((define-fun x () (_ BitVec 8) #x2a)))",
       "model: the model is not complete SMT-LIB text: line 2: ')' without"},
      {"unsat\n", "model: the solver answered 'unsat'"},
      {"(error \"line 3: unknown constant\")",
       "model: the solver reported an error: line 3"},
      {"", "model: no model in the text"},
      {"hello world", "model: not a model: line 1"},
      {"(define-fun x () (_ BitVec 8))", "model: not a model: line 1: a "
                                         "define-fun of the wrong shape"},
      {"(define-fun x () (_ BitVec 8) #x2b)",
       "script: the model does not satisfy the script: assertion 1 (line 2)"},
      {"(define-fun x () (_ BitVec 16) #x002a)",
       "script: the model gives 'x' the sort (_ BitVec 16)"},
      {"((x #x002a))", "script: the model gives 'x' a value of another sort"},
      {"((x #x2a) (x #x2a))", "model: not a model: 'x' is defined twice"},
      {"((define-fun x () (_ BitVec 8) #x2a) (define-fun v@1@y () Bool true))",
       "script: the model gives a value to 'v@1@y', which the script does "
       "not"},
      {"((define-fun x () (_ BitVec 8) #x2a) (define-fun warn_3 () Bool "
       "true))",
       "script: the model gives a value to 'warn_3', which the script does "
       "not"},
      {"((define-fun x () (_ BitVec 8) #x2a) (define-fun x () (_ BitVec 8) "
       "#x2a))",
       "model: not a model: 'x' is defined twice"},
      {"(define-fun x () (_ BitVec 8) (bvadd #x2a))",
       "script: the script under the model: line 1: bvadd of arguments"},
      {"(define-fun x () (_ BitVec 8) y)",
       "script: the script under the model: line 1: unknown symbol 'y'"},
      {"(define-fun x () (_ BitVec 8) (_ bv256 8))",
       "script: the script under the model: line 1: a literal too large"},
      {"(define-fun x () (_ BitVec 8) ((_ extract 16 1) #x0102))",
       "script: the script under the model: line 1: extract beyond"},
      {"(define-fun x () (_ BitVec 4000000) #x00)",
       "script: the script under the model: line 1: a bit-vector sort of a "
       "width from 1"},
      {"((define-fun x () (_ BitVec 8) (f!1 #x00)) (define-fun f!1 ((a (_ "
       "BitVec 8))) (_ BitVec 8) (f!1 a)))",
       "script: the script under the model: line 1: 'f!1' is defined in "
       "terms of itself"},
      {"((define-fun x () (_ BitVec 8) (bvnot y!2)) (define-fun y!2 () (_ "
       "BitVec 8) (bvadd x y!2)))",
       "script: the script under the model: line 1: 'y!2' is defined in "
       "terms of itself"},
      // Floating-point terms and sorts that do not fit.
      {"(define-fun x () (_ FloatingPoint 8 24) (_ +zero 8 24))",
       "script: the model gives 'x' the sort (_ FloatingPoint 8 24), the "
       "script declares it (_ BitVec 8)"},
      {"(define-fun x () RoundingMode RNE)",
       "script: the model gives 'x' the sort RoundingMode"},
      {"((x (_ NaN 8 24)))",
       "script: the model gives 'x' a value of another sort"},
      {"(define-fun x () Float (_ NaN 8 24))",
       "script: the script under the model: line 1: unknown sort Float"},
      {"(define-fun x () (_ FloatingPoint 8 24 1) (_ NaN 8 24))",
       "script: the script under the model: line 1: unknown sort (_ "
       "FloatingPoint 8 24 1)"},
      {"(define-fun x () (_ FloatingPoint 8 x) (_ NaN 8 24))",
       "script: the script under the model: line 1: a malformed floating-point "
       "sort (_ FloatingPoint 8 x)"},
      {"(define-fun x () (_ FloatingPoint 11 24) (_ NaN 11 24))",
       "script: the script under the model: line 1: unsupported floating-point "
       "format (_ FloatingPoint 11 24)"},
      {"(define-fun x () (_ BitVec 8) ((_ to_fp 8 24) RNE (_ +zero 8 24)))",
       "script: the script under the model: line 1: the model's value of 'x' "
       "is not a (_ BitVec 8)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp #b0 #b1 #b0)))",
       "script: the script under the model: line 1: unsupported floating-point "
       "format (_ FloatingPoint 1 2)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp #b0 #x80 "
       "#x00000000)))",
       "script: the script under the model: line 1: unsupported floating-point "
       "format (_ FloatingPoint 8 33)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (_ +zero 7 24)))",
       "script: the script under the model: line 1: unsupported floating-point "
       "format (_ FloatingPoint 7 24)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ to_fp 16 64) "
       "RNE #x01)))",
       "script: the script under the model: line 1: unsupported floating-point "
       "format (_ FloatingPoint 16 64)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ to_fp 8 24) "
       "#x0000)))",
       "script: the script under the model: line 1: (_ to_fp 8 24) of a "
       "bit-vector of 16 bits, not 32"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ to_fp 15 64) "
       "#x00000000000000000000)))",
       "script: the script under the model: line 1: (_ to_fp 15 64) of a "
       "bit-vector of 80 bits, not 79"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp #b00 #x80 "
       "#b00000000000000000000000)))",
       "script: the script under the model: line 1: fp of other than a sign "
       "bit, an exponent and a significand"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp #b0 #x80)))",
       "script: the script under the model: line 1: fp of other than a sign "
       "bit"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp #b0 #xg0 "
       "#b0000000)))",
       "script: the script under the model: line 1: a malformed literal #xg0"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp.add RNE (_ "
       "+zero 8 24) (_ +zero 11 53))))",
       "script: the script under the model: line 1: fp.add of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp.add (_ +zero 8 "
       "24) (_ +zero 8 24))))",
       "script: the script under the model: line 1: fp.add of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp.abs RNE (_ "
       "+zero 8 24))))",
       "script: the script under the model: line 1: fp.abs of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp.fma RNE (_ "
       "+zero 8 24) (_ +zero 8 24))))",
       "script: the script under the model: line 1: fp.fma of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (fp.sqrt RNE "
       "#x00000000)))",
       "script: the script under the model: line 1: fp.sqrt of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (ite (fp.isNaN RNE) "
       "(_ NaN 8 24) (_ NaN 8 24))))",
       "script: the script under the model: line 1: fp.isNaN of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (ite (fp.leq (_ NaN "
       "8 24)) (_ NaN 8 24) (_ NaN 8 24))))",
       "script: the script under the model: line 1: fp.leq of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (ite (fp.lt (_ NaN "
       "8 24) (_ NaN 5 11)) (_ NaN 8 24) (_ NaN 8 24))))",
       "script: the script under the model: line 1: fp.lt of the wrong "
       "arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (ite (= RNE (_ NaN "
       "8 24)) (_ NaN 8 24) (_ NaN 8 24))))",
       "script: the script under the model: line 1: = of arguments of "
       "different sorts"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (ite (= (_ NaN 8 "
       "24) (_ NaN 11 53)) (_ NaN 8 24) (_ NaN 8 24))))",
       "script: the script under the model: line 1: = of arguments of "
       "different sorts"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (_ +zero 8)))",
       "script: the script under the model: line 1: a malformed index in (_ "
       "+zero 8)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (_ NaN 8 24 1)))",
       "script: the script under the model: line 1: a malformed index in (_ "
       "NaN 8 24 1)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (_ +oo 8 a)))",
       "script: the script under the model: line 1: a malformed index in (_ "
       "+oo 8 a)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ +zero 8 24) "
       "#x00)))",
       "script: the script under the model: line 1: (_ +zero 8 24) is a "
       "constant, applied here"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE (_ to_fp 8 24)))",
       "script: the script under the model: line 1: (_ to_fp 8 24) applied to "
       "nothing"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ to_fp 8 24))))",
       "script: the script under the model: line 1: (_ to_fp 8 24) applied to "
       "nothing"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ to_fp_unsigned "
       "8 24) RNE (_ +zero 8 24))))",
       "script: the script under the model: line 1: (_ to_fp_unsigned 8 24) of "
       "the wrong arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ to_fp 8 24) RNE "
       "#b1 #b1)))",
       "script: the script under the model: line 1: (_ to_fp 8 24) of the "
       "wrong arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) RNE ((_ to_fp 8 24) "
       "#x00000000 RNE)))",
       "script: the script under the model: line 1: (_ to_fp 8 24) of the "
       "wrong arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_ubv 8) (_ +zero 8 24)))",
       "script: the script under the model: line 1: (_ fp.to_ubv 8) of the "
       "wrong arguments"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_sbv 0) RNE (_ +zero 8 24)))",
       "script: the script under the model: line 1: a malformed index in (_ "
       "fp.to_sbv 0)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_sbv 8 8) RNE (_ +zero 8 24)))",
       "script: the script under the model: line 1: a malformed index in (_ "
       "fp.to_sbv 8 8)"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_sbv 8) RNX (_ +zero 8 24)))",
       "script: the script under the model: line 1: unknown symbol 'RNX'"},
      {"(define-fun x () (_ BitVec 8) ((_ fp.to_sbv 8) RNE #x00000000))",
       "script: the script under the model: line 1: (_ fp.to_sbv 8) of the "
       "wrong arguments"},
  };
  for (const Case &C : Cases) {
    std::string Got = evaluate("x", "(_ BitVec 8)", C.Model, Decls);
    EXPECT_EQ(Got.substr(0, std::string(C.Message).size()), C.Message)
        << C.Model << "\n  gave: " << Got;
  }
}

// A command of the script that cannot be evaluated ends the evaluation
// with an error: the commands after it (here an assertion the model makes
// false) are never skipped, so such a model is never taken as the
// script's.
TEST(ModelEval, ScriptsThatCannotBeEvaluated) {
  const char *Model = "sat\n((define-fun x () (_ BitVec 8) #x2a))\n";
  struct Case {
    const char *Script, *Message;
  } Cases[] = {
      {"(declare-fun x () (_ BitVec 8))\n(assert true true)\n"
       "(assert (= x #x2b))\n",
       "the script under the model: line 2: an assertion of other than one "
       "term"},
      {"(declare-fun x () (_ BitVec 8))\n(assert)\n(assert (= x #x2b))\n",
       "the script under the model: line 2: an assertion of other than one "
       "term"},
      {"(declare-fun x () (_ BitVec 8))\n(assert (= x #x2b))\n",
       "the model does not satisfy the script: assertion 1 (line 2)"},
  };
  for (const Case &C : Cases) {
    ModelEvaluator E;
    std::string Error;
    ASSERT_TRUE(E.readModel(Model, Error)) << Error;
    EXPECT_FALSE(E.evaluateScript(C.Script, Error)) << C.Script;
    EXPECT_EQ(Error.rfind(C.Message, 0), 0u) << C.Script << "\n" << Error;
  }
}

// Nesting beyond what the reader takes is refused before any walk.
TEST(ModelEval, DeepNesting) {
  std::string Deep(100000, '(');
  std::string Got = evaluate("x", "(_ BitVec 8)", Deep);
  EXPECT_NE(Got.find("not complete"), std::string::npos) << Got;
  // Balanced: the definition is read when the script needs it.
  Got = evaluate("x", "(_ BitVec 8)",
                 "((define-fun x () (_ BitVec 8) " + Deep +
                     std::string(100000, ')') + "))",
                 "(declare-fun x () (_ BitVec 8))\n");
  EXPECT_NE(Got.find("nested more than"), std::string::npos) << Got;
  // Deep but accepted: a term of 19000 nested bvnot is evaluated or
  // refused with a message.
  std::string T = "#x01";
  for (int K = 0; K < 19000; ++K)
    T = "(bvnot " + T + ")";
  Got = evaluate(T, "(_ BitVec 8)");
  EXPECT_TRUE(Got == "#x01" || Got.find("too deep") != std::string::npos)
      << Got.substr(0, 100);
}

// The initial contents a definition reads from a declared array, beneath
// the stores made on it.
TEST(ModelEval, InitialReads) {
  ModelEvaluator E;
  std::string Error;
  ASSERT_TRUE(E.readModel("((define-fun m () (Array (_ BitVec 8) (_ BitVec "
                          "8)) (store ((as const (Array (_ BitVec 8) (_ "
                          "BitVec 8))) #x00) #x03 #x05)))",
                          Error))
      << Error;
  ASSERT_TRUE(E.evaluateScript(
      "(declare-fun m () (Array (_ BitVec 8) (_ BitVec 8)))\n"
      "(define-fun m1 () (Array (_ BitVec 8) (_ BitVec 8)) (store m #x04 "
      "#x09))\n"
      "(define-fun v () (_ BitVec 24) (concat (select m1 #x03) (select m1 "
      "#x04) (select m1 #x07)))\n",
      Error))
      << Error;
  EXPECT_EQ(E.value("v")->str(), "#x050900");
  EXPECT_EQ(initialReads(E, "v"), "m[3]=#x05 m[7]=#x00");
}

// The two forms of a script's definitions (quelmar --solver cvc5 and
// --solver z3) under the models that solvers print for them: the answer to
// the script's get-value of its inputs alone, and z3 -model's whole model
// followed by that answer. Either way each constant has the value that
// follows from x = 7 and m = {3: 5} by hand, and the reads of initial
// memory are the same. A model's value of a defined constant is checked
// in the declared form, where it is the model's own.
TEST(ModelEval, TheFormsOfADefinition) {
  const char *ArraySort = "(Array (_ BitVec 8) (_ BitVec 8))";
  auto script = [&](bool Declared) {
    std::string S = "(set-logic QF_ABV)\n(declare-fun x () (_ BitVec 8))\n"
                    "(declare-fun m () " +
                    std::string(ArraySort) + ")\n";
    const std::string Defs[][3] = {
        {"y", "(_ BitVec 8)", "(bvadd x #x01)"},
        {"m1", ArraySort, "(store m #x04 y)"},
        {"v", "(_ BitVec 16)", "(concat (select m1 #x03) (select m1 #x04))"},
    };
    for (const auto &[Name, Sort, Term] : Defs)
      S += Declared
               ? "(declare-fun " + Name + " () " + Sort +
                     ")\n(assert (= " + Name + " " + Term + "))\n"
               : "(define-fun " + Name + " () " + Sort + " " + Term + ")\n";
    return S + "(assert (bvult x #x10))\n(check-sat)\n(get-value (x m))\n";
  };
  const std::string Inputs = "((x #x07)\n (m (store ((as const " +
                             std::string(ArraySort) + ") #x00) #x03 #x05)))\n";
  auto defineFun = [](const char *Name, const std::string &SortAndValue) {
    return "  (define-fun " + std::string(Name) + " () " + SortAndValue + ")\n";
  };
  const std::string Whole =
      "sat\n(\n" + defineFun("x", "(_ BitVec 8) #x07") +
      defineFun("y", "(_ BitVec 8) #x08") +
      defineFun("m", std::string(ArraySort) + " (_ as-array k!0)") +
      defineFun("m1", std::string(ArraySort) + " (_ as-array k!1)") +
      defineFun("v", "(_ BitVec 16) #x0508") +
      "  (define-fun k!0 ((x!0 (_ BitVec 8))) (_ BitVec 8) (ite (= x!0 #x03) "
      "#x05 #x00))\n"
      "  (define-fun k!1 ((x!0 (_ BitVec 8))) (_ BitVec 8) (ite (= x!0 #x03) "
      "#x05 (ite (= x!0 #x04) #x08 #x00)))\n)\n" +
      Inputs;
  const std::string WrongY =
      "sat\n(\n" + defineFun("y", "(_ BitVec 8) #x09") + ")\n" + Inputs;
  struct Case {
    bool Declared;
    std::string Model;
    const char *Error; ///< what the evaluation fails with, or null
  } Cases[] = {
      {false, "sat\n" + Inputs, nullptr},
      {true, "sat\n" + Inputs, nullptr},
      {false, Whole, nullptr},
      {true, Whole, nullptr},
      // The defined form takes a define-fun's value from its term alone.
      {false, WrongY, nullptr},
      {true, WrongY, "assertion 1 (line 5) is false under it"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE((C.Declared ? "declared, " : "defined, ") + C.Model);
    ModelEvaluator E;
    std::string Error;
    ASSERT_TRUE(E.readModel(C.Model, Error)) << Error;
    bool OK = E.evaluateScript(script(C.Declared), Error);
    if (C.Error) {
      EXPECT_FALSE(OK);
      EXPECT_NE(Error.find(C.Error), std::string::npos) << Error;
      continue;
    }
    ASSERT_TRUE(OK) << Error;
    EXPECT_EQ(E.value("y")->str(), "#x08");
    EXPECT_EQ(E.value("v")->str(), "#x0508");
    EXPECT_EQ(initialReads(E, "v"), "m[3]=#x05");
  }
}

// A script without inputs asks for no values: the solver's answer is a
// bare sat, a model that gives nothing.
TEST(ModelEval, ABareSat) {
  ModelEvaluator E;
  std::string Error;
  ASSERT_TRUE(E.readModel("sat\n", Error)) << Error;
  ASSERT_TRUE(E.evaluateScript("(declare-fun t () (_ BitVec 4))\n"
                               "(assert (= t (bvadd #x1 #x2)))\n",
                               Error))
      << Error;
  EXPECT_EQ(E.value("t")->str(), "#x3");
}

} // namespace
