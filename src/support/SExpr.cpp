//===- SExpr.cpp - An SMT-LIB s-expression reader -------------------------===//

#include "support/SExpr.h"

using namespace llvm;

namespace quelmar {

std::string SExpr::str() const {
  if (!IsList)
    return Text;
  std::string Out = "(";
  for (size_t K = 0; K < Items.size(); ++K) {
    if (K)
      Out += ' ';
    Out += Items[K].str();
    if (Out.size() > 200)
      return Out.substr(0, 197) + "...";
  }
  return Out + ")";
}

namespace {

bool isBlank(char C) {
  return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f' ||
         C == '\v';
}

bool endsAtom(char C) {
  return isBlank(C) || C == '(' || C == ')' || C == ';' || C == '"' || C == '|';
}

} // namespace

size_t skipBlanks(StringRef Text, size_t Pos, unsigned &Line) {
  while (Pos < Text.size()) {
    char C = Text[Pos];
    if (C == '\n')
      ++Line;
    if (C == ';') {
      while (Pos < Text.size() && Text[Pos] != '\n')
        ++Pos;
      continue;
    }
    if (!isBlank(C))
      break;
    ++Pos;
  }
  return Pos;
}

size_t skipSExpr(StringRef Text, size_t Pos, unsigned &Line) {
  size_t Depth = 0, N = Text.size();
  while (Pos < N) {
    char C = Text[Pos];
    if (C == '\n') {
      ++Line;
      ++Pos;
    } else if (isBlank(C)) {
      ++Pos;
    } else if (C == ';') {
      while (Pos < N && Text[Pos] != '\n')
        ++Pos;
    } else if (C == '(') {
      ++Depth;
      ++Pos;
    } else if (C == ')') {
      if (!Depth)
        return StringRef::npos;
      ++Pos;
      if (!--Depth)
        return Pos;
    } else if (C == '|' || C == '"') {
      ++Pos;
      for (;;) {
        if (Pos >= N)
          return StringRef::npos;
        if (Text[Pos] == '\n')
          ++Line;
        if (Text[Pos] == C) {
          if (C == '"' && Pos + 1 < N && Text[Pos + 1] == '"') {
            Pos += 2;
            continue;
          }
          break;
        }
        ++Pos;
      }
      ++Pos;
      if (!Depth)
        return Pos;
    } else {
      while (Pos < N && !endsAtom(Text[Pos]))
        ++Pos;
      if (!Depth)
        return Pos;
    }
  }
  return StringRef::npos;
}

bool readSExprs(StringRef Text, std::vector<SExpr> &Out, std::string &Error,
                unsigned FirstLine) {
  // The lists being read, innermost last; the top level is Out itself.
  std::vector<SExpr> Open;
  unsigned Line = FirstLine;
  auto Fail = [&](unsigned At, const std::string &What) {
    Error = "line " + std::to_string(At) + ": " + What;
    return false;
  };
  auto Add = [&](SExpr E) {
    if (Open.empty())
      Out.push_back(std::move(E));
    else
      Open.back().Items.push_back(std::move(E));
  };
  size_t K = 0, N = Text.size();
  while (K < N) {
    char C = Text[K];
    if (C == '\n') {
      ++Line;
      ++K;
    } else if (isBlank(C)) {
      ++K;
    } else if (C == ';') {
      while (K < N && Text[K] != '\n')
        ++K;
    } else if (C == '(') {
      if (Open.size() >= MaxSExprDepth)
        return Fail(Line, "expressions nested more than " +
                              std::to_string(MaxSExprDepth) + " deep");
      SExpr L;
      L.IsList = true;
      L.Line = Line;
      Open.push_back(std::move(L));
      ++K;
    } else if (C == ')') {
      if (Open.empty())
        return Fail(Line, "')' without a matching '('");
      SExpr L = std::move(Open.back());
      Open.pop_back();
      Add(std::move(L));
      ++K;
    } else if (C == '|' || C == '"') {
      SExpr A;
      A.Line = Line;
      size_t Start = K++;
      for (;;) {
        if (K >= N)
          return Fail(A.Line, C == '|' ? "a quoted symbol is not closed"
                                       : "a string literal is not closed");
        if (Text[K] == '\n')
          ++Line;
        if (Text[K] == C) {
          // "" inside a string literal is one quote.
          if (C == '"' && K + 1 < N && Text[K + 1] == '"') {
            K += 2;
            continue;
          }
          break;
        }
        ++K;
      }
      A.Text = C == '|' ? Text.slice(Start + 1, K).str()
                        : Text.slice(Start, K + 1).str();
      ++K;
      Add(std::move(A));
    } else {
      SExpr A;
      A.Line = Line;
      size_t Start = K;
      while (K < N && !endsAtom(Text[K]))
        ++K;
      A.Text = Text.slice(Start, K).str();
      Add(std::move(A));
    }
  }
  if (!Open.empty())
    return Fail(Open.back().Line,
                "'(' without a matching ')' (the text ends inside it)");
  return true;
}

} // namespace quelmar
