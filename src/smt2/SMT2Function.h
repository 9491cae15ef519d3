//===- SMT2Function.h - The encoder of one function -------------*- C++ -*-===//
//
// SMT2Function, the encoder of one function: the state of its encoding,
// shared by the units that define its members, each named for what it
// holds: the operands, definitions and the walk over the blocks
// (SMT2Encoder.cpp), poison (Poison.cpp), the run (Run.cpp), the list of
// approximations (Approximations.cpp), the rule of each kind of
// instruction (rules/), vectors and aggregates (aggregates/), floats
// (float/), and memory and its objects (memory/).
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2FUNCTION_H
#define QUELMAR_SMT2FUNCTION_H

#include "smt2/SMT2Encoder.h"
#include "smt2/SMT2Intrinsics.h"
#include "smt2/SMT2Naming.h"
#include "smt2/Term.h"
#include "smt2/memory/Memory.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/IR/InstVisitor.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Operator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quelmar {

// The encoder's units speak LLVM's names.
using llvm::AllocaInst;
using llvm::ArrayRef;
using llvm::AtomicCmpXchgInst;
using llvm::AtomicRMWInst;
using llvm::BasicBlock;
using llvm::BinaryOperator;
using llvm::BranchInst;
using llvm::CallBase;
using llvm::CastInst;
using llvm::Constant;
using llvm::DataLayout;
using llvm::DenseMap;
using llvm::DenseSet;
using llvm::ExtractElementInst;
using llvm::ExtractValueInst;
using llvm::FCmpInst;
using llvm::FreezeInst;
using llvm::Function;
using llvm::GetElementPtrInst;
using llvm::ICmpInst;
using llvm::IndirectBrInst;
using llvm::InsertElementInst;
using llvm::InsertValueInst;
using llvm::Instruction;
using llvm::InstVisitor;
using llvm::LoadInst;
using llvm::PHINode;
using llvm::raw_ostream;
using llvm::ReturnInst;
using llvm::SelectInst;
using llvm::ShuffleVectorInst;
using llvm::SmallVectorImpl;
using llvm::StoreInst;
using llvm::SwitchInst;
using llvm::TargetLibraryInfo;
using llvm::TargetLibraryInfoImpl;
using llvm::Type;
using llvm::UnaryOperator;
using llvm::UnreachableInst;
using llvm::VAArgInst;
using llvm::Value;
namespace Intrinsic = llvm::Intrinsic;

/// The function a call calls directly, if any.
const llvm::Function *directCallee(const llvm::CallBase &Call);
/// A call to a declaration (not an intrinsic). Its result, and whether it
/// returns, are the environment's, and so inputs rather than
/// approximations, unless it is a function of the C library
/// (SMT2Function::isInput).
bool isExternalCall(const llvm::Instruction &I);
/// Constants whose free symbols stand for undef or poison: inputs.
bool isInputConstant(const llvm::Constant *C);

/// A floating-point format as (_ FloatingPoint Exponent Significand);
/// X87 for x86_fp80, whose bits hold the integer bit too.
struct FloatFormat {
  unsigned Exponent, Significand;
  bool X87;
  /// (_ to_fp e s).
  std::string toFP() const;
  /// (_ What e s): NaN, +zero, ...
  std::string special(const char *What) const;
  const llvm::fltSemantics &semantics() const;
};

/// The kinds of operations on floats the encoding knows.
enum class FloatKind {
  Arithmetic, ///< fadd fsub fmul fdiv frem sqrt fma fmuladd
  Round,      ///< to an integral value, in a fixed or the given mode
  MinMax,     ///< minnum maxnum minimum maximum
  Sign,       ///< fabs copysign: on the bits
  Convert,    ///< fptrunc fpext sitofp uitofp
  ToInteger,  ///< fptosi fptoui: poison out of range
  RoundToInt, ///< lround llround lrint llrint: unspecified out of range
  Saturate,   ///< fptosi.sat fptoui.sat
  Compare,    ///< fcmp
  Class,      ///< is.fpclass
};

