//===- ModelEval.cpp - A script's terms evaluated under a model -----------===//

#include "explain/ModelEval.h"

#include "explain/ModelEvalFloat.h"
#include "smt2/SMT2Naming.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringSwitch.h"

#include <algorithm>
#include <optional>
#include <tuple>

using namespace llvm;

namespace quelmar {

/// The widest bit-vector evaluated: wider sorts come only from a broken
/// text, and would ask for unbounded memory.
static const unsigned MaxWidth = 1 << 16;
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
/// Stores above a table before they are folded into a new table.
static const unsigned MaxChain = 32;

struct ArrayNode {
  enum KindTy { Const, Store, Function, Table, Named } Kind = Const;
  Value Default;                           ///< Const
  std::shared_ptr<const ArrayNode> Parent; ///< Store, Table, Named
  APInt Index;                             ///< Store
  Value Element;                           ///< Store
  std::string Name;                        ///< Function, Named
  const SExpr *Lambda = nullptr;           ///< Function: a lambda term
  std::map<uint64_t, Value> Entries;       ///< Table
  unsigned Chain = 0; ///< stores above the nearest table or root
};

bool Sort::operator==(const Sort &O) const {
  if (Kind != O.Kind)
    return false;
  if (Kind == BitVec)
    return Width == O.Width;
  if (Kind == Array)
    return *Index == *O.Index && *Element == *O.Element;
  if (Kind == Float)
    return EBits == O.EBits && SBits == O.SBits;
  return true;
}

std::string Sort::str() const {
  if (Kind == Bool)
    return "Bool";
  if (Kind == BitVec)
    return "(_ BitVec " + std::to_string(Width) + ")";
  if (Kind == Float)
    return "(_ FloatingPoint " + std::to_string(EBits) + " " +
           std::to_string(SBits) + ")";
  if (Kind == Rounding)
    return "RoundingMode";
  return "(Array " + Index->str() + " " + Element->str() + ")";
}

std::string Value::str() const {
  if (Kind == Sort::Bool)
    return B ? "true" : "false";
  if (Kind == Sort::Array)
    return "(array)";
  if (Kind == Sort::Rounding)
    return roundingModeName(RM);
  if (Kind == Sort::Float) {
    unsigned Fraction = SBits - 1;
    APInt Exponent = V.extractBits(EBits, Fraction);
    APInt Significand = V.extractBits(Fraction, 0);
    bool Negative = V[EBits + Fraction];
    std::string Format =
        " " + std::to_string(EBits) + " " + std::to_string(SBits) + ")";
    if (Exponent.isAllOnes())
      return (Significand.isZero() ? (Negative ? "(_ -oo" : "(_ +oo")
                                   : "(_ NaN") +
             Format;
    if (Exponent.isZero() && Significand.isZero())
      return (Negative ? "(_ -zero" : "(_ +zero") + Format;
    return "(fp " + bitvec(APInt(1, Negative)).str() + " " +
           bitvec(Exponent).str() + " " + bitvec(Significand).str() + ")";
  }
  unsigned W = V.getBitWidth();
  SmallString<64> Digits;
  if (W % 4 == 0) {
    V.toString(Digits, 16, /*Signed=*/false);
    std::string Out = "#x" + std::string(W / 4 - Digits.size(), '0');
    for (char C : Digits)
      Out += static_cast<char>(tolower(C));
    return Out;
  }
  V.toString(Digits, 2, /*Signed=*/false);
  return "#b" + std::string(W - Digits.size(), '0') + Digits.str().str();
}

bool ModelEvaluator::fail(const SExpr &At, const std::string &Message) {
  if (Error.empty())
    Error = "line " + std::to_string(At.Line) + ": " + Message;
  return false;
}

static bool parseNumber(const SExpr &E, unsigned &N, unsigned Limit) {
  if (E.IsList || E.Text.empty() ||
      E.Text.find_first_not_of("0123456789") != std::string::npos ||
      E.Text.size() > 9)
    return false;
  N = static_cast<unsigned>(std::stoul(E.Text));
  return N <= Limit;
}

bool ModelEvaluator::parseSort(const SExpr &E, Sort &S) {
  if (E.isAtom("Bool")) {
    S = Sort();
    return true;
  }
  // z3 4.8 sometimes prints (_ BitVec N) as (_ bv N).
  if (E.isApp("_") && E.Items.size() == 3 &&
      (E.Items[1].isAtom("BitVec") || E.Items[1].isAtom("bv"))) {
    S = Sort();
    S.Kind = Sort::BitVec;
    if (!parseNumber(E.Items[2], S.Width, MaxWidth) || !S.Width)
      return fail(E, "a bit-vector sort of a width from 1 to " +
                         std::to_string(MaxWidth) + " expected: " + E.str());
    return true;
  }
  // (_ FloatingPoint E S) and its other names.
  unsigned EBits = 0, SBits = 0;
  if (E.isApp("_") && E.Items.size() == 4 &&
      E.Items[1].isAtom("FloatingPoint")) {
    if (!parseNumber(E.Items[2], EBits, MaxWidth) ||
        !parseNumber(E.Items[3], SBits, MaxWidth))
      return fail(E, "a malformed floating-point sort " + E.str());
  } else if (!E.IsList) {
    std::tie(EBits, SBits) = StringSwitch<std::pair<unsigned, unsigned>>(E.Text)
                                 .Case("Float16", {5, 11})
                                 .Case("Float32", {8, 24})
                                 .Case("Float64", {11, 53})
                                 .Case("Float128", {15, 113})
                                 .Default({0, 0});
  }
  if (EBits || SBits) {
    if (!floatFormat(EBits, SBits))
      return fail(E, unsupportedFormat(EBits, SBits));
    S = Sort();
    S.Kind = Sort::Float;
    S.EBits = EBits;
    S.SBits = SBits;
    return true;
  }
  if (E.isAtom("RoundingMode")) {
    S = Sort();
    S.Kind = Sort::Rounding;
    return true;
  }
  if (E.isApp("Array") && E.Items.size() == 3) {
    Sort I, V;
    if (!parseSort(E.Items[1], I) || !parseSort(E.Items[2], V))
      return false;
    if (I.Kind != Sort::BitVec)
      return fail(E, "arrays are indexed by bit-vectors here: " + E.str());
    S = Sort();
    S.Kind = Sort::Array;
    S.Index = std::make_shared<Sort>(I);
    S.Element = std::make_shared<Sort>(V);
    return true;
  }
  return fail(E, "unknown sort " + E.str());
}

bool ModelEvaluator::sortOf(const Value &V, const Sort &S) const {
  if (V.Kind != S.Kind)
    return false;
  if (V.Kind == Sort::Float)
    return V.EBits == S.EBits && V.SBits == S.SBits;
  return V.Kind != Sort::BitVec || V.V.getBitWidth() == S.Width;
}

bool ModelEvaluator::defaultValue(const Sort &S, Value &Out) {
  if (S.Kind == Sort::Bool) {
    Out = Value::boolean(false);
    return true;
  }
  if (S.Kind == Sort::BitVec) {
    Out = Value::bitvec(APInt(S.Width, 0));
    return true;
  }
  if (S.Kind == Sort::Float) {
    Out = Value::floating(APInt(S.EBits + S.SBits, 0), S.EBits, S.SBits);
    return true;
  }
  if (S.Kind == Sort::Rounding) {
    Out = Value::rounding(RoundingMode::NearestTiesToEven);
    return true;
  }
  auto N = std::make_shared<ArrayNode>();
  N->Kind = ArrayNode::Const;
  if (!defaultValue(*S.Element, N->Default))
    return false;
  Out = Value();
  Out.Kind = Sort::Array;
  Out.A = std::move(N);
  return true;
}

/// (define-fun NAME ((P S)...) S BODY)
bool ModelEvaluator::parseDefinition(const SExpr &E, std::string &Name,
                                     Function &F) {
  if (E.Items.size() != 5 || E.Items[1].IsList || !E.Items[2].IsList)
    return fail(E, "a define-fun of the wrong shape: " + E.str());
  Name = E.Items[1].Text;
  F = Function();
  for (const SExpr &P : E.Items[2].Items) {
    if (!P.IsList || P.Items.size() != 2 || P.Items[0].IsList)
      return fail(P, "a parameter of the wrong shape: " + P.str());
    Sort S;
    if (!parseSort(P.Items[1], S))
      return false;
    F.Params.emplace_back(P.Items[0].Text, S);
  }
  if (!parseSort(E.Items[3], F.Result))
    return false;
  F.Body = &E.Items[4];
  return true;
}

/// Whether Name has the shape of a symbol quelmar writes: <kind>@..., or a
/// marker, cut or check warn.
static bool looksLikeOurSymbol(StringRef Name) {
  if (Name.contains('@'))
    return true;
  for (StringRef Prefix : {"warn_", "stop_", "fail_", "ub_", "ovf_", "mem_"})
    if (Name.starts_with(Prefix) && Name.size() > Prefix.size() &&
        Name.drop_front(Prefix.size()).find_first_not_of("0123456789") ==
            StringRef::npos)
      return true;
  return false;
}

const ModelEvaluator::Function *ModelEvaluator::modelFunction(StringRef Name) {
  auto Done = ModelFunctions.find(Name);
  if (Done != ModelFunctions.end())
    return &Done->second;
  auto It = ModelDefs.find(Name);
  if (It == ModelDefs.end())
    return nullptr;
  auto Tree = std::make_unique<std::vector<SExpr>>();
  std::string ReadError;
  if (!readSExprs(It->second.first, *Tree, ReadError, It->second.second) ||
      Tree->size() != 1) {
    if (Error.empty())
      Error = "the model's definition of '" + Name.str() +
              "': " + (ReadError.empty() ? "not one expression" : ReadError);
    return nullptr;
  }
  std::string Defined;
  Function F;
  if (!parseDefinition(Tree->front(), Defined, F))
    return nullptr;
  ModelTrees.push_back(std::move(Tree));
  return &(ModelFunctions[Name] = F);
}

namespace {

/// The atom at Pos (a symbol or keyword), or nothing.
StringRef atomAt(StringRef Text, size_t Pos) {
  size_t End = Pos;
  while (End < Text.size() &&
         !StringRef(" \t\r\n\f\v();\"|").contains(Text[End]))
    ++End;
  return Text.slice(Pos, End);
}

} // namespace

bool ModelEvaluator::readModel(StringRef Text, std::string &Err) {
  Error.clear();
  ModelDefs.clear();
  ModelValues.clear();
  ModelFunctions.clear();
  ModelTrees.clear();
  ModelOrder.clear();
  ModelText = Text.str();
  StringRef T = ModelText;
  bool Found = false;
  unsigned Line = 1;
  auto Truncated = [&](unsigned At) {
    Err = "the model is not complete SMT-LIB text: line " + std::to_string(At) +
          ": '(' without a matching ')' (the text ends "
          "inside it)";
    return false;
  };
  // A name the model gives a value (its quotes taken off), recorded once.
  auto Fresh = [&](std::string &Name) {
    if (Name.size() >= 2 && Name.front() == '|' && Name.back() == '|')
      Name = Name.substr(1, Name.size() - 2);
    if (ModelDefs.count(Name) || ModelValues.count(Name)) {
      Err = "not a model: '" + printableText(Name) + "' is defined twice";
      return false;
    }
    ModelOrder.push_back(Name);
    return true;
  };
  // One definition: "(define-fun NAME PARAMS SORT BODY)", its items only
  // counted here.
  auto Definition = [&](size_t Start, size_t End, unsigned At) {
    unsigned L = At;
    size_t P = skipBlanks(T, Start + 1, L);
    std::vector<StringRef> Items;
    while (P < End && T[P] != ')') {
      size_t E = skipSExpr(T, P, L);
      if (E == StringRef::npos || E > End)
        break;
      Items.push_back(T.slice(P, E));
      P = skipBlanks(T, E, L);
    }
    if (Items.size() == 2 && !Items[0].starts_with("(") &&
        Items[0] != "define-fun") {
      // (NAME TERM), a pair of a (get-value ...) answer.
      std::string Name = Items[0].str();
      if (!Fresh(Name))
        return false;
      ModelValues[Name] = {Items[1], At};
      Found = true;
      return true;
    }
    if (Items.empty() || Items[0] != "define-fun") {
      Err = "not a model: line " + std::to_string(At) +
            ": expected 'sat' or a list of define-fun, found " +
            printableText(T.slice(Start, std::min(End, Start + 80)));
      return false;
    }
    if (Items.size() != 5 || Items[1].starts_with("(") ||
        !Items[2].starts_with("(")) {
      Err = "not a model: line " + std::to_string(At) +
            ": a define-fun of the wrong shape: " +
            printableText(T.slice(Start, std::min(End, Start + 80)));
      return false;
    }
    std::string Name = Items[1].str();
    if (!Fresh(Name))
      return false;
    ModelDefs[Name] = {T.slice(Start, End), At};
    Found = true;
    return true;
  };
  size_t Pos = skipBlanks(T, 0, Line);
  while (Pos < T.size()) {
    unsigned At = Line;
    if (T[Pos] == ')') {
      Err = "the model is not complete SMT-LIB text: line " +
            std::to_string(At) + ": ')' without a matching '('";
      return false;
    }
    size_t End = skipSExpr(T, Pos, Line);
    if (End == StringRef::npos)
      return Truncated(At);
    if (T[Pos] != '(') {
      StringRef Word = T.slice(Pos, End);
      // z3 4.8 answers "unsupported" to (set-logic QF_ABVFP), and goes on.
      if (Word == "sat" || Word == "unsupported") {
        Pos = skipBlanks(T, End, Line);
        continue;
      }
      if (Word == "unsat" || Word == "unknown" || Word == "timeout")
        Err = "the solver answered '" + Word.str() + "': there is no model";
      else
        Err = "not a model: line " + std::to_string(At) +
              ": expected 'sat' or a list of define-fun, found " +
              printableText(Word.take_front(80));
      return false;
    }
    unsigned L = At;
    size_t First = skipBlanks(T, Pos + 1, L);
    StringRef Head = atomAt(T, First);
    if (Head == "error") {
      std::vector<SExpr> E;
      std::string ReadError;
      std::string Message;
      if (readSExprs(T.slice(Pos, End), E, ReadError) && E.size() == 1 &&
          E[0].Items.size() > 1)
        Message = E[0].Items[1].Text;
      if (Message.size() >= 2 && Message.front() == '"' &&
          Message.back() == '"')
        Message = Message.substr(1, Message.size() - 2);
      Err = "the solver reported an error: " + printableText(Message);
      return false;
    }
    if (Head == "define-fun") {
      if (!Definition(Pos, End, At))
        return false;
    } else {
      // A list of definitions, with z3's old "model" head or none.
      size_t P = First;
      if (Head == "model")
        P = skipBlanks(T, First + Head.size(), L);
      while (P < End && T[P] != ')') {
        unsigned ItemLine = L;
        size_t E = skipSExpr(T, P, L);
        if (E == StringRef::npos || E > End)
          return Truncated(ItemLine);
        if (T[P] != '(') {
          Err = "not a model: line " + std::to_string(ItemLine) +
                ": expected 'sat' or a list of define-fun, found " +
                printableText(T.slice(P, E).take_front(80));
          return false;
        }
        if (!Definition(P, E, ItemLine))
          return false;
        P = skipBlanks(T, E, L);
      }
      Found = true;
    }
    Pos = skipBlanks(T, End, Line);
  }
  if (!Found) {
    Err = "no model in the text (expected the answer to (get-model))";
    return false;
  }
  return true;
}

const Value *ModelEvaluator::value(StringRef Symbol) const {
  auto It = Constants.find(Symbol);
  return It == Constants.end() ? nullptr : &It->second;
}

bool ModelEvaluator::evaluateScript(StringRef Text, std::string &Err) {
  Error.clear();
  ScriptExprs.clear();
  Constants.clear();
  ConstantSorts.clear();
  Definitions.clear();
  ScriptFunctions.clear();
  Declared.clear();
  std::string ReadError;
  if (!readSExprs(Text, ScriptExprs, ReadError)) {
    Err = "the script is not SMT-LIB text: " + ReadError;
    return false;
  }
  StringMap<bool> Used;
  unsigned Assertion = 0;
  for (const SExpr &C : ScriptExprs) {
    if (!C.IsList || C.Items.empty() || C.Items[0].IsList) {
      Err = "the script: line " + std::to_string(C.Line) +
            ": not a command: " + printableText(C.str());
      return false;
    }
    const std::string &Head = C.Items[0].Text;
    if (Head == "declare-fun" || Head == "declare-const") {
      bool Const = Head == "declare-const";
      if (C.Items.size() != (Const ? 3u : 4u) || C.Items[1].IsList ||
          (!Const && (!C.Items[2].IsList || !C.Items[2].Items.empty()))) {
        fail(C, "a declaration of a function with parameters, or of the "
                "wrong shape: " +
                    C.str());
        break;
      }
      const std::string &Name = C.Items[1].Text;
      Sort S;
      if (!parseSort(C.Items.back(), S))
        break;
      Value V;
      auto Pair = ModelValues.find(Name);
      if (Pair != ModelValues.end()) {
        auto Tree = std::make_unique<std::vector<SExpr>>();
        std::string ReadError;
        if (!readSExprs(Pair->second.first, *Tree, ReadError,
                        Pair->second.second) ||
            Tree->size() != 1) {
          Err = "the model's value of '" + printableText(Name) +
                "': " + (ReadError.empty() ? "not one term" : ReadError);
          return false;
        }
        Used[Name] = true;
        const SExpr &Term = Tree->front();
        ModelTrees.push_back(std::move(Tree));
        if (!eval(Term, V))
          break;
        if (!sortOf(V, S)) {
          Err = "the model gives '" + printableText(Name) +
                "' a value of another sort than the script's " + S.str() +
                ": the model is of another script";
          return false;
        }
      } else if (ModelDefs.count(Name)) {
        const Function *FP = modelFunction(Name);
        if (!FP)
          break;
        const Function &F = *FP;
        if (!F.Params.empty() || F.Result != S) {
          Err = "the model gives '" + printableText(Name) + "' the sort " +
                F.Result.str() + (F.Params.empty() ? "" : " with parameters") +
                ", the script declares it " + S.str() +
                ": the model is of another script";
          return false;
        }
        Used[Name] = true;
        if (!eval(*F.Body, V))
          break;
        if (!sortOf(V, S)) {
          fail(*F.Body,
               "the model's value of '" + Name + "' is not a " + S.str());
          break;
        }
      } else if (!defaultValue(S, V)) {
        break;
      }
      if (V.Kind == Sort::Array) {
        // Reads of it that no store of the run covers are its initial
        // contents.
        auto N = std::make_shared<ArrayNode>();
        N->Kind = ArrayNode::Named;
        N->Parent = V.A;
        N->Name = Name;
        V.A = std::move(N);
      }
      Constants[Name] = std::move(V);
      ConstantSorts[Name] = S;
      Declared.push_back(Name);
    } else if (Head == "define-fun") {
      std::string Name;
      Function F;
      if (!parseDefinition(C, Name, F))
        break;
      if (ModelDefs.count(Name) || ModelValues.count(Name))
        Used[Name] = true;
      if (!F.Params.empty()) {
        ScriptFunctions[Name] = F;
        continue;
      }
      Value V;
      if (!eval(*F.Body, V))
        break;
      if (!sortOf(V, F.Result)) {
        fail(C, "the value of '" + Name + "' is not a " + F.Result.str());
        break;
      }
      Constants[Name] = std::move(V);
      ConstantSorts[Name] = F.Result;
      Definitions[Name] = F.Body;
    } else if (Head == "assert") {
      ++Assertion;
      Value V;
      if (C.Items.size() != 2 || !eval(C.Items[1], V))
        break;
      if (V.Kind != Sort::Bool) {
        fail(C, "an assertion that is not a Boolean");
        break;
      }
      if (!V.B) {
        Err = "the model does not satisfy the script: assertion " +
              std::to_string(Assertion) + " (line " + std::to_string(C.Line) +
              ") is false under it: the model is of another script, or "
              "incomplete";
        return false;
      }
    }
    // set-logic, set-option, set-info, check-sat: nothing to evaluate.
  }
  if (!Error.empty()) {
    Err = "the script under the model: " + printableText(Error);
    return false;
  }
  for (const std::string &Name : ModelOrder) {
    // z3 adds functions and constants of its own (k!N behind arrays,
    // fold-rec-N): only a name in the shape of quelmar's symbols is one of
    // another script.
    if (!Used.count(Name) && looksLikeOurSymbol(Name)) {
      Err = "the model gives a value to '" + printableText(Name) +
            "', which the script does not declare: the model is of another "
            "script";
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
  Value V;
  bool OK = eval(*It->second, V);
  Recording = nullptr;
  return OK;
}

bool ModelEvaluator::select(const Value &Array, const APInt &Index,
                            const SExpr &At, Value &Out) {
  if (Array.Kind != Sort::Array)
    return fail(At, "select of a value that is not an array");
  const ArrayNode *N = Array.A.get();
  std::vector<const ArrayNode *> Named;
  for (;;) {
    if (N->Kind == ArrayNode::Store) {
      if (N->Index.getBitWidth() != Index.getBitWidth())
        return fail(At, "select with an index of another width");
      if (N->Index == Index) {
        Out = N->Element;
        break;
      }
      N = N->Parent.get();
    } else if (N->Kind == ArrayNode::Table) {
      if (Index.getBitWidth() > 64)
        return fail(At, "select with an index of another width");
      auto It = N->Entries.find(Index.getZExtValue());
      if (It != N->Entries.end()) {
        Out = It->second;
        break;
      }
      N = N->Parent.get();
    } else if (N->Kind == ArrayNode::Named) {
      Named.push_back(N);
      N = N->Parent.get();
    } else if (N->Kind == ArrayNode::Const) {
      Out = N->Default;
      break;
    } else {
      std::vector<Value> Args{Value::bitvec(Index)};
      if (N->Lambda) {
        // (lambda ((x S)) BODY), applied: only its parameter is bound.
        std::vector<std::pair<std::string, Value>> Outer;
        Outer.swap(Scope);
        Scope.emplace_back(N->Lambda->Items[1].Items[0].Items[0].Text,
                           Value::bitvec(Index));
        bool OK = eval(N->Lambda->Items[2], Out);
        Scope.swap(Outer);
        if (!OK)
          return false;
        break;
      }
      const Function *F = modelFunction(N->Name);
      if (!F || F->Params.size() != 1)
        return fail(At, "as-array of '" + N->Name +
                            "', which the model does not define as a "
                            "function of one parameter");
      if (!apply(N->Name, *F, Args, At, Out))
        return false;
      break;
    }
  }
  if (Recording)
    for (const ArrayNode *M : Named)
      Recording->push_back({M->Name, Index, Out});
  return true;
}

bool ModelEvaluator::apply(const std::string &Name, const Function &F,
                           std::vector<Value> &Args, const SExpr &At,
                           Value &Out) {
  if (Args.size() != F.Params.size())
    return fail(At, "'" + Name + "' applied to " + std::to_string(Args.size()) +
                        " arguments");
  for (size_t K = 0; K < Args.size(); ++K)
    if (!sortOf(Args[K], F.Params[K].second))
      return fail(At, "an argument of '" + Name + "' of the wrong sort");
  if (std::find(Applying.begin(), Applying.end(), &F) != Applying.end())
    return fail(At, "'" + Name + "' is defined in terms of itself");
  // The body sees only its parameters.
  std::vector<std::pair<std::string, Value>> Outer;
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

bool ModelEvaluator::literal(const SExpr &E, Value &Out, bool &Found) {
  Found = true;
  const std::string &T = E.Text;
  if (T == "true" || T == "false") {
    Out = Value::boolean(T == "true");
    return true;
  }
  if (T.size() > 2 && T[0] == '#' && (T[1] == 'x' || T[1] == 'b')) {
    bool Hex = T[1] == 'x';
    StringRef Digits = StringRef(T).drop_front(2);
    if (Digits.find_first_not_of(Hex ? "0123456789abcdefABCDEF" : "01") !=
        StringRef::npos)
      return fail(E, "a malformed literal " + T);
    uint64_t W = Digits.size() * (Hex ? 4 : 1);
    if (W > MaxWidth)
      return fail(E, "a literal wider than " + std::to_string(MaxWidth));
    Out = Value::bitvec(APInt(static_cast<unsigned>(W), Digits, Hex ? 16 : 2));
    return true;
  }
  if (std::optional<RoundingMode> RM = roundingModeNamed(T)) {
    Out = Value::rounding(*RM);
    return true;
  }
  Found = false;
  return true;
}

namespace {

/// SMT-LIB's division and remainder: by zero they are all ones and the
/// dividend.
APInt udivT(const APInt &S, const APInt &T) {
  return T.isZero() ? APInt::getAllOnes(S.getBitWidth()) : S.udiv(T);
}
APInt uremT(const APInt &S, const APInt &T) {
  return T.isZero() ? S : S.urem(T);
}
APInt sdivT(const APInt &S, const APInt &T) {
  bool MS = S.isNegative(), MT = T.isNegative();
  if (!MS && !MT)
    return udivT(S, T);
  if (MS && !MT)
    return -udivT(-S, T);
  if (!MS && MT)
    return -udivT(S, -T);
  return udivT(-S, -T);
}
APInt sremT(const APInt &S, const APInt &T) {
  bool MS = S.isNegative(), MT = T.isNegative();
  if (!MS && !MT)
    return uremT(S, T);
  if (MS && !MT)
    return -uremT(-S, T);
  if (!MS && MT)
    return uremT(S, -T);
  return -uremT(-S, -T);
}
APInt smodT(const APInt &S, const APInt &T) {
  bool MS = S.isNegative(), MT = T.isNegative();
  APInt U = uremT(MS ? -S : S, MT ? -T : T);
  if (U.isZero() || (!MS && !MT))
    return U;
  if (MS && !MT)
    return -U + T;
  if (!MS && MT)
    return U + T;
  return -U;
}

enum class Op {
  None,
  Not,
  And,
  Or,
  Xor,
  Implies,
  Ite,
  Eq,
  Distinct,
  BvNot,
  BvNeg,
  BvBinary,
  BvCompare,
  Concat,
  Select,
  Store,
};

/// The n-ary and binary operators, by name.
Op opOf(StringRef Name) {
  return StringSwitch<Op>(Name)
      .Case("not", Op::Not)
      .Case("and", Op::And)
      .Case("or", Op::Or)
      .Case("xor", Op::Xor)
      .Case("=>", Op::Implies)
      .Case("ite", Op::Ite)
      .Case("=", Op::Eq)
      .Case("distinct", Op::Distinct)
      .Case("bvnot", Op::BvNot)
      .Case("bvneg", Op::BvNeg)
      .Cases("bvand", "bvor", "bvxor", "bvnand", "bvnor", "bvxnor",
             Op::BvBinary)
      .Cases("bvadd", "bvsub", "bvmul", "bvudiv", "bvurem", "bvsdiv",
             Op::BvBinary)
      .Cases("bvsrem", "bvsmod", "bvshl", "bvlshr", "bvashr", "bvcomp",
             Op::BvBinary)
      .Cases("bvult", "bvule", "bvugt", "bvuge", Op::BvCompare)
      .Cases("bvslt", "bvsle", "bvsgt", "bvsge", Op::BvCompare)
      .Case("concat", Op::Concat)
      .Case("select", Op::Select)
      .Case("store", Op::Store)
      .Default(Op::None);
}

APInt shiftAmount(const APInt &A, unsigned W, bool &Beyond) {
  Beyond = A.uge(W);
  return Beyond ? APInt(W, 0) : A;
}

APInt binary(StringRef Name, const APInt &S, const APInt &T) {
  unsigned W = S.getBitWidth();
  bool Beyond = false;
  if (Name == "bvand")
    return S & T;
  if (Name == "bvor")
    return S | T;
  if (Name == "bvxor")
    return S ^ T;
  if (Name == "bvnand")
    return ~(S & T);
  if (Name == "bvnor")
    return ~(S | T);
  if (Name == "bvxnor")
    return ~(S ^ T);
  if (Name == "bvadd")
    return S + T;
  if (Name == "bvsub")
    return S - T;
  if (Name == "bvmul")
    return S * T;
  if (Name == "bvudiv")
    return udivT(S, T);
  if (Name == "bvurem")
    return uremT(S, T);
  if (Name == "bvsdiv")
    return sdivT(S, T);
  if (Name == "bvsrem")
    return sremT(S, T);
  if (Name == "bvsmod")
    return smodT(S, T);
  if (Name == "bvcomp")
    return APInt(1, S == T);
  APInt A = shiftAmount(T, W, Beyond);
  unsigned N = static_cast<unsigned>(A.getZExtValue());
  if (Name == "bvshl")
    return Beyond ? APInt(W, 0) : S.shl(N);
  if (Name == "bvlshr")
    return Beyond ? APInt(W, 0) : S.lshr(N);
  // bvashr
  return Beyond ? (S.isNegative() ? APInt::getAllOnes(W) : APInt(W, 0))
                : S.ashr(N);
}

bool compare(StringRef Name, const APInt &S, const APInt &T) {
  return StringSwitch<bool>(Name)
      .Case("bvult", S.ult(T))
      .Case("bvule", S.ule(T))
      .Case("bvugt", S.ugt(T))
      .Case("bvuge", S.uge(T))
      .Case("bvslt", S.slt(T))
      .Case("bvsle", S.sle(T))
      .Case("bvsgt", S.sgt(T))
      .Default(S.sge(T));
}

/// SMT-LIB's equality: of floating-point numbers, every NaN equals every
/// NaN and +0 differs from -0.
bool equal(const Value &A, const Value &B) {
  if (A.Kind == Sort::Bool)
    return A.B == B.B;
  if (A.Kind == Sort::Rounding)
    return A.RM == B.RM;
  if (A.Kind == Sort::Float && isNaNValue(A))
    return isNaNValue(B);
  return A.V == B.V;
}

} // namespace

bool ModelEvaluator::eval(const SExpr &E0, Value &Out) {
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
    if (!E->IsList) {
      bool Found;
      if (!literal(*E, Out, Found))
        return false;
      if (Found)
        return true;
      for (size_t K = Scope.size(); K-- > 0;)
        if (Scope[K].first == E->Text) {
          Out = Scope[K].second;
          return true;
        }
      auto It = Constants.find(E->Text);
      if (It != Constants.end()) {
        Out = It->second;
        return true;
      }
      if (const Function *M = modelFunction(E->Text))
        if (M->Params.empty()) {
          std::vector<Value> None;
          return apply(E->Text, *M, None, *E, Out);
        }
      if (!Error.empty())
        return false;
      return fail(*E, "unknown symbol '" + E->Text + "'");
    }
    if (E->isApp("ite") && E->Items.size() == 4) {
      Value C;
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

/// (_ NAME I...) or ((_ NAME I...) ARG...), of the FloatingPoint theory.
bool ModelEvaluator::evalIndexedFloat(const SExpr &E, Value &Out) {
  bool Constant = E.Items[0].isAtom("_");
  const SExpr &Indexed = Constant ? E : E.Items[0];
  std::vector<unsigned> Indices;
  for (size_t K = 2; K < Indexed.Items.size(); ++K) {
    unsigned I = 0;
    if (!parseNumber(Indexed.Items[K], I, MaxWidth))
      return fail(E, "a malformed index in " + Indexed.str());
    Indices.push_back(I);
  }
  std::vector<Value> Args;
  for (size_t K = 1; !Constant && K < E.Items.size(); ++K) {
    Value V;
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

bool ModelEvaluator::evalApp(const SExpr &E, Value &Out) {
  if (E.Items.empty())
    return fail(E, "an empty term");
  const SExpr &Head = E.Items[0];
  // (_ bvN W)
  if (Head.isAtom("_") && E.Items.size() == 3 && !E.Items[1].IsList &&
      StringRef(E.Items[1].Text).starts_with("bv")) {
    StringRef Digits = StringRef(E.Items[1].Text).drop_front(2);
    unsigned W = 0;
    if (Digits.empty() ||
        Digits.find_first_not_of("0123456789") != StringRef::npos ||
        !parseNumber(E.Items[2], W, MaxWidth) || !W ||
        Digits.size() > MaxWidth / 3)
      return fail(E, "a malformed literal " + E.str());
    APInt Big(static_cast<unsigned>(Digits.size() * 4 + 1), Digits, 10);
    if (Big.getActiveBits() > W)
      return fail(E, "a literal too large for its width: " + E.str());
    Out = Value::bitvec(Big.zextOrTrunc(W));
    return true;
  }
  if (Head.isAtom("let")) {
    if (E.Items.size() != 3 || !E.Items[1].IsList)
      return fail(E, "a let of the wrong shape");
    std::vector<std::pair<std::string, Value>> Bound;
    for (const SExpr &B : E.Items[1].Items) {
      if (!B.IsList || B.Items.size() != 2 || B.Items[0].IsList)
        return fail(B, "a let binding of the wrong shape");
      Value V;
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
  // ((_ extract I J) x), ((_ zero_extend N) x), ((as const S) v), ...
  if (Head.IsList) {
    if (Head.isApp("as") && Head.Items.size() == 3 &&
        Head.Items[1].isAtom("const") && E.Items.size() == 2) {
      Sort S;
      if (!parseSort(Head.Items[2], S))
        return false;
      if (S.Kind != Sort::Array)
        return fail(E, "a constant array of a sort that is not an array");
      auto N = std::make_shared<ArrayNode>();
      if (!eval(E.Items[1], N->Default))
        return false;
      if (!sortOf(N->Default, *S.Element))
        return fail(E, "a constant array of elements of the wrong sort");
      Out = Value();
      Out.Kind = Sort::Array;
      Out.A = std::move(N);
      return true;
    }
    // ((_ to_fp E S) ...), ((_ fp.to_sbv N) RM X) and the like.
    if (Head.isApp("_") && Head.Items.size() >= 3 && !Head.Items[1].IsList &&
        isIndexedFloatOperator(Head.Items[1].Text))
      return evalIndexedFloat(E, Out);
    if (!Head.isApp("_") || Head.Items.size() < 3 || Head.Items[1].IsList ||
        E.Items.size() != 2)
      return fail(E, "unknown operator " + Head.str());
    const std::string &Name = Head.Items[1].Text;
    unsigned I = 0, J = 0;
    if (!parseNumber(Head.Items[2], I, MaxWidth) ||
        (Head.Items.size() == 4 && !parseNumber(Head.Items[3], J, MaxWidth)) ||
        Head.Items.size() > 4)
      return fail(E, "a malformed index in " + Head.str());
    Value X;
    if (!eval(E.Items[1], X))
      return false;
    if (X.Kind != Sort::BitVec)
      return fail(E, Name + " of a value that is not a bit-vector");
    unsigned W = X.V.getBitWidth();
    if (Name == "extract" && Head.Items.size() == 4) {
      if (I >= W || J > I)
        return fail(E, "extract beyond its operand: " + Head.str());
      Out = Value::bitvec(X.V.extractBits(I - J + 1, J));
      return true;
    }
    if (Head.Items.size() != 3)
      return fail(E, "unknown operator " + Head.str());
    if (Name == "zero_extend" || Name == "sign_extend") {
      if (W + I > MaxWidth)
        return fail(E, "an extension wider than " + std::to_string(MaxWidth));
      Out = Value::bitvec(Name == "zero_extend" ? X.V.zext(W + I)
                                                : X.V.sext(W + I));
      return true;
    }
    if (Name == "repeat") {
      if (!I || uint64_t(W) * I > MaxWidth)
        return fail(E, "a repeat of no copy or wider than " +
                           std::to_string(MaxWidth));
      APInt R = X.V;
      for (unsigned K = 1; K < I; ++K)
        R = R.concat(X.V);
      Out = Value::bitvec(R);
      return true;
    }
    if (Name == "rotate_left" || Name == "rotate_right") {
      Out = Value::bitvec(Name == "rotate_left" ? X.V.rotl(I % W)
                                                : X.V.rotr(I % W));
      return true;
    }
    return fail(E, "unknown operator " + Head.str());
  }
  // (lambda ((x S)) BODY), an array as z3 prints some.
  if (Head.isAtom("lambda")) {
    if (E.Items.size() != 3 || !E.Items[1].IsList ||
        E.Items[1].Items.size() != 1 || !E.Items[1].Items[0].IsList ||
        E.Items[1].Items[0].Items.size() != 2 ||
        E.Items[1].Items[0].Items[0].IsList)
      return fail(E, "a lambda of other than one parameter");
    auto N = std::make_shared<ArrayNode>();
    N->Kind = ArrayNode::Function;
    N->Lambda = &E;
    Out = Value();
    Out.Kind = Sort::Array;
    Out.A = std::move(N);
    return true;
  }
  // (_ +zero E S), (_ NaN E S) and the like.
  if (Head.isAtom("_") && E.Items.size() >= 3 && !E.Items[1].IsList &&
      isIndexedFloatOperator(E.Items[1].Text))
    return evalIndexedFloat(E, Out);
  // (_ NAME 0): z3's reference to a helper constant it defines.
  if (Head.isAtom("_") && E.Items.size() == 3 && !E.Items[1].IsList &&
      E.Items[2].isAtom("0") && ModelDefs.count(E.Items[1].Text)) {
    const Function *M = modelFunction(E.Items[1].Text);
    if (!M || !M->Params.empty())
      return fail(E, "a reference to '" + E.Items[1].Text +
                         "', which the model does not define as a constant");
    std::vector<Value> None;
    return apply(E.Items[1].Text, *M, None, E, Out);
  }
  // (_ as-array F)
  if (Head.isAtom("_") && E.Items.size() == 3 &&
      E.Items[1].isAtom("as-array") && !E.Items[2].IsList) {
    if (!ModelDefs.count(E.Items[2].Text))
      return fail(E, "as-array of '" + E.Items[2].Text +
                         "', which the model does not define");
    auto N = std::make_shared<ArrayNode>();
    N->Kind = ArrayNode::Function;
    N->Name = E.Items[2].Text;
    Out = Value();
    Out.Kind = Sort::Array;
    Out.A = std::move(N);
    return true;
  }
  if (Head.IsList)
    return fail(E, "unknown operator " + Head.str());
  const std::string &Name = Head.Text;
  std::vector<Value> Args;
  Args.reserve(E.Items.size() - 1);
  Op O = opOf(Name);
  for (size_t K = 1; K < E.Items.size(); ++K) {
    Value V;
    if (!eval(E.Items[K], V))
      return false;
    Args.push_back(std::move(V));
  }
  auto AllOf = [&](Sort::KindTy Kind) {
    for (const Value &V : Args)
      if (V.Kind != Kind)
        return false;
    return true;
  };
  auto SameWidth = [&]() {
    if (!AllOf(Sort::BitVec))
      return false;
    for (const Value &V : Args)
      if (V.V.getBitWidth() != Args[0].V.getBitWidth())
        return false;
    return true;
  };
  switch (O) {
  case Op::Not:
    if (Args.size() != 1 || !AllOf(Sort::Bool))
      return fail(E, "not of the wrong arguments");
    Out = Value::boolean(!Args[0].B);
    return true;
  case Op::And:
  case Op::Or:
  case Op::Xor:
  case Op::Implies: {
    if (Args.empty() || !AllOf(Sort::Bool))
      return fail(E, Name + " of arguments that are not Booleans");
    bool R = Args[0].B;
    for (size_t K = 1; K < Args.size(); ++K) {
      bool B = Args[K].B;
      R = O == Op::And   ? (R && B)
          : O == Op::Or  ? (R || B)
          : O == Op::Xor ? (R != B)
                         : (!R || B);
    }
    // => is right-associative.
    if (O == Op::Implies) {
      R = Args.back().B;
      for (size_t K = Args.size() - 1; K-- > 0;)
        R = !Args[K].B || R;
    }
    Out = Value::boolean(R);
    return true;
  }
  case Op::Ite:
    return fail(E, "an ite of the wrong shape");
  case Op::Eq:
  case Op::Distinct: {
    if (Args.size() < 2)
      return fail(E, Name + " of fewer than two arguments");
    for (const Value &V : Args) {
      if (V.Kind == Sort::Array)
        return fail(E, "equality of arrays is not evaluated");
      if (V.Kind != Args[0].Kind ||
          (V.Kind == Sort::BitVec &&
           V.V.getBitWidth() != Args[0].V.getBitWidth()) ||
          (V.Kind == Sort::Float &&
           (V.EBits != Args[0].EBits || V.SBits != Args[0].SBits)))
        return fail(E, Name + " of arguments of different sorts");
    }
    bool R = true;
    if (O == Op::Eq) {
      for (size_t K = 1; K < Args.size(); ++K)
        R = R && equal(Args[0], Args[K]);
    } else {
      for (size_t K = 0; K < Args.size(); ++K)
        for (size_t L = K + 1; L < Args.size(); ++L)
          R = R && !equal(Args[K], Args[L]);
    }
    Out = Value::boolean(R);
    return true;
  }
  case Op::BvNot:
  case Op::BvNeg:
    if (Args.size() != 1 || !AllOf(Sort::BitVec))
      return fail(E, Name + " of the wrong arguments");
    Out = Value::bitvec(O == Op::BvNot ? ~Args[0].V : -Args[0].V);
    return true;
  case Op::BvBinary: {
    if (Args.size() < 2 || !SameWidth())
      return fail(E, Name + " of arguments that are not bit-vectors of one "
                            "width");
    bool Chain = Name == "bvand" || Name == "bvor" || Name == "bvxor" ||
                 Name == "bvadd" || Name == "bvmul";
    if (Args.size() > 2 && !Chain)
      return fail(E, Name + " of more than two arguments");
    APInt R = binary(Name, Args[0].V, Args[1].V);
    for (size_t K = 2; K < Args.size(); ++K)
      R = binary(Name, R, Args[K].V);
    Out = Value::bitvec(R);
    return true;
  }
  case Op::BvCompare:
    if (Args.size() != 2 || !SameWidth())
      return fail(E, Name + " of the wrong arguments");
    Out = Value::boolean(compare(Name, Args[0].V, Args[1].V));
    return true;
  case Op::Concat: {
    if (Args.size() < 2 || !AllOf(Sort::BitVec))
      return fail(E, "concat of the wrong arguments");
    uint64_t W = 0;
    for (const Value &V : Args)
      W += V.V.getBitWidth();
    if (W > MaxWidth)
      return fail(E, "a concat wider than " + std::to_string(MaxWidth));
    APInt R = Args[0].V;
    for (size_t K = 1; K < Args.size(); ++K)
      R = R.concat(Args[K].V);
    Out = Value::bitvec(R);
    return true;
  }
  case Op::Select:
    if (Args.size() != 2 || Args[0].Kind != Sort::Array ||
        Args[1].Kind != Sort::BitVec)
      return fail(E, "select of the wrong arguments");
    return select(Args[0], Args[1].V, E, Out);
  case Op::Store: {
    if (Args.size() != 3 || Args[0].Kind != Sort::Array ||
        Args[1].Kind != Sort::BitVec)
      return fail(E, "store of the wrong arguments");
    std::shared_ptr<const ArrayNode> Base = Args[0].A;
    if (Base->Chain >= MaxChain && Args[1].V.getBitWidth() <= 64) {
      // Fold the stores above the nearest table into a new one.
      auto T = std::make_shared<ArrayNode>();
      T->Kind = ArrayNode::Table;
      const ArrayNode *N = Base.get();
      std::vector<const ArrayNode *> Stores;
      while (N->Kind == ArrayNode::Store) {
        Stores.push_back(N);
        N = N->Parent.get();
      }
      if (N->Kind == ArrayNode::Table) {
        T->Entries = N->Entries;
        T->Parent = N->Parent;
      } else {
        T->Parent = Stores.back()->Parent;
      }
      for (size_t K = Stores.size(); K-- > 0;)
        T->Entries[Stores[K]->Index.getZExtValue()] = Stores[K]->Element;
      Base = std::move(T);
    }
    auto S = std::make_shared<ArrayNode>();
    S->Kind = ArrayNode::Store;
    S->Chain = Base->Kind == ArrayNode::Store ? Base->Chain + 1 : 1;
    S->Parent = std::move(Base);
    S->Index = Args[1].V;
    S->Element = std::move(Args[2]);
    Out = Value();
    Out.Kind = Sort::Array;
    Out.A = std::move(S);
    return true;
  }
  case Op::None:
    break;
  }
  if (isFloatOperator(Name)) {
    std::string Message;
    if (!applyFloatOperator(Name, Args, Out, Message))
      return fail(E, Message);
    return true;
  }
  // A function of the script or of the model.
  auto SF = ScriptFunctions.find(Name);
  if (SF != ScriptFunctions.end())
    return apply(Name, SF->second, Args, E, Out);
  if (!Constants.count(Name))
    if (const Function *MF = modelFunction(Name))
      return apply(Name, *MF, Args, E, Out);
  if (!Error.empty())
    return false;
  return fail(E, "unknown operator '" + Name + "'");
}

} // namespace quelmar
