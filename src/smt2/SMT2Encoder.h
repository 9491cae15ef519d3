//===- SMT2Encoder.h - The SMT-LIB 2 encoding of one function ---*- C++ -*-===//
//
// The definitions of one planned function: its arguments, blocks, values,
// the condition under which each value is poison (where a use needs it),
// whether the run is still going at each point, and its markers. LLVM's
// semantics with undefined behaviour ending the run: integers are exact,
// what is not modelled is a fresh symbol of its sort.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SMT2ENCODER_H
#define QUELMAR_SMT2ENCODER_H

#include "smt2/SMT2Plan.h"
#include "smt2/SMT2Script.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/DenseMap.h"

#include <optional>
#include <string>
#include <vector>

namespace llvm {
class BasicBlock;
class CallBase;
class GlobalObject;
class TargetLibraryInfo;
class Instruction;
class Type;
class Value;
class DataLayout;
class Function;
class raw_ostream;
} // namespace llvm

namespace quelmar {

class MarkerNumbering;
class SMT2Names;

/// What an SMT-LIB 2 script checks besides the marker calls.
struct SMT2Options {
  /// Every point where a run would execute undefined behaviour is a warn.
  bool CheckUB = false;
  /// Every nsw or nuw operation that wraps is a warn.
  bool CheckOverflow = false;
  /// Every load, store and free outside every live object is a warn.
  bool CheckMemory = false;
  /// The properties asked (--property): the memory checks keep only their
  /// warns, and valid-memtrack and valid-memcleanup add warns where the
  /// run of the entry ends (memory/Leaks.cpp). None: every warn.
  PropertySet Properties = 0;
  /// When set, the only function encoded: the runs of the others do not
  /// count.
  const llvm::Function *Entry = nullptr;
  /// The calls taken as markers or assumptions by name.
  MarkerNames Markers;
  /// Refuse a module whose script would carry an approximation.
  bool Strict = false;
  /// The bounds of unwinding as the script's head states them; empty when
  /// nothing was unwound.
  std::string Bounds;
  /// The goal is a run that reaches a cut (goes beyond the bounds) with no
  /// stop, instead of a run within the bounds that reaches a warn.
  bool CutCheck = false;
  /// malloc, calloc and realloc may fail and return null.
  bool MallocMayFail = false;
  /// Bytes never written read as inputs of the run (a value the solver
  /// chooses, the same at every read), not as undef: C's indeterminate
  /// values as SV-COMP means them.
  bool UninitNondet = false;
  /// An access outside every live object is not undefined behaviour that
  /// ends the run: a load there reads arbitrary bytes, a store changes no
  /// object, and the run goes on (SV-COMP's reading of memory errors).
  bool AccessOutsideGoesOn = false;
  /// What a run of the program may do that the script does not follow (a
  /// callback from outside the module, a handler the runtime calls), one
  /// line each: the script may lack runs, so an unsat is no proof.
  std::vector<std::string> NotFollowed;
};

/// A place where the script is not an exact model of the program, and so
/// allows runs that the program may not have: a value left free for a reason
/// other than being an input, a free choice of a destination, or a point
/// where the run may end for a reason the script does not model. Inputs are
/// not approximations: the arguments of a function, the results of calls to
/// declarations, and each use of undef or poison.
/// Places of one block alike (kind, reasons, source line) are one record
/// that names each of their values.
struct Approximation {
  std::string What;     ///< e.g. "load: free value of '%x'"
  std::string Function; ///< printable text
  std::string Block;    ///< printable text, as LLVM prints the block
  std::string Location; ///< "file:line" from debug information, or empty
  unsigned Count = 1;   ///< the places it stands for
};

/// Prints A on one line: what, where, and how many places.
void printApproximation(llvm::raw_ostream &OS, const Approximation &A);

/// The warns that the checks add (ub_k, ovf_k, mem_k), numbered across the
/// module.
struct CheckWarns {
  /// The symbols added by the last function encoded.
  std::vector<std::string> Symbols;
  unsigned NumUB = 0, NumOverflow = 0, NumMemory = 0;
};

/// A call of a C library function that the encoding treats as the
/// operation on floats it is (sqrt, floor, fmod, ...), not as an input.
bool isFloatLibraryCall(const llvm::CallBase &Call);

/// A call of the declaration `void __quelmar_uninit(ptr P, iN N)`, which
/// says that the N bytes at P hold inputs of the run (the memory of an
/// allocation that the program has not written yet). It writes nothing
/// else, keeps no copy of P, and is not an input call of the program.
bool isUninitCall(const llvm::CallBase &Call);

/// A call of a declaration `__quelmar_uninit_<K>()`, without arguments,
/// whose result is the initial value of a local that the program has not
/// written yet: an input of the run, never undef or poison.
bool isUninitValueCall(const llvm::CallBase &Call);

/// What a script's definitions use beyond bit-vectors.
struct ScriptTheories {
  bool Arrays = false; ///< memory
  bool Floats = false; ///< the FloatingPoint theory
  /// Formats other than Float32 and Float64.
  bool OtherFormats = false;
  ScriptTheories &operator|=(const ScriptTheories &O) {
    Arrays |= O.Arrays;
    Floats |= O.Floats;
    OtherFormats |= O.OtherFormats;
    return *this;
  }
  /// The logic: QF_BV, QF_ABV, QF_BVFP, or for arrays and floats ALL:
  /// z3 4.8 does not know QF_ABVFP, and says so on its standard output.
  const char *logic() const {
    return Arrays ? (Floats ? "ALL" : "QF_ABV")
                  : (Floats ? "QF_BVFP" : "QF_BV");
  }
};

/// The sort of a value of an integer, pointer or floating-point type (its
/// bits), or none for other types; whether it has one; and its width.
bool hasScalarSort(llvm::Type *T);
std::optional<std::string> scalarSort(llvm::Type *T,
                                      const llvm::DataLayout &DL);
unsigned scalarWidth(llvm::Type *T, const llvm::DataLayout &DL);

/// What a value of a sorted type holds where the function's runs end: its
/// term and the condition under which it is poison.
struct ValueTerms {
  std::string Term, Poison;
};
/// A value, and the instruction that uses it.
using ReportedUse = std::pair<llvm::Value *, llvm::Instruction *>;

/// The memory of a part of a function cut at its loops (Horn clauses):
/// every part has the whole function's objects, a part that does not start
/// the run starts from any state of them, and the state at the end of
/// given blocks is handed over, so that the state between parts can be
/// carried by the predicates.
struct MemoryFrame {
  /// The globals that are objects of every part, used there or not.
  std::vector<const llvm::GlobalObject *> Globals;
  /// What values of the part stand for in the whole function: the allocas
  /// copied, the arguments that hold its values. What escapes is told
  /// there.
  llvm::DenseMap<const llvm::Value *, const llvm::Value *> Origin;
  /// Where the pointer arguments of the part point: into these objects
  /// (values of the part), or, with Unknown, also wherever an address of
  /// unknown origin may. An argument not here points anywhere.
  struct Into {
    std::vector<const llvm::Value *> Objects;
    bool Unknown = false;
  };
  llvm::DenseMap<const llvm::Value *, Into> PointsInto;
  /// The part starts from a state of the run that is given, not from the
  /// start of the run.
  bool Given = false;
  /// The blocks at whose end the state is handed over.
  std::vector<const llvm::BasicBlock *> At;

