# The pictures, clips and sounds the tools in tools/ make at build time. A build that leaves the tools out
# (OVF_BUILD_TOOLS=OFF, as the sanitizer build does) takes what they made from another build folder,
# OVF_GENERATED_FROM, when that folder has it, and makes it itself otherwise.
option(OVF_BUILD_TOOLS "Build the generators in tools/ and make the generated media with them" ON)
set(OVF_GENERATED_FROM "" CACHE PATH "Build folder whose generated media a build without tools uses")

# ovf_take_generated(<folder> <last-file> <target> <out-var>): when the tools are left out and
# OVF_GENERATED_FROM has <folder> complete (<last-file>, the file its tool writes last, is there), links it
# into this build folder, makes <target> an empty target for those that depend on it, and sets <out-var>
# to TRUE; otherwise sets it to FALSE.
function(ovf_take_generated folder last_file target out)
  set(${out} FALSE PARENT_SCOPE)
  set(from ${OVF_GENERATED_FROM}/${folder})
  if(OVF_BUILD_TOOLS OR NOT OVF_GENERATED_FROM)
    return()
  endif()
  if(NOT EXISTS ${from}/${last_file})
    message(STATUS "${folder}: not made in ${OVF_GENERATED_FROM} yet, so this build makes it")
    return()
  endif()
  set(here ${CMAKE_BINARY_DIR}/${folder})
  if(EXISTS ${here} AND NOT IS_SYMLINK ${here})
    file(REMOVE_RECURSE ${here})
  endif()
  file(CREATE_LINK ${from} ${here} SYMBOLIC)
  add_custom_target(${target})
  set(${out} TRUE PARENT_SCOPE)
endfunction()
