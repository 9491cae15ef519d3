//===- Markers.cpp - The marker calls of a module -------------------------===//

#include "prepare/Markers.h"
#include "prepare/Unwind.h"

#include "llvm/IR/Function.h"
#include "llvm/IR/InstrTypes.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

#include <cassert>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {
/// The verif_ markers by name; verif_assume is one in the SMT-LIB 2 script
/// only (MarkerNames).
struct VerifMarker {
  const char *Name;
  CallKind Kind;
};
const VerifMarker VerifMarkers[] = {{"verif_stop", CallKind::Stop},
                                    {"verif_warn", CallKind::Warn},
                                    {"verif_fail", CallKind::Fail},
                                    {"verif_assume", CallKind::Assume}};

/// The C library's functions that end the process.
const char *const EndingFunctions[] = {"abort", "exit", "_Exit"};

/// A body-less, plainly external, default-visibility, C-convention
/// declaration returning void with no return attributes.
bool isPlainVoidDeclaration(const Function *F) {
  return F && F->isDeclaration() && F->hasExternalLinkage() &&
         F->hasDefaultVisibility() &&
         F->getDLLStorageClass() == GlobalValue::DefaultStorageClass &&
         F->getCallingConv() == CallingConv::C &&
         !F->getAttributes().getRetAttrs().hasAttributes() &&
         F->getReturnType()->isVoidTy();
}

/// The verif_ marker kind that F's name says, if any.
std::optional<CallKind> verifKind(const Function &F) {
  for (const VerifMarker &V : VerifMarkers)
    if (F.getName() == V.Name)
      return V.Kind;
  return std::nullopt;
}

/// verif_assume's shape: one integer parameter.
bool isVerifAssume(const Function *F) {
  return isPlainVoidDeclaration(F) && !F->isVarArg() && F->arg_size() == 1 &&
         F->getFunctionType()->getParamType(0)->isIntegerTy() &&
         verifKind(*F) == CallKind::Assume;
}
} // namespace

/// The marker kind of a function, or WithResult for any other.
static CallKind markerKind(const Function *F) {
  if (isPlainVoidDeclaration(F) && F->isVarArg() && F->arg_empty())
    if (std::optional<CallKind> Kind = verifKind(*F))
      if (*Kind != CallKind::Assume)
        return *Kind;
  return CallKind::WithResult;
}

CallKind classifyCall(const CallBase &Call) {
  CallKind Kind = markerKind(dyn_cast<Function>(Call.getCalledOperand()));
  if (Kind != CallKind::WithResult)
    return Kind;
  return Call.getType()->isVoidTy() ? CallKind::Void : CallKind::WithResult;
}

namespace {
struct PropertyRow {
  Property P;
  const char *Name;
  const char *Formula;
};
const PropertyRow Properties[] = {
    {Property::UnreachCall, "unreach-call", "G ! call(reach_error())"},
    {Property::NoOverflow, "no-overflow", "G ! overflow"},
    {Property::ValidDeref, "valid-deref", "G valid-deref"},
    {Property::ValidFree, "valid-free", "G valid-free"},
    {Property::ValidMemtrack, "valid-memtrack", "G valid-memtrack"},
    {Property::ValidMemcleanup, "valid-memcleanup", "G valid-memcleanup"}};

/// The warns of the memory checks by what they say.
struct MemoryWarnRow {
  const char *What;
  Property P;
};
const MemoryWarnRow MemoryWarns[] = {
    {"access outside every live object", Property::ValidDeref},
    {"access that may be outside every live object", Property::ValidDeref},
    {"free of what is not a live heap block", Property::ValidFree},
    {"free that may be of what is not a live heap block", Property::ValidFree},
    {LostBlockText, Property::ValidMemtrack},
    {UnfreedBlockText, Property::ValidMemcleanup}};
} // namespace

std::optional<Property> propertyNamed(StringRef Name) {
  for (const PropertyRow &R : Properties)
    if (Name == R.Name)
      return R.P;
  return std::nullopt;
}

const char *propertyName(Property P) {
  return Properties[static_cast<unsigned>(P)].Name;
}

const char *propertyFormula(Property P) {
  return Properties[static_cast<unsigned>(P)].Formula;
}

std::optional<Property> propertyOfMemoryWarn(StringRef What) {
  for (const MemoryWarnRow &R : MemoryWarns)
    if (What == R.What)
      return R.P;
  return std::nullopt;
}

bool MarkerNames::add(CallKind Kind, StringRef Name) {
  assert(Kind == CallKind::Stop || Kind == CallKind::Warn ||
         Kind == CallKind::Assume || Kind == CallKind::Cut);
  for (const VerifMarker &V : VerifMarkers)
    if (Name == V.Name && Kind != V.Kind)
      return false;
  auto [It, New] = Kinds.try_emplace(Name, Kind);
  return New || It->second == Kind;
}

std::optional<CallKind> MarkerNames::kindOf(const Function &F) const {
  auto It = Kinds.find(F.getName());
  if (It != Kinds.end())
    return It->second;
  if (isVerifAssume(&F))
    return CallKind::Assume;
  return std::nullopt;
}

