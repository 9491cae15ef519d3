//===- ModelEvalFloat.cpp - FloatingPoint terms under a model -------------===//

#include "explain/ModelEvalFloat.h"

#include "llvm/ADT/APSInt.h"
#include "llvm/ADT/StringSwitch.h"

using namespace llvm;

namespace quelmar {

namespace {

const FloatFormat Formats[] = {
    {5, 11, &APFloat::IEEEhalf},   {8, 8, &APFloat::BFloat},
    {8, 24, &APFloat::IEEEsingle}, {11, 53, &APFloat::IEEEdouble},
    {15, 113, &APFloat::IEEEquad}, {15, 64, &APFloat::x87DoubleExtended},
};

/// x87's format: LLVM's pattern has an explicit integer bit, bit 63.
bool isX87(unsigned EBits, unsigned SBits) {
  return EBits == 15 && SBits == 64;
}

const struct {
  const char *Short, *Long;
  RoundingMode RM;
} RoundingModes[] = {
    {"RNE", "roundNearestTiesToEven", RoundingMode::NearestTiesToEven},
    {"RNA", "roundNearestTiesToAway", RoundingMode::NearestTiesToAway},
    {"RTP", "roundTowardPositive", RoundingMode::TowardPositive},
    {"RTN", "roundTowardNegative", RoundingMode::TowardNegative},
    {"RTZ", "roundTowardZero", RoundingMode::TowardZero},
};

APFloat fpMin(const APFloat &A, const APFloat &B) {
  if (A.isNaN())
    return B;
  if (B.isNaN())
    return A;
  // Of +0 and -0 either will do: the first.
  return B.compare(A) == APFloat::cmpLessThan ? B : A;
}

APFloat fpMax(const APFloat &A, const APFloat &B) {
  if (A.isNaN())
    return B;
  if (B.isNaN())
    return A;
  return B.compare(A) == APFloat::cmpGreaterThan ? B : A;
}

/// The operators from floating-point numbers to one, with a rounding mode
/// first when Rounded.
const struct {
  const char *Name;
  unsigned Arity;
  bool Rounded;
  APFloat (*Apply)(ArrayRef<APFloat> X, RoundingMode RM);
} Arithmetic[] = {
    {"fp.abs", 1, false,
     [](ArrayRef<APFloat> X, RoundingMode) { return abs(X[0]); }},
    {"fp.neg", 1, false,
     [](ArrayRef<APFloat> X, RoundingMode) { return neg(X[0]); }},
    {"fp.add", 2, true,
     [](ArrayRef<APFloat> X, RoundingMode RM) {
       APFloat R = X[0];
       R.add(X[1], RM);
       return R;
     }},
    {"fp.sub", 2, true,
     [](ArrayRef<APFloat> X, RoundingMode RM) {
       APFloat R = X[0];
       R.subtract(X[1], RM);
       return R;
     }},
    {"fp.mul", 2, true,
     [](ArrayRef<APFloat> X, RoundingMode RM) {
       APFloat R = X[0];
       R.multiply(X[1], RM);
       return R;
     }},
    {"fp.div", 2, true,
     [](ArrayRef<APFloat> X, RoundingMode RM) {
       APFloat R = X[0];
       R.divide(X[1], RM);
       return R;
     }},
    {"fp.fma", 3, true,
     [](ArrayRef<APFloat> X, RoundingMode RM) {
       APFloat R = X[0];
       R.fusedMultiplyAdd(X[1], X[2], RM);
       return R;
     }},
    {"fp.sqrt", 1, true,
     [](ArrayRef<APFloat> X, RoundingMode RM) { return squareRoot(X[0], RM); }},
    {"fp.rem", 2, false,
     [](ArrayRef<APFloat> X, RoundingMode) {
       // IEEE's remainder: the quotient rounded to the nearest, ties to
       // even.
       APFloat R = X[0];
       R.remainder(X[1]);
       return R;
     }},
    {"fp.roundToIntegral", 1, true,
     [](ArrayRef<APFloat> X, RoundingMode RM) {
       APFloat R = X[0];
       R.roundToIntegral(RM);
       return R;
     }},
    {"fp.min", 2, false,
     [](ArrayRef<APFloat> X, RoundingMode) { return fpMin(X[0], X[1]); }},
    {"fp.max", 2, false,
     [](ArrayRef<APFloat> X, RoundingMode) { return fpMax(X[0], X[1]); }},
};

/// The classifications of a number.
const struct {
  const char *Name;
  bool (*Holds)(const APFloat &X);
} Predicates[] = {
    {"fp.isNormal", [](const APFloat &X) { return X.isNormal(); }},
    {"fp.isSubnormal", [](const APFloat &X) { return X.isDenormal(); }},
    {"fp.isZero", [](const APFloat &X) { return X.isZero(); }},
    {"fp.isInfinite", [](const APFloat &X) { return X.isInfinity(); }},
    {"fp.isNaN", [](const APFloat &X) { return X.isNaN(); }},
    // Neither holds of NaN.
    {"fp.isNegative",
     [](const APFloat &X) { return !X.isNaN() && X.isNegative(); }},
    {"fp.isPositive",
     [](const APFloat &X) { return !X.isNaN() && !X.isNegative(); }},
};

/// The comparisons (chainable), by the outcomes for which they hold: none
/// holds of NaN, and -0 equals +0.
const struct {
  const char *Name;
  bool Less, Equal, Greater;
} Comparisons[] = {
    {"fp.leq", true, true, false}, {"fp.lt", true, false, false},
    {"fp.geq", false, true, true}, {"fp.gt", false, false, true},
    {"fp.eq", false, true, false},
};

template <typename Table> auto rowOf(const Table &T, StringRef Name) {
  for (const auto &Row : T)
    if (Name == Row.Name)
      return &Row;
  return static_cast<decltype(&T[0])>(nullptr);
}

bool allFloatsOfOneFormat(ArrayRef<ModelValue> Args) {
  for (const ModelValue &V : Args)
    if (V.Kind != Sort::Float || V.EBits != Args[0].EBits ||
        V.SBits != Args[0].SBits)
      return false;
  return true;
}

bool wrongArguments(StringRef Name, std::string &Error) {
  Error = Name.str() + " of the wrong arguments";
  return false;
}

const fltSemantics &semanticsOf(unsigned EBits, unsigned SBits) {
  return floatFormat(EBits, SBits)->Semantics();
}

} // namespace

const FloatFormat *floatFormat(unsigned EBits, unsigned SBits) {
  for (const FloatFormat &F : Formats)
    if (F.EBits == EBits && F.SBits == SBits)
      return &F;
  return nullptr;
}

std::string unsupportedFormat(unsigned EBits, unsigned SBits) {
  return "unsupported floating-point format (_ FloatingPoint " +
         std::to_string(EBits) + " " + std::to_string(SBits) + ")";
}

APFloat toAPFloat(const ModelValue &V) {
  const fltSemantics &S = semanticsOf(V.EBits, V.SBits);
  if (!isX87(V.EBits, V.SBits))
    return APFloat(S, V.V);
  // Insert the integer bit: set but in zeros and subnormals.
  APInt High = V.V.extractBits(16, 63), Low = V.V.extractBits(63, 0);
  bool Integer = !High.extractBits(15, 0).isZero();
  return APFloat(S, High.concat(APInt(1, Integer)).concat(Low));
}

ModelValue fromAPFloat(const APFloat &X, unsigned EBits, unsigned SBits) {
  APInt Bits = X.bitcastToAPInt();
  if (isX87(EBits, SBits))
    Bits = Bits.extractBits(16, 64).concat(Bits.extractBits(63, 0));
  return ModelValue::floating(Bits, EBits, SBits);
}

bool isNaNValue(const ModelValue &V) {
  unsigned Fraction = V.SBits - 1;
  return V.V.extractBits(V.EBits, Fraction).isAllOnes() &&
         !V.V.extractBits(Fraction, 0).isZero();
}

APFloat squareRoot(const APFloat &X, RoundingMode RM) {
  if (X.isNaN() || X.isZero() || (X.isInfinity() && !X.isNegative()))
    return X;
  const fltSemantics &S = X.getSemantics();
  if (X.isNegative())
    return APFloat::getNaN(S);
  // X = M * 2^Q with M an integer of P bits (subnormals too).
  unsigned P = APFloat::semanticsPrecision(S);
  int Exp = ilogb(X);
  APFloat Scaled = scalbn(X, int(P) - 1 - Exp, RoundingMode::TowardZero);
  // Room for the root's P bits, a guard bit and more: M * 4^K has at least
  // 2P + 2 bits, its integer root at least P + 1.
  unsigned K = P + 1, Width = 3 * P + 6;
  APSInt M(Width, /*isUnsigned=*/true);
  bool Exact = false;
  Scaled.convertToInteger(M, RoundingMode::TowardZero, &Exact);
  int Q = Exp - (int(P) - 1);
  if (Q % 2) {
    M <<= 1;
    --Q;
  }
  APInt N = APInt(M) << (2 * K);
  // sqrt(X) = (R + F) * 2^(Q/2 - K), R = floor(sqrt(N)), F in [0, 1) and
  // nonzero when Sticky.
  APInt R = N.sqrt();
  while ((R * R).ugt(N))
    R -= 1;
  while (((R + 1) * (R + 1)).ule(N))
    R += 1;
  bool Sticky = R * R != N;
  // Keep the root's first P bits; round on those dropped and Sticky. The
  // root is positive.
  unsigned Drop = R.getActiveBits() - P;
  APInt Kept = R.lshr(Drop);
  APInt Lost = R.extractBits(Drop, 0);
  APInt Half = APInt::getOneBitSet(Drop, Drop - 1);
  bool Up = false;
  switch (RM) {
  case RoundingMode::NearestTiesToEven:
    Up = Lost.ugt(Half) || (Lost == Half && (Sticky || Kept[0]));
    break;
  case RoundingMode::NearestTiesToAway:
    Up = Lost.uge(Half);
    break;
  case RoundingMode::TowardPositive:
    Up = !Lost.isZero() || Sticky;
    break;
  default: // toward zero or negative: down
    break;
  }
  if (Up)
    Kept += 1;
  // Kept has at most P + 1 bits (2^P after a carry) and the root is normal:
  // both steps below are exact.
  APFloat Root(S);
  Root.convertFromAPInt(Kept, /*IsSigned=*/false,
                        RoundingMode::NearestTiesToEven);
  return scalbn(Root, Q / 2 - int(K) + int(Drop),
                RoundingMode::NearestTiesToEven);
}

std::optional<RoundingMode> roundingModeNamed(StringRef Name) {
  for (const auto &Row : RoundingModes)
    if (Name == Row.Short || Name == Row.Long)
      return Row.RM;
  return std::nullopt;
}

const char *roundingModeName(RoundingMode RM) {
  for (const auto &Row : RoundingModes)
    if (Row.RM == RM)
      return Row.Long;
  return "roundNearestTiesToEven";
}

bool isFloatOperator(StringRef Name) {
  return Name == "fp" || rowOf(Arithmetic, Name) || rowOf(Predicates, Name) ||
         rowOf(Comparisons, Name);
}

bool applyFloatOperator(StringRef Name, ArrayRef<ModelValue> Args,
                        ModelValue &Out, std::string &Error) {
  if (Name == "fp") {
    // (fp SIGN EXPONENT SIGNIFICAND), the significand without its hidden
    // bit.
    if (Args.size() != 3 || Args[0].Kind != Sort::BitVec ||
        Args[1].Kind != Sort::BitVec || Args[2].Kind != Sort::BitVec ||
        Args[0].V.getBitWidth() != 1) {
      Error = "fp of other than a sign bit, an exponent and a significand";
      return false;
    }
    unsigned E = Args[1].V.getBitWidth(), S = Args[2].V.getBitWidth() + 1;
    if (!floatFormat(E, S)) {
      Error = unsupportedFormat(E, S);
      return false;
    }
    Out = ModelValue::floating(Args[0].V.concat(Args[1].V).concat(Args[2].V), E,
                               S);
    return true;
  }
  if (const auto *Row = rowOf(Arithmetic, Name)) {
    size_t First = Row->Rounded ? 1 : 0;
    if (Args.size() != First + Row->Arity ||
        (Row->Rounded && Args[0].Kind != Sort::Rounding) ||
        !allFloatsOfOneFormat(Args.drop_front(First)))
      return wrongArguments(Name, Error);
    SmallVector<APFloat, 3> X;
    for (const ModelValue &V : Args.drop_front(First))
      X.push_back(toAPFloat(V));
    RoundingMode RM =
        Row->Rounded ? Args[0].RM : RoundingMode::NearestTiesToEven;
    Out = fromAPFloat(Row->Apply(X, RM), Args.back().EBits, Args.back().SBits);
    return true;
  }
  if (const auto *Row = rowOf(Predicates, Name)) {
    if (Args.size() != 1 || Args[0].Kind != Sort::Float)
      return wrongArguments(Name, Error);
    Out = ModelValue::boolean(Row->Holds(toAPFloat(Args[0])));
    return true;
  }
  if (const auto *Row = rowOf(Comparisons, Name)) {
    if (Args.size() < 2 || !allFloatsOfOneFormat(Args))
      return wrongArguments(Name, Error);
    bool Holds = true;
    for (size_t K = 1; K < Args.size() && Holds; ++K) {
      switch (toAPFloat(Args[K - 1]).compare(toAPFloat(Args[K]))) {
      case APFloat::cmpLessThan:
        Holds = Row->Less;
        break;
      case APFloat::cmpEqual:
        Holds = Row->Equal;
        break;
      case APFloat::cmpGreaterThan:
        Holds = Row->Greater;
        break;
      case APFloat::cmpUnordered:
        Holds = false;
        break;
      }
    }
    Out = ModelValue::boolean(Holds);
    return true;
  }
  Error = "unknown operator '" + Name.str() + "'";
  return false;
}

bool isIndexedFloatOperator(StringRef Name) {
  return StringSwitch<bool>(Name)
      .Cases("to_fp", "to_fp_unsigned", "fp.to_sbv", "fp.to_ubv", true)
      .Cases("+zero", "-zero", "+oo", "-oo", "NaN", true)
      .Default(false);
}

bool applyIndexedFloatOperator(StringRef Name, ArrayRef<unsigned> Indices,
                               ArrayRef<ModelValue> Args, ModelValue &Out,
                               std::string &Error) {
  std::string Term = "(_ " + Name.str();
  for (unsigned I : Indices)
    Term += " " + std::to_string(I);
  Term += ")";
  if (Name == "fp.to_sbv" || Name == "fp.to_ubv") {
    if (Indices.size() != 1 || !Indices[0]) {
      Error = "a malformed index in " + Term;
      return false;
    }
    if (Args.size() != 2 || Args[0].Kind != Sort::Rounding ||
        Args[1].Kind != Sort::Float)
      return wrongArguments(Term, Error);
    // Out of range, NaN and the infinities have no value of their own:
    // zero.
    APSInt I(Indices[0], /*isUnsigned=*/Name == "fp.to_ubv");
    bool Exact = false;
    if (toAPFloat(Args[1]).convertToInteger(I, Args[0].RM, &Exact) &
        APFloat::opInvalidOp)
      I = APSInt(Indices[0]);
    Out = ModelValue::bitvec(I);
    return true;
  }
  if (Indices.size() != 2) {
    Error = "a malformed index in " + Term;
    return false;
  }
  unsigned E = Indices[0], S = Indices[1];
  const FloatFormat *F = floatFormat(E, S);
  if (!F) {
    Error = unsupportedFormat(E, S);
    return false;
  }
  const fltSemantics &Sem = F->Semantics();
  if (Args.empty()) {
    if (Name == "to_fp" || Name == "to_fp_unsigned") {
      Error = Term + " applied to nothing";
      return false;
    }
    APFloat C = Name == "NaN"     ? APFloat::getNaN(Sem)
                : Name == "+oo"   ? APFloat::getInf(Sem)
                : Name == "-oo"   ? APFloat::getInf(Sem, /*Negative=*/true)
                : Name == "+zero" ? APFloat::getZero(Sem)
                                  : APFloat::getZero(Sem, /*Negative=*/true);
    Out = fromAPFloat(C, E, S);
    return true;
  }
  if (Name != "to_fp" && Name != "to_fp_unsigned") {
    Error = Term + " is a constant, applied here";
    return false;
  }
  bool Unsigned = Name == "to_fp_unsigned";
  if (!Unsigned && Args.size() == 1 && Args[0].Kind == Sort::BitVec) {
    // The IEEE bits.
    if (Args[0].V.getBitWidth() != E + S) {
      Error = Term + " of a bit-vector of " +
              std::to_string(Args[0].V.getBitWidth()) + " bits, not " +
              std::to_string(E + S);
      return false;
    }
    Out = ModelValue::floating(Args[0].V, E, S);
    return true;
  }
  if (Args.size() != 2 || Args[0].Kind != Sort::Rounding ||
      (Args[1].Kind != Sort::BitVec &&
       (Unsigned || Args[1].Kind != Sort::Float)))
    return wrongArguments(Term, Error);
  RoundingMode RM = Args[0].RM;
  APFloat R(Sem);
  if (Args[1].Kind == Sort::Float) {
    R = toAPFloat(Args[1]);
    bool LosesInfo = false;
    R.convert(Sem, RM, &LosesInfo);
  } else {
    R.convertFromAPInt(Args[1].V, /*IsSigned=*/!Unsigned, RM);
  }
  Out = fromAPFloat(R, E, S);
  return true;
}

} // namespace quelmar
