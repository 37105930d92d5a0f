# The commands of the README: `make demo`, `make test` and `make install`.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

# One step after the other: the package installs come before the build that
# needs them, and cmake runs the build's own jobs in parallel.
.NOTPARALLEL:

.PHONY: all build programs test demo install deps test-deps clean format

all: build

# What building and running need; `make test` adds what the tests need.
deps:
	scripts/install-deps.sh

test-deps: deps
	scripts/install-test-deps.sh

build:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Only the programs and their data files: no tests, no benchmarks.
programs:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target programs

# --no-tests=error: a build that found no GoogleTest must not pass for a green run.
test: deps test-deps build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

demo: deps programs
	scripts/run-demo.sh $(BUILD)

# Stripped: the symbols stay in the build tree for a debugger.
install: deps programs
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize
