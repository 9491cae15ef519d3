//===- ModelRead.cpp - A solver's model read into values ------------------===//

#include "explain/ModelRead.h"

#include "explain/ModelEvalFloat.h"
#include "support/Text.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringSwitch.h"

#include <algorithm>
#include <optional>
#include <tuple>

using namespace llvm;

namespace quelmar {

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

std::string ModelValue::str() const {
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

bool failAt(const SExpr &At, const std::string &Message, std::string &Error) {
  if (Error.empty())
    Error = "line " + std::to_string(At.Line) + ": " + Message;
  return false;
}

bool parseNumber(const SExpr &E, unsigned &N, unsigned Limit) {
  if (E.IsList || E.Text.empty() ||
      E.Text.find_first_not_of("0123456789") != std::string::npos ||
      E.Text.size() > 9)
    return false;
  N = static_cast<unsigned>(std::stoul(E.Text));
  return N <= Limit;
}

namespace {

/// The indices of a floating-point sort: (_ FloatingPoint E S) and its
/// other names; zero when E is none. False on malformed indices.
bool floatSortIndices(const SExpr &E, unsigned &EBits, unsigned &SBits) {
  EBits = SBits = 0;
  if (E.isApp("_") && E.Items.size() == 4 && E.Items[1].isAtom("FloatingPoint"))
    return parseNumber(E.Items[2], EBits, MaxEvalWidth) &&
           parseNumber(E.Items[3], SBits, MaxEvalWidth);
  if (!E.IsList)
    std::tie(EBits, SBits) = StringSwitch<std::pair<unsigned, unsigned>>(E.Text)
                                 .Case("Float16", {5, 11})
                                 .Case("Float32", {8, 24})
                                 .Case("Float64", {11, 53})
                                 .Case("Float128", {15, 113})
                                 .Default({0, 0});
  return true;
}

Sort sortOfKind(Sort::KindTy Kind) {
  Sort S;
  S.Kind = Kind;
  return S;
}

} // namespace

bool parseSort(const SExpr &E, Sort &S, std::string &Error) {
  if (E.isAtom("Bool")) {
    S = Sort();
    return true;
  }
  // z3 4.8 sometimes prints (_ BitVec N) as (_ bv N).
  if (E.isApp("_") && E.Items.size() == 3 &&
      (E.Items[1].isAtom("BitVec") || E.Items[1].isAtom("bv"))) {
    S = sortOfKind(Sort::BitVec);
    if (!parseNumber(E.Items[2], S.Width, MaxEvalWidth) || !S.Width)
      return failAt(E,
                    "a bit-vector sort of a width from 1 to " +
                        std::to_string(MaxEvalWidth) + " expected: " + E.str(),
                    Error);
    return true;
  }
  unsigned EBits = 0, SBits = 0;
  if (!floatSortIndices(E, EBits, SBits))
    return failAt(E, "a malformed floating-point sort " + E.str(), Error);
  if (EBits || SBits) {
    if (!floatFormat(EBits, SBits))
      return failAt(E, unsupportedFormat(EBits, SBits), Error);
    S = sortOfKind(Sort::Float);
    S.EBits = EBits;
    S.SBits = SBits;
    return true;
  }
  if (E.isAtom("RoundingMode")) {
    S = sortOfKind(Sort::Rounding);
    return true;
  }
  if (E.isApp("Array") && E.Items.size() == 3) {
    Sort I, V;
    if (!parseSort(E.Items[1], I, Error) || !parseSort(E.Items[2], V, Error))
      return false;
    if (I.Kind != Sort::BitVec)
      return failAt(E, "arrays are indexed by bit-vectors here: " + E.str(),
                    Error);
    S = sortOfKind(Sort::Array);
    S.Index = std::make_shared<Sort>(I);
    S.Element = std::make_shared<Sort>(V);
    return true;
  }
  return failAt(E, "unknown sort " + E.str(), Error);
}

bool parseDefinition(const SExpr &E, std::string &Name, Definition &F,
                     std::string &Error) {
  if (E.Items.size() != 5 || E.Items[1].IsList || !E.Items[2].IsList)
    return failAt(E, "a define-fun of the wrong shape: " + E.str(), Error);
  Name = E.Items[1].Text;
  F = Definition();
  for (const SExpr &P : E.Items[2].Items) {
    if (!P.IsList || P.Items.size() != 2 || P.Items[0].IsList)
      return failAt(P, "a parameter of the wrong shape: " + P.str(), Error);
    Sort S;
    if (!parseSort(P.Items[1], S, Error))
      return false;
    F.Params.emplace_back(P.Items[0].Text, S);
  }
  if (!parseSort(E.Items[3], F.Result, Error))
    return false;
  F.Body = &E.Items[4];
  return true;
}

bool parseLiteral(const SExpr &E, ModelValue &Out, bool &Found,
                  std::string &Error) {
  Found = true;
  const std::string &T = E.Text;
  if (T == "true" || T == "false") {
    Out = ModelValue::boolean(T == "true");
    return true;
  }
  if (T.size() > 2 && T[0] == '#' && (T[1] == 'x' || T[1] == 'b')) {
    bool Hex = T[1] == 'x';
    StringRef Digits = StringRef(T).drop_front(2);
    if (Digits.find_first_not_of(Hex ? "0123456789abcdefABCDEF" : "01") !=
        StringRef::npos)
      return failAt(E, "a malformed literal " + T, Error);
    uint64_t W = Digits.size() * (Hex ? 4 : 1);
    if (W > MaxEvalWidth)
      return failAt(E, "a literal wider than " + std::to_string(MaxEvalWidth),
                    Error);
    Out = ModelValue::bitvec(
        APInt(static_cast<unsigned>(W), Digits, Hex ? 16 : 2));
    return true;
  }
  if (std::optional<RoundingMode> RM = roundingModeNamed(T)) {
    Out = ModelValue::rounding(*RM);
    return true;
  }
  Found = false;
  return true;
}

bool isBitVecNumeral(const SExpr &E) {
  return E.isApp("_") && E.Items.size() == 3 && !E.Items[1].IsList &&
         StringRef(E.Items[1].Text).starts_with("bv");
}

bool parseBitVecNumeral(const SExpr &E, ModelValue &Out, std::string &Error) {
  StringRef Digits = StringRef(E.Items[1].Text).drop_front(2);
  unsigned W = 0;
  if (Digits.empty() ||
      Digits.find_first_not_of("0123456789") != StringRef::npos ||
      !parseNumber(E.Items[2], W, MaxEvalWidth) || !W ||
      Digits.size() > MaxEvalWidth / 3)
    return failAt(E, "a malformed literal " + E.str(), Error);
  APInt Big(static_cast<unsigned>(Digits.size() * 4 + 1), Digits, 10);
  if (Big.getActiveBits() > W)
    return failAt(E, "a literal too large for its width: " + E.str(), Error);
  Out = ModelValue::bitvec(Big.zextOrTrunc(W));
  return true;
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

/// The message of the text's first items at line At that are no model.
std::string notAModel(unsigned At, StringRef Found) {
  return "not a model: line " + std::to_string(At) +
         ": expected 'sat' or a list of define-fun, found " +
         printableText(Found.take_front(80));
}

std::string truncated(unsigned At) {
  return "the model is not complete SMT-LIB text: line " + std::to_string(At) +
         ": '(' without a matching ')' (the text ends "
         "inside it)";
}

/// The message of a solver's (error "...") answer.
std::string solverError(StringRef Item) {
  std::vector<SExpr> E;
  std::string ReadError;
  std::string Message;
  if (readSExprs(Item, E, ReadError) && E.size() == 1 && E[0].Items.size() > 1)
    Message = E[0].Items[1].Text;
  if (Message.size() >= 2 && Message.front() == '"' && Message.back() == '"')
    Message = Message.substr(1, Message.size() - 2);
  return "the solver reported an error: " + printableText(Message);
}

/// The answer of a solver without a model, or a word that is none.
std::string noModelWord(StringRef Word, unsigned At) {
  if (Word == "unsat" || Word == "unknown" || Word == "timeout")
    return "the solver answered '" + Word.str() + "': there is no model";
  return notAModel(At, Word);
}

} // namespace

/// A name may stand once among the definitions and once in a
/// (get-value ...) answer: `z3 -model` prints the model, then the answer
/// to the script's (get-value ...).
bool ModelReader::record(std::string &Name, bool Value, std::string &Error) {
  if (Name.size() >= 2 && Name.front() == '|' && Name.back() == '|')
    Name = Name.substr(1, Name.size() - 2);
  if ((Value ? Values : Defs).count(Name)) {
    Error = "not a model: '" + printableText(Name) + "' is defined twice";
    return false;
  }
  if (!Defs.count(Name) && !Values.count(Name))
    Order.push_back(Name);
  return true;
}

/// One item: "(define-fun NAME PARAMS SORT BODY)" or a (get-value ...)
/// answer's "(NAME TERM)", its items only counted here.
bool ModelReader::readItem(size_t Start, size_t End, unsigned At,
                           std::string &Error) {
  StringRef T = Text;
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
    std::string Name = Items[0].str();
    if (!record(Name, true, Error))
      return false;
    Values[Name] = {Items[1], At};
    return true;
  }
  StringRef Shown = T.slice(Start, std::min(End, Start + 80));
  if (Items.empty() || Items[0] != "define-fun") {
    Error = notAModel(At, Shown);
    return false;
  }
  if (Items.size() != 5 || Items[1].starts_with("(") ||
      !Items[2].starts_with("(")) {
    Error = "not a model: line " + std::to_string(At) +
            ": a define-fun of the wrong shape: " + printableText(Shown);
    return false;
  }
  std::string Name = Items[1].str();
  if (!record(Name, false, Error))
    return false;
  Defs[Name] = {T.slice(Start, End), At};
  return true;
}

/// A list of items from First to End, with z3's old "model" head or none.
bool ModelReader::readList(size_t First, size_t End, unsigned L,
                           std::string &Error) {
  StringRef T = Text;
  size_t P = First;
  if (atomAt(T, First) == "model")
    P = skipBlanks(T, First + strlen("model"), L);
  while (P < End && T[P] != ')') {
    unsigned ItemLine = L;
    size_t E = skipSExpr(T, P, L);
    if (E == StringRef::npos || E > End) {
      Error = truncated(ItemLine);
      return false;
    }
    if (T[P] != '(') {
      Error = notAModel(ItemLine, T.slice(P, E));
      return false;
    }
    if (!readItem(P, E, ItemLine, Error))
      return false;
    P = skipBlanks(T, E, L);
  }
  return true;
}

bool ModelReader::read(StringRef Model, std::string &Error) {
  Defs.clear();
  Values.clear();
  Functions.clear();
  Trees.clear();
  Order.clear();
  Text = Model.str();
  StringRef T = Text;
  bool Found = false;
  unsigned Line = 1;
  for (size_t Pos = skipBlanks(T, 0, Line); Pos < T.size();
       Pos = skipBlanks(T, Pos, Line)) {
    unsigned At = Line;
    if (T[Pos] == ')') {
      Error = "the model is not complete SMT-LIB text: line " +
              std::to_string(At) + ": ')' without a matching '('";
      return false;
    }
    size_t End = skipSExpr(T, Pos, Line);
    if (End == StringRef::npos) {
      Error = truncated(At);
      return false;
    }
    StringRef Item = T.slice(Pos, End);
    Pos = End;
    if (Item.front() != '(') {
      // z3 4.8 answers "unsupported" to (set-logic QF_ABVFP), and goes on.
      // A bare sat is the whole answer to a script without inputs, which
      // asks for no values: a model that gives nothing.
      if (Item == "sat" || Item == "unsupported") {
        Found |= Item == "sat";
        continue;
      }
      Error = noModelWord(Item, At);
      return false;
    }
    unsigned L = At;
    size_t First = skipBlanks(T, Item.data() - T.data() + 1, L);
    StringRef Head = atomAt(T, First);
    if (Head == "error") {
      Error = solverError(Item);
      return false;
    }
    size_t Start = Item.data() - T.data();
    if (!(Head == "define-fun" ? readItem(Start, End, At, Error)
                               : readList(First, End, L, Error)))
      return false;
    Found = true;
  }
  if (!Found) {
    Error = "no model in the text (expected the answer to (get-model))";
    return false;
  }
  return true;
}

bool ModelReader::readTree(const std::pair<StringRef, unsigned> &At,
                           const SExpr *&Tree, std::string &ReadError) {
  auto Read = std::make_unique<std::vector<SExpr>>();
  if (!readSExprs(At.first, *Read, ReadError, At.second) || Read->size() != 1)
    return false;
  Tree = &Read->front();
  Trees.push_back(std::move(Read));
  return true;
}

const Definition *ModelReader::definition(StringRef Name, std::string &Error) {
  auto Done = Functions.find(Name);
  if (Done != Functions.end())
    return &Done->second;
  auto It = Defs.find(Name);
  if (It == Defs.end())
    return nullptr;
  const SExpr *Tree = nullptr;
  std::string ReadError;
  if (!readTree(It->second, Tree, ReadError)) {
    if (Error.empty())
      Error = "the model's definition of '" + Name.str() +
              "': " + (ReadError.empty() ? "not one expression" : ReadError);
    return nullptr;
  }
  std::string Defined;
  Definition F;
  if (!parseDefinition(*Tree, Defined, F, Error))
    return nullptr;
  return &(Functions[Name] = F);
}

bool ModelReader::valueTerm(StringRef Name, const SExpr *&Term,
                            std::string &Error) {
  std::string ReadError;
  if (readTree(Values.find(Name)->second, Term, ReadError))
    return true;
  Error = "the model's value of '" + printableText(Name) +
          "': " + (ReadError.empty() ? "not one term" : ReadError);
  return false;
}

} // namespace quelmar
