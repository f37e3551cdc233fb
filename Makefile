.PHONY: build test configure

build: configure
	@ninja -C build images

test: configure
	@ninja -C build
	@ctest --test-dir build --output-on-failure -j $(shell nproc)

configure:
	@test -f build/build.ninja || cmake -S . -B build -G Ninja
