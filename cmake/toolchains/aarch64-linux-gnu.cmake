# ARM64 Linux with Debian's cross compiler against Debian's ARM64 multi-arch packages (Qt,
# fontconfig and the C library in /usr/lib/aarch64-linux-gnu, installed beside the native ones);
# the programs run under qemu-user, which finds the ARM64 loader and libraries there by itself.
# Qt's code generators (moc, uic, rcc) are the native ones, shared by both architectures.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
# Packages and libraries only from the ARM64 folders (and the architecture-free ones beside them);
# pkg-config likewise.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /usr/include/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
