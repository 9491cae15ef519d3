# Two entry points: `make demo` (set up, build, translate the bundled example)
# and `make check` (set up, build, run the whole test suite).
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: setup build demo check clean

setup:
	./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j

demo: build
	$(BUILD)/quelmar examples/demo.ll -o -

check: build
	ctest --test-dir $(BUILD) --output-on-failure

clean:
	rm -rf $(BUILD)
