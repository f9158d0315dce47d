# zlib and libpng for the WebAssembly build, compiled from Debian's own source
# packages (scripts/deps.sh web unpacks them into build/sources with Debian's
# patches applied), so that the page and the runner under node read the
# sprite sheets and write the frames with the very code the native build
# links: the same bytes in every PNG file.
set(KORVANE_WEB_SOURCES ${CMAKE_SOURCE_DIR}/build/sources CACHE PATH
    "Where scripts/deps.sh web unpacked Debian's zlib and libpng sources")
set(zlib_dir ${KORVANE_WEB_SOURCES}/zlib)
set(libpng_dir ${KORVANE_WEB_SOURCES}/libpng)
if(NOT EXISTS ${zlib_dir}/deflate.c OR NOT EXISTS ${libpng_dir}/png.c)
  message(FATAL_ERROR "No zlib and libpng sources in ${KORVANE_WEB_SOURCES}: scripts/deps.sh web fetches them")
endif()
enable_language(C)

add_library(web_zlib STATIC
  ${zlib_dir}/adler32.c ${zlib_dir}/compress.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c
  ${zlib_dir}/infback.c ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c
  ${zlib_dir}/trees.c ${zlib_dir}/uncompr.c ${zlib_dir}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(web_zlib PRIVATE -w)

# libpng's configuration as its release ships it.
set(pnglibconf ${CMAKE_BINARY_DIR}/libpng/pnglibconf.h)
configure_file(${libpng_dir}/scripts/pnglibconf.h.prebuilt ${pnglibconf} COPYONLY)
add_library(web_libpng STATIC
  ${libpng_dir}/png.c ${libpng_dir}/pngerror.c ${libpng_dir}/pngget.c ${libpng_dir}/pngmem.c
  ${libpng_dir}/pngpread.c ${libpng_dir}/pngread.c ${libpng_dir}/pngrio.c ${libpng_dir}/pngrtran.c
  ${libpng_dir}/pngrutil.c ${libpng_dir}/pngset.c ${libpng_dir}/pngtrans.c ${libpng_dir}/pngwio.c
  ${libpng_dir}/pngwrite.c ${libpng_dir}/pngwtran.c ${libpng_dir}/pngwutil.c)
target_include_directories(web_libpng SYSTEM PUBLIC ${libpng_dir} ${CMAKE_BINARY_DIR}/libpng)
target_compile_definitions(web_libpng PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0)
target_compile_options(web_libpng PRIVATE -w)
target_link_libraries(web_libpng PUBLIC web_zlib)
