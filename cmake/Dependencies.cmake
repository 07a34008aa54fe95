# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
# The local server's players.
find_package(SQLiteCpp REQUIRED)

# msgpack-c, header-only; used without Boost.
find_path(MSGPACK_INCLUDE_DIR msgpack.hpp REQUIRED)
add_library(fw_msgpack INTERFACE)
target_include_directories(fw_msgpack SYSTEM INTERFACE ${MSGPACK_INCLUDE_DIR})
target_compile_definitions(fw_msgpack INTERFACE MSGPACK_NO_BOOST MSGPACK_DEFAULT_API_VERSION=3)

# RapidJSON, header-only.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(fw_rapidjson INTERFACE)
target_include_directories(fw_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})

# cpp-httplib (the local server only). Debian ships it compiled; its class layout depends on the
# feature macros its pkg-config file gives, so take them from there.
pkg_check_modules(FW_CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(fw_httplib INTERFACE)
target_link_libraries(fw_httplib INTERFACE PkgConfig::FW_CPPHTTPLIB Threads::Threads OpenSSL::SSL OpenSSL::Crypto)

if(FENWARO_TESTS)
  find_package(GTest REQUIRED)
endif()
if(FENWARO_BENCH)
  find_package(benchmark REQUIRED)
endif()
