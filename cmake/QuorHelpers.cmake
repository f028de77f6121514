# Build helpers shared by the top-level list: libraries are made from every source in their folders,
# so adding a unit needs no edit here.
#
# Includes are written from the repository root ("platform/ui/Forms.h"), but no target gets the
# root itself: each gets an include root in the build tree that links only its own folders, and
# sees its dependencies' roots through them. An include of a folder a target does not depend on
# fails to compile. Headers in an internal/ subfolder are the library's own and are not installed.

set(QUOR_ALL_LIBRARIES "" CACHE INTERNAL "")
set(QUOR_STAGE_DIR ${CMAKE_BINARY_DIR}/include-stage)

# Sources and headers of the folders, public and internal; installs the public headers.
function(quor_collect_units out_srcs out_hdrs)
  set(srcs "")
  set(hdrs "")
  foreach(d IN LISTS ARGN)
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    file(GLOB h CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.h)
    file(GLOB i CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/internal/*.h)
    list(APPEND srcs ${s})
    list(APPEND hdrs ${h} ${i})
    if(h)
      install(FILES ${h} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quor/${d})
    endif()
  endforeach()
  set(${out_srcs} ${srcs} PARENT_SCOPE)
  set(${out_hdrs} ${hdrs} PARENT_SCOPE)
endfunction()

# An include root for name holding links to the given source folders (the existing ones) only.
function(quor_stage_folders out_root name)
  set(root ${QUOR_STAGE_DIR}/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(d IN LISTS ARGN)
    if(IS_SYMLINK ${root}/${d})
      file(REMOVE ${root}/${d})  # the link only, never what it points to
    endif()
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${d})
      get_filename_component(parent ${root}/${d} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${d} ${root}/${d} SYMBOLIC)
    endif()
  endforeach()
  set(${out_root} ${root} PARENT_SCOPE)
endfunction()

# A header-only view of folders for use inside the build: their include root, and the views it
# stands on.
function(quor_add_headers name)
  cmake_parse_arguments(Q "" "" "DIRS;DEPS" ${ARGN})
  quor_stage_folders(root ${name} ${Q_DIRS})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${root})
  if(Q_DEPS)
    target_link_libraries(${name} INTERFACE ${Q_DEPS})
  endif()
endfunction()

# Links target with deps. A platform layer's view gives its headers inside the build and the
# library it is part of (the one exported) for the link.
function(quor_link target scope)
  foreach(dep IN LISTS ARGN)
    set(into "")
    if(TARGET ${dep})
      get_target_property(into ${dep} QUOR_LINKED_INTO)
    endif()
    if(into)
      target_link_libraries(${target} ${scope} $<BUILD_INTERFACE:${dep}> ${into})
    else()
      target_link_libraries(${target} ${scope} ${dep})
    endif()
  endforeach()
endfunction()

# One layer of a library assembled from layers (the platform): the view <name> of platform/<dir>
# with its DEPS views, and the objects <name>_objects, compiled seeing that view only.
function(quor_add_layer name)
  cmake_parse_arguments(Q "" "DIR;INTO" "DEPS" ${ARGN})
  quor_collect_units(srcs hdrs ${Q_DIR})
  quor_add_headers(${name} DIRS ${Q_DIR} DEPS ${Q_DEPS})
  set_target_properties(${name} PROPERTIES QUOR_LINKED_INTO ${Q_INTO})
  add_library(${name}_objects OBJECT ${srcs} ${hdrs})
  target_link_libraries(${name}_objects PRIVATE ${name})
endfunction()

# The shared library made of the layers' objects. Its users inside the build name the layer
# they stand on (quor_link); outside, the installed headers are one tree.
function(quor_add_layered_library name)
  cmake_parse_arguments(Q "" "" "LAYERS" ${ARGN})
  add_library(${name} SHARED)
  foreach(l IN LISTS Q_LAYERS)
    target_link_libraries(${name} PRIVATE ${l}_objects)
  endforeach()
  target_include_directories(${name} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quor>)
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  add_library(quor::${name} ALIAS ${name})
  set(QUOR_ALL_LIBRARIES ${QUOR_ALL_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

function(quor_add_library name type)
  cmake_parse_arguments(Q "" "" "DIRS;DEPS" ${ARGN})
  quor_collect_units(srcs hdrs ${Q_DIRS})
  quor_stage_folders(root ${name} ${Q_DIRS})
  if(NOT srcs AND NOT hdrs)
    # A folder whose units are not written yet: a stand-in so dependants still link, never
    # installed or exported.
    add_library(${name} INTERFACE)
    quor_link(${name} INTERFACE ${Q_DEPS})
    add_library(quor::${name} ALIAS ${name})
    return()
  endif()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${name} ${type} ${srcs} ${hdrs})
    set(scope PUBLIC)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  target_include_directories(${name} ${scope}
    $<BUILD_INTERFACE:${root}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quor>)
  quor_link(${name} ${scope} ${Q_DEPS})
  add_library(quor::${name} ALIAS ${name})
  set(QUOR_ALL_LIBRARIES ${QUOR_ALL_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# One executable per folder below demos/, linked with everything it may use.
function(quor_add_demos)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/demos/*)
  foreach(d IN LISTS dirs)
    if(IS_DIRECTORY ${d})
      file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
      if(s)
        get_filename_component(n ${d} NAME)
        add_executable(${n} ${s})
        target_link_libraries(${n} PRIVATE quorchart quorcontrols quorterra_rt quormol_rt)
        set_target_properties(${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/demos)
        install(TARGETS ${n} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        # The files a demo opens beside itself (a background picture, a structure file).
        file(GLOB data CONFIGURE_DEPENDS ${d}/*.bmp ${d}/*.mol)
        foreach(f IN LISTS data)
          get_filename_component(fn ${f} NAME)
          configure_file(${f} ${CMAKE_BINARY_DIR}/demos/${fn} COPYONLY)
        endforeach()
        if(data)
          install(FILES ${data} DESTINATION ${CMAKE_INSTALL_BINDIR})
        endif()
      endif()
    endif()
  endforeach()
endfunction()

function(quor_install_package)
  set(targets "")
  foreach(t IN LISTS QUOR_ALL_LIBRARIES)
    list(APPEND targets ${t})
  endforeach()
  install(TARGETS ${targets} EXPORT quorTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(EXPORT quorTargets NAMESPACE quor:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/quor)
  include(CMakePackageConfigHelpers)
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/quorConfig.cmake.in
    ${CMAKE_BINARY_DIR}/quorConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/quor)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/quorConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/quorConfig.cmake ${CMAKE_BINARY_DIR}/quorConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/quor)
endfunction()
