//===- LibraryModels.cpp - Bodies for the C library's functions ----------===//
//
// The bodies are C (src/libmodels/models.c), compiled by clang-19 at build
// time into bitcode that the tool holds (LibraryModels.inc). Only those the
// module declares and uses are linked, under the module's own types; every
// other declaration stays what it was.
//
//===----------------------------------------------------------------------===//

#include "prepare/LibraryModels.h"
#include "support/Text.h"

#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Analysis/TargetLibraryInfo.h"
#include "llvm/Analysis/ValueTracking.h"
#include "llvm/Bitcode/BitcodeReader.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/IntrinsicInst.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/Operator.h"
#include "llvm/Linker/Linker.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Transforms/Utils/Local.h"

using namespace llvm;

namespace quelmar {

namespace {

/// src/libmodels/models.c as bitcode.
const unsigned char ModelBitcode[] = {
#include "LibraryModels.inc"
};

/// What a model's call does beyond returning its result.
enum class Effect {
  None,     ///< reads memory at most: a comparator may call it
  Writes,   ///< writes memory
  Callback, ///< calls a comparator, the pointer argument Comparator
};

struct ModelRow {
  const char *Name;
  Effect Does;
  unsigned Comparator = 0;
};

/// The functions models.c defines.
const ModelRow ModelRows[] = {
    {"strlen", Effect::None},       {"strnlen", Effect::None},
    {"strcmp", Effect::None},       {"strncmp", Effect::None},
    {"memcmp", Effect::None},       {"bcmp", Effect::None},
    {"strcpy", Effect::Writes},     {"strncpy", Effect::Writes},
    {"strcat", Effect::Writes},     {"strchr", Effect::None},
    {"memchr", Effect::None},       {"abs", Effect::None},
    {"labs", Effect::None},         {"llabs", Effect::None},
    {"toupper", Effect::None},      {"tolower", Effect::None},
    {"qsort", Effect::Callback, 3}, {"bsearch", Effect::Callback, 4},
};

/// The calls that models.c makes for undefined behaviour and for a free
/// choice.
constexpr const char *UndefinedName = "__quelmar_undefined";
constexpr const char *ChoiceName = "__quelmar_choice";
/// The metadata that marks a body linked from the models.
constexpr const char *ModelKind = "quelmar.library";

const ModelRow *modelOf(StringRef Name) {
  for (const ModelRow &Row : ModelRows)
    if (Name == Row.Name)
      return &Row;
  return nullptr;
}

/// Removes from F what clang said of the target the models were compiled
/// for: the module's own target holds.
void dropTargetAttributes(Function &F) {
  for (const char *A :
       {"target-cpu", "target-features", "tune-cpu", "no-builtins",
        "min-legal-vector-width", "stack-protector-buffer-size"})
    F.removeFnAttr(A);
}

/// Whether an add or sub with nsw or nuw cannot wrap: both operands are
/// extended from at most two bits fewer (as C's (a > b) - (a < b) is).
bool cannotWrap(const OverflowingBinaryOperator &O) {
  if (O.getOpcode() != Instruction::Add && O.getOpcode() != Instruction::Sub)
    return false;
  unsigned W = O.getType()->getScalarSizeInBits();
  auto Narrow = [&](const Value *V) {
    if (auto *C = dyn_cast<ConstantInt>(V))
      return C->getValue().getSignificantBits() + 2 <= W;
    if (auto *Cast = dyn_cast<CastInst>(V))
      if (isa<ZExtInst>(Cast) || isa<SExtInst>(Cast))
        return Cast->getSrcTy()->getScalarSizeInBits() + 2 <= W;
    return false;
  };
  return Narrow(O.getOperand(0)) && Narrow(O.getOperand(1));
}

} // namespace

bool isLibraryModel(const Function &F) { return F.getMetadata(ModelKind); }

namespace {

/// Whether each call of G only computes a value from the memory it reads:
/// it writes no memory but its own stack, calls nothing but such functions
/// and the models that only read, and has no undefined behaviour that a
/// check (--check-ub, --check-overflow) would make a warn, but for its
/// loads. Then the order in which a sort or a search calls it, and how
/// often, changes nothing but its results.
bool onlyComputes(const Function &G, SmallPtrSetImpl<const Function *> &Seen) {
  if (!Seen.insert(&G).second)
    return true; // checked where the recursion entered it
  if (G.isDeclaration())
    return false;
  if (G.getMetadata(ModelKind))
    return modelOf(G.getName())->Does == Effect::None;
  for (const Instruction &I : instructions(G)) {
    if (auto *S = dyn_cast<StoreInst>(&I)) {
      if (!S->isSimple() ||
          !isa<AllocaInst>(getUnderlyingObject(S->getPointerOperand())))
        return false;
      continue;
    }
    if (auto *L = dyn_cast<LoadInst>(&I)) {
      if (!L->isSimple())
        return false;
      continue;
    }
    if (auto *Call = dyn_cast<CallBase>(&I)) {
      if (auto *II = dyn_cast<IntrinsicInst>(Call)) {
        if (isa<DbgInfoIntrinsic>(II) || II->isLifetimeStartOrEnd() ||
            (II->getIntrinsicID() != Intrinsic::assume &&
             II->doesNotAccessMemory() && II->willReturn()))
          continue;
        return false;
      }
      auto *Callee = dyn_cast<Function>(
          Call->getCalledOperand()->stripPointerCastsAndAliases());
      if (!Callee || Call->isInlineAsm() || !onlyComputes(*Callee, Seen))
        return false;
      continue;
    }
    if (isa<UnreachableInst>(I))
      return false;
    if (auto *O = dyn_cast<OverflowingBinaryOperator>(&I))
      if ((O->hasNoSignedWrap() || O->hasNoUnsignedWrap()) && !cannotWrap(*O))
        return false;
    if (auto *E = dyn_cast<PossiblyExactOperator>(&I))
      if (E->isExact())
        return false;
    switch (I.getOpcode()) {
    case Instruction::UDiv:
    case Instruction::SDiv:
    case Instruction::URem:
    case Instruction::SRem: {
      auto *D = dyn_cast<ConstantInt>(I.getOperand(1));
      if (!D || D->isZero() || D->isMinusOne())
        return false;
      break;
    }
    default:
      break;
    }
    if (I.mayHaveSideEffects())
      return false;
  }
  return true;
}

/// " (file:line)" of I, or nothing without debug information.
std::string at(const Instruction &I) {
  std::string Location = sourceLocation(I);
  return Location.empty() ? Location : " (" + Location + ")";
}

/// The lines for NotFollowed of the calls of a linked sort or search F:
/// each call whose comparator may do more than compute its result, and any
/// use of F that is not a direct call.
void checkComparators(const Function &F, unsigned Comparator,
                      std::vector<std::string> &NotFollowed) {
  for (const Use &U : F.uses()) {
    auto *Call = dyn_cast<CallBase>(U.getUser());
    std::string Where;
    if (auto *I = dyn_cast<Instruction>(U.getUser()))
      Where = " in function '" + printableText(I->getFunction()->getName()) +
              "'" + at(*I);
    if (!Call || !Call->isCallee(&U)) {
      NotFollowed.push_back(
          "the address of " + F.getName().str() + " is used" + Where +
          ": a call through it may compare in another order than the body "
          "quelmar follows");
      continue;
    }
    auto *Compare = dyn_cast<Function>(
        Call->getArgOperand(Comparator)->stripPointerCastsAndAliases());
    SmallPtrSet<const Function *, 8> Seen;
    if (Compare && onlyComputes(*Compare, Seen))
      continue;
    NotFollowed.push_back(
        "the call of " + F.getName().str() + Where + ": its comparator " +
        (Compare ? "'" + printableText(Compare->getName()) + "'"
                 : std::string("(not a known function)")) +
        " may write memory, call out, end the run or be undefined, and the "
        "body quelmar follows compares in one order of those the C "
        "library may take");
  }
}

} // namespace

bool isLibraryFunction(const Function &F, const TargetLibraryInfo &TLI) {
  LibFunc Func;
  return TLI.getLibFunc(F, Func) || modelOf(F.getName());
}

void linkLibraryModels(Module &M, std::vector<std::string> &NotFollowed) {
  std::vector<const ModelRow *> Wanted;
  for (const ModelRow &Row : ModelRows)
    if (Function *D = M.getFunction(Row.Name))
      if (D->isDeclaration() && !D->use_empty())
        Wanted.push_back(&Row);
  if (Wanted.empty())
    return;

  std::unique_ptr<MemoryBuffer> Buffer = MemoryBuffer::getMemBuffer(
      StringRef(reinterpret_cast<const char *>(ModelBitcode),
                sizeof(ModelBitcode)),
      "quelmar library models", /*RequiresNullTerminator=*/false);
  Expected<std::unique_ptr<Module>> Read =
      parseBitcodeFile(Buffer->getMemBufferRef(), M.getContext());
  if (!Read)
    report_fatal_error(Twine("quelmar: the library models do not read: ") +
                       toString(Read.takeError()));
  std::unique_ptr<Module> Models = std::move(*Read);
  Models->setTargetTriple(M.getTargetTriple());
  Models->setDataLayout(M.getDataLayout());

  // A body is taken where the module's declaration has its type (size_t of
  // 64 bits, int of 32); any other body is dropped before linking.
  std::vector<std::string> Linked;
  for (Function &F : *Models) {
    if (F.isDeclaration() || F.hasLocalLinkage())
      continue;
    Function *D = M.getFunction(F.getName());
    bool Take = D &&
                llvm::any_of(Wanted,
                             [&](const ModelRow *Row) {
                               return F.getName() == Row->Name;
                             }) &&
                D->getFunctionType() == F.getFunctionType();
    if (!Take) {
      F.deleteBody();
      continue;
    }
    dropTargetAttributes(F);
    Linked.push_back(F.getName().str());
  }
  if (Linked.empty())
    return;
  if (Linker::linkModules(M, std::move(Models), Linker::LinkOnlyNeeded))
    report_fatal_error("quelmar: the library models do not link");

  for (const std::string &Name : Linked) {
    Function *F = M.getFunction(Name);
    F->setLinkage(GlobalValue::InternalLinkage);
    F->setMetadata(ModelKind, MDNode::get(M.getContext(), {}));
  }
  // Undefined behaviour that a body marks ends the run there.
  if (Function *Undefined = M.getFunction(UndefinedName)) {
    std::vector<CallBase *> Calls;
    for (User *U : Undefined->users())
      if (auto *Call = dyn_cast<CallBase>(U))
        Calls.push_back(Call);
    for (CallBase *Call : Calls)
      changeToUnreachable(Call);
    if (Undefined->use_empty())
      Undefined->eraseFromParent();
  }
  // A choice is an input that keeps memory as it is and always returns.
  if (Function *Choice = M.getFunction(ChoiceName)) {
    dropTargetAttributes(*Choice);
    Choice->setMemoryEffects(MemoryEffects::inaccessibleMemOnly());
    Choice->addFnAttr(Attribute::NoUnwind);
    Choice->addFnAttr(Attribute::WillReturn);
    Choice->addRetAttr(Attribute::NoUndef);
  }

  for (const std::string &Name : Linked) {
    const ModelRow *Row = modelOf(Name);
    if (Row->Does == Effect::Callback)
      checkComparators(*M.getFunction(Name), Row->Comparator, NotFollowed);
  }
  if ((M.getFunction("toupper") || M.getFunction("tolower")) &&
      llvm::any_of(Linked, [](const std::string &N) {
        return N == "toupper" || N == "tolower";
      }))
    if (Function *SetLocale = M.getFunction("setlocale"))
      if (!SetLocale->use_empty())
        NotFollowed.push_back(
            "toupper and tolower are followed in the \"C\" locale, and the "
            "program calls setlocale");
}

} // namespace quelmar
