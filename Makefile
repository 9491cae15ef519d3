# Two entry points: `make demo` (set up, build, translate the bundled example)
# and `make check` (set up, build, run the whole test suite).
# CMAKE_ARGS go to the configuration of the main build, e.g.
# CMAKE_ARGS=-DQUELMAR_WERROR=ON (CMake keeps them in the build's cache).
BUILD ?= build
CMAKE_ARGS ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

SANITIZED ?= build-sanitized
FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 90
FUZZ_MODEL_SECONDS ?= 30

# The sources that follow .clang-format.
CLANG_FORMAT ?= clang-format-19
FORMATTED = $(shell find src include tests/unit tests/fuzz -name '*.cpp' -o -name '*.h' | sort)

.PHONY: setup build demo check check-sanitized fuzz bench verdicts format-check clean

setup:
	./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j

demo: build
	$(BUILD)/quelmar examples/demo.ll -o -

check: build
	ctest --test-dir $(BUILD) --output-on-failure

# The whole suite again, built with AddressSanitizer and UBSan, and with
# quelmar's asserts on.
check-sanitized: setup
	cmake -S . -B $(SANITIZED) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMAR_SANITIZE=ON -DQUELMAR_ASSERTIONS=ON
	cmake --build $(SANITIZED) -j
	ctest --test-dir $(SANITIZED) --output-on-failure

# A fixed-seed libFuzzer run over the fixtures (FUZZ_SECONDS long), then
# one over the model reader from a few solvers' models (FUZZ_MODEL_SECONDS
# long: every fault there is quelmar's).
fuzz: setup
	CC=clang-19 CXX=clang++-19 cmake -S . -B $(FUZZ) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMAR_FUZZ=ON
	cmake --build $(FUZZ) -j --target quelmar_fuzz quelmar_fuzz_model
	tests/fuzz/run.sh $(FUZZ)/quelmar_fuzz $(FUZZ_SECONDS)
	rm -rf $(FUZZ)/model-corpus && cp -r tests/fuzz/models $(FUZZ)/model-corpus
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp $(FUZZ)/quelmar_fuzz_model -seed=1 -max_total_time=$(FUZZ_MODEL_SECONDS) \
	  -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
	  -artifact_prefix=$(FUZZ)/ $(FUZZ)/model-corpus

# Speed and memory against LLVM's own tools on generated modules (figures,
# not a test). BENCH_ARGS="--sizes 100000 --runs 1" for a quick look.
# Then z3 and cvc5 on the bounded scripts of SV-COMP tasks in each form of
# --solver, and a sweep of read times (bench/solvers.py): by default two
# tasks, 10 s a run; BENCH_SOLVERS_ARGS= (empty) for every task of
# VERDICTS_DIR at --unwind 8 and 16, 60 s a run, 4 runs at a time.
BENCH_SOLVERS_ARGS ?= --only integerpromotion-3,sum01-1 --unwind 8 --timeout 10 --sweep 8,32
bench: build
	python3 bench/run.py --quelmar $(BUILD)/quelmar $(BENCH_ARGS)
	python3 bench/solvers.py --quelmar $(BUILD)/quelmar --check $(BUILD)/quelmar-check $(BENCH_SOLVERS_ARGS) $(VERDICTS_DIR)

# Verdicts of quelmar-check on the SV-COMP reachability tasks in VERDICTS_DIR,
# at each -O level of VERDICTS_OPT (figures, not a test): every task runs
# through quelmar-check as a user would run it, with its defaults: no
# --unwind (its engines find their bounds), --timeout 60. VERDICTS_ARGS="--only
# T1,T2 --list" for a few tasks and one line each; "--no-horn" gives
# quelmar-check --no-horn (no Horn clauses), "--replay" its --replay.
VERDICTS_DIR ?= ../shared/svcomp
VERDICTS_OPT ?= O1
# Tasks at a time (each runs its engines side by side).
VERDICTS_JOBS ?= 4
VERDICTS_TIMEOUT ?= 60
# quelmar-check's --unwind (empty: none, the engines find their bounds).
VERDICTS_UNWIND ?=
verdicts: build
	@for o in $(VERDICTS_OPT); do \
	  python3 bench/verdicts.py --check $(BUILD)/quelmar-check --opt $$o \
	    --jobs $(VERDICTS_JOBS) --timeout $(VERDICTS_TIMEOUT) $(if $(VERDICTS_UNWIND),--unwind $(VERDICTS_UNWIND)) \
	    $(VERDICTS_ARGS) $(VERDICTS_DIR) || exit 1; echo; \
	done

# Fails on any source that clang-format would change.
format-check: setup
	$(CLANG_FORMAT) --dry-run -Werror $(FORMATTED)

clean:
	rm -rf $(BUILD) $(SANITIZED) $(FUZZ)
