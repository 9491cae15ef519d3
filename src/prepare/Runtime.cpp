//===- Runtime.cpp - What the C runtime runs around main ------------------===//

#include "prepare/Runtime.h"
#include "prepare/Markers.h"
#include "prepare/WholeProgram.h"
#include "support/Text.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/IR/CFG.h"
#include "llvm/IR/Constants.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/GlobalVariable.h"
#include "llvm/IR/IRBuilder.h"
#include "llvm/IR/InstIterator.h"
#include "llvm/IR/Instructions.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <utility>

using namespace llvm;

namespace quelmar {

namespace {

/// Functions of the C library whose runs the script cannot follow, and
/// why.
struct RefusedCall {
  const char *Name;
  const char *Why;
};
const char *const JumpWhy = "setjmp and longjmp are not modelled";
const char *const SignalWhy = "signal handlers are not modelled";
const char *const ThreadWhy = "threads are not modelled";
const RefusedCall RefusedCalls[] = {
    {"setjmp", JumpWhy},          {"_setjmp", JumpWhy},
    {"sigsetjmp", JumpWhy},       {"__sigsetjmp", JumpWhy},
    {"longjmp", JumpWhy},         {"_longjmp", JumpWhy},
    {"siglongjmp", JumpWhy},      {"__longjmp_chk", JumpWhy},
    {"signal", SignalWhy},        {"sigaction", SignalWhy},
    {"bsd_signal", SignalWhy},    {"sysv_signal", SignalWhy},
    {"__sysv_signal", SignalWhy}, {"pthread_create", ThreadWhy},
    {"thrd_create", ThreadWhy}};

/// Functions that register handlers the runtime runs later and that are
/// not modelled.
const char *const UnfollowedRegistrations[] = {"on_exit", "__cxa_atexit",
                                               "at_quick_exit"};

/// Functions without a body that call back functions passed to them.
const char *const CallingBack[] = {
    "qsort",          "qsort_r",       "bsearch",
    "atexit",         "at_quick_exit", "on_exit",
    "__cxa_atexit",   "signal",        "sigaction",
    "pthread_create", "pthread_once",  "thrd_create",
    "call_once",      "tsearch",       "tfind",
    "tdelete",        "twalk",         "twalk_r",
    "lfind",          "lsearch",       "ftw",
    "nftw",           "scandir",       "glob",
    "dl_iterate_phdr"};

/// How many handlers atexit registers, as many as C guarantees.
constexpr unsigned AtExitSlots = 32;

bool isCalled(const Function *F) {
  return F && llvm::any_of(F->users(), [&](const User *U) {
           auto *Call = dyn_cast<CallBase>(U);
           return Call && Call->getCalledOperand() == F;
         });
}

/// The functions of a llvm.global_ctors or llvm.global_dtors array in the
/// order of their priorities, ascending; the array is removed.
std::vector<Function *> takeStructors(Module &M, StringRef Name) {
  GlobalVariable *G = M.getGlobalVariable(Name);
  if (!G)
    return {};
  std::vector<std::pair<uint64_t, Function *>> Entries;
  if (auto *A = dyn_cast_or_null<ConstantArray>(
          G->hasInitializer() ? G->getInitializer() : nullptr))
    for (const Use &U : A->operands()) {
      auto *S = dyn_cast<ConstantStruct>(U.get());
      if (!S || S->getNumOperands() < 2)
        continue;
      auto *Priority = dyn_cast<ConstantInt>(S->getOperand(0));
      auto *F = dyn_cast<Function>(S->getOperand(1)->stripPointerCasts());
      if (Priority && F)
        Entries.push_back({Priority->getZExtValue(), F});
    }
  G->eraseFromParent();
  // The array's entries, constants that nothing uses now, would still
  // count as uses of the functions (their address taken).
  for (auto &[Priority, F] : Entries)
    F->removeDeadConstantUsers();
  std::stable_sort(
      Entries.begin(), Entries.end(),
      [](const auto &A, const auto &B) { return A.first < B.first; });
  std::vector<Function *> Functions;
  for (auto &[Priority, F] : Entries)
    Functions.push_back(F);
  return Functions;
}

void callAll(IRBuilder<> &B, ArrayRef<Function *> Functions) {
  for (Function *F : Functions)
    if (F->arg_empty())
      B.CreateCall(F->getFunctionType(), F, {});
}

/// Where atexit keeps the handlers it registers (none without atexit), and
/// the functions it may be given.
struct AtExit {
  GlobalVariable *Handlers = nullptr, *Count = nullptr;
  unsigned Slots = AtExitSlots;
  std::vector<Function *> Given;
  /// A handler is given as a pointer that is not a function of the module.
  bool Unknown = false;
};

/// Whether B may run again once it has run: it lies on a cycle of its
/// function's blocks.
bool onCycle(BasicBlock *B) {
  SmallPtrSet<BasicBlock *, 16> Seen;
  std::vector<BasicBlock *> Work(succ_begin(B), succ_end(B));
  while (!Work.empty()) {
    BasicBlock *S = Work.back();
    Work.pop_back();
    if (S == B)
      return true;
    if (Seen.insert(S).second)
      Work.insert(Work.end(), succ_begin(S), succ_end(S));
  }
  return false;
}

/// Gives atexit a body that registers up to AtExitSlots handlers (fewer
/// where fewer can be registered: each call on no cycle of a function that
/// runs once, Main or a constructor that only Main calls, registers one at
/// most).
AtExit defineAtExit(Module &M, Function &Main,
                    ArrayRef<Function *> Constructors) {
  auto RunsOnce = [&](const Function *G) {
    return G == &Main ? Main.use_empty()
                      : llvm::is_contained(Constructors, G) && G->hasOneUse();
  };
  Function *F = M.getFunction("atexit");
  if (!F || !F->isDeclaration() || F->arg_size() != 1 ||
      !F->getArg(0)->getType()->isPointerTy() ||
      !F->getReturnType()->isIntegerTy() || !isCalled(F))
    return {};
  AtExit A;
  unsigned Sites = 0;
  bool Counted = true;
  for (User *U : F->users()) {
    auto *Call = dyn_cast<CallBase>(U);
    if (!Call || Call->getCalledOperand() != F) {
      A.Unknown = true; // atexit itself is passed on
      continue;
    }
    ++Sites;
    Counted &= RunsOnce(Call->getFunction()) && !onCycle(Call->getParent());
    if (Call->arg_size() != 1) {
      A.Unknown = true; // called as another type
      continue;
    }
    auto *Handler =
        dyn_cast<Function>(Call->getArgOperand(0)->stripPointerCasts());
    if (!Handler || !Handler->arg_empty())
      A.Unknown = true;
    else if (!llvm::is_contained(A.Given, Handler))
      A.Given.push_back(Handler);
  }
  if (Counted && !A.Unknown)
    A.Slots = std::min(Sites, AtExitSlots);
  LLVMContext &Ctx = M.getContext();
  Type *Ptr = PointerType::get(Ctx, 0), *Int = Type::getInt32Ty(Ctx);
  auto *Slots = ArrayType::get(Ptr, A.Slots);
  A.Handlers = new GlobalVariable(M, Slots, false, GlobalValue::InternalLinkage,
                                  ConstantAggregateZero::get(Slots),
                                  "__quelmar_atexit_handlers");
  A.Count =
      new GlobalVariable(M, Int, false, GlobalValue::InternalLinkage,
                         ConstantInt::get(Int, 0), "__quelmar_atexit_count");
  F->setLinkage(GlobalValue::InternalLinkage);
  auto *Entry = BasicBlock::Create(Ctx, "entry", F);
  auto *Take = BasicBlock::Create(Ctx, "take", F);
  auto *Full = BasicBlock::Create(Ctx, "full", F);
  IRBuilder<> B(Entry);
  Value *N = B.CreateLoad(Int, A.Count, "n");
  B.CreateCondBr(B.CreateICmpULT(N, B.getInt32(A.Slots)), Take, Full);
  B.SetInsertPoint(Take);
  B.CreateStore(F->getArg(0),
                B.CreateInBoundsGEP(Slots, A.Handlers, {B.getInt32(0), N}));
  B.CreateStore(B.CreateAdd(N, B.getInt32(1)), A.Count);
  B.CreateRet(ConstantInt::get(F->getReturnType(), 0));
  B.SetInsertPoint(Full);
  B.CreateRet(ConstantInt::get(F->getReturnType(), 1));
  return A;
}

/// The function that the runtime's exit runs: the handlers of atexit, then
/// the destructors. Null when there is nothing to run.
Function *exitHandlers(Module &M, const AtExit &A,
                       ArrayRef<Function *> Destructors) {
  if (!A.Handlers && Destructors.empty())
    return nullptr;
  LLVMContext &Ctx = M.getContext();
  Function *F = Function::Create(FunctionType::get(Type::getVoidTy(Ctx), false),
                                 GlobalValue::InternalLinkage,
                                 "__quelmar_exit_handlers", M);
  IRBuilder<> B(BasicBlock::Create(Ctx, "entry", F));
  if (A.Handlers) {
    // Slot K runs when more than K handlers are registered, from the last;
    // it holds one of the functions given to atexit, called directly.
    Type *Ptr = PointerType::get(Ctx, 0), *Int = Type::getInt32Ty(Ctx);
    for (unsigned K = A.Slots; K-- > 0;) {
      auto *Next = BasicBlock::Create(Ctx, "next." + Twine(K), F);
      Value *N = B.CreateLoad(Int, A.Count, "n");
      auto *Run = BasicBlock::Create(Ctx, "run." + Twine(K), F, Next);
      B.CreateCondBr(B.CreateICmpUGT(N, B.getInt32(K)), Run, Next);
      B.SetInsertPoint(Run);
      B.CreateStore(B.getInt32(K), A.Count);
      Value *Handler =
          B.CreateLoad(Ptr,
                       B.CreateConstInBoundsGEP2_32(A.Handlers->getValueType(),
                                                    A.Handlers, 0, K),
                       "handler");
      for (Function *H : A.Given) {
        auto *Call = BasicBlock::Create(Ctx, "call." + H->getName(), F, Next);
        auto *Other = BasicBlock::Create(Ctx, "other", F, Next);
        B.CreateCondBr(B.CreateICmpEQ(Handler, H), Call, Other);
        B.SetInsertPoint(Call);
        B.CreateCall(H->getFunctionType(), H, {});
        B.CreateBr(Next);
        B.SetInsertPoint(Other);
      }
      // Only the functions given are ever registered, unless one is given
      // through a pointer (not followed, said so).
      B.CreateBr(Next);
      B.SetInsertPoint(Next);
    }
  }
  // Destructors run from the highest priority down.
  std::vector<Function *> Order(Destructors.rbegin(), Destructors.rend());
  callAll(B, Order);
  B.CreateRetVoid();
  return F;
}

/// A function without a body whose calls cannot call back a function of
/// the module.
bool cannotCallBack(const Function &D, const MarkerNames &Markers) {
  if (D.isIntrinsic() || Markers.kindOf(D))
    return true;
  StringRef Name = D.getName();
  if (Name.starts_with("__VERIFIER_") || Name.starts_with("__quelmar_") ||
      Name.starts_with("verif_"))
    return true;
  if (llvm::is_contained(CallingBack, Name))
    return false;
  return !D.isVarArg() && llvm::none_of(D.args(), [](const Argument &A) {
    return A.getType()->isPtrOrPtrVectorTy();
  });
}

/// Whether a run of F may do what the script must follow: reach a marker
/// or an assumption, or write memory.
bool runsMatter(Module &M, Function &F, const MarkerNames &Markers) {
  for (Function *G : calledFrom(M, &F, Markers)) {
    // Memory that nothing in the module can read (an input's state) is not
    // the program's.
    if (!G->getMemoryEffects()
             .getWithoutLoc(IRMemLocation::InaccessibleMem)
             .onlyReadsMemory())
      return true;
    for (Instruction &I : instructions(*G))
      if (auto *Call = dyn_cast<CallBase>(&I)) {
        CallKind Kind = Markers.classify(*Call);
        if (Kind != CallKind::WithResult && Kind != CallKind::Void)
          return true;
      }
  }
  return false;
}

} // namespace

bool checkRuntimeCalls(const Module &M, raw_ostream &Diag) {
  for (const RefusedCall &R : RefusedCalls)
    if (const Function *F = M.getFunction(R.Name);
        F && F->isDeclaration() && isCalled(F)) {
      Diag << "quelmar: '" << R.Name << "' is called: " << R.Why << "\n";
      return false;
    }
  for (const Function &F : M)
    if (F.hasFnAttribute(Attribute::ReturnsTwice) && isCalled(&F)) {
      Diag << "quelmar: '" << printableText(F.getName())
           << "' is called, which returns twice: such functions are not "
              "modelled\n";
      return false;
    }
  return true;
}

void runWholeProgram(Module &M, Function &Main,
                     std::vector<std::string> &NotFollowed) {
  std::vector<Function *> Constructors = takeStructors(M, "llvm.global_ctors");
  std::vector<Function *> Destructors = takeStructors(M, "llvm.global_dtors");
  IRBuilder<> B(&*Main.getEntryBlock().getFirstInsertionPt());
  callAll(B, Constructors);
  for (const char *Name : UnfollowedRegistrations)
    if (isCalled(M.getFunction(Name)))
      NotFollowed.push_back(std::string("the handlers that '") + Name +
                            "' registers are not run");
  AtExit Registered = defineAtExit(M, Main, Constructors);
  if (Registered.Unknown)
    NotFollowed.push_back("a handler that 'atexit' is given through a "
                          "pointer is not run");
  Function *AtEnd = exitHandlers(M, Registered, Destructors);
  if (!AtEnd)
    return;
  // Before main returns, and before exit ends the process from anywhere.
  std::vector<Instruction *> Ends;
  for (Instruction &I : instructions(Main))
    if (isa<ReturnInst>(I))
      Ends.push_back(&I);
  if (Function *Exit = M.getFunction("exit"); Exit && Exit->isDeclaration())
    for (User *U : Exit->users())
      if (auto *Call = dyn_cast<CallBase>(U))
        if (Call->getCalledOperand() == Exit && Call->getFunction() != AtEnd)
          Ends.push_back(Call);
  for (Instruction *I : Ends)
    CallInst::Create(AtEnd->getFunctionType(), AtEnd, "", I);
}

void findCallbacks(Module &M, const MarkerNames &Markers,
                   std::vector<std::string> &NotFollowed) {
  const Function *Caller = nullptr;
  for (Function &D : M)
    if (D.isDeclaration() && isCalled(&D) && !cannotCallBack(D, Markers)) {
      Caller = &D;
      break;
    }
  if (!Caller)
    return;
  for (Function &F : M)
    if (!F.isDeclaration() &&
        F.hasAddressTaken(nullptr, false, true, /*IgnoreLLVMUsed=*/true) &&
        runsMatter(M, F, Markers))
      NotFollowed.push_back("'" + printableText(F.getName()) +
                            "' may be called back from outside the module "
                            "(by '" +
                            printableText(Caller->getName()) +
                            "', for one), and its runs are not followed");
}

} // namespace quelmar
