//===- Induction.cpp - The step of k-induction ----------------------------===//
//
// The parts of the entry are encoded once, as for the Horn clauses; the
// step has a copy of each for each pass, its symbols renamed with the
// pass's prefix (p<I>_<K>~), so that no text is encoded twice. Which part
// pass I runs is at~I~K: one of them for the first pass, from any state,
// and for each pass after it, the cut point that the last one reached with
// no warn and no stop (on~I~K). The values and memory handed on at an exit
// are those that the next pass's part starts from. Each copy's assertions
// hold only where its pass runs it.
//
// Why unsat is a proof, with the argument in full in docs/loops.md: a run
// that reaches a warn with no stop, in its pass N, and none before, has a
// shortest such run; if N is at most K+1, its passes from the start are a
// model; if not, its last K+1 passes start at a loop's header in a state
// that the first pass's free state takes in. A shortest run never starts
// two passes at one cut point in one state (the run from the second one on
// could start at the first), so the starts of the passes at each cut point
// are pairwise distinct.
//
//===----------------------------------------------------------------------===//

#include "horn/Induction.h"
#include "horn/HornFunction.h"
#include "smt2/SMT2Backend.h"
#include "smt2/SMT2Terms.h"

#include "llvm/ADT/StringSet.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/raw_ostream.h"

using namespace llvm;

namespace quelmar {

namespace {

/// The longest step written, in lines: some 200 MB of script.
const uint64_t MaxLines = 2000000;

bool delimits(char C) {
  return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '(' ||
         C == ')';
}

/// Term with Prefix before each of its symbols that Names holds; quoted
/// symbols and string literals stay as they are.
std::string renamed(StringRef Term, const StringSet<> &Names,
                    const std::string &Prefix) {
  std::string Out;
  Out.reserve(Term.size() + Term.size() / 4);
  size_t I = 0;
  while (I < Term.size()) {
    char C = Term[I];
    if (C == '|' || C == '"') {
      size_t End = Term.find(C, I + 1);
      End = End == StringRef::npos ? Term.size() : End + 1;
      Out += Term.slice(I, End);
      I = End;
      continue;
    }
    if (delimits(C)) {
      Out += C;
      ++I;
      continue;
    }
    size_t End = I;
    while (End < Term.size() && !delimits(Term[End]) && Term[End] != '|' &&
           Term[End] != '"')
      ++End;
    StringRef Token = Term.slice(I, End);
    if (Names.count(Token))
      Out += Prefix;
    Out += Token;
    I = End;
  }
  return Out;
}

/// The step script's body: the copies of the parts, pass by pass.
class StepWriter {
public:
  StepWriter(const std::vector<HornScript::PartRecord> &Parts, unsigned K)
      : Parts(Parts), K(K) {
    for (const HornScript::PartRecord &R : Parts) {
      Names.emplace_back();
      for (const ScriptLine &L : R.Encoding.Script.Lines)
        if (L.Kind != ScriptLine::Assert)
          Names.back().insert(L.Name);
    }
  }

  /// The body, or false where the parts do not fit together (a fault of
  /// quelmar's own).
  bool write(std::string &Body);

private:
  static std::string numbered(const char *What, unsigned I, unsigned C) {
    return std::string(What) + "~" + std::to_string(I) + "~" +
           std::to_string(C);
  }
  /// The copy of Term in pass I's copy of part C.
  std::string in(unsigned I, unsigned C, StringRef Term) const {
    return renamed(Term, Names[C],
                   "p" + std::to_string(I) + "_" + std::to_string(C) + "~");
  }
  std::vector<std::string> in(unsigned I, unsigned C,
                              const std::vector<std::string> &Terms) const {
    std::vector<std::string> Out;
    for (const std::string &T : Terms)
      Out.push_back(in(I, C, T));
    return Out;
  }
  /// What part C starts from: its values, then its memory.
  std::vector<std::string> start(unsigned I, unsigned C) const {
    std::vector<std::string> Start = in(I, C, Parts[C].Arguments.Inputs);
    std::vector<std::string> Memory = in(I, C, Parts[C].Encoding.MemoryIn);
    Start.insert(Start.end(), Memory.begin(), Memory.end());
    return Start;
  }
  /// Whether pass I has a copy of part C: only the first pass may start
  /// at the first block, which no edge enters.
  bool copied(unsigned I, unsigned C) const { return C > 0 || I == 1; }
  bool writeCopy(unsigned I, unsigned C, raw_string_ostream &OS);