CallKind MarkerNames::classify(const CallBase &Call) const {
  if (auto *F = dyn_cast<Function>(Call.getCalledOperand()))
    if (std::optional<CallKind> Kind = kindOf(*F))
      // verif_assume is called with the type it is declared with.
      if (*Kind != CallKind::Assume || Kinds.count(F->getName()) ||
          Call.getFunctionType() == F->getFunctionType())
        return *Kind;
  return classifyCall(Call);
}

Value *assumedCondition(const CallBase &Call) {
  if (Call.arg_empty())
    return nullptr;
  Value *C = Call.getArgOperand(0);
  return C->getType()->isIntOrPtrTy() ? C : nullptr;
}

bool endsRun(const CallBase &Call) {
  if (Call.doesNotReturn())
    return true;
  auto *F = dyn_cast<Function>(Call.getCalledOperand());
  if (!F || !F->isDeclaration())
    return false;
  for (const char *Name : EndingFunctions)
    if (F->getName() == Name)
      return true;
  return false;
}

// Function attributes that let LLVM's passes delete, move or merge a call:
// a marker call must stay where the program makes it, and it returns.
static const Attribute::AttrKind MovableCallAttributes[] = {
    Attribute::WillReturn, Attribute::Memory,     Attribute::Speculatable,
    Attribute::NoSync,     Attribute::NoUnwind,   Attribute::NoReturn,
    Attribute::NoFree,     Attribute::NoCallback, Attribute::MustProgress,
    Attribute::ReadNone,   Attribute::ReadOnly,   Attribute::WriteOnly};

/// Removes Kinds from F and from its direct calls.
static void removeAttributes(Function &F, ArrayRef<Attribute::AttrKind> Kinds) {
  for (Attribute::AttrKind Kind : Kinds)
    F.removeFnAttr(Kind);
  for (User *U : F.users())
    if (auto *Call = dyn_cast<CallBase>(U))
      if (Call->getCalledOperand() == &F)
        for (Attribute::AttrKind Kind : Kinds)
          Call->removeFnAttr(Kind);
}

void keepMarkersInPlace(Module &M) {
  for (Function &F : M)
    if (markerKind(&F) != CallKind::WithResult)
      removeAttributes(F, MovableCallAttributes);
}

void keepMarkersInPlace(Module &M, const MarkerNames &Names) {
  std::vector<Attribute::AttrKind> Kinds;
  for (Attribute::AttrKind Kind : MovableCallAttributes)
    if (Kind != Attribute::NoReturn)
      Kinds.push_back(Kind);
  for (Function &F : M)
    if (markerKind(&F) == CallKind::WithResult && Names.kindOf(F)) {
      // What the function does is the marker's meaning, whatever its body
      // says: a body that does nothing would let LLVM delete its calls,
      // one that calls __assert_fail would be inlined and leave no call.
      if (!F.isDeclaration()) {
        F.deleteBody();
        F.setVisibility(GlobalValue::DefaultVisibility);
      }
      removeAttributes(F, Kinds);
    }
}

namespace {
/// The marker kinds, in the order of CallKind and then Cut, and their
/// symbols.
const char *const MarkerPrefixes[] = {"stop_", "warn_", "fail_", "cut_"};
static_assert(static_cast<unsigned>(CallKind::Stop) == 0 &&
                  static_cast<unsigned>(CallKind::Warn) == 1 &&
                  static_cast<unsigned>(CallKind::Fail) == 2,
              "marker kinds index MarkerPrefixes and the counts");

bool isMarkerKind(CallKind K) {
  return K == CallKind::Stop || K == CallKind::Warn || K == CallKind::Fail ||
         K == CallKind::Cut;
}

unsigned kindIndex(CallKind K) {
  assert(isMarkerKind(K));
  return K == CallKind::Cut ? 3 : static_cast<unsigned>(K);
}
} // namespace

raw_ostream &operator<<(raw_ostream &OS, const Marker &M) {
  OS << MarkerPrefixes[kindIndex(M.Kind)] << M.Number;
  if (!M.Label.empty())
    OS << "@" << M.Label;
  return OS;
}

std::string Marker::symbol() const {
  std::string Text;
  raw_string_ostream(Text) << *this;
  return Text;
}

std::optional<Marker> MarkerNumbering::add(const CallBase &Call) {
  if (std::optional<Marker> Known = find(&Call))
    return Known;
  CallKind Kind = classify(Call);
  if (!isMarkerKind(Kind))
    return std::nullopt;
  Marker M{Kind, Counts[kindIndex(Kind)]++,
           Kind == CallKind::Cut ? cutLabel(Call) : ""};
  Numbered.try_emplace(&Call, M);
  return M;
}

std::optional<Marker> MarkerNumbering::find(const Instruction *I) const {
  auto It = Numbered.find(I);
  if (It == Numbered.end())
    return std::nullopt;
  return It->second;
}

unsigned MarkerNumbering::count(CallKind K) const {
  return Counts[kindIndex(K)];
}

} // namespace quelmar
