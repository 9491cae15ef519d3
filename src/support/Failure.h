//===- Failure.h - What kind of failure a stage ended with ------*- C++ -*-===//
//
// A stage that can fail writes its message and returns an Outcome: success,
// or the kind of the failure, which the driver turns into the exit status.
//
//===----------------------------------------------------------------------===//

#ifndef QUELMAR_FAILURE_H
#define QUELMAR_FAILURE_H

#include <cassert>
#include <optional>

namespace quelmar {

/// Why a run wrote no output.
enum class FailureKind : unsigned char {
  /// The command line, or an input that cannot be read, is not a valid
  /// module, or does not fit the options (a function or loop it names).
  BadInput,
  /// A construct that is not translated: a refusal that no bound lifts
  /// (an instruction without an encoding, --strict, --horn's refusals,
  /// --max-instructions).
  Unsupported,
  /// A loop or a recursion without a bound: --unwind lifts it.
  NeedsBound,
  /// A fault of quelmar itself.
  Internal,
};

/// The result of a stage: success, or the kind of its failure, whose
/// message is already written.
class [[nodiscard]] Outcome {
public:
  Outcome(FailureKind Kind) : Kind(Kind) {}
  static Outcome success() { return Outcome(); }

  bool failed() const { return Kind.has_value(); }
  FailureKind kind() const {
    assert(Kind && "a success has no kind of failure");
    return *Kind;
  }

private:
  Outcome() = default;
  std::optional<FailureKind> Kind;
};

} // namespace quelmar

#endif