class SMT2Function : public InstVisitor<SMT2Function> {
public:
  explicit SMT2Function(const EncodingContext &Ctx)
      : Out(Ctx.Out), Names(Ctx.Names), DL(Ctx.DL), Markers(Ctx.Markers),
        Checks(Ctx.Options), Warns(Ctx.Warns), Approximate(Ctx.Approximate),
        Frame(Ctx.Frame) {}

  /// Encodes Plan's function; returns the theories it uses. The terms of
  /// the values Report, if any, go to Reported.
  ScriptTheories encode(const FunctionPlan &Plan,
                        ArrayRef<ReportedUse> Report = {},
                        std::vector<ValueTerms> *Reported = nullptr);

  // Values, each in the file of its rule (rules/).
  void visitBinaryOperator(BinaryOperator &I);
  void visitUnaryOperator(UnaryOperator &I);
  void visitICmpInst(ICmpInst &I);
  void visitFCmpInst(FCmpInst &I);
  void visitSelectInst(SelectInst &I);
  void visitPHINode(PHINode &I);
  void visitCastInst(CastInst &I);
  void visitFreezeInst(FreezeInst &I);
  void visitCallBase(CallBase &I);
  // Vectors and aggregates (SMT2Aggregates.cpp).
  void visitExtractValueInst(ExtractValueInst &I);
  void visitExtractElementInst(ExtractElementInst &I);
  void visitInsertElementInst(InsertElementInst &I);
  void visitShuffleVectorInst(ShuffleVectorInst &I);
  void visitInsertValueInst(InsertValueInst &I);
  // Memory (memory/Instructions.cpp).
  void visitLoadInst(LoadInst &I);
  void visitStoreInst(StoreInst &I);
  void visitAllocaInst(AllocaInst &I);
  void visitGetElementPtrInst(GetElementPtrInst &I);
  void visitAtomicRMWInst(AtomicRMWInst &I);
  void visitAtomicCmpXchgInst(AtomicCmpXchgInst &I);
  void visitVAArgInst(VAArgInst &I);
  // Control flow (rules/ControlFlow.cpp).
  void visitBranchInst(BranchInst &I);
  void visitSwitchInst(SwitchInst &I);
  void visitIndirectBrInst(IndirectBrInst &I);
  void visitUnreachableInst(UnreachableInst &I);
  /// The return of the entry ends the run: where memory is tracked, its
  /// warns (memory/Leaks.cpp).
  void visitReturnInst(ReturnInst &I) {
    if (F == Checks.Entry)
      Mem.checkLeaks(I, /*EntryReturns=*/true);
  }
  /// Everything else: a fresh symbol when the result has a sort (loads,
  /// address computations, allocas, va_arg, vector element reads, atomics),
  /// nothing otherwise (stores, fences); the run may end there when LLVM
  /// cannot tell that executing it is always defined.
  void visitInstruction(Instruction &I);

private:
  /// The sort of values of type T, or none for vectors, aggregates and the
  /// like.
  std::optional<std::string> sortOf(Type *T) const;
  /// Whether sortOf(T) is a sort: asked where the sort's text is not.
  bool hasSort(Type *T) const { return hasScalarSort(T); }
  /// The width of an integer, pointer or floating-point type.
  unsigned widthOf(Type *T) const;
  bool isBool(Type *T) const { return T->isIntegerTy(1); }

  /// The text of an operand of a sorted type. Undefined values and
  /// constants without an exact text are fresh symbols, one per use.
  std::string operand(Value *V);
  /// An integer or pointer operand as a bit-vector (i1 as (_ BitVec 1)).
  std::string bvOperand(Value *V);
  /// Writes the declaration of a free symbol.
  void declare(const std::string &Name, const std::string &Sort);
  /// A new free symbol, declared before the next line is written.
  std::string declareFresh(const std::string &Sort);
  void flushDeclarations();
  /// A Bool symbol for Expr: Expr itself when it is a constant or a symbol,
  /// else a new definition under the name Name (a fresh one when empty).
  std::string name(const std::string &Expr, std::string Name = "");