  /// Out: the objects of the part, and its state, as terms: for each
  /// object its base, and but for a function its bytes, which of them hold
  /// poison and which have been written; then memory elsewhere and which of
  /// its bytes hold poison. At the start (symbols, for a given state), and
  /// at the end of each block of At.
  std::vector<const llvm::Value *> Objects;
  std::vector<std::string> Start;
  std::vector<std::vector<std::string>> AtEnd;
};

/// The globals whose addresses F's instructions use (not as the function
/// called), and those their initialisers name: the objects of memory that
/// encoding F as the whole program gives it, but for what F makes.
std::vector<const llvm::GlobalObject *>
globalObjectsUsed(const llvm::Function &F);

/// Whether a frame hands on the bytes of object V (its base, bytes, poison
/// and written flags), not its base alone: not a function's, not a
/// constant's.
bool carriesBytes(const llvm::Value *V);

/// Whether the call allocates or frees a heap block (malloc, calloc,
/// realloc, free), as the encoding models them.
bool worksOnHeap(const llvm::CallBase &Call,
                 const llvm::TargetLibraryInfo &TLI);

/// What the encoding of every function of a script works with: the sink of
/// its commands, the names, the module's data layout, the markers and
/// what the script checks; where the warns of the checks and the
/// approximations are collected; and, for a part of a function cut at its
/// loops, the frame of its memory.
struct EncodingContext {
  ScriptSink &Out;
  SMT2Names &Names;
  const llvm::DataLayout &DL;
  const MarkerNumbering &Markers;
  const SMT2Options &Options;
  /// The function's warns of the checks go to Warns.Symbols.
  CheckWarns &Warns;
  /// The function's approximations are appended, ordered by block and
  /// instruction.
  std::vector<Approximation> &Approximate;
  /// With a frame, the memory is framed so.
  MemoryFrame *Frame = nullptr;
};

/// Hands the commands of Plan's function to the sink of Ctx. Returns the
/// theories the definitions use. With Reported, also the terms of the
/// values Report, each as its use by the instruction paired with it would
/// read it (an argument, a value that reaches a return), in order, with
/// whatever they need declared.
ScriptTheories encodeFunction(const EncodingContext &Ctx,
                              const FunctionPlan &Plan,
                              llvm::ArrayRef<ReportedUse> Report = {},
                              std::vector<ValueTerms> *Reported = nullptr);

} // namespace quelmar

#endif
