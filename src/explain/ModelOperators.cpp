//===- ModelOperators.cpp - Boolean and bit-vector operators --------------===//

#include "explain/ModelOperators.h"

#include "explain/ModelEvalFloat.h"

#include <optional>

using namespace llvm;

namespace quelmar {

namespace {

/// SMT-LIB's division and remainder: by zero they are all ones and the
/// dividend.
APInt udivT(const APInt &S, const APInt &T) {
  return T.isZero() ? APInt::getAllOnes(S.getBitWidth()) : S.udiv(T);
}
APInt uremT(const APInt &S, const APInt &T) {
  return T.isZero() ? S : S.urem(T);
}
APInt sdivT(const APInt &S, const APInt &T) {
  bool MS = S.isNegative(), MT = T.isNegative();
  if (!MS && !MT)
    return udivT(S, T);
  if (MS && !MT)
    return -udivT(-S, T);
  if (!MS && MT)
    return -udivT(S, -T);
  return udivT(-S, -T);
}
APInt sremT(const APInt &S, const APInt &T) {
  bool MS = S.isNegative(), MT = T.isNegative();
  if (!MS && !MT)
    return uremT(S, T);
  if (MS && !MT)
    return -uremT(-S, T);
  if (!MS && MT)
    return uremT(S, -T);
  return -uremT(-S, -T);
}
APInt smodT(const APInt &S, const APInt &T) {
  bool MS = S.isNegative(), MT = T.isNegative();
  APInt U = uremT(MS ? -S : S, MT ? -T : T);
  if (U.isZero() || (!MS && !MT))
    return U;
  if (MS && !MT)
    return -U + T;
  if (!MS && MT)
    return U + T;
  return -U;
}

/// Shifts by the width or more: every bit shifted out.
APInt shlT(const APInt &S, const APInt &T) {
  unsigned W = S.getBitWidth();
  return T.uge(W) ? APInt(W, 0) : S.shl(unsigned(T.getZExtValue()));
}
APInt lshrT(const APInt &S, const APInt &T) {
  unsigned W = S.getBitWidth();
  return T.uge(W) ? APInt(W, 0) : S.lshr(unsigned(T.getZExtValue()));
}
APInt ashrT(const APInt &S, const APInt &T) {
  unsigned W = S.getBitWidth();
  if (T.uge(W))
    return S.isNegative() ? APInt::getAllOnes(W) : APInt(W, 0);
  return S.ashr(unsigned(T.getZExtValue()));
}

/// The arguments an operator takes.
enum class Takes {
  OneBool,        ///< not
  Bools,          ///< one or more Booleans, folded from the left
  BoolsFromRight, ///< one or more Booleans, folded from the right (=>)
  OneBitVec,      ///< bvnot, bvneg
  BitVecs,        ///< two or more of one width, folded from the left
  TwoBitVecs,     ///< two of one width
  TwoToOrder,     ///< two of one width, to a Boolean (bvult...)
  Pieces,         ///< two or more of any widths, folded (concat)
  AllEqual,       ///< two or more of one sort, each equal to the first (=)
  AllDistinct,    ///< two or more of one sort, no two equal (distinct)
};

using LogicFn = bool (*)(bool, bool);
using BitsFn = APInt (*)(const APInt &, const APInt &);
using OrderFn = bool (*)(const APInt &, const APInt &);

/// One operator. The function its arguments call for is set: Logic for
/// Booleans (not ignores its second operand), Bits for bit-vectors (bvnot
/// and bvneg ignore theirs), Order for the comparisons; = and distinct
/// have none.
struct CoreOperator {
  const char *Name;
  Takes Args;
  LogicFn Logic;
  BitsFn Bits;
  OrderFn Order;
};

constexpr CoreOperator logic(const char *Name, Takes Args, LogicFn F) {
  return {Name, Args, F, nullptr, nullptr};
}
constexpr CoreOperator bits(const char *Name, Takes Args, BitsFn F) {
  return {Name, Args, nullptr, F, nullptr};
}
constexpr CoreOperator order(const char *Name, OrderFn F) {
  return {Name, Takes::TwoToOrder, nullptr, nullptr, F};
}
constexpr CoreOperator equality(const char *Name, Takes Args) {
  return {Name, Args, nullptr, nullptr, nullptr};
}

using BV = const APInt &;

const CoreOperator CoreOperators[] = {
    logic("not", Takes::OneBool, [](bool P, bool) { return !P; }),
    logic("and", Takes::Bools, [](bool P, bool Q) { return P && Q; }),
    logic("or", Takes::Bools, [](bool P, bool Q) { return P || Q; }),
    logic("xor", Takes::Bools, [](bool P, bool Q) { return P != Q; }),
    logic("=>", Takes::BoolsFromRight, [](bool P, bool Q) { return !P || Q; }),
    equality("=", Takes::AllEqual),
    equality("distinct", Takes::AllDistinct),
    bits("bvnot", Takes::OneBitVec, [](BV S, BV) { return ~S; }),
    bits("bvneg", Takes::OneBitVec, [](BV S, BV) { return -S; }),
    bits("bvand", Takes::BitVecs, [](BV S, BV T) { return S & T; }),
    bits("bvor", Takes::BitVecs, [](BV S, BV T) { return S | T; }),
    bits("bvxor", Takes::BitVecs, [](BV S, BV T) { return S ^ T; }),
    bits("bvnand", Takes::TwoBitVecs, [](BV S, BV T) { return ~(S & T); }),
    bits("bvnor", Takes::TwoBitVecs, [](BV S, BV T) { return ~(S | T); }),
    bits("bvxnor", Takes::TwoBitVecs, [](BV S, BV T) { return ~(S ^ T); }),
    bits("bvadd", Takes::BitVecs, [](BV S, BV T) { return S + T; }),
    bits("bvsub", Takes::TwoBitVecs, [](BV S, BV T) { return S - T; }),
    bits("bvmul", Takes::BitVecs, [](BV S, BV T) { return S * T; }),
    bits("bvudiv", Takes::TwoBitVecs, udivT),
    bits("bvurem", Takes::TwoBitVecs, uremT),
    bits("bvsdiv", Takes::TwoBitVecs, sdivT),
    bits("bvsrem", Takes::TwoBitVecs, sremT),
    bits("bvsmod", Takes::TwoBitVecs, smodT),
    bits("bvshl", Takes::TwoBitVecs, shlT),
    bits("bvlshr", Takes::TwoBitVecs, lshrT),
    bits("bvashr", Takes::TwoBitVecs, ashrT),
    bits("bvcomp", Takes::TwoBitVecs,
         [](BV S, BV T) { return APInt(1, S == T); }),
    order("bvult", [](BV S, BV T) { return S.ult(T); }),
    order("bvule", [](BV S, BV T) { return S.ule(T); }),
    order("bvugt", [](BV S, BV T) { return S.ugt(T); }),
    order("bvuge", [](BV S, BV T) { return S.uge(T); }),
    order("bvslt", [](BV S, BV T) { return S.slt(T); }),
    order("bvsle", [](BV S, BV T) { return S.sle(T); }),
    order("bvsgt", [](BV S, BV T) { return S.sgt(T); }),
    order("bvsge", [](BV S, BV T) { return S.sge(T); }),
    bits("concat", Takes::Pieces, [](BV S, BV T) { return S.concat(T); }),
};

const CoreOperator *coreOperator(StringRef Name) {
  for (const CoreOperator &O : CoreOperators)
    if (Name == O.Name)
      return &O;
  return nullptr;
}

bool allOf(ArrayRef<Value> Args, Sort::KindTy Kind) {
  return llvm::all_of(Args, [&](const Value &V) { return V.Kind == Kind; });
}

bool oneWidth(ArrayRef<Value> Args) {
  return allOf(Args, Sort::BitVec) && llvm::all_of(Args, [&](const Value &V) {
           return V.V.getBitWidth() == Args[0].V.getBitWidth();
         });
}

bool refuse(std::string &Error, const std::string &Message) {
  Error = Message;
  return false;
}

/// SMT-LIB's equality: of floating-point numbers, every NaN equals every
/// NaN and +0 differs from -0.
bool equal(const Value &A, const Value &B) {
  if (A.Kind == Sort::Bool)
    return A.B == B.B;
  if (A.Kind == Sort::Rounding)
    return A.RM == B.RM;
  if (A.Kind == Sort::Float && isNaNValue(A))
    return isNaNValue(B);
  return A.V == B.V;
}

/// = and distinct: of two or more arguments of one sort, not arrays.
bool compareValues(const CoreOperator &O, ArrayRef<Value> Args, Value &Out,
                   std::string &Error) {
  std::string Name = O.Name;
  if (Args.size() < 2)
    return refuse(Error, Name + " of fewer than two arguments");
  for (const Value &V : Args) {
    if (V.Kind == Sort::Array)
      return refuse(Error, "equality of arrays is not evaluated");
    if (V.Kind != Args[0].Kind ||
        (V.Kind == Sort::BitVec &&
         V.V.getBitWidth() != Args[0].V.getBitWidth()) ||
        (V.Kind == Sort::Float &&
         (V.EBits != Args[0].EBits || V.SBits != Args[0].SBits)))
      return refuse(Error, Name + " of arguments of different sorts");
  }
  bool R = true;
  if (O.Args == Takes::AllEqual) {
    for (size_t K = 1; K < Args.size(); ++K)
      R = R && equal(Args[0], Args[K]);
  } else {
    for (size_t K = 0; K < Args.size(); ++K)
      for (size_t L = K + 1; L < Args.size(); ++L)
        R = R && !equal(Args[K], Args[L]);
  }
  Out = Value::boolean(R);
  return true;
}

/// Whether Args are what O takes; else the message why not.
std::optional<std::string> unfit(const CoreOperator &O, ArrayRef<Value> Args) {
  std::string Name = O.Name;
  std::string Wrong = Name + " of the wrong arguments";
  switch (O.Args) {
  case Takes::OneBool:
    if (Args.size() != 1 || !allOf(Args, Sort::Bool))
      return Wrong;
    return std::nullopt;
  case Takes::Bools:
  case Takes::BoolsFromRight:
    if (Args.empty() || !allOf(Args, Sort::Bool))
      return Name + " of arguments that are not Booleans";
    return std::nullopt;
  case Takes::OneBitVec:
    if (Args.size() != 1 || !allOf(Args, Sort::BitVec))
      return Wrong;
    return std::nullopt;
  case Takes::BitVecs:
  case Takes::TwoBitVecs:
    if (Args.size() < 2 || !oneWidth(Args))
      return Name + " of arguments that are not bit-vectors of one width";
    if (Args.size() > 2 && O.Args == Takes::TwoBitVecs)
      return Name + " of more than two arguments";
    return std::nullopt;
  case Takes::TwoToOrder:
    if (Args.size() != 2 || !oneWidth(Args))
      return Wrong;
    return std::nullopt;
  case Takes::Pieces: {
    if (Args.size() < 2 || !allOf(Args, Sort::BitVec))
      return Wrong;
    uint64_t W = 0;
    for (const Value &V : Args)
      W += V.V.getBitWidth();
    if (W > MaxEvalWidth)
      return "a concat wider than " + std::to_string(MaxEvalWidth);
    return std::nullopt;
  }
  case Takes::AllEqual:
  case Takes::AllDistinct:
    break;
  }
  return std::nullopt;
}

/// The operator O folded over Args, which fit it.
Value fold(const CoreOperator &O, ArrayRef<Value> Args) {
  if (O.Order)
    return Value::boolean(O.Order(Args[0].V, Args[1].V));
  if (O.Args == Takes::OneBool)
    return Value::boolean(O.Logic(Args[0].B, Args[0].B));
  if (O.Args == Takes::BoolsFromRight) {
    bool R = Args.back().B;
    for (size_t K = Args.size() - 1; K-- > 0;)
      R = O.Logic(Args[K].B, R);
    return Value::boolean(R);
  }
  if (O.Logic) {
    bool R = Args[0].B;
    for (size_t K = 1; K < Args.size(); ++K)
      R = O.Logic(R, Args[K].B);
    return Value::boolean(R);
  }
  if (Args.size() == 1)
    return Value::bitvec(O.Bits(Args[0].V, Args[0].V));
  APInt R = O.Bits(Args[0].V, Args[1].V);
  for (size_t K = 2; K < Args.size(); ++K)
    R = O.Bits(R, Args[K].V);
  return Value::bitvec(R);
}

/// An indexed operator of bit-vectors: its name, its number of indices,
/// its value of X at the indices I (and J), or nothing when they do not
/// fit X, and then the message why.
struct IndexedOperator {
  const char *Name;
  unsigned Indices;
  std::optional<APInt> (*Apply)(const APInt &X, unsigned I, unsigned J);
  std::string (*Unfit)(StringRef Shown);
};

std::optional<APInt> extract(BV X, unsigned I, unsigned J) {
  if (I >= X.getBitWidth() || J > I)
    return std::nullopt;
  return X.extractBits(I - J + 1, J);
}
std::optional<APInt> extension(BV X, unsigned I, bool Signed) {
  unsigned W = X.getBitWidth() + I;
  if (W > MaxEvalWidth)
    return std::nullopt;
  return Signed ? X.sext(W) : X.zext(W);
}
std::optional<APInt> zeroExtend(BV X, unsigned I, unsigned) {
  return extension(X, I, false);
}
std::optional<APInt> signExtend(BV X, unsigned I, unsigned) {
  return extension(X, I, true);
}
std::optional<APInt> repeat(BV X, unsigned I, unsigned) {
  if (!I || uint64_t(X.getBitWidth()) * I > MaxEvalWidth)
    return std::nullopt;
  APInt R = X;
  for (unsigned K = 1; K < I; ++K)
    R = R.concat(X);
  return R;
}
std::optional<APInt> rotateLeft(BV X, unsigned I, unsigned) {
  return X.rotl(I % X.getBitWidth());
}
std::optional<APInt> rotateRight(BV X, unsigned I, unsigned) {
  return X.rotr(I % X.getBitWidth());
}

std::string beyondOperand(StringRef Shown) {
  return "extract beyond its operand: " + Shown.str();
}
std::string widerExtension(StringRef) {
  return "an extension wider than " + std::to_string(MaxEvalWidth);
}
std::string widerRepeat(StringRef) {
  return "a repeat of no copy or wider than " + std::to_string(MaxEvalWidth);
}

const IndexedOperator IndexedOperators[] = {
    {"extract", 2, extract, beyondOperand},
    {"zero_extend", 1, zeroExtend, widerExtension},
    {"sign_extend", 1, signExtend, widerExtension},
    {"repeat", 1, repeat, widerRepeat},
    {"rotate_left", 1, rotateLeft, nullptr},
    {"rotate_right", 1, rotateRight, nullptr},
};

} // namespace

bool isCoreOperator(StringRef Name) { return coreOperator(Name); }

bool applyCoreOperator(StringRef Name, ArrayRef<Value> Args, Value &Out,
                       std::string &Error) {
  const CoreOperator *O = coreOperator(Name);
  if (!O)
    return refuse(Error, "unknown operator '" + Name.str() + "'");
  if (O->Args == Takes::AllEqual || O->Args == Takes::AllDistinct)
    return compareValues(*O, Args, Out, Error);
  if (std::optional<std::string> Why = unfit(*O, Args))
    return refuse(Error, *Why);
  Out = fold(*O, Args);
  return true;
}

bool applyIndexedBitVecOperator(StringRef Name, ArrayRef<unsigned> Indices,
                                const APInt &X, StringRef Shown, APInt &Out,
                                std::string &Error) {
  for (const IndexedOperator &O : IndexedOperators) {
    if (Name != O.Name || Indices.size() != O.Indices)
      continue;
    std::optional<APInt> R =
        O.Apply(X, Indices[0], Indices.size() > 1 ? Indices[1] : 0);
    if (!R)
      return refuse(Error, O.Unfit(Shown));
    Out = std::move(*R);
    return true;
  }
  return refuse(Error, "unknown operator " + Shown.str());
}

} // namespace quelmar
