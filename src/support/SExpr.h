//===- SExpr.h - An SMT-LIB s-expression reader -----------------*- C++ -*-===//
//
// Reads SMT-LIB 2 text (a script, or the model a solver prints) into a tree
// of atoms and lists. Comments (';' to the end of the line) are skipped;
// '|quoted|' symbols lose their bars; string literals keep their quotes
// (with '""' inside one as a quote). Nesting is bounded, so that no input
// can exhaust the stack of the code that walks the tree. Never aborts: a
// text that is not a sequence of s-expressions is an error with its line.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_SEXPR_H
#define QUELMAR_SEXPR_H

#include "llvm/ADT/StringRef.h"

#include <string>
#include <vector>

namespace quelmar {

struct SExpr {
  /// An atom holds Text (a symbol, a keyword, a numeral, #x/#b literal, a
  /// string); a list holds Items.
  bool IsList = false;
  std::string Text;
  std::vector<SExpr> Items;
  /// The line the expression starts on, from 1.
  unsigned Line = 0;

  bool isAtom(llvm::StringRef T) const { return !IsList && Text == T; }
  /// A list whose first item is the atom Head.
  bool isApp(llvm::StringRef Head) const {
    return IsList && !Items.empty() && Items[0].isAtom(Head);
  }
  /// The expression as SMT-LIB text (one line), for messages.
  std::string str() const;
};

/// The deepest nesting read.
constexpr unsigned MaxSExprDepth = 20000;

/// Reads every top-level expression of Text into Out. Returns false with a
/// message (naming the line) in Error on unbalanced parentheses, an
/// unterminated string or quoted symbol, or nesting beyond MaxSExprDepth.
bool readSExprs(llvm::StringRef Text, std::vector<SExpr> &Out,
                std::string &Error, unsigned FirstLine = 1);

/// Skips blanks and comments from Pos; counts the lines passed in Line.
size_t skipBlanks(llvm::StringRef Text, size_t Pos, unsigned &Line);

/// The position just after the expression that starts at Pos (an atom, a
/// string, a quoted symbol or a balanced list), without building it;
/// npos when the text ends inside it or Pos is at a ')'. Counts lines.
size_t skipSExpr(llvm::StringRef Text, size_t Pos, unsigned &Line);

} // namespace quelmar

#endif
