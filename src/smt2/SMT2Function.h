//===- SMT2Function.h - The encoder of one function -------------*- C++ -*-===//
//
// The state of the encoding of one function, shared by the units that
// encode its kinds of instructions: values, poison and the run
// (SMT2Encoder.cpp), memory and its objects (SMT2Memory.cpp).
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2FUNCTION_H
#define QUELMAR_SMT2FUNCTION_H

#include "smt2/SMT2Encoder.h"
#include "smt2/SMT2Intrinsics.h"
#include "smt2/SMT2Naming.h"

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

/// What a library function does to memory: allocates, frees, copies, sets,
/// or writes nothing the program can read.
enum class LibKind { Malloc, Calloc, Realloc, Free, Copy, Move, Set, Quiet };

class SMT2Function : public InstVisitor<SMT2Function> {
public:
  SMT2Function(ScriptSink &Out, SMT2Names &Names, const DataLayout &DL,
               const MarkerNumbering &Markers, const SMT2Options &Checks,
               CheckWarns &Warns, std::vector<Approximation> &Approximate,
               MemoryFrame *Frame = nullptr)
      : Out(Out), Names(Names), DL(DL), Markers(Markers), Checks(Checks),
        Warns(Warns), Approximate(Approximate), Frame(Frame) {}

  /// Encodes Plan's function; returns the theories it uses. The terms of
  /// the values Report, if any, go to Reported.
  ScriptTheories encode(const FunctionPlan &Plan,
                        ArrayRef<ReportedUse> Report = {},
                        std::vector<ValueTerms> *Reported = nullptr);

  // Values.
  void visitBinaryOperator(BinaryOperator &I);
  void visitUnaryOperator(UnaryOperator &I);
  void visitICmpInst(ICmpInst &I);
  void visitFCmpInst(FCmpInst &I);
  void visitSelectInst(SelectInst &I);
  void visitPHINode(PHINode &I);
  void visitCastInst(CastInst &I);
  void visitFreezeInst(FreezeInst &I);
  void visitExtractValueInst(ExtractValueInst &I);
  void visitCallBase(CallBase &I);
  // Vectors and aggregates (SMT2Aggregates.cpp).
  void visitExtractElementInst(ExtractElementInst &I);
  void visitInsertElementInst(InsertElementInst &I);
  void visitShuffleVectorInst(ShuffleVectorInst &I);
  void visitInsertValueInst(InsertValueInst &I);
  // Memory (SMT2Memory.cpp).
  void visitLoadInst(LoadInst &I);
  void visitStoreInst(StoreInst &I);
  void visitAllocaInst(AllocaInst &I);
  void visitGetElementPtrInst(GetElementPtrInst &I);
  void visitAtomicRMWInst(AtomicRMWInst &I);
  void visitAtomicCmpXchgInst(AtomicCmpXchgInst &I);
  void visitVAArgInst(VAArgInst &I);
  // Control flow.
  void visitBranchInst(BranchInst &I);
  void visitSwitchInst(SwitchInst &I);
  void visitIndirectBrInst(IndirectBrInst &I);
  void visitUnreachableInst(UnreachableInst &I);
  void visitReturnInst(ReturnInst &I) {}
  /// Everything else: a fresh symbol when the result has a sort (loads,
  /// address computations, allocas, va_arg, vector element reads, atomics),
  /// nothing otherwise (stores, fences); the run may end there when LLVM
  /// cannot tell that executing it is always defined.
  void visitInstruction(Instruction &I);

private:
  /// The sort of values of type T, or none for vectors, aggregates and the
  /// like.
  std::optional<std::string> sortOf(Type *T) const;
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
  DenseMap<const Value *, std::vector<std::string>> LeafPoisons;
  DenseMap<const Value *, std::vector<CompositePart>> CompositeParts;
  DenseMap<const Value *, std::pair<Value *, size_t>> ScalarParts;

