//===- Markers.h - The marker calls of a module -----------------*- C++ -*-===//
//
// Which calls are markers (verif_stop, verif_warn, verif_fail), and their
// numbering, which both writers share: each kind is numbered from 0 in the
// order a writer adds its calls, and marker k of a kind is the symbol
// stop_k, warn_k or fail_k in either output. The SMT-LIB 2 script also
// takes calls of functions named on the command line as markers or
// assumptions (MarkerNames), and knows the calls that end the run.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_MARKERS_H
#define QUELMAR_MARKERS_H

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringRef.h"

#include <optional>
#include <string>
#include <utility>

namespace llvm {
class CallBase;
class Function;
class Instruction;
class Module;
class raw_ostream;
class Value;
} // namespace llvm

namespace quelmar {

/// What a call is for the encoding. Assume (the run ends where the call's
/// first argument is zero) and Cut (a run that goes beyond the bounds of
/// unwinding, and ends there) come only from MarkerNames.
enum class CallKind { Stop, Warn, Fail, WithResult, Void, Assume, Cut };

/// Classifies a call. A marker is a direct call of a body-less, plainly
/// external, default-visibility, C-convention declaration named verif_stop,
/// verif_warn or verif_fail, returning void with no return attributes and
/// taking only variadic parameters. Function attributes and the call's own
/// arguments do not matter. Constant time.
CallKind classifyCall(const llvm::CallBase &Call);

/// Removes from the marker declarations of M, and from their calls, the
/// attributes that would let LLVM's passes delete, move, merge or end at a
/// marker call. Run before any pass.
void keepMarkersInPlace(llvm::Module &M);

/// The calls that the SMT-LIB 2 script takes as markers: those of
/// classifyCall, the calls of verif_assume, which are assumptions, and the
/// calls of functions named on the command line (--warn-on, --stop-on,
/// --assume-on and the presets). A call of verif_assume is a direct call,
/// of the type it is declared with, of a body-less, plainly external,
/// default-visibility, C-convention declaration named verif_assume,
/// returning void with no return attributes and taking one integer
/// parameter.
class MarkerNames {
public:
  /// Takes every direct call of a function named Name as Kind (Stop, Warn,
  /// Assume or Cut), whatever the function's shape and whether it has a
  /// body.
  /// Returns false, taking nothing, when Name is taken as another kind
  /// already or is the name of another kind of verif_ marker.
  bool add(CallKind Kind, llvm::StringRef Name);

  /// The kind of Call: Stop, Warn or Assume by name, else classifyCall's.
  CallKind classify(const llvm::CallBase &Call) const;

  /// The kind that calls of F are taken as by name, if any (verif_assume
  /// included, without looking at a call).
  std::optional<CallKind> kindOf(const llvm::Function &F) const;

  /// Takes calls of Name as no kind by name any more.
  void drop(llvm::StringRef Name) { Kinds.erase(Name); }

private:
  llvm::StringMap<CallKind> Kinds;
};

/// The condition of an assumption call (CallKind::Assume): its first
/// argument, true when not zero (an integer of any width) or not null (a
/// pointer). Null when the call has no such first argument.
llvm::Value *assumedCondition(const llvm::CallBase &Call);

/// keepMarkersInPlace for the functions that Names takes by name (not the
/// verif_ markers, which keepMarkersInPlace(M) covers): a definition loses
/// its body (a marker is what its name says, not what its body does), and
/// the declarations and their direct calls lose the same attributes, except
/// noreturn, which stays true of the call (it ends the run, endsRun).
void keepMarkersInPlace(llvm::Module &M, const MarkerNames &Names);

/// True when Call ends the run where it is made, without undefined
/// behaviour: it is noreturn (the call or its callee), or it calls a
/// declaration named abort, exit or _Exit.
bool endsRun(const llvm::CallBase &Call);

/// The declarations through which the prepare stage hands C's
/// indeterminate values to the writers: a call __quelmar_uninit(P, N) says
/// that the N bytes at P hold inputs of the run, and a call of
/// __quelmar_uninit_<type>() is the start value of a local, an input.
inline constexpr char UninitBytesName[] = "__quelmar_uninit";
inline constexpr char UninitValuePrefix[] = "__quelmar_uninit_";

/// SV-COMP's properties, as --property names them: each is a set of warns.
enum class Property : unsigned {
  UnreachCall,    ///< a call of reach_error (the markers of --svcomp)
  NoOverflow,     ///< signed integer overflow, and C's undefined shifts
  ValidDeref,     ///< an access outside every live object
  ValidFree,      ///< a free of what is not a live heap block
  ValidMemtrack,  ///< a heap block lost: not freed, no pointer to it left
  ValidMemcleanup ///< a heap block not freed when the run ends
};

/// A set of properties, one bit each.
using PropertySet = unsigned;
inline PropertySet propertyBit(Property P) {
  return 1u << static_cast<unsigned>(P);
}

/// The properties of memory safety and tracking.
inline constexpr PropertySet MemoryProperties =
    1u << static_cast<unsigned>(Property::ValidDeref) |
    1u << static_cast<unsigned>(Property::ValidFree) |
    1u << static_cast<unsigned>(Property::ValidMemtrack) |
    1u << static_cast<unsigned>(Property::ValidMemcleanup);

/// The property of a name of --property, if it is one.
std::optional<Property> propertyNamed(llvm::StringRef Name);
/// Its name, and its formula as SV-COMP's property files write it
/// ("G ! call(reach_error())", "G ! overflow", "G valid-free", ...).
const char *propertyName(Property P);
const char *propertyFormula(Property P);

/// The property that a warn of the memory checks is a violation of, from
/// the text that says what it checks; none for one of no property (a copy
/// between overlapping ranges).
std::optional<Property> propertyOfMemoryWarn(llvm::StringRef What);

/// What the warns of memory tracking say (memory/Leaks.cpp).
inline constexpr char LostBlockText[] =
    "heap block lost: not freed, and no pointer to it left in a global or "
    "a live block";
inline constexpr char UnfreedBlockText[] =
    "heap block not freed when the run ends";

/// The intrinsic of clang's checks in trap mode (-fsanitize-trap=...):
/// under --property no-overflow, its calls are the warns of overflow, and
/// quelmar's own checks of signed arithmetic call it too.
inline constexpr char OverflowTrapName[] = "llvm.ubsantrap";

/// A numbered marker call.
struct Marker {
  CallKind Kind; ///< Stop, Warn, Fail or Cut
  unsigned Number;
  /// What a cut cuts (cutLabel), empty for other markers.
  std::string Label;

  /// stop_<Number>, warn_<Number>, fail_<Number> or cut_<Number>@<Label>.
  std::string symbol() const;
};

/// Writes M's symbol.
llvm::raw_ostream &operator<<(llvm::raw_ostream &OS, const Marker &M);

/// The markers of one translation, numbered kind by kind in the order they
/// are added. Each writer adds the calls it translates in the module's order
/// (functions, blocks, instructions): the SMT-LIB 1.2 writer every call of
/// every function body, the SMT-LIB 2 writer the calls in blocks reachable
/// from their function's first block.
class MarkerNumbering {
public:
  /// The markers of the SMT-LIB 1.2 benchmark (classifyCall).
  MarkerNumbering() = default;
  /// The markers of the SMT-LIB 2 script (Names).
  explicit MarkerNumbering(MarkerNames Names) : Names(std::move(Names)) {}

  /// What Call is for this numbering.
  CallKind classify(const llvm::CallBase &Call) const {
    return Names ? Names->classify(Call) : classifyCall(Call);
  }

  /// Numbers Call if it is a marker, with the next number of its kind, and
  /// returns it; a call added again keeps its number. Nothing for other
  /// calls.
  std::optional<Marker> add(const llvm::CallBase &Call);

  /// The marker that I was numbered as, if any.
  std::optional<Marker> find(const llvm::Instruction *I) const;

  /// How many markers of kind K (Stop, Warn, Fail or Cut) have been
  /// numbered.
  unsigned count(CallKind K) const;

private:
  std::optional<MarkerNames> Names;
  llvm::DenseMap<const llvm::Instruction *, Marker> Numbered;
  unsigned Counts[4] = {};
};

} // namespace quelmar

#endif
