# Build speed for every target of the project, applied without the target asking for it (see README.md in
# this folder): unity builds, precompiled headers chosen from what each target links, and ccache.

option(OVF_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(OVF_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
option(OVF_PCH "Precompile the heavy headers each target uses" ON)

# A directory-level default: every target made after this point is a unity build unless it says otherwise
# (set_target_properties(t PROPERTIES UNITY_BUILD OFF), or SKIP_UNITY_BUILD_INCLUSION on one source).
if(OVF_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${OVF_UNITY_BATCH_SIZE})
  # In a batch every source but the first is an included file, and GCC then warns about a class that
  # holds a type of its own file's anonymous namespace as it would in a header. The sanitizer build
  # compiles the files one by one and keeps the warning for real headers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# An unusable precompiled header is a slower build, not an error: GCC then reads the headers as text.
set(CMAKE_PCH_WARN_INVALID OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache caches compilations that use a precompiled header only with these relaxations; the header's
  # own compilation stays exact because ccache hashes it like any other input.
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
  if(OVF_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# The precompiled headers: a set of standard headers for every target, and the heavy headers of a library
# for the targets that link it (directly or through other targets).
set(OVF_PCH_STANDARD
  <algorithm> <array> <chrono> <cstdint> <cstdlib> <filesystem> <functional> <map> <memory> <optional>
  <string> <string_view> <unordered_map> <utility> <vector>)
set(OVF_PCH_FOR_spdlog::spdlog <spdlog/spdlog.h>)
set(OVF_PCH_FOR_simdjson::simdjson <simdjson.h>)
set(OVF_PCH_FOR_GTest::gtest <gtest/gtest.h>)
set(OVF_PCH_FOR_GTest::gmock <gmock/gmock.h>)
set(OVF_PCH_FOR_ovf_engine_scene
  "${PROJECT_SOURCE_DIR}/engine/scene/Component.h" "${PROJECT_SOURCE_DIR}/engine/scene/Element.h"
  "${PROJECT_SOURCE_DIR}/engine/scene/Handle.h" "${PROJECT_SOURCE_DIR}/engine/scene/Scene.h"
  "${PROJECT_SOURCE_DIR}/engine/loop/Loop.h")
set(OVF_PCH_LIBRARIES spdlog::spdlog simdjson::simdjson GTest::gtest GTest::gmock ovf_engine_scene)
# A precompiled header costs about one compilation of the headers; it pays from this many translation
# units per target on (after batching into unity files).
set(OVF_PCH_MIN_UNITS 2)

# Every target defined in `dir` and the folders below it.
function(ovf_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    ovf_targets_below(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The targets `target` links, directly or through the targets it links, by their own (unaliased) names.
function(ovf_link_closure target out)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending t)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${t} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        # $<LINK_ONLY:x> and $<TARGET_NAME_IF_EXISTS:x> name a target; other expressions are left alone.
        string(REGEX REPLACE "^\\$<(LINK_ONLY|TARGET_NAME_IF_EXISTS):([^>]+)>$" "\\2" link "${link}")
        if(NOT TARGET "${link}")
          continue()
        endif()
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        if(NOT link IN_LIST seen)
          list(APPEND seen ${link})
          list(APPEND pending ${link})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# How many translation units the target compiles: its C and C++ sources, batched when it is a unity build.
function(ovf_translation_units target out)
  get_target_property(sources ${target} SOURCES)
  set(count 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(c|cc|cpp|cxx)$")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  if(unity AND batch GREATER 0)
    math(EXPR count "(${count} + ${batch} - 1) / ${batch}")
  elseif(unity)
    set(count 1)
  endif()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the project that compiles enough translation units a precompiled header of
# the standard set and the heavy headers of the libraries it links. A target that names its own
# precompiled headers, or sets the property OVF_NO_PCH, is left as it is.
function(ovf_precompile_heavy_headers)
  ovf_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(opted_out ${target} OVF_NO_PCH)
    if(own OR reused OR opted_out)
      continue()
    endif()
    ovf_translation_units(${target} units)
    if(units LESS OVF_PCH_MIN_UNITS)
      continue()
    endif()
    ovf_link_closure(${target} closure)
    list(APPEND closure ${target})
    set(headers ${OVF_PCH_STANDARD})
    foreach(library IN LISTS OVF_PCH_LIBRARIES)
      if(library IN_LIST closure)
        list(APPEND headers ${OVF_PCH_FOR_${library}})
      endif()
    endforeach()
    set(for_cxx)
    foreach(header IN LISTS headers)
      list(APPEND for_cxx "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${for_cxx})
  endforeach()
endfunction()

if(OVF_PCH)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ovf_precompile_heavy_headers)
endif()
