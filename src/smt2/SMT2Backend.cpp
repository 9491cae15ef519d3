//===- SMT2Backend.cpp - The SMT-LIB 2 benchmark writer -------------------===//
//
// The script: a header with the list of its approximations, the definitions
// of every planned function in module order, and the goal, that some
// function has a run reaching one of its warns and none of its stops.
//
//===----------------------------------------------------------------------===//

#include "smt2/SMT2Backend.h"
#include "prepare/Markers.h"
#include "smt2/SMT2Naming.h"
#include "smt2/SMT2Plan.h"
#include "smt2/SMT2Terms.h"

#include "llvm/IR/Module.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace llvm;

namespace quelmar {

namespace {

/// Keeps what is written in memory, in chunks that are never moved or
/// copied again, until it is written out in one go.
class ChunkedBuffer : public raw_ostream {
public:
  ~ChunkedBuffer() override { flush(); }

  void writeTo(raw_ostream &OS) {
    flush();
    for (size_t K = 0; K < Chunks.size(); ++K)
      OS.write(Chunks[K].get(), K + 1 == Chunks.size() ? Used : ChunkSize);
  }

private:
  static constexpr size_t ChunkSize = 1 << 20;

  void write_impl(const char *Ptr, size_t Size) override {
    Total += Size;
    while (Size) {
      if (Chunks.empty() || Used == ChunkSize) {
        Chunks.emplace_back(new char[ChunkSize]);
        Used = 0;
      }
      size_t N = std::min(Size, ChunkSize - Used);
      std::memcpy(Chunks.back().get() + Used, Ptr, N);
      Used += N;
      Ptr += N;
      Size -= N;
    }
  }
  uint64_t current_pos() const override { return Total; }

