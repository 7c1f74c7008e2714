#!/usr/bin/env bash
# Configures a parent project that takes PlexaraPro in with add_subdirectory, and checks that the
# library's sources, headers and resources are found in PlexaraPro's own folder.
set -eu
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e.sh"
e2e_need PLEXARA_SOURCE
e2e_work
mkdir -p "$work/parent"
cat > "$work/parent/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(Parent CXX)
set(PLEXARA_TESTS OFF CACHE BOOL "" FORCE)
set(PLEXARA_BENCH OFF CACHE BOOL "" FORCE)
add_subdirectory("$PLEXARA_SOURCE" plexara)
get_target_property(sources plexara_canvas SOURCES)
get_target_property(resources plexara_services SOURCES)
get_target_property(includes plexara_model INTERFACE_INCLUDE_DIRECTORIES)
if(NOT "\${sources}" MATCHES "$PLEXARA_SOURCE/sources/canvas/PlexaraCanvas.cpp")
  message(FATAL_ERROR "the library's sources were not found: \${sources}")
endif()
if(NOT "\${resources}" MATCHES "\${CMAKE_BINARY_DIR}/plexara/generated/EmbeddedData.cpp")
  message(FATAL_ERROR "the embedded resources are not generated in the library's folder")
endif()
if(NOT "\${includes}" STREQUAL "$PLEXARA_SOURCE/sources")
  message(FATAL_ERROR "the library's headers are looked for in \${includes}")
endif()
CMAKE
cmake -S "$work/parent" -B "$work/build" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
echo "configured as a subproject"
