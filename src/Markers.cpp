//===- Markers.cpp - The marker calls of a module -------------------------===//

#include "Markers.h"

#include "llvm/IR/Function.h"
#include "llvm/IR/InstrTypes.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

#include <cassert>

using namespace llvm;

namespace quelmar {

/// The marker kind of a function, or WithResult for any other.
static CallKind markerKind(const Function *F) {
  bool MarkerShape =
      F && F->isDeclaration() && F->hasExternalLinkage() &&
      F->hasDefaultVisibility() &&
      F->getDLLStorageClass() == GlobalValue::DefaultStorageClass &&
      F->getCallingConv() == CallingConv::C &&
      !F->getAttributes().getRetAttrs().hasAttributes() &&
      F->getReturnType()->isVoidTy() && F->isVarArg() && F->arg_empty();
  if (MarkerShape) {
    StringRef Name = F->getName();
    if (Name == "verif_stop")
      return CallKind::Stop;
    if (Name == "verif_warn")
      return CallKind::Warn;
    if (Name == "verif_fail")
      return CallKind::Fail;
  }
  return CallKind::WithResult;
}

CallKind classifyCall(const CallBase &Call) {
  CallKind Kind = markerKind(dyn_cast<Function>(Call.getCalledOperand()));
  if (Kind != CallKind::WithResult)
    return Kind;
  return Call.getType()->isVoidTy() ? CallKind::Void : CallKind::WithResult;
}

// Function attributes that let LLVM's passes delete, move or merge a call:
// a marker call must stay where the program makes it, and it returns.
static const Attribute::AttrKind MovableCallAttributes[] = {
    Attribute::WillReturn, Attribute::Memory,     Attribute::Speculatable,
    Attribute::NoSync,     Attribute::NoUnwind,   Attribute::NoReturn,
    Attribute::NoFree,     Attribute::NoCallback, Attribute::MustProgress,
    Attribute::ReadNone,   Attribute::ReadOnly,   Attribute::WriteOnly};

void keepMarkersInPlace(Module &M) {
  for (Function &F : M) {
    if (markerKind(&F) == CallKind::WithResult)
      continue;
    for (Attribute::AttrKind Kind : MovableCallAttributes)
      F.removeFnAttr(Kind);
    for (User *U : F.users())
      if (auto *Call = dyn_cast<CallBase>(U))
        if (Call->getCalledOperand() == &F)
          for (Attribute::AttrKind Kind : MovableCallAttributes)
            Call->removeFnAttr(Kind);
  }
}

namespace {
/// The three marker kinds, in the order of CallKind, and their symbols.
const char *const MarkerPrefixes[] = {"stop_", "warn_", "fail_"};
static_assert(static_cast<unsigned>(CallKind::Stop) == 0 &&
                  static_cast<unsigned>(CallKind::Warn) == 1 &&
                  static_cast<unsigned>(CallKind::Fail) == 2,
              "marker kinds index MarkerPrefixes and the counts");

unsigned kindIndex(CallKind K) {
  assert(K == CallKind::Stop || K == CallKind::Warn || K == CallKind::Fail);
  return static_cast<unsigned>(K);
}
} // namespace

raw_ostream &operator<<(raw_ostream &OS, const Marker &M) {
  return OS << MarkerPrefixes[kindIndex(M.Kind)] << M.Number;
}

std::string Marker::symbol() const {
  std::string Text;
  raw_string_ostream(Text) << *this;
  return Text;
}

std::optional<Marker> MarkerNumbering::add(const CallBase &Call) {
  if (std::optional<Marker> Known = find(&Call))
    return Known;
  CallKind Kind = classifyCall(Call);
  if (Kind != CallKind::Stop && Kind != CallKind::Warn &&
      Kind != CallKind::Fail)
    return std::nullopt;
  Marker M{Kind, Counts[kindIndex(Kind)]++};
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
