# A thin front to the CMake presets. Each goal first installs the packages that it lacks.

MAKEFLAGS += --no-print-directory
.NOTPARALLEL:
.PHONY: run test clean

# $(call build,<preset>[,<target>])
build = cmake --preset $(1) && cmake --build build/$(1) $(if $(2),--target $(2))

# Only the resource definition goes to standard output, so that it can be piped.
run:
	@scripts/install-packages build
	@($(call build,release)) >&2
	@build/release/crates/bouncerherd/schemadump

test:
	scripts/install-packages build test
	$(call build,test)
	ctest --preset test

clean:
	rm -rf build
