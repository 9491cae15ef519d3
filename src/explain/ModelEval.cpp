//===- ModelEval.cpp - A script's terms evaluated under a model -----------===//

#include "explain/ModelEval.h"

#include "explain/ModelArrays.h"
#include "explain/ModelEvalFloat.h"
#include "explain/ModelOperators.h"
#include "support/Text.h"

#include <algorithm>

using namespace llvm;

namespace quelmar {

/// The deepest evaluation; ite chains in their else arm do not count.
/// AddressSanitizer's frames are an order of magnitude larger: its builds
/// (the tests') stop sooner, within the same stack.
#if defined(__SANITIZE_ADDRESS__)
#define QUELMAR_LARGE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELMAR_LARGE_FRAMES 1
#endif
#endif
#ifdef QUELMAR_LARGE_FRAMES
static const unsigned MaxDepth = 400;
#else
static const unsigned MaxDepth = 5000;
#endif

bool ModelEvaluator::fail(const SExpr &At, const std::string &Message) {
  return failAt(At, Message, Error);
}

bool ModelEvaluator::sortOf(const ModelValue &V, const Sort &S) const {
  if (V.Kind != S.Kind)
    return false;
  if (V.Kind == Sort::Float)
    return V.EBits == S.EBits && V.SBits == S.SBits;
  return V.Kind != Sort::BitVec || V.V.getBitWidth() == S.Width;
}

bool ModelEvaluator::defaultValue(const Sort &S, ModelValue &Out) {
  if (S.Kind == Sort::Bool) {
    Out = ModelValue::boolean(false);
    return true;
  }
  if (S.Kind == Sort::BitVec) {
    Out = ModelValue::bitvec(APInt(S.Width, 0));
    return true;
  }
  if (S.Kind == Sort::Float) {
    Out = ModelValue::floating(APInt(S.EBits + S.SBits, 0), S.EBits, S.SBits);
    return true;
  }
  if (S.Kind == Sort::Rounding) {
    Out = ModelValue::rounding(RoundingMode::NearestTiesToEven);
    return true;
  }
  ModelValue Element;
  if (!defaultValue(*S.Element, Element))
    return false;
  Out = constantArray(std::move(Element));
  return true;
}

const Definition *ModelEvaluator::modelFunction(StringRef Name) {
  return Model.definition(Name, Error);
}

bool ModelEvaluator::readModel(StringRef Text, std::string &Err) {
  Error.clear();
  return Model.read(Text, Err);
}

const ModelValue *ModelEvaluator::value(StringRef Symbol) const {
  auto It = Constants.find(Symbol);
  return It == Constants.end() ? nullptr : &It->second;
}

//===----------------------------------------------------------------------===//
// The script's commands
//===----------------------------------------------------------------------===//

namespace {

/// Whether Name has the shape of a symbol quelmar writes: <kind>@..., or a
/// marker, cut or check warn.
bool looksLikeOurSymbol(StringRef Name) {
  if (Name.contains('@'))
    return true;
  for (StringRef Prefix : {"warn_", "stop_", "fail_", "ub_", "ovf_", "mem_"})
    if (Name.starts_with(Prefix) && Name.size() > Prefix.size() &&
        Name.drop_front(Prefix.size()).find_first_not_of("0123456789") ==
            StringRef::npos)
      return true;
  return false;
}

} // namespace

bool ModelEvaluator::evaluateScript(StringRef Text, std::string &Err) {
  Error.clear();
  ScriptExprs.clear();
  Constants.clear();
  ConstantSorts.clear();
  Definitions.clear();
  ScriptFunctions.clear();
  Declared.clear();
  Used.clear();
  std::string ReadError;
  if (!readSExprs(Text, ScriptExprs, ReadError)) {
    Err = "the script is not SMT-LIB text: " + ReadError;
    return false;
  }
  unsigned Assertion = 0;
  std::string Direct;
  Settled = nullptr;
  for (size_t K = 0; K < ScriptExprs.size(); ++K) {
    const SExpr &C = ScriptExprs[K];
    if (!C.IsList || C.Items.empty() || C.Items[0].IsList) {
      Err = "the script: line " + std::to_string(C.Line) +
            ": not a command: " + printableText(C.str());
      return false;
    }
    const std::string &Head = C.Items[0].Text;
    bool Go = true;
    const SExpr *Next =
        K + 1 < ScriptExprs.size() ? &ScriptExprs[K + 1] : nullptr;
    if (Head == "declare-fun" || Head == "declare-const")
      Go = declare(C, Next, Direct);
    else if (Head == "define-fun")
      Go = define(C);
    else if (Head == "assert") {
      ++Assertion;
      // The equality that defines the constant declared before it holds
      // once that constant took its term's value.
      Go = &C == Settled || check(C, Assertion, Direct);
    }
    // set-logic, set-option, set-info, check-sat, get-value: nothing to
    // evaluate.
    if (Go)
      continue;
    if (!Direct.empty()) {
      Err = Direct;
      return false;
    }
    // A command that stops the evaluation always says why: the commands
    // after it are not evaluated, so the model is never taken as one of
    // the script.
    if (Error.empty())
      fail(C, "a command that cannot be evaluated: " + C.str());
    break;
  }
  if (!Error.empty()) {
    Err = "the script under the model: " + printableText(Error);
    return false;
  }
  if (!allModelNamesUsed(Direct)) {
    Err = Direct;
    return false;
  }
  return true;
}

/// T when Next is (assert (= Name T)): the equality that defines a
/// constant declared just before it, as the declared form of a script
/// writes every definition.
static const SExpr *definingTerm(const std::string &Name, const SExpr *Next) {
  if (!Next || !Next->isApp("assert") || Next->Items.size() != 2)
    return nullptr;
  const SExpr &Eq = Next->Items[1];
  if (!Eq.isApp("=") || Eq.Items.size() != 3 || !Eq.Items[1].isAtom(Name))
    return nullptr;
  return &Eq.Items[2];
}

/// (declare-fun NAME () SORT) or (declare-const NAME SORT): the constant
/// takes the model's value, or the default of its sort. A constant that
/// the next command, (assert (= NAME T)), defines is T's value where the
/// model leaves it out, as a define-fun's would be, and that assertion
/// then holds as it stands; so is an array's, whose equality is not
/// evaluated, the model's value only read for its sort. Either way T is
/// its definition for recordReads.
bool ModelEvaluator::declare(const SExpr &C, const SExpr *Next,
                             std::string &Direct) {
  bool Const = C.Items[0].Text == "declare-const";
  if (C.Items.size() != (Const ? 3u : 4u) || C.Items[1].IsList ||
      (!Const && (!C.Items[2].IsList || !C.Items[2].Items.empty())))
    return fail(C, "a declaration of a function with parameters, or of the "
                   "wrong shape: " +
                       C.str());
  const std::string &Name = C.Items[1].Text;
  Sort S;
  if (!parseSort(C.Items.back(), S, Error))
    return false;
  ModelValue V;
  const SExpr *Term = definingTerm(Name, Next);
  bool Supplied = Model.hasValue(Name) || Model.defines(Name);
  if (Term && (!Supplied || S.Kind == Sort::Array)) {
    if (Supplied && !modelValue(Name, S, V, Direct))
      return false;
    if (!eval(*Term, V))
      return false;
    if (!sortOf(V, S))
      return fail(C, "the value of '" + Name + "' is not a " + S.str());
    Settled = Next;
  } else {
    if (!modelValue(Name, S, V, Direct))
      return false;
    // Reads of an array that no store of the run covers are its initial
    // contents.
    if (V.Kind == Sort::Array && !Term)
      V = namedArray(Name, std::move(V));
  }
  if (Term)
    Definitions[Name] = Term;
  Constants[Name] = std::move(V);
  ConstantSorts[Name] = S;
  Declared.push_back(Name);
  return true;
}

/// The value the model gives the declared constant Name of sort S: the
/// term of a (get-value ...) answer, a define-fun without parameters, or
/// (the solver left it open) the default of S.
bool ModelEvaluator::modelValue(const std::string &Name, const Sort &S,
                                ModelValue &V, std::string &Direct) {
  if (Model.hasValue(Name)) {
    const SExpr *Term = nullptr;
    if (!Model.valueTerm(Name, Term, Direct))
      return false;
    Used[Name] = true;
    if (!eval(*Term, V))
      return false;
    if (!sortOf(V, S)) {
      Direct = "the model gives '" + printableText(Name) +
               "' a value of another sort than the script's " + S.str() +
               ": the model is of another script";
      return false;
    }
    return true;
  }
  if (!Model.defines(Name))
    return defaultValue(S, V);
  const Definition *F = modelFunction(Name);
  if (!F)
    return false;
  if (!F->Params.empty() || F->Result != S) {
    Direct = "the model gives '" + printableText(Name) + "' the sort " +
             F->Result.str() + (F->Params.empty() ? "" : " with parameters") +
             ", the script declares it " + S.str() +
             ": the model is of another script";
    return false;
  }
  Used[Name] = true;
  if (!eval(*F->Body, V))
    return false;
  if (!sortOf(V, S))
    return fail(*F->Body,
                "the model's value of '" + Name + "' is not a " + S.str());
  return true;
}

/// (define-fun NAME PARAMS SORT BODY): a constant is evaluated, a function
/// kept for its applications.
bool ModelEvaluator::define(const SExpr &C) {
  std::string Name;
  Definition F;
  if (!parseDefinition(C, Name, F, Error))
    return false;
  if (Model.defines(Name) || Model.hasValue(Name))
    Used[Name] = true;
  if (!F.Params.empty()) {
    ScriptFunctions[Name] = F;
    return true;
  }
  ModelValue V;
  if (!eval(*F.Body, V))
    return false;
  if (!sortOf(V, F.Result))
    return fail(C, "the value of '" + Name + "' is not a " + F.Result.str());
  Constants[Name] = std::move(V);
  ConstantSorts[Name] = F.Result;
  Definitions[Name] = F.Body;
  return true;
}

/// (assert TERM), the script's Assertion-th: it must hold.
bool ModelEvaluator::check(const SExpr &C, unsigned Assertion,
                           std::string &Direct) {
  if (C.Items.size() != 2)
    return fail(C, "an assertion of other than one term: " + C.str());
  ModelValue V;
  if (!eval(C.Items[1], V))
    return false;
  if (V.Kind != Sort::Bool)
    return fail(C, "an assertion that is not a Boolean");
  if (!V.B) {
    Direct = "the model does not satisfy the script: assertion " +
             std::to_string(Assertion) + " (line " + std::to_string(C.Line) +
             ") is false under it: the model is of another script, or "
             "incomplete";
    return false;
  }
  return true;
}

bool ModelEvaluator::allModelNamesUsed(std::string &Direct) const {
  for (const std::string &Name : Model.names()) {
    // z3 adds functions and constants of its own (k!N behind arrays,
    // fold-rec-N): only a name in the shape of quelmar's symbols is one of
    // another script.
    if (!Used.count(Name) && looksLikeOurSymbol(Name)) {
      Direct = "the model gives a value to '" + printableText(Name) +
               "', which the script does not declare: the model is of "
               "another script";
      return false;
    }
  }
  return true;
}

bool ModelEvaluator::recordReads(StringRef Symbol,
                                 std::vector<InitialRead> &Reads) {
  auto It = Definitions.find(Symbol);
  if (It == Definitions.end())
    return false;
  Recording = &Reads;
  ModelValue V;
  bool OK = eval(*It->second, V);
  Recording = nullptr;
  return OK;
}

//===----------------------------------------------------------------------===//
// Terms
//===----------------------------------------------------------------------===//

bool ModelEvaluator::apply(const std::string &Name, const Definition &F,
                           std::vector<ModelValue> &Args, const SExpr &At,
                           ModelValue &Out) {
  if (Args.size() != F.Params.size())
    return fail(At, "'" + Name + "' applied to " + std::to_string(Args.size()) +
                        " arguments");
  for (size_t K = 0; K < Args.size(); ++K)
    if (!sortOf(Args[K], F.Params[K].second))
      return fail(At, "an argument of '" + Name + "' of the wrong sort");
  if (std::find(Applying.begin(), Applying.end(), &F) != Applying.end())
    return fail(At, "'" + Name + "' is defined in terms of itself");
  // The body sees only its parameters.
  std::vector<std::pair<std::string, ModelValue>> Outer;
  Outer.swap(Scope);
  for (size_t K = 0; K < Args.size(); ++K)
    Scope.emplace_back(F.Params[K].first, std::move(Args[K]));
  Applying.push_back(&F);
  bool OK = eval(*F.Body, Out);
  Applying.pop_back();
  Scope.swap(Outer);
  if (OK && !sortOf(Out, F.Result))
    return fail(At, "'" + Name + "' gives a value of the wrong sort");
  return OK;
}

bool ModelEvaluator::eval(const SExpr &E0, ModelValue &Out) {
  if (Depth >= MaxDepth)
    return fail(E0, "terms nested too deep to evaluate");
  struct DepthGuard {
    unsigned &D;
    explicit DepthGuard(unsigned &D) : D(D) { ++D; }
    ~DepthGuard() { --D; }
  } Guard(Depth);
  const SExpr *E = &E0;
  // An ite in the else arm of an ite is taken in this loop: z3's arrays
  // are long chains of them.
  for (;;) {
    if (!E->IsList)
      return symbol(*E, Out);
    if (E->isApp("ite") && E->Items.size() == 4) {
      ModelValue C;
      if (!eval(E->Items[1], C))
        return false;
      if (C.Kind != Sort::Bool)
        return fail(*E, "an ite whose condition is not a Boolean");
      E = &E->Items[C.B ? 2 : 3];
      continue;
    }
    return evalApp(*E, Out);
  }
}

/// An atom: a literal, a bound name, a constant of the script or one the
/// model defines.
bool ModelEvaluator::symbol(const SExpr &E, ModelValue &Out) {
  bool Found;
  if (!parseLiteral(E, Out, Found, Error))
    return false;
  if (Found)
    return true;
  for (size_t K = Scope.size(); K-- > 0;)
    if (Scope[K].first == E.Text) {
      Out = Scope[K].second;
      return true;
    }
  auto It = Constants.find(E.Text);
  if (It != Constants.end()) {
    Out = It->second;
    return true;
  }
  if (const Definition *M = modelFunction(E.Text))
    if (M->Params.empty()) {
      std::vector<ModelValue> None;
      return apply(E.Text, *M, None, E, Out);
    }
  if (!Error.empty())
    return false;
  return fail(E, "unknown symbol '" + E.Text + "'");
}

bool ModelEvaluator::evalApp(const SExpr &E, ModelValue &Out) {
  if (E.Items.empty())
    return fail(E, "an empty term");
  const SExpr &Head = E.Items[0];
  if (isBitVecNumeral(E))
    return parseBitVecNumeral(E, Out, Error);
  if (Head.isAtom("let"))
    return evalLet(E, Out);
  // ((_ extract I J) x), ((_ zero_extend N) x), ((as const S) v), ...
  if (Head.IsList)
    return evalIndexed(E, Out);
  // (lambda ((x S)) BODY), an array as z3 prints some.
  if (Head.isAtom("lambda"))
    return evalLambda(E, Out);
  bool Indexed = Head.isAtom("_") && E.Items.size() >= 3 && !E.Items[1].IsList;
  // (_ +zero E S), (_ NaN E S) and the like.
  if (Indexed && isIndexedFloatOperator(E.Items[1].Text))
    return evalIndexedFloat(E, Out);
  // (_ NAME 0): z3's reference to a helper constant it defines.
  if (Indexed && E.Items.size() == 3 && E.Items[2].isAtom("0") &&
      Model.defines(E.Items[1].Text))
    return evalModelConstant(E, Out);
  // (_ as-array F)
  if (Indexed && E.Items.size() == 3 && E.Items[1].isAtom("as-array") &&
      !E.Items[2].IsList)
    return evalAsArray(E, Out);
  return evalCall(E, Out);
}

bool ModelEvaluator::evalLet(const SExpr &E, ModelValue &Out) {
  if (E.Items.size() != 3 || !E.Items[1].IsList)
    return fail(E, "a let of the wrong shape");
  std::vector<std::pair<std::string, ModelValue>> Bound;
  for (const SExpr &B : E.Items[1].Items) {
    if (!B.IsList || B.Items.size() != 2 || B.Items[0].IsList)
      return fail(B, "a let binding of the wrong shape");
    ModelValue V;
    if (!eval(B.Items[1], V))
      return false;
    Bound.emplace_back(B.Items[0].Text, std::move(V));
  }
  size_t Mark = Scope.size();
  for (auto &P : Bound)
    Scope.push_back(std::move(P));
  bool OK = eval(E.Items[2], Out);
  Scope.resize(Mark);
  return OK;
}

/// (HEAD ARG...) whose head is a list: (as const S), an indexed operator
/// of floats or of bit-vectors.
bool ModelEvaluator::evalIndexed(const SExpr &E, ModelValue &Out) {
  const SExpr &Head = E.Items[0];
  if (Head.isApp("as") && Head.Items.size() == 3 &&
      Head.Items[1].isAtom("const") && E.Items.size() == 2)
    return evalConstArray(E, Out);
  // ((_ to_fp E S) ...), ((_ fp.to_sbv N) RM X) and the like.
  if (Head.isApp("_") && Head.Items.size() >= 3 && !Head.Items[1].IsList &&
      isIndexedFloatOperator(Head.Items[1].Text))
    return evalIndexedFloat(E, Out);
  return evalIndexedBitVec(E, Out);
}

/// ((_ NAME I [J]) X) of a bit-vector X.
bool ModelEvaluator::evalIndexedBitVec(const SExpr &E, ModelValue &Out) {
  const SExpr &Head = E.Items[0];
  if (!Head.isApp("_") || Head.Items.size() < 3 || Head.Items[1].IsList ||
      E.Items.size() != 2)
    return fail(E, "unknown operator " + Head.str());
  const std::string &Name = Head.Items[1].Text;
  if (Head.Items.size() > 4)
    return fail(E, "a malformed index in " + Head.str());
  std::vector<unsigned> Indices(Head.Items.size() - 2);
  for (size_t K = 0; K < Indices.size(); ++K)
    if (!parseNumber(Head.Items[K + 2], Indices[K], MaxEvalWidth))
      return fail(E, "a malformed index in " + Head.str());
  ModelValue X;
  if (!eval(E.Items[1], X))
    return false;
  if (X.Kind != Sort::BitVec)
    return fail(E, Name + " of a value that is not a bit-vector");
  APInt R;
  std::string Message;
  if (!applyIndexedBitVecOperator(Name, Indices, X.V, Head.str(), R, Message))
    return fail(E, Message);
  Out = ModelValue::bitvec(std::move(R));
  return true;
}

/// (_ NAME I...) or ((_ NAME I...) ARG...), of the FloatingPoint theory.
bool ModelEvaluator::evalIndexedFloat(const SExpr &E, ModelValue &Out) {
  bool Constant = E.Items[0].isAtom("_");
  const SExpr &Indexed = Constant ? E : E.Items[0];
  std::vector<unsigned> Indices;
  for (size_t K = 2; K < Indexed.Items.size(); ++K) {
    unsigned I = 0;
    if (!parseNumber(Indexed.Items[K], I, MaxEvalWidth))
      return fail(E, "a malformed index in " + Indexed.str());
    Indices.push_back(I);
  }
  std::vector<ModelValue> Args;
  for (size_t K = 1; !Constant && K < E.Items.size(); ++K) {
    ModelValue V;
    if (!eval(E.Items[K], V))
      return false;
    Args.push_back(std::move(V));
  }
  if (!Constant && Args.empty())
    return fail(E, Indexed.str() + " applied to nothing");
  std::string Message;
  if (!applyIndexedFloatOperator(Indexed.Items[1].Text, Indices, Args, Out,
                                 Message))
    return fail(E, Message);
  return true;
}

/// (_ NAME 0), NAME a definition of the model.
bool ModelEvaluator::evalModelConstant(const SExpr &E, ModelValue &Out) {
  const Definition *M = modelFunction(E.Items[1].Text);
  if (!M || !M->Params.empty())
    return fail(E, "a reference to '" + E.Items[1].Text +
                       "', which the model does not define as a constant");
  std::vector<ModelValue> None;
  return apply(E.Items[1].Text, *M, None, E, Out);
}

/// (NAME ARG...): an operator of a theory, or a function of the script or
/// of the model, applied to the values of its arguments.
bool ModelEvaluator::evalCall(const SExpr &E, ModelValue &Out) {
  const std::string &Name = E.Items[0].Text;
  std::vector<ModelValue> Args;
  Args.reserve(E.Items.size() - 1);
  for (size_t K = 1; K < E.Items.size(); ++K) {
    ModelValue V;
    if (!eval(E.Items[K], V))
      return false;
    Args.push_back(std::move(V));
  }
  if (Name == "ite")
    return fail(E, "an ite of the wrong shape");
  std::string Message;
  if (isCoreOperator(Name)) {
    if (!applyCoreOperator(Name, Args, Out, Message))
      return fail(E, Message);
    return true;
  }
  if (Name == "select")
    return evalSelect(E, Args, Out);
  if (Name == "store")
    return evalStore(E, Args, Out);
  if (isFloatOperator(Name)) {
    if (!applyFloatOperator(Name, Args, Out, Message))
      return fail(E, Message);
    return true;
  }
  auto SF = ScriptFunctions.find(Name);
  if (SF != ScriptFunctions.end())
    return apply(Name, SF->second, Args, E, Out);
  if (!Constants.count(Name))
    if (const Definition *MF = modelFunction(Name))
      return apply(Name, *MF, Args, E, Out);
  if (!Error.empty())
    return false;
  return fail(E, "unknown operator '" + Name + "'");
}

} // namespace quelmar
