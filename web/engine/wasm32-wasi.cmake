# Cross-compiling the engine with clang for WebAssembly, against Debian's
# wasi-libc and libc++ for wasm32, which clang finds by itself for this
# target: no sysroot is needed or wanted.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# A test executable would need an entry point that the engine does not have.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