  std::vector<std::unique_ptr<char[]>> Chunks;
  size_t Used = 0; ///< in the last chunk
  uint64_t Total = 0;
};

} // namespace

static unsigned placesOf(const std::vector<Approximation> &Approximations) {
  unsigned Places = 0;
  for (const Approximation &A : Approximations)
    Places += A.Count;
  return Places;
}

bool refuseInexact(const std::vector<Approximation> &Approximations,
                   const std::vector<std::string> &NotFollowed,
                   raw_ostream &Diag) {
  unsigned Places = placesOf(Approximations) + NotFollowed.size();
  if (!Places)
    return false;
  Diag << "quelmar: --strict: the script would not be exact (" << Places
       << (Places == 1 ? " approximation" : " approximations") << "):\n";
  for (const Approximation &A : Approximations) {
    Diag << "  ";
    printApproximation(Diag, A);
    Diag << "\n";
  }
  for (const std::string &What : NotFollowed)
    Diag << "  not followed: " << What << "\n";
  return true;
}

void writeApproximations(raw_ostream &Out,
                         const std::vector<Approximation> &Approximations,
                         const char *Exact,
                         const std::vector<std::string> &NotFollowed) {
  if (unsigned Places = placesOf(Approximations)) {
    Out << "; approximations (" << Places
        << "): the script allows runs that the program may not have\n";
    for (const Approximation &A : Approximations) {
      Out << ";   ";
      printApproximation(Out, A);
      Out << "\n";
    }
  } else {
    Out << "; approximations: none, " << Exact << "\n";
  }
  if (NotFollowed.empty())
    return;
  Out << "; not followed (" << NotFollowed.size()
      << "): the program may have runs that the script lacks, so an unsat "
         "is no proof\n";
  for (const std::string &What : NotFollowed)
    Out << ";   " << What << "\n";
}

void writeMemoryReading(raw_ostream &Out, const SMT2Options &Options,
                        bool Uses) {
  if (!Uses)
    return;
  if (Options.AccessOutsideGoesOn)
    Out << "; memory errors: an access outside every live object (null, out "
           "of bounds, freed; misaligned or through a poison pointer too) "
           "reads arbitrary bytes and writes none, a free of what is not a "
           "live heap block's start frees nothing, a memcpy between "
           "overlapping ranges writes arbitrary bytes, and the run goes on\n";
  if (Options.UninitNondet)
    Out << "; memory never written (of allocas, malloc and realloc) holds "
           "inputs of the run: each byte a value of its own, the same at "
           "every read, never undef or poison\n";
}

SMT2Backend::SMT2Backend(raw_ostream &Out, raw_ostream &Diag,
                         std::string InputName, SMT2Options Options,
                         ScriptForm Form)
    : Out(Out), Diag(Diag), InputName(std::move(InputName)), Options(Options),
      Form(Form) {}

Outcome SMT2Backend::write(Module &M) {
  // Plan every function first, so that a module that cannot be encoded
  // writes nothing at all.
  SMT2Names Names(M);
  MarkerNumbering Markers(Options.Markers);
  std::vector<FunctionPlan> Plans;
  if (Outcome Planned =
          planModule(M, Options.Entry, Names, Markers, Plans, Diag);
      Planned.failed())
    return Planned;

  // The body comes first: the list of what it approximates heads it.
  ChunkedBuffer BodyOut;
  ScriptText Body(BodyOut, Form);
  std::vector<Approximation> Approximations;
  const DataLayout &DL = M.getDataLayout();
  CheckWarns Added;
  ScriptTheories Uses;
  EncodingContext Encoding{
      Body, Names, DL, Markers, Options, Added, Approximations,
  };
  for (FunctionPlan &Plan : Plans) {
    assert(Added.Symbols.empty() &&
           "the warns a function adds are taken before the next one's");
    Uses |= encodeFunction(Encoding, Plan);
    Plan.Warns.insert(Plan.Warns.end(), Added.Symbols.begin(),
                      Added.Symbols.end());
    Added.Symbols.clear();
  }

  // Some function has a run that reaches one of its warns and none of its
  // stops or cuts: a run that ends within the bounds. Or, for the check of
  // the bounds, a run that reaches a cut and no stop.
  std::vector<std::string> Goals;
  for (const FunctionPlan &Plan : Plans) {
    const std::vector<std::string> &Reach =
        Options.CutCheck ? Plan.Cuts : Plan.Warns;
    if (Reach.empty())
      continue;
    std::vector<std::string> Avoid = Plan.Stops;
    if (!Options.CutCheck)
      Avoid.insert(Avoid.end(), Plan.Cuts.begin(), Plan.Cuts.end());
    std::string Goal = disjunction(Reach);
    if (!Avoid.empty())
      Goal = "(and " + Goal + " " + app("not", disjunction(Avoid)) + ")";
    Goals.push_back(Goal);
  }
  Body.comment("goal");
  Body.assertion(disjunction(Goals));
  Body.finish();

  if (Options.Strict &&
      refuseInexact(Approximations, Options.NotFollowed, Diag))
    return FailureKind::Unsupported;

  Out << "; quelmar " QUELMAR_VERSION " --smt2 benchmark of "
      << printableText(InputName) << "\n";
  Out << "(set-logic " << Uses.logic() << ")\n";
  writeApproximations(Out, Approximations,
                      "the script is exact for the bounds given",
                      Options.NotFollowed);
  writeMemoryReading(Out, Options, Uses.Arrays);
  if (!Options.Bounds.empty() || Options.CutCheck) {
    Out << "; unwound: "
        << (Options.Bounds.empty() ? std::string("nothing") : Options.Bounds)
        << "; a run that would go further reaches a cut (cut_<k>)\n";
    if (Options.CutCheck)
      Out << "; goal: a run that reaches a cut with no stop (unsat: the "
             "bounds cover every run)\n";
    else
      Out << "; goal: a run within the bounds that reaches a warn with no "
             "stop (a cut ends a run as a stop does; --unwind-check asks "
             "whether the bounds cover every run)\n";
  }
  if (Uses.Arrays && Uses.Floats)
    Out << "; logic: arrays, bit-vectors and floating point (QF_ABVFP, "
           "written ALL: z3 4.8 does not know that name)\n";
  if (Uses.OtherFormats)
    Out << "; cvc5 1.0 decides half, bfloat, fp128 and x86_fp80 arithmetic "
           "only with --fp-exp\n";
  Out << scriptFormLine(Form) << "\n";
  BodyOut.writeTo(Out);
  return Outcome::success();
}

} // namespace quelmar
