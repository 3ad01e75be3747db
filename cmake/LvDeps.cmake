# Third-party packages as Debian 12 ships them. Imported targets carry their
# include folders as SYSTEM, so their headers never warn.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 2.26 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(TinyGLTF REQUIRED CONFIG)
find_package(GTest REQUIRED CONFIG)
find_package(benchmark REQUIRED CONFIG)
find_package(OpenAL REQUIRED)
# Debian's BulletConfig.cmake is broken (relative include path, missing
# library); CMake's own FindBullet module gives absolute paths.
find_package(Bullet REQUIRED)
add_library(lv_bullet INTERFACE)
target_include_directories(lv_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(lv_bullet INTERFACE ${BULLET_LIBRARIES})

pkg_check_modules(epoxy   REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(enet    REQUIRED IMPORTED_TARGET libenet)
# The compiled cpp-httplib needs the defines its .so was built with; only the
# pkg-config target carries them.
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(stb     REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(theora  REQUIRED IMPORTED_TARGET theoradec ogg vorbis)
pkg_check_modules(mpg123  REQUIRED IMPORTED_TARGET libmpg123)

add_compile_definitions(GLM_ENABLE_EXPERIMENTAL GLM_FORCE_CXX17)