  const std::vector<HornScript::PartRecord> &Parts;
  unsigned K;
  std::vector<StringSet<>> Names;
};

bool StepWriter::writeCopy(unsigned I, unsigned C, raw_string_ostream &OS) {
  const HornScript::PartRecord &R = Parts[C];
  const PartEncoding &E = R.Encoding;
  std::string At = numbered("at", I, C);
  OS << "; pass " << I << ": the part from " << (C ? "the loop at " : "")
     << R.Where << "\n";
  // The edges into C from the parts of the last pass.
  std::vector<std::pair<unsigned, unsigned>> From;
  for (unsigned D = 0; I > 1 && D < Parts.size(); ++D)
    if (copied(I - 1, D))
      for (unsigned X = 0; X < Parts[D].ExitTo.size(); ++X)
        if (Parts[D].ExitTo[X] == C)
          From.push_back({D, X});
  if (I == 1) {
    OS << "(declare-fun " << At << " () Bool)\n";
  } else {
    std::vector<std::string> Reached;
    for (auto [D, X] : From)
      Reached.push_back(
          conjunction({numbered("on", I - 1, D),
                       in(I - 1, D, Parts[D].Encoding.ExitReached[X])}));
    OS << "(define-fun " << At << " () Bool " << disjunction(Reached) << ")\n";
  }
  for (const ScriptLine &L : E.Script.Lines) {
    std::string Name = L.Kind == ScriptLine::Assert ? "" : in(I, C, L.Name);
    switch (L.Kind) {
    case ScriptLine::Declare:
      OS << "(declare-fun " << Name << " () " << L.Sort << ")\n";
      break;
    case ScriptLine::Define:
      OS << "(define-fun " << Name << " () " << L.Sort << " "
         << in(I, C, L.Term) << ")\n";
      break;
    case ScriptLine::Assert:
      OS << "(assert (=> " << At << " " << in(I, C, L.Term) << "))\n";
      break;
    }
  }
  // What the last pass hands on is what this one starts from.
  std::vector<std::string> Start = start(I, C);
  for (auto [D, X] : From) {
    std::vector<std::string> Handed = in(I - 1, D, Parts[D].Arguments.Exits[X]);
    if (Handed.size() != Start.size())
      return false;
    std::vector<std::string> Same;
    for (size_t J = 0; J < Start.size(); ++J)
      Same.push_back("(= " + Start[J] + " " + Handed[J] + ")");
    OS << "(assert (=> "
       << conjunction({numbered("on", I - 1, D),
                       in(I - 1, D, Parts[D].Encoding.ExitReached[X])})
       << " " << conjunction(Same) << "))\n";
  }
  std::string Warned = disjunction(in(I, C, E.Warns));
  std::string Stopped = disjunction(in(I, C, E.Stops));
  OS << "(define-fun " << numbered("warn", I, C) << " () Bool "
     << conjunction({At, Warned, negation(Stopped)}) << ")\n";
  OS << "(define-fun " << numbered("on", I, C) << " () Bool "
     << conjunction({At, negation(Warned), negation(Stopped)}) << ")\n";
  return true;
}

bool StepWriter::write(std::string &Body) {
  raw_string_ostream OS(Body);
  for (unsigned I = 1; I <= K + 1; ++I)
    for (unsigned C = 0; C < Parts.size(); ++C)
      if (copied(I, C) && !writeCopy(I, C, OS))
        return false;
  // The first pass runs one part.
  std::vector<std::string> First;
  for (unsigned C = 0; C < Parts.size(); ++C)
    First.push_back(numbered("at", 1, C));
  OS << "; the first pass starts at one cut point\n(assert "
     << disjunction(First) << ")\n";
  for (unsigned C = 0; C < Parts.size(); ++C)
    for (unsigned D = C + 1; D < Parts.size(); ++D)
      OS << "(assert (not (and " << First[C] << " " << First[D] << ")))\n";
  // No two passes start at one cut point in one state.
  OS << "; the passes that start at one loop's header start in distinct "
        "states\n";
  for (unsigned C = 1; C < Parts.size(); ++C)
    for (unsigned I = 1; I <= K + 1; ++I)
      for (unsigned J = I + 1; J <= K + 1; ++J) {
        std::vector<std::string> A = start(I, C), B = start(J, C), Same;
        for (size_t X = 0; X < A.size(); ++X)
          Same.push_back("(= " + A[X] + " " + B[X] + ")");
        OS << "(assert (=> (and " << numbered("at", I, C) << " "
           << numbered("at", J, C) << ") " << negation(conjunction(Same))
           << "))\n";
      }
  // The goal: a warn in the last pass, or in any from the start.
  auto Warns = [&](unsigned I) {
    std::vector<std::string> Any;
    for (unsigned C = 0; C < Parts.size(); ++C)
      if (copied(I, C))
        Any.push_back(numbered("warn", I, C));
    return disjunction(Any);
  };
  std::vector<std::string> Early;
  for (unsigned I = 1; I <= K; ++I)
    Early.push_back(Warns(I));
  OS << "; goal\n(assert "
     << disjunction({Warns(K + 1), conjunction({First[0], disjunction(Early)})})
     << ")\n(check-sat)\n";
  return true;
}

} // namespace

Outcome writeInductionStep(Module &M, raw_ostream &Out, raw_ostream &Diag,
                           const std::string &InputName,
                           const SMT2Options &Options,
                           ArrayRef<Function *> Summarized, unsigned K) {
  if (!Options.Entry) {
    Diag << "quelmar: --kinduction needs --entry\n";
    return FailureKind::BadInput;
  }
  Function &Entry = *const_cast<Function *>(Options.Entry);
  if (!Summarized.empty()) {
    Diag << "quelmar: --kinduction: the function '"
         << printableText(Summarized.front()->getName())
         << "' may call itself again; the step follows no recursion (the "
            "bounded check and --horn can)\n";
    return FailureKind::Unsupported;
  }
  std::vector<HornScript::PartRecord> Parts;
  HornScript S{M, Diag, Options, Summarized};
  S.Mode = "--kinduction";
  S.Parts = &Parts;
  if (!runFunctions(S, Entry))
    return S.Failure;
  std::vector<Approximation> Listed = listedOnce(S.Approximations);
  if (Options.Strict && refuseInexact(Listed, Options.NotFollowed, Diag))
    return FailureKind::Unsupported;
  // Each pass copies the parts: a step much longer than any solver takes
  // in is refused before it is made.
  uint64_t Lines = 0;
  for (const HornScript::PartRecord &R : Parts)
    Lines += R.Encoding.Script.Lines.size();
  if (Lines * (uint64_t(K) + 1) > MaxLines) {
    Diag << "quelmar: --kinduction: " << K + 1 << " passes of the parts make "
         << Lines * (uint64_t(K) + 1) << " lines of script, more than "
         << MaxLines << "\n";
    return FailureKind::Unsupported;
  }
  std::string Body;
  if (!StepWriter(Parts, K).write(Body)) {
    Diag << "quelmar: --kinduction: internal error: a part hands on other "
            "values than the next one starts from\n";
    return FailureKind::Internal;
  }

  Out << "; quelmar " QUELMAR_VERSION " --smt2 --kinduction " << K
      << " benchmark of " << printableText(InputName) << "\n";
  // z3 4.8 reads no constant arrays, which the memory of a part that
  // starts from a given state holds, under QF_ABV; under ALL it does.
  writeHead(Out, S, S.Uses.Arrays ? "ALL" : S.Uses.logic(), "",
            S.Uses.Arrays ? "bit-vectors and arrays (written ALL: z3 4.8 "
                            "reads no constant arrays under QF_ABV)"
                          : nullptr,
            Listed, "the step is exact for its passes");
  Out << "; kinduction: " << K
      << "; a pass goes from a cut point (the first block, a loop's header) "
         "to the next, a warn or the end of the run; unsat means that no "
         "run of any length reaches a warn without a stop; sat is no "
         "answer\n";
  Out << "; goal: " << K + 1
      << " passes from any state at a loop's header, the first " << K
      << " reaching the next cut point with no warn and no stop, the last "
         "a warn with no stop; or at most "
      << K + 1
      << " passes from the start, the last reaching a warn (the passes at "
         "one header start in distinct states)\n";
  for (const HornScript::PartRecord &R : Parts)
    Out << "; cut point " << R.K << ": " << R.Where << "\n";
  Out << Body;
  return Outcome::success();
}

} // namespace quelmar
