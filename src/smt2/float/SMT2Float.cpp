//===- SMT2Float.cpp - Floating point as FloatingPoint terms --------------===//
//
// A floating-point value is its bit pattern, as memory, bitcasts, phis and
// selects need it. An operation reads its operands as terms of SMT-LIB's
// FloatingPoint theory ((_ to_fp e s) of the bits) and its result is a
// bit-vector tied to the term it computes, (= ((_ to_fp e s) r) term): a NaN
// has many patterns, and which one r is follows LangRef's rules for NaN
// results (any sign; the quiet bit set with an empty payload, or the payload
// of a NaN operand, quieted or not). x86_fp80 is (_ FloatingPoint 15 64)
// with its explicit integer bit restored in the bits. Arithmetic, every
// comparison, the conversions, the intrinsics of LangRef that the theory
// has, their constrained forms and the C library functions that are the
// same operations are exact; the rest is left free.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Function.h"
#include "smt2/SMT2Terms.h"

#include "llvm/ADT/APFloat.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/TargetParser/Triple.h"

using namespace llvm;

namespace quelmar {

namespace {

struct FloatIntrinsic {
  Intrinsic::ID ID;
  FloatKind Kind;
  /// The rounding mode it rounds in; null for the operation's own (the
  /// environment's, or a constrained call's argument).
  const char *Mode;
  bool Signed;
};

using K = FloatKind;
const FloatIntrinsic FloatIntrinsics[] = {
    {Intrinsic::sqrt, K::Arithmetic, nullptr, false},
    {Intrinsic::fma, K::Arithmetic, nullptr, false},
    {Intrinsic::fmuladd, K::Arithmetic, nullptr, false},
    {Intrinsic::fabs, K::Sign, nullptr, false},
    {Intrinsic::copysign, K::Sign, nullptr, false},
    {Intrinsic::minnum, K::MinMax, nullptr, false},
    {Intrinsic::maxnum, K::MinMax, nullptr, false},
    {Intrinsic::minimum, K::MinMax, nullptr, false},
    {Intrinsic::maximum, K::MinMax, nullptr, false},
    {Intrinsic::floor, K::Round, "RTN", false},
    {Intrinsic::ceil, K::Round, "RTP", false},
    {Intrinsic::trunc, K::Round, "RTZ", false},
    {Intrinsic::round, K::Round, "RNA", false},
    {Intrinsic::roundeven, K::Round, "RNE", false},
    {Intrinsic::rint, K::Round, nullptr, false},
    {Intrinsic::nearbyint, K::Round, nullptr, false},
    {Intrinsic::lround, K::RoundToInt, "RNA", true},
    {Intrinsic::llround, K::RoundToInt, "RNA", true},
    {Intrinsic::lrint, K::RoundToInt, nullptr, true},
    {Intrinsic::llrint, K::RoundToInt, nullptr, true},
    {Intrinsic::fptosi_sat, K::Saturate, "RTZ", true},
    {Intrinsic::fptoui_sat, K::Saturate, "RTZ", false},
    {Intrinsic::is_fpclass, K::Class, nullptr, false},
};

const FloatIntrinsic *findFloatIntrinsic(Intrinsic::ID ID) {
  for (const FloatIntrinsic &Row : FloatIntrinsics)
    if (Row.ID == ID)
      return &Row;
  return nullptr;
}

/// The instruction or plain intrinsic a constrained intrinsic stands for.
std::pair<unsigned, Intrinsic::ID> unconstrained(Intrinsic::ID ID) {
  switch (ID) {
#define INSTRUCTION(NAME, NARG, ROUND_MODE, INTRINSIC)                         \
  case Intrinsic::INTRINSIC:                                                   \
    return {Instruction::NAME, Intrinsic::not_intrinsic};
#define FUNCTION(NAME, NARG, ROUND_MODE, INTRINSIC)                            \
  case Intrinsic::INTRINSIC:                                                   \
    return {0, Intrinsic::NAME};
#include "llvm/IR/ConstrainedOps.def"
  default:
    return {0, Intrinsic::not_intrinsic};
  }
}

/// What a call of a C library function that is an operation on floats
/// stands for: an instruction or an intrinsic of the table. LLVM maps
/// those that cannot set errno to intrinsics; sqrt and fmod may set it and
/// are otherwise the same operations.
std::pair<unsigned, Intrinsic::ID>
libraryStandIn(const CallBase &Call, const TargetLibraryInfo &TLI) {
  Intrinsic::ID ID = getIntrinsicForCallSite(Call, &TLI);
  if (ID)
    return {0, findFloatIntrinsic(ID) ? ID : Intrinsic::not_intrinsic};
  LibFunc Func;
  if (!TLI.getLibFunc(Call, Func))
    return {0, Intrinsic::not_intrinsic};
  switch (Func) {
  case LibFunc_sqrt:
  case LibFunc_sqrtf:
  case LibFunc_sqrtl:
    return {0, Intrinsic::sqrt};
  case LibFunc_fmod:
  case LibFunc_fmodf:
  case LibFunc_fmodl:
    return {Instruction::FRem, Intrinsic::not_intrinsic};
  default:
    return {0, Intrinsic::not_intrinsic};
  }
}

/// An fcmp predicate as a FloatingPoint predicate (null: none), negated or
/// not, and joined with the operands' being ordered or unordered.
enum class Join { None, Ordered, Unordered };
struct FloatPredicate {
  CmpInst::Predicate P;
  const char *Op;
  bool Negate;
  Join With;
};
const FloatPredicate FloatPredicates[] = {
    {CmpInst::FCMP_OEQ, "fp.eq", false, Join::None},
    {CmpInst::FCMP_OGT, "fp.gt", false, Join::None},
    {CmpInst::FCMP_OGE, "fp.geq", false, Join::None},
    {CmpInst::FCMP_OLT, "fp.lt", false, Join::None},
    {CmpInst::FCMP_OLE, "fp.leq", false, Join::None},
    {CmpInst::FCMP_ONE, "fp.eq", true, Join::Ordered},
    {CmpInst::FCMP_ORD, nullptr, false, Join::Ordered},
    {CmpInst::FCMP_UNO, nullptr, false, Join::Unordered},
    {CmpInst::FCMP_UEQ, "fp.eq", false, Join::Unordered},
    {CmpInst::FCMP_UGT, "fp.leq", true, Join::None},
    {CmpInst::FCMP_UGE, "fp.lt", true, Join::None},
    {CmpInst::FCMP_ULT, "fp.geq", true, Join::None},
    {CmpInst::FCMP_ULE, "fp.gt", true, Join::None},
    {CmpInst::FCMP_UNE, "fp.eq", true, Join::None},
};

/// The rounding modes of LLVM as the theory names them.
const char *modeName(RoundingMode M) {
  switch (M) {
  case RoundingMode::TowardZero:
    return "RTZ";
  case RoundingMode::NearestTiesToEven:
    return "RNE";
  case RoundingMode::TowardPositive:
    return "RTP";
  case RoundingMode::TowardNegative:
    return "RTN";
  case RoundingMode::NearestTiesToAway:
    return "RNA";
  default:
    return nullptr; // dynamic
  }
}

std::string binary(const APInt &V, unsigned Hi, unsigned Lo) {
  std::string S(2 + (Hi + 1 > Lo ? Hi + 1 - Lo : 0), '0');
  S[1] = 'b';
  S[0] = '#';
  for (unsigned K = Hi + 1, At = 2; K-- > Lo; ++At)
    if (V[K])
      S[At] = '1';
  return S;
}

std::string zeros(unsigned N) { return bvLiteral(0, N); }

} // namespace

bool isFloatLibraryCall(const CallBase &Call) {
  const Function *Callee = directCallee(Call);
  if (!Callee || Callee->isIntrinsic() || !Callee->isDeclaration())
    return false;
  TargetLibraryInfoImpl TLII(Triple(Call.getModule()->getTargetTriple()));
  TargetLibraryInfo TLI(TLII);
  auto [Opcode, ID] = libraryStandIn(Call, TLI);
  return Opcode || ID;
}

std::optional<FloatFormat> SMT2Function::formatOf(Type *T) const {
  if (T->isHalfTy())
    return FloatFormat{5, 11, false};
  if (T->isBFloatTy())
    return FloatFormat{8, 8, false};
  if (T->isFloatTy())
    return FloatFormat{8, 24, false};
  if (T->isDoubleTy())
    return FloatFormat{11, 53, false};
  if (T->isFP128Ty())
    return FloatFormat{15, 113, false};
  if (T->isX86_FP80Ty())
    return FloatFormat{15, 64, true};
  return std::nullopt; // ppc_fp128, vectors
}

void SMT2Function::useFormat(const FloatFormat &Fmt) {
  Theories.Floats = true;
  // cvc5 1.0 decides only these formats without --fp-exp.
  Theories.OtherFormats |= !(Fmt.Exponent == 8 && Fmt.Significand == 24) &&
                           !(Fmt.Exponent == 11 && Fmt.Significand == 53);
}

std::string FloatFormat::toFP() const {
  return concat(
      {"(_ to_fp ", Decimal(Exponent), " ", Decimal(Significand), ")"});
}

std::string FloatFormat::special(const char *What) const {
  return concat(
      {"(_ ", What, " ", Decimal(Exponent), " ", Decimal(Significand), ")"});
}

std::string SMT2Function::floatLiteral(const APFloat &V,
                                       const FloatFormat &Fmt) {
  if (V.isNaN())
    return Fmt.special("NaN");
  APInt Bits = V.bitcastToAPInt();
  unsigned Width = Bits.getBitWidth();
  unsigned Fraction = Fmt.Significand - 1;
  // x86_fp80's explicit integer bit is below the exponent.
  unsigned ExpLo = Fmt.X87 ? Fraction + 1 : Fraction;
  return concat({"(fp ", binary(Bits, Width - 1, Width - 1), " ",
                 binary(Bits, Width - 2, ExpLo), " ",
                 binary(Bits, Fraction - 1, 0), ")"});
}

std::string SMT2Function::floatOperand(Value *V) {
  FloatFormat Fmt = *formatOf(V->getType());
  useFormat(Fmt);
  if (auto *C = dyn_cast<ConstantFP>(V))
    return floatLiteral(C->getValueAPF(), Fmt);
  std::string B = operand(V);
  if (!Fmt.X87)
    return concat({"(", Fmt.toFP(), " ", B, ")"});
  // The integer bit must say whether the exponent is zero; where it says
  // so wrongly the value is a NaN (unnormals, pseudo-NaNs and -infinities),
  // but for an exponent of zero with it set: the value of exponent 1.
  std::string Exp = extract(78, 64, B), Frac = extract(62, 0, B);
  std::string Sign = extract(79, 79, B);
  std::string ZeroExp = app("=", Exp, zeros(15));
  auto Value = [&](const std::string &E) {
    return "(" + Fmt.toFP() + " (concat " + Sign + " (concat " + E + " " +
           Frac + ")))";
  };
  std::string Normal = Value(Exp);
  return ite(bvToBool(extract(63, 63, B)),
             ite(ZeroExp, Value(bvLiteral(1, 15)), Normal),
             ite(ZeroExp, Normal, Fmt.special("NaN")));
}

std::string SMT2Function::fractionOf(Value *V, const FloatFormat &To) {
  FloatFormat Fmt = *formatOf(V->getType());
  unsigned From = Fmt.Significand - 1, N = To.Significand - 1;
  std::string B = bvOperand(V);
  std::string Frac = extract(From - 1, 0, B);
  // A payload keeps its place below the quiet bit: cut or widened below.
  if (From > N)
    return extract(From - 1, From - N, B);
  if (From < N)
    return app("concat", Frac, zeros(N - From));
  return Frac;
}

void SMT2Function::defineFloat(Instruction &I, const FloatFormat &Fmt,
                               const std::string &Term,
                               ArrayRef<Value *> NaNSources, bool MayBeNaN) {
  useFormat(Fmt);
  unsigned Width = Fmt.Exponent + Fmt.Significand;
  std::string Sort = concat({"(_ BitVec ", Decimal(Width), ")"});
  std::string R = Fmt.X87 ? declareFresh(Sort) : Names.value(&I);
  flushDeclarations();
  if (!Fmt.X87)
    declare(R, Sort);
  std::string AsFloat = concat({"(", Fmt.toFP(), " ", R, ")"});
  Out.assertion(concat({"(= ", AsFloat, " ", Term, ")"}));
  if (MayBeNaN) {
    // A NaN result has any sign, and the payload of LangRef's choices.
    unsigned N = Fmt.Significand - 1;
    std::string Frac = extract(N - 1, 0, R);
    std::string Quiet = bvLiteral(APInt::getOneBitSet(N, N - 1));
    std::vector<std::string> Choices = {app("=", Frac, Quiet)};
    for (Value *V : NaNSources) {
      auto *C = dyn_cast<ConstantFP>(V);
      if (C && !C->isNaN())
        continue;
      std::string From = fractionOf(V, Fmt);
      std::string Payload = app("or", app("=", Frac, app("bvor", From, Quiet)),
                                app("=", Frac, From));
      Choices.push_back(
          C ? Payload : app("and", app("fp.isNaN", floatOperand(V)), Payload));
    }
    std::string Any = disjunction(Choices);
    flushDeclarations(); // an undef operand's own symbols
    Out.assertion(concat({"(=> (fp.isNaN ", AsFloat, ") ", Any, ")"}));
  }
  if (!Fmt.X87)
    return;
  // The bits again with the integer bit, set but where the exponent is 0.
  std::string Exp = extract(77, 63, R);
  define(I, "(concat " + extract(78, 78, R) + " (concat " + Exp + " (concat " +
                ite(app("=", Exp, zeros(15)), "#b0", "#b1") + " " +
                extract(62, 0, R) + ")))");
}

std::optional<SMT2Function::FloatOperation>
SMT2Function::floatOperation(Instruction &I) {
  FloatOperation Op;
  auto Scalar = [&](Type *T) { return T->isIntegerTy() || formatOf(T); };
  auto Operands = [&](unsigned N) {
    for (unsigned K = 0; K < N; ++K)
      Op.Args.push_back(I.getOperand(K));
  };
  Op.Result = I.getType();
  switch (I.getOpcode()) {
  case Instruction::FAdd:
  case Instruction::FSub:
  case Instruction::FMul:
  case Instruction::FDiv:
  case Instruction::FRem:
  case Instruction::FCmp:
  case Instruction::FPTrunc:
  case Instruction::FPExt:
  case Instruction::SIToFP:
  case Instruction::UIToFP:
  case Instruction::FPToSI:
  case Instruction::FPToUI:
    Op.Opcode = I.getOpcode();
    Operands(I.getNumOperands());
    if (auto *Cmp = dyn_cast<FCmpInst>(&I))
      Op.Predicate = Cmp->getPredicate();
    break;
  case Instruction::Call: {
    auto &Call = cast<CallBase>(I);
    const Function *Callee = directCallee(Call);
    if (!Callee)
      return std::nullopt;
    Intrinsic::ID ID = Callee->getIntrinsicID();
    if (auto *CI = dyn_cast<ConstrainedFPIntrinsic>(&Call)) {
      std::tie(Op.Opcode, Op.ID) = unconstrained(ID);
      Op.Constrained = true;
      if (std::optional<RoundingMode> M = CI->getRoundingMode())
        Op.Mode = modeName(*M);
      if (auto *Cmp = dyn_cast<ConstrainedFPCmpIntrinsic>(CI))
        Op.Predicate = Cmp->getPredicate();
      unsigned N = CI->getNonMetadataArgCount();
      for (unsigned K = 0; K < N; ++K)
        Op.Args.push_back(Call.getArgOperand(K));
    } else {
      if (const TargetLibraryInfo *TLI = Mem.libraryInfo(); !ID && TLI)
        std::tie(Op.Opcode, ID) = libraryStandIn(Call, *TLI);
      Op.ID = ID;
      for (Value *A : Call.args())
        Op.Args.push_back(A);
    }
    if (Op.ID) {
      const FloatIntrinsic *Row = findFloatIntrinsic(Op.ID);
      if (!Row)
        return std::nullopt;
      Op.Kind = Row->Kind;
      if (Row->Mode)
        Op.Mode = Row->Mode;
      Op.Signed = Row->Signed;
    } else if (!Op.Opcode) {
      return std::nullopt;
    }
    break;
  }
  default:
    return std::nullopt;
  }
  if (Op.Opcode) {
    switch (Op.Opcode) {
    case Instruction::FCmp:
      Op.Kind = FloatKind::Compare;
      break;
    case Instruction::FPTrunc:
    case Instruction::FPExt:
    case Instruction::SIToFP:
    case Instruction::UIToFP:
      Op.Kind = FloatKind::Convert;
      Op.Signed = Op.Opcode == Instruction::SIToFP;
      break;
    case Instruction::FPToSI:
    case Instruction::FPToUI:
      Op.Kind = FloatKind::ToInteger;
      Op.Mode = "RTZ";
      Op.Signed = Op.Opcode == Instruction::FPToSI;
      break;
    default:
      Op.Kind = FloatKind::Arithmetic;
      break;
    }
  }
  if (!Scalar(Op.Result) && !Op.Result->isIntegerTy(1))
    return std::nullopt;
  for (Value *A : Op.Args)
    if (!Scalar(A->getType()))
      return std::nullopt;
  if (Op.Args.empty())
    return std::nullopt;
  return Op;
}

std::string SMT2Function::roundingMode(const FloatOperation &Op) {
  if (Op.Mode)
    return Op.Mode;
  // A constrained operation in the dynamic mode: the one the program has
  // set, which is not followed.
  approximateOperand("free rounding mode");
  std::string K = declareFresh("(_ BitVec 3)");
  const char *Modes[] = {"RNE", "RNA", "RTP", "RTN"};
  std::string Term = "RTZ";
  for (unsigned M = 4; M-- > 0;)
    Term = ite(app("=", K, bvLiteral(M, 3)), Modes[M], Term);
  return Term;
}

std::string SMT2Function::inIntegerRange(const std::string &X,
                                         const FloatFormat &Fmt,
                                         const std::string &Mode, unsigned N,
                                         bool Signed) {
  // The value rounded to an integer in the mode, between the type's bounds
  // (powers of two, exact but where they overflow the format: infinite).
  std::string T = "(fp.roundToIntegral " + Mode + " " + X + ")";
  auto Bound = [&](bool Negative, unsigned Exp) {
    return powerOfTwo(Fmt, Exp, Negative);
  };
  std::vector<std::string> C = {app("not", app("fp.isNaN", X)),
                                app("not", app("fp.isInfinite", X))};
  if (Signed) {
    C.push_back(app("fp.geq", T, Bound(true, N - 1)));
    C.push_back(app("fp.lt", T, Bound(false, N - 1)));
  } else {
    C.push_back(app("fp.geq", T, Fmt.special("+zero")));
    C.push_back(app("fp.lt", T, Bound(false, N)));
  }
  return conjunction(C);
}

std::string SMT2Function::powerOfTwo(const FloatFormat &Fmt, unsigned Exp,
                                     bool Negative) {
  APFloat B(Fmt.semantics());
  B.convertFromAPInt(APInt::getOneBitSet(Exp + 2, Exp), false,
                     APFloat::rmNearestTiesToEven);
  if (Negative)
    B.changeSign();
  return floatLiteral(B, Fmt);
}

const fltSemantics &FloatFormat::semantics() const {
  if (X87)
    return APFloat::x87DoubleExtended();
  switch (Significand) {
  case 11:
    return APFloat::IEEEhalf();
  case 8:
    return APFloat::BFloat();
  case 24:
    return APFloat::IEEEsingle();
  case 53:
    return APFloat::IEEEdouble();
  default:
    return APFloat::IEEEquad();
  }
}

bool SMT2Function::floatArithmetic(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  std::optional<FloatFormat> Out = formatOf(Op.Result);
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  std::string M = Op.Opcode == Instruction::FRem ? "RNE" : roundingMode(Op);
  std::string Term;
  // The second operand is encoded first, so that the fresh symbols of
  // undefined operands keep their numbers.
  auto binaryTerm = [&](const char *Name) {
    std::string Y = X(1);
    return concat({"(", Name, " ", M, " ", X(0), " ", Y, ")"});
  };
  switch (Op.Opcode) {
  case Instruction::FAdd:
    Term = binaryTerm("fp.add");
    break;
  case Instruction::FSub:
    Term = binaryTerm("fp.sub");
    break;
  case Instruction::FMul:
    Term = binaryTerm("fp.mul");
    break;
  case Instruction::FDiv:
    Term = binaryTerm("fp.div");
    break;
  case Instruction::FRem: {
    // C's fmod: the remainder of the quotient cut toward zero, from the
    // theory's, whose quotient is the nearest integer. Where their signs
    // differ, |y| more or less; the sum is exact.
    std::string Y = X(1), Xv = X(0);
    std::string R = "(fp.rem " + Xv + " " + Y + ")";
    std::string Abs = app("fp.abs", Y);
    std::string Step = ite(app("fp.isNegative", Xv), app("fp.neg", Abs), Abs);
    std::string Differ =
        app("and", app("not", app("fp.isZero", R)),
            app("distinct", app("fp.isNegative", R), app("fp.isNegative", Xv)));
    Term = ite(Differ, "(fp.add RNE " + R + " " + Step + ")", R);
    break;
  }
  default:
    if (Op.ID == Intrinsic::sqrt) {
      Term = "(fp.sqrt " + M + " " + X(0) + ")";
    } else if (Op.ID == Intrinsic::fma) {
      Term = "(fp.fma " + M + " " + X(0) + " " + X(1) + " " + X(2) + ")";
    } else {
      // fmuladd: fused or not, as the code generator pleases.
      std::string Fused = declareFresh("Bool");
      Term = ite(Fused,
                 "(fp.fma " + M + " " + X(0) + " " + X(1) + " " + X(2) + ")",
                 "(fp.add " + M + " (fp.mul " + M + " " + X(0) + " " + X(1) +
                     ") " + X(2) + ")");
    }
    break;
  }
  defineFloat(I, *Out, Term, Args);
  return true;
}

bool SMT2Function::floatRound(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  std::optional<FloatFormat> Out = formatOf(Op.Result);
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  defineFloat(I, *Out,
              "(fp.roundToIntegral " + roundingMode(Op) + " " + X(0) + ")",
              Args);
  return true;
}

bool SMT2Function::floatMinMax(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  std::optional<FloatFormat> Out = formatOf(Op.Result);
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  std::string P = X(0), Q = X(1);
  bool Min = Op.ID == Intrinsic::minnum || Op.ID == Intrinsic::minimum;
  std::string Less = app("fp.lt", P, Q), More = app("fp.lt", Q, P);
  if (!Min)
    std::swap(Less, More);
  std::string Term;
  if (Op.ID == Intrinsic::minnum || Op.ID == Intrinsic::maxnum) {
    // A NaN gives the other operand; equal operands (+0 and -0) either.
    Term =
        ite(app("fp.isNaN", P), Q,
            ite(app("fp.isNaN", Q), P,
                ite(Less, P, ite(More, Q, ite(declareFresh("Bool"), P, Q)))));
  } else {
    // A NaN gives NaN; -0 is less than +0.
    std::string Zero = ite(app("fp.isNegative", P), Min ? P : Q, Min ? Q : P);
    Term = ite(app("or", app("fp.isNaN", P), app("fp.isNaN", Q)),
               Out->special("NaN"), ite(Less, P, ite(More, Q, Zero)));
  }
  defineFloat(I, *Out, Term, Args);
  return true;
}

bool SMT2Function::floatSign(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  Value *A = Args[0];
  unsigned N = widthOf(Op.Result);
  APInt Sign = APInt::getSignMask(N);
  std::string Magnitude = app("bvand", bvOperand(A), bvLiteral(~Sign));
  if (Op.ID == Intrinsic::fabs)
    define(I, Magnitude);
  else
    define(I, app("bvor", Magnitude,
                  app("bvand", bvOperand(Args[1]), bvLiteral(Sign))));
  return true;
}

bool SMT2Function::floatConvert(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  Value *A = Args[0];
  std::optional<FloatFormat> Out = formatOf(Op.Result);
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  std::string M = roundingMode(Op);
  std::string To = Out->toFP();
  if (Op.Opcode == Instruction::SIToFP || Op.Opcode == Instruction::UIToFP) {
    std::string Conv = Op.Opcode == Instruction::SIToFP
                           ? To
                           : "(_ to_fp_unsigned" + To.substr(8);
    defineFloat(I, *Out, "(" + Conv + " " + M + " " + bvOperand(A) + ")", {},
                false);
    return true;
  }
  defineFloat(I, *Out, "(" + To + " " + M + " " + X(0) + ")", Args);
  return true;
}

bool SMT2Function::floatToInteger(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  Value *A = Args[0];
  std::optional<FloatFormat> In = formatOf(A->getType());
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  // Out of range, a value of its own: poison (fptosi, fptoui) or an
  // unspecified number (the rest, and constrained conversions).
  unsigned N = widthOf(Op.Result);
  std::string M = roundingMode(Op), V = X(0);
  std::string Fits = inIntegerRange(V, *In, M, N, Op.Signed);
  std::string Conv = "((_ " +
                     std::string(Op.Signed ? "fp.to_sbv" : "fp.to_ubv") + " " +
                     std::to_string(N) + ") " + M + " " + V + ")";
  std::string Value =
      ite(Fits, Conv, declareFresh("(_ BitVec " + std::to_string(N) + ")"));
  define(I, isBool(Op.Result) ? bvToBool(Value) : Value);
  return true;
}

bool SMT2Function::floatSaturate(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  Value *A = Args[0];
  std::optional<FloatFormat> In = formatOf(A->getType());
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  unsigned N = widthOf(Op.Result);
  std::string V = X(0);
  APInt Lo = Op.Signed ? APInt::getSignedMinValue(N) : APInt::getZero(N);
  APInt Hi = Op.Signed ? APInt::getSignedMaxValue(N) : APInt::getMaxValue(N);
  auto Bound = [&](bool Negative, unsigned Exp) {
    return powerOfTwo(*In, Exp, Negative);
  };
  std::string Below = Op.Signed ? app("fp.leq", V, Bound(true, N - 1))
                                : app("fp.leq", V, In->special("+zero"));
  std::string Above = app("fp.geq", V, Bound(false, Op.Signed ? N - 1 : N));
  std::string Conv = "((_ " +
                     std::string(Op.Signed ? "fp.to_sbv" : "fp.to_ubv") + " " +
                     std::to_string(N) + ") RTZ " + V + ")";
  std::string Value =
      ite(app("fp.isNaN", V), bvLiteral(0, N),
          ite(Below, bvLiteral(Lo), ite(Above, bvLiteral(Hi), Conv)));
  define(I, isBool(Op.Result) ? bvToBool(Value) : Value);
  return true;
}

bool SMT2Function::floatCompare(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  const FloatPredicate *Row = nullptr;
  for (const FloatPredicate &P : FloatPredicates)
    if (P.P == Op.Predicate)
      Row = &P;
  if (!Row) { // true, false
    define(I, Op.Predicate == CmpInst::FCMP_TRUE ? "true" : "false");
    return true;
  }
  std::string P = X(0), Q = X(1);
  std::string Unordered = app("or", app("fp.isNaN", P), app("fp.isNaN", Q));
  std::string C;
  if (Row->Op) {
    C = app(Row->Op, P, Q);
    if (Row->Negate)
      C = app("not", C);
  }
  if (Row->With == Join::Ordered)
    C = C.empty() ? app("not", Unordered)
                  : app("and", app("not", Unordered), C);
  else if (Row->With == Join::Unordered)
    C = C.empty() ? Unordered : app("or", Unordered, C);
  define(I, C);
  return true;
}

bool SMT2Function::floatClass(Instruction &I, const FloatOperation &Op) {
  ArrayRef<Value *> Args = Op.Args;
  Value *A = Args[0];
  std::optional<FloatFormat> In = formatOf(A->getType());
  auto X = [&](unsigned K) { return floatOperand(Args[K]); };
  auto *Mask = dyn_cast<ConstantInt>(Args[1]);
  if (!Mask)
    return false;
  std::string V = X(0);
  unsigned Q = In->Significand - 2;
  std::string Quiet = bvToBool(extract(Q, Q, bvOperand(A)));
  std::string NaN = app("fp.isNaN", V), Neg = app("fp.isNegative", V),
              Pos = app("fp.isPositive", V);
  std::string Classes[] = {
      app("and", NaN, app("not", Quiet)),
      app("and", NaN, Quiet),
      app("and", app("fp.isInfinite", V), Neg),
      app("and", app("fp.isNormal", V), Neg),
      app("and", app("fp.isSubnormal", V), Neg),
      app("and", app("fp.isZero", V), Neg),
      app("and", app("fp.isZero", V), Pos),
      app("and", app("fp.isSubnormal", V), Pos),
      app("and", app("fp.isNormal", V), Pos),
      app("and", app("fp.isInfinite", V), Pos),
  };
  std::vector<std::string> Any;
  for (unsigned K = 0; K < 10; ++K)
    if (Mask->getValue()[K])
      Any.push_back(Classes[K]);
  define(I, disjunction(Any));
  return true;
}

bool SMT2Function::encodeFloat(Instruction &I) {
  std::optional<FloatOperation> Found = floatOperation(I);
  if (!Found)
    return false;
  const FloatOperation &Op = *Found;
  switch (Op.Kind) {
  case FloatKind::Arithmetic:
    return floatArithmetic(I, Op);
  case FloatKind::Round:
    return floatRound(I, Op);
  case FloatKind::MinMax:
    return floatMinMax(I, Op);
  case FloatKind::Sign:
    return floatSign(I, Op);
  case FloatKind::Convert:
    return floatConvert(I, Op);
  case FloatKind::ToInteger:
  case FloatKind::RoundToInt:
    return floatToInteger(I, Op);
  case FloatKind::Saturate:
    return floatSaturate(I, Op);
  case FloatKind::Compare:
    return floatCompare(I, Op);
  case FloatKind::Class:
    return floatClass(I, Op);
  }
  return false;
}

std::vector<std::string> SMT2Function::floatPoisonConditions(Instruction &I) {
  std::vector<std::string> C;
  if (std::optional<FloatOperation> Op = floatOperation(I)) {
    Value *A = Op->Args[0];
    if (Op->Kind == FloatKind::ToInteger && !Op->Constrained)
      C.push_back(
          app("not", inIntegerRange(floatOperand(A), *formatOf(A->getType()),
                                    "RTZ", widthOf(Op->Result), Op->Signed)));
    if (Op->Opcode == Instruction::UIToFP && !Op->Constrained &&
        I.hasNonNeg()) {
      unsigned N = widthOf(A->getType());
      C.push_back(bvToBool(extract(N - 1, N - 1, bvOperand(A))));
    }
  }
  // nnan and ninf: poison where an operand or the result is NaN or
  // infinite.
  auto *FPOp = dyn_cast<FPMathOperator>(&I);
  if (!FPOp || !(FPOp->hasNoNaNs() || FPOp->hasNoInfs()))
    return C;
  std::vector<Value *> Values;
  unsigned Args =
      isa<CallBase>(I) ? cast<CallBase>(I).arg_size() : I.getNumOperands();
  for (unsigned K = 0; K < Args; ++K)
    Values.push_back(I.getOperand(K));
  if (isa<PHINode>(I) || isa<SelectInst>(I))
    Values.clear(); // their operands are only passed on
  Values.push_back(&I);
  for (Value *V : Values) {
    if (!V->getType()->isFloatingPointTy())
      continue;
    if (!formatOf(V->getType())) {
      // ppc_fp128: the flags' poison is not modelled.
      approximate(I, FreePoison);
      return {declareFresh("Bool")};
    }
    std::string X = floatOperand(V);
    if (FPOp->hasNoNaNs())
      C.push_back(app("fp.isNaN", X));
    if (FPOp->hasNoInfs())
      C.push_back(app("fp.isInfinite", X));
  }
  return C;
}

bool SMT2Function::changedByFastMath(const Instruction &I) const {
  // nsz, arcp, contract, afn and reassoc let the result be another one.
  auto *FPOp = dyn_cast<FPMathOperator>(&I);
  if (!FPOp || !I.getType()->isFloatingPointTy())
    return false;
  if (auto *Call = dyn_cast<CallBase>(&I))
    if (!isa<IntrinsicInst>(Call))
      return false;
  return FPOp->hasNoSignedZeros() || FPOp->hasAllowReciprocal() ||
         FPOp->hasAllowContract() || FPOp->hasApproxFunc() ||
         FPOp->hasAllowReassoc();
}

} // namespace quelmar