  // Memory. Each object has an array from offsets to bytes, a version per
  // store, joined at a block's entry like a phi; memory outside every
  // object the script knows (reached through an argument) is one more
  // array, from addresses. Every alloca, global, function whose address is
  // used and heap block is an object with a symbolic base: non-null,
  // aligned, within the address space and apart from every other object
  // while both are live.
  struct MemoryObject {
    const Value *V;
    std::string Base;
    /// Its size as a term of the pointer width, and as a number when fixed.
    std::string Size;
    std::optional<uint64_t> FixedSize;
    /// The index of its freed flag, for heap blocks; -1 otherwise.
    int Heap = -1;
    /// Whether its size is known, so that accesses to it can be checked.
    bool Known = true;
    /// Whether code outside the module may write it: a global seen from
    /// outside, or an object whose address escapes.
    bool Visible = true;
    /// Whether its address may be known where the script cannot follow it
    /// (outside the module, through memory or an integer): only then may a
    /// pointer of unknown origin point into it.
    bool Escapes = true;
    /// Whether a byte never written reads as zero (a zero initialiser,
    /// calloc) rather than as undef.
    bool Zero = false;
    /// Whether its base is declared: made where its instruction is.
    bool Placed = false;
  };
  /// The memory at a point of the run: the bytes of each object and their
  /// flags, the same for memory elsewhere (all written), and whether each
  /// heap block has been freed.
  struct MemoryState {
    /// Per object: its bytes, which hold poison (empty while none does),
    /// which have been written (empty: all of them, from the start).
    std::vector<std::string> Bytes, Shadow, Init;
    std::string Elsewhere, ElsewhereShadow;
    std::vector<std::string> Freed;
  };
  /// Where an access may fall: objects, and -1 for memory elsewhere.
  using Targets = std::vector<int>;
  void startMemory(const FunctionPlan &Plan);
  /// With a frame: a given state to start from, and the states handed over.
  void startGivenMemory();
  void handOverMemory();
  /// Declares the first flags of an object (none holds poison, none is
  /// written): free but where read, or false everywhere with a frame.
  void declareFirstFlags(const std::string &Name);
  /// The memory at the entry of the current block, from its edges.
  void joinMemory();
  /// Declares the base of object K, with its placement; when Reached is
  /// not empty, the placement holds where the run reaches it.
  void placeObject(unsigned K, const std::string &Reached);
  /// The objects a pointer may point into, or none when that is not known.
  const std::vector<unsigned> *objectsOf(const Value *Ptr);
  /// Finds what pointers each object may hold, and so where the pointers
  /// loaded from memory may point (a whole program only).
  void analysePointers(const FunctionPlan &Plan);
  /// Where an access through Ptr may fall.
  Targets targetsOf(Value *Ptr);
  /// The offset of P (the text of Ptr) in object K, plus Add.
  std::string offsetIn(Value *Ptr, const std::string &P, unsigned K,
                       uint64_t Add);
  /// Whether the address P lies in object K.
  std::string inObject(const std::string &P, unsigned K);
  /// The condition that Len bytes at P lie in a live object that Ptr may
  /// point into and that P is aligned to Alignment; none where it cannot
  /// be told.
  std::optional<std::string> accessDefined(Value *Ptr, const std::string &P,
                                           uint64_t Len, uint64_t Alignment);
  /// The run ends at I where the access is not defined (or may end, where
  /// that cannot be told).
  void checkAccess(Instruction &I, Value *Ptr, const std::string &P,
                   uint64_t Len, uint64_t Alignment);
  /// What is read of a byte: its value, whether it holds poison, whether
  /// it has been written.
  enum class Facet { Value, Poison, Written };
  /// The bytes at Ptr + From + K for K < N, as terms of 8 bits (or
  /// Bool), read from the state (At, or the current one).
  std::vector<std::string> readBytes(Value *Ptr, const std::string &P,
                                     uint64_t N, Facet What = Facet::Value,
                                     const MemoryState *At = nullptr,
                                     uint64_t From = 0);
  /// Whether Ptr may point at bytes never written, in S.
  bool mayBeUnwritten(Value *Ptr, const MemoryState &S);
  /// The term of Width bits made of the bytes, in the data layout's order.
  std::string joinBytes(const std::vector<std::string> &Bytes, unsigned Width);
  /// Writes the bytes (with their poison, empty: none) at Ptr + K; they
  /// are written bytes where Written does not say otherwise.
  void writeBytes(Value *Ptr, const std::string &P,
                  const std::vector<std::string> &Bytes,
                  const std::vector<std::string> &Poison,
                  const std::vector<std::string> *Written = nullptr);
  /// The memory that I may write, in ways not modelled, is left free after
  /// it: all but the objects whose address code outside cannot know.
  void havocMemory(Instruction &I, Value *Ptr = nullptr);
  /// Leaves the bytes of object O (memory elsewhere, for -1) free, and
  /// their poison flags where they are kept; so are the written flags of
  /// a zero-filled object, whose bytes would read as zero where they are
  /// not set.
  void freeBytes(int O);
  /// Calls that touch memory: allocation, free, memory intrinsics and
  /// library functions. Returns true when I is done.
  bool memoryCall(CallBase &I);
  bool heapCall(CallBase &I, LibKind Kind);
  /// memcpy, memmove and memset of a constant length.
  bool memoryRange(CallBase &I, LibKind Kind);
  /// Frees the heap block at Ptr: undefined unless it is live or Ptr null.
  void freeBlock(CallBase &I, Value *Ptr);
  /// __quelmar_uninit(P, N): the N bytes at P become inputs of the run.
  void uninitCall(CallBase &I);
  /// The Len bytes at Ptr become inputs of the run, at I.
  void makeInputs(Instruction &I, Value *Ptr, Value *Len);
  /// The call of __quelmar_uninit that covers the whole object V right
  /// where it is made, before anything can write it; null if none does.
  const CallBase *uninitAtStart(const Value *V) const;