  void define(Instruction &I, const std::string &Expr);
  /// I's value left free: an approximation unless I is an input.
  void leaveFree(Instruction &I);
  /// A call of the C library's mathematics whose result is not modelled.
  /// Whether I is a call whose result, and whether it returns, are inputs
  /// of the run: a call to a declaration that is not of the C library (but
  /// for its output functions).
  bool isInput(const Instruction &I) const;
  /// I's value left free where any value is one the program may have (the
  /// freeze of poison). Returns false when I has no sort.
  bool leaveArbitrary(Instruction &I);
  /// Records the edges of the current block's terminator: successor and
  /// condition, in successor order. Edges to one block are joined.
  void addEdges(const std::vector<std::pair<BasicBlock *, std::string>> &E);
  /// Edges chosen by a fresh selector: exactly one of them is taken.
  void addSelectedEdges(const std::vector<BasicBlock *> &Targets);

  // Poison. A value's poison condition is built only when a use needs it
  // (undefined behaviour, freeze), and is "false" for values that can never
  // be poison.
  std::string poison(Value *V);
  std::string poisonOfInstruction(Instruction &I);
  /// The poison of I but for what fast-math flags and conversions out of
  /// range add.
  std::string poisonOfOperation(Instruction &I);
  /// The operands whose poison that of I is made of.
  void poisonOperands(Instruction &I, SmallVectorImpl<Value *> &Ops);
  /// The poison of an operation that propagates the poison of Ops and adds
  /// the conditions Extra.
  std::string propagate(ArrayRef<Value *> Ops,
                        const std::vector<std::string> &Extra = {});
  /// A fresh or named free poison condition.
  std::string freePoison(Value *V);
  /// Conditions under which I's flags (nsw, nuw, exact, disjoint, nneg)
  /// make it poison, given non-poison operands.
  std::vector<std::string> flagConditions(Instruction &I);

  // Rules. The meaning of each kind of instruction stands in one place, the
  // rule of its kind (rules/, and aggregates/ and memory/ for theirs): its
  // value, written by its visit method when it is visited, and its poison,
  // built only when a use asks for it. The walks over poison
  // (poisonOperands, poisonOfOperation, leafPoisonOf) ask the rule of the
  // instruction's kind; floats, a family across kinds, are asked first.
  struct Rule {
    /// Whether I is never poison; null: it may be.
    bool (SMT2Function::*NeverPoison)(const Instruction &I) const = nullptr;
    /// The operands whose poison I's is made of; null: all of them.
    void (SMT2Function::*Operands)(Instruction &I,
                                   SmallVectorImpl<Value *> &Ops) = nullptr;
    /// The poison of a scalar I; null: that of an operation.
    std::string (SMT2Function::*Poison)(Instruction &I) = nullptr;
    /// The poison of each leaf of a composite I; null: free.
    std::vector<std::string> (SMT2Function::*Leaves)(Instruction &I) = nullptr;
  };
  static const Rule &ruleOf(const Instruction &I);
  /// The rule of an operation: the poison of its operands and flags, where
  /// the encoding or LLVM knows it; free otherwise.
  std::string operationPoison(Instruction &I);
  bool definedAlways(const Instruction &I) const;
  void noOperands(Instruction &I, SmallVectorImpl<Value *> &Ops);
  std::string loadPoison(Instruction &I);
  std::vector<std::string> loadLeafPoison(Instruction &I);
  std::string addressPoison(Instruction &I);
  void selectOperands(Instruction &I, SmallVectorImpl<Value *> &Ops);
  std::string selectPoison(Instruction &I);
  std::vector<std::string> selectLeafPoison(Instruction &I);
  void phiOperands(Instruction &I, SmallVectorImpl<Value *> &Ops);
  std::string phiPoison(Instruction &I);
  std::vector<std::string> phiLeafPoison(Instruction &I);
  /// A call that allocates a heap block: its address is never poison.
  bool isHeapBlock(const Instruction &I) const;
  void callOperands(Instruction &I, SmallVectorImpl<Value *> &Ops);
  std::string callPoison(Instruction &I);
  std::vector<std::string> callLeafPoison(Instruction &I);
  /// A lane of a bit cast is poison where a bit of it comes from a lane
  /// that is.
  std::vector<std::string> castLeafPoison(Instruction &I);
  void extractValueOperands(Instruction &I, SmallVectorImpl<Value *> &Ops);
  std::string extractValuePoison(Instruction &I);
  void extractElementOperands(Instruction &I, SmallVectorImpl<Value *> &Ops);
  std::string extractElementPoison(Instruction &I);

  // The run. alive() holds while the run has not ended before the current
  // point of the current block. It is written only where it is read (at a
  // marker, a warn of the checks, an edge): the conditions met since the
  // last such point wait in AliveConds, and any number of places
  // where the run may end for reasons not modelled count as one.
  std::string alive();
  /// The run ends at I when U holds (undefined behaviour).
  void endRunIf(const std::string &U, Instruction &I, const char *What);
  /// The run ends here when U holds, without undefined behaviour.
  void endRun(const std::string &U);
  /// After a call that ends the run (endsRun), nothing is reached: the
  /// unreachable that follows a noreturn call is not undefined behaviour.
  void endRunAfter(CallBase &I);
  /// A call of an assumption by name: the run ends where its condition is
  /// false.
  void assumeCall(CallBase &I);
  /// The run may end at I, for reasons the script does not model.
  void mayEndRun(Instruction &I);
  /// A warn of the checks: the run reaches I with Cond.
  void checkWarn(const char *Prefix, unsigned Number, const std::string &Cond,
                 Instruction &I, const char *What);
  /// Undefined behaviour of passing poison to a noundef parameter, or of
  /// calling a poison pointer.
  void callArgumentsDefined(CallBase &I);

  std::optional<std::string> intrinsic(CallBase &I, Intrinsic::ID ID);
  std::optional<std::string> intrinsicPoison(CallBase &I, Intrinsic::ID ID);
  std::optional<std::string> overflowPart(CallBase &Call, unsigned Part);
  /// The row of a *.with.overflow call on integers, of an intrinsic call
  /// encoded exactly otherwise; null for other calls.
  const IntrinsicRow *overflowRow(CallBase &Call) const;
  const IntrinsicRow *encodedIntrinsic(CallBase &Call) const;
  std::string integerResize(Value *V, Type *To);

