# make test   bootstrap, build, run every test under Wine (what CI runs)
# make demo   bootstrap, build, run the demo script and the control gallery (screenshots in out/)
# make build  bootstrap and build only
# make fuzz   bootstrap (with clang), build, run every fuzz target for a bounded time
# make dist   bootstrap, build, and the release archive out/kelui-VERSION.zip
BUILD ?= build
JOBS  ?= $(shell nproc)
# Several build trees (one per developer task) may share one dependency build.
KEL_DEPS_DIR ?= $(abspath $(BUILD))/deps
export KEL_BUILD_DIR := $(abspath $(BUILD))
export KEL_DEPS_DIR

.PHONY: all bootstrap configure build test demo fuzz dist clean

all: build

bootstrap:
	@scripts/bootstrap.sh

$(BUILD)/CMakeCache.txt: | bootstrap
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
	      -DKEL_DEPS_PREFIX=$(KEL_DEPS_DIR)/prefix

configure: bootstrap $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	scripts/wine-env.sh session ctest --test-dir $(BUILD) --output-on-failure --timeout 600 -j$(JOBS)

demo: build
	scripts/wine-env.sh session scripts/demo.sh

fuzz: build
	@scripts/bootstrap.sh --fuzz
	scripts/wine-env.sh session scripts/fuzz.sh

dist: build
	scripts/dist.sh $(BUILD) out

clean:
	rm -rf $(BUILD)
