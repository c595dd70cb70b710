# A thin front to the CMake presets. Each goal first installs the packages that it lacks.

MAKEFLAGS += --no-print-directory
.NOTPARALLEL:
.PHONY: run test examples sanitize fuzz bench lint clean

FUZZ_SECONDS = 600
BENCH_FLAGS = --benchmark_enable_random_interleaving

# $(call build,<preset>[,<target>])
build = cmake --preset $(1) && cmake --build build/$(1) $(if $(2),--target $(2))
sources = find crates bench fuzz examples -name

# Only the resource definition goes to standard output, so that it can be piped.
run:
	@scripts/install-packages build
	@($(call build,release)) >&2
	@build/release/crates/bouncerherd/schemadump

test:
	scripts/install-packages build test
	$(call build,test)
	ctest --preset test

examples:
	scripts/install-packages build examples
	$(call build,release)
	rm -rf build/installed
	cmake --install build/release --prefix build/installed
	cmake -S examples -B build/examples -G Ninja -DCMAKE_PREFIX_PATH="$(CURDIR)/build/installed"
	cmake --build build/examples
	examples/run build/examples

sanitize:
	scripts/install-packages build test sanitize
	$(call build,sanitize)
	ctest --preset sanitize

fuzz:
	scripts/install-packages build test sanitize
	$(call build,sanitize,herd_fuzz)
	mkdir -p build/corpus
	build/sanitize/fuzz/herd_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -verbosity=0 \
	    -print_funcs=0 -print_final_stats=1 -artifact_prefix=build/ \
	    build/corpus fuzz/seeds crates/bouncerherd/tests/fixtures

bench:
	scripts/install-packages build bench
	$(call build,bench,herd_bench)
	build/bench/bench/herd_bench $(BENCH_FLAGS)

# The examples are a project of their own, so clang-tidy is told where their headers are.
lint:
	scripts/install-packages build test bench lint
	$(sources) '*.?pp' | xargs clang-format-19 --dry-run --Werror
	cmake --preset lint
	$(sources) '*.cpp' | xargs -n 1 -P "$$(nproc)" clang-tidy-19 --quiet -p build/lint \
	    $(patsubst %,--extra-arg=-I"$(CURDIR)/%",$(wildcard crates/*/include))

clean:
	rm -rf build