  // Floating point (SMT2Float.cpp). A float is its bits; an operation
  // reads them as FloatingPoint terms, and its result is a bit-vector tied
  // to the term it computes.
  struct FloatOperation {
    /// The instruction's opcode, or the intrinsic it is (for a constrained
    /// one or a C library function: what it stands for).
    unsigned Opcode = 0;
    Intrinsic::ID ID = Intrinsic::not_intrinsic;
    FloatKind Kind = FloatKind::Arithmetic;
    llvm::CmpInst::Predicate Predicate = llvm::CmpInst::BAD_FCMP_PREDICATE;
    /// The rounding mode; null for the dynamic one.
    const char *Mode = "RNE";
    bool Signed = false;
    bool Constrained = false;
    llvm::SmallVector<Value *, 3> Args;
    Type *Result = nullptr;
  };
  std::optional<FloatFormat> formatOf(Type *T) const;
  /// The operation on floats that I is, if the encoding knows it.
  std::optional<FloatOperation> floatOperation(Instruction &I);
  /// Defines I when it is such an operation; false otherwise.
  bool encodeFloat(Instruction &I);
  // One operation of each kind, defining I; false where it has no
  // encoding.
  /// The arithmetic: fadd fsub fmul fdiv frem sqrt fma fmuladd.
  bool floatArithmetic(Instruction &I, const FloatOperation &Op);
  /// Rounding to an integral value.
  bool floatRound(Instruction &I, const FloatOperation &Op);
  /// minnum maxnum minimum maximum.
  bool floatMinMax(Instruction &I, const FloatOperation &Op);
  /// fabs and copysign, on the bits.
  bool floatSign(Instruction &I, const FloatOperation &Op);
  /// fptrunc fpext sitofp uitofp.
  bool floatConvert(Instruction &I, const FloatOperation &Op);
  /// fptosi fptoui (poison out of range), lround llround lrint llrint
  /// (unspecified out of range).
  bool floatToInteger(Instruction &I, const FloatOperation &Op);
  /// fptosi.sat fptoui.sat.
  bool floatSaturate(Instruction &I, const FloatOperation &Op);
  /// fcmp.
  bool floatCompare(Instruction &I, const FloatOperation &Op);
  /// is.fpclass of a constant mask; false for another.
  bool floatClass(Instruction &I, const FloatOperation &Op);
  /// A float operand as a FloatingPoint term.
  std::string floatOperand(Value *V);
  std::string floatLiteral(const llvm::APFloat &V, const FloatFormat &Fmt);
  /// The fraction bits of V's bits, cut or widened to those of To.
  std::string fractionOf(Value *V, const FloatFormat &To);
  /// Declares I's bits, tied to Term; a NaN result takes a payload of
  /// LangRef's choices, from NaNSources' among them.
  void defineFloat(Instruction &I, const FloatFormat &Fmt,
                   const std::string &Term, ArrayRef<Value *> NaNSources,
                   bool MayBeNaN = true);
  std::string roundingMode(const FloatOperation &Op);
  /// (-)2^Exp in the format: infinite where it overflows.
  std::string powerOfTwo(const FloatFormat &Fmt, unsigned Exp, bool Negative);
  /// Whether the FloatingPoint term X, rounded in Mode, is an N-bit
  /// integer (signed or not).
  std::string inIntegerRange(const std::string &X, const FloatFormat &Fmt,
                             const std::string &Mode, unsigned N, bool Signed);
  /// The conditions under which a float operation is poison beyond its
  /// operands: out of range, nneg, nnan and ninf.
  std::vector<std::string> floatPoisonConditions(Instruction &I);
  /// Fast-math flags that let the result be another value.
  bool changedByFastMath(const Instruction &I) const;
  /// Notes that the script uses the FloatingPoint theory, in Fmt.
  void useFormat(const FloatFormat &Fmt);
  ScriptTheories Theories;

  // Vectors and aggregates. A value of such a type is one bit-vector of
  // its scalar parts (leaves); each leaf has its own poison condition.
  struct Leaf {
    Type *T;
    /// Its lowest bit in the value's term, and its width.
    unsigned Lo, Width;
    /// Its offset in memory; all ones for packed lanes (i1).
    uint64_t Offset;
  };
  struct Layout {
    /// In the value's order: fields, elements, lanes.
    std::vector<Leaf> Leaves;
    unsigned Width = 0;
    std::string Sort;
  };
  /// The layout of a vector, structure or array type; null for other
  /// types and for those with parts that have no encoding.
  const Layout *layoutOf(Type *T);
  /// The sort of the term of a value of type T: scalar or composite.
  std::optional<std::string> termSort(Type *T);
  std::string leafTerm(const std::string &Whole, const Leaf &P);
  /// The term of a composite value from its leaves' terms (bit-vectors).
  std::string fromLeaves(const Layout &L,
                         const std::vector<std::string> &Parts);
  /// The terms of a composite value's leaves, as bit-vectors.
  std::vector<std::string> leafTerms(Value *V);
  /// The scalar constants of a composite constant, in order; none for a
  /// constant expression.
  std::optional<std::vector<const Constant *>>
  constantLeaves(const Constant *C);
  std::string compositeOperand(Value *V);
  /// The poison condition of each leaf of a composite value.
  const std::vector<std::string> &leafPoison(Value *V);
  std::vector<std::string> leafPoisonOf(Instruction &I);
  std::vector<std::string> freeLeafPoison(Value *V);
  /// For a value of any type: the poison of each part; the term of each
  /// part.
  std::vector<std::string> partsPoison(Value *V);
  std::vector<std::string> partsTerms(Value *V);
  /// The leaves that a path of indices into an aggregate names: the first,
  /// and how many.
  std::optional<std::pair<size_t, size_t>> indexRange(Type *T,
                                                      ArrayRef<unsigned> Idx);
  /// Where each leaf of a composite value built of others comes from: a
  /// value and its leaf (0 for a scalar), or null for a poison lane.
  using CompositePart = std::pair<Value *, size_t>;
  void defineComposite(Instruction &I, std::vector<CompositePart> Parts,
                       const std::vector<std::string> &Terms);
  bool extractPart(ExtractValueInst &I);
  /// The poison of a scalar taken out of a composite value.
  std::optional<std::string> scalarPartPoison(Instruction &I);
  /// The composite forms of a bit cast, a freeze and a select, beside
  /// their scalar forms in their rules' files.
  void visitCompositeCast(CastInst &I);
  void visitCompositeFreeze(FreezeInst &I);
  void visitCompositeSelect(SelectInst &I);
  bool loadComposite(LoadInst &I, Value *Ptr, const std::string &P);
  /// The bytes of a composite value as stored, with their poison and
  /// whether they are written (padding is not); false when it has no
  /// layout in memory.
  bool storedParts(Value *V, uint64_t N, std::vector<std::string> &Bytes,
                   std::vector<std::string> &Poison,
                   std::vector<std::string> &Written);
  /// (Null for types that have none.)
  DenseMap<Type *, std::unique_ptr<Layout>> Layouts;
  /// termSort of each type asked for.
  DenseMap<Type *, std::optional<std::string>> TermSorts;
  DenseMap<const Value *, std::vector<std::string>> LeafPoisons;
  DenseMap<const Value *, std::vector<CompositePart>> CompositeParts;
  DenseMap<const Value *, std::pair<Value *, size_t>> ScalarParts;