  std::optional<LibKind> libraryKind(const CallBase &I) const;
  /// Whether a call may write memory that the program can read, in ways
  /// not modelled.
  bool writesVisibleMemory(const CallBase &I) const;
  /// The exact text of a constant expression, if it has one.
  std::optional<std::string> constantTerm(const Constant *C);
  /// The bytes of an initialiser at Offset.
  void initialBytes(const Constant *C, uint64_t Offset,
                    std::vector<std::pair<uint64_t, std::string>> &Bytes);
  std::string poisonOfLoad(LoadInst &I);
  /// Whether Len bytes at Offset of what I loads hold poison.
  std::string poisonOfBytes(LoadInst &I, uint64_t Offset, uint64_t Len);
  std::string poisonOfGEP(GetElementPtrInst &I);
  /// The poison of a constant address in or out of its global's bounds.
  std::optional<std::string> constantPoison(const Constant *C);
  std::string address(const std::string &P, uint64_t K) const;
  std::string pointerLiteral(uint64_t V) const;
  std::string toPointerWidth(Value *V);
  /// The constant and the other terms of the offset an address
  /// computation adds, or none where it has no encoding.
  std::optional<std::pair<llvm::APInt, std::vector<std::string>>>
  gepOffset(const llvm::GEPOperator &GEP);
  /// A new version of an array of the sort, defined as Expr.
  std::string defineArray(const std::string &Sort, const std::string &Expr);

  std::vector<MemoryObject> Objects;
  DenseMap<const Value *, unsigned> ObjectIndex;
  DenseMap<const Value *, std::optional<std::vector<unsigned>>> PointsTo;
  /// Where each pointer loaded may point (none: anywhere).
  DenseMap<const Value *, std::optional<std::vector<unsigned>>> LoadPointsTo;
  /// Heap allocation calls of the function, with the index of their flag.
  DenseMap<const Value *, unsigned> HeapIndex;
  MemoryState Memory;
  /// The state at the start, given (with a frame).
  MemoryState StartState;
  DenseMap<const BasicBlock *, MemoryState> MemoryAtEnd;
  /// The state at each load, for its poison.
  DenseMap<const Value *, MemoryState> StateAtLoad;
  /// The first poison flags of each object (and of memory elsewhere, last),
  /// declared when first needed: free but for the bytes read from them,
  /// which hold none.
  std::vector<std::string> NoPoison;
  /// The first written flags of each object that starts unwritten.
  std::vector<std::string> NoInit;
  /// The calls of __quelmar_uninit that change nothing: their object's
  /// bytes are inputs from its start.
  DenseSet<const CallBase *> UninitAtStart;
  const std::string NoArray;
  /// Every object the function can reach is known: an address outside all
  /// of them is outside memory.
  bool ClosedWorld = false;
  /// The address of a function escapes: code outside may call back and
  /// write any object.
  bool CallsBack = false;
  /// The script reads or writes memory.
  bool UsesArrays = false;
  unsigned PointerWidth = 64;
  std::string ArraySort, ShadowSort;
  std::unique_ptr<TargetLibraryInfoImpl> TLII;
  std::unique_ptr<TargetLibraryInfo> TLI;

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
};

} // namespace quelmar

#endif
