//===- SMT2Intrinsics.cpp - The integer intrinsics as terms ---------------===//

#include "smt2/SMT2Intrinsics.h"
#include "smt2/SMT2Terms.h"

#include "llvm/ADT/APInt.h"

#include <cstring>

using namespace llvm;

namespace quelmar {

namespace {

using F = IntrinsicFamily;
using P = ExtraPoison;

const IntrinsicRow Rows[] = {
    {Intrinsic::expect, F::PassThrough, nullptr, false, P::None},
    {Intrinsic::expect_with_probability, F::PassThrough, nullptr, false,
     P::None},
    {Intrinsic::smin, F::MinMax, "bvsle", true, P::None},
    {Intrinsic::smax, F::MinMax, "bvsge", true, P::None},
    {Intrinsic::umin, F::MinMax, "bvule", false, P::None},
    {Intrinsic::umax, F::MinMax, "bvuge", false, P::None},
    {Intrinsic::abs, F::Abs, nullptr, true, P::MinimumIfFlag},
    {Intrinsic::fshl, F::FunnelShift, "bvshl", false, P::None},
    {Intrinsic::fshr, F::FunnelShift, "bvlshr", false, P::None},
    {Intrinsic::bswap, F::ByteSwap, nullptr, false, P::None},
    {Intrinsic::bitreverse, F::BitReverse, nullptr, false, P::None},
    {Intrinsic::ctpop, F::PopCount, nullptr, false, P::None},
    {Intrinsic::ctlz, F::CountZeros, "leading", false, P::ZeroIfFlag},
    {Intrinsic::cttz, F::CountZeros, "trailing", false, P::ZeroIfFlag},
    {Intrinsic::uadd_sat, F::SaturatingAdd, "bvadd", false, P::None},
    {Intrinsic::usub_sat, F::SaturatingAdd, "bvsub", false, P::None},
    {Intrinsic::sadd_sat, F::SaturatingAdd, "bvadd", true, P::None},
    {Intrinsic::ssub_sat, F::SaturatingAdd, "bvsub", true, P::None},
    {Intrinsic::sadd_with_overflow, F::WithOverflow, "bvadd", true, P::None},
    {Intrinsic::uadd_with_overflow, F::WithOverflow, "bvadd", false, P::None},
    {Intrinsic::ssub_with_overflow, F::WithOverflow, "bvsub", true, P::None},
    {Intrinsic::usub_with_overflow, F::WithOverflow, "bvsub", false, P::None},
    {Intrinsic::smul_with_overflow, F::WithOverflow, "bvmul", true, P::None},
    {Intrinsic::umul_with_overflow, F::WithOverflow, "bvmul", false, P::None},
};

/// The concatenation of Step-bit slices of the N-bit X, lowest first.
std::string reversedSlices(const std::string &X, unsigned N, unsigned Step) {
  if (N == Step)
    return X;
  std::string S = "(concat";
  for (unsigned Lo = 0; Lo < N; Lo += Step)
    S += " " + extract(Lo + Step - 1, Lo, X);
  return S + ")";
}

} // namespace

const IntrinsicRow *findIntrinsic(Intrinsic::ID ID) {
  for (const IntrinsicRow &Row : Rows)
    if (Row.ID == ID)
      return &Row;
  return nullptr;
}

std::optional<std::string>
intrinsicTerm(const IntrinsicRow &Row, ArrayRef<std::string> Args, unsigned N) {
  switch (Row.Family) {
  case F::PassThrough:
    return Args[0];
  case F::MinMax:
    return ite(app(Row.Op, Args[0], Args[1]), Args[0], Args[1]);
  case F::Abs:
    return ite(app("bvslt", Args[0], bvLiteral(0, N)), app("bvneg", Args[0]),
               Args[0]);
  case F::FunnelShift: {
    // The concatenation shifted by the amount modulo N, its top (fshl) or
    // bottom (fshr) half.
    std::string Shift =
        extend("zero_extend", N, app("bvurem", Args[2], bvLiteral(N, N)));
    std::string Both = app(Row.Op, app("concat", Args[0], Args[1]), Shift);
    return std::strcmp(Row.Op, "bvshl") == 0 ? extract(2 * N - 1, N, Both)
                                             : extract(N - 1, 0, Both);
  }
  case F::ByteSwap:
    if (N % 16)
      return std::nullopt;
    return reversedSlices(Args[0], N, 8);
  case F::BitReverse:
    return reversedSlices(Args[0], N, 1);
  case F::PopCount: {
    if (N == 1)
      return Args[0];
    std::string S = "(bvadd";
    for (unsigned K = 0; K < N; ++K)
      S += " " + extend("zero_extend", N - 1, extract(K, K, Args[0]));
    return S + ")";
  }
  case F::CountZeros: {
    // The position of the first set bit from the top or the bottom; N when
    // there is none.
    bool Leading = std::strcmp(Row.Op, "leading") == 0;
    std::string S = bvLiteral(N, N);
    for (unsigned K = N; K-- > 0;) {
      unsigned Bit = Leading ? N - 1 - K : K;
      S = ite(bvToBool(extract(Bit, Bit, Args[0])), bvLiteral(K, N), S);
    }
    return S;
  }
  case F::SaturatingAdd: {
    const std::string &A = Args[0], &B = Args[1];
    if (!Row.Signed) {
      if (std::strcmp(Row.Op, "bvsub") == 0)
        return ite(app("bvult", A, B), bvLiteral(0, N), app("bvsub", A, B));
      std::string Wide = app("bvadd", extend("zero_extend", 1, A),
                             extend("zero_extend", 1, B));
      return ite(bvToBool(extract(N, N, Wide)), bvLiteral(APInt::getAllOnes(N)),
                 extract(N - 1, 0, Wide));
    }
    std::string Wide =
        app(Row.Op, extend("sign_extend", 1, A), extend("sign_extend", 1, B));
    APInt Max = APInt::getSignedMaxValue(N), Min = APInt::getSignedMinValue(N);
    return ite(app("bvsgt", Wide, bvLiteral(Max.sext(N + 1))), bvLiteral(Max),
               ite(app("bvslt", Wide, bvLiteral(Min.sext(N + 1))),
                   bvLiteral(Min), extract(N - 1, 0, Wide)));
  }
  case F::WithOverflow:
    return app(Row.Op, Args[0], Args[1]);
  }
  return std::nullopt;
}

std::string overflowTerm(const IntrinsicRow &Row, ArrayRef<std::string> Args,
                         unsigned N) {
  return wraps(Row.Op, Row.Signed, Args[0], Args[1], N);
}

std::string extraPoisonTerm(const IntrinsicRow &Row, const std::string &X,
                            unsigned N) {
  switch (Row.Poison) {
  case P::None:
    return "false";
  case P::MinimumIfFlag:
    return app("=", X, bvLiteral(APInt::getSignedMinValue(N)));
  case P::ZeroIfFlag:
    return app("=", X, bvLiteral(0, N));
  }
  return "false";
}

} // namespace quelmar