  // Approximations. A place is an instruction and the reasons why the
  // script is not exact there. A poison condition may be left free where a
  // later use asks for it, so places are collected for the whole function
  // and handed over in block and instruction order.
  enum Reason : unsigned {
    FreeValue = 1,
    FreePoison = 2,
    FreeChoice = 4,
    MayEnd = 8,
    FreeMemory = 16,
  };
  struct Place {
    Instruction *I;
    unsigned Reasons;
    /// Operands of I left free: constant expressions, global addresses.
    std::vector<std::string> Operands;
  };
  void approximate(Instruction &I, unsigned Why);
  /// An operand of the instruction being encoded is left free.
  void approximateOperand(std::string What);
  /// Places of one block alike (kind, reasons, source line): one line of
  /// the list, naming each of their values.
  struct ListLine {
    Instruction *First;
    unsigned Reasons;
    const std::vector<std::string> *Operands;
    std::vector<const Instruction *> Values;
    unsigned Count;
  };
  std::string lineText(const ListLine &L);
  void handOverApproximations(const FunctionPlan &Plan);

  ScriptSink &Out;
  SMT2Names &Names;
  const DataLayout &DL;
  const MarkerNumbering &Markers;
  const SMT2Options &Checks;
  CheckWarns &Warns;
  std::vector<Approximation> &Approximate;
  MemoryFrame *Frame;
  Function *F = nullptr;
  /// The instruction being visited, and the one whose operands are being
  /// encoded (an earlier one while its poison condition is built).
  Instruction *Visited = nullptr, *Current = nullptr;
  std::vector<Place> Places;
  bool Sorted = true;
  DenseMap<const Instruction *, unsigned> PlaceIndex;

  /// Symbols and sorts the next line needs declared.
  std::vector<std::pair<std::string, std::string>> Pending;
  DenseSet<const BasicBlock *> Reachable;
  DenseMap<const BasicBlock *, std::vector<std::string>> Incoming;
  DenseMap<std::pair<const BasicBlock *, const BasicBlock *>, std::string>
      EdgeGuards;
  DenseMap<const Value *, std::string> Globals;
  DenseMap<const Value *, std::string> Poison;
  BasicBlock *Block = nullptr;
  std::string Alive;
  std::vector<std::string> AliveConds;
  bool MayHaveEnded = false;
  /// A call in the current block has ended the run.
  bool EndedByCall = false;

