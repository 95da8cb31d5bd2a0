# The web build (emcmake cmake): emscripten's own GLES 3 (WebGL 2), OpenAL and libc; the
# header-only libraries reach em++ through a folder of links to just their headers, because
# /usr/include itself on the include path would shadow emscripten's libc headers with glibc's.

set(ZANDOR_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${ZANDOR_WEB_HEADERS}")
foreach(name nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${name}")
    message(FATAL_ERROR "the web build needs /usr/include/${name} (scripts/deps.sh installs it)")
  endif()
  if(NOT EXISTS "${ZANDOR_WEB_HEADERS}/${name}")
    file(CREATE_LINK "/usr/include/${name}" "${ZANDOR_WEB_HEADERS}/${name}" SYMBOLIC)
  endif()
endforeach()

add_library(zandor_web_headers INTERFACE)
target_include_directories(zandor_web_headers SYSTEM INTERFACE "${ZANDOR_WEB_HEADERS}")
add_library(nlohmann_json::nlohmann_json ALIAS zandor_web_headers)
add_library(glm::glm ALIAS zandor_web_headers)

# Exceptions are used (JSON parsing, routines), and emscripten turns them off by default.
# Its libc++ has coroutines only as <experimental/coroutine> (platform/base/coroutine.h), which
# its clang calls deprecated; that is the toolchain's own matter, not the code's.
target_compile_options(zandor_options INTERFACE -fexceptions $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
target_link_options(zandor_options INTERFACE -fexceptions)

# What every web executable links with: WebGL 2 only, a growable heap, our own main loop.
add_library(zandor_web_link INTERFACE)
target_link_options(zandor_web_link INTERFACE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMINIFY_HTML=0
  -sFETCH=1
  -lopenal)

# Programs run by node (headless runs, unit tests): the real file system, the process's
# environment and exit code.
add_library(zandor_node_link INTERFACE)
target_link_options(zandor_node_link INTERFACE
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "--pre-js=${PROJECT_SOURCE_DIR}/web/node_env.js")
