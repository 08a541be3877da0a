JOBS ?= $(shell nproc)

.PHONY: build run test bench sanitize format packages

build: packages
	cmake --preset release -DBUILD_TESTING=OFF
	cmake --build --preset release -j $(JOBS)

run: build
	build/release/bin/kovalt '{sample}/示例公路/示例清单标段.zvp'

test: packages
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

bench: build
	build/release/bin/kovalt-bench

sanitize: packages
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

format: packages
	scripts/format.sh

packages:
	@scripts/install-packages.sh