  // Memory (memory/). The memory object holds the function's objects and
  // its state along the run; the hooks are what it asks of this encoder.
  class MemoryHooks final : public MemoryContext {
  public:
    explicit MemoryHooks(SMT2Function &E) : E(E) {}
    std::string operand(Value *V) override { return E.operand(V); }
    std::string bvOperand(Value *V) override { return E.bvOperand(V); }
    std::string poison(Value *V) override { return E.poison(V); }
    std::string integerResize(Value *V, Type *To) override {
      return E.integerResize(V, To);
    }
    std::optional<std::string> sortOf(Type *T) const override {
      return E.sortOf(T);
    }
    unsigned widthOf(Type *T) const override { return E.widthOf(T); }
    void declare(const std::string &Name, const std::string &Sort) override {
      E.declare(Name, Sort);
    }
    std::string declareFresh(const std::string &Sort) override {
      return E.declareFresh(Sort);
    }
    void flushDeclarations() override { E.flushDeclarations(); }
    std::string name(const std::string &Expr) override { return E.name(Expr); }
    void define(Instruction &I, const std::string &Expr) override {
      E.define(I, Expr);
    }
    std::string alive() override { return E.alive(); }
    void endRunIf(const std::string &U, Instruction &I,
                  const char *What) override {
      E.endRunIf(U, I, What);
    }
    void mayEndRun(Instruction &I) override { E.mayEndRun(I); }
    void warnMemory(const std::string &Cond, Instruction &I,
                    const char *What) override {
      // With --property, only the warns of the properties asked.
      if (E.Checks.Properties) {
        std::optional<Property> P = propertyOfMemoryWarn(What);
        if (!P || !(E.Checks.Properties & propertyBit(*P)))
          return;
      }
      E.checkWarn("mem_", E.Warns.NumMemory++, Cond, I, What);
    }
    void callArgumentsDefined(CallBase &I) override {
      E.callArgumentsDefined(I);
    }
    bool reached(const BasicBlock *B) const override {
      return E.Reachable.count(B);
    }
    void approximateMemory(Instruction &I) override {
      E.approximate(I, FreeMemory);
    }
    void approximateOperand(std::string What) override {
      E.approximateOperand(std::move(What));
    }
    void encodeAt(Instruction *I) override { E.Current = E.Visited = I; }

  private:
    SMT2Function &E;
  };
  MemoryHooks Hooks{*this};
  MemoryModel Mem{Hooks, Out, Names, DL, Markers, Checks, Frame};

  // What the rest of the encoder asks of memory.
  void startMemory(const FunctionPlan &Plan) { Mem.start(Plan); }
  void joinMemory() { Mem.joinAt(Block, EdgeGuards); }
  void handOverMemory() { Mem.handOver(); }
  void havocMemory(Instruction &I, Value *Ptr = nullptr) { Mem.havoc(I, Ptr); }
  bool memoryCall(CallBase &I) { return Mem.call(I); }
  std::optional<LibKind> libraryKind(const CallBase &I) const {
    return Mem.libraryKind(I);
  }
  bool writesVisibleMemory(const CallBase &I) const {
    return Mem.writesVisibleMemory(I);
  }
  std::optional<std::string> constantTerm(const Constant *C) {
    return Mem.constantTerm(C);
  }
  std::optional<std::string> constantPoison(const Constant *C) {
    return Mem.constantPoison(C);
  }
  std::vector<std::string> readBytes(Value *Ptr, const std::string &P,
                                     uint64_t N) {
    return Mem.readBytes(Ptr, P, N);
  }
  std::string joinBytes(const std::vector<std::string> &Bytes, unsigned Width) {
    return Mem.joinBytes(Bytes, Width);
  }
  std::string poisonOfBytes(LoadInst &I, uint64_t Offset, uint64_t Len) {
    return Mem.poisonOfBytes(I, Offset, Len);
  }
  std::string poisonOfLoad(LoadInst &I);
  std::string poisonOfGEP(GetElementPtrInst &I);
};

} // namespace quelmar

#endif
